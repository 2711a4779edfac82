#include "client_selection/pickers/simple_picker.h"

#include "client_selection/tests/selection_fixture.h"
#include "outside/datos/tables/clients.h"

namespace {

class SimplePickerTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        ASSERT_EQ(core::set_parameter("Fam_CuotasSoc", "0"), "");
        add(10, "PEREZ JUAN", "A123", "20123456789", 30111222, "", "", 1);
        add(123, "GOMEZ ANA", "", "27-22333444-5", 123, "", "", 1);
        add(20, "LOPEZ LUIS", "", "", 0, "000123", "U1", 0);
        add(30, "PEREZ MARIA", "", "", 40555666, "000123", "U2", 1);
        add(40, "RUIZ EVA", "", "", 0, "", "U1", 1);
    }
    void TearDown() override {
        client_selection::set_client_readers({});
        SelectionTest::TearDown();
    }
    void add(int id, const std::string& name, const std::string& external, const std::string& cuit, long long doc,
             const std::string& credential, const std::string& unit, int active) {
        client(id, name, unit, "", active);
        execute("UPDATE Clientes SET ID_CLIENTE_EXTERNO = ?, CUIT = ?, DOC_NRO = ?, CREDENCIAL_NRO = ? WHERE ID_CLIENTE = ?",
                {external, cuit, std::int64_t{doc}, credential, std::int64_t{id}});
    }
    // The codes of the list as the last snapshot shows it.
    static std::string codes(const core::Json& snapshot) {
        std::string out;
        for (char ch : scripted::column(snapshot, 1))
            if (ch != ' ') out += ch;
        return out;
    }
    static std::string codes(const scripted::Outcome& r) { return codes(last_snapshot(r)); }
    static std::string search(const std::string& text, const std::string& ticks = {}) {
        return ticks + "type ?Loc:Dato \"" + text + "\"\npress ?Buscar\nsnapshot\n";
    }
    scripted::Outcome open(const std::string& steps, std::uint8_t request = 4) {
        return scripted::run(request, steps + "press ?Cancelar\n", [] { Clientes_Elegir_Simple(); });
    }
    std::string stored(const std::string& variable) {
        const db::Row row = db.connection().first_row(
            "SELECT Valor FROM Seg_Usuarios_Var WHERE Procedimiento = 'Clientes:Elegir:Simple' AND Variable = ?", {variable});
        return row.empty() ? "(none)" : row[0].text();
    }
};

TEST_F(SimplePickerTest, ATextIsLookedUpInTheTickedFields) {
    struct Case {
        const char* text;
        const char* ticks;   // steps before the search
        const char* codes;   // the list, by name then id; ">" marks the highlighted row
    } cases[] = {
        {"PEREZ", "", ">10|30"},
        {"perez m", "", ">30"},
        {"123", "", ">123|10"},                                    // the code, the document and the former code A123
        {"20123456789", "press ?Loc:Cuit\n", ">10"},               // a CUIT by its digits
        {"27-22333444-5", "press ?Loc:Cuit\n", ">123"},            // and as it is shown
        {"2012345678", "press ?Loc:Cuit\n", ">10"},
        {"30111222", "", ">10"},                                   // the document
        {"4294967419", "", ""},                                    // past a LONG: no code condition, no wrap to 123
        {"123456789012", "press ?Loc:Codigo\n", ""},               // past the document's width
        {"GOMEZ", "press ?Loc:RazonSocial\npress ?Loc:NombreFant\n", ""},   // letters: only the former code is searched
        {"", "", ">123|20|10|30|40"},                                  // no activity tick: both are ticked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        execute("DELETE FROM Seg_Usuarios_Var");   // each case from the first use's ticks
        std::string steps = c.ticks;
        if (std::string(c.text).empty()) steps += "press ?Loc:Activos\n";
        const scripted::Outcome r = open(search(c.text, steps));
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(codes(r), c.codes);
        for (const core::Json& e : scripted::of_kind(r.events, "sql"))
            EXPECT_EQ(e["text"].get<std::string>().find(c.text[0] ? c.text : "\x01"), std::string::npos) << e["text"];
    }
}

TEST_F(SimplePickerTest, TheListOpensRestrictedAndAnEmptiedSearchClearsTheSearch) {
    GLO.ID_UNID_NEGOCIO = "U1";
    GLO.ID_UNID_NEGOCIO_INC = "'U2'";
    scripted::Outcome r = open("snapshot\n" + search("PEREZ") + search(""));
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(codes(shots[0]), ">30|40");   // active clients of U1 and U2 only
    EXPECT_EQ(codes(shots[1]), ">30");
    EXPECT_EQ(codes(shots[2]), ">30|40");

    // Without a restriction an emptied search shows every client again, not the last search.
    GLO.ID_UNID_NEGOCIO = "";
    r = open("press ?Loc:Activos\n" + search("LOPEZ") + search(""));
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(codes(r), ">123|20|10|30|40");
}

TEST_F(SimplePickerTest, ACredentialReadFindsItsClientsWithinTheRestriction) {
    GLO.ID_UNID_NEGOCIO = "U1";
    client_selection::set_client_readers({.chip = [] { return std::string("000123"); }, .credential = {}, .document = {}});
    scripted::Outcome r = open("press ?BuscarCredencial\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(codes(r), ">20");   // inactive too; client 30 of U2 stays out
    EXPECT_TRUE(scripted::traced(r.events, "APP: MOLTRA.APP. Proc: Clientes:Elegir:Simple. Embed: Credencial(Accepted). "
                                           "Loc:Credencial_Nro: 000123"));

    // A reader that reads nothing leaves the list as it was.
    client_selection::set_client_readers({.chip = {}, .credential = [] { return std::string(); }, .document = {}});
    r = open(search("RUIZ") + "press ?ChipCredencial\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(codes(r), ">40");
}

TEST_F(SimplePickerTest, ADocumentReadFillsTheSearchBox) {
    client_selection::set_client_readers({.chip = {}, .credential = {}, .document = [](datos::Field& number) {
        number.set(rt::Value(40555666LL));
        return std::uint8_t{0};
    }});
    const scripted::Outcome r = open("press ?Lector2D\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(codes(r), ">30");
    EXPECT_EQ(scripted::control(last_snapshot(r), "?Loc:Dato")["text"], "40555666");
}

TEST_F(SimplePickerTest, TheChosenClientIsLeftInTheBufferAndTheTicksAreKeptPerUser) {
    scripted::Outcome r = scripted::run(4, search("PEREZ", "press ?Loc:Cuit\npress ?Loc:Codigo\n") +
                                               "select ?List 2\npress ?Elegir\n",
                                        [] { Clientes_Elegir_Simple(); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(CLI.ID_CLIENTE.get().integer(), 30);
    EXPECT_EQ(std::string(rt::clip(CLI.RAZON_SOCIAL.get().text())), "PEREZ MARIA");
    EXPECT_EQ(stored("Loc:Cuit"), "1");
    EXPECT_EQ(stored("Loc:Codigo"), "0");
    EXPECT_EQ(stored("Loc:RazonSocial"), "1");
    EXPECT_EQ(stored("Loc:Email"), "0");

    // The next opening starts with them: a number no longer searches the code.
    r = open(search("30"));
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(codes(r), "");
    const core::Json shot = last_snapshot(r);
    EXPECT_EQ(scripted::control(shot, "?Loc:Cuit")["checked"], true);
}

}  // namespace
