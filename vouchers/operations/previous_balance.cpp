// Cbte:Regenerar_SA: the previous balance of one voucher recomputed in one transaction.
#include <string>

#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/message.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

using namespace rt;

// Shows the header of a voucher read by its transaction id and, once the user confirms, has its
// previous balance recomputed. The window declaration is built on first use and names its controls
// after the fields they show. The frame description ties it to its tables, and the window class
// leaves reading to the family and adds only the button's work. The voucher must already be in the
// CBT buffer when the button runs.
const rt::Lazy<WindowDecl> CBTE_REGENERAR_SA([] {
    // One name serves as both the control's label and its use variable, so "LOC:NRO" yields the
    // control "?LOC:NRO".
    auto shown = [](std::string_view use, std::string_view picture, int x, int y, int w) {
        return entry(std::string("?") + std::string(use)).with_use(use).with_picture(picture).as_read_only().at(x, y, w, 10);
    };
    return vouchers::operation_window({
        .label = "CBTE$REGENERAR_SA",
        .title = "Regenerar Saldo Anterior",
        .header = {
            prompt("?LOC:NRO:Prompt", "Nuevo Nro.:").at(10, 6, 56, 10),
            shown("LOC:NRO", "@n14", 70, 6, 60),
            prompt("?CBT:CBTE_GRUPO:Prompt", "Hasta / Grupo:").at(190, 6, 56, 10),
            shown("CBT:CBTE_GRUPO", "@n_14", 250, 6, 60).with_tip("Grupo Comprobante"),
            prompt("?CBT:SALDO_ANTERIOR:Prompt", "Saldo Anterior:").at(10, 20, 56, 10),
            shown("CBT:SALDO_ANTERIOR", "@n-17.2", 70, 20, 60),
            prompt("?CBT:FECHA_D:Prompt", "Fecha:").at(190, 20, 56, 10),
            shown("CBT:FECHA_D", "@d6", 250, 20, 60).with_tip("Fecha del Comprobante"),
            prompt("?CBT:FECHA_VENC_D:Prompt", "Fecha Vencimiento:").at(10, 34, 56, 10),
            shown("CBT:FECHA_VENC_D", "@d6", 70, 34, 60),
            prompt("?CBT:PERIODO_IVA_D:Prompt", "Período Iva:").at(190, 34, 56, 10),
            shown("CBT:PERIODO_IVA_D", "@d6", 250, 34, 60),
            prompt("?CBT:PERIODO_D:Prompt", "Período Contable:").at(10, 48, 56, 10),
            shown("CBT:PERIODO_D", "@d6", 70, 48, 60),
            prompt("?CBT:DESTINATARIO:Prompt", "Descripción:").at(10, 62, 56, 10),
            shown("CBT:DESTINATARIO", "@s100", 70, 62, 300),
        },
        .header_height = 80,
        .buttons = {button("?CAMBIAR", "&Regenerar").with_icon("Aceptar.ico").with_tip("Presion F10 para cambiar.")},
        .msg_chars = 50,
    });
});

}  // namespace resources

namespace {

const rt::Lazy<core::FrameDesc> kRegenerar([] { return core::FrameDesc{
    .procedure = "Cbte:Regenerar_SA",
    .window = &resources::CBTE_REGENERAR_SA,
    .close_button = "?CLOSE",
    .first_field = "?LOC:ID_TRANS",
    .tables = {&Cbtes, &Cbtes_Tipos, &Clientes_CtaCte},
    .enter_as_tab = true,
}; });

class RegenerarWindow final : public vouchers::VoucherOperationWindow {
public:
    RegenerarWindow() : VoucherOperationWindow(kRegenerar, {}) {
        // Matches the .msg_chars of 50 in the window declaration; the family's own default is 100.
        msg_chars_ = 50;
        BindKey(rt::F10Key, "?CAMBIAR");
    }

protected:
    void TakeOperation(int control) override {
        // Arrives here for any accepted control of the member, so everything but the button is let
        // through untouched.
        if (control != control_number("?CAMBIAR")) return;
        if (!Confirm("¿Esta seguro que desea regenerar sl saldo anterior?")) return;
        // The transaction comes from the voucher in the CBT buffer, not from the text typed in the
        // entry.
        const vouchers::OperationResult r =
            vouchers::regenerate_previous_balance(static_cast<std::int32_t>(CBT.ID_TRANS));
        // Painted before either box opens, so the header behind it shows what the buffers hold
        // after the run.
        procedure_window().display();
        if (r.done) {
            rt::message("Proceso terminado con éxito.", "Fin de proceso", rt::Icon::Information);
        } else {
            rt::message("Proceso terminado con errores.|" + r.error, "Fin de proceso", rt::Icon::Stop);
        }
    }
};

}  // namespace

void Cbte_Regenerar_SA() { core::run_window_procedure<RegenerarWindow>(); }
