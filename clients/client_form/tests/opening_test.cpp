// Opening the client form in each request, and by id.
#include "clients/client_form/tests/client_form_fixture.h"
#include "outside/datos/globals.h"
#include "outside/runtime/thread.h"
#include "outside/kits/security.h"

namespace {

using scripted::run;

// Each test prepares the stored client, opens the form with run or by id, and reads what it shows
// before it is cancelled. A script that does not match the questions asked is reported in failure,
// so that is checked first.
class Opening : public ClientFormTest {};

TEST_F(Opening, EveryControlOfTheWindowIsBoundToAVariableThatExists) {
    // The window is built straight from its resource, without running the form, so the bindings
    // can be examined on their own.
    rt::Window w(resources::CLIENTES_FICHA, "Clientes:Ficha");
    std::string local;
    rt::VarUse<std::string> use(local);
    // These two names are bound by hand. One string serves for both because the test looks only at
    // whether a binding exists, not at its value.
    for (const char* name : {"LOC:EDAD", "LOC:LOCATOR"}) w.bind(name, &use);
    w.bind_controls();
    // Control numbers may have gaps, for which control(n) gives null, and a control without a use
    // name needs no variable. Both are skipped.
    for (int n = w.first_control(); n && n <= w.last_control(); ++n) {
        if (const rt::Control* c = w.control(n); c && !c->use_name.empty()) {
            EXPECT_NE(c->use, nullptr) << c->label << " uses " << c->use_name;
        }
    }
}

TEST_F(Opening, AClientOpensWithItsDescriptionsLookedUp) {
    fetch(7);
    const auto r = run(6, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const core::Json shot = last_snapshot(r);
    // Without a snapshot there is nothing to compare, so the test stops here.
    ASSERT_FALSE(shot.is_null());
    EXPECT_EQ(shown(r, "?CLI:RAZON_SOCIAL:2")["text"], "Paz, Tomás");
    EXPECT_EQ(shown(r, "?DOCTIP:DESCRIPCION:2")["text"], "DNI");
}

TEST_F(Opening, EachRequestShowsItsStatusTextAndItsIdentityTab) {
    struct Case {
        std::uint8_t request;
        const char* status;
        bool ok_shown;
    };
    // The request number selects the mode: 1 adds, 2 changes and 6 views. The accept button is
    // hidden only in the last.
    for (const Case& c : {Case{1, "Agregando un Registro", true}, Case{2, "Cambiando un Registro", true},
                          Case{6, "Ver Registro", false}}) {
        SCOPED_TRACE(c.request);
        fetch(7);
        const auto r = run(c.request, "snapshot\npress ?Cancel\n", Clientes_Ficha);
        ASSERT_EQ(r.failure, "");
        const core::Json shot = last_snapshot(r);
        EXPECT_EQ(shot["status"]["1"], c.status);
        EXPECT_EQ(!shown(r, "?OK")["hidden"].get<bool>(), c.ok_shown);
        EXPECT_FALSE(shown(r, "?TAB:PERSONA")["hidden"].get<bool>());
        EXPECT_TRUE(shown(r, "?TAB:EMPRESA")["hidden"].get<bool>());
        // Leaving with Cancel gives response 2 in all three modes.
        EXPECT_EQ(GlobalResponse, 2);
    }
}

TEST_F(Opening, AnEmptySexOpensAsNotSpecified) {
    fetch(7);
    // No answer follows Cancel, so filling in the sex on opening must not count as a change made
    // by the person.
    const auto r = run(2, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(std::string(CLI.SEXO), "N");
}

TEST_F(Opening, ByIdTrimsTheTextAndOpensNothingForNoClient) {
    // The id arrives as text and is trimmed, so " 7 " opens client 7. Text that is not a number,
    // or only spaces, opens no window and needs no script.
    auto r = run(0, "snapshot\npress ?Cancel\n", [] { Clientes_Cambiar(" 7 "); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u);
    r = run(0, "", [] { Clientes_Cambiar("siete"); });
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(scripted::of_kind(r.events, "open").empty());
    r = run(0, "", [] { Clientes_Cambiar("  "); });
    EXPECT_TRUE(scripted::of_kind(r.events, "open").empty());
}


TEST_F(Opening, AClientTheUserMayOnlySeeOpensToViewButNotToChange) {
    // For category 1 this user gets the right to see and none of the rights to add, change or
    // delete.
    execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_ALTA, FLAG_CAMBIO, FLAG_BAJA, FLAG_VER) "
            "VALUES (1, 12, 0, 0, 0, 1)");
    SSEC::set_current_user(12);
    fetch(7);
    // The script only answers the refusal message; it has no step for the form, which must not
    // stay open. The caller then sees response 2, the same as after a cancel.
    auto r = run(2, "answer 1\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "No tiene permisos para esta operación con este tipo de cliente / categoría."});
    EXPECT_EQ(GlobalResponse, 2);
    fetch(7);
    r = run(6, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    EXPECT_FALSE(last_snapshot(r).is_null());
}

TEST_F(Opening, FingerprintsAndTheCredentialShowTheirIndicators) {
    struct Case {
        const char* fingers;   // finger numbers stored
        const char* credential;
        const char* text;      // of the fingerprint indicator, empty when hidden
        bool credential_shown;
    };
    // One finger gives the singular text without a list. Two give the plural with the numbers in
    // ascending order, so "7,2" is shown as 2,7 although 7 was stored first.
    for (const Case& c : {Case{"", "", "", false}, Case{"", "C-77", "", true},
                          Case{"3", "", "Tiene 1 huella dactilar registrada", false},
                          Case{"7,2", "", "Tiene 2 huellas dactilares registradas (2,7 ) ", false}}) {
        SCOPED_TRACE(c.fingers);
        execute("DELETE FROM Clientes_HD");
        // Each character is one finger number and commas are skipped: for "7,2" the rows stored
        // are 7 and 2.
        for (const char* f = c.fingers; *f; ++f)
            if (*f != ',') execute("INSERT INTO Clientes_HD (ID_CLIENTE, NRO) VALUES (7, ?)", {std::int64_t{*f - '0'}});
        execute("UPDATE Clientes SET CREDENCIAL_NRO = ? WHERE ID_CLIENTE = 7", {std::string(c.credential)});
        fetch(7);
        const auto r = run(2, "snapshot\npress ?Cancel\n", Clientes_Ficha);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(shown(r, "?HUELLA")["hidden"].get<bool>(), std::string(c.text).empty());
        // The text is compared only when the indicator should be visible.
        if (*c.text) {
            EXPECT_EQ(shown(r, "?HUELLA")["text"], c.text);
        }
        EXPECT_EQ(!shown(r, "?CREDENCIAL")["hidden"].get<bool>(), c.credential_shown);
    }
}

TEST_F(Opening, APendingClientAsksThePasswordOnlyWhenTheParameterNamesItsReason) {
    // The client is stored with leaving reason 4. The password is asked only when
    // Cli_Mot_Pend_Aprob holds that same number, so setting the password parameter alone has no
    // effect.
    execute("UPDATE Clientes SET ID_MOTIVO_EST = 4, ACTIVO = 0, FECHA_BAJA = '2025-03-01 10:00:00' WHERE ID_CLIENTE = 7");
    ASSERT_EQ(core::set_parameter("Cli_Mot_Pend_Clave", "clave9"), "");
    fetch(7);
    auto r = run(2, "snapshot\npress ?Cancel\n", Clientes_Ficha);   // parameter 0: no password
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u);
    ASSERT_EQ(core::set_parameter("Cli_Mot_Pend_Aprob", "4"), "");
    fetch(7);
    // A wrong password brings up a message, answered by the last step. The form then gives up with
    // response 2, before the trace that marks the end of its opening.
    r = run(2, "type ?Clave \"otra\"\npress ?Aceptar\nanswer 1\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_FALSE(scripted::traced(r.events, "Fin del init de Clientes:Ficha"));
}

TEST_F(Opening, ANewReferencedClientAsksBothCopiesEvenWithoutAReference) {
    GLO.EVENTO = 69;
    GLO.ID_CLIENTE = 0;
    // The answers are used in the order of the questions: telephones first, then the address. Both
    // are asked although the client id is 0, and declining both leaves the reference at 0.
    const auto r = run(1, "answer \"No\"\nanswer \"No\"\nsnapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (std::vector<std::string>{"¿ Desea copiar los telefonos desde el Cliente Referenciado ?",
                                                     "¿ Desea copiar el domicilio desde el Cliente Referenciado ?"}));
    EXPECT_EQ(CLI.ID_CLIENTE_REF, 0);
}

TEST_F(Opening, ANewClientOpensWithoutWhatNeedsItsNumber) {
    // Nothing is fetched first, since request 1 starts a new client that has no number yet.
    const auto r = run(1, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    // These controls depend on a stored client, so they must be disabled, while the portal button
    // is hidden altogether.
    for (const char* l : {"?BCONTRATOS", "?VENTASHIST", "?CUOTASHIST", "?TAB:SUCURSALES", "?TOMARFOTO",
                          "?BOTON:BIOMETRICOS", "?GROUP:BAJA", "?ELIMINARCLIREF"}) {
        EXPECT_TRUE(shown(r, l)["disabled"].get<bool>()) << l;
    }
    EXPECT_TRUE(shown(r, "?CLIENTE:PORTAL")["hidden"].get<bool>());
    // stoi skips leading spaces, so a padded 0 passes, but it throws if the field has no digits.
    EXPECT_EQ(std::stoi(shown(r, "?CLI:ID_CLIENTE")["text"].get<std::string>()), 0);
    EXPECT_EQ(shown(r, "?CLI:MERCADO")["value"], "I");
    EXPECT_EQ(shown(r, "?CLI:TIPO_PERSONA")["value"], "F");
}


TEST_F(Opening, ByIdTwiceGivesTwoFormsOfTheClientOnTwoThreads) {
    // The two calls run on separate threads while one script supplies the steps for both. Each
    // form takes a snapshot and a Cancel, and the thread recorded in each snapshot must differ.
    const auto r = run(0, "snapshot\npress ?Cancel\nsnapshot\npress ?Cancel\n", [] {
        for (int i = 0; i < 2; ++i) rt::start([] { Clientes_Cambiar("7"); }, 25000);
    });
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0]["thread"], shots[1]["thread"]);
    for (const core::Json& s : shots) EXPECT_EQ(s["title"], "Ficha de Cliente Paz, Tomás");
}

}  // namespace
