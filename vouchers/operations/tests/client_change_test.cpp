// Cbte:CambiarCli: a voucher moved to another client.
#include <string>

#include "core/services/parameters.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// Moves a voucher to another client, through the scripted window and straight through
// vouchers::change_client, and reads the tables back. Both vouchers start on client 15, so the
// second shows whether a change spills over to its neighbour. The window tests compare the client
// columns joined by clients_of, while the failure test compares full dumps of the voucher tables.
class ClientChange : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        ASSERT_EQ(core::set_parameter("Cli_Elegir_Modo", "0"), "");
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO) VALUES (15, 'Uno SRL', 1), (22, 'ACME SA', 1)");
        add_voucher({.id = 700, .state = 1});
        add_voucher({.id = 800, .state = 1});
        // These updates have no WHERE, so they put both vouchers on client 15; they follow
        // add_voucher because it inserts the rows and sets no client itself.
        execute("UPDATE Cbtes SET ID_CLIENTE = 15");
        execute("UPDATE Clientes_CtaCte SET ID_CLIENTE = 15");
        execute("UPDATE Cbtes_Items SET ID_CLIENTE = 15");
    }
    // Joins the three client codes and the recipient's name, so that one comparison catches a
    // table left behind: 22|15|22|ACME SA would mean the account row did not move.
    std::string clients_of(std::int32_t id) {
        return text_of("SELECT ID_CLIENTE FROM Cbtes WHERE ID_TRANS = ?", id) + "|" +
               text_of("SELECT ID_CLIENTE FROM Clientes_CtaCte WHERE ID_TRANS = ?", id) + "|" +
               text_of("SELECT ID_CLIENTE FROM Cbtes_Items WHERE ID_TRANS = ?", id) + "|" +
               text_of("SELECT DESTINATARIO FROM Cbtes WHERE ID_TRANS = ?", id);
    }
};

TEST_F(ClientChange, TheVoucherItsAccountRowsAndItsItemsMoveToTheChosenClient) {
    const Outcome r = scripted::run(0,
                                    "type ?LOC:ID_TRANS \"700\"\nsnapshot\ntype ?LOC:NRO \"22\"\npress ?CAMBIAR\nanswer \"Yes\"\n"
                                    "snapshot\npress ?CLOSE",
                                    Cbte_CambiarCli);
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(trimmed(scripted::control(shots[0], "?LOC:NRO")["text"].get<std::string>()), "15") << "the voucher's own client first";
    EXPECT_EQ(messages(r), (Shots{"¿Esta seguro que desea cambiar el Cliente de este comprobante?", "Modificación Satisfactoria"}));
    EXPECT_EQ(result_line(r), "Transacción 700 modificada satisfactoriamente");
    EXPECT_EQ(clients_of(700), "22|22|22|ACME SA");
    EXPECT_EQ(clients_of(800), "15|15|15|Cliente 800");
    EXPECT_EQ(GlobalResponse, 1);
}

TEST_F(ClientChange, AnUnknownClientOpensThePickerAndChangeAndLeaveCloses) {
    const Outcome r = scripted::run(0,
                                    "type ?LOC:ID_TRANS \"700\"\ntype ?LOC:NRO \"99\"\nclose\nsnapshot\n"
                                    "press ?CAMBIARSALIR\nanswer \"No\"",
                                    Cbte_CambiarCli);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown_text(r, "?CBT:ID_CLIENTE"), "15") << "a cancelled picker leaves the voucher's client";
    EXPECT_EQ(clients_of(700), "15|15|15|Cliente 700");
}

TEST_F(ClientChange, AFailureAtEachWriteLeavesEveryTableAsItWas) {
    const auto before = dump();
    // The bound follows the writes change_client makes. With fewer than three the last round would
    // succeed and fail the test; a fourth would go untried until the bound is raised.
    for (int nth = 1; nth <= 3; ++nth) {
        SCOPED_TRACE(nth);
        FailingWrite failing(nth);
        const vouchers::OperationResult r = vouchers::change_client(700, 22, "ACME SA");
        EXPECT_FALSE(r.done);
        EXPECT_NE(r.error.find("refused by the test"), std::string::npos) << r.error;
        EXPECT_EQ(dump(), before);
    }
}

}  // namespace
