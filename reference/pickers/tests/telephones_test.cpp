#include "reference/pickers/telephones.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/exports/exports.h"
#include "core/exports/transcript.h"
#include "core/services/parameters.h"
#include "display/headless/headless.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/reference.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

using core::Json;

std::vector<Json> of_kind(const Json& events, std::string_view kind) {
    std::vector<Json> out;
    for (const Json& e : events)
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

bool traced(const Json& events, const std::string& line) {
    for (const Json& e : of_kind(events, "trace"))
        if (e["text"] == line) return true;
    return false;
}

struct Outcome {
    Json events;
    std::string failure;
};

class TelTipos : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override {
        for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
            ASSERT_EQ(core::set_parameter(name, name == std::string("Idioma") ? "0" : ""), "");
    }
    void TearDown() override { GlobalRequest = 0; }

    // The picker opened with the request, on the headless display with the script.
    Outcome run(std::uint8_t request, std::string_view script) {
        std::string error;
        auto steps = headless::parse_script(script, error);
        EXPECT_TRUE(steps) << error;
        core::Transcript transcript;
        Outcome r;
        {
            headless::HeadlessDisplay display(steps ? std::move(*steps) : std::vector<headless::Step>{});
            GlobalRequest = request;
            Tab_Tel_Tipos_Elegir();
            rt::join_all();
            r.failure = display.finish();
        }
        r.events = transcript.events();
        return r;
    }
};

TEST_F(TelTipos, WindowShowsTheListTheSearchTabsAndTheButtons) {
    Outcome r = run(SelectRecord, "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    auto snapshots = of_kind(r.events, "snapshot");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["title"], "Elegir tipo telefono");
    EXPECT_EQ(snapshots[0]["procedure"], "Tab_Tel_Tipos:Elegir");
    EXPECT_EQ(snapshots[0]["focus"], 1) << "the list has the focus first";

    // Each tab's prompt and entry come right after it; the measuring control of the list's
    // auto-size comes last.
    std::vector<std::string> shown;
    for (const Json& c : snapshots[0]["controls"])
        shown.push_back(c["type"].get<std::string>() + " " + c["label"].get<std::string>() +
                        (c["type"] == "entry" || c["text"] == "" ? "" : " " + c["text"].get<std::string>()));
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "list ?List",
                         "button ?Elegir &Elegir",
                         "sheet ?CurrentTab",
                         "tab ?Tab:1 Por Descripción",
                         "prompt ?Prompt:1 Búsqueda Rápida :",
                         "entry ?TTEL:DESCRIPCION",
                         "tab ?Tab:2 (+)",
                         "prompt ?Prompt:2 Búsqueda Rápida :",
                         "entry ?TTEL:DESCRIPCION:2",
                         "tab ?Tab:3 Por Código",
                         "entry ?TTEL:ID_TIPO_TEL",
                         "button ?Cancelar Cancelar",
                         "string ",
                     }));

    const rt::ControlDecl& list = resources::P31_QUICKWINDOW.controls[0];
    EXPECT_EQ(list.msg, "Recorriendo Registros");
    std::string error;
    auto format = rt::parse_list_format(list.format, error);
    ASSERT_TRUE(format) << error;
    ASSERT_EQ(format->columns.size(), 2u);
    const rt::ListColumn& code = format->columns[0];
    const rt::ListColumn& text = format->columns[1];
    EXPECT_EQ(code.header, "Cód.");
    EXPECT_EQ(text.header, "Descripcion");
    EXPECT_EQ((std::vector<int>{code.width, code.indent, text.width, text.indent}), (std::vector<int>{49, 2, 80, 2}));
    EXPECT_EQ(code.align, rt::Align::Center);
    EXPECT_EQ(text.align, rt::Align::Left);
    EXPECT_EQ(text.header_align, rt::Align::Center);
    EXPECT_EQ(code.picture, "@s10");
    EXPECT_EQ(text.picture, "@s50");
    for (const rt::ListColumn* c : {&code, &text}) EXPECT_TRUE(c->resizable && c->right_border && c->underline);
}

TEST_F(TelTipos, CancelarAnswersCancelledWhenPickingAndCompletedOtherwise) {
    const struct {
        std::uint8_t request;
        int response;
    } cases[] = {{SelectRecord, RequestCancelled}, {0, RequestCompleted}, {ChangeRecord, RequestCompleted}};
    for (const auto& c : cases) {
        SCOPED_TRACE("request " + std::to_string(c.request));
        Outcome r = run(c.request, "press \"Cancelar\"");
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, c.response);
        auto closed = of_kind(r.events, "close");
        ASSERT_EQ(closed.size(), 1u) << r.events.dump(1);
        EXPECT_EQ(closed[0]["response"], c.response) << "the display tells the answer as the window closes";
    }
}

TEST_F(TelTipos, TracesItsEntryAndCtrlOneTellsItsName) {
    Outcome r = run(SelectRecord, "key Ctrl+1\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(traced(r.events, "Ingreso al Procedimiento: Tab_Tel_Tipos:Elegir")) << r.events.dump(1);
    EXPECT_TRUE(traced(r.events, "Ingreso a la Ventana    : Elegir tipo telefono"));

    const std::string text = "Procedimiento: Tab_Tel_Tipos:Elegir - Aplicación: MOLTRA";
    auto copied = of_kind(r.events, "clipboard");
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]["text"], text);
    auto boxes = of_kind(r.events, "message");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["text"], text + "|(copiado al portapapeles)");
    EXPECT_EQ(boxes[0]["caption"], "Datos del procedimiento actual");
    EXPECT_EQ(boxes[0]["icon"], "exclamation");
}

TEST_F(TelTipos, SearchEntriesEditTheTableBuffer) {
    Outcome r = run(SelectRecord, "type ?TTEL:DESCRIPCION \"cel\"\ntype ?TTEL:ID_TIPO_TEL \"A2\"\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(std::string_view(TTEL.DESCRIPCION), "cel");
    EXPECT_EQ(std::string_view(TTEL.ID_TIPO_TEL), "A2");
    TTEL.clear();
}

// The built program, as a person runs it from the shell.
TEST(TelTiposProgram, CallRunsThePickerOnItsScript) {
    const char* bin = std::getenv("MOLTRA_BIN");
    if (!bin) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
    ASSERT_NE(core::find_export("TAB_TEL_TIPOS:ELEGIR@F"), nullptr);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("moltra_teltipos_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "key Ctrl+1\npress \"Cancelar\"\n";

    const std::string command = std::string("'") + bin + "' call TAB_TEL_TIPOS:ELEGIR@F --request 4 --db '" +
                                (dir / "test.db").string() + "' --script '" + (dir / "script.txt").string() +
                                "' --param Idioma=0 --param LockTimeOut=7 --param Browse_Alto_Fila=0 2>'" +
                                (dir / "stderr.txt").string() + "'";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    const int status = pclose(pipe);
    std::ifstream err_file(dir / "stderr.txt");
    const std::string err((std::istreambuf_iterator<char>(err_file)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << err << out;

    const Json all = Json::parse(out);
    EXPECT_EQ(all["response"], RequestCancelled);
    const Json& events = all["events"];
    EXPECT_TRUE(traced(events, "Ingreso al Procedimiento: Tab_Tel_Tipos:Elegir")) << out;
    bool lock_timeout = false;
    for (const Json& e : of_kind(events, "sql")) lock_timeout |= e["text"] == "SET LOCK_TIMEOUT 7000";
    EXPECT_TRUE(lock_timeout) << out;
    auto copied = of_kind(events, "clipboard");
    ASSERT_EQ(copied.size(), 1u) << out;
    EXPECT_EQ(copied[0]["text"], "Procedimiento: Tab_Tel_Tipos:Elegir - Aplicación: MOLTRA");
    auto closed = of_kind(events, "close");
    ASSERT_EQ(closed.size(), 1u) << out;
    EXPECT_EQ(closed[0]["title"], "Elegir tipo telefono");
    EXPECT_EQ(closed[0]["response"], RequestCancelled);
}

}  // namespace
