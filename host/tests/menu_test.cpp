// The frame's menu: each procedure under its window's title, record forms left to their lists, and
// the client forms it offers save what they add.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/exports/program.h"
#include "host/host.h"
#include "host/seed.h"
#include "core/services/parameters.h"
#include "outside/datos/tables/clients.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

using nlohmann::json;

// Google Test builds a new fixture object for each case, so db_ is constructed again every time
// and the rows one case adds are not in the counts of the next.
class HostMenu : public ::testing::Test {
protected:
    TempDb db_{host::create_demo_database};
    void SetUp() override { db_.connection(); }

    // The export run on the demo database as its menu entry runs it; the transcript.
    json run(const core::ExportEntry& e, const std::string& script = {}) {
        // The entry goes through the same command line parser as a call typed in a shell, with the
        // database path as an option. A request of zero in the entry leaves the request as the
        // parser set it.
        core::Command c = core::parse_command_line({"call", e.e.name, "--db", db_.path()});
        if (e.e.request) c.request = e.e.request;
        if (!script.empty()) {
            c.script_path = db_.dir() + "/script.txt";
            // The stream is a temporary, destroyed at the end of this statement. That flushes and
            // closes the script before run_program is given its path.
            std::ofstream(c.script_path) << script;
        }
        std::ostringstream out, err;
        core::run_program(c, out, err);
        // A run that wrote nothing gives a null JSON value, because parsing empty text would
        // throw.
        return out.str().empty() ? json() : json::parse(out.str());
    }
    static std::vector<const core::ExportEntry*> offered() {
        std::vector<const core::ExportEntry*> out;
        for (const core::ExportEntry* e : core::exports())
            if (host::offered(*e)) out.push_back(e);
        return out;
    }
    // Matches keep the order of the transcript, so the first element is the earliest event of that
    // kind.
    static std::vector<json> of_kind(const json& transcript, const char* kind) {
        std::vector<json> out;
        for (const json& e : transcript["events"])
            if (e["kind"] == kind) out.push_back(e);
        return out;
    }
};

TEST_F(HostMenu, NamesEachProcedureByTheTitleOfTheWindowItOpens) {
    // Without this floor an empty list would skip the loop and the case would pass having checked
    // nothing.
    ASSERT_GE(offered().size(), 40u);
    for (const core::ExportEntry* e : offered()) {
        SCOPED_TRACE(e->e.name);
        const json transcript = run(*e);
        // Only the first window opened has to carry the entry's title; windows opened after it are
        // not compared.
        const auto opened = of_kind(transcript, "open");
        ASSERT_FALSE(opened.empty()) << transcript.dump();
        EXPECT_EQ(opened[0]["title"], e->e.title);
        for (const json& m : of_kind(transcript, "message"))
            EXPECT_EQ(m["text"].get<std::string>().find("no atiende el pedido"), std::string::npos) << m.dump();
    }
}

TEST_F(HostMenu, LeavesOutRecordFormsProceduresWithoutAWindowAndThoseThatTakeArguments) {
    std::vector<std::string> texts;
    bool picker = false;
    // The callback does nothing because the entries are only read here, not chosen.
    for (const desktop::MenuEntry& e : host::procedure_menu([](const std::string&) {})) {
        texts.push_back(e.text);
        picker |= e.group == "Tablas de referencia" && e.text == "Elegir tipo telefono";
    }
    EXPECT_TRUE(picker);
    // The menu holds one entry for each offered export and two more that come from no export: with
    // 40 offered, 42 texts are expected.
    EXPECT_EQ(texts.size(), offered().size() + 2) << "and the client records";
    for (const char* name : {"CLIENTES:FICHA@F", "CLIENTES:FICHA:RED@F", "CLIENTES:FICHA:TIPO@F",
                             "CLIENTES_HORARIOS_COB:FICHA@F", "TAB_PROVINCIAS:FICHA@F", "TAB_LOCALIDADES:FICHA@F",
                             "CLIENTE:FORMULARIOS@F", "CLI2:CARGARDIR@F", "MOLTRA:INIT@F10ERRORCLASS8INICLASS",
                             "MOLTRA:KILL@F", "IGUALAR:SIGNO@Fsd", "CLIENTES_SUC:ELEGIR@Fl", "SUC:ELEGIR:GLOBAL@F"}) {
        const core::ExportEntry* e = core::find_export(name);
        // The name must still be found as an export. A misspelt or renamed one stops the case
        // here, before the null pointer is dereferenced.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_FALSE(host::offered(*e)) << name;
    }
    // Twins over an alias share a title: the procedure's name tells them apart.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Elegir un Pais (TAB_PAISES2:ELEGIR)"), 1);
    // adjacent_find compares neighbours only, so equal texts have to be brought together by
    // sorting first.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "two entries read alike";
}

TEST_F(HostMenu, EveryClientFormItOffersSavesTheClientItAdds) {
    // Counts by the same surname the script types, reading the table again at each call.
    auto clients = [this] { return db_.connection().first_row("SELECT COUNT(*) FROM Clientes WHERE APELLIDO = 'Menú'").at(0).integer(); };
    int forms = 0;
    for (const core::ExportEntry* e : offered()) {
        if (e->e.title != "Ficha del Cliente") continue;
        SCOPED_TRACE(e->e.name);
        ++forms;
        // Taken anew for each form because they all write to one database: the first goes from 0
        // to 1, the second from 1 to 2.
        const long long before = clients();
        // The form that asks for the kind of person needs one.
        const bool asks_kind = std::string(e->e.name).find("FICHA:RED") != std::string::npos;
        // For a procedure with FICHA:RED in its name the radio press comes first; the others start
        // at the surname. Both end by accepting the form.
        const json transcript =
            run(*e, std::string(asks_kind ? "press ?Radio:Humana\n" : "") + "type ?CLI:APELLIDO \"Menú\"\npress ?Aceptar\n");
        EXPECT_EQ(transcript["response"], 1) << transcript.dump();
        EXPECT_EQ(clients(), before + 1);
    }
    // Forms are picked by title, so a changed title would quietly leave them out of the loop; the
    // count catches that.
    EXPECT_EQ(forms, 2) << "the reduced form and the street form";
}

TEST_F(HostMenu, ClientsOpensTheFormOfThePickedClientAndNewClientAnEmptyOne) {
    const auto menu = host::procedure_menu([](const std::string&) {});
    ASSERT_GE(menu.size(), 2u);
    // Checks the order as well as the texts: the client entries are the first two of the menu. The
    // group is compared for the first one only.
    EXPECT_EQ(menu[0].group + "/" + menu[0].text + "," + menu[1].text, "Clientes/Clientes,Nuevo cliente");

    scripted::quiet_parameters();
    ASSERT_EQ(core::set_parameter("Cli_Elegir_Modo", "0"), "");
    // Joins the procedures of the opened windows, each followed by a semicolon, so one comparison
    // covers which windows opened, how many and in what order.
    auto opened = [](const scripted::Outcome& r) {
        std::string out;
        for (const auto& o : scripted::of_kind(r.events, "open")) out += o["procedure"].get<std::string>() + ";";
        return out;
    };
    // The first three lines act on the picker: change tab, type the id, choose. The snapshot comes
    // after the choice, so it shows the client form, where the typed 2 reads 000000002; the last
    // line then leaves that form.
    scripted::Outcome r = scripted::run(0, "tab ?SBus 3\ntype ?CLI:ID_CLIENTE \"2\"\npress ?Elegir\nsnapshot\npress ?Cancel\n",
                                        [] { host::client_records(false); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(opened(r), "Clientes:Elegir:Tabs;Clientes:Ficha;");
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").at(0), "?CLI:ID_CLIENTE")["text"], "000000002");

    r = scripted::run(0, "press ?Cancelar\n", [] { host::client_records(false); });
    EXPECT_EQ(opened(r), "Clientes:Elegir:Tabs;") << "a picker left without a client opens no form";

    // With true no picker comes first, so the script starts directly in the form.
    r = scripted::run(0, "snapshot\npress ?Cancel\n", [] { host::client_records(true); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(opened(r), "Clientes:Ficha;");
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").at(0), "?CLI:RAZON_SOCIAL")["text"], "");
}

}  // namespace
