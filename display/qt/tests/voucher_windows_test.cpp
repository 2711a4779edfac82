// The vouchers' own windows on the desktop over the demo database: each opens as a caller opens
// it, leaves a screenshot of itself in the artefacts and closes with its own button.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/kits/security.h"
#include "outside/runtime/thread.h"

namespace {

using VoucherWindowsOnTheDesktop = deskwin::DemoPickersTest;

// Prepares one voucher so that these windows have something to show, then opens each export with
// its own arguments and request and compares the answer it ends with.
TEST_F(VoucherWindowsOnTheDesktop, EachWindowOpensShowsItselfAndCloses) {
    const std::string voucher = db.connection().first_row("SELECT MIN(ID_TRANS_D) FROM Cbtes_Aplica WHERE ID_TRANS <> 0")[0].text();
    // The payment is a transaction applied to that voucher: if 340 and 355 were applied to voucher
    // 120, this gives 340.
    const std::string payment =
        db.connection().first_row("SELECT MIN(ID_TRANS) FROM Cbtes_Aplica WHERE ID_TRANS_D = ?", {std::stoll(voucher)})[0].text();
    ASSERT_FALSE(voucher.empty()) << "the demo database has applications";
    // A pending invoice of a user who is blocked by them, and a document of the voucher.
    db.connection().execute("INSERT INTO SEG_USUARIOS (USERNO, LOGIN, NOMBRE, ACTIVO, BLOQUEAR_CBTES_PENDIENTES) "
                            "VALUES (9901, 'pend', 'Pendiente', 1, 1)");
    // The flag belongs to the voucher's type, so it changes every voucher of that type in the
    // test's database.
    db.connection().execute("UPDATE Cbtes_Tipos SET COMPROMETE_FACTURA = 1 WHERE ID_TIPO_CBTE = "
                            "(SELECT ID_TIPO_CBTE FROM Cbtes WHERE ID_TRANS = ?)", {std::stoll(voucher)});
    // A fixed state and date, so that whether the voucher counts as pending does not hang on what
    // the demo stored.
    db.connection().execute("UPDATE Cbtes SET ID_ESTADO_CBTE = 1, FECHA = '2020-01-02 00:00:00' WHERE ID_TRANS = ?",
                            {std::stoll(voucher)});
    // Removed before the insert below, which leaves the voucher with a single transaction row,
    // owned by user 9901.
    db.connection().execute("DELETE FROM Transacciones WHERE ID_TRANS = ?", {std::stoll(voucher)});
    db.connection().execute("INSERT INTO Transacciones (ID_TRANS, DESCRIPCION, ID_USUARIO) VALUES (?, 'Factura', 9901)",
                            {std::stoll(voucher)});
    db.connection().execute("INSERT INTO CBTES_DOC (ID_TRANS, ITEM, DESCRIPCION, EXTENSION) VALUES (?, 1, 'Factura escaneada', '.PDF')",
                            {std::stoll(voucher)});
    db.connection().execute("INSERT INTO TAB_ADJUNTOS_TIPOS (ID_TIPO_ADJ, DESCRIPCION, ACTIVO) VALUES ('FAC', 'Factura', 1)");
    // The user inserted above becomes the current one before any window opens, so the pending
    // vouchers are looked up as theirs.
    SSEC::set_current_user(9901);
    // Has more decimals than the final check expects back: 3.14159 goes in and 3.14 is read once
    // the windows have closed.
    GLO.CANTIDAD = *rt::Decimal::parse("3.14159");
    const std::int64_t id = std::stoll(voucher);
    // Windows opened with request 0 end with 1; the one opened with SelectRecord is cancelled and
    // ends with 2.
    const struct {
        const char* export_name;
        std::vector<rt::Value> args;
        std::uint8_t request;
        const char* title;
        const char* shot;
        const char* script;   // played once the window shows, after the screenshot
        long long answer;
    } windows[] = {
        {"CBTE:EXPORTAR@FOsbOsb", {}, 0, "Exportar Comprobante", "voucher-export",
         "press ?CLOSE\nanswer 3", 1},
        {"CBTE:APLICACIONES@Fl", {rt::Value(id)}, 0, "Aplicaciones", "voucher-applications", "press ?CLOSE", 1},
        {"DETALLE_ITEMS_PAGO@Fl", {rt::Value(std::stoll(payment))}, 0, "Detalle del Pago", "voucher-payment-detail",
         "press ?CANCELAR", 1},
        {"USUARIOS:CBTES_PENDIENTES@Fs", {rt::Value(30)}, 0, "Comprobantes Pendientes ", "voucher-pending",
         "press ?OKBUTTON", 1},
        {"CBTES_DOC@FlOUc", {rt::Value(id)}, 0, "Documentos Adjuntos de Cbtes", "voucher-documents", "press ?CLOSE", 1},
        {"TAB_ADJUNTOS_TIPOS:ELEGIR@F", {}, SelectRecord, "Elegir un Tipos de Documentos Adjuntos", "attachment-types",
         "press ?Cancelar", 2},
        {"SELECCION_ITEMS_CANTIDAD:CAMBIAR@F", {}, 0, "Ingreso de Cantidad", "quantity-entry", "press ?CLOSE", 1},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.export_name);
        auto done = deskwin::open_export(w.export_name, w.args, w.request);
        ASSERT_NE(done, nullptr);
        desktop::WindowView* v = view(w.title);
        ASSERT_NE(v, nullptr);
        std::string why;
        // This window opens without a voucher, so one is typed and exported before the screenshot.
        // Its script then answers the box that comes up on closing.
        if (std::string(w.export_name) == "CBTE:EXPORTAR@FOsbOsb") {
            ASSERT_TRUE(deskwin::Player(*display).play("type ?LOC:ID_TRANS \"" + voucher + "\"\npress ?EXPORTAR", why)) << why;
        }
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), w.shot).empty());
        ASSERT_TRUE(deskwin::Player(*display).play(w.script, why)) << why;
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
        // open_export reports 99 for an export that did not run, so the exact comparison catches
        // that too, where the wait above would accept it.
        EXPECT_EQ(done->load(), w.answer);
    }
    // Sets the user back for whatever runs next in the same process.
    SSEC::set_current_user(datos::kUnrestrictedUser);
    EXPECT_EQ(GLO.CANTIDAD.get(), *rt::Decimal::parse("3.14"));
}

}  // namespace
