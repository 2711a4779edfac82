// The address handlers of the client form over the client and place buffers.
#include "clients/client_form/handlers_address.h"

#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"

namespace {

using namespace clients::client_form;

// The handlers are called directly, with no form around them to open the tables they read, so the
// fixture opens and closes those files itself.
class AddressHandlers : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        execute("INSERT INTO Tab_Localidades (ID_LOCALIDAD, ID_PAIS, ID_PROVINCIA, DESCRIPCION) VALUES "
                "(1900, 'ARG', '06', 'La Plata'), (5000, 'ARG', '14', 'Córdoba'), (11000, 'URY', 'MO', 'Montevideo')");
        // Open gives 0 on success. A table that fails to open stops the set-up here, before a
        // handler can read through it.
        for (datos::FileManager* f : files_) ASSERT_EQ(f->Open(), 0);
    }
    // The files are closed before the base fixture takes its part down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        for (datos::FileManager* f : files_) f->Close();
        ClientsTest::TearDown();
    }
    // A picker stand-in that leaves a locality in the buffer.
    static Pick picks(std::int32_t locality) {
        return [locality] {
            LOC.ID_LOCALIDAD = locality, LOC2.ID_LOCALIDAD = locality;
            EXPECT_EQ(Access_TAB_LOCALIDADES.TryFetch(LOC_PORID), 0);
            EXPECT_EQ(Access_TAB_LOCALIDADES2.TryFetch(LOC2_PORID), 0);
            return true;
        };
    }

private:
    std::vector<datos::FileManager*> files_{&Access_TAB_LOCALIDADES, &Access_TAB_LOCALIDADES2, &Access_CLIENTES_SUC};
};

// Each case runs for the main and for the collection address, starting from BRA and SP. No
// locality in the table has that pair, so a country or province that was not refreshed shows up at
// once. With 4242 typed and nothing picked, the handler returns false and keeps the number, but
// empties the country and the province.
TEST_F(AddressHandlers, TheLocalityGivesItsCountryAndProvince) {
    const struct {
        std::int32_t typed;
        Pick pick;
        bool kept;
        std::int32_t locality;
        const char *country, *province;
    } cases[] = {
        {5000, nullptr, true, 5000, "ARG", "14"},            // known: fills them even when they differed
        {11000, nullptr, true, 11000, "URY", "MO"},
        {4242, picks(1900), true, 1900, "ARG", "06"},         // unknown, then picked
        {4242, [] { return false; }, false, 4242, "", ""},    // unknown and not picked
        {0, nullptr, true, 0, "BRA", "SP"},                   // empty: left alone
    };
    for (bool collection : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.typed) + (collection ? " collection" : " main"));
            // The buffer is shared by the whole run, so it is emptied before each case or the
            // previous one's place would leak in.
            CLI.clear();
            (collection ? CLI.ID_LOCALIDAD_COB : CLI.ID_LOCALIDAD) = c.typed;
            (collection ? CLI.ID_PAIS_COB : CLI.ID_PAIS) = "BRA";
            (collection ? CLI.ID_PROVINCIA_COB : CLI.ID_PROVINCIA) = "SP";
            const bool kept = collection ? collection_place_from_locality(c.pick) : main_place_from_locality(c.pick);
            EXPECT_EQ(kept, c.kept);
            EXPECT_EQ(std::int32_t(collection ? CLI.ID_LOCALIDAD_COB : CLI.ID_LOCALIDAD), c.locality);
            const bool emptied = collection && c.typed == 0;   // an empty collection locality empties the rest
            // With 0 typed, the main address still holds BRA and SP, while the collection address
            // must come back with both blank.
            EXPECT_EQ(std::string(collection ? CLI.ID_PAIS_COB : CLI.ID_PAIS), emptied ? "" : c.country);
            EXPECT_EQ(std::string(collection ? CLI.ID_PROVINCIA_COB : CLI.ID_PROVINCIA), emptied ? "" : c.province);
        }
    }
}

TEST_F(AddressHandlers, AnEmptyCollectionLocalityEmptiesTheCollectionAddressTexts) {
    CLI.clear();
    CLI.ID_PAIS_COB = "ARG", CLI.ID_PROVINCIA_COB = "06", CLI.PROVINCIA_COB_DESCRIP = "Buenos Aires",
    CLI.LOCALIDAD_COB_DESCRIP = "La Plata";
    // These description buffers are filled first so that finding them blank proves the handler
    // emptied them, and not just the client's own fields. No picker is passed: an empty locality
    // is accepted without one.
    PAI2.DESCRIPCION = "Argentina", TPROV2.DESCRIPCION = "Buenos Aires", LOC2.DESCRIPCION = "La Plata";
    EXPECT_TRUE(collection_place_from_locality(nullptr));
    for (const datos::CString* text : {&CLI.PROVINCIA_COB_DESCRIP, &CLI.LOCALIDAD_COB_DESCRIP, &PAI2.DESCRIPCION,
                                       &TPROV2.DESCRIPCION, &LOC2.DESCRIPCION})
        EXPECT_TRUE(text->is_blank());
}

// The handler takes the country when the province in the buffer is the client's own. MO matches
// MO, so URY is copied. Then the buffer holds 06 while the client still has MO, so ARG must not
// replace URY.
TEST_F(AddressHandlers, APickedProvinceBringsItsCountry) {
    for (bool collection : {false, true}) {
        CLI.clear();
        (collection ? CLI.ID_PROVINCIA_COB : CLI.ID_PROVINCIA) = "MO";
        (collection ? TPROV2.ID_PROVINCIA : PROV.ID_PROVINCIA) = "MO";
        (collection ? TPROV2.ID_PAIS : PROV.ID_PAIS) = "URY";
        country_from_picked_province(collection);
        EXPECT_EQ(std::string(collection ? CLI.ID_PAIS_COB : CLI.ID_PAIS), "URY");
        // A cancelled picker leaves another province in the buffer: the country stays.
        (collection ? TPROV2.ID_PROVINCIA : PROV.ID_PROVINCIA) = "06";
        (collection ? TPROV2.ID_PAIS : PROV.ID_PAIS) = "ARG";
        country_from_picked_province(collection);
        EXPECT_EQ(std::string(collection ? CLI.ID_PAIS_COB : CLI.ID_PAIS), "URY");
    }
}

TEST_F(AddressHandlers, ABranchOfTheReferenceClientBecomesTheMainAddress) {
    execute("INSERT INTO CLIENTES_SUC (ID_CLIENTE, NRO, DESCRIPCION, DIRECCION, CP, ID_PAIS, ID_PROVINCIA, "
            "ID_LOCALIDAD, LOCALIDAD_DESCRIP, PROVINCIA_DESCRIP) VALUES "
            "(7, 2, 'Depósito', 'Ruta 2 km 40', 'B1900', 'ARG', '06', 1900, 'La Plata', 'Buenos Aires')");
    // Gives the client an address with details the branch row does not carry, such as the street
    // code, the flat and the latitude, so that leftovers of the old address would be seen after
    // the copy.
    auto fill = [] {
        CLI.clear();
        CLI.DIRECCION = "Calle 7 450", CLI.ID_CALLE = 10, CLI.NRO = 450, CLI.DEPTO = "3B", CLI.ENTRE_CALLE_1 = "8",
        CLI.ENTRE_CALLE_2 = "9", CLI.PLANO_NRO = "P1", CLI.PLANO_MATRIZ = "M1", CLI.LATITUD = rt::Decimal(-34);
    };
    std::int32_t asked = 0;
    // Notes which client was asked about and leaves just the branch's key in the buffer. The
    // address expected later exists only in the table, so the handler has to read the branch by
    // that key.
    auto pick_branch = [&](std::int32_t reference) {
        asked = reference;
        CLIS.ID_CLIENTE = reference, CLIS.NRO = 2;
        return true;
    };
    fill();   // no reference client: nothing is asked or copied
    EXPECT_FALSE(copy_reference_branch(pick_branch));
    // asked is still 0, so the picker was not even called.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(std::string(CLI.DIRECCION), "Calle 7 450");

    fill();
    CLI.ID_CLIENTE_REF = 7;
    EXPECT_FALSE(copy_reference_branch([](std::int32_t) { return false; }));
    EXPECT_EQ(std::string(CLI.DIRECCION), "Calle 7 450");

    // No new fill() is needed: the refused pick left the old address and reference client 7 in
    // place.
    EXPECT_TRUE(copy_reference_branch(pick_branch));
    EXPECT_EQ(asked, 7);
    EXPECT_EQ(std::string(CLI.DIRECCION), "Ruta 2 km 40");
    EXPECT_EQ(std::string(CLI.CP), "B1900");
    EXPECT_EQ(std::int32_t(CLI.ID_LOCALIDAD), 1900);
    EXPECT_EQ(std::string(CLI.LOCALIDAD_DESCRIP), "La Plata");
    // The house number 450 belonged to the old street. The branch has an NRO too, but it is the
    // branch's number, 2, and must not end up as the house number.
    EXPECT_EQ(std::int32_t(CLI.NRO), 0);
    EXPECT_EQ(std::int32_t(CLI.ID_CALLE), 0);
    for (const datos::CString* emptied : {&CLI.DEPTO, &CLI.ENTRE_CALLE_1, &CLI.ENTRE_CALLE_2, &CLI.PLANO_NRO,
                                          &CLI.PLANO_MATRIZ})
        EXPECT_TRUE(emptied->is_blank());
    EXPECT_TRUE(CLI.LATITUD.is_blank());
}

// The long page has 73 characters and must open as its first 63; the short one has 50 and opens
// whole. A file address or an empty parameter opens nothing and shows one box.
TEST_F(AddressHandlers, ThePostalCodePageOpensOnlyAWebAddressCutAt63) {
    const std::string long_page = "https://www.correoargentino.com.ar/formularios/cpa?busqueda=por_calle&x=1";
    const struct {
        std::string parameter;
        std::string opened;   // empty: a box instead
    } cases[] = {
        {"https://www.correoargentino.com.ar/formularios/cpa", "https://www.correoargentino.com.ar/formularios/cpa"},
        {long_page, long_page.substr(0, 63)},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        ASSERT_EQ(core::set_parameter("CP_Web", c.parameter), "");
        scripted::Outcome r = scripted::run(0, "", [] { open_postal_code_page(); });
        auto opened = scripted::of_kind(r.events, "open_address");
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(messages(r).size(), 1u);
            // rfind with position 0 asks whether the message starts with this text; what follows
            // the colon is left free.
            EXPECT_EQ(messages(r)[0].rfind("No se puede abrir la página de códigos postales (parámetro CP_Web): ", 0), 0u);
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0]["address"], c.opened);
        }
    }
}

}  // namespace
