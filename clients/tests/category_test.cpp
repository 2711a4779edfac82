// The change of a client's category: its checks, the password of pending clients and the
// installation's function for the previous code.
#include "clients/forms/category.h"

#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "outside/datos/tables/clients.h"

namespace {

using scripted::run;

class CategoryChange : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        // Category 1 checks nothing, 2 asks for an age from 18 to 99 and leaves the sex open, and
        // 3 takes only F from 0 to 99.
        execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION, FLAG_EDAD_SEXO, SEXO, EDAD_DESDE, EDAD_HASTA) "
                "VALUES (1, 'Libre', 0, '', 0, 0), (2, 'Mayores', 1, '', 18, 99), (3, 'Damas', 1, 'F', 0, 99)");
        // 40 is a man born on 1 January sixteen years before the current year, so he is 16 on any
        // day: too young for category 2 and of the wrong sex for 3. 41 is a woman without a birth
        // date, whom category 3 accepts.
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, SEXO, ID_TIPO_CLI, ID_CLIENTE_EXTERNO, ID_MOTIVO_EST, "
                "FECHA_NAC, ACTIVO) VALUES (40, 'Paz, Tomás', 'M', 1, 'ANT-1', 5, ?, 1), "
                "(41, 'Otro', 'F', 1, 'ANT-2', 0, NULL, 1)",
                {rt::datetime_to_iso(rt::date_of(rt::ymd_of(rt::today()).year - 16, 1, 1), 1)});
        // Each test starts without pending reasons, password or function and sets the ones it
        // needs.
        for (const char* p : {"Cli_Mot_Pend_Aprob", "Cli_Mot_Pend_Clave", "Cli_Tipo_Camb_SP"})
            ASSERT_EQ(core::set_parameter(p, ""), "");
        // Client 40 is the one the form opens on; a test about 41 fetches it again.
        fetch(40);
    }
    void fetch(int id) { fetch_client(id); }
    // Every box of the run is a refusal: caption "Error", the exclamation icon, a beep before it.
    static void expect_refusals_beep_with_the_exclamation(const scripted::Outcome& r) {
        // The event just before the current one, null at the first. The beep has to come directly
        // before its box, with no other event between them.
        const core::Json* before = nullptr;
        int boxes = 0;
        for (const core::Json& e : r.events) {
            if (e["kind"] == "message") {
                ++boxes;
                EXPECT_EQ(e["caption"], "Error") << e["text"];
                EXPECT_EQ(e["icon"], "exclamation") << e["text"];
                EXPECT_TRUE(before && (*before)["kind"] == "beep") << e["text"];
            }
            before = &e;
        }
        // A run without any box would pass the loop unchecked, so at least one is required.
        EXPECT_GT(boxes, 0);
    }
    // Reads the table and not the buffer, so it tells what was saved. The column name goes into
    // the SQL as text; only the id is bound.
    std::string stored(const std::string& column, int id = 40) {
        return db.connection().first_row("SELECT " + column + " FROM Clientes WHERE ID_CLIENTE = ?", {std::int64_t{id}})[0].text();
    }
};

TEST_F(CategoryChange, AgeAndSexOfTheCategoryAreCheckedAndTheRowSaved) {
    // Request 2 opens the form for a change. Category 2 fails on age, 16 being under 18; category
    // 3 accepts the age but wants F; category 1 has no check, so the third Aceptar saves and
    // closes.
    const auto r = run(2,
                       "snapshot\ntype ?CLI:ID_TIPO_CLI \"2\"\npress ?Aceptar\nanswer 1\n"
                       "type ?CLI:ID_TIPO_CLI \"3\"\npress ?Aceptar\nanswer 1\n"
                       "type ?CLI:ID_TIPO_CLI \"1\"\npress ?Aceptar\n",
                       Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{"La edad esta fuera del rango del la categoría seleccionada.",
                                                     "El sexo no corresponde a la categoría seleccionada."}));
    expect_refusals_beep_with_the_exclamation(r);
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").front(), "?LOC:EDAD")["text"], "16");
    EXPECT_EQ(stored("ID_TIPO_CLI"), "1");
    // The neighbouring row shows that the update was limited to client 40.
    EXPECT_EQ(stored("ID_TIPO_CLI", 41), "1");
}

TEST_F(CategoryChange, TheInstallationsFunctionGivesThePreviousCodeOnlyWhenTheCategoryChanges) {
    ASSERT_EQ(core::set_parameter("Cli_Tipo_Camb_SP", "SF_Cli_Tipo_Camb"), "");
    // The category goes to 3 and back to 1 before Aceptar. What counts is the difference from the
    // opening category, not whether the field was touched.
    auto r = run(2, "type ?CLI:ID_TIPO_CLI \"3\"\ntype ?CLI:ID_TIPO_CLI \"1\"\npress ?Aceptar\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(stored("ID_CLIENTE_EXTERNO"), "ANT-1");   // back to the opening category: no call
    fetch(41);
    r = run(2, "type ?CLI:ID_TIPO_CLI \"3\"\npress ?Aceptar\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    // Category 3 as two digits and client 41 as six: 03-000041.
    EXPECT_EQ(stored("ID_CLIENTE_EXTERNO", 41), "03-000041");
    EXPECT_EQ(stored("ID_CLIENTE_EXTERNO", 40), "ANT-1");

    // A name that is no function of the database layer is never sent.
    ASSERT_EQ(core::set_parameter("Cli_Tipo_Camb_SP", "ABS(1); DROP TABLE Clientes; SELECT ABS"), "");
    // Loads the row as just saved, in category 3, so that choosing 1 is a real change and the
    // function would be due.
    fetch(41);
    r = run(2, "type ?CLI:ID_TIPO_CLI \"1\"\npress ?Aceptar\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    // The category is saved all the same; only the previous code stays as it was.
    EXPECT_EQ(stored("ID_TIPO_CLI", 41), "1");
    EXPECT_EQ(stored("ID_CLIENTE_EXTERNO", 41), "03-000041");
}

TEST_F(CategoryChange, APendingClientNeedsThePasswordToChangeButNotToView) {
    ASSERT_EQ(core::set_parameter("Cli_Mot_Pend_Aprob", "5"), "");
    ASSERT_EQ(core::set_parameter("Cli_Mot_Pend_Clave", "clave9"), "");
    // 40 counts as pending because its ID_MOTIVO_EST is the 5 set above. A wrong password ends the
    // run as cancelled, before the form opens.
    auto r = run(2, "type ?Clave \"otra\"\npress ?Aceptar\nanswer 1\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u);   // only the password box opened
    // The dump holds every event of the run, so the stored password must not turn up in a message,
    // a control or anything else recorded.
    EXPECT_EQ(r.events.dump().find("clave9"), std::string::npos);

    // The right password opens the form after the box, hence two openings.
    r = run(2, "type ?Clave \"clave9\"\npress ?Aceptar\npress ?Cancelar\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 2u);

    r = run(6, "snapshot\npress ?Aceptar\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u);   // the form itself, no box
}

TEST_F(CategoryChange, AViewTakesNoCategoryAndItsLookUpButtonIsDisabled) {
    auto r = run(6, "snapshot\npress ?Aceptar\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    const core::Json shot = scripted::of_kind(r.events, "snapshot").at(0);
    EXPECT_EQ(scripted::control(shot, "?CLI:ID_TIPO_CLI")["read_only"], true);
    EXPECT_EQ(scripted::control(shot, "?LookupTipo")["disabled"], true);

    r = run(6, "type ?CLI:ID_TIPO_CLI \"3\"\n", Clientes_Ficha_Tipo);
    // The script itself stops at a control that takes no input, so here a failure text is the
    // expected result.
    EXPECT_NE(r.failure.find("is read-only"), std::string::npos) << r.failure;
    r = run(6, "press ?LookupTipo\n", Clientes_Ficha_Tipo);
    EXPECT_NE(r.failure.find("is disabled"), std::string::npos) << r.failure;
    EXPECT_EQ(stored("ID_TIPO_CLI"), "1");
}

TEST_F(CategoryChange, NoRightOnTheCurrentCategoryClosesTheForm) {
    // Category 1 now has a row for user 99 alone, which shuts out user 7, who has none. 40 is in
    // that category, so the refusal comes before anything can be typed.
    execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_CAMBIO) VALUES (1, 99, 1)");
    datos::set_current_user(7);
    const auto r = run(2, "answer 1\n", Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "No tiene permisos para esta operación con este tipo de cliente / categoría."});
    expect_refusals_beep_with_the_exclamation(r);
}

TEST_F(CategoryChange, ANewCategoryWithoutTheRightIsRefusedAndTheFormStaysOpen) {
    execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION, FLAG_EDAD_SEXO) VALUES (4, 'Socios', 0)");
    execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_CAMBIO) VALUES (4, 99, 1)");
    // 41 is in category 1, which has no rights rows here, so the form opens for user 7 and the
    // refusal can only come from category 4. That category checks neither age nor sex.
    fetch(41);
    datos::set_current_user(7);
    // Cancelar after the refusal works only if the form is still open, and it gives the response 2
    // below.
    const auto r = run(2, "type ?CLI:ID_TIPO_CLI \"4\"\npress ?Aceptar\nanswer 1\npress ?Cancelar\n",
                       Clientes_Ficha_Tipo);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "No tiene permisos para esta operación con este tipo de cliente / categoría."});
    expect_refusals_beep_with_the_exclamation(r);
    EXPECT_EQ(stored("ID_TIPO_CLI", 41), "1");
}

}  // namespace
