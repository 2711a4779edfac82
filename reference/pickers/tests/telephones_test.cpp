/*
 * Checks the telephone type picker from its window layout to its use from the shell. TelTipos
 * opens it on an empty table to test focus, tracing, error messages and answers; TelTiposList adds
 * rows to test order, searches and picks. Both call the picker in this process on a headless
 * display and read the recorded events, and the last test runs the built program instead and reads
 * the same kind of events from its JSON output. The request, the answer and the TTEL buffer are
 * globals, so the fixtures reset the request and the buffer after each test.
 */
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
#include <utility>
#include <vector>

#include "core/exports/exports.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/reference.h"
#include "outside/db/connection.h"
#include "outside/runtime/list_format.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

using core::Json;
using scripted::column;
using scripted::control;
using scripted::of_kind;
using scripted::Outcome;
using scripted::traced;

class TelTipos : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override { scripted::quiet_parameters(); }
    // The request is a global that the picker reads, so it must not carry over into the next test.
    void TearDown() override { GlobalRequest = 0; }

    // The picker opened with the request, on the headless display with the script.
    Outcome run(std::uint8_t request, std::string_view script) {
        return scripted::run(request, script, Tab_Tel_Tipos_Elegir);
    }
};

TEST_F(TelTipos, TabMovesOnlyAmongTheControlsOfTheTabThatShows) {
    // The labels of the controls Tab stops at, from the list on, once round the window.
    auto round = [&](const std::string& before) {
        std::string script = before;
        // Four controls take the focus on this window. Six steps go once round and two further,
        // which shows that Tab comes back to the start in the same order.
        for (int i = 0; i < 6; ++i) script += "key Tab\nsnapshot\n";
        Outcome r = run(SelectRecord, script + "press ?Cancelar");
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns nothing and this
        // lambda returns the labels.
        EXPECT_EQ(r.failure, "");
        std::vector<std::string> focus;
        // A snapshot gives the focus as a control number only, so the label is found by matching
        // that number among its controls.
        for (const Json& snap : of_kind(r.events, "snapshot"))
            for (const Json& c : snap["controls"])
                if (c["number"] == snap["focus"]) focus.push_back(c["label"]);
        return focus;
    };
    // With no rows "&Elegir" is disabled: Tab passes it by.
    EXPECT_EQ(round(""), (std::vector<std::string>{"?CurrentTab", "?TTEL:DESCRIPCION", "?Cancelar", "?List",
                                                   "?CurrentTab", "?TTEL:DESCRIPCION"}));
    // With the third tab showing, the stop in the sheet is the code entry, and the description
    // entries of the hidden tabs are passed by.
    EXPECT_EQ(round("tab ?CurrentTab 3\n"), (std::vector<std::string>{"?CurrentTab", "?TTEL:ID_TIPO_TEL", "?Cancelar",
                                                                       "?List", "?CurrentTab", "?TTEL:ID_TIPO_TEL"}));
}

TEST_F(TelTipos, ADroppedTableIsShownNotAnEmptyList) {
    // Startup state belongs to the process, so it is reset before MOLTRA_INIT to start the same
    // way whichever tests ran earlier.
    startup::reset_for_tests();
    MOLTRA_INIT(nullptr, nullptr);
    // The table goes after startup and before the window opens, so the failure happens when the
    // picker opens the table.
    db.connection().execute("DROP TABLE TAB_TEL_TIPOS");
    Outcome r = run(SelectRecord, "press ?Cancelar");
    // Reset ahead of the assertions, because a failed ASSERT returns at once and would leave the
    // started state to later tests.
    startup::reset_for_tests();
    ASSERT_EQ(r.failure, "");
    auto boxes = of_kind(r.events, "message");
    ASSERT_FALSE(boxes.empty());
    const std::string text = boxes[0]["text"];
    EXPECT_EQ(boxes[0]["caption"], "Error");
    // rfind with position 0 can match only at the very start, so this is a test for "begins with"
    // that lets the database's own text follow.
    EXPECT_EQ(text.rfind("No se pudo abrir la tabla TAB_TEL_TIPOS.", 0), 0u) << text;
    // The database's own words.
    const bool firebird = db.settings().backend == db::Backend::Firebird;
    // The wording depends on the server, so the fragment is chosen by the backend the test
    // database uses.
    EXPECT_NE(text.find(firebird ? "Table unknown" : "no such table"), std::string::npos) << text;
}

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
    // Makes one line per control from its type, label and text. An entry's text is left out
    // because it is what the user typed and not part of the layout, and an empty text adds no
    // trailing blank. The order of the lines matters too, since the vectors are compared whole.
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

    // From here on the declaration of the window is read, not the snapshot: the list is its first
    // control, as in the lines above.
    const rt::ControlDecl& list = resources::P31_QUICKWINDOW->controls[0];
    EXPECT_EQ(list.msg, "Recorriendo Registros");
    std::string error;
    auto format = rt::parse_list_format(list.format, error);
    // The next lines dereference the parsed format, so the test has to stop here if it could not
    // be parsed; the same goes for the number of columns.
    ASSERT_TRUE(format) << error;
    ASSERT_EQ(format->columns.size(), 2u);
    const rt::ListColumn& code = format->columns[0];
    const rt::ListColumn& text = format->columns[1];
    EXPECT_EQ(code.header, "Cód.");
    EXPECT_EQ(text.header, "Descripcion");
    // Width and indent of both columns in one comparison, so a failure prints all four numbers
    // together.
    EXPECT_EQ((std::vector<int>{code.width, code.indent, text.width, text.indent}), (std::vector<int>{49, 2, 80, 2}));
    EXPECT_EQ(code.align, rt::Align::Center);
    EXPECT_EQ(text.align, rt::Align::Left);
    EXPECT_EQ(text.header_align, rt::Align::Center);
    EXPECT_EQ(code.picture, "@s10");
    EXPECT_EQ(text.picture, "@s50");
    for (const rt::ListColumn* c : {&code, &text}) EXPECT_TRUE(c->resizable && c->right_border && c->underline);
}

// Closing without a choice counts as cancelled only when the caller asked for a pick. With any of
// the other requests tried here the window was just looked at, and leaving it completes the call.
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
        // Exactly one close event, so the answer read below cannot belong to another window.
        ASSERT_EQ(closed.size(), 1u) << r.events.dump(1);
        EXPECT_EQ(closed[0]["response"], c.response) << "the display tells the answer as the window closes";
    }
}

TEST_F(TelTipos, TracesItsEntryAndCtrlOneTellsItsName) {
    Outcome r = run(SelectRecord, "key Ctrl+1\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(traced(r.events, "Ingreso al Procedimiento: Tab_Tel_Tipos:Elegir")) << r.events.dump(1);
    EXPECT_TRUE(traced(r.events, "Ingreso a la Ventana    : Elegir tipo telefono"));

    // The clipboard gets this text alone; the message box shows it followed by a note that it was
    // copied.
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

// ---- Picking and searching, on the types a fresh installation has and a few more ----

class TelTiposList : public TelTipos {
protected:
    // The base comes first, then the rows, which the base fixture leaves out so that its own tests
    // see an empty list.
    void SetUp() override {
        TelTipos::SetUp();
        for (const auto& [code, text] : kTypes)
            db.connection().execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)", {code, text});
    }
    void TearDown() override {
        // Picks and typed searches go through this global buffer, so it is emptied for the next
        // test.
        TTEL.clear();
        TelTipos::TearDown();
    }

    // The rows are picked to tell the rules apart: Celular, CELDA and Célula for capitals and
    // accents, Excelencia and Particular for a match in the middle of the text, Ñandú for a letter
    // outside ASCII, and the codes A1 and b2 for letters of either case after the digits.
    static constexpr std::pair<const char*, const char*> kTypes[] = {
        {"1", "Particular"}, {"2", "Celular"},    {"3", "Laboral"}, {"4", "Fax"},   {"5", "Mensajes"},
        {"6", "Excelencia"}, {"7", "CELDA"},      {"A1", "Radio"},  {"b2", "Beeper"},  {"8", "Ñandú"},
        {"9", "Célula"},
    };
};

TEST_F(TelTiposList, ElegirPutsTheChosenTypeInTheBufferAndAnswersCompleted) {
    // The same choice made with the button, a double click and Enter on the list; tab 3 lists by code.
    for (const char* choice : {"select ?List 2\npress \"&Elegir\"", "choose ?List 2", "select ?List 2\nkey Enter"}) {
        SCOPED_TRACE(choice);
        // Without this, the second and third ways of choosing could pass on the values left by the
        // first.
        TTEL.clear();
        // By code, row 2 is type 2, Celular. On the first tab row 2 would be CELDA, so the tab is
        // part of what is tested.
        Outcome r = run(SelectRecord, std::string("tab ?CurrentTab 3\n") + choice);
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        EXPECT_EQ(std::string_view(TTEL.ID_TIPO_TEL), "2");
        EXPECT_EQ(std::string_view(TTEL.DESCRIPCION), "Celular");
    }
}

// The search entry works on TTEL:DESCRIPCION, the same field the caller filled. Typing "cel" would
// leave it changed unless the picker put the caller's values back on cancelling.
TEST_F(TelTiposList, CancelarLeavesTheCallersBufferAsItWas) {
    TTEL.ID_TIPO_TEL = "5";
    TTEL.DESCRIPCION = "Mensajes";
    Outcome r = run(SelectRecord, "select ?List 3\ntype ?TTEL:DESCRIPCION \"cel\"\npress ?Cancelar");
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(std::string_view(TTEL.ID_TIPO_TEL), "5");
    EXPECT_EQ(std::string_view(TTEL.DESCRIPCION), "Mensajes");
}

TEST_F(TelTiposList, OpensOnTheFirstTabInDescriptionOrderWithElegirOnlyWhenPicking) {
    for (std::uint8_t request : {SelectRecord, std::uint8_t{0}}) {
        Outcome r = run(request, "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        const Json shot = of_kind(r.events, "snapshot").at(0);
        // The order ignores capitals and places é with e: CELDA, Célula, Celular. Ñandú stands
        // between Mensajes and Particular, with the letter N and not after Z. The searches are
        // stricter about accents than this order is.
        EXPECT_EQ(column(shot, 1), ">Beeper|CELDA|Célula|Celular|Excelencia|Fax|Laboral|Mensajes|Ñandú|Particular|Radio");
        // Hidden for request 0 and shown for SelectRecord, so the one list serves both for looking
        // and for picking.
        EXPECT_EQ(control(shot, "?Elegir")["hidden"], request != SelectRecord) << "request " << int(request);
    }
}

// Both description tabs work on one text. What is typed on either shows in both entries and
// filters both lists, and changing tabs changes only how it is matched.
TEST_F(TelTiposList, DescriptionTabsShareOneSearchTextBeginningOrAnywhere) {
    Outcome r = run(SelectRecord,
                    "type ?TTEL:DESCRIPCION \"cel\"\nsnapshot\n"
                    "tab ?CurrentTab 2\nsnapshot\n"
                    "tab ?CurrentTab 1\nsnapshot\n"
                    "tab ?CurrentTab 2\ntype ?TTEL:DESCRIPCION:2 \"LAR\"\nsnapshot\n"
                    "tab ?CurrentTab 1\nsnapshot\n"
                    "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    // The loop below uses one index for snapshots and expected rows, so a different count would
    // read past the table.
    ASSERT_EQ(shots.size(), 5u);
    // "cel" begins CELDA and Celular and is also inside Excelencia, so the second tab adds that
    // row. "LAR" is inside Celular and Particular but begins nothing, so the first tab then has no
    // rows.
    const struct {
        const char* rows;
        const char* text;
    } expected[] = {
        {">CELDA|Celular", "cel"},                  // begins with, whatever the capitals
        {">CELDA|Celular|Excelencia", "cel"},       // "(+)": anywhere, the same text
        {">CELDA|Celular", "cel"},
        {">Celular|Particular", "LAR"},             // typed on the "(+)" tab's own entry
        {"", "LAR"},                                // nothing begins with it
    };
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("snapshot " + std::to_string(i + 1));
        EXPECT_EQ(column(shots[i], 1), expected[i].rows);
        EXPECT_EQ(control(shots[i], "?TTEL:DESCRIPCION")["text"], expected[i].text);
        EXPECT_EQ(control(shots[i], "?TTEL:DESCRIPCION:2")["text"], expected[i].text);
    }
    EXPECT_TRUE(control(shots[4], "?Elegir")["disabled"]) << "an empty list has nothing to pick";
}

// "CEL" does not find Célula and "cél" finds nothing else, so é and e differ in a search. "nan"
// misses Ñandú while "ÑAN" finds it, so capitals are ignored for letters with marks as well.
TEST_F(TelTiposList, BeginningIgnoresCapitalsButNotAccents) {
    const struct {
        const char* typed;
        const char* rows;
    } cases[] = {{"CEL", ">CELDA|Celular"}, {"cél", ">Célula"}, {"ÑAN", ">Ñandú"}, {"nan", ""}, {"ra", ">Radio"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Outcome r = run(SelectRecord, std::string("type ?TTEL:DESCRIPCION \"") + c.typed + "\"\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(column(of_kind(r.events, "snapshot").at(0), 1), c.rows);
    }
}

// The whole description typed: as long as its column, the search still finds it.
TEST_F(TelTiposList, BeginningWithTheWholeDescriptionFindsIt) {
    // Plain ASCII on purpose: size counts bytes, and an accented letter in UTF-8 would make 50
    // bytes fewer than 50 characters.
    const std::string whole = "Celular de guardia de la sucursal del centro, 24 h";   // 50 characters
    ASSERT_EQ(whole.size(), 50u);
    db.connection().execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)", {"G", whole});
    Outcome r = run(SelectRecord, "type ?TTEL:DESCRIPCION \"" + whole + "\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(column(of_kind(r.events, "snapshot").at(0), 1), ">" + whole);
}

// Typing a code moves the highlight and does not filter. The codes run 1 to 9, then A1 and b2, and
// capitals are ignored, so "a" lands on A1 and "B" on b2. "4x" falls after 4 and lands on 5, and
// "zz", beyond every code, stays on the last row, b2.
TEST_F(TelTiposList, CodeTabMovesToTheFirstCodeAtOrAfterTheAcceptedEntry) {
    const struct {
        const char* typed;
        const char* highlighted;
    } cases[] = {{"3", "3"}, {"4x", "5"}, {"a", "A1"}, {"B", "b2"}, {"zz", "b2"}, {"9", "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Outcome r = run(SelectRecord, std::string("tab ?CurrentTab 3\ntype ?TTEL:ID_TIPO_TEL \"") + c.typed +
                                          "\"\nsnapshot\npress \"&Elegir\"");
        ASSERT_EQ(r.failure, "");
        const Json shot = of_kind(r.events, "snapshot").at(0);
        // The entry keeps what was typed even when the highlight is on another code, as with "4x"
        // and 5.
        EXPECT_EQ(control(shot, "?TTEL:ID_TIPO_TEL")["text"], c.typed) << "the code keeps its case";
        // Checked through a real pick: the buffer must hold the code of the highlighted row and
        // not the typed text.
        EXPECT_EQ(std::string_view(TTEL.ID_TIPO_TEL), c.highlighted) << "Elegir picks the row the code moved to";
    }
}

// The built program, as a person runs it from the shell, on the example script of docs/scripts.md.
TEST(TelTiposProgram, CallPicksWithTheExampleScript) {
    const char* bin = std::getenv("MOLTRA_BIN");
    if (!bin) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
    // Looks the name up in this process first, so a missing export is reported as such and not as
    // a failed run of the program.
    ASSERT_NE(core::find_export("TAB_TEL_TIPOS:ELEGIR@F"), nullptr);
    TempDb db([](db::Connection& c) {
        datos::create_schema(c);
        for (const auto& [code, text] : {std::pair{"1", "Particular"}, {"2", "Celular"}, {"3", "Laboral"},
                                         {"4", "Fax"}, {"5", "Mensajes"}})
            c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)", {code, text});
    });
    db.connection();   // creates the file before the program opens it
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that overlap from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("moltra_teltipos_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The stream has no name, so it is closed at the end of the statement and the script is
    // complete on disk before the program starts.
    std::ofstream(dir / "script.txt") << "key Ctrl+1\n"
                                         "tab ?CurrentTab 1\n"
                                         "type ?TTEL:DESCRIPCION \"Cel\"\n"
                                         "select ?List 1\n"
                                         "press \"&Elegir\"\n";

    // The command goes through a shell, so the paths stand in quotes. The error stream goes to a
    // file of its own: popen reads only standard output, which must hold nothing but the JSON
    // parsed below.
    const std::string command = std::string("'") + bin + "' call TAB_TEL_TIPOS:ELEGIR@F --request 4 --db '" +
                                db.path() + "' --script '" + (dir / "script.txt").string() +
                                "' --param Idioma=0 --param LockTimeOut=7 --param Browse_Alto_Fila=0 2>'" +
                                (dir / "stderr.txt").string() + "'";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    // Waits for the program to end. The result is a wait status and not the exit code, so
    // WIFEXITED is asked before WEXITSTATUS; a program ended by a signal fails there.
    const int status = pclose(pipe);
    std::ifstream err_file(dir / "stderr.txt");
    const std::string err((std::istreambuf_iterator<char>(err_file)), std::istreambuf_iterator<char>());
    // The error text has been read into memory by now, and removing the directory before the
    // assertions leaves nothing behind when one of them fails.
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << err << out;

    const Json all = Json::parse(out);
    EXPECT_EQ(all["response"], RequestCompleted);
    // Of the five rows only Celular begins with "Cel", so the first row of the filtered list is
    // code 2.
    EXPECT_EQ(all["buffers"]["TTEL:ID_TIPO_TEL"], "2") << out;
    EXPECT_EQ(all["buffers"]["TTEL:DESCRIPCION"], "Celular");
    const Json& events = all["events"];
    EXPECT_TRUE(traced(events, "Ingreso al Procedimiento: Tab_Tel_Tipos:Elegir")) << out;
    bool lock_timeout = false;
    // The frame's session statement for the server in use.
    const std::string sent = db.settings().backend == db::Backend::Firebird ? "SET TRANSACTION LOCK TIMEOUT 7"
                                                                             : "SET LOCK_TIMEOUT 7000";
    // One matching statement anywhere among the SQL events is enough, whatever else was sent
    // before or after it.
    for (const Json& e : of_kind(events, "sql")) lock_timeout |= e["text"] == sent;
    EXPECT_TRUE(lock_timeout) << out;
    auto copied = of_kind(events, "clipboard");
    ASSERT_EQ(copied.size(), 1u) << out;
    EXPECT_EQ(copied[0]["text"], "Procedimiento: Tab_Tel_Tipos:Elegir - Aplicación: MOLTRA");
    auto closed = of_kind(events, "close");
    ASSERT_EQ(closed.size(), 1u) << out;
    EXPECT_EQ(closed[0]["title"], "Elegir tipo telefono");
    EXPECT_EQ(closed[0]["response"], RequestCompleted);
}

}  // namespace
