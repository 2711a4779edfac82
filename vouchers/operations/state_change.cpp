// Cbte:CambiarEstado: the shown voucher, or every voucher marked in tag set 300, gets a new state;
// each voucher is one transaction, and those refused stay marked for the user to look at.
#include <array>
#include <string>
#include <vector>

#include "clients/pickers/reference_pickers.h"
#include "core/services/trace.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/tags.h"
#include "outside/datos/voucher_services.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"
#include "vouchers/pickers/conditions_states.h"

namespace resources {

using namespace rt;

// Gives a new state to the voucher on screen or, when tag set 300 has marks, to each marked
// voucher instead. The state typed or picked is looked up first, then the change button confirms
// once for the whole run. Marked vouchers are loaded one after another into the same buffers the
// screen uses, and each passes through change_one, which checks, writes and reports it. Those
// changed lose their mark; an error flag shared by the run decides the closing message.
const rt::Lazy<WindowDecl> CBTE_CAMBIARESTADO([] {
    std::vector<ControlDecl> header{
        prompt("?CBT:ID_ESTADO_CBTE:Prompt", "Estado:").at(10, 6, 50, 10),
        entry("?CBT:ID_ESTADO_CBTE").with_use("CBT:ID_ESTADO_CBTE").with_picture("@n_5").as_read_only()
            .with_tip("Estado del Movimiento de Stock").at(64, 6, 30, 10),
        string_ctl("?CBTEST2:DESCRIPCION", "").with_use("CBTEST2:DESCRIPCION").with_picture("@s35").at(100, 6, 200, 10),
    };
    // The shared header starts at 22, below the row with the current state, which ends at 16.
    for (ControlDecl& c : vouchers::voucher_header(22)) header.push_back(std::move(c));
    // The panel runs from 106 to 154 and frames the type, the new state and the reason; the header
    // height of 158 leaves 4 units under it.
    for (ControlDecl c : std::vector<ControlDecl>{
             control(ctl::Panel, "?PANEL1").at(4, 106, 364, 48),
             prompt("?CBT:ID_TIPO_CBTE:Prompt", "Tipo Cbte:").at(10, 110, 50, 10),
             entry("?CBT:ID_TIPO_CBTE").with_use("CBT:ID_TIPO_CBTE").with_picture("@s4").as_read_only()
                 .with_tip("Tipo de Comprobante").at(64, 110, 30, 10),
             prompt("?LOC:ID_ESTADO_CBTE:Prompt", "Nuevo Estado:").at(10, 124, 50, 10),
             entry("?LOC:ID_ESTADO_CBTE").with_use("LOC:ID_ESTADO_CBTE").with_picture("@n-7").at(64, 124, 30, 10),
             button("?CALLLOOKUP", "").with_icon("lookup.ico").at(96, 123, 12, 12),
             string_ctl("?CBTEST:DESCRIPCION", "").with_use("CBTEST:DESCRIPCION").with_picture("@s35").at(112, 124, 200, 10),
             prompt("?LOC:ID_MOTIVO_ESTADO:Prompt", "Motivo del Cambio:").at(10, 138, 50, 10),
             entry("?LOC:ID_MOTIVO_ESTADO").with_use("LOC:ID_MOTIVO_ESTADO").with_picture("@n_5")
                 .with_tip("Nro Estado Motivo").at(64, 138, 30, 10),
             button("?CALLLOOKUP:2", "").with_icon("lookup.ico").at(96, 137, 12, 12),
             string_ctl("?TME:DESCRIPCION", "").with_use("TME:DESCRIPCION").with_picture("@s50").at(112, 138, 250, 10),
         })
        header.push_back(std::move(c));
    return vouchers::operation_window({
        .label = "CBTE$CAMBIARESTADO",
        .title = "Cambio de Estado de Comprobantes",
        .before = {control(ctl::Panel, "?PANEL2").at(4, 0, 372, 16),
                   prompt("?LOC:CANTIDAD:Prompt", "Cantidad de Comprobantes Seleccionados:").at(10, 3, 150, 10),
                   entry("?LOC:CANTIDAD").with_use("LOC:CANTIDAD").with_picture("@n-14").as_read_only().at(164, 3, 60, 10)},
        .before_height = 18,
        .header = std::move(header),
        .header_height = 158,
        .buttons = {button("?CAMBIAR", "Cambiar").with_icon("Aceptar.ico")},
        .close_text = "&Cancelar",
        .close_icon = "Cancelar.ico",
    });
});

}  // namespace resources

namespace {

// Counting, walking and unmarking must all use this same set.
constexpr std::int32_t kSet = 300;

struct Check {
    const char* message;
    const char* line;   // the transaction id follows
};
// Indexed by refusal code minus 1: code 1 is an annulled voucher, 2 a summary entry, 3 the VAT
// closing and 4 the accounting closing. The order must follow the codes of state_change_refusal
// and change_state, and a new code needs its row here.
constexpr std::array<Check, 4> kChecks{{
    {"Error: No esta permitido cambiar estado los comprobantes anulados.",
     "Cambio denegado: No esta permitido cambiar estado los comprobantes anulados. Transacción "},
    {"Error: No esta permitido cambiar estado por tener asiento resúmen generado.",
     "Cambio denegado: No esta permitido cambiar estado por tener asiento resúmen generado. Transacción "},
    {"Error: No esta permitido cambiar estado por estar generado el cierre del Iva.",
     "Cambio denegado: No esta permitido cambiar estado por estar generado el cierre del Iva. Transacción "},
    {"Error: No esta permitido cambiar estado por estar generado el cierre del Contable.",
     "Cambio denegado: No esta permitido cambiar estado por estar generado el cierre del Contable. Transacción "},
}};

// Cbtes_Estados and CBTES_ESTADOS2 are separate buffers for states, so the new state and the
// current one can show their descriptions at the same time.
const rt::Lazy<core::FrameDesc> kCambiarEstado([] { return core::FrameDesc{
    .procedure = "Cbte:CambiarEstado",
    .window = &resources::CBTE_CAMBIARESTADO,
    .close_button = "?CLOSE",
    .first_field = "?LOC:ID_TRANS",
    .tables = {&Cbtes, &Cbtes_Tipos, &Clientes_CtaCte, &Proveedores_CtaCte, &Transacciones, &Cbtes_Estados,
               &CBTES_ESTADOS2, &TAB_MOTIVOS_EST, &Cajas_Mov},
    .enter_as_tab = true,
}; });

class CambiarEstadoWindow final : public vouchers::VoucherOperationWindow {
public:
    explicit CambiarEstadoWindow(std::string_view argument) : VoucherOperationWindow(kCambiarEstado, argument) {
        // The names must be those given to with_use in the window declaration, as the entries find
        // their variables by them.
        procedure_window().bind("LOC:CANTIDAD", &cantidad_use_);
        procedure_window().bind("LOC:ID_ESTADO_CBTE", &state_use_);
        procedure_window().bind("LOC:ID_MOTIVO_ESTADO", &reason_use_);
    }

    int Init() override {
        const int rc = VoucherOperationWindow::Init();
        if (rc != classlib::kLevelBenign) return rc;
        // Counted once at opening, after the family's Init has succeeded. The count also chooses
        // the mode: 0 changes the voucher on screen, anything else the marked ones. It is painted
        // again because the value was not known during the base Init.
        cantidad_ = CNTTAG_PTRM(kSet);
        procedure_window().display();
        return rc;
    }

protected:
    void AfterVoucherRead() override {
        // Uses the second state buffer so that the new state already looked up in CBTEST is not
        // overwritten. A state that cannot be read shows a message, and the voucher stays loaded.
        CBTEST2.clear();
        CBTEST2.ID_ESTADO_CBTE = static_cast<std::int16_t>(CBT.ID_ESTADO_CBTE);
        if (Access_CBTES_ESTADOS2.TryFetch(CBTEST2_PORID) != 0) rt::message("Error al leer el estado.");
    }

    void TakeOperation(int control) override {
        // Leaving an entry validates what was typed, with asked false; the lookup buttons pass
        // true and open the picker even for a known value.
        if (control == control_number("?LOC:ID_ESTADO_CBTE")) validate(state_, false, Lookup::State);
        else if (control == control_number("?CALLLOOKUP")) validate(state_, true, Lookup::State);
        else if (control == control_number("?LOC:ID_MOTIVO_ESTADO")) validate(reason_, false, Lookup::Reason);
        else if (control == control_number("?CALLLOOKUP:2")) validate(reason_, true, Lookup::Reason);
        else if (control == control_number("?CAMBIAR")) change();
    }

private:
    enum class Lookup { State, Reason };

    // The typed state or reason looked up, or the picker when it is unknown (or asked for); a
    // picker left without a choice refuses the entry and puts the focus back on it.
    void validate(std::int16_t& value, bool asked, Lookup which) {
        const char* entry = which == Lookup::State ? "?LOC:ID_ESTADO_CBTE" : "?LOC:ID_MOTIVO_ESTADO";
        // Looked up even when the picker was asked for, which also fills the buffer that the
        // description beside the entry is shown from.
        const bool found = which == Lookup::State ? fetch_state(value) : fetch_reason(value);
        // A 0 counts as not filled in and is accepted without a picker.
        if (!asked && (value == 0 || found)) return procedure_window().display();
        // A window opened only for viewing offers no picker; an unknown typed value just gets the
        // focus back.
        if (Request == ViewRecord) {
            if (!asked) procedure_window().select(control_number(entry));
            return;
        }
        // Request and response travel in globals: the request is set right before the picker is
        // called and the response read right after, with no other call in between that could
        // replace it.
        GlobalRequest = SelectRecord;
        if (which == Lookup::State) Cbtes_Estados_Elegir();
        else Tab_Motivos_Est_Elegir();
        if (GlobalResponse == RequestCompleted) {
            // The picker leaves the chosen record in the table's buffer, and its id is taken from
            // there.
            value = which == Lookup::State ? static_cast<std::int16_t>(CBTEST.ID_ESTADO_CBTE)
                                           : static_cast<std::int16_t>(TME.ID_MOTIVO_EST);
        } else if (!asked) {
            // After a button press without a choice, the earlier value and the focus are left
            // alone.
            procedure_window().select(control_number(entry));
        }
        procedure_window().display();
    }
    static bool fetch_state(std::int16_t id) {
        // Clearing first keeps the description of an earlier state from remaining when the id is
        // unknown.
        CBTEST.clear();
        CBTEST.ID_ESTADO_CBTE = id;
        return Access_Cbtes_Estados.TryFetch(CBTEST_PORID) == 0;
    }
    static bool fetch_reason(std::int16_t id) {
        TME.clear();
        TME.ID_MOTIVO_EST = id;
        return Access_TAB_MOTIVOS_EST.TryFetch(TME_PORID) == 0;
    }

    void change() {
        if (!Confirm("Esta seguro que desea cambiar el estado del/los comprobante/s?")) return;
        // Reset for each run, so a failure in an earlier press of the button does not colour this
        // one.
        errors_ = false;
        std::vector<std::int32_t> changed;
        if (cantidad_ == 0) {
            if (change_one()) changed.push_back(id_trans_);
        } else {
            // The marks are walked first and unmarked after, so the walk never loses its place.
            std::vector<std::int32_t> marked;
            // Key 0 ends the walk and so cannot itself be a marked transaction.
            for (std::int32_t key = FSTTAG_PTRM(kSet); key != 0; key = NXTTAG_PTRM(kSet)) marked.push_back(key);
            for (const std::int32_t key : marked) {
                Dbg_Traza("Trans a cambiar: " + std::to_string(key));
                CBT.clear();
                CBT.ID_TRANS = key;
                if (Access_Cbtes.TryFetch(CBT_PORCOD) != 0) continue;   // gone: skipped, stays marked
                Dbg_Traza("Trans a cambiar dentro del if: " + std::to_string(key));
                // Set before the reading because ReadVoucher loads the voucher of id_trans_, and
                // the refusal texts and result line name it too.
                id_trans_ = key;
                ReadVoucher();
                if (change_one()) changed.push_back(key);
            }
            // With 10, 20 and 30 marked and 20 refused, 10 and 30 are unmarked and 20 stays for
            // the user.
            for (const std::int32_t key : changed) CLRTAG_PTRM(kSet, key);
        }
        // Set before errors_ is looked at, so the caller is told the run was completed even when
        // some vouchers were refused.
        Response = RequestCompleted;
        procedure_window().response = RequestCompleted;
        if (!errors_) {
            Succeed("Cambio Satisfactorio", " cambiada satisfactoriamente");
            return;
        }
        rt::message(cantidad_ != 0 ? "Proceso realizado con errores.|Verifique los comprobantes que quedaron marcados."
                                   : "Proceso realizado con errores.",
                    "Resultado de la Operación", rt::Icon::Exclamation);
        // Replaces the result line left by the last refusal or failure; their boxes have already
        // named each voucher.
        msg_ = "Proceso realizado con errores.";
        procedure_window().display();
        if (has_argument()) procedure_window().close();
    }

    // The voucher in the buffers, checked as read and again inside its own transaction.
    bool change_one() {
        // Works on the voucher already in the buffers, so ReadVoucher must come first. A refusal
        // found here saves opening a transaction.
        int refused = vouchers::state_change_refusal();
        if (refused == 0) {
            descrip_ = std::string(rt::first_chars(CBTES_DESCRIP(), 50));
            const vouchers::OperationResult r =
                vouchers::change_state(id_trans_, state_, vouchers::current_user_text(), vouchers::stamp_now());
            if (r.done) return true;
            // A result that is not done has two meanings: a code from 1 to 4 is a check that
            // failed inside the transaction and shares the refusal below, while 0 is a failed
            // write and is told with its error text.
            refused = r.refused;
            if (refused == 0) {
                errors_ = true;
                TellFailure(r.error);
                return false;
            }
        }
        errors_ = true;
        // refused is not 0 here, whether it came from the first check or from the transaction;
        // code 3 picks row 2, the VAT closing.
        Refuse(kChecks[refused - 1].message, kChecks[refused - 1].line);
        return false;
    }

    std::int32_t cantidad_ = 0;
    std::int16_t state_ = 0;
    std::int16_t reason_ = 0;
    // Raised by change_one for any refusal or failure, and read once by change after the last
    // voucher.
    bool errors_ = false;
    rt::VarUse<std::int32_t> cantidad_use_{cantidad_};
    rt::VarUse<std::int16_t> state_use_{state_};
    rt::VarUse<std::int16_t> reason_use_{reason_};
};

}  // namespace

void Cbte_CambiarEstado(std::string_view id_trans) { core::run_window_procedure<CambiarEstadoWindow>(id_trans); }
