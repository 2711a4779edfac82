// The tabbed client picker and the entry that chooses the picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "client_selection/pickers/simple_picker.h"
#include "client_selection/pickers/tabbed_picker.h"
#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "outside/datos/record.h"
#include "outside/datos/globals.h"

namespace {

using scripted::column;
using scripted::of_kind;
using scripted::Outcome;
using Shots = std::vector<std::string>;

// Clients by name: Alba (inactive), Bruno, Carla, Dario, Elena; units U1 and U2.
class TabbedPickerTest : public ClientsTest {
protected:
    // Ids, names and collection addresses each sort the five clients differently, so a list shown
    // in the wrong order can't pass for the right one. By id they run Carla, Elena, Alba, Bruno,
    // Dario; by address Alba, Carla, Dario, Bruno, Elena.
    void SetUp() override {
        ClientsTest::SetUp();
        for (const char* p : {"Vend_Filtrar_Cli", "Id_Cliente_CF", "Creden_Mifare", "Cli_Elegir_Modo"})
            ASSERT_EQ(core::set_parameter(p, ""), "");
        GLO.ID_UNID_NEGOCIO = "";
        GLO.ID_UNID_NEGOCIO_INC = "";
        const struct {
            int id;
            const char *name, *unit, *cob, *email;
            int active;
        } rows[] = {{1234, "Dario", "U1", "Calle 3", "dario@ej.ar", 1},
                    {7, "Alba", "U1", "Calle 1", "", 0},
                    {5, "Elena", "U2", "Calle 5", "elena@ej.ar", 1},
                    {12, "Bruno", "U1", "Calle 4", "", 1},
                    {3, "Carla", "U2", "Calle 2", "", 1}};
        for (const auto& r : rows)
            execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_UNID_NEGOCIO, DIRECCION_COB, EMAIL, ACTIVO) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {std::int64_t{r.id}, r.name, r.unit, r.cob, r.email, std::int64_t{r.active}});
    }
    // Choosing a client writes GLO.EMAIL, a global that outlives the window, so it is emptied here
    // along with the unit.
    void TearDown() override {
        ClientsTest::TearDown();
        GLO.ID_UNID_NEGOCIO = "";
        GLO.EMAIL = "";
    }

    // Goes through the entry that reads "Cli_Elegir_Modo", not straight to a picker; with the
    // parameter empty, as SetUp leaves it, that gives the tabbed one.
    static Outcome pick(std::string_view script) { return scripted::run(SelectRecord, script, CLIENTES_ELEGIR); }
    // Gives one string per snapshot, in script order: the name column with rows split by "|" and
    // ">" before the highlighted one. An empty list gives an empty string, not a missing entry.
    static Shots names(const Outcome& r) {
        Shots out;
        for (const auto& s : of_kind(r.events, "snapshot")) out.push_back(column(s, 2));
        return out;
    }
    static std::vector<std::string> opened(const Outcome& r) {
        std::vector<std::string> out;
        for (const auto& o : of_kind(r.events, "open")) out.push_back(o["procedure"].get<std::string>());
        return out;
    }
};

// Of the values tried only "1" leads to the simple picker; empty, "0" and "2" all fall to the
// tabbed one.
TEST_F(TabbedPickerTest, ModeParameterChoosesThePicker) {
    for (const char* mode : {"", "0", "2"}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(core::set_parameter("Cli_Elegir_Modo", mode), "");
        Outcome r = pick("press ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(opened(r), std::vector<std::string>{"Clientes:Elegir:Tabs"});
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
    ASSERT_EQ(core::set_parameter("Cli_Elegir_Modo", "1"), "");
    Outcome r = pick("press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(opened(r), std::vector<std::string>{"Clientes:Elegir:Simple"});
}

// The stored credentials differ only in their leading zeros, so the read text has to match as
// text: compared as numbers, "000123" would bring Carla as well as Alba. In the first two cases
// the reader that should stay unused returns "123", which would list Carla and give away a wrong
// choice of reader.
TEST_F(TabbedPickerTest, CredentialTabListsTheClientOfTheReadCredentialByTheChosenReader) {
    execute("UPDATE Clientes SET CREDENCIAL_NRO = '000123' WHERE ID_CLIENTE = 7");
    execute("UPDATE Clientes SET CREDENCIAL_NRO = '123' WHERE ID_CLIENTE = 3");
    const struct {
        const char* mifare;
        const char *chip, *credential;
        Shots lists;
    } cases[] = {
        {"1", "000123", "123", {"Alba", "Alba|Bruno|Carla|Dario|Elena"}},   // inactive Alba too
        {"0", "123", "000123", {"Alba", "Alba|Bruno|Carla|Dario|Elena"}},
        {"2", "", "", {"Alba|Bruno|Carla|Dario|Elena", "Alba|Bruno|Carla|Dario|Elena"}},   // nothing read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mifare);
        ASSERT_EQ(core::set_parameter("Creden_Mifare", c.mifare), "");
        // The lambdas refer to the current case, so they are set again on each pass and cleared
        // after the loop.
        client_selection::set_client_readers({.chip = [&] { return std::string(c.chip); },
                                              .credential = [&] { return std::string(c.credential); },
                                              .document = {}});
        Outcome r = pick("tab ?SBus 13\nkey F3\nsnapshot\npress ?LimpiarCredencial\nsnapshot\n"
                         "press ?Cancelar");
        ASSERT_EQ(r.failure, "");
        // Clients without a credential come first in the credential order; which is first among
        // them is the database's own choice, so the names are compared sorted.
        Shots by_credential;
        for (const auto& s : of_kind(r.events, "snapshot")) {
            std::string names = column(s, 2);
            // Only a mark at the very start is removed, which relies on the first row being the
            // highlighted one in these lists.
            if (!names.empty() && names[0] == '>') names.erase(0, 1);
            std::vector<std::string> each;
            // Splits at each bar. The last name has no bar after it, so it takes the rest of the
            // text and sets the position to npos, which ends the loop. For example "Elena|Alba"
            // becomes Elena and Alba, and is joined again below as "Alba|Elena".
            for (std::size_t at = 0; at != std::string::npos;) {
                const std::size_t bar = names.find('|', at);
                each.push_back(names.substr(at, bar == std::string::npos ? bar : bar - at));
                at = bar == std::string::npos ? bar : bar + 1;
            }
            std::sort(each.begin(), each.end());
            std::string joined;
            for (const std::string& n : each) joined += (joined.empty() ? "" : "|") + n;
            by_credential.push_back(joined);
        }
        EXPECT_EQ(by_credential, c.lists);
    }
    client_selection::set_client_readers({});
}

// Alba, the only inactive client, tells the two rules apart: she shows on tabs 4 and 15 and is
// missing from the opening tab, 9 and 3. On tab 3 the ids sort as numbers, 3, 5, 12, 1234; as
// text, 12 and 1234 would come first.
TEST_F(TabbedPickerTest, EachTabHasItsOrderAndActiveRule) {
    Outcome r = pick("snapshot\ntab ?SBus 4\nsnapshot\ntab ?SBus 9\nsnapshot\ntab ?SBus 15\nsnapshot\n"
                     "tab ?SBus 3\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(names(r), (Shots{">Bruno|Carla|Dario|Elena", ">Alba|Bruno|Carla|Dario|Elena",
                               ">Carla|Dario|Bruno|Elena",          // by collection address, active only
                               ">Alba|Bruno|Carla|Dario|Elena",     // fingerprint tab: all
                               ">Carla|Elena|Bruno|Dario"}));       // by id
}

TEST_F(TabbedPickerTest, EveryListKeepsToTheWorkingUnitWithItsValueBound) {
    GLO.ID_UNID_NEGOCIO = "U1";
    Outcome r = pick("snapshot\ntab ?SBus 4\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(names(r), (Shots{">Bruno|Dario", ">Alba|Bruno|Dario"}));
    // Only the statements that read the list are examined; others the window runs need not carry
    // the unit clause. With no included units the clause has exactly one marker.
    for (const auto& e : of_kind(r.events, "sql")) {
        const std::string text = e["text"];
        if (text.find("FROM Clientes A") == std::string::npos) continue;
        EXPECT_EQ(text.find("'U1'"), std::string::npos) << text;
        EXPECT_NE(text.find("ISNULL(A.Id_Unid_Negocio,'') IN (?)"), std::string::npos) << text;
    }
}

// The button narrows the code tab to client 5, Elena. Tab 2 in between must show its full list,
// and going back to tab 3 must find the filter still in place.
TEST_F(TabbedPickerTest, FinalConsumerStaysOnTheCodeTabAndAnUnsetOneIsSaid) {
    ASSERT_EQ(core::set_parameter("Id_Cliente_CF", "5"), "");
    Outcome r = pick("tab ?SBus 3\npress ?ConsFinal\nsnapshot\ntab ?SBus 2\nsnapshot\ntab ?SBus 3\nsnapshot\n"
                     "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(names(r), (Shots{">Elena", ">Bruno|Carla|Dario|Elena", ">Elena"}));

    ASSERT_EQ(core::set_parameter("Id_Cliente_CF", ""), "");
    r = pick("tab ?SBus 3\npress ?ConsFinal\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(names(r), (Shots{">Carla|Elena|Bruno|Dario"}));   // not filtered on client 0
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "El cliente Consumidor Final no está configurado (parámetro Id_Cliente_CF)."});
}

// Row 4 of tab 4 is Dario, since that list starts with the inactive Alba. The second run selects
// no tab, so Alba in its first snapshot proves that it opened on the remembered tab 4 and not on
// the active-only one.
TEST_F(TabbedPickerTest, LastSearchTabIsRememberedAndChoosingSetsTheAddressee) {
    Outcome r = pick("tab ?SBus 4\nselect ?List 4\nkey F10");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(CLI.ID_CLIENTE.get(), 1234);
    EXPECT_EQ(std::string(GLO.EMAIL), "<Dario> dario@ej.ar");
    EXPECT_EQ(ini.Fetch("Clientes:Elegir:Tabs", "UltimaSeleccionTabHoja?SBus"), "4");
    r = pick("snapshot\npress ?Cancelar");
    EXPECT_EQ(names(r), Shots{">Alba|Bruno|Carla|Dario|Elena"});
}

// The fingerprint tool cannot run here: a shell program stands in for it, writing the reply.
TEST_F(TabbedPickerTest, FingerprintListsTheIdentifiedClientOrSaysItWasNot) {
    const std::filesystem::path dir = db.dir();
    // Copied into a string because setenv may invalidate the pointer getenv returned. The optional
    // keeps an unset variable apart from an empty one, so the end of the test can restore either
    // state.
    std::optional<std::string> config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) config = c;
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const std::filesystem::path tool = dir / "lector";
    ini.Update("Huella", "Programa", rt::Value(tool.string()));
    const struct {
        const char* id;
        Shots lists;
        std::vector<std::string> boxes;
    } cases[] = {
        {"1234", {">Dario"}, {}},
        {"0", {">Alba|Bruno|Carla|Dario|Elena"}, {"Huella no identificada"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the picker runs it. The shell expands XDG_CONFIG_HOME from the
        // environment it inherits, and its redirection creates the file but no folders, so the
        // FingerPrint folder must exist by then.
        std::ofstream(tool) << "#!/bin/sh\nprintf '[IDENT]\\nId_Cliente=" << c.id
                            << "\\n' > \"$XDG_CONFIG_HOME/Tavolant/FingerPrint/FingerPrint.INI\"\n";
        // A file written by a stream gets no execute permission, and the tool could not be started
        // without it.
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        // Id 1234 narrows the list to Dario. Id 0 counts as nobody identified: the box appears and
        // the list stays whole, inactive Alba included.
        Outcome r = pick("tab ?SBus 15\npress ?Huella\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(names(r), c.lists);
        EXPECT_EQ(messages(r), c.boxes);
    }
    if (config) ::setenv("XDG_CONFIG_HOME", config->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(TabbedPickerTest, AListTheDatabaseRefusesIsShownAndListsNoClient) {
    // The database's refusal is shown by the error object the library's start installs.
    startup::reset_for_tests();
    MOLTRA_INIT(nullptr, nullptr);
    execute("DROP TABLE PROD_LISTAS_PRECIOS");
    Outcome r = pick("snapshot\npress ?Cancelar");
    // Undone before the first assertion, so a failed check can't leave the started library behind
    // for the tests that follow.
    startup::reset_for_tests();
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(names(r), Shots{""}) << "never every client";
    const auto boxes = messages(r);
    // Fatal on purpose, since the next line reads the first box.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].rfind("No se pudo", 0), 0u) << boxes[0];
}

// Documents are the ids times 1000, so 12000 belongs to Bruno. The read moves the highlight to him
// and filters nothing: all five clients stay listed, in document order.
TEST_F(TabbedPickerTest, DocumentReadPositionsTheDocumentTabOnItsClient) {
    execute("UPDATE Clientes SET DOC_NRO = ID_CLIENTE * 1000");
    client_selection::set_client_readers({.chip = {}, .credential = {}, .document = [](datos::Field& number) {
                                              number.set(rt::Value(12000));
                                              return std::uint8_t{0};
                                          }});
    Outcome r = pick("tab ?SBus 11\npress ?Lector2D\nsnapshot\npress ?Cancelar");
    client_selection::set_client_readers({});
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(names(r), Shots{"Carla|Elena|Alba|>Bruno|Dario"});
    bool copied = false;
    // Gathers over all clipboard events, so the copied number may come at any point among them.
    for (const auto& c : of_kind(r.events, "clipboard")) copied |= c["text"] == "12000";
    EXPECT_TRUE(copied);
}

// Carla, Dario and the inactive Alba are Empresa in zone Norte; Elena and Bruno are Socio in zone
// Sur and are made inactive. Only Carla and Dario can then appear on these tabs, and choosing Sur
// has to leave the list empty instead of falling back to an unfiltered one.
TEST_F(TabbedPickerTest, FilterTabsListTheActiveClientsByTypeAndOfTheChosenZone) {
    execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (1, 'Socio'), (2, 'Empresa')");
    execute("INSERT INTO TAB_ZONAS (ID_ZONA, DESCRIPCION) VALUES ('N', 'Norte'), ('S', 'Sur')");
    execute("UPDATE Clientes SET ID_TIPO_CLI = 2, ID_ZONA = 'N' WHERE ID_CLIENTE IN (3, 7, 1234)");
    execute("UPDATE Clientes SET ID_TIPO_CLI = 1, ID_ZONA = 'S' WHERE ID_CLIENTE IN (5, 12)");
    execute("UPDATE Clientes SET ACTIVO = 0 WHERE ID_CLIENTE IN (5, 12)");
    // Row 1 of the type list is expected to be Empresa although its id is 2, so the rows there
    // don't follow the ids. In the zone list row 1 is Norte and row 2 is Sur.
    Outcome r = pick("tab ?CurrentTab 2\nsnapshot\npress ?ElegirTipo\nselect ?List 1\npress ?Elegir\nsnapshot\n"
                     "tab ?SFil 2\npress ?ElegirZona\nselect ?List 1\npress ?Elegir\nsnapshot\n"
                     "press ?ElegirZona\nselect ?List 2\npress ?Elegir\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    Shots shown;
    // The type and zone lists are windows of their own, so snapshots are kept only if they belong
    // to the tabbed picker.
    for (const auto& s : of_kind(r.events, "snapshot"))
        if (s["procedure"] == "Clientes:Elegir:Tabs")
            shown.push_back(column(s, 2) + " " + scripted::control(s, "?CLIT:DESCRIPCION")["text"].get<std::string>() +
                            "/" + scripted::control(s, "?TZON:DESCRIPCION")["text"].get<std::string>());
    // The list joins the type and the zone, so beside the buttons stand those of the highlighted
    // client, which are the chosen ones while the list is in their range.
    EXPECT_EQ(shown, (Shots{">Carla|Dario Empresa/Norte",   // by type, active only: no range
                            ">Carla|Dario Empresa/Norte",
                            ">Carla|Dario Empresa/Norte",   // zone Norte, Alba inactive
                            " Empresa/Sur"}));              // a zone without active clients: empty
}

}  // namespace
