// The client pickers on the aliases: the tabs' searches and filters within the business units,
// the reference holders, the credential tab, the calendar key and the caller's buffer.
#include "client_selection/pickers/alias_pickers.h"

#include "client_selection/pickers/simple_picker.h"
#include "client_selection/tests/selection_fixture.h"
#include "outside/datos/tables/clients.h"

namespace {

using scripted::Outcome;

// Five clients give each rule a pair to tell apart: one in another unit, one inactive, one with a
// holder, some with empty fields. A case runs a picker by a script, through pick() unless it ends
// in a choice, then reads the highlighted list with codes() and checks the statements sent with
// bound().
class AliasPickers : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        // Off at the start, so the chip button of Clientes2 begins hidden; a case that wants it
        // sets the parameter to 1 itself, before opening the picker.
        ASSERT_EQ(core::set_parameter("Creden_Mifare", "0"), "");
        //    id  name           unit  active ref  credential document  external fantasy    address         phone
        add(10, "PEREZ JUAN", "U1", 1, 0, "000123", 30111222, "A10", "KIOSCO SOL", "MITRE 100", "4444-1234");
        // Inactive and with the credential of client 10: a list that shows 20 has no active
        // filter.
        add(20, "LOPEZ LUIS", "U1", 0, 0, "000123", 30222333, "A20", "", "SARMIENTO 5", "");
        // The credential begins with the 000123 of clients 10 and 20, so a search by beginning
        // finds 30 and a read of the exact number does not.
        add(30, "PEREZ MARIA", "U2", 1, 10, "0001234", 30111999, "B30", "SOLCITO", "MITRE 200", "");
        add(40, "RUIZ EVA", "U1", 1, 0, "", 0, "A40", "", "BELGRANO 9", "4444-9999");
        // No unit, so it drops out as soon as a unit is in force. In code order 123 follows 40,
        // which shows that codes sort as numbers and not as text.
        add(123, "GOMEZ ANA", "", 1, 0, "", 0, "", "", "", "");
    }
    void TearDown() override {
        // The readers set by a case outlive it, so they are emptied here before the next one opens
        // a picker.
        client_selection::set_client_readers({});
        SelectionTest::TearDown();
    }
    void add(int id, const std::string& name, const std::string& unit, int active, int ref, const std::string& credential,
             long long document, const std::string& external, const std::string& fantasy, const std::string& address,
             const std::string& phone) {
        client(id, name, unit, "", active);
        execute("UPDATE Clientes SET ID_CLIENTE_REF = ?, CREDENCIAL_NRO = ?, DOC_NRO = ?, ID_CLIENTE_EXTERNO = ?, "
                "NOMBRE_FANTASIA = ?, DIRECCION = ?, TELEFONO = ? WHERE ID_CLIENTE = ?",
                {std::int64_t{ref}, credential, std::int64_t{document}, external, fantasy, address, phone, std::int64_t{id}});
    }
    static Outcome pick(void (*picker)(), const std::string& steps) {
        // The log is emptied so that bound() judges this run alone. The cancel added at the end
        // closes the window, so `steps` must end with a newline, and a case that chooses a client
        // calls scripted::run itself.
        db::thread_statement_log().clear();
        return scripted::run(SelectRecord, steps + "press ?Cancelar\n", [picker] { picker(); });
    }
    // The codes of the list in the last snapshot, ">" before the highlighted one.
    static std::string codes(const core::Json& snapshot) {
        std::string out;
        // Only blanks go: the marker and the bars between rows stay, so ">  10|  30" becomes
        // ">10|30".
        for (char ch : scripted::column(snapshot, 1))
            if (ch != ' ') out += ch;
        return out;
    }
    static std::string codes(const Outcome& r) { return codes(last_snapshot(r)); }
    static bool bound(const std::string& text) {
        // One statement holding the text is enough to fail. An empty log passes too, so the answer
        // means something only after a run that sent statements.
        for (const db::LoggedStatement& s : db::thread_statement_log())
            if (s.sql.find(text) != std::string::npos) return false;
        return true;
    }
};

TEST_F(AliasPickers, EachTabSearchesItsOwnFieldAndOnlyTheTabsWithoutAFilterListInactiveClients) {
    // 4294967326 is 2^32 + 30: cut to 32 bits it would be 30 and move the highlight there, but it
    // stays on the first row. On tab 13 clients 40 and 123 both have document 0 and come first,
    // then 30111222, 30111999 and last 30222333, which belongs to the inactive 20.
    const struct {
        const char* unit;
        const char* steps;
        const char* codes;
    } cases[] = {
        {"", "tab ?CurrentTab 1\n", ">123|10|30|40"},                                  // by name, active only
        {"", "tab ?CurrentTab 2\ntype ?CLI2:RAZON_SOCIAL:2 \"rez\"\n", ">10|30"},        // name holds the text
        {"", "tab ?CurrentTab 3\ntype ?CLI2:ID_CLIENTE \"30\"\n", "10|>30|40|123"},      // positions on the code
        {"", "tab ?CurrentTab 3\ntype ?CLI2:ID_CLIENTE \"4294967326\"\n", ">10|30|40|123"},   // past a LONG: never 30
        {"", "tab ?CurrentTab 4\ntype ?CLI2:RAZON_SOCIAL:3 \"lo\"\n", ">20"},            // begins with, inactive too
        {"", "tab ?CurrentTab 5\ntype ?CLI2:ID_CLIENTE_EXTERNO \"A\"\n", ">10|40"},
        {"", "tab ?CurrentTab 7\ntype ?CLI2:NOMBRE_FANTASIA \"sol\"\n", ">10|30"},
        {"", "tab ?CurrentTab 8\ntype ?CLI2:DIRECCION \"mitre\"\n", ">10|30"},
        {"", "tab ?CurrentTab 10\ntype ?CLI2:TELEFONO \"4444\"\n", ">10|40"},
        {"", "tab ?CurrentTab 12\ntype ?CLI2:CREDENCIAL_NRO \"000123\"\n", ">10|20|30"},
        {"", "tab ?CurrentTab 13\ntype ?CLI2:DOC_NRO \"30111\"\n", ">10|30"},
        {"", "tab ?CurrentTab 13\n", ">40|123|10|30|20"},
        // The units cut every tab down, beside its own filter and search.
        {"U1", "tab ?CurrentTab 1\n", ">10|40"},
        {"U1", "tab ?CurrentTab 4\n", ">20|10|40"},
        {"U1", "tab ?CurrentTab 12\ntype ?CLI2:CREDENCIAL_NRO \"000123\"\n", ">10|20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + ": " + c.steps);
        GLO.ID_UNID_NEGOCIO = c.unit;
        const Outcome r = pick(Clientes2_Elegir, std::string(c.steps) + "snapshot\n");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(codes(r), c.codes);
        EXPECT_TRUE(bound("'U1'"));
    }
}

TEST_F(AliasPickers, TheHolderPickerListsOnlyActiveClientsWithoutAHolderOnEveryTabAfterAReadOrAClearToo) {
    for (int tab = 1; tab <= 13; ++tab) {
        SCOPED_TRACE(tab);
        const Outcome r = pick(Clientes_Titulares2_Elegir, "tab ?CurrentTab " + std::to_string(tab) + "\nsnapshot\n");
        ASSERT_EQ(r.failure, "");
        // The codes are looked for as plain text in the joined list, which works because no other
        // fixture code contains 10, 20 or 30; a new client numbered 120, say, would upset it.
        const std::string listed = codes(r);
        EXPECT_EQ(listed.find("20"), std::string::npos) << listed;   // inactive
        EXPECT_EQ(listed.find("30"), std::string::npos) << listed;   // has a holder
        EXPECT_NE(listed.find("10"), std::string::npos) << listed;
    }
    // Credential 000123 belongs to 10 and to the inactive 20, so the read must narrow the list
    // without setting the picker's own conditions aside.
    client_selection::set_client_readers({.chip = {}, .credential = [] { return std::string("000123"); }, .document = {}});
    const Outcome r = pick(Clientes_Titulares2_Elegir,
                           "tab ?CurrentTab 12\npress ?LeerCredencial\nsnapshot\npress ?LimpiarFiltro\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(codes(shots[0]), ">10");
    EXPECT_EQ(scripted::control(shots[0], "?LOC:Credencial_Nro")["text"], "000123");
    // Clearing removes the read number only: 20 and 30 stay out, and the empty credentials of 40
    // and 123 sort before that of 10.
    EXPECT_EQ(codes(shots[1]), ">40|123|10");
    EXPECT_EQ(scripted::control(shots[1], "?LOC:Credencial_Nro")["text"], "");
    EXPECT_EQ(last_snapshot(r)["title"], "Elegir un Cliente de Referencia");
}

TEST_F(AliasPickers, ACredentialReadFiltersTabTwelveByTheExactNumberBoundUntilTheFilterIsCleared) {
    // The two readers give different numbers, so the list tells which one was asked: 0001234 leads
    // to client 30, 000123 to 10 and 20.
    client_selection::set_client_readers({.chip = [] { return std::string("0001234"); },
                                          .credential = [] { return std::string("000123"); }, .document = {}});
    // Clientes2: the button's reader, the number copied into the entry, the traces.
    Outcome r = pick(Clientes2_Elegir,
                     "tab ?CurrentTab 12\nsnapshot\nkey F3\nsnapshot\ntab ?CurrentTab 1\ntab ?CurrentTab 12\nsnapshot\n"
                     "press ?LimpiarFiltro\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_TRUE(scripted::control(shots[0], "?LeerChip")["hidden"].get<bool>());
    EXPECT_EQ(codes(shots[1]), ">10|20");   // not 0001234: exactly the number, inactive too
    EXPECT_EQ(scripted::control(shots[1], "?CLI2:CREDENCIAL_NRO")["text"], "000123");
    EXPECT_EQ(codes(shots[2]), ">10|20");   // still in force on returning to the tab
    EXPECT_EQ(codes(shots[3]), ">40|123|10|20|30");
    EXPECT_TRUE(bound("000123"));
    EXPECT_TRUE(scripted::traced(r.events, "APP: MOLTRA.APP. Proc: Clientes2:Elegir. Embed: Init(Accepted). "
                                           "LOC:Parametro_Creden_Mifare: 0"));
    EXPECT_TRUE(scripted::traced(r.events, "APP: MOLTRA.APP. Proc: Clientes2:Elegir. Embed: Cred(Accepted). "
                                           "Loc:Credencial_Nro: 000123"));

    // "Creden_Mifare" 1 shows the chip button.
    ASSERT_EQ(core::set_parameter("Creden_Mifare", "1"), "");
    r = pick(Clientes2_Elegir, "tab ?CurrentTab 12\npress ?LeerChip\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_FALSE(shown(r, "?LeerChip")["hidden"].get<bool>());
    EXPECT_EQ(codes(r), ">30");
    EXPECT_EQ(shown(r, "?LOC:Credencial_Nro")["text"], "0001234");

    // Clientes3 asks the parameter at each press; a reader that reads nothing changes nothing.
    const struct {
        // 1 asks the chip reader; both 0 and an empty value ask the credential reader.
        const char* mifare;
        const char* codes;
    } third[] = {{"1", ">30"}, {"0", ">10|20"}, {"", ">10|20"}};
    for (const auto& c : third) {
        SCOPED_TRACE(c.mifare);
        ASSERT_EQ(core::set_parameter("Creden_Mifare", c.mifare), "");
        r = pick(Clientes3_Elegir, "tab ?CurrentTab 12\npress ?IniciarLectura\nsnapshot\n");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(codes(r), c.codes);
    }
    client_selection::set_client_readers({.chip = {}, .credential = [] { return std::string(); }, .document = {}});
    r = pick(Clientes3_Elegir, "tab ?CurrentTab 12\nkey F3\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(codes(r), ">40|123|10|20|30");
}

TEST_F(AliasPickers, TheChoiceLandsInTheAliasAndTheCallersClientStaysAsItWas) {
    // 99 is no client of the fixture, so a picker that wrote into the caller's record instead of
    // its alias would show.
    CLI.ID_CLIENTE = 99;
    CLI.RAZON_SOCIAL = std::string("MINE");
    const struct {
        void (*picker)();
        const char* prefix;
    } cases[] = {{Clientes2_Elegir, "CLI2"}, {Clientes3_Elegir, "CLI3"}};
    for (const auto& [picker, prefix] : cases) {
        SCOPED_TRACE(prefix);
        // By code the list is 10, 30, 40, 123, so row 2 is client 30. The run ends with the
        // choice, which pick() would follow with a cancel.
        const Outcome r = scripted::run(SelectRecord, "tab ?CurrentTab 3\nselect ?List 2\npress ?Elegir\n", [picker] { picker(); });
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, 1);
        const datos::TableDef& alias = std::string(prefix) == "CLI2" ? CLIENTES2 : CLIENTES3;
        EXPECT_EQ(alias.buffer().find(std::string(prefix) + ":ID_CLIENTE")->get().integer(), 30);
        EXPECT_EQ(static_cast<int>(CLI.ID_CLIENTE), 99);
        EXPECT_EQ(std::string(rt::clip(CLI.RAZON_SOCIAL.get().text())), "MINE");
    }
}

TEST_F(AliasPickers, F3OpensTheCalendarOnlyWhileTheBirthDateHasTheFocus) {
    // From the list the third stop is the birth date.
    const Outcome r = pick(Clientes2_Elegir,
                           "tab ?CurrentTab 11\nkey Tab\nkey Tab\nkey Tab\nkey F3\nsnapshot\npress ?BUTTON10\nsnapshot\nkey F3\nsnapshot\n"
                           // Focused and left on another tab, F3 is the tab's own again.
                           "key Tab\nkey Shift+Tab\ntab ?CurrentTab 12\nkey F3\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 4u);
    // Four moments in turn: the calendar open, its date back in the entry, F3 with the focus
    // elsewhere opening nothing, and F3 on tab 12, where the trace below shows that it went to the
    // credential read.
    EXPECT_EQ(shots[0]["title"], "Calendario");
    EXPECT_NE(scripted::control(shots[1], "?CLI2:FECHA_NAC_D")["text"], "");
    EXPECT_EQ(shots[2]["title"], "Elegir un Cliente");
    EXPECT_EQ(shots[3]["title"], "Elegir un Cliente");
    EXPECT_TRUE(scripted::traced(r.events, "APP: MOLTRA.APP. Proc: Clientes2:Elegir. Embed: Cred(Accepted). Ingreso a Procedimiento"));
}

TEST_F(AliasPickers, ChoosingATypeShowsItsDescriptionAndKeepsEveryActiveClient) {
    execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (1, 'SOCIO'), (2, 'ADHERENTE')");
    execute("UPDATE Clientes SET ID_TIPO_CLI = 2 WHERE ID_CLIENTE IN (10, 30)");
    // The type list runs by description, so row 1 is ADHERENTE, type 2. The choice does not
    // filter: 123 and 40, which were not given the type, come first by name, and 10 and 30 follow.
    const Outcome r = pick(Clientes2_Elegir, "tab ?CurrentTab 6\npress ?ElegirTipo\nselect ?List 1\npress ?Elegir\nsnapshot\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown(r, "?CLIT:DESCRIPCION")["text"], "ADHERENTE");
    EXPECT_EQ(codes(r), ">123|40|10|30");
}

}  // namespace
