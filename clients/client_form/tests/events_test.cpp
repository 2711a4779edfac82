// What the client form keeps in step with the record on every event.
#include "clients/client_form/tests/client_form_fixture.h"
#include "outside/datos/globals.h"
#include "outside/kits/security.h"
#include "outside/runtime/picture.h"

namespace {

using scripted::run;

// Each test fetches client 7 itself, after its own changes to the tables, because the form opens
// on the buffer and not on the stored row.
class Events : public ClientFormTest {};

// shot counts the script's snapshot commands from 0. Asking for one the script never reached
// throws from at(), which fails the test instead of reading another state.
bool disabled(const scripted::Outcome& r, std::size_t shot, std::string_view label) {
    return scripted::control(scripted::of_kind(r.events, "snapshot").at(shot), label)["disabled"].get<bool>();
}

// A control whose snapshot carries no "required" entry counts as not required, so a false here
// does not prove that the entry was there.
bool required(const scripted::Outcome& r, std::size_t shot, std::string_view label) {
    return scripted::control(scripted::of_kind(r.events, "snapshot").at(shot), label).value("required", false);
}

// The client starts without an e-mail. Snapshot 0 is taken before typing, 1 with an address and 2
// after emptying it, so the list of other e-mails and its buttons must go from disabled to enabled
// and back.
TEST_F(Events, TheOtherEmailsFollowTheMainEmail) {
    fetch(7);
    // The claims and web e-mails keep the address typed first: cancelling asks.
    const auto r = run(2,
                       "tab ?CurrentTab 4\ntab ?SHEET:TELMAILS 2\nsnapshot\ntype ?CLI:EMAIL \"tomas@correo.com.ar\"\n"
                       "snapshot\ntype ?CLI:EMAIL \"\"\nsnapshot\npress ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    for (const char* l : {"?CHILDLIST", "?INSERTCHILDBUTTON", "?CHANGECHILDBUTTON", "?DELETECHILDBUTTON"}) {
        SCOPED_TRACE(l);
        EXPECT_TRUE(disabled(r, 0, l));
        EXPECT_FALSE(disabled(r, 1, l));
        EXPECT_TRUE(disabled(r, 2, l));
    }
}

TEST_F(Events, UncheckingActivoFillsTheLeavingAndDemandsAReason) {
    // With user 12 signed in, the final 0 in ID_USUARIO_BAJA cannot be mistaken for the current
    // user's own number.
    SSEC::set_current_user(12);
    fetch(7);
    // Ticking it again empties the leaving: the client is as it was, and cancelling asks nothing.
    const auto r = run(2, "snapshot\npress ?CLI:ACTIVO\nsnapshot\npress ?CLI:ACTIVO\nsnapshot\npress ?Cancel\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(disabled(r, 0, "?GROUP:BAJA"));
    EXPECT_FALSE(required(r, 0, "?CLI:ID_MOTIVO_EST"));
    EXPECT_FALSE(disabled(r, 1, "?GROUP:BAJA"));
    EXPECT_TRUE(required(r, 1, "?CLI:ID_MOTIVO_EST"));
    EXPECT_TRUE(required(r, 1, "?CLI:FECHA_BAJA_D"));
    // The expected date is worked out from today with the same picture the field shows, so the
    // check does not depend on a fixed day.
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot")[1], "?CLI:FECHA_BAJA_D")["text"],
              rt::format(rt::Value(rt::today()), "@d6"));
    EXPECT_TRUE(disabled(r, 2, "?GROUP:BAJA"));
    // CLI is the buffer the form worked on, so these two look at what the second tick left in the
    // record, beyond what the screen shows.
    EXPECT_EQ(CLI.ID_USUARIO_BAJA, 0);
    EXPECT_EQ(CLI.ID_MOTIVO_EST, 0);
}

// The client moves from category 1 to 2 and then to 3, in one opening, so the second half also
// proves that a requirement already set is taken away again. The Tab after each code leaves the
// field, and the snapshot is taken once the category has been accepted.
TEST_F(Events, TheCategoryDecidesWhetherTheDocumentIsRequired) {
    // REQ_DOCUMENTO 1 makes the document required and 2 makes it not required.
    execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION, REQ_DOCUMENTO) VALUES (2, 'Con DNI', 1), "
            "(3, 'Sin DNI', 2)");
    fetch(7);
    const auto r = run(2,
                       "tab ?CurrentTab 3\ntype ?CLI:ID_TIPO_CLI \"2\"\nkey Tab\nsnapshot\ntype ?CLI:ID_TIPO_CLI \"3\"\nkey Tab\n"
                       "snapshot\n"
                       "press ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(required(r, 0, "?CLI:ID_TIPO_DOC:2"));
    EXPECT_TRUE(required(r, 0, "?CLI:DOC_NRO:2"));
    EXPECT_FALSE(required(r, 1, "?CLI:ID_TIPO_DOC:2"));
    EXPECT_FALSE(required(r, 1, "?CLI:DOC_NRO:2"));
}

// Type 94 has FLAG_ALFA 1 in the fixture, while the client's usual 96 has 0. The type is stored
// before the fetch, so this covers the state on opening, not a change made by typing.
TEST_F(Events, AnAlphanumericDocumentTypeShowsThePassportNumber) {
    execute("UPDATE Clientes SET ID_TIPO_DOC = '94', PASAP_NRO = 'AB123456' WHERE ID_CLIENTE = 7");
    fetch(7);
    const auto r = run(2, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(shown(r, "?CLI:DOC_NRO:2")["hidden"].get<bool>());
    EXPECT_FALSE(shown(r, "?CLI:PASAP_NRO:2")["hidden"].get<bool>());
    EXPECT_TRUE(shown(r, "?DOCSCAN")["disabled"].get<bool>());
}

TEST_F(Events, TheTitleNamesTheClientOrTheBoat) {
    fetch(7);
    auto r = run(2, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(last_snapshot(r)["title"], "Ficha de Cliente Paz, Tomás");
    // With 68 here a new client opens as a boat, with its own title and tab. The form must set the
    // code back to 0 itself, since the second new client is opened without touching it.
    GLO.EVENTO = 68;
    r = run(1, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(last_snapshot(r)["title"], "Ficha de la Embarcación");
    EXPECT_FALSE(shown(r, "?TAB:EMBARCACION")["hidden"].get<bool>());
    EXPECT_TRUE(shown(r, "?TAB:PERSONA")["hidden"].get<bool>());
    EXPECT_EQ(GLO.EVENTO, 0);
    // The code served one opening: the next new client is an ordinary one.
    r = run(1, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_FALSE(shown(r, "?TAB:PERSONA")["hidden"].get<bool>());
}


// Snapshot 0 shows the focus on the empty locality after leaving the address. The next Tab tries
// to leave it, and snapshot 1 finds the locality picker on top. Closing the picker without a
// choice must bring the focus back to the same field, which is snapshot 2.
TEST_F(Events, LeavingARequiredLocalityUntypedLooksItUp) {
    execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION, REQ_DOMICILIO) VALUES (2, 'Con domicilio', 1)");
    execute("UPDATE Clientes SET ID_TIPO_CLI = 2 WHERE ID_CLIENTE = 7");
    fetch(7);
    const auto r = run(2,
                       "tab ?CurrentTab 2\ntype ?CLI:DIRECCION \"Calle 1\"\nkey Tab\nsnapshot\nkey Tab\n"
                       "snapshot\nclose\nsnapshot\npress ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    const core::Json locality = scripted::control(shots.at(0), "?CLI:ID_LOCALIDAD");
    // The snapshot gives the focus as a control number, so the label is first turned into its
    // number.
    EXPECT_EQ(shots.at(0)["focus"], locality["number"]);
    EXPECT_EQ(shots.at(1)["procedure"], "Tab_Localidades:Elegir");
    EXPECT_EQ(shots.at(2)["focus"], locality["number"]);
}


// Nothing that identifies the person goes to the trace or the clipboard, whatever the trace's
// settings: neither the document or passport number nor a phone.
TEST_F(Events, NoDocumentNumberOrPhoneReachesTheTraceOrTheClipboard) {
    execute("UPDATE Clientes SET TEL_MOVIL = '+5491141584657', TELEFONO = '0381 450-2939', "
            "PASAP_NRO = 'AB998877' WHERE ID_CLIENTE = 7");
    fetch(7);
    // The document type goes to 94 and back to 96 so that both the passport and the document
    // number fields are in use during the run, besides the phone.
    const auto r = run(2,
                       "tab ?CurrentTab 4\ntype ?CLI:TELEFONO \"0381 450-2940\"\ntab ?CurrentTab 1\n"
                       "type ?CLI:ID_TIPO_DOC:2 \"94\"\nkey Tab\ntype ?CLI:PASAP_NRO:2 \"AB998878\"\nkey Tab\n"
                       "type ?CLI:ID_TIPO_DOC:2 \"96\"\nkey Tab\npress ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    for (const char* kind : {"trace", "clipboard"})
        for (const core::Json& e : scripted::of_kind(r.events, kind)) {
            const std::string text = e.dump();
            // The pieces are cut short on purpose: the passport's stops before the last digit, 7
            // stored and 8 typed, so one piece catches both values. The phone's works the same way
            // for its stored and typed numbers.
            for (const char* secret : {"23584570", "AB99887", "41584657", "450-29"})
                EXPECT_EQ(text.find(secret), std::string::npos) << kind << ": " << text;
        }
    // Without at least one trace event the loop above would pass having looked at nothing.
    EXPECT_FALSE(scripted::of_kind(r.events, "trace").empty());
}


// TIPO_PERSONA E makes the client a boat, whose date field is the one under test. The close in the
// script shuts the calendar, and the typed date is what makes the final Cancel ask.
TEST_F(Events, F3InTheBoatsDateOpensItsCalendar) {
    execute("UPDATE Clientes SET TIPO_PERSONA = 'E' WHERE ID_CLIENTE = 7");
    fetch(7);
    const auto r = run(2, "type ?CLI:FECHA_APORTE_D \"01/02/2020\"\nkey F3\nsnapshot\nclose\npress ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(last_snapshot(r)["title"], "Calendario");
}

}  // namespace
