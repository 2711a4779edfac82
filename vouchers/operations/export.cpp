// Cbte:Exportar: the items of a voucher, one line each with the voucher's own columns repeated, to
// the export file; every voucher exported while the window is open goes under the one header line.
#include <string>
#include <vector>

#include "core/services/zorvo_file.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "vouchers/csv/exportar_csv.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

// The declaration is built on first use, and operation_window adds the transaction group, the
// close button and the message line around the header and the one button given here.
const rt::Lazy<rt::WindowDecl> CBTE_EXPORTAR([] {
    return vouchers::operation_window({
        .label = "CBTE$EXPORTAR",
        .title = "Exportar Comprobante",
        .header = [] {
            // Positions are relative to the header group: voucher_header(8) puts its last row at 8
            // + 70 = 78, ten high, so the check box at 92 falls just under it. operation_window
            // later shifts them all down together.
            std::vector<rt::ControlDecl> h = vouchers::voucher_header(8);
            h.push_back(rt::check("?LOC:CONIMPORTES", "Exportar Importes").with_use("LOC:CONIMPORTES").at(10, 92, 80, 10));
            return h;
        }(),
        .buttons = {rt::button("?EXPORTAR", "Exportar").with_icon("Aceptar.ico")},
    });
});

}  // namespace resources

namespace vouchers {

void add_export_columns(ExportarCsv& w, const std::string& description) {
    w.AddColumn(CBT.ID_TRANS, "Transaccion", 'N');
    w.AddColumn(CBT.FECHA_D, "Fecha", 'D');
    // The lambda keeps a reference, so the string must outlive the writer's use of its columns.
    // The window passes its base class's descrip_, which is destroyed after writer_ and is read
    // anew for each line.
    w.AddColumn([&description] { return rt::Value(description); }, "Descrip", 'T');
    w.AddColumn(CBTT.ID_TIPO_CBTE, "Tipo", 'T');
    w.AddColumn(CBTT.LETRA, "Letra", 'T');
    w.AddColumn(SUC.SUCURSAL_NRO, "Pto.Venta", 'N');
    w.AddColumn(CBT.COMPROBANTE_NRO, "Nro.", 'N');
    w.AddColumn(CBT.ID_CLIENTE, "Cliente", 'N');
    w.AddColumn(CBT.DESTINATARIO, "Destinatario", 'T');
    w.AddColumn(CBTI.ITEM, "Item", 'N');
    w.AddColumn(CBTI.ID_PRODUCTO, "Cod. Producto", 'T');
    w.AddColumn(CBTI.DESCRIPCION_PRODUCTO, "Producto", 'T');
    w.AddColumn(CBTI.CANTIDAD, "Cantidad", 'N');
    w.AddColumn(CBTI.DESPACHO, "Despacho", 'T');
    w.AddColumn(CBTI.SERIE, "Serie", 'T');
    w.AddColumn(CBTI.LOTE, "Lote", 'T');
    w.AddColumn(CBTI.FECHA_VENC_D, "Vencimiento", 'D');
    w.AddColumn(CBTI.PRECIO_GRAV, "Precio Gravado", 'N');
    w.AddColumn(CBTI.PORC_IVA, "Porc. Iva", 'N');
    w.AddColumn(CBTI.IMP_IVA, "Importe Iva", 'N');
    w.AddColumn(CBTI.IMP_GRAVADO, "Importe Gravado", 'N');
    w.AddColumn(CBTI.IMP_EXENTO, "Importe Exento", 'N');
    w.AddColumn(CBTI.BONIF, "Bonificacion", 'N');
    w.AddColumn(CBTI.IMP_FINAL, "Importe Final", 'N');
}

// Only the item buffer is filled here, so the caller must have loaded the voucher, type and branch
// buffers first. A voucher without items is no failure: the first Next() answers
// kRecordNotAvailable, and the result is done with 0 lines. After a failure, `lines` still holds
// how many were written before it.
ExportResult export_items(ExportarCsv& w, std::string_view condition, const db::Params& params) {
    ExportResult r;
    core::ZorvoFile reader;
    reader.FileMgr = &Access_Cbtes_Items;
    reader.Open();
    if (reader.Query(condition, params) != 0) {
        r.error = "No se pudieron leer los ítems: " + rt::error_state().file_text;
        reader.Close();
        return r;
    }
    // Declared outside the loop because its last value tells afterwards whether the rows ran out
    // or a read failed.
    int rc;
    while ((rc = reader.Next()) == 0) {
        if (w.WriteLine() != 0) {
            r.error = "No se pudo escribir el archivo de exportación: " + w.error();
            break;
        }
        ++r.lines;
    }
    // A failed write leaves the loop with rc still 0, which also differs from kRecordNotAvailable.
    // Testing for an empty error first keeps the write's message from being replaced by a read
    // message.
    if (r.error.empty() && rc != rt::kRecordNotAvailable)
        r.error = "No se pudieron leer los ítems: " + rt::error_state().file_text;
    reader.Close();
    r.done = r.error.empty();
    return r;
}

}  // namespace vouchers

namespace {

const rt::Lazy<core::FrameDesc> kExportar([] { return core::FrameDesc{
    .procedure = "Cbte:Exportar",
    .window = &resources::CBTE_EXPORTAR,
    .close_button = "?CLOSE",
    .first_field = "?LOC:ID_TRANS",
    .tables = {&Cajas_Mov, &Cbtes, &Cbtes_Tipos, &Clientes_CtaCte, &Proveedores_CtaCte, &Transacciones, &Cbtes_Items,
               &Empresas_Suc},
    .enter_as_tab = true,
}; });

// One writer lives as long as the window: Init creates the file and binds the columns, each
// accepted export appends its lines, and Kill closes the file and offers to open it.
class ExportarWindow final : public vouchers::VoucherOperationWindow {
public:
    explicit ExportarWindow(std::string_view argument) : VoucherOperationWindow(kExportar, argument) {
        procedure_window().bind("LOC:CONIMPORTES", &amounts_use_);
    }

    int Init() override {
        // The file is made anew each time the window opens, whether or not a line follows.
        const std::string name = vouchers::export_file_name(".\\Cbte.csv");
        // An empty name skips writer_.Init, so the writer has no error of its own to tell; that is
        // why the message below takes its text from the runtime's error state in that case.
        if (name.empty() ||
            writer_.Init(name, ";", "", "\"", "", 1, 1, [](const std::string& why) {
                // Reintentar is the first button, so choice 1 answers true and Cancelar answers
                // false.
                return rt::choose("Ocurrió un error al intentar eliminar el archivo de exportación.|Si tiene abierto el "
                                  "archivo por favor ciérrelo o guárdelo con otro nombre.|" + why,
                                  "Error", rt::Icon::Exclamation, "&Reintentar|&Cancelar", 1) == 1;
            }) != 0)
            rt::message("No se pudo crear el archivo de exportación.|" +
                            (name.empty() ? rt::error_state().file_text : writer_.error()),
                        "Error", rt::Icon::Stop);
        vouchers::add_export_columns(writer_, descrip_);
        const int rc = VoucherOperationWindow::Init();
        // With a transaction handed over, the export starts by itself: the base Init has already
        // read the voucher, and the posted event goes through TakeAccepted to TakeOperation just
        // as a click would. Succeed then closes the window.
        if (rc == classlib::kLevelBenign && has_argument())
            procedure_window().post(rt::event::Accepted, control_number("?EXPORTAR"));
        return rc;
    }

    int Kill() override {
        // Taken before Close(), so that a failed close is reported only for a file that had really
        // been open.
        const bool was_open = writer_.is_open();
        if (writer_.Close() != 0) {
            if (was_open)
                rt::message("No se generó el archivo de exportación.|" + writer_.error(), "Error", rt::Icon::Stop);
        } else if (id_trans_ != 0) {
            vouchers::ask_to_open_export(writer_.file_name());
        }
        return VoucherOperationWindow::Kill();
    }

protected:
    // ReadVoucher calls this with the voucher already in CBT, whose branch is the key here. The
    // row fetched supplies the "Pto.Venta" column, so it has to be in the buffer before any line
    // is written.
    void AfterVoucherRead() override {
        // The point of sale is the voucher's own branch's.
        SUC.clear();
        SUC.ID_SUCURSAL = static_cast<std::int16_t>(CBT.ID_SUCURSAL);
        Access_Empresas_Suc.Open();
        Access_Empresas_Suc.TryFetch(SUC_PORID);
        Access_Empresas_Suc.Close();
    }

    void TakeOperation(int control) override {
        // The base class sends every accepted control here except the transaction entry and the
        // close button, so ticking the check box arrives too and must not export.
        if (control != control_number("?EXPORTAR")) return;
        // Set before export_items, because the "Descrip" column reads this member while the lines
        // are written.
        descrip_ = std::string(rt::first_chars(CBTES_DESCRIP(), 50));
        const vouchers::ExportResult r = vouchers::export_items(writer_, "ID_TRANS = ?", {std::int64_t{id_trans_}});
        if (!r.done) {
            rt::display().beep();
            rt::message("No se pudo exportar la transacción " + std::to_string(id_trans_) + ".|" + r.error, "Error",
                        rt::Icon::Stop);
            msg_ = std::string(rt::first_chars("Exportación fallida. Transacción " + std::to_string(id_trans_), msg_chars_));
            procedure_window().display();
            // Leaving without Succeed keeps the window open, even when the transaction was handed
            // over, so the message line can be read.
            return;
        }
        // The empty text means no message box, only the line. Succeed joins it straight to the
        // number, hence the leading space: "Transacción 1234 exportación satisfactoria."
        Succeed("", " exportación satisfactoria.");
    }

private:
    vouchers::ExportarCsv writer_;
    std::uint8_t amounts_ = 0;   // shown and kept; the same columns are written either way
    // Must stay declared after amounts_, which it refers to; the constructor's body then binds an
    // object that is already built.
    rt::VarUse<std::uint8_t> amounts_use_{amounts_};
};

}  // namespace

// The second argument is ignored. A blank id opens the window for typing one; any other text makes
// it work on that transaction.
void Cbte_Exportar(std::string_view id_trans, std::string_view) { core::run_window_procedure<ExportarWindow>(id_trans); }
