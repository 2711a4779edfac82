// The printed forms of a client: marks kept in set 703, printings of the highlighted type, and one
// printing per marked type.
#include "clients/forms/printed_forms.h"

#include <mutex>
#include <string>
#include <vector>

#include "clients/calls.h"
#include "clients/tests/clients_fixture.h"
#include "outside/datos/tables/clients.h"
#include "reference/families/tag_browse.h"

namespace {

using scripted::column;
using scripted::of_kind;

// Opens the forms window on client 40 and records each print call instead of producing paper.
// SetUp stores two types meant for clients and one that is not, plus earlier printings for two
// clients, so that both lists have something to leave out. The marks live in a store outside the
// window, so they are cleared before and after each test.
class PrintedForms : public ClientsTest {
protected:
    std::mutex mutex;
    std::vector<std::string> printed;
    reference::TagSet marks{datos::TagStore::Posm, 703};

    void SetUp() override {
        ClientsTest::SetUp();
        marks.clear();
        execute("INSERT INTO TAB_FORMULARIOS_TIPOS (ID_FORM, DESCRIPCION, FLAG_CLIENTES) VALUES "
                "('ALTA', 'Alta de socio', 1), ('BAJA', 'Baja', 1), ('PROV', 'Proveedor', 0)");
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL) VALUES (40, 'Paz, Tomás'), (41, 'Otro')");
        execute("INSERT INTO Clientes_Form (ID_CLIENTE, ORDEN, ID_FORM, FECHA, NOTA) VALUES "
                "(40, 1, 'ALTA', '2026-01-02 10:00:00', 'primera'), (40, 2, 'ALTA', '2026-02-03 11:30:00', 'segunda'), "
                "(41, 1, 'BAJA', '2026-02-04 09:00:00', 'de otro')");
        CLI.clear();
        CLI.ID_CLIENTE = 40;
        // The hook notes the procedure called together with the type and client in the FORT and
        // CLI buffers at that moment, giving entries such as CLIENTE:FORM:RPT@F ALTA 40. It shows
        // that the buffers were positioned before the call.
        clients::set_call_hook([this](std::string_view name, std::vector<rt::Value>&) {
            std::lock_guard lock(mutex);
            printed.push_back(std::string(name) + " " + std::string(rt::clip(std::string_view(FORT.ID_FORM))) + " " +
                              std::to_string(static_cast<std::int32_t>(CLI.ID_CLIENTE)));
            return true;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to be removed before the fixture is destroyed.
        clients::set_call_hook(nullptr);
        marks.clear();
        ClientsTest::TearDown();
    }
};

TEST_F(PrintedForms, EveryMarkedClientFormIsPrintedOnceForTheClient) {
    // Baja is marked first and Alta second, yet the expected printings come in order of type, not
    // of marking.
    const auto r = scripted::run(0,
                                 "snapshot\nselect ?BROWSE:1 2\nsnapshot\npress ?TAGONE\nselect ?BROWSE:1 1\npress ?TAGONE\n"
                                 "press ?IMPRIMIR\n",
                                 Cliente_Formularios);
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    // Only types meant for clients; below, the printings of the highlighted type, oldest first.
    EXPECT_EQ(column(shots[0], 2, "?BROWSE:1"), ">Alta de socio|Baja");
    EXPECT_EQ(column(shots[0], 2, "?LIST"), "primera|segunda");
    EXPECT_EQ(column(shots[0], 1, "?LIST"), "10:00:00|11:30:00");
    EXPECT_EQ(column(shots[1], 2, "?LIST"), "");   // "Baja" was printed for another client only
    EXPECT_EQ(printed, (std::vector<std::string>{"CLIENTE:FORM:RPT@F ALTA 40", "CLIENTE:FORM:RPT@F BAJA 40"}));
    EXPECT_EQ(marks.count(), 2);   // the marks outlive the window
}

TEST_F(PrintedForms, MarksKeptAtTheOpeningQuestionArePrintedAndClearedOnesAreNot) {
    marks.mark(rt::Value("BAJA"));
    marks.mark(rt::Value("PROV"));   // a type no longer meant for clients still prints once marked
    // Marks found at the opening raise a question about clearing them; answer 2 keeps them and
    // answer 1, in the second run, clears them.
    auto r = scripted::run(0, "answer 2\npress ?IMPRIMIR\n", Cliente_Formularios);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r).front(), "Desea borrar los registros seleccionados?");
    EXPECT_EQ(printed, (std::vector<std::string>{"CLIENTE:FORM:RPT@F BAJA 40", "CLIENTE:FORM:RPT@F PROV 40"}));
    // The recorded calls are emptied so that the second run is judged alone; the marks are left,
    // since they make the question appear again.
    printed.clear();
    r = scripted::run(0, "answer 1\npress ?IMPRIMIR\n", Cliente_Formularios);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(marks.count(), 0);
}

}  // namespace
