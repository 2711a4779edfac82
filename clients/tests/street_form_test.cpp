// The client form with street addresses: the homonym and neighbour searches, the address from
// the street and the save it shares with the reduced form.
#include "clients/forms/reduced_forms.h"

#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "core/tests/rows_text.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/text.h"

namespace {

using scripted::run;

// The tests run the form with 1 to add a client and with 2 to change the one already loaded in
// CLI.
class StreetForm : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        for (const char* p : {"Cli_Mot_Pend_Aprob", "Cli_Mot_Pend_Clave", "Cli_Pregunt_Cont"})
            ASSERT_EQ(core::set_parameter(p, ""), "");
        execute("INSERT INTO Tab_Paises (ID_PAIS, DESCRIPCION) VALUES ('ARG', 'Argentina')");
        execute("INSERT INTO Tab_Provincias (ID_PROVINCIA, DESCRIPCION, ID_PAIS) VALUES ('06', 'Buenos Aires', 'ARG')");
        execute("INSERT INTO Tab_Localidades (ID_LOCALIDAD, ID_PAIS, ID_PROVINCIA, DESCRIPCION) VALUES "
                "(1900, 'ARG', '06', 'La Plata')");
        execute("INSERT INTO Tab_Calles (Id_Calle, Id_Pais, Id_Provincia, Id_Localidad, Nombre) VALUES "
                "(10, 'ARG', '06', 1900, 'Calle 7'), (20, 'ARG', '06', 1900, 'Calle 50')");
        // The rows differ by one trait at a time. Three clients are García and Garcés shares only
        // the first letters; Juana begins with Juan; clients 2 and 5 share number 450 on street
        // 10, while client 4 has 450 on street 20.
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, APELLIDO, NOMBRE, ID_CALLE, NRO, DEPTO, DIRECCION, "
                "FECHA_ALTA, ACTIVO) VALUES "
                "(1, 'García Juan', 'García', 'Juan', 10, 500, 'B', 'Calle 7 500 B', '2024-01-10 00:00:00', 1), "
                "(2, 'García Ana', 'García', 'Ana', 10, 450, '', 'Calle 7 450 ', '2024-02-10 00:00:00', 1), "
                "(3, 'Garcés Luis', 'Garcés', 'Luis', 10, 300, '', 'Calle 7 300 ', '2024-03-10 00:00:00', 1), "
                "(4, 'García Juana', 'García', 'Juana', 20, 450, 'A', 'Calle 50 450 A', '2024-04-10 00:00:00', 1), "
                "(5, 'Pérez Juan', 'Pérez', 'Juan', 10, 450, 'A', 'Calle 7 450 A', '2024-05-10 00:00:00', 1)");
    }
    // Joins name and address of each row of the search list, giving an empty string when there are
    // none. Clipping matters for clients without a flat: the stored "Calle 7 450 " has to read
    // "Calle 7 450".
    static std::string found(const scripted::Outcome& r) {
        const core::Json& list = shown(r, "?ListBusqueda");
        std::string out;
        for (const core::Json& row : list["rows"]) {
            if (!out.empty()) out += " | ";
            out += row[0].get<std::string>() + ", " + std::string(rt::clip(row[2].get<std::string>()));
        }
        return out;
    }
};

// Surname and first name both match by their beginnings, whatever the case: "garcía" with "Juan"
// finds Juan and Juana but not Ana. The first two cases search without F4, the last two ask for it
// by button and by key.
TEST_F(StreetForm, TheHomonymsAreTheClientsWhoseNamesBeginAsTyped) {
    struct Case {
        const char* script;
        const char* found;
        bool changed;   // cancelling asks first
    } cases[] = {
        {"type ?CLI:APELLIDO \"García\"\nsnapshot\n",
         "García Ana, Calle 7 450 | García Juan, Calle 7 500 B | García Juana, Calle 50 450 A", true},
        {"type ?CLI:APELLIDO \"garcía\"\ntype ?CLI:NOMBRE \"Juan\"\nsnapshot\n",
         "García Juan, Calle 7 500 B | García Juana, Calle 50 450 A", true},
        {"type ?CLI:APELLIDO \"García\"\ntype ?CLI:APELLIDO \"\"\npress ?F4\nsnapshot\n", "", false},
        {"type ?CLI:APELLIDO \"Pér\"\nkey F4\nsnapshot\n", "Pérez Juan, Calle 7 450 A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // CLI is a global buffer, so it is emptied before each case to keep the last one's typing
        // out of the new client.
        CLI.clear();
        // The answer is scripted only where the form asks before cancelling. In the third case the
        // surname is typed and erased again, so nothing has changed and no question is expected.
        const auto r = run(1, std::string(c.script) + "press ?Cancelar\n" + (c.changed ? "answer \"Sí\"\n" : ""),
                           Clientes_Ficha_BaseDatos);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(found(r), c.found);
    }
}

TEST_F(StreetForm, TheNeighboursLiveOnTheStreetFromTheHouseNumberOnAndThePostalCodeFollows) {
    CLI.clear();
    // Street 10 from number 450 on gives the two clients at 450 and then the one at 500. Garcés at
    // 300 falls below the start, and Juana, also at 450, lives on street 20.
    auto r = run(1,
                 "type ?CLI:ID_CALLE \"10\"\ntype ?CLI:NRO \"450\"\nsnapshot\npress ?Cancelar\nanswer \"Sí\"\n",
                 Clientes_Ficha_BaseDatos);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(found(r), "García Ana, Calle 7 450 | Pérez Juan, Calle 7 450 A | García Juan, Calle 7 500 B");
    EXPECT_EQ(shown(r, "?CAL:NOMBRE")["text"], "Calle 7");
    EXPECT_EQ(shown(r, "?CLI:CP")["text"], "B1900");

    CLI.clear();
    // F6 without a street must empty the list yet still replace the typed X. The script cancels
    // without an answer, since no question is expected here.
    r = run(1, "type ?CLI:CP \"X\"\nkey F6\nsnapshot\npress ?Cancelar\n", Clientes_Ficha_BaseDatos);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(found(r), "") << "no street, no neighbours";
    EXPECT_NE(shown(r, "?CLI:CP")["text"], "X") << "the postal code is recomputed all the same";
}

TEST_F(StreetForm, ChoosingAStreetShowsItsCountryProvinceAndLocalityAtOnce) {
    // Two ways to the same street: through the lookup, where "Calle 5" leads to Calle 50, and by
    // typing its ID. Both must fill the same fields.
    const char* scripts[] = {
        "press ?LookupCalle\ntype ?CAL:NOMBRE \"Calle 5\"\npress \"&Elegir\"\n",
        "type ?CLI:ID_CALLE \"20\"\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        CLI.clear();
        const auto r = run(1, std::string(script) + "snapshot\npress ?Cancelar\nanswer \"Sí\"\n", Clientes_Ficha_BaseDatos);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(shown(r, "?CAL:NOMBRE")["text"], "Calle 50");
        EXPECT_EQ(shown(r, "?CLI:CP")["text"], "B1900");
        // None of these values is typed; they come from the chosen street's row and the tables it
        // points to. The locality's ID 1900 is shown with a thousands separator, hence "1,900".
        const std::pair<const char*, const char*> places[] = {
            {"?CLI:ID_PAIS", "ARG"},           {"?PAI:DESCRIPCION", "Argentina"},
            {"?CLI:ID_PROVINCIA", "06"},       {"?PROV:DESCRIPCION", "Buenos Aires"},
            {"?CLI:ID_LOCALIDAD", "1,900"},    {"?LOC:DESCRIPCION", "La Plata"},
        };
        for (const auto& [label, text] : places) EXPECT_EQ(shown(r, label)["text"], text) << label;
    }
}

TEST_F(StreetForm, ANewClientGetsItsAddressFromTheStreetAndItsNameFromSurnameAndFirstName) {
    CLI.clear();
    const auto r = run(1,
                       "type ?CLI:APELLIDO \"Sosa\"\ntype ?CLI:NOMBRE \"Eva\"\ntype ?CLI:ID_CALLE \"20\"\ntype ?CLI:NRO \"12\"\n"
                       "type ?CLI:DEPTO \"3\"\npress ?Aceptar\n",
                       Clientes_Ficha_BaseDatos);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    // Five clients are seeded, so the new one takes ID 6. The address joins street name, number
    // and flat into "Calle 50 12 3", and the locality's name is stored beside its ID. The '/'
    // columns only separate the parts in the text.
    EXPECT_EQ(rows_text("SELECT RAZON_SOCIAL, '/', DIRECCION, '/', ID_PAIS, ID_PROVINCIA, ID_LOCALIDAD, LOCALIDAD_DESCRIP, "
                        "ACTIVO, MERCADO, SUBSTRING(FECHA_ALTA, 1, 10) FROM Clientes WHERE ID_CLIENTE = 6"),
              "Sosa Eva / Calle 50 12 3 / ARG 06 1900 La Plata 1 I " + rt::date_to_iso(rt::today()));
}

// The form asks for a person's data only: a surname is required, and the client is a person.
TEST_F(StreetForm, ANewClientNeedsASurnameAndIsStoredAsAPerson) {
    CLI.clear();
    const std::string address = "type ?CLI:NOMBRE \"Eva\"\ntype ?CLI:ID_CALLE \"20\"\ntype ?CLI:NRO \"12\"\n";
    // Accepting without a surname must leave the form open: the snapshot after it still finds the
    // form, with the focus on the surname, and cancelling then ends with 2 and no row stored.
    auto r = run(1, address + "press ?Aceptar\nsnapshot\npress ?Cancelar\nanswer \"Sí\"\n", Clientes_Ficha_BaseDatos);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    // The snapshot gives the focus as a control number, so the label is turned into its number
    // within the same snapshot before comparing.
    EXPECT_EQ(last_snapshot(r)["focus"], scripted::control(last_snapshot(r), "?CLI:APELLIDO")["number"]);
    EXPECT_EQ(count("Clientes WHERE NOMBRE = 'Eva'"), 0);
    CLI.clear();
    // The same input plus a surname is accepted, which shows that the surname alone held back the
    // first attempt. TIPO_PERSONA becomes F though the script never enters it.
    r = run(1, "type ?CLI:APELLIDO \"Sosa\"\n" + address + "press ?Aceptar\n", Clientes_Ficha_BaseDatos);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows_text("SELECT APELLIDO, TIPO_PERSONA FROM Clientes WHERE NOMBRE = 'Eva'"), "Sosa F");
}

TEST_F(StreetForm, ADeactivationDateStoresTheClientInactiveAndEndsHisContracts) {
    // Both contracts start active, one for client 1 and one for client 2, so the final check also
    // shows that another client's contract is left alone.
    execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO, ID_MOTIVO_EST) VALUES (10, 1, 1, 0), (20, 2, 1, 0)");
    // The change form works on the record in CLI, so the client is loaded before it opens.
    fetch_client(1);
    const auto r = run(2, "type ?CLI:FECHA_BAJA_D \"31/03/26\"\npress ?Aceptar\n", Clientes_Ficha_BaseDatos);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows_text("SELECT ACTIVO, SUBSTRING(FECHA_BAJA, 1, 10), DIRECCION FROM Clientes WHERE ID_CLIENTE = 1"),
              "0 2026-03-31 Calle 7 500 B");
    // The trailing space after "20 1" stands for the empty end date of the untouched contract.
    EXPECT_EQ(rows_text("SELECT ID_CONTRATO, ACTIVO, SUBSTRING(FECHA_HASTA, 1, 10) FROM Contratos ORDER BY 1"),
              "10 0 2026-03-31 | 20 1 ");
}

}  // namespace
