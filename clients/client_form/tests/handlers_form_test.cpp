// The identity, address and messaging handlers as a person meets them in the client form.
#include "clients/client_form/tests/client_form_fixture.h"

namespace {

using scripted::run;

// These tests drive the whole form with a script: fetch(7) comes first, run opens Clientes_Ficha
// for a request, and the checks read the recorded events. Request 2 is the one that opens the form
// to change a client.
class FormHandlers : public ClientFormTest {
protected:
    // A copy: the snapshots are copies too.
    static core::Json shot(const scripted::Outcome& r, std::size_t n, std::string_view label) {
        // Snapshots are numbered from 0 in the order the script takes them. With at(), a snapshot
        // that was never taken throws and fails the test instead of reading past the end.
        return scripted::control(scripted::of_kind(r.events, "snapshot").at(n), label);
    }
};

TEST_F(FormHandlers, ThePersonTypeShowsOneIdentityTab) {
    fetch(7);
    // Back to the type it had: cancelling asks nothing.
    const auto r = run(2, "press \"&Inmueble\"\nsnapshot\npress \"&Humana\"\nsnapshot\npress ?Cancel\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const struct {
        // The index of the snapshot to read: 0 is taken after Inmueble is pressed, 1 after going
        // back to Humana.
        std::size_t shot;
        const char* visible;
    } cases[] = {{0, "?TAB:INMUEBLE"}, {1, "?TAB:PERSONA"}};
    // In each snapshot the expected tab must be showing and the other three hidden, so a tab left
    // over from the previous type also fails.
    for (const auto& c : cases)
        for (const char* tab : {"?TAB:EMPRESA", "?TAB:PERSONA", "?TAB:EMBARCACION", "?TAB:INMUEBLE"})
            EXPECT_EQ(shot(r, c.shot, tab)["hidden"].get<bool>(), std::string_view(tab) != c.visible) << tab;
}

TEST_F(FormHandlers, AKnownLocalityFillsCountryAndProvince) {
    execute("INSERT INTO Tab_Paises (ID_PAIS, DESCRIPCION) VALUES ('ARG', 'Argentina'), ('URY', 'Uruguay')");
    execute("INSERT INTO Tab_Provincias (ID_PROVINCIA, DESCRIPCION, ID_PAIS) VALUES ('14', 'Córdoba', 'ARG')");
    execute("INSERT INTO Tab_Localidades (ID_LOCALIDAD, ID_PAIS, ID_PROVINCIA, DESCRIPCION) VALUES "
            "(5000, 'ARG', '14', 'Córdoba')");
    // The client starts with another country, so ARG in the snapshot can only have come from the
    // locality's row and not from what was stored.
    execute("UPDATE Clientes SET ID_PAIS = 'URY' WHERE ID_CLIENTE = 7");
    fetch(7);
    // The typed code leaves the client changed, so Cancel asks for confirmation and the script has
    // to answer it.
    const auto r = run(2, "tab ?CurrentTab 2\ntype ?CLI:ID_LOCALIDAD \"5000\"\nsnapshot\npress ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shot(r, 0, "?CLI:ID_PAIS")["text"], "ARG");
    EXPECT_EQ(shot(r, 0, "?CLI:ID_PROVINCIA")["text"], "14");
}

TEST_F(FormHandlers, TheScannedDocumentFillsThePerson) {
    fetch(7);
    // The reading is one line of fields separated by @. The second field goes to the surname and
    // the third to the names.
    const auto r = run(2,
                       "press ?DOCSCAN\n"
                       "type ?Lectura \"00123456789@GARCIA@JUAN CARLOS@M@30111222@A@15/05/1980@10/03/2015\"\n"
                       "snapshot\npress ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shot(r, 0, "?CLI:APELLIDO:2")["text"], "GARCIA");
    EXPECT_EQ(shot(r, 0, "?CLI:NOMBRE:2")["text"], "JUAN CARLOS");
}

TEST_F(FormHandlers, VerifyingByWhatsAppSaysTheSenderIsMissingAndRecordsIt) {
    ASSERT_EQ(core::set_parameter("CRM_Mot_Sms", "5"), "");
    for (const char* p : {"CRM_Tipo_Sms", "CRM_SubMot_Sms", "CRM_Obj_Sms"}) ASSERT_EQ(core::set_parameter(p, "1"), "");
    // The flag starts at 1, so the unticked box in the snapshot shows that the failed verification
    // cleared it.
    execute("UPDATE Clientes SET TEL_MOVIL = '+5491122223333', FLAG_TEL_MOVIL_VERIF = 1 WHERE ID_CLIENTE = 7");
    fetch(7);
    const auto r = run(2, "tab ?CurrentTab 4\npress ?VERIFICARMOVILWAPP\nsnapshot\npress ?Cancel\nanswer \"Yes\"\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r).at(0), "Procedimiento no disponible: WAPP_Envio");
    EXPECT_FALSE(shot(r, 0, "?CLI:FLAG_TEL_MOVIL_VERIF")["checked"].get<bool>());
    // The contact's text is the fixed sentence followed directly by the sender's own result, here
    // "No disponible", with no space between them.
    EXPECT_EQ(db.connection().first_row("SELECT TEXTO FROM CRM_Contactos WHERE ID_CLIENTE = 7")[0].text(),
              "Error en la verificacion de telefonos.No disponible");
}

TEST_F(FormHandlers, ThePostalCodeButtonOpensThePage) {
    ASSERT_EQ(core::set_parameter("CP_Web", "https://www.correoargentino.com.ar/formularios/cpa"), "");
    fetch(7);
    // Cancel needs no answer here, since opening the page does not change the client.
    const auto r = run(2, "tab ?CurrentTab 2\npress ?BCP\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const auto opened = scripted::of_kind(r.events, "open_address");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["address"], "https://www.correoargentino.com.ar/formularios/cpa");
}

}  // namespace
