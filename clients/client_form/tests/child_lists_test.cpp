// The client form's lists: look-up columns, the contacts' deletion, the branches written row by
// row and the change history.
#include "clients/client_form/tests/client_form_fixture.h"
#include "core/tests/rows_text.h"

namespace {

using scripted::run;

// These tests drive the whole form by script and then check two places: the rows the snapshot
// shows and the rows left in the tables.
class ClientLists : public ClientFormTest {
protected:
    // The base SetUp creates client 7, so it runs first. fetch(7) comes last because the form
    // works on the buffer: fetched earlier, it would miss the SEXO and EMAIL set here.
    void SetUp() override {
        ClientFormTest::SetUp();
        quiet_save_parameters();
        execute("UPDATE Clientes SET SEXO = 'M', EMAIL = 'tomas@example.com' WHERE ID_CLIENTE = 7");
        execute("INSERT INTO CBTES_RETEN_TIPOS (ID_TIPO_RETEN, DESCRIPCION, TIPO) VALUES ('IIBB', 'Ingresos Brutos', 'P')");
        execute("INSERT INTO Clientes_Adherentes (ID_CLIENTE, ID_ADHERENTE, RAZON_SOCIAL, ACTIVO, ID_MOTIVO_EST) VALUES "
                "(7, 1, 'Paz Ana', 1, 2)");
        execute("INSERT INTO TAB_MOTIVOS_EST (ID_MOTIVO_EST, DESCRIPCION) VALUES (2, 'Falta de pago')");
        // Client 8's row is there to be left out: without the filter by client the list would show
        // three rows instead of two.
        execute("INSERT INTO Clientes_Hist (ID_CLIENTE, ITEM, FECHA, ID_TIPO_CLI, ID_USUARIO) VALUES "
                "(7, 1, '2025-03-01 10:00:00', 1, 4), (7, 2, '2025-06-01 10:00:00', 2, 4), (8, 1, '2025-01-01 00:00:00', 3, 4)");
        fetch(7);
    }
    // Joins the JSON of the list's rows with " | ", so a description can be searched for in
    // whatever column it appears. An empty list gives an empty string.
    static std::string list_text(const scripted::Outcome& r, std::string_view list) {
        std::string out;
        const core::Json control = shown(r, list);
        for (const core::Json& row : control["rows"]) {
            if (!out.empty()) out += " | ";
            out += row.dump();
        }
        return out;
    }
};

// XX is not among the retention types, where SetUp puts just IIBB, so pressing another control
// sets off the look-up. Salir leaves the picker without choosing, and Esc then drops the row being
// edited, which is why the table stays empty.
TEST_F(ClientLists, ARetentionCodeThatDoesNotExistOpensItsPickerAndCancellingKeepsTheCell) {
    const auto r = run(ChangeRecord,
                       "press ?INSERTCHILDBUTTON:3\ntype ?EIP:1 \"XX\"\npress ?Salir\nsnapshot\nkey Esc\npress ?Cancel\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const auto opened = scripted::of_kind(r.events, "open");
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(shown(r, "?EIP:1")["text"], "XX");
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Clientes_Reten"), "0");
}

TEST_F(ClientLists, ARetentionLineShowsItsTypesDescription) {
    const auto r = run(ChangeRecord, "press ?INSERTCHILDBUTTON:3\ntype ?EIP:1 \"IIBB\"\nkey Enter\nsnapshot\npress ?OK\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_NE(list_text(r, "?CHILDLIST:3").find("Ingresos Brutos"), std::string::npos) << list_text(r, "?CHILDLIST:3");
    // Just the code was typed: the client's 7 is supplied by the form.
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, ID_TIPO_RETEN FROM Clientes_Reten"), "7 IIBB");
}

TEST_F(ClientLists, DeletingAContactAsksFirst) {
    auto r = run(ChangeRecord,
                 "snapshot\nselect ?CHILDLIST:4 1\npress ?DELETECHILDBUTTON:4\nanswer \"No\"\npress ?OK\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_NE(list_text(r, "?CHILDLIST:4").find("Falta de pago"), std::string::npos) << list_text(r, "?CHILDLIST:4");
    EXPECT_EQ(messages(r), std::vector<std::string>{"¿Esta seguro que desea borrar el registro seleccionado?"});
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Clientes_Adherentes"), "1");
    // The first run went through the form with this buffer, so the client is read again before the
    // second opening.
    fetch(7);
    r = run(ChangeRecord, "select ?CHILDLIST:4 1\npress ?DELETECHILDBUTTON:4\nanswer \"Yes\"\npress ?OK\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Clientes_Adherentes"), "0");
}

// The form is left with Cancel and the branch is stored all the same: Enter on the row writes it,
// without waiting for OK. The client, the number 1 and the active mark are filled in by the form.
TEST_F(ClientLists, ANewBranchStartsActiveForTheClientAndIsWrittenWhenAccepted) {
    const auto r = run(ChangeRecord, "press ?INSERT\ntype ?EIP:4 \"Depósito Norte\"\nkey Enter\npress ?Cancel\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, NRO, ACTIVO, DESCRIPCION FROM Clientes_Suc"), "7 1 1 Depósito Norte");
}

TEST_F(ClientLists, TheHistoryShowsTheClientsChangesOnly) {
    const auto r = run(ViewRecord, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown(r, "?LIST")["rows"].size(), 2u) << list_text(r, "?LIST");
}

}  // namespace
