// A month of work on the desktop over the demo database, walked as a person walks it with real
// key and mouse events: a new member with a card for automatic debit, a contract of two lines from
// the member's contracts, the month billed, the invoice's links and payment, its state changed and
// changed back, the month's vouchers exported and read back. Each step leaves a screenshot.
#include <QMessageBox>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "vouchers/csv/tests/csv_read_back.h"

namespace {

class MonthOfWorkOnTheDesktop : public deskwin::DemoPickersTest {
protected:
    // Plays the steps, then shoots what shows as "month-NAME": the box a step left, or the newest
    // window (no name: the steps close the window, nothing to shoot).
    void step(const std::string& steps, const std::string& name) {
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(steps, why)) << name << ": " << why;
        ASSERT_TRUE(deskwin::spin_until([&] { return display->at_rest() || deskwin::shown_box() != nullptr; })) << name;
        if (!name.empty()) shoot(name);
    }
    void shoot(const std::string& name) {
        QWidget* shown = deskwin::shown_box();
        if (!shown) {
            const std::vector<desktop::WindowView*> views = display->views();
            ASSERT_FALSE(views.empty()) << name;
            shown = views.back()->top();
        }
        EXPECT_FALSE(deskwin::save_screenshot(shown, "month-" + name).empty()) << name;
    }
    // Opens the export on a thread of its own, waits for its window of that title and plays the
    // steps, each with its screenshot; its answer once it has ended.
    long long walk(const char* export_name, std::vector<rt::Value> args, std::uint8_t request, const char* title,
                   const std::vector<std::pair<std::string, std::string>>& steps) {
        auto done = deskwin::open_export(export_name, std::move(args), request);
        EXPECT_NE(done, nullptr) << export_name;
        if (!done) return -1;
        if (title) EXPECT_NE(view(title), nullptr) << title;
        else EXPECT_TRUE(rest());
        for (const auto& [script, name] : steps) {
            step(script, name);
            if (::testing::Test::HasFatalFailure()) return -1;
        }
        EXPECT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; })) << export_name;
        return done->load();
    }
    std::string text(const std::string& sql) { return db.connection().first_row(sql)[0].text(); }
};

TEST_F(MonthOfWorkOnTheDesktop, ANewMembersMonthIsBilledSeenChangedBackAndExported) {
    ASSERT_EQ(core::set_parameter("Cli_Pregunt_Cont", "1"), "");
    const std::string first = text("SELECT MAX(ID_TRANS) + 1 FROM Transacciones");
    const std::string second = std::to_string(std::stoll(first) + 1);
    const std::string client = text("SELECT MAX(ID_CLIENTE) + 1 FROM Clientes");

    walk("CLIENTES:FICHA@F", {}, InsertRecord, nullptr,
         {{"type ?CLI:APELLIDO:2 \"Gómez\"\ntype ?CLI:NOMBRE:2 \"Luis\"\npress ?CLI:SEXO:Radio1:2", "client"},
          {"tab ?CurrentTab 3\ntype ?CLI:ID_IVA \"CF\"\ntype ?CLI:ID_COND_PAGO \"3\"\n"
           "type ?CLI:ID_ALIAS_CTA_CONT_VENTA \"1201\"",
           "client-configuration"},
          {"tab ?CurrentTab 5\ntype ?CLI:ID_TARJETA \"VI\"\ntype ?CLI:ID_BANCO \"11\"\ntype ?CLI:TAR_TITULAR \"Luis Gómez\"\n"
           "press ?EDITARTARJETA\ntype ?LOC:NUMERO \"4111111111111111\"",
           "card-number"},
          {"press ?Aceptar\ntype ?CLI:TAR_FECHA_VENCE_D \"31/12/2029\"", "client-card"},
          {"press ?OK", "contract-question"},
          {"answer \"Yes\"", "client-contracts"},
          {"press ?Agregar\ntype ?CONT:ID_TIPO_CON \"1\"\ntype ?CONT:DESCRIPCION \"Cuota social y natación\"\n"
           "type ?CONT:ID_TIPO_CBTE \"FB\"",
           "contract"},
          {"tab ?CurrentTab 2\npress ?Agregar\ntype ?EIP:1 \"CS\"\nkey Enter\npress ?Agregar\ntype ?EIP:1 \"NAT\"\nkey Enter",
           "contract-lines"},
          {"press ?Aceptar", "client-contracts-saved"},
          {"select ?List 1\npress ?Facturar", "billing"},
          {"press ?Procesar", "billing-done"},
          {"tab ?Sheet2 4", "billing-items"},
          {"tab ?Sheet2 5", "billing-current-account"},
          {"tab ?Sheet2 6", "billing-ledger-entry"},
          {"press ?Cancelar", "client-contracts-billed"},
          {"press ?Salir", ""}});
    EXPECT_EQ(text("SELECT ID_CLIENTE || '|' || ID_TIPO_CBTE || '|' || IMP_TOTAL FROM Cbtes WHERE ID_TRANS = " + first),
              client + "|FB|48400");
    // The first member's contract billed the same month.
    walk("CONTRATO:FACTURAR@FlUcUcsb", {rt::Value(1LL), rt::Value(0LL), rt::Value(0LL), rt::Value(std::string())}, 0,
         "Facturar Contrato",
         {{"press ?Procesar", "billing-member"}, {"press ?Cancelar", ""}});
    EXPECT_EQ(text("SELECT ID_CLIENTE FROM Cbtes WHERE ID_TRANS = " + second), "1");

    const rt::Value invoice(std::stoll(first));
    walk("CBTE:APLICACIONES@Fl", {invoice}, 0, "Aplicaciones", {{"", "applications"}, {"press ?CLOSE", ""}});
    walk("DETALLE_ITEMS_PAGO@Fl", {invoice}, 0, "Detalle del Pago", {{"", "payment-detail"}, {"press ?CANCELAR", ""}});
    for (const char* state : {"2", "1"})
        walk("CBTE:CAMBIARESTADO@FOsb", {}, 0, "Cambio de Estado de Comprobantes",
             {{"type ?LOC:ID_TRANS \"" + first + "\"\ntype ?LOC:ID_ESTADO_CBTE \"" + state + "\"\npress ?CAMBIAR",
               std::string("state-") + state + "-question"},
              {"answer \"Yes\"", std::string("state-") + state + "-done"},
              {"answer \"OK\"", std::string("state-") + state},
              {"press ?CLOSE", ""}});
    EXPECT_EQ(text("SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = " + first), "1");

    const csv_test::ExportFolder folder(std::filesystem::path(db.path()).parent_path().string());
    walk("CBTE:EXPORTAR@FOsbOsb", {}, 0, "Exportar Comprobante",
         {{"type ?LOC:ID_TRANS \"" + first + "\"\npress ?EXPORTAR\ntype ?LOC:ID_TRANS \"" + second + "\"\npress ?EXPORTAR",
           "export"},
          {"press ?CLOSE", "export-question"},
          {"answer 3", ""}});
    const csv_test::Rows rows = csv_test::read_back(folder.file("Cbte.csv"));
    ASSERT_EQ(rows.size(), 4u) << "the header and the items of both vouchers";
    EXPECT_EQ(rows[1][10] + "|" + rows[2][10] + "|" + rows[3][10], "CS|NAT|CS");
}

}  // namespace
