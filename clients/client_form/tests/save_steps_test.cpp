// The client form's save around the client row: the row made ready, the writes beside it and
// the follow-ups of a leaving client.
#include "clients/client_form/save.h"

#include "clients/tests/clients_fixture.h"
#include "core/tests/scripted_display.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/datos/transactions.h"
#include "outside/runtime/date_time.h"

namespace {

using namespace clients::client_form;

// Runs the stages of a save one at a time, without the form: the row made ready, the client's
// number, the writes beside the row, and the follow-ups once it is committed. The stages work from
// two copies of the client, the shared buffer CLI as it is now and the record as it was when
// opened, and several results depend on the difference between them. Each test therefore sets one
// or both sides, calls a single stage and reads the buffer or the tables. SetUp makes both sides
// equal, an active client 5, so a test only states what differs.
class SaveSteps : public ClientsTest {
protected:
    Clientes_Record opening{"ANT"};

    void SetUp() override {
        ClientsTest::SetUp();
        // Blanked so that no value already stored decides a result; a test that needs one of these
        // sets it itself.
        for (const char* p : {"Cli_Calle_Desc", "Cli_Cod_Ant_Null", "Nun_Clie_Auto", "Cli_Fotos_Base", "Cli_Fotos_Dir",
                              "Cli_Fotos_Dir_Loc", "Cli_Pregunt_Cont", "Cli_Renum_Al_React", "Cli_Pregunt_Foto",
                              "Id_Email_Cli_Alta", "Cli_Baja_Tit"})
            ASSERT_EQ(core::set_parameter(p, ""), "");
        for (datos::FileManager* f : opened) ASSERT_EQ(f->Open(), 0);
        CLI.clear();
        CLI.ID_CLIENTE = 5;
        CLI.ACTIVO = 1;
        // Copied only after the buffer is filled. Copying earlier would leave differences between
        // the two sides that no test asked for.
        opening.copy_from(CLI);
    }
    // The files close before the base fixture tears down, the reverse of the order in SetUp.
    void TearDown() override {
        for (datos::FileManager* f : opened) f->Close();
        ClientsTest::TearDown();
    }
    // One list serves both SetUp and TearDown, so a file added here is opened and closed alike.
    const std::vector<datos::FileManager*> opened{&Access_TAB_PROVINCIAS, &Access_TAB_LOCALIDADES,
                                                  &Access_TAB_PROVINCIAS2, &Access_TAB_LOCALIDADES2};
    // Action 2 is a change; the numbering test passes 1 for a new client. The record goes by
    // address, so edits a test makes to it later are still seen.
    SaveInput change() const { return {2, &opening}; }
};

TEST_F(SaveSteps, AutomaticDebitStartsEndsAndGoesWithTheClient) {
    const rt::Date today = rt::today(), earlier = today - 40;
    const struct {
        const char* what;
        const char *card_was, *card_now;
        int active_was, active_now;
        rt::Date ended;             // the debit's end date before the save
        const char* card_after;
        rt::Date starts, ends;      // after the save
    } cases[] = {
        {"a new card code starts the debit today and clears its end", "VISA", "AMEX", 1, 1, earlier, "AMEX", today, 0},
        {"blanking the code ends the debit today", "VISA", "", 1, 1, 0, "", earlier, today},
        {"blanking it keeps an end already set", "VISA", "", 1, 1, earlier, "", earlier, earlier},
        {"the same code changes nothing", "VISA", "VISA", 1, 1, 0, "VISA", earlier, 0},
        {"a client who leaves loses the code, ended today", "VISA", "VISA", 1, 0, 0, "", earlier, today},
        {"an inactive client taking a code does not start it", "", "VISA", 0, 0, 0, "VISA", earlier, 0},
    };
    // The rows turn on the old and new card code and on whether the client is active. From VISA to
    // AMEX, the start moves from earlier to today and the end goes back to 0. From VISA to blank,
    // the start stays and the end becomes today, unless an end was already there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opening.ID_TARJETA = c.card_was, opening.ACTIVO = static_cast<std::uint8_t>(c.active_was);
        CLI.ID_TARJETA = c.card_now, CLI.ACTIVO = static_cast<std::uint8_t>(c.active_now);
        // The start is set in the past so that a restart, which gives today, can be told from a
        // start left alone.
        CLI.TAR_FECHA_ALTA_D = earlier, CLI.TAR_FECHA_ALTA_T = 1;
        CLI.TAR_FECHA_BAJA_D = c.ended, CLI.TAR_FECHA_BAJA_T = c.ended ? 1 : 0;
        prepare_row(change());
        EXPECT_EQ(std::string(CLI.ID_TARJETA), c.card_after);
        EXPECT_EQ(rt::Date(CLI.TAR_FECHA_ALTA_D), c.starts);
        EXPECT_EQ(rt::Date(CLI.TAR_FECHA_BAJA_D), c.ends);
        // The time goes with the date: 1 when there is an end date, 0 when there is none.
        EXPECT_EQ(rt::Time(CLI.TAR_FECHA_BAJA_T), c.ends ? 1 : 0);
    }
}

TEST_F(SaveSteps, TheRowIsMadeReadyInTheBuffer) {
    execute("INSERT INTO TAB_PROVINCIAS (ID_PROVINCIA, DESCRIPCION, ID_PAIS) VALUES ('B', 'Buenos Aires', 'AR')");
    execute("INSERT INTO TAB_LOCALIDADES (ID_LOCALIDAD, ID_PAIS, DESCRIPCION, ID_PROVINCIA) VALUES "
            "(1900, 'AR', 'La Plata', 'B')");
    // Goes with the DIRECCION check below, where street, number and flat are joined with single
    // spaces even though the street is entered with a trailing one.
    ASSERT_EQ(core::set_parameter("Cli_Calle_Desc", "1"), "");
    CLI.ID_PAIS = "AR", CLI.ID_PROVINCIA = "B", CLI.ID_LOCALIDAD = 1900;
    CLI.ID_LOCALIDAD_COB = 404;   // no such locality: its text goes blank, never another's
    CLI.LOCALIDAD_COB_DESCRIP = "Viejo texto";
    // Another locality's text is left in the lookup buffer on purpose: the failed search for 404
    // must not copy it into the client.
    LOC.DESCRIPCION = "Otra localidad";
    CLI.CALLE_DESCRIP = "Calle 7 ", CLI.NRO = 1234, CLI.DEPTO = "3B";
    CLI.FECHA_ALTA_D = rt::today();
    CLI.FECHA_BAJA_D = rt::today();   // a leaving date makes the client inactive whatever the box says
    prepare_row(change());
    EXPECT_EQ(std::string(CLI.PROVINCIA_DESCRIP), "Buenos Aires");
    EXPECT_EQ(std::string(CLI.LOCALIDAD_DESCRIP), "La Plata");
    EXPECT_EQ(std::string(CLI.LOCALIDAD_COB_DESCRIP), "");
    EXPECT_EQ(std::string(CLI.DIRECCION), "Calle 7 1234 3B");
    // Both times were zero after the clear in SetUp; a date that is set brings its time to 1.
    EXPECT_EQ(rt::Time(CLI.FECHA_ALTA_T), 1);
    EXPECT_EQ(rt::Time(CLI.FECHA_BAJA_T), 1);
    EXPECT_EQ(CLI.ACTIVO, 0);
    EXPECT_EQ(rt::Date(CLI.FECHA_MODIF_D), rt::today());
}

TEST_F(SaveSteps, ANewClientsNumberIsTakenInTheTransactionNeverZeroNorItsDocument) {
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL) VALUES (41, 'Último')");
    const struct {
        const char* what;
        const char* automatic;
        std::int32_t typed;
        std::int32_t expected;
    } cases[] = {
        {"no number typed", "", 0, 42},
        {"a typed number is kept", "", 77, 77},
        {"automatic numbering takes the highest plus one", "1", 77, 42},
    };
    // The highest stored number is 41, so a blank number becomes 42. The typed 77 is kept in the
    // second case and overridden in the third. The number is only taken here, not stored, which is
    // why the third case gets 42 again and not 43.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(core::set_parameter("Nun_Clie_Auto", c.automatic), "");
        CLI.ID_CLIENTE = c.typed;
        // Present in every case so that a number taken from the document or from the external code
        // would show up as a wrong result.
        CLI.DOC_NRO = 30111222, CLI.ID_CLIENTE_EXTERNO = "900";
        ASSERT_EQ(TRANS_ABRIR(), 0);
        EXPECT_TRUE(take_client_number({1, &opening}));
        EXPECT_EQ(CLI.ID_CLIENTE, c.expected);
        ASSERT_EQ(TRANS_CERRAR(1), 1);
    }
}

TEST_F(SaveSteps, OpenVouchersTakeTheCollectionAddressWhenAnAddressChanged) {
    execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE, ID_ESTADO_CBTE, EMAIL) VALUES (1, 5, 1, 'viejo@example.com'), "
            "(2, 5, 2, 'viejo@example.com'), (3, 6, 1, 'otro@example.com')");
    // Only the main address differs between the two sides. That is enough to update the open
    // voucher, and what it receives is the unchanged collection address.
    opening.EMAIL = "viejo@example.com", opening.EMAIL_COB = "cobros@example.com";
    CLI.EMAIL = "nuevo@example.com", CLI.EMAIL_COB = "cobros@example.com";
    EXPECT_EQ(write_after_row(change()), 0);
    const auto email = [&](int id) {
        return db.connection().first_row("SELECT EMAIL FROM Cbtes WHERE ID_TRANS = ?", {std::int64_t{id}})[0].text();
    };
    EXPECT_EQ(email(1), "cobros@example.com");
    EXPECT_EQ(email(2), "viejo@example.com");   // closed
    EXPECT_EQ(email(3), "otro@example.com");    // another client's
}

TEST_F(SaveSteps, ALeavingClientEndsHisContractsAndHisReferencedClientsWhenAsked) {
    // Client 5 is already stored as inactive because this stage runs after the commit. That he is
    // leaving shows only in the opening record, which still has ACTIVO 1. Client 6 refers to him
    // and client 7 does not.
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO, ID_CLIENTE_REF) VALUES (5, 'Titular', 0, 0), "
            "(6, 'Integrante', 1, 5), (7, 'Ajeno', 1, 0)");
    execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO) VALUES (1, 5, 1), (2, 7, 1)");
    ASSERT_EQ(core::set_parameter("Cli_Baja_Tit", "1"), "");
    SSEC::set_current_user(12);
    ScriptedDisplay display;
    display.answer(rt::kButtonYes);
    CLI.ACTIVO = 0, CLI.ID_MOTIVO_EST = 3;
    // A fixed date, so the checks below prove that the contract and the referenced client take the
    // leaving date of client 5 and not the current day.
    CLI.FECHA_BAJA_D = rt::date_from_iso("2026-11-30").value(), CLI.FECHA_BAJA_T = 1;
    after_commit(change());
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(display.messages[0].text, "¿Desea dar de baja los clientes de referencia también?");
    // The first ten characters hold the date alone, which keeps the time out of the comparison.
    const auto contract = db.connection().first_row(
        "SELECT ACTIVO, SUBSTRING(FECHA_BAJA, 1, 10), SUBSTRING(FECHA_HASTA, 1, 10), ID_MOTIVO_EST, ID_USUARIO_BAJA "
        "FROM Contratos WHERE ID_CONTRATO = 1");
    EXPECT_EQ(contract[0].integer(), 0);
    EXPECT_EQ(contract[1].text(), "2026-11-30");
    EXPECT_EQ(contract[2].text(), "2026-11-30");
    EXPECT_EQ(contract[3].integer(), 3);
    EXPECT_EQ(contract[4].integer(), 12);
    EXPECT_EQ(db.connection().first_row("SELECT ACTIVO FROM Contratos WHERE ID_CONTRATO = 2")[0].integer(), 1);
    const auto member = db.connection().first_row(
        "SELECT ACTIVO, SUBSTRING(FECHA_BAJA, 1, 10), ID_MOTIVO_EST, ID_USUARIO_BAJA FROM Clientes WHERE ID_CLIENTE = 6");
    EXPECT_EQ(member[0].integer(), 0);
    EXPECT_EQ(member[1].text(), "2026-11-30");
    EXPECT_EQ(member[2].integer(), 3);
    EXPECT_EQ(member[3].integer(), 12);
    EXPECT_EQ(db.connection().first_row("SELECT ACTIVO FROM Clientes WHERE ID_CLIENTE = 7")[0].integer(), 1);
    // The global number ends on the saved client, not on client 6, who was handled on the way.
    EXPECT_EQ(GLO.ID_CLIENTE.get(), 5);
}

}  // namespace
