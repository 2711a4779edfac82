// Cbte:CambiarCobrador: another seller and collector for one voucher, written in one checked
// statement, with a one-page receipt of the change printed on the printer the user chooses.
#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "reference/pickers/company.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

using namespace rt;

// Declared in full here, not through operation_window as the client change and the deletion are.
// ?CALLLOOKUP belongs to the seller and ?CALLLOOKUP:2 to the collector; TakeOperation depends on
// that pairing. The two descriptions come from separate buffers, VEN and VEN2.
const rt::Lazy<WindowDecl> CBTE_CAMBIARCOBRADOR([] {
    return WindowDecl{
        .label = "CBTE$CAMBIARCOBRADOR",
        .title = "Cambio de Cobrador / Vendedor",
        .icon = {},
        .mdi = true,
        .resizable = false,
        .width = 300,
        .height = 92,
        .controls = {
            string_ctl("?LOC:DESCRIP", "").with_use("LOC:DESCRIP").with_picture("@s20").at(8, 4, 120, 10),
            control(ctl::Panel, "?PANEL1").at(4, 16, 292, 48),
            prompt("?CBT:ID_VENDEDOR:Prompt", "Vendedor:").at(10, 24, 40, 10),
            entry("?CBT:ID_VENDEDOR").with_use("CBT:ID_VENDEDOR").with_picture("@s10").at(52, 24, 50, 10),
            button("?CALLLOOKUP", "").with_icon("lookup.ico").at(104, 23, 12, 12),
            string_ctl("?VEN:DESCRIPCION", "").with_use("VEN:DESCRIPCION").with_picture("@s100").at(120, 24, 170, 10),
            button("?CALLLOOKUP:2", "").with_icon("lookup.ico").at(104, 43, 12, 12),
            string_ctl("?VEN2:DESCRIPCION", "").with_use("VEN2:DESCRIPCION").with_picture("@s100").at(120, 44, 170, 10),
            prompt("?CBT:ID_COBRADOR:Prompt", "Cobrador:").at(10, 44, 40, 10),
            entry("?CBT:ID_COBRADOR").with_use("CBT:ID_COBRADOR").with_picture("@s10").at(52, 44, 50, 10),
            button("?CAMBIAR", "Cambiar").with_icon("aceptar.ico").at(178, 70, 54, 16),
            button("?CANCELBUTTON", "Cancelar").with_icon("cancelar.ico").at(238, 70, 54, 16),
        },
    };
});

}  // namespace resources

namespace {

// Sellers and collectors are looked up through two accesses, VENDEDORES and VENDEDORES2, so both
// have to be listed.
const rt::Lazy<core::FrameDesc> kCambiarCobrador([] { return core::FrameDesc{
    .procedure = "Cbte:CambiarCobrador",
    .window = &resources::CBTE_CAMBIARCOBRADOR,
    .close_button = "?CANCELBUTTON",
    .first_field = "?CBT:ID_VENDEDOR",
    .tables = {&Cbtes, &Cbtes_Tipos, &VENDEDORES, &VENDEDORES2, &Clientes},
}; });

// The seller (or collector) of that code into VEN's (VEN2's) buffer; false when there is none.
bool fetch_seller(bool collector, std::string_view code) {
    // Each role has its own buffer because the window and the receipt show both names at once;
    // with a single buffer, looking up the collector would overwrite the seller's name. The
    // clear() comes first so that the former description is dropped before the lookup.
    if (collector) {
        VEN2.clear();
        VEN2.ID_VENDEDOR = std::string(rt::clip(code));
        return Access_VENDEDORES2.TryFetch(VEN2_PORVENDEDOR) == 0;
    }
    VEN.clear();
    VEN.ID_VENDEDOR = std::string(rt::clip(code));
    return Access_VENDEDORES.TryFetch(VEN_PORVENDEDOR) == 0;
}

// The receipt of the change, as its report bands lay it out.
rt::PrintedPage receipt(std::string_view description) {
    // The date goes to format as its plain day number, which the picture @d6 turns into text.
    const auto date = [](rt::Date d) { return rt::format(rt::Value(static_cast<long long>(d)), "@d6"); };
    const auto text = [](std::string_view s) { return std::string(rt::clip(s)); };
    // The page is built from the shared buffers as they stand at the call: CBT for the codes and
    // the client, CLI for the external id, VEN and VEN2 for the names. It must therefore be built
    // before anything else reads another voucher or seller into them.
    return rt::PrintedPage{
        .title = "COMPROBANTE DE CAMBIO DE COBRADOR/VENDEDOR",
        .image = text(GLO.LOGO_RPT.get()),
        .lines = {
            {text(GLO.ENCABEZADO_RPT.get())},
            {"Fecha: " + date(rt::today())},
            {"COMPROBANTE DE CAMBIO DE COBRADOR/VENDEDOR"},
            {"", true},
            {"Comprobante: " + text(description) + "    Fecha Cbte.: " + date(rt::Date(CBT.FECHA_D))},
            {"Cliente: " + std::to_string(static_cast<std::int32_t>(CBT.ID_CLIENTE)) + " " +
             text(std::string_view(CBT.DESTINATARIO)) + " " + text(std::string_view(CLI.ID_CLIENTE_EXTERNO))},
            {"Vendedor Asignado: " + text(std::string_view(CBT.ID_VENDEDOR)) + " " + text(std::string_view(VEN.DESCRIPCION))},
            {"Cobrador Asignado: " + text(std::string_view(CBT.ID_COBRADOR)) + " " + text(std::string_view(VEN2.DESCRIPCION))},
            {"", true},
        },
    };
}

// The codes are edited directly in the CBT buffer, while their names sit in VEN and VEN2;
// validate() keeps each pair together. change() then writes both codes, even when only one was
// edited.
class CambiarCobradorWindow final : public vouchers::VoucherOperationWindow {
public:
    // The base takes the transaction as text, so id 1234 is passed on as "1234".
    explicit CambiarCobradorWindow(std::int32_t id) : VoucherOperationWindow(*kCambiarCobrador, std::to_string(id)) {
        BindKey(rt::F10Key, "?CAMBIAR");
    }

    int Init() override {
        const int rc = VoucherOperationWindow::Init();
        // The base goes first because the rest needs its controls and the voucher in CBT. Any
        // other level is handed back at once, before a seller is looked up.
        if (rc != classlib::kLevelBenign) return rc;
        // The description is only shown here, not a transaction the family greys out.
        if (rt::Control* c = procedure_window().find("?LOC:DESCRIP")) c->disabled = false;
        // Both names are fetched up front so that they show before the first edit. The results are
        // ignored on purpose of opening: a voucher whose seller code is not found still gets its
        // window.
        fetch_seller(false, std::string_view(CBT.ID_VENDEDOR));
        fetch_seller(true, std::string_view(CBT.ID_COBRADOR));
        procedure_window().display();
        return rc;
    }

protected:
    // Twenty characters is what the picture @s20 of ?LOC:DESCRIP holds; the same shortened text
    // goes on the receipt. A description of 26 characters loses its last 6.
    void AfterVoucherRead() override { descrip_ = std::string(rt::first_chars(descrip_, 20)); }

    // The first flag picks the role, the second says whether the lookup button was pressed:
    // ?CALLLOOKUP:2 gives validate(true, true), the collector's picker without checking the typed
    // code.
    void TakeOperation(int control) override {
        if (control == control_number("?CBT:ID_VENDEDOR")) validate(false, false);
        else if (control == control_number("?CALLLOOKUP")) validate(false, true);
        else if (control == control_number("?CBT:ID_COBRADOR")) validate(true, false);
        else if (control == control_number("?CALLLOOKUP:2")) validate(true, true);
        else if (control == control_number("?CAMBIAR")) change();
    }

private:
    // The typed code looked up, or the picker when it is unknown (or asked for); a picker left
    // without a choice after a typed code refuses the entry and puts the focus back on it.
    void validate(bool collector, bool asked) {
        // A reference into the CBT buffer, not a copy: assigning to it below changes the very
        // field that change() reads.
        datos::CString& code = collector ? CBT.ID_COBRADOR : CBT.ID_VENDEDOR;
        const char* entry = collector ? "?CBT:ID_COBRADOR" : "?CBT:ID_VENDEDOR";
        const bool blank = rt::clip(std::string_view(code)).empty();
        if (!asked && (blank || fetch_seller(collector, std::string_view(code)))) {
            // A blank code is accepted, leaving the voucher without that seller or collector. This
            // fetch is made for its clear(), which removes the previous name from the window; its
            // result does not matter.
            if (blank) fetch_seller(collector, {});
            return procedure_window().display();
        }
        bool chosen = false;
        if (Request != ViewRecord) {
            // GlobalRequest has to be set before the picker runs and GlobalResponse read straight
            // after. Each picker is paired with its own buffer, VEN2 for the collector and VEN for
            // the seller, and the choice is taken from there.
            GlobalRequest = SelectRecord;
            if (collector) Vendedores2_Elegir();
            else Vendedores_Elegir();
            chosen = GlobalResponse == RequestCompleted;
        }
        if (chosen) code = std::string(rt::clip(std::string_view(collector ? VEN2.ID_VENDEDOR : VEN.ID_VENDEDOR)));
        else if (!asked) procedure_window().select(control_number(entry));
        procedure_window().display();
    }

    void change() {
        // Both codes are copied before the call because change_collector reads the stored voucher
        // into CBT again, which would replace what was typed.
        const std::string seller(rt::clip(std::string_view(CBT.ID_VENDEDOR)));
        const std::string collector(rt::clip(std::string_view(CBT.ID_COBRADOR)));
        const vouchers::OperationResult r = vouchers::change_collector(id_trans_, seller, collector);
        // A failure ends here with the window still open and no receipt offered.
        if (!r.done) {
            rt::message("Error al cambiar el cbte.|" + r.error);
            return;
        }
        rt::message("Modificación Satisfactoria", "Resultado de la Operación", rt::Icon::Information);
        // The question comes after the commit, so answering No, cancelling the printer or a
        // printing error cannot undo the change. The window closes in all these cases.
        if (rt::message("Desea imprimir un Comprobante sobre operación realizada", "Confirmación Reporte ",
                        rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonYes) == rt::kButtonYes)
            print();
        procedure_window().close();
    }

    // The receipt on the printer the user chooses; a cancelled choice prints nothing.
    void print() {
        std::string printer;
        if (!rt::ask_printer(printer)) return;
        std::string why;
        // The receipt is built now, after change_collector has put the new codes back into CBT, so
        // it prints the codes as they were written.
        if (!rt::display().print(printer, receipt(descrip_), why)) {
            rt::message("No se pudo imprimir el comprobante.|" + why, "Error", rt::Icon::Stop);
            return;
        }
        rt::message("Reporte finalizado con éxito", "Fin Proceso", rt::Icon::Information);
    }
};

}  // namespace

void Cbte_CambiarCobrador(std::int32_t id_trans) { core::run_window_procedure<CambiarCobradorWindow>(id_trans); }
