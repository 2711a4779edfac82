/*
 * Drives Dbg_Traza, the trace call, with different Glo.Dbg_ settings and checks what reaches the
 * clipboard, the debug output, the trace window and the log file. A line has to pass the master
 * switch and the categories, may get a date and time in front, and is then handed to the targets
 * that are switched on; lines about a pending error can follow it. The fixture supplies an empty
 * current directory, a clock the test can move, a scripted screen and two listeners that collect
 * what was written. Settings, clipboard and current directory outlive a test, so SetUp starts from
 * known values and TearDown undoes what would disturb the next one.
 */
#include "core/services/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "core/tests/scripted_display.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/reference.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace {

namespace fs = std::filesystem;

// Every setting back to its start value.
void reset_settings() {
    for (auto* flag : {&Glo.Dbg_ActivarDbg, &Glo.Dbg_WinDebug, &Glo.Dbg_Fecha, &Glo.Dbg_Hora, &Glo.Dbg_ErroresRuntime,
                       &Glo.Dbg_ErroresMotor, &Glo.Dbg_Pantalla, &Glo.Dbg_Clip, &Glo.Dbg_Archivo})
        *flag = 0;
    // 255 lets through the category-0 lines that a plain Dbg_Traza call writes; other values used
    // in these tests, such as 4, 5 and 7, shut them out.
    for (auto* cat : {&Glo.Dbg_Categoria, &Glo.Dbg_CatPantalla, &Glo.Dbg_CatArchivo}) *cat = 255;
    // The first line written to the file stores a dated name here, so without this reset a later
    // test would go on with an earlier test's file.
    Glo.Dbg_NombreArchivo = "";
}

// Gives each test its own run of the trace service. The clock and both listeners capture this
// object, so TearDown must unhook them before the members they use are destroyed.
class TraceTest : public ::testing::Test {
protected:
    static void turn_on(std::initializer_list<rt::Shared<std::uint8_t>*> flags) {
        for (auto* f : flags) *f = 1;
    }

    // Taken while the fixture is being built, before SetUp changes the directory, so TearDown has
    // the way back.
    fs::path previous_dir = fs::current_path();
    fs::path dir;
    // The installed clock reads this member at every call: assigning to it moves the time for the
    // next trace line.
    core::TraceStamp now{rt::date_of(2024, 3, 5), rt::time_of(17, 41, 7)};
    std::vector<std::string> debug_output, heard;
    std::mutex heard_mutex;   // listeners run on every writing thread
    int debug_id = 0, trace_id = 0;
    ScriptedDisplay screen;

    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, which is why anything left there is removed first.
        dir = fs::temp_directory_path() / ("trace_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        // Must come before the master switch is set, because it switches that off as well.
        reset_settings();
        Glo.Dbg_ActivarDbg = 1;
        // A leftover error would add lines of its own in tests that turn the error flags on.
        rt::clear_error();
        rt::set_clipboard("");
        core::set_trace_clock([this] { return now; });
        debug_id = core::add_debug_output_listener([this](std::string_view s) { debug_output.emplace_back(s); });
        trace_id = core::add_trace_listener([this](const core::TraceLine& l) {
            std::lock_guard lock(heard_mutex);
            heard.push_back(l.text);
        });
    }
    void TearDown() override {
        core::remove_debug_output_listener(debug_id);
        core::remove_trace_listener(trace_id);
        core::set_trace_clock({});
        reset_settings();
        rt::clear_error();
        // The process has to step out of the directory before it is deleted; otherwise later
        // relative paths would start from a directory that is gone.
        fs::current_path(previous_dir);
        fs::remove_all(dir);
    }

    // The file's lines, each without its CR LF.
    static std::vector<std::string> lines_of(const fs::path& file) {
        // Binary mode leaves the CR LF pairs as they were written, and the search below depends on
        // them.
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        std::vector<std::string> out;
        // Only text closed by CR LF counts as a line: "a\r\n\r\nb" gives "a" and an empty line,
        // and the unfinished "b" is dropped.
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(text.substr(at, end - at));
        return out;
    }
};

TEST_F(TraceTest, MasterSwitchOffReachesNoTargetButListenersHearTheCall) {
    turn_on({&Glo.Dbg_WinDebug, &Glo.Dbg_Pantalla, &Glo.Dbg_Clip, &Glo.Dbg_Archivo, &Glo.Dbg_ErroresRuntime});
    Glo.Dbg_ActivarDbg = 0;
    // With the runtime-error flag on, this pending error would produce a second line if the master
    // switch did not stop it; the listener too hears just the caller's text.
    rt::set_error(rt::kRecordNotFound);
    Dbg_Traza("Ingreso al Procedimiento: Clientes:Ficha");
    EXPECT_EQ(rt::clipboard(), "");
    EXPECT_TRUE(debug_output.empty());
    EXPECT_TRUE(screen.opened.empty());
    EXPECT_EQ(Glo.Dbg_NombreArchivo.get(), "");
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(heard, std::vector<std::string>{"Ingreso al Procedimiento: Clientes:Ficha"});
}

TEST_F(TraceTest, DateAndTimeGoInFrontWhenAsked) {
    Glo.Dbg_Clip = 1;
    const struct {
        int fecha, hora;
        rt::Time time;
        const char* expected;
    } cases[] = {
        {0, 0, rt::time_of(17, 41, 7), "Ingreso a la Ventana    : P31"},
        {0, 1, rt::time_of(17, 41, 7), "17:41:07 - Ingreso a la Ventana    : P31"},
        {1, 0, rt::time_of(17, 41, 7), "05-03-2024 - Ingreso a la Ventana    : P31"},
        {1, 1, rt::time_of(17, 41, 7), "05-03-2024 - 17:41:07 - Ingreso a la Ventana    : P31"},
        {0, 1, rt::time_of(9, 5, 3), "9:05:03 - Ingreso a la Ventana    : P31"},   // hour not zero-filled
    };
    for (const auto& c : cases) {
        Glo.Dbg_Fecha = static_cast<std::uint8_t>(c.fecha);
        Glo.Dbg_Hora = static_cast<std::uint8_t>(c.hora);
        now.time = c.time;
        // The blanks at the end are passed on purpose: no expected text has them, so they must be
        // clipped. Each call replaces the clipboard, so every case sees its own line alone.
        Dbg_Traza("Ingreso a la Ventana    : P31   ");
        EXPECT_EQ(rt::clipboard(), c.expected);
    }
}

TEST_F(TraceTest, TheFirstLineNamesTheDailyFileWhichStaysPastMidnight) {
    turn_on({&Glo.Dbg_Archivo, &Glo.Dbg_Hora});
    Dbg_Traza("antes");
    // The name is the date as yymmdd, 5 March 2024 giving 240305. It is stored with a backslash,
    // yet the file is found below directly in the test directory, so the backslash works as a
    // separator and not as part of the file name.
    EXPECT_EQ(Glo.Dbg_NombreArchivo.get(), ".\\240305.LOG");
    // Five seconds past midnight of the next day: the time in front follows the clock while the
    // stored name stays.
    now = {rt::date_of(2024, 3, 6), rt::time_of(0, 0, 5)};
    Dbg_Traza("después");
    EXPECT_EQ(lines_of(dir / "240305.LOG"), (std::vector<std::string>{"17:41:07 - antes", "0:00:05 - después"}));
    EXPECT_FALSE(fs::exists(dir / "240306.LOG"));

    // A name the user chose is used as it stands.
    Glo.Dbg_NombreArchivo = (dir / "mio.txt").string();
    Dbg_Traza("propio");
    EXPECT_EQ(lines_of(dir / "mio.txt"), (std::vector<std::string>{"0:00:05 - propio"}));
}

TEST_F(TraceTest, BarsBreakLinesInTheWindowAndBecomeBlanksElsewhere) {
    turn_on({&Glo.Dbg_Archivo, &Glo.Dbg_Clip, &Glo.Dbg_Pantalla});
    std::string shown;
    // The text is copied while the window is open, since the window cannot be examined once
    // Dbg_Traza has returned.
    screen.look([&](rt::Window& w) { shown = w.find("?LOC:MSG_PANTALLA")->screen; }).press("?Continuar");
    Dbg_Traza("uno|dos");
    EXPECT_EQ(shown, "uno\r\ndos");
    EXPECT_EQ(rt::clipboard(), "uno dos");

    Glo.Dbg_Pantalla = 0;
    Dbg_Traza("tres|cuatro");
    // The file gets a blank for the bar only when the window showed the same line. With the window
    // off, "tres|cuatro" arrives with its bar intact.
    EXPECT_EQ(lines_of(dir / "240305.LOG"), (std::vector<std::string>{"uno dos", "tres|cuatro"}));
    EXPECT_EQ(screen.opened.size(), 1u);
}

TEST_F(TraceTest, LongTextsAreCutToEachTargetsSize) {
    turn_on({&Glo.Dbg_Archivo, &Glo.Dbg_WinDebug});
    // 300 fits the debug output but not the file, 600 fits neither, and 498 leaves room for just
    // one of the two line-end characters.
    const std::string t300(300, 'a'), t600(600, 'b'), t498(498, 'c');
    Dbg_Traza(t300);
    Dbg_Traza(t600);
    Dbg_Traza(t498);
    EXPECT_EQ(lines_of(dir / "240305.LOG"),
              (std::vector<std::string>{std::string(250, 'a'), std::string(250, 'b'), std::string(250, 'c')}));
    // The debug output takes 499 characters, line end included. 300 + 2 = 302 fits whole; 600 is
    // cut to 499 with no line end left; 498 + 2 = 500 is one too many, so the CR stays and the LF
    // is lost.
    EXPECT_EQ(debug_output, (std::vector<std::string>{t300 + "\r\n", std::string(499, 'b'), t498 + "\r"}));
}

TEST_F(TraceTest, ErrorLinesFollowTheCallersLineUnlessTheFileTookIt) {
    turn_on({&Glo.Dbg_Clip, &Glo.Dbg_WinDebug, &Glo.Dbg_ErroresRuntime, &Glo.Dbg_ErroresMotor, &Glo.Dbg_Fecha});
    rt::set_error(rt::kFileSystemError, "2627", "UNIQUE constraint failed");
    Dbg_Traza("grabando");
    // An error line carries its own CR LF and the debug output adds another, hence the doubled
    // pair. The clipboard adds none, and keeps only the last line because each write replaces the
    // one before.
    EXPECT_EQ(debug_output, (std::vector<std::string>{
                                "05-03-2024 - grabando\r\n",
                                "QZ-Error: 90-File System Error-\r\n\r\n",   // no prefix on error lines
                                "Motor-Error: 2627-UNIQUE constraint failed-File System Error\r\n\r\n",
                            }));
    EXPECT_EQ(rt::clipboard(), "Motor-Error: 2627-UNIQUE constraint failed-File System Error\r\n");
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);   // the caller's error is left as it was

    // With the file taking the caller's line the call ends there.
    debug_output.clear();
    // The error is still pending and both error flags are still on, so the single line expected
    // below shows that the file target alone ends the call.
    Glo.Dbg_Archivo = 1;
    Dbg_Traza("otra");
    EXPECT_EQ(debug_output, std::vector<std::string>{"05-03-2024 - otra\r\n"});
    EXPECT_EQ(lines_of(dir / "240305.LOG"), std::vector<std::string>{"05-03-2024 - otra"});
}

TEST_F(TraceTest, RuntimeErrorLineNamesTheTableThatRaisedIt) {
    turn_on({&Glo.Dbg_WinDebug, &Glo.Dbg_ErroresRuntime});
    // The failed fetch leaves error 37 together with the table's name, and the trace line takes
    // both from the error state.
    Access_TAB_TEL_TIPOS.TryFetch(TTEL_PORID);   // the table was never opened
    Dbg_Traza("leyendo");
    EXPECT_EQ(debug_output, (std::vector<std::string>{"leyendo\r\n",
                                                      "QZ-Error: 37-File Not Open-TAB_TEL_TIPOS\r\n\r\n"}));
}

TEST_F(TraceTest, CategoryFiltersTheCallersLineButNotTheErrorLines) {
    turn_on({&Glo.Dbg_Clip, &Glo.Dbg_WinDebug, &Glo.Dbg_Archivo, &Glo.Dbg_ErroresRuntime});
    // Category 5 refuses the caller's category-0 line for all targets, which leaves only error
    // lines to be seen.
    Glo.Dbg_Categoria = 5;
    Dbg_Traza("sin error");   // nothing pending: nothing at all
    EXPECT_TRUE(debug_output.empty());
    EXPECT_FALSE(fs::exists(dir / "240305.LOG"));

    rt::set_error(rt::kRecordNotFound);
    Dbg_Traza("con error");
    EXPECT_EQ(debug_output, std::vector<std::string>{"QZ-Error: 35-Record Not Found-\r\n\r\n"});
    EXPECT_EQ(rt::clipboard(), "QZ-Error: 35-Record Not Found-\r\n");
    // The error line's own CR LF is followed by the one the file adds, so it reads back as the
    // text and an empty line.
    EXPECT_EQ(lines_of(dir / "240305.LOG"), (std::vector<std::string>{"QZ-Error: 35-Record Not Found-", ""}));

    // The file's own category keeps the error line out of it.
    Glo.Dbg_CatArchivo = 7;
    Dbg_Traza("con error");
    // Still the two lines of the previous call, while the debug output below has grown from one
    // entry to two.
    EXPECT_EQ(lines_of(dir / "240305.LOG").size(), 2u);
    EXPECT_EQ(debug_output.size(), 2u);
}

TEST_F(TraceTest, AFileThatCannotBeWrittenIsReportedAtEveryCall) {
    fs::create_directories(dir / "carpeta");
    // One case for each stage that can fail: creating the file, opening it, and writing to it.
    // /dev/full is a Linux device that opens normally and then refuses the data for lack of space.
    const struct {
        std::string name;
        std::string text;
    } cases[] = {
        {"./falta/x.LOG", "Error al crear el archivo: ./falta/x.LOG|Path Not Found"},
        {"carpeta", "Error al abrir el archivo:carpeta|"},   // a folder opens for no writing
        {"/dev/full", "Error al escribir en el archivo: /dev/full|"},
    };
    Glo.Dbg_Archivo = 1;
    for (const auto& c : cases) {
        Glo.Dbg_NombreArchivo = c.name;
        screen.messages.clear();
        // Two calls for each name, because a failure must not be remembered: the second has to try
        // again and show its own box.
        Dbg_Traza("uno");
        Dbg_Traza("dos");
        ASSERT_EQ(screen.messages.size(), 2u) << c.name;
        for (const auto& m : screen.messages) {
            // Only the start is compared, as the reason after the bar is left open in the last two
            // cases.
            EXPECT_TRUE(m.text.starts_with(c.text)) << m.text;
            EXPECT_EQ(m.caption, "ERROR");
            EXPECT_EQ(m.icon, rt::Icon::Exclamation);
        }
    }
}

TEST_F(TraceTest, TheTraceWindowWaitsForContinuarAndItsControlsChangeTheSettingsAtOnce) {
    // The window is handled before the file is written, and the file flag is read after it closes;
    // the test relies on that order.
    turn_on({&Glo.Dbg_Pantalla, &Glo.Dbg_Archivo});
    int focus = 0, continuar = 0;
    screen.look([&](rt::Window& w) {
              focus = w.focus();
              continuar = w.find("?Continuar")->number;
          })
        .press("?Glo:Dbg_Archivo")   // the file is switched off for this very line
        .type("?Glo:Dbg_CatPantalla", "4")
        .press("?Continuar");
    Dbg_Traza("mensaje");
    EXPECT_EQ(screen.opened, std::vector<std::string>{"Mensaje al Usuario"});
    EXPECT_EQ(focus, continuar);
    EXPECT_EQ(Glo.Dbg_Archivo.get(), 0);
    EXPECT_EQ(Glo.Dbg_CatPantalla.get(), 4);
    EXPECT_FALSE(fs::exists(dir / "240305.LOG"));

    // Category 4 no longer takes category-0 lines: the window stays shut.
    Dbg_Traza("otro");
    // The script holds no more inputs here, so the count also proves that the second call did not
    // wait for one.
    EXPECT_EQ(screen.opened.size(), 1u);
    EXPECT_EQ(screen.starved, 0);
}

TEST_F(TraceTest, SettingsWindowKeepsChangesOnlyWhenAccepted) {
    screen.press("?Glo:Dbg_Clip").type("?Glo:Dbg_NombreArchivo", "traza.log").press("?Cancelar");
    L_DEBUG_CONFIG();
    EXPECT_EQ(Glo.Dbg_Clip.get(), 0);
    EXPECT_EQ(Glo.Dbg_NombreArchivo.get(), "");

    // The same inputs as before, plus a category, now end in the accepting button. The first press
    // must have been undone, or this one would switch the clipboard flag off again.
    screen.press("?Glo:Dbg_Clip").type("?Glo:Dbg_NombreArchivo", "traza.log").type("?Glo:Dbg_Categoria", "9")
        .press("?Aceptar");
    L_DEBUG_CONFIG();
    EXPECT_EQ(Glo.Dbg_Clip.get(), 1);
    EXPECT_EQ(Glo.Dbg_NombreArchivo.get(), "traza.log");
    EXPECT_EQ(Glo.Dbg_Categoria.get(), 9);
    EXPECT_EQ(Glo.Dbg_ActivarDbg.get(), 1);   // untouched settings keep their values
}

TEST_F(TraceTest, ThreadsWritingAtOnceLoseNoLine) {
    Glo.Dbg_Archivo = 1;
    // Gives 8 x 200 = 1600 lines, each with a text of its own made from the thread and line
    // numbers.
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Dbg_Traza("hilo " + std::to_string(t) + " línea " + std::to_string(i));
        });
    for (auto& w : writers) w.join();
    auto lines = lines_of(dir / "240305.LOG");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // The count alone would miss one line written twice in place of another that was lost; with
    // distinct texts, the set shows it.
    std::set<std::string> distinct(lines.begin(), lines.end());
    EXPECT_EQ(distinct.size(), lines.size());
    EXPECT_TRUE(distinct.count("hilo 7 línea 199"));
    EXPECT_TRUE(screen.messages.empty());
    // Read without the mutex, which is fine because all the writers have been joined.
    EXPECT_EQ(heard.size(), lines.size());
}

}  // namespace
