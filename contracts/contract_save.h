#pragma once
// The contract form's "Aceptar": the ordered checks, then the writes of its save inside the
// family's one transaction (reference::MasterDetailForm), then what is shown once it committed.
//
// How the form (ThisWindow of Contratos:Ficha) calls it:
//   - It keeps one ContractForm for its life: `lines` and `window` at opening, the hooks of its
//     single-product tab (age, quota), and it keeps the tab's values, the timetable list and the
//     totals in it as they change. The header is the thread's CONT buffer.
//   - SaveChecks() (add, change) and, for a delete, its DeleteAction() before the family's own:
//         if (run_checks(form).level != 0) return kLevelNotify;
//   - LastAdjustments():  if (!prepare_save(form)) … refuse (the message was shown).
//   - BeforeWrite(request), inside the transaction with a new contract's id just taken:
//         return write_before_header(form, request);
//   - SaveMore(request):  int rc = write_after_header(form, request);
//         if (rc == 0 && request != 3) rc = MasterDetailForm::SaveMore(request);   // the lines
//         if (rc == 0) rc = write_after_lines(form, request);
//         return rc;
//     (a delete's lines went with write_before_header: the family's own DeleteAll must not run)
//   - AfterCommit(request):  after_commit(form, request);
//   - The add-mode debt check at opening:  if (!client_debt_allows(form)) close, answering 2.
//   - "Borrar Horarios", after its question:  delete_programme(id_cpp) (its own transaction).
// Every write step answers 0 or its failing code, with its text left by TRANS_ERROR, so that the
// family rolls everything back and shows why.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/check_findings.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/message.h"

namespace rt {
class Window;
}
namespace SINV {
class InvoiceClass;
}

namespace contracts {

// A row of the form's timetable list (?HORARIOS), one chosen activity timetable.
struct ContractTimetable {
    std::int32_t ID_PROD_FAMILIA_HORARIO = 0;
    std::int16_t DIA = 0;              // 0 Sunday to 6 Saturday
    std::string DESCRIPCION;           // the day's name
    rt::Time HORA_DESDE = 0, HORA_HASTA = 0;
    std::int16_t CUPO = 0;
    std::string DESCRIPCIONHORARIO;
};

// What the form holds besides the thread's buffers (CONT, CONTIP, CLI).
struct ContractForm {
    int request = 0;                   // the current request: 1 add, 2 change, 3 delete, 6 view
    int original_request = 0;          // the request the window was opened with
    std::int32_t current_user = 0;     // read once from the security object at opening

    // The single-product tab.
    std::string ID_PRODUCTO;
    std::int32_t ID_PROD_FAMILIA_SALA = 0;
    std::int32_t ID_FAMILIA = 0;
    std::int16_t CANT_HORARIOS = 0;
    std::uint8_t HORARIOS_OPCIONAL = 0;
    std::string OBSERVA_FACT;
    rt::Decimal PRECIO_DIGITADO;
    std::int32_t EDAD = 0;

    rt::Decimal TOTALCONIVA, TOTALCONDESC;
    std::vector<ContractTimetable> timetables;

    SINV::InvoiceClass* lines = nullptr;   // the line list (Contratos_Prod)
    rt::Window* window = nullptr;          // for the focus and the posted "Datos Adicionales"
    // The form's controls the checks name: the extra fields' button (pressed when one is
    // missing) and the dates that take the focus when the period or the end is refused.
    std::string_view extra_fields_button = "?DatosAdicionales";
    std::string_view period_from_control = "?CONT:FECHA_DESDE_D";
    std::string_view start_date_control = "?CONT:FECHA_ALTA_D";

    // The single-product tab's routines, shown as they say: the age worked out and checked (true
    // when accepted), and the quota (true when refused). Either may be empty: it then passes.
    std::function<bool()> age_accepted;
    std::function<bool()> quota_refused;
    // The line editor was told its list changed (totals recomputed); may be empty.
    std::function<void()> lines_changed;

    // The answers of the server checks and the last statement, as the trace shows them.
    std::int32_t Id_Contrato_En_Periodo = 0;
    std::string Id_Contrato_Personalizada = "0";
    std::string JSon_A_Enviar, SqlStr;

    // Messages of appointment runs, shown once the save has committed.
    std::vector<std::string> pending_messages;

    bool adding() const { return request == 1 || original_request == 1; }
    bool adding_or_changing() const { return adding() || request == 2 || original_request == 2; }
};

// What a check found.
using ContractFinding = core::CheckFinding;

struct ContractCheck {
    int number;                          // its place in the chain, from 1
    std::string_view what;
    ContractFinding (*run)(ContractForm&);
};

// The chain of checks in the order it runs.
const std::vector<ContractCheck>& contract_checks();

struct ContractCheckOutcome {
    int level = 0;                       // 0 the save goes on; 5 the form stays open
    int step = 0;                        // the check that stopped it
};

// Runs the chain and shows what the first check that does not pass found.
ContractCheckOutcome run_checks(ContractForm& form);

// The client-debt check of a new contract (at opening and in the chain): false when the client
// owes and the supervisor's authorisation was refused (GLO:TRANSERRORCODE 1); a debt that could
// not be read refuses too, saying so.
bool client_debt_allows(ContractForm& form);

// The supervisor's authorisation for a right: asks a user and password; true when a user holding
// the right signs. Exposed for the form's opening.
bool supervisor_authorises(std::int32_t right);

// ---- The save ----

// Before the transaction: lines numbered and given the contract, an ended contract inactive, the
// user of a programmed end. False after a message when the lines could not be numbered.
bool prepare_save(ContractForm& form);
// Inside the transaction, the new id taken, before the header: a delete's dependent rows; the
// quota read again. 0 or the failing code.
int write_before_header(ContractForm& form, int request);
// Inside, after the header: the extra fields. 0 or the failing code.
int write_after_header(ContractForm& form, int request);
// Inside, after the lines: the timetables and the appointments. 0 or the failing code.
int write_after_lines(ContractForm& form, int request);
// After the commit: GLO:ID_CONTRATO of a new contract, the appointment runs' messages.
void after_commit(ContractForm& form, int request);

// "Borrar Horarios": the programme and its timetable rows in one transaction; false after a
// message when nothing was deleted.
bool delete_programme(std::int32_t id_cpp);

}  // namespace contracts
