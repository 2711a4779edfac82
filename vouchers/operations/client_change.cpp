// Cbte:CambiarCli: one voucher, its client current-account rows and its items move to another
// client in one transaction; the window warns that its applications do not move with it.
#include <string>

#include "client_selection/pickers/tabbed_picker.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/text.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

using namespace rt;

// Only ?LOC:NRO takes typing among the entries declared here; the voucher's own fields are read
// only. Each control shows the field named in with_use, so filling the CBT and CLI buffers and
// calling display() is what refreshes the window. LOC:MENSAJE is bound by the window class itself,
// in its constructor.
const rt::Lazy<WindowDecl> CBTE_CAMBIARCLI([] {
    return vouchers::operation_window({
        .label = "CBTE$CAMBIARCLI",
        .title = "Cambiar el Cliente de un Comprobante",
        .width = 400,
        .header = {
            prompt("?CBT:ID_CLIENTE:Prompt", "Cliente:").at(10, 6, 56, 10),
            entry("?CBT:ID_CLIENTE").with_use("CBT:ID_CLIENTE").with_picture("@n-14").as_read_only()
                .with_tip("Nro de la Empresa Cliente").at(70, 6, 60, 10),
            string_ctl("?CLI:ID_CLIENTE_EXTERNO", "").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14").at(136, 6, 70, 10),
            prompt("?LOC:NRO:Prompt", "Nuevo Cliente:").at(10, 20, 56, 10),
            entry("?LOC:NRO").with_use("LOC:NRO").with_picture("@n14").at(70, 20, 60, 10),
            button("?CALLLOOKUP", "").with_icon("lookup.ico").at(132, 19, 12, 12),
            string_ctl("?CLI:RAZON_SOCIAL", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s100").at(148, 20, 240, 10),
            prompt("?CBT:FECHA_D:Prompt", "Fecha:").at(10, 34, 56, 10),
            entry("?CBT:FECHA_D").with_use("CBT:FECHA_D").with_picture("@d6").as_read_only()
                .with_tip("Fecha del Comprobante").at(70, 34, 60, 10),
            prompt("?CBT:FECHA_VENC_D:Prompt", "Fecha Vencimiento:").at(200, 34, 70, 10),
            entry("?CBT:FECHA_VENC_D").with_use("CBT:FECHA_VENC_D").with_picture("@d6").as_read_only().at(274, 34, 60, 10),
            prompt("?CBT:PERIODO_IVA_D:Prompt", "Período Iva:").at(10, 48, 56, 10),
            entry("?CBT:PERIODO_IVA_D").with_use("CBT:PERIODO_IVA_D").with_picture("@d6").as_read_only().at(70, 48, 60, 10),
            prompt("?CBT:DESTINATARIO:Prompt", "Descripción:").at(10, 62, 56, 10),
            entry("?CBT:DESTINATARIO").with_use("CBT:DESTINATARIO").with_picture("@s100").as_read_only().at(70, 62, 318, 10),
            control(ctl::Text, "?LOC:MENSAJE").with_use("LOC:MENSAJE").with_picture("@s5000").as_read_only().at(10, 76, 378, 58),
        },
        .header_height = 140,
        .buttons = {button("?CAMBIARSALIR", "[F10] - Cambiar y Salir").with_icon("aceptar.ico"),
                    button("?CAMBIAR", "[F8] - Cambiar").with_icon("Aceptar.ico")},
        .close_text = "&Cancelar",
        .close_icon = "Cancelar.ico",
        .msg_chars = 50,
    });
});

}  // namespace resources

namespace {

// The warning matters because vouchers::change_client updates Cbtes, Clientes_CtaCte and
// Cbtes_Items and leaves Cbtes_Aplica alone. Whoever uses the window has to deal with the applied
// vouchers one by one.
const char* const kWarning =
    "Atención: Esta función se debe usar con extremo cuidado. \r\n\r\n"
    "          Solo debe ejecutarla personal capacitado.\r\n\r\n"
    "          Si se modifica un comprobante, se debe modificar sus aplicaciones. Por ejemplo:Si se modifica un recibo "
    "se debe modifcar sus facturas aplicadas (todas).Tener mucho cuidado con las aplicaciones parciales. \r\n\r\n"
    "          El uso de esta función queda bajo su responsabilidad.";

const rt::Lazy<core::FrameDesc> kCambiarCli([] { return core::FrameDesc{
    .procedure = "Cbte:CambiarCli",
    .window = &resources::CBTE_CAMBIARCLI,
    .close_button = "?CLOSE",
    .first_field = "?LOC:ID_TRANS",
    .tables = {&Cbtes, &Cbtes_Tipos, &Clientes_CtaCte, &Clientes},
    .enter_as_tab = true,
}; });

// Until change() runs, the new client lives only in nro_ and in the CBT buffer. Reading a voucher
// seeds nro_, validate() checks or picks the client and copies it with its name into CBT, and
// change() passes both to the engine, which does the writing.
class CambiarCliWindow final : public vouchers::VoucherOperationWindow {
public:
    CambiarCliWindow() : VoucherOperationWindow(kCambiarCli, {}) {
        msg_chars_ = 50;
        // The window receives the address of a member, so the binding is good only while this
        // object lives.
        procedure_window().bind("LOC:MENSAJE", &warning_use_);
        // The two keys repeat what the button captions promise, [F8] and [F10]; change the key and
        // the caption together.
        BindKey(rt::F8Key, "?CAMBIAR");
        BindKey(rt::F10Key, "?CAMBIARSALIR");
    }

protected:
    // Here LOC:NRO is the new client, the voucher's own to begin with.
    void AfterVoucherRead() override { nro_ = static_cast<std::int32_t>(CBT.ID_CLIENTE); }

    // The && matters for the last button: the window closes only when change() returns true, so a
    // failed write leaves it open. Plain ?CAMBIAR ignores the result and stays open either way.
    void TakeOperation(int control) override {
        if (control == control_number("?LOC:NRO")) validate(false);
        else if (control == control_number("?CALLLOOKUP")) validate(true);
        else if (control == control_number("?CAMBIAR")) change();
        else if (control == control_number("?CAMBIARSALIR") && change()) procedure_window().close();
    }

private:
    // The typed client, or the picker when it is unknown (or asked for); a picker left without a
    // choice after a typed id refuses the entry and the voucher keeps its client.
    void validate(bool asked) {
        bool found = nro_ == 0 && !asked;
        if (!found && !asked) {
            // The buffer is cleared before the key is set, so nothing of the client read earlier
            // stays beside the new id. TryFetch answers 0 when the row was found.
            CLI.clear();
            CLI.ID_CLIENTE = nro_;
            found = Access_Clientes.TryFetch(CLI_PORID) == 0;
        }
        if (!found) {
            bool chosen = false;
            // No picker is opened in a view-only request; chosen then stays false, and an unknown
            // typed id is refused just as if the picker had been cancelled.
            if (Request != ViewRecord) {
                // The request goes to the picker through a global, so it must be set before the
                // call, and GlobalResponse must be read right after it, before another procedure
                // can overwrite it. The chosen client is left in the CLI buffer.
                GlobalRequest = SelectRecord;
                CLIENTES_ELEGIR();
                chosen = GlobalResponse == RequestCompleted;
            }
            if (chosen) nro_ = static_cast<std::int32_t>(CLI.ID_CLIENTE);
            // Returning here, before CBT is touched, is what keeps the voucher's client and name
            // in the buffer.
            if (!chosen && !asked) {
                procedure_window().select(control_number("?LOC:NRO"));
                procedure_window().display();
                return;
            }
        }
        CBT.ID_CLIENTE = nro_;
        // The name is cut to 100 characters, the same limit change_client applies to Destinatario,
        // so the window shows what will be stored.
        CBT.DESTINATARIO = std::string(rt::first_chars(rt::clip(std::string_view(CLI.RAZON_SOCIAL)), 100));
        procedure_window().display();
    }

    // False when the change was asked and failed, so the window stays open to say so.
    bool change() {
        // A declined question returns true, since nothing failed: after F10 and a No, the window
        // closes with the voucher unchanged.
        if (!Confirm("¿Esta seguro que desea cambiar el Cliente de este comprobante?")) return true;
        const std::string name(rt::clip(std::string_view(CBT.DESTINATARIO)));   // the read inside rewrites the buffer
        // The engine reads the voucher again into CBT inside its transaction and puts the new
        // client and name back into the buffer only once the commit went through. r.done is true
        // only in that case.
        const vouchers::OperationResult r = vouchers::change_client(id_trans_, nro_, name);
        if (!r.done) {
            TellFailure(r.error);
            return false;
        }
        Succeed("Modificación Satisfactoria", " modificada satisfactoriamente", false);
        return true;
    }

    // Must stay declared before warning_use_, which is built from it: members are initialized in
    // the order of declaration.
    std::string warning_ = kWarning;
    rt::VarUse<std::string> warning_use_{warning_};
};

}  // namespace

// Takes no transaction id, unlike the collector change: the window's constructor hands its base an
// empty argument.
void Cbte_CambiarCli() { core::run_window_procedure<CambiarCliWindow>(); }
