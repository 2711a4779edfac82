// The address of a client from its street code.
#include "clients/forms/addresses.h"

#include "clients/tests/clients_fixture.h"
#include "outside/datos/tables/clients.h"

namespace {

class Addresses : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        execute("INSERT INTO Tab_Provincias (ID_PROVINCIA, DESCRIPCION, ID_PAIS) VALUES ('06', 'Buenos Aires', 'ARG')");
        execute("INSERT INTO Tab_Localidades (ID_LOCALIDAD, ID_PAIS, ID_PROVINCIA, DESCRIPCION) VALUES "
                "(1900, 'ARG', '06', 'La Plata')");
        execute("INSERT INTO Tab_Calles (Id_Calle, Id_Pais, Id_Provincia, Id_Localidad, Nombre) VALUES "
                "(10, 'ARG', '06', 1900, 'Calle 7'), (11, 'ARG', '06', 7777, 'Sin localidad'), (12, 'ARG', '06', 1900, ?)",
                {std::string(80, 'N')});   // as long as a street's name can be
    }
};

TEST_F(Addresses, TheStreetGivesTheAddressLineAndThePlace) {
    // Number 0 and an empty apartment are still written with their blanks, hence "Calle 7 0 " with
    // one at the end. For street 12 the parts are 80 letters, a blank, 10 digits, a blank and 8 of
    // the apartment's 10 letters: 80 + 1 + 10 + 1 + 8 = 100.
    struct Case {
        int street, number;
        const char* apartment;
        std::string address;   // empty: the typed one stays
    } cases[] = {
        {10, 450, "3B", "Calle 7 450 3B"},
        {10, 0, "", "Calle 7 0 "},
        {12, 1234567890, "ABCDEFGHIJ", std::string(80, 'N') + " 1234567890 ABCDEFGH"},   // cut at 100 characters
        {0, 450, "", ""},
        {11, 450, "", ""},   // the street's locality is missing: no row
    };
    for (const Case& c : cases) {
        // Without this the place found for street 12 would still be in the buffer when street 0 is
        // tried, and the check for an empty country would fail.
        CLI.clear();
        CLI.DIRECCION = "Escrita a mano 1";
        CLI.ID_CALLE = c.street;
        CLI.NRO = c.number;
        CLI.DEPTO = c.apartment;
        CLI_CARGARDIR();
        const std::string want = c.address.empty() ? "Escrita a mano 1" : c.address;
        EXPECT_EQ(std::string_view(CLI.DIRECCION), want) << c.street;
        if (!c.address.empty()) {
            EXPECT_EQ(std::string_view(CLI.ID_PROVINCIA), "06");
            EXPECT_EQ(static_cast<std::int32_t>(CLI.ID_LOCALIDAD), 1900);
            EXPECT_EQ(std::string_view(CLI.LOCALIDAD_DESCRIP), "La Plata");
            EXPECT_EQ(std::string_view(CLI.PROVINCIA_DESCRIP), "Buenos Aires");
        } else {
            // When no row is found the place stays unfilled too, not just the address line.
            EXPECT_EQ(std::string_view(CLI.ID_PAIS), "");
        }
    }
}

// Both buffers start empty, so text in CLI at the end could only come from CLI2_CARGARDIR writing
// to the wrong alias.
TEST_F(Addresses, TheSecondAliasFillsItsOwnBuffer) {
    CLI.clear();
    CLI2.clear();
    CLI2.ID_CALLE = 10;
    CLI2.NRO = 12;
    CLI2_CARGARDIR();
    EXPECT_EQ(std::string_view(CLI2.DIRECCION), "Calle 7 12 ");
    EXPECT_EQ(std::string_view(CLI.DIRECCION), "");
}

}  // namespace
