// CambiarPeriodoContrato: the start and end dates of one contract, written with one statement in
// a transaction of its own. Nothing else of the contract changes.
#include "contracts/period_change.h"

#include <array>
#include <string>

#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "core/frame/frame.h"
#include "core/startup/startup.h"
#include "core/services/calendar.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/transactions.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"

namespace resources {

using namespace rt;

// The use names here must equal those the constructor of PeriodWindow binds, and the labels those
// its methods look up; they are matched as text.
const rt::Lazy<WindowDecl> CAMBIARPERIODOCONTRATO([] { return WindowDecl{
    .label = "CAMBIARPERIODOCONTRATO$WINDOW",
    .title = "Cambiar Periodo del Contrato",
    .icon = {},
    .mdi = false,
    .resizable = false,
    .width = 190,
    .height = 66,
    .controls = {
        control(ctl::Panel, "?Panel1").at(4, 4, 182, 36),
        button("?Calendar", "").with_icon("agenda.ico").at(84, 10, 14, 12),
        prompt("?LOC:DESDEPERIODO:Prompt", "Desde:").at(10, 12, 26, 10),
        entry("?LOC:DESDEPERIODO").with_use("LOC:DESDEPERIODO").with_picture("@d6").at(38, 10, 44, 12),
        prompt("?LOC:HASTAPERIODO:Prompt", "Hasta:").at(10, 26, 26, 10),
        entry("?LOC:HASTAPERIODO").with_use("LOC:HASTAPERIODO").with_picture("@d6").at(38, 24, 44, 12),
        button("?Calendar:2", "").with_icon("agenda.ico").at(84, 24, 14, 12),
        button("?Aceptar", "Aceptar").with_icon("Aceptar.ico").at(78, 46, 52, 16),
        button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(134, 46, 52, 16),
    },
}; });

}  // namespace resources

namespace {

const rt::Lazy<core::FrameDesc> kPeriodo([] { return core::FrameDesc{
    .procedure = "CambiarPeriodoContrato",
    .window = &resources::CAMBIARPERIODOCONTRATO,
    .close_button = "?Cancelar",
    .first_field = "?LOC:DESDEPERIODO",
    .tables = {&Contratos},
    .enter_as_tab = true,
}; });

// The dates are edited in from_ and to_, not in the CONT record. PrepareRecord fills them, the
// entries and calendars change them, and write sends them to the database. Leaving with Cancelar
// therefore has nothing to undo.
class PeriodWindow final : public core::ProcedureFrame {
public:
    explicit PeriodWindow(std::int32_t contract) : ProcedureFrame(kPeriodo), contract_(contract) {
        procedure_window().bind("LOC:DESDEPERIODO", &from_use_);
        procedure_window().bind("LOC:HASTAPERIODO", &to_use_);
    }

protected:
    // The contract is read by its id, and both refusals come before the dates are copied. A date
    // of 0 means none: accept demands a start but lets the end be 0.
    int PrepareRecord() override {
        CONT.clear();
        CONT.ID_CONTRATO = contract_;
        if (Access_Contratos.TryFetch(CONT_PORID) != rt::kNoError) return refuse("Error al leer el contrato.");
        if (CONT.FLAG_SISTEMA != 0)
            return refuse("No esta permitido modificar este contrato por ser un registro del sistema.");
        from_ = CONT.FECHA_DESDE_D;
        to_ = CONT.FECHA_HASTA_D;
        return classlib::kLevelBenign;
    }

    // The base class handles the event first and its result is returned unchanged. Accepting does
    // not close the window through that result but through the event that accept posts.
    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        if (field() == 0) return rc;
        if (field() == control("?Calendar")) pick_date(from_, "?LOC:DESDEPERIODO");
        else if (field() == control("?Calendar:2")) pick_date(to_, "?LOC:HASTAPERIODO");
        else if (field() == control("?Aceptar")) accept();
        return rc;
    }

private:
    int control(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        // A label the window lacks gives -1, so that no null pointer is followed.
        return c ? c->number : -1;
    }
    // Returns the level along with showing the message, so that PrepareRecord can refuse in one
    // return statement.
    static int refuse(std::string_view text) {
        rt::message(Translator.Translate(text), "Error", rt::Icon::Stop);
        return classlib::kLevelNotify;
    }
    void pick_date(rt::Date& date, std::string_view entry) {
        // Takes over what has been typed first, so that the calendar starts from that date and an
        // edit in the other entry is not lost when the window is redrawn. The date is a reference
        // to from_ or to_, so the choice lands straight in the edited value.
        Update();
        date = Calendario(date, "Select a Date");
        procedure_window().display(control(entry));
        Reset(true);
    }
    void accept() {
        Update();
        if (from_ == 0) {
            rt::message("Debe colocar el periodo desde", "Atención", rt::Icon::Exclamation);
            return;
        }
        // An end of 0 is left out of the comparison, as it would lie before any start and no open
        // contract could be saved. Equal dates pass: 10 March to 10 March is accepted, 10 March to
        // 9 March is refused.
        if (to_ != 0 && to_ < from_) {
            rt::message("La fecha desde debe ser menor a la fecha hasta.", "Atención", rt::Icon::Exclamation);
            return;
        }
        std::string why;
        // On failure the window stays open with the dates as entered, and the message carries the
        // reason that write left in why.
        if (!write(why)) {
            rt::message("No se cambió el período del contrato.|" + why, "Cambio de Período", rt::Icon::Stop);
            return;
        }
        rt::message("Cambio Satisfactorio.", "Cambio de Período", rt::Icon::Information);
        procedure_window().display();
        procedure_window().post(rt::event::CloseWindow);
    }
    // The statement itself refuses a system record, so that one marked since the window opened
    // is not changed either; a contract it does not find is a failure, never a success.
    bool write(std::string& why) {
        // If the transaction does not open there is none to close, hence the early return.
        if (TRANS_ABRIR() != 0) {
            why = rt::error_state().file_text;
            return false;
        }
        // Stays at -1 when the statement throws, so that only a count of exactly 1 is success.
        long long changed = -1;
        try {
            db::Params params{db::DateTimeParam{from_, 0}};
            // An open end is stored as NULL, which the payment means query reads as still valid.
            // The parameters follow the markers: start, end, contract.
            if (to_ == 0) params.emplace_back(db::Null{});
            else params.emplace_back(db::DateTimeParam{to_, 0});
            params.emplace_back(std::int64_t{contract_});
            changed = db::thread_connection().execute(
                "UPDATE Contratos SET Fecha_Desde = ?, Fecha_Hasta = ? WHERE Id_Contrato = ? AND "
                "ISNULL(Flag_Sistema, 0) = 0",
                params);
            if (changed != 1) why = "El contrato no existe o es un registro del sistema.";
        } catch (const std::exception& e) {
            // The exception stops here so that control still reaches TRANS_CERRAR and the
            // transaction does not stay open.
            datos::set_db_error(e, "Contratos");
            why = rt::error_state().file_text;
        }
        const bool ok = changed == 1;
        // Closes with 0 to keep the change and 1 otherwise. A failed close after a good update
        // makes the whole change a failure; after a bad one, why keeps the first reason, not that
        // of the close.
        if (TRANS_CERRAR(ok ? 0 : 1) != 0 && ok) {
            why = rt::error_state().file_text;
            return false;
        }
        return ok;
    }

    std::int32_t contract_;
    // Both dates must stay declared before the use objects below, which refer to them.
    rt::Date from_ = 0, to_ = 0;
    rt::VarUse<rt::Date> from_use_{from_};
    rt::VarUse<rt::Date> to_use_{to_};
};

using core::adapt::with_id;

[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CAMBIARPERIODOCONTRATO@Fl", with_id<CambiarPeriodoContrato>, "contracts"}),
}; });

}  // namespace

void CambiarPeriodoContrato(std::int32_t contract) { core::run_window_procedure<PeriodWindow>(contract); }
