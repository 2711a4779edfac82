// Cbte:Borrar: an annulled voucher and every row on its transaction go in one transaction; the
// transaction's row stays with a note of who deleted it and when.
#include <array>
#include <string>

#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/runtime/text.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

const rt::Lazy<rt::WindowDecl> CBTE_BORRAR([] {
    return vouchers::operation_window({
        .label = "CBTE$BORRAR",
        .title = "Borrado de Comprobantes",
        .header = vouchers::voucher_header(8),
        .buttons = {rt::button("?BORRAR", "Borrar").with_icon("Aceptar.ico")},
    });
});

}  // namespace resources

namespace {

// Both texts belong to one refusal: message states it alone, and line ends in a space so that the
// id can be joined to it.
struct Check {
    const char* message;
    const char* line;   // the transaction id follows
};
// The order is fixed by deletion_refusal(), whose results 1 to 5 pick these entries. A new check
// there needs its entry here at the same position.
constexpr std::array<Check, 5> kChecks{{
    {"Error: solo esta permitido borrar los comprobantes en estado anulado.",
     "Borrado denegado: estado de cbte. inválido. Transacción "},
    {"Borrado denegado: asiento resumen generado.", "Borrado denegado: asiento resumen generado. Transacción "},
    {"Borrado denegado: iva cerrado.", "Borrado denegado: iva cerrado. Transacción "},
    {"Borrado denegado: período contable cerrado.", "Borrado denegado: período contable cerrado. Transacción "},
    {"Borrado denegado: el saldo no coincide con el total del cbte.",
     "Borrado denegado: el saldo no coincide con el total del cbte. Transacción "},
}};

const rt::Lazy<core::FrameDesc> kBorrar([] { return core::FrameDesc{
    .procedure = "Cbte:Borrar",
    .window = &resources::CBTE_BORRAR,
    .close_button = "?CLOSE",
    .first_field = "?LOC:ID_TRANS",
    .tables = {&Cbtes, &Cbtes_Tipos, &Cbtes_Califica_Iso, &Valores_Mov, &Cbtes_Hist, &Cbtes_Estados_Hist,
               &Clientes_CtaCte, &Proveedores_CtaCte, &Transacciones, &Cajas_Mov},
    .enter_as_tab = true,
}; });

class BorrarWindow final : public vouchers::VoucherOperationWindow {
public:
    explicit BorrarWindow(std::string_view argument) : VoucherOperationWindow(kBorrar, argument) {}

protected:
    void TakeOperation(int control) override {
        if (control != control_number("?BORRAR")) return;
        if (!Confirm("Esta seguro que desea borrar de este comprobante?")) return;
        // Checked first on the buffer, to refuse without opening a transaction. delete_voucher
        // repeats the check on the row it reads again, since the voucher may have changed
        // meanwhile.
        if (const int refused = vouchers::deletion_refusal(); refused != 0) return refuse(refused);
        // Taken before the deletion, while the buffers still describe the voucher.
        descrip_ = std::string(rt::first_chars(CBTES_DESCRIP(), 50));
        // The engine keeps 50 characters of this note. The fixed words, the space and the
        // 19-character stamp use 32, so a user name beyond 18 characters costs the end of the
        // time.
        const vouchers::OperationResult r =
            vouchers::delete_voucher(id_trans_, "Borrado por " + vouchers::current_user_text() + " " + vouchers::stamp_now());
        // Refusal is tested before done: a refused deletion is not done either, but its error text
        // is empty.
        if (r.refused != 0) return refuse(r.refused);
        if (!r.done) return TellFailure(r.error);
        Succeed("Borrado Satisfactorio", " borrada satisfactoriamente");
    }

private:
    // Checks count from 1 and the array from 0, so check 5 reads kChecks[4]. Zero means not
    // refused and must never be passed.
    void refuse(int check) { Refuse(kChecks[check - 1].message, kChecks[check - 1].line); }
};

}  // namespace

void Cbte_Borrar(std::string_view id_trans) { core::run_window_procedure<BorrarWindow>(id_trans); }
