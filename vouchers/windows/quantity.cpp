// Seleccion_Items_Cantidad:Cambiar: one quantity typed over the one in GLO:CANTIDAD; Confirmar
// writes it back (two places), Cancelar leaves the caller's value as it was.
#include <string>

#include "core/frame/frame.h"
#include "outside/datos/globals.h"
#include "outside/runtime/decimal.h"
#include "vouchers/windows/windows.h"

namespace resources {

using namespace rt;

const rt::Lazy<WindowDecl> SELECCION_ITEMS_CANTIDAD([] { return WindowDecl{
    .label = "SELECCION_ITEMS_CANTIDAD$WINDOW",
    .title = "Ingreso de Cantidad",
    .icon = {},
    .mdi = false,
    .resizable = false,
    .width = 170,
    .height = 62,
    .controls = {
        control(ctl::Panel, "?PANEL1").at(4, 4, 162, 32),
        prompt("?LOC:CANTIDAD:PROMPT", "Ingrese Cantidad:").at(10, 14, 62, 10),
        entry("?LOC:CANTIDAD").with_use("LOC:CANTIDAD").with_picture("@n-14.2").at(76, 13, 80, 12),
        button("?CLOSE", "Confirmar").with_icon("Aceptar.ico").as_default().at(58, 42, 52, 16),
        button("?CANCEL", "Cancelar").with_icon("cancelar.ico").at(114, 42, 52, 16),
    },
}; });

}  // namespace resources

namespace {

const rt::Lazy<core::FrameDesc> kCantidad([] { return core::FrameDesc{
    .procedure = "Seleccion_Items_Cantidad:Cambiar",
    .window = &resources::SELECCION_ITEMS_CANTIDAD,
    .close_button = "?CLOSE",
    .first_field = "?LOC:CANTIDAD",
    .enter_as_tab = true,
}; });

// LOC:Cantidad: DECIMAL(11, 2).
rt::Decimal two_places(const rt::Decimal& d) {
    // Rounding comes first because it can add a digit: 999999999.999 becomes 1000000000.00, which
    // no longer fits, and the result is 0.00. In range, 12.346 gives 12.35.
    const rt::Decimal r = d.rounded(2);
    return r.fit(11, 2) ? r : rt::Decimal(0).rounded(2);
}

// Edits a copy of GLO.CANTIDAD. The global is read once in SetAlerts and written only when ?CLOSE
// is accepted, so every other way out leaves it unchanged.
class QuantityWindow final : public core::ProcedureFrame {
public:
    // Ties the name used by the entry control to quantity_, through quantity_use_.
    QuantityWindow() : ProcedureFrame(kCantidad) { procedure_window().bind("LOC:CANTIDAD", &quantity_use_); }

    void SetAlerts() override {
        ProcedureFrame::SetAlerts();
        quantity_ = two_places(GLO.CANTIDAD.get());
    }

    int TakeAccepted() override {
        const int f = field();
        if (f != 0 && f == control("?CLOSE")) {
            // Has to come before quantity_ is read, so that the value written back is the one on
            // the screen.
            Update();
            // Rounded to two places, then given five decimals for the global: 12.346 is stored as
            // 12.35000.
            GLO.CANTIDAD = two_places(quantity_).rounded(5);
        }
        // Returns without the base class handling the button, after marking the response as
        // cancelled.
        if (f != 0 && f == control("?CANCEL")) {
            SetResponse(RequestCancelled);
            return classlib::kLevelBenign;
        }
        return ProcedureFrame::TakeAccepted();
    }

private:
    int control(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        return c ? c->number : -1;
    }

    rt::Decimal quantity_ = rt::Decimal(0).rounded(2);
    // Must stay below quantity_, since members are built in order of declaration and this one is
    // built from it.
    rt::VarUse<rt::Decimal> quantity_use_{quantity_};
};

}  // namespace

// The caller sets GLO.CANTIDAD beforehand and reads it afterwards; nothing is returned.
void Seleccion_Items_Cantidad_Cambiar() { core::run_window_procedure<QuantityWindow>(); }
