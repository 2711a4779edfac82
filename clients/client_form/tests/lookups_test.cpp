// The look-up rule of the client form's code fields, and the descriptions of every reset.
#include "clients/client_form/lookups.h"
#include "clients/client_form/tests/client_form_fixture.h"
#include "outside/datos/tables/reference.h"

namespace {

using scripted::run;

// Two countries are stored, and category 2 makes the country compulsory. The tests type a code or
// press a look-up button, then compare the code field with the description beside it.
class Lookups : public ClientFormTest {
protected:
    void SetUp() override {
        ClientFormTest::SetUp();
        execute("INSERT INTO TAB_PAISES (ID_PAIS, DESCRIPCION) VALUES ('ARG', 'Argentina'), ('URY', 'Uruguay')");
        // Category 2 demands the main address, so the country is required.
        execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION, REQ_DOMICILIO) VALUES (2, 'Con domicilio', 1)");
    }
};

TEST_F(Lookups, ACodeIsCheckedAndPickedAsItsRuleSays) {
    struct Case {
        const char* what;
        int category;
        const char* typed;
        // Also decides how many windows must open: with no steps the form is the only one,
        // otherwise the picker is the second.
        const char* picker;   // steps in the picker; empty: it must not open
        const char* field;    // CLI:ID_PAIS afterwards
        const char* shown;    // the description beside it
    };
    // An empty code is accepted when the country is optional, but opens the picker when the
    // category requires it. An unknown code opens it in either category's place here under
    // category 1, and cancelling leaves "ZZZ" with no description.
    const Case cases[] = {
        {"empty", 1, "", "", "", ""},
        {"empty and required", 2, "", "select ?List 1\npress ?Elegir\n", "ARG", "Argentina"},
        {"found", 1, "ARG", "", "ARG", "Argentina"},
        {"missing and picked", 1, "ZZZ", "select ?List 1\npress ?Elegir\n", "ARG", "Argentina"},
        // The typed code stays for the person to correct; no earlier row is shown beside it.
        {"missing and cancelled", 1, "ZZZ", "press \"&Cancelar\"\n", "ZZZ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from 'URY', so the typed code is a real change and a description left
        // from Uruguay would show up.
        execute("UPDATE Clientes SET ID_TIPO_CLI = ?, ID_PAIS = 'URY' WHERE ID_CLIENTE = 7", {std::int64_t{c.category}});
        fetch(7);
        // The picker's steps go between typing and the snapshot, because leaving the field is what
        // triggers the check. The snapshot then shows the form after the picker has closed.
        const std::string script = std::string("tab ?CurrentTab 2\ntype ?CLI:ID_PAIS \"") + c.typed + "\"\n" +
                                   c.picker + "snapshot\npress ?Cancel\nanswer \"Yes\"\n";
        const auto r = run(2, script, Clientes_Ficha);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(scripted::of_kind(r.events, "open").size(), std::string(c.picker).empty() ? 1u : 2u);
        EXPECT_EQ(shown(r, "?CLI:ID_PAIS")["text"], c.field);
        EXPECT_EQ(shown(r, "?PAI:DESCRIPCION")["text"], c.shown);
    }
}

TEST_F(Lookups, AViewOnlyFormOpensNoPickerAndHidesAceptar) {
    fetch(7);
    // Request 6 opens the form to view. The button can still be pressed, but it must neither open
    // a picker nor change the client, so Cancel asks nothing.
    const auto r = run(6, "tab ?CurrentTab 2\npress ?CALLLOOKUP:2\nsnapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u);
    EXPECT_EQ(shown(r, "?CLI:ID_PAIS")["text"], "");
    EXPECT_TRUE(shown(r, "?OK")["hidden"].get<bool>());
}

TEST_F(Lookups, EveryNumberOfThePickersTableIsOneProcedureAndEveryLookUpHasOne) {
    // The valid numbers run from 1 to 41; anything above must give a null procedure, as 42 does.
    for (int n = 1; n <= 41; ++n) EXPECT_NE(clients::client_form::numbered_procedure(n), nullptr) << n;
    EXPECT_EQ(clients::client_form::numbered_procedure(42), nullptr);
    // Ties the form's description to the numbered table: a look-up added with a number that has no
    // procedure fails here and is named by its entry.
    for (const reference::LookupDesc& l : clients::client_form::client_form_desc().lookups)
        EXPECT_NE(clients::client_form::numbered_procedure(l.number()), nullptr) << l.entry();
}

TEST_F(Lookups, APlaceWithoutCodeShowsItsStoredTextAndAMissingRowShowsNothing) {
    // Locality 0 means there is no code to look up, so the stored text is shown. 'XXX' is not
    // among the countries stored in SetUp, so that look-up finds no row.
    execute("UPDATE Clientes SET ID_LOCALIDAD = 0, LOCALIDAD_DESCRIP = 'Villa Gesell', ID_PAIS = 'XXX' "
            "WHERE ID_CLIENTE = 7");
    fetch(7);
    // Set after fetch and just before opening, so the form itself has to get rid of the old
    // description.
    PAI.ID_PAIS = std::string("ARG");
    PAI.DESCRIPCION = std::string("Argentina");   // what an earlier form left in the buffer
    const auto r = run(2, "tab ?CurrentTab 2\nsnapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown(r, "?LOC:DESCRIPCION")["text"], "Villa Gesell");
    EXPECT_EQ(shown(r, "?PAI:DESCRIPCION")["text"], "");
}

TEST_F(Lookups, TheReferenceHolderAndTheGroupClientArePickedOnTheirOwnAliases) {
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO, ID_CLIENTE_REF) VALUES (50, 'TITULAR', 1, 0)");
    fetch(7);
    // The first snapshot is taken while the picker is open and the second after returning to the
    // form, which is why shots[0] has the picker's title and shots[1] the chosen holder.
    const char* pick = "tab ?CurrentTab 3\ntype ?CLI2:ID_CLIENTE \"50\"\nsnapshot\npress ?Elegir\n";
    auto r = run(2, std::string("press ?CALLLOOKUP:CLIREF\n") + pick + "snapshot\npress ?Cancel\nanswer \"Yes\"\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]["title"], "Elegir un Cliente de Referencia");
    // Looks for the digits inside the text, so padding around the number does not matter.
    EXPECT_NE(scripted::control(shots[1], "?CLI:ID_CLIENTE_REF")["text"].get<std::string>().find("50"), std::string::npos);

    // The group picker is typed into through CLI3, while the reference picker uses CLI2; neither
    // goes through the CLI buffer that holds the client being edited.
    r = run(2, "press ?CALLLOOKUP:CLIGRUPO\ntab ?CurrentTab 3\ntype ?CLI3:ID_CLIENTE \"50\"\npress ?Elegir\nsnapshot\n"
               "press ?Cancel\nanswer \"Yes\"\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_NE(shown(r, "?CLI:ID_CLIENTE_GRUPO")["text"].get<std::string>().find("50"), std::string::npos);
}

}  // namespace
