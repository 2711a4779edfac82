// Client reference pickers: fixed filters, aliases, case-sensitive searches, client-bound lists.
#include "clients/pickers/reference_pickers.h"

#include "clients/tests/clients_fixture.h"
#include "outside/datos/tables/clients.h"

namespace {

using scripted::run;

// Every test plays a script against one picker, then reads the recorded snapshots, GlobalResponse
// and the global record buffers the picker fills.
class ClientPickers : public ClientsTest {
protected:
    // Column `col` of the list in each snapshot.
    static std::vector<std::string> listed(const scripted::Outcome& r, std::size_t col = 1) {
        // One entry per snapshot event, in script order, so tests can index by position. Rows come
        // joined by "|" with ">" before one of them, and a list without rows still gives an entry,
        // the empty string.
        std::vector<std::string> out;
        for (const core::Json& s : scripted::of_kind(r.events, "snapshot")) out.push_back(scripted::column(s, col));
        return out;
    }
};

TEST_F(ClientPickers, FixedFiltersHoldOnEveryTab) {
    execute("INSERT INTO CLIENTES_VENC_TIPOS (ID_TIPO_VENC, DESCRIPCION) VALUES ('', 'Sin código'), "
            "('MENS', 'Mensual'), ('ANUAL', 'Anual')");
    // The first snapshot is of the tab the picker opens on, the others of tabs 2 and 3, so a
    // filter missing from a single tab would show the row with the blank code.
    auto r = run(4, "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar\n",
                 Clientes_Venc_Tipos_Elegir);
    ASSERT_EQ(r.failure, "");
    for (const std::string& shown : listed(r)) EXPECT_EQ(shown.find("Sin código"), std::string::npos) << shown;
    EXPECT_EQ(GlobalResponse, 2);

    // Each unwanted row breaks one condition only: campaign 0 is active but has ID 0, campaign 2
    // has a normal ID but is inactive. Losing either filter would therefore list a second row
    // beside Verano.
    execute("INSERT INTO CRM_CAMPANIAS (ID_CAMP, DESCRIPCION, ACTIVO) VALUES (0, 'Ninguna', 1), "
            "(1, 'Verano', 1), (2, 'Vieja', 0)");
    r = run(4, "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\nselect ?List 1\npress ?Elegir\n",
            Campanas_Elegir);
    ASSERT_EQ(r.failure, "");
    for (const std::string& shown : listed(r)) EXPECT_EQ(shown, ">Verano") << shown;
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(static_cast<int>(CRMCA.ID_CAMP), 1);
}

TEST_F(ClientPickers, CampaignsReopenOnTheirLastTabAndStatesHideElegirWhenNotPicking) {
    execute("INSERT INTO CRM_CAMPANIAS (ID_CAMP, DESCRIPCION, ACTIVO) VALUES (1, 'Verano', 1)");
    ASSERT_EQ(run(4, "tab ?CurrentTab 2\npress ?Salir\n", Campanas_Elegir).failure, "");
    // This script never changes tab, so reading tab 2 proves that the choice outlived the previous
    // run, which was left through Salir.
    auto r = run(4, "snapshot\npress ?Salir\n", Campanas_Elegir);
    EXPECT_EQ(shown(r, "?CurrentTab")["tab"], 2);

    // With 0 in place of 4 the picker opens without its Elegir button, and leaving through Salir
    // answers 1, not the 2 that Cancelar gives.
    r = run(0, "snapshot\npress ?Salir\n", Clientes_Estados_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(shown(r, "?Elegir")["hidden"].get<bool>());
    EXPECT_EQ(GlobalResponse, 1);
}

TEST_F(ClientPickers, AnAliasPicksIntoItsOwnBuffer) {
    execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (1, 'Consumidor'), (2, 'Empresa')");
    // Neither value matches a row, so a picker that wrote into CLIT instead of CLIT2 would
    // overwrite them and fail the last two checks.
    CLIT.ID_TIPO_CLI = 9;
    CLIT.DESCRIPCION = "antes";
    const auto r = run(4, "select ?List 2\npress ?Elegir\n", Clientes_Tipos2_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(static_cast<int>(CLIT2.ID_TIPO_CLI), 2);
    EXPECT_EQ(static_cast<int>(CLIT.ID_TIPO_CLI), 9);
    EXPECT_EQ(std::string_view(CLIT.DESCRIPCION), "antes");
}

TEST_F(ClientPickers, ProductFormTypesOnlyAndSearchesKeepCase) {
    // FICHA is the only row without the product flag, while GAR carries both flags and must stay
    // listed. ETIQ and ETQ2 start with the same word in different case, which is what the searches
    // tell apart.
    execute("INSERT INTO TAB_FORMULARIOS_TIPOS (ID_FORM, DESCRIPCION, FLAG_CLIENTES, FLAG_PRODUCTOS) VALUES "
            "('FICHA', 'Ficha de cliente', 1, 0), ('ETIQ', 'Etiqueta', 0, 1), ('ETQ2', 'etiqueta chica', 0, 1), "
            "('GAR', 'Garantía de etiqueta', 1, 1)");
    const auto r = run(4,
                       "snapshot\ntype ?FORT:DESCRIPCION \"Eti\"\nsnapshot\ntab ?CurrentTab 2\n"
                       "type ?FORT:DESCRIPCION \"etiqueta\"\nsnapshot\npress ?Salir\n",
                       Cliente_Formularios_Elegir);
    ASSERT_EQ(r.failure, "");
    const auto shots = listed(r);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].find("Ficha"), std::string::npos);
    EXPECT_EQ(shots[1], ">Etiqueta");
    EXPECT_NE(shots[2].find("etiqueta chica"), std::string::npos);
    EXPECT_NE(shots[2].find("Garantía de etiqueta"), std::string::npos);
    // A row's text follows either "|" or ">", so two checks are needed to show that the
    // capitalised Etiqueta is absent wherever it might stand.
    EXPECT_EQ(shots[2].find("|Etiqueta"), std::string::npos);
    EXPECT_EQ(shots[2].find(">Etiqueta"), std::string::npos);
}

TEST_F(ClientPickers, BranchAndContactPickersListOnlyTheGivenClient) {
    execute("INSERT INTO Clientes_Suc (ID_CLIENTE, NRO, DESCRIPCION) VALUES (1, 1, 'Central'), (1, 2, 'Depósito'), "
            "(2, 1, 'Otra')");
    execute("INSERT INTO Clientes_Adherentes (ID_CLIENTE, ID_ADHERENTE, RAZON_SOCIAL, APELLIDO) VALUES "
            "(1, 1, 'Ana', 'Paz'), (3, 1, 'Luis', 'Sosa')");
    // The second row of client 1 is Depósito, so choosing it must leave NRO 2 in CLIS.
    auto r = run(4, "snapshot\ntab ?CurrentTab 3\nsnapshot\nselect ?List 2\npress ?Elegir\n",
                 [] { Clientes_Suc_Elegir(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), (std::vector<std::string>{">Central|Depósito", ">Central|Depósito"}));
    EXPECT_EQ(static_cast<int>(CLIS.NRO), 2);
    // Client 5 has no branches: the snapshot is still taken and its list reads as one empty
    // string.
    r = run(4, "snapshot\npress ?Cancelar\n", [] { Clientes_Suc_Elegir(5); });
    EXPECT_EQ(listed(r), std::vector<std::string>{""});
    EXPECT_EQ(GlobalResponse, 2);
    r = run(4, "snapshot\npress ?Cancelar\n", [] { Clientes_Adherentes_Elegir(3); });
    EXPECT_EQ(listed(r, 1), std::vector<std::string>{">Sosa"});
}

}  // namespace
