// Cbte:CambiarNro: the number, group, dates and description of a posted voucher, carried into the
// rows on its transaction in one transaction; a number its type already gave another voucher is
// refused.
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/services/calendar.h"
#include "core/services/user_vars.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/ledrano/accounts.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

using namespace rt;

// Lets the user edit the number, group, dates and description of one voucher and then has them
// written through renumber. Opening the window restores the checkbox from a stored user variable,
// and closing it saves it again. The edits stay in the CBT buffer and nro_ until the change button
// runs the questions, the fiscal year check and the write, in that order. An unattended call with
// a transaction posts that same button itself and skips the questions and the check.
const rt::Lazy<WindowDecl> CBTE_CAMBIARNRO([] {
    constexpr const char* kCalendar = "Presione F3 para ver el calendario.";
    // One date row of prompt, entry and calendar button. A tip is joined to the calendar hint, as
    // in "Fecha del Comprobante - Presione F3 para ver el calendario."; an empty tip leaves the
    // hint alone. The button starts one unit higher because it is 12 tall beside an entry of 10.
    auto date = [&](const char* prompt_text, const char* use, const char* calendar, int y, const char* tip) {
        const std::string t = *tip ? std::string(tip) + " - " + kCalendar : std::string(kCalendar);
        return std::vector<ControlDecl>{
            rt::prompt(std::string("?") + use + ":Prompt", prompt_text).at(10, y, 66, 10),
            entry(std::string("?") + use).with_use(use).with_picture("@d6").with_tip(t).with_msg(t).at(80, y, 60, 10),
            rt::button(calendar, "").with_icon("calendar.ico").with_tip(kCalendar).with_msg(kCalendar).at(142, y - 1, 12, 12),
        };
    };
    std::vector<ControlDecl> header{
        prompt("?LOC:NRO:Prompt", "Nuevo Nro.:").at(10, 6, 66, 10),
        entry("?LOC:NRO").with_use("LOC:NRO").with_picture("@n14").at(80, 6, 60, 10),
        prompt("?CBT:CBTE_GRUPO:Prompt", "Hasta / Grupo:").at(190, 6, 56, 10),
        entry("?CBT:CBTE_GRUPO").with_use("CBT:CBTE_GRUPO").with_picture("@n_14").with_tip("Grupo Comprobante").at(250, 6, 60, 10),
    };
    int y = 20;
    // The rows fall at y 20, 34, 48 and 62, and y leaves the loop as 76 for the description. The
    // button labels here must agree with kCalendars, which pairs them with their entries.
    for (const auto& [prompt_text, use, button, tip] :
         {std::tuple{"Fecha:", "CBT:FECHA_D", "?CALENDAR1", "Fecha del Comprobante"},
          std::tuple{"Fecha Vencimiento:", "CBT:FECHA_VENC_D", "?CALENDAR2", ""},
          std::tuple{"Período Iva:", "CBT:PERIODO_IVA_D", "?CALENDAR3", ""},
          std::tuple{"Período Contable:", "CBT:PERIODO_D", "?CALENDAR4", ""}}) {
        for (ControlDecl& c : date(prompt_text, use, button, y, tip)) header.push_back(std::move(c));
        // Only the first pass has y at 20, so the button that equals the dates is added once,
        // beside the voucher's date.
        if (y == 20) header.push_back(rt::button("?IGUALAR", "Igualar &Fechas").at(160, 19, 60, 12));
        y += 14;
    }
    // With y at 76 the description sits at 76, the checkbox at 92 and the header is 108 high. A
    // further date row would move all three by 14.
    header.push_back(prompt("?CBT:DESTINATARIO:Prompt", "Descripción:").at(10, y, 66, 10));
    header.push_back(entry("?CBT:DESTINATARIO").with_use("CBT:DESTINATARIO").with_picture("@s100").at(80, y, 290, 10));
    header.push_back(check("?LOC:ACTUALIZAR_FECHA_QA", "Actualizar fecha QA en los Items del Cbte")
                         .with_use("LOC:ACTUALIZAR_FECHA_QA").at(10, y + 16, 200, 10));
    return vouchers::operation_window({
        .label = "CBTE$CAMBIARNRO",
        .title = "Cambiar la Numeración / Fechas de un Comprobante",
        .header = std::move(header),
        .header_height = y + 32,
        .buttons = {button("?CAMBIAR", "C&ambiar").with_icon("Aceptar.ico").with_tip("Presion F10 para cambiar.")},
        .msg_chars = 50,
    });
});

}  // namespace resources

namespace {

constexpr const char* kModule = "MOLTRA";
constexpr const char* kProcedure = "Cbte:CambiarNro";
// Together with the module and procedure names this is the key of the stored checkbox; Init and
// Kill must use the same three, or the saved value is not found again.
constexpr const char* kQaVariable = "Loc:Actualizar_Fecha_QA";
// The date entries and their calendar buttons, which F3 presses while the entry has the focus.
constexpr std::array<std::pair<const char*, const char*>, 4> kCalendars{{
    {"?CBT:FECHA_D", "?CALENDAR1"}, {"?CBT:FECHA_VENC_D", "?CALENDAR2"},
    {"?CBT:PERIODO_IVA_D", "?CALENDAR3"}, {"?CBT:PERIODO_D", "?CALENDAR4"}}};

// The chart, fiscal year and account tables are listed because inside_fiscal_years looks records
// up in them.
const rt::Lazy<core::FrameDesc> kCambiarNro([] { return core::FrameDesc{
    .procedure = kProcedure,
    .window = &resources::CBTE_CAMBIARNRO,
    .close_button = "?CLOSE",
    .first_field = "?LOC:ID_TRANS",
    .tables = {&Cbtes, &Cbtes_Tipos, &Clientes_CtaCte, &Proveedores_CtaCte, &Cbtes_Ctas_Contables, &PLAN_CTAS,
               &PLAN_CTAS_EJERCICIOS, &PLAN_CTAS_CUENTAS_CONTABLES, &Cajas_Mov},
    .enter_as_tab = true,
}; });

class CambiarNroWindow final : public vouchers::VoucherOperationWindow {
public:
    // Id 0 means no transaction was given and becomes an empty argument, so the window asks for
    // one; 1234 becomes "1234" and is fixed.
    CambiarNroWindow(std::int32_t id, std::uint8_t unattended, std::int32_t proposed)
        : VoucherOperationWindow(kCambiarNro, id != 0 ? std::to_string(id) : std::string()),
          unattended_(unattended != 0), proposed_(proposed) {
        msg_chars_ = 50;
        procedure_window().bind("LOC:ACTUALIZAR_FECHA_QA", &qa_use_);
        BindKey(rt::F10Key, "?CAMBIAR");
        // F3 is bound four times; the entry passed with each binding decides which calendar opens.
        for (const auto& [entry, calendar] : kCalendars) BindKey(rt::F3Key, calendar, entry);
    }

    int Init() override {
        // Trailing blanks are clipped before the comparison. Only "1" turns the checkbox on, so a
        // variable that was never saved leaves it off.
        std::string stored(rt::clip(PcVar_Leer(kModule, kProcedure, kQaVariable)));
        update_qa_ = stored == "1" ? 1 : 0;
        const int rc = VoucherOperationWindow::Init();
        // The posted event sends the unattended run through the same TakeOperation path as a
        // click. It needs a successful Init and a given transaction; without an argument the
        // window waits for the user even when unattended is set.
        if (rc == classlib::kLevelBenign && has_argument() && unattended_)
            procedure_window().post(rt::event::Accepted, control_number("?CAMBIAR"));
        return rc;
    }

    int Kill() override {
        // Saved whenever the window ends, also when no voucher was changed.
        PcVar_Grabar(kModule, kProcedure, kQaVariable, update_qa_ ? "1" : "0");
        return VoucherOperationWindow::Kill();
    }

protected:
    void AfterVoucherRead() override {
        // Runs after the family has put the voucher's own number in nro_, so the proposal replaces
        // it; 0 keeps the voucher's number.
        if (proposed_ != 0) nro_ = proposed_;
    }

    void TakeOperation(int control) override {
        if (control == control_number("?IGUALAR")) {
            equal_dates();
        } else if (control == control_number("?CAMBIAR")) {
            change();
        } else {
            // Same order as kCalendars: index i picks both the button and the field it fills, so a
            // change to one list must be made in the other.
            datos::Date* const fields[] = {&CBT.FECHA_D, &CBT.FECHA_VENC_D, &CBT.PERIODO_IVA_D, &CBT.PERIODO_D};
            for (std::size_t i = 0; i < kCalendars.size(); ++i)
                if (control == control_number(kCalendars[i].second)) {
                    datos::Date& field = *fields[i];
                    // The result goes straight into the voucher's buffer; nothing is written to
                    // the table until the change runs.
                    field = Calendario(rt::Date(field), "Calendario");
                    procedure_window().display();
                }
        }
    }

private:
    // Copies the voucher's date and time to the due date and to both periods. Times are copied
    // along with dates so that no old time stays beside a new date.
    static void equal_dates() {
        CBT.FECHA_VENC_D = rt::Date(CBT.FECHA_D);
        CBT.FECHA_VENC_T = rt::Time(CBT.FECHA_T);
        CBT.PERIODO_IVA_D = rt::Date(CBT.FECHA_D);
        CBT.PERIODO_IVA_T = rt::Time(CBT.FECHA_T);
        CBT.PERIODO_D = rt::Date(CBT.FECHA_D);
        CBT.PERIODO_T = rt::Time(CBT.FECHA_T);
    }

    // The questions before the change; false when the user chose to stop.
    bool asked() {
        rt::Window& w = procedure_window();
        // "Yes" here means the user wants to correct the dates, so it stops the change and moves
        // the focus to the period; "No" goes on with different periods.
        if (rt::Date(CBT.PERIODO_IVA_D) != rt::Date(CBT.PERIODO_D) &&
            rt::message("Las fechas de Período de Iva y Contable no coinciden, generalmente estas fecha deben ser iguales.|"
                        "¿Desea modificarlas?",
                        "Confirmación de Operación", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonYes) ==
                rt::kButtonYes) {
            w.select(control_number("?CBT:PERIODO_IVA_D"));
            return false;
        }
        // A due date equal to the voucher's date passes without a question.
        if (rt::Date(CBT.FECHA_VENC_D) < rt::Date(CBT.FECHA_D)) {
            // The runtime's boxes offer its own buttons: Ignore goes on, Retry equals the dates, Cancel stops.
            const int a = rt::message("La fecha de Vencimiento es anterior a la fecha del Cbte.|Seleccione que desea realizar:",
                                      "Confirmación de Operación", rt::Icon::Question,
                                      rt::kButtonIgnore | rt::kButtonRetry | rt::kButtonCancel, rt::kButtonCancel);
            if (a == rt::kButtonCancel) {
                w.select(control_number("?CBT:FECHA_VENC_D"));
                return false;
            }
            // A voucher of the 15th due on the 10th becomes due on the 15th and still goes to the
            // final confirmation. Ignore leaves both dates as they are.
            if (a == rt::kButtonRetry) CBT.FECHA_VENC_D = rt::Date(CBT.FECHA_D);
        }
        return Confirm("Esta seguro que desea actualizar este comprobante?");
    }

    // Each ledger line's account, chart and fiscal year, when all three are there: a period
    // outside the year (its first and last days are in it) goes on only on "&Si". False when the
    // user stopped.
    bool inside_fiscal_years() {
        core::ZorvoFile lines;
        lines.FileMgr = &Access_Cbtes_Ctas_Contables;
        lines.Open();
        bool go_on = true;
        if (lines.Query("Id_Trans = ?", {std::int64_t{id_trans_}}) == 0) {
            while (go_on && lines.Next() == 0) {
                // The path goes from ledger line to account, to chart, to fiscal year, each id
                // taken from the record just read. Each buffer is cleared before its key is set so
                // that nothing of the previous line remains. A line whose path breaks at any step
                // is passed over without a question.
                CTACONT.clear();
                CTACONT.ID_CTA_CONTABLE = static_cast<std::int32_t>(CBTCTA.ID_CTA_CONTABLE);
                if (Access_PLAN_CTAS_CUENTAS_CONTABLES.TryFetch(CTACONT_PORID) != 0) continue;
                PCTA.clear();
                PCTA.ID_PLAN_CTAS = static_cast<std::int32_t>(CTACONT.ID_PLAN_CTAS);
                if (Access_PLAN_CTAS.TryFetch(PCTA_PORID) != 0) continue;
                PCEJE.clear();
                PCEJE.ID_EJERCICIO = static_cast<std::int32_t>(PCTA.ID_EJERCICIO);
                if (Access_PLAN_CTAS_EJERCICIOS.TryFetch(PCEJE_PORID) != 0) continue;
                // Both periods are tested for each line, so a voucher with several lines may ask
                // the same question more than once.
                for (const auto& [period, name] : {std::pair{rt::Date(CBT.PERIODO_IVA_D), "de iva"},
                                                   std::pair{rt::Date(CBT.PERIODO_D), "contable"}}) {
                    // Both ends count as inside: in a year from 1 January to 31 December, 31
                    // December passes and the next 1 January asks.
                    if (period >= rt::Date(PCEJE.FECHA_DESDE) && period <= rt::Date(PCEJE.FECHA_HASTA)) continue;
                    rt::display().beep();
                    if (rt::message(std::string("La nueva fecha del período ") + name +
                                        " esta fuera del ejercicio contable original.||Desea efectuar igualmente la operación ?",
                                    "Atención", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) !=
                        rt::kButtonYes) {
                        // The break leaves only the loop over the two periods; go_on is what ends
                        // the walk over the lines, and it is tested before Next reads another.
                        go_on = false;
                        break;
                    }
                }
            }
        }
        // A refusal leaves through the loop condition rather than a return, so the file is closed
        // on that path too.
        lines.Close();
        return go_on;
    }

    void change() {
        // The order matters: the questions may still alter the due date or send the user back to a
        // field, and the ledger lines are read only after they pass. Unattended short-circuits
        // both.
        if (!unattended_ && (!asked() || !inside_fiscal_years())) return;
        // Only the id, the number and the checkbox are passed; the edited dates, group and
        // description are in the CBT buffer.
        const vouchers::OperationResult r = vouchers::renumber(id_trans_, nro_, update_qa_ != 0);
        // Tested before done because a refusal is a taken number, not a failed write, and has its
        // own text.
        if (r.refused != 0) {
            Refuse("El número " + std::to_string(nro_) + " ya es de otro comprobante de este tipo.",
                   "No se pudo midifcar la Transacción ");
            return;
        }
        if (!r.done) {
            rt::message("Error al cambiar el cbte.|" + r.error);
            msg_ = std::string(rt::first_chars("No se pudo midifcar la Transacción " + std::to_string(id_trans_), 50));
            procedure_window().display();
            return;
        }
        // Rebuilt after the write, since the description on screen was made from the voucher
        // before its change.
        descrip_ = std::string(rt::first_chars(CBTES_DESCRIP(), 50));
        // Does the work of Succeed without its box: both responses are set to completed, the
        // result line is written and the window closes when it had an argument. The line is cut at
        // 50 characters; its fixed text takes 42, so an id of up to 8 digits fits whole.
        if (unattended_) {
            Response = RequestCompleted;
            procedure_window().response = RequestCompleted;
            msg_ = std::string(rt::first_chars("Transacción " + std::to_string(id_trans_) + " modificada satisfactoriamente", 50));
            procedure_window().display();
            if (has_argument()) procedure_window().close();
            return;
        }
        // The second text starts with a blank because Succeed puts it right after the number, as
        // in "Transacción 512 modificada satisfactoriamente".
        Succeed("Modificación Satisfactoria", " modificada satisfactoriamente");
    }

    bool unattended_;
    // The number to offer in place of the voucher's own; 0 when the caller has none.
    std::int32_t proposed_;
    std::uint8_t update_qa_ = 0;
    // Wraps update_qa_ itself, so the checkbox, the stored variable and the write all work on one
    // value.
    rt::VarUse<std::uint8_t> qa_use_{update_qa_};
};

}  // namespace

void Cbte_CambiarNro(std::int32_t id_trans, std::uint8_t unattended, std::int32_t proposed) {
    core::run_window_procedure<CambiarNroWindow>(id_trans, unattended, proposed);
}
