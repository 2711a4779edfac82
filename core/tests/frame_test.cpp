#include "core/frame/frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/exports/transcript.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "core/tests/rows_text.h"
#include "core/tests/scripted_display.h"
#include "display/headless/headless.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/windows_list.h"
#include "outside/datos/xventanas_editor.h"
#include "outside/db/connection.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

using core::Json;

constexpr const char* kProcedure = "Prueba:Ventana";
constexpr long kDefault = -1;

rt::WindowDecl test_window() {
    rt::WindowDecl w;
    w.label = "PRUEBA$WINDOW";
    w.title = "Ventana de prueba";
    w.width = 200;
    w.height = 120;
    w.controls = {
        rt::list("?List").with_format("40L(2)|M~Código~@s10@").at(4, 4, 120, 60),
        rt::entry("?LOC:Codigo").with_use("LOC:Codigo").as_required().at(4, 70, 40, 10),
        rt::entry("?LOC:Nombre").with_use("LOC:Nombre").at(50, 70, 80, 10),
        rt::check("?LOC:Activo", "Activo").with_use("LOC:Activo").as_required().at(4, 84, 40, 10),
        rt::list("?Otra").with_format("40L(2)|M~Otra~@s10@").as_required().at(130, 4, 60, 60),
        rt::button("?Cancelar", "Cancelar").at(150, 100, 40, 14),
    };
    return w;
}
const rt::WindowDecl kWindow = test_window();

const core::FrameDesc kListWindow{
    .procedure = kProcedure,
    .window = &kWindow,
    .close_button = "?Cancelar",
    .first_field = "?List",
    .list = "?List",
    .tables = {&TAB_TEL_TIPOS},
};

// The same window without a list of its own: no measuring control joins its controls.
const core::FrameDesc kPlainWindow{
    .procedure = kProcedure,
    .window = &kWindow,
    .close_button = "?Cancelar",
    .first_field = "?Cancelar",
};

rt::Input input(rt::Input::Kind kind) {
    rt::Input in;
    in.kind = kind;
    return in;
}

// What a test asks of its frame and what the frame's hooks saw.
struct Probe {
    bool refuse = false;
    std::vector<std::string> seen{};
    std::function<void(core::ProcedureFrame&)> at_kill{};
};

class TestFrame : public core::ProcedureFrame {
public:
    TestFrame(const core::FrameDesc& frame, Probe* probe) : ProcedureFrame(frame), probe_(*probe) {}

protected:
    int OwnInit() override { return probe_.refuse ? classlib::kLevelFatal : ProcedureFrame::OwnInit(); }
    void InitBrowse() override {
        note("InitBrowse", std::string(Relate_TAB_TEL_TIPOS.opened() ? "tables open" : "tables closed") +
                               (procedure_window().is_open() ? ", window open" : ", window closed"));
    }
    void ConfigureBrowse() override { note("ConfigureBrowse", "window open " + list_state()); }
    void AddToolbarTargets() override { note("AddToolbarTargets", list_state()); }
    void BeforeRegistration() override { note("BeforeRegistration", list_state() + registered()); }
    void BeforeKill() override {
        note("BeforeKill", registered());
        if (probe_.at_kill) probe_.at_kill(*this);
    }

private:
    void note(const std::string& hook, const std::string& what) { probe_.seen.push_back(hook + ": " + what); }
    std::string list_state() {
        const rt::Control& list = *procedure_window().find("?List");
        return "row height " + std::to_string(list.row_height) + (list.background == kDefault ? "" : ", coloured");
    }
    std::string registered() {
        for (const datos::OpenWindow& w : VENTANASABIERTAS.snapshot())
            if (w.procedure == kProcedure) return ", registered";
        return ", not registered";
    }
    Probe& probe_;
};

void run(const core::FrameDesc& frame, Probe* probe = nullptr) {
    Probe none;
    core::run_window_procedure<TestFrame>(frame, probe ? probe : &none);
}

// The statements sent on this thread that set up the connection.
std::vector<std::string> settings_sent() {
    std::vector<std::string> out;
    for (const db::LoggedStatement& s : db::thread_statement_log())
        if (s.sql.starts_with("SET ")) out.push_back(s.sql);
    return out;
}

class Frame : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};
    std::mutex trace_mutex;
    std::vector<std::string> traced;
    int trace_listener = 0;

    void SetUp() override {
        param("Idioma", "0");
        param("LockTimeOut", "");
        param("Browse_Alto_Fila", "");
        GLO.MOTORDB = "";
        GLO.VENTANAS_AB_THREAD = 0;
        GLO.NAVEGACION_THREAD = 0;
        GlobalRequest = 0;
        datos::clear_xventanas_editor_starts();
        db::thread_statement_log().clear();
        trace_listener = core::add_trace_listener([this](const core::TraceLine& line) {
            std::lock_guard lock(trace_mutex);
            traced.push_back(line.text);
        });
    }
    void TearDown() override {
        core::remove_trace_listener(trace_listener);
        rt::join_all();
        GLO.MOTORDB = "";
        GLO.VENTANAS_AB_THREAD = 0;
        GLO.NAVEGACION_THREAD = 0;
        GLO.VENTANAS_AB_ACTUAL = 0;
        GlobalRequest = 0;
        GlobalErrors->SetProcedureName();
    }
    static void param(const char* name, const char* value) { ASSERT_EQ(core::set_parameter(name, value), ""); }
    std::vector<std::string> trace_lines() {
        std::lock_guard lock(trace_mutex);
        return traced;
    }
    bool was_traced(const std::string& line) {
        auto lines = trace_lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Runs of the frame that start other runtime threads.
class FrameThreads : public Frame {};

// ---- Connection settings ----

TEST_F(Frame, ConnectionStatementsFollowTheEngineAndTheParameter) {
    const struct {
        const char* engine;
        const char* lock_timeout;
        const char* lock;
        const char* isolation;
    } cases[] = {
        {"", "", "SET LOCK_TIMEOUT 15000", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"},
        {"SQLSERVER", "0", "SET LOCK_TIMEOUT 15000", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"},
        {"SQLSERVER", "7.9", "SET LOCK_TIMEOUT 7000", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"},
        {"SQLSERVER", "muchos", "SET LOCK_TIMEOUT 15000", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"},
        {"FIREBIRD", "", "SET TRANSACTION LOCK TIMEOUT 15", "SET TRANSACTION ISOLATION LEVEL READ COMMITTED"},
        {"firebird  ", "7.9", "SET TRANSACTION LOCK TIMEOUT 7", "SET TRANSACTION ISOLATION LEVEL READ COMMITTED"},
        // Only trailing blanks are dropped from the engine's name.
        {"  FIREBIRD", "", "SET LOCK_TIMEOUT 15000", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("engine \"") + c.engine + "\", LockTimeOut \"" + c.lock_timeout + "\"");
        param("LockTimeOut", c.lock_timeout);
        GLO.MOTORDB = c.engine;
        db::thread_statement_log().clear();
        {
            core::SourceProcedure procedure({&TAB_TEL_TIPOS});
            procedure.OpenFiles();
            EXPECT_TRUE(Relate_TAB_TEL_TIPOS.opened());
        }
        EXPECT_FALSE(Relate_TAB_TEL_TIPOS.opened()) << "closed with the procedure";
        EXPECT_EQ(settings_sent(), (std::vector<std::string>{c.lock, c.isolation}));
    }
}

TEST_F(Frame, WindowSetsTheConnectionAsItOpensAndAgainOnCompletion) {
    param("LockTimeOut", "7");
    ScriptedDisplay display;
    display.look([](rt::Window& w) { w.post(rt::event::Completed); });
    display.steps.push_back({input(rt::Input::Wake), {}, {}});
    run(kListWindow);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(settings_sent(), (std::vector<std::string>{"SET LOCK_TIMEOUT 7000",
                                                         "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
                                                         "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
                                                         "SET LOCK_TIMEOUT 7000"}));
}

TEST_F(Frame, ARefusedConnectionSettingIsToldAndTheWorkGoesOn) {
    XPARAM.Get("LockTimeOut");   // the list is loaded while the database can still be read
    db::Settings unreachable = db.settings();
    unreachable.sqlite_path = db.path() + ".missing/none.db";
    db::configure(unreachable);
    db::close_thread_connection();
    ScriptedDisplay display;
    {
        core::SourceProcedure procedure;
        procedure.OpenFiles();
    }
    db::configure(db.settings());
    db::close_thread_connection();
    ASSERT_EQ(display.messages.size(), 2u);
    EXPECT_EQ(display.messages[0].text, "Error al setear el lock time out");
    EXPECT_EQ(display.messages[1].text, "Error al setear Dirty Read");
    for (const rt::Message& m : display.messages) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.icon, rt::Icon::None);
        EXPECT_EQ(m.buttons, rt::kButtonOk);
    }
}

// ---- The protocol ----

TEST_F(Frame, CloseButtonAnswersCancelledOnlyWhenPicking) {
    const struct {
        int request;
        int response;
    } cases[] = {{SelectRecord, RequestCancelled}, {0, RequestCompleted}, {ChangeRecord, RequestCompleted}};
    for (const auto& c : cases) {
        SCOPED_TRACE("request " + std::to_string(c.request));
        db.connection().execute("DELETE FROM SEG_AUDITORIA");
        GlobalRequest = static_cast<std::uint8_t>(c.request);
        std::size_t registered_meanwhile = 0;
        ScriptedDisplay display;
        display.look([&](rt::Window&) { registered_meanwhile = VENTANASABIERTAS.records(); }).press("?Cancelar");
        run(kListWindow);
        EXPECT_EQ(GlobalResponse, c.response);
        EXPECT_EQ(GlobalRequest, 0) << "the window took the request";
        EXPECT_EQ(display.opened, std::vector<std::string>{"Ventana de prueba"});
        EXPECT_EQ(display.closed, std::vector<std::string>{"Ventana de prueba"});
        EXPECT_EQ(rows_text("SELECT PROCEDIMIENTO, TITULO, SOLICITUD, RESPUESTA FROM SEG_AUDITORIA"),
                  std::string(kProcedure) + " Ventana de prueba " + std::to_string(c.request) + " " +
                      std::to_string(c.response));
        EXPECT_EQ(registered_meanwhile, 1u);
        EXPECT_EQ(VENTANASABIERTAS.records(), 0u);
        EXPECT_EQ(GlobalErrors->GetProcedureName(), "");
    }
}

TEST_F(Frame, InitRefusedByTheWindowManagerNeverOpensTheWindow) {
    GlobalRequest = SelectRecord;
    Probe probe{.refuse = true};
    ScriptedDisplay display;
    run(kListWindow, &probe);
    EXPECT_TRUE(display.opened.empty());
    EXPECT_EQ(GlobalRequest, SelectRecord) << "the caller's request stays";
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_TRUE(probe.seen.empty()) << "no step of the frame ran";
    EXPECT_TRUE(settings_sent().empty());
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM SEG_AUDITORIA"), "0");
    EXPECT_EQ(VENTANASABIERTAS.records(), 0u);
}

TEST_F(Frame, ListHooksRunWhereTheBrowseNeedsThem) {
    param("Browse_Alto_Fila", "18");
    Probe probe;
    ScriptedDisplay display;
    display.press("?Cancelar");
    run(kListWindow, &probe);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{
                              "InitBrowse: tables open, window closed",
                              "ConfigureBrowse: window open row height 10",
                              "AddToolbarTargets: row height 10",
                              "BeforeRegistration: row height 18, coloured, not registered",
                              "BeforeKill: , registered",
                          }));
}

// ---- What the window shows ----

TEST_F(Frame, RequiredEntriesAreGreenFromTheMomentTheWindowOpens) {
    std::map<std::string, long> background;
    ScriptedDisplay display;
    display
        .look([&](rt::Window& w) {
            for (const char* c : {"?LOC:Codigo", "?LOC:Nombre", "?LOC:Activo", "?Otra", "?List"})
                background[c] = w.find(c)->background;
        })
        .press("?Cancelar");
    run(kListWindow);
    EXPECT_EQ(background["?LOC:Codigo"], 0xE9FFE9);
    EXPECT_EQ(background["?LOC:Nombre"], kDefault);
    EXPECT_EQ(background["?LOC:Activo"], kDefault) << "a required check box is not an entry";
    EXPECT_EQ(background["?Otra"], kDefault) << "nor is a required list";
    EXPECT_EQ(background["?List"], 0xF0F0F0) << "the window's list";
}

TEST_F(Frame, ListRowHeightComesFromBrowseAltoFila) {
    const struct {
        const char* parameter;
        int height;
    } cases[] = {{"", 10}, {"0", 10}, {"18", 18}, {"12.7", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Browse_Alto_Fila \"") + c.parameter + "\"");
        param("Browse_Alto_Fila", c.parameter);
        int height = 0;
        ScriptedDisplay display;
        display.look([&](rt::Window& w) { height = w.find("?List")->row_height; }).press("?Cancelar");
        run(kListWindow);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(GLO.BROWSEALTOFILA, c.height == 10 ? 0 : c.height);
    }
}

TEST_F(Frame, TraceNamesTheProcedureAndTheTitleAsCustomisedAndSoDoWindowlessCallees) {
    db.connection().execute("INSERT INTO XVENTANAS (Id_Ventana, Titulo) VALUES (?, ?)",
                            {std::string(kProcedure), std::string("Prueba a medida")});
    ScriptedDisplay display;
    display.look([](rt::Window&) { core::SourceProcedure callee; }).press("?Cancelar");
    run(kListWindow);
    core::SourceProcedure after_the_window;

    auto lines = trace_lines();
    auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    const auto entry = at("Ingreso al Procedimiento: Prueba:Ventana");
    EXPECT_LT(entry, at("Ingreso a la Ventana    : Prueba a medida"));
    EXPECT_LT(entry, static_cast<long>(lines.size()));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ingreso al Procedimiento: Prueba:Ventana"), 2)
        << "the window's line and its callee's";
    EXPECT_EQ(lines.back(), "Ingreso al Procedimiento: ") << "no window names the procedure any more";
    EXPECT_EQ(rows_text("SELECT TITULO FROM SEG_AUDITORIA"), "Prueba a medida");
}

// ---- Hot keys ----

TEST_F(Frame, CtrlOneTellsTheProcedureAndPutsItOnTheClipboard) {
    for (int key : {rt::Ctrl1, rt::CtrlI}) {
        SCOPED_TRACE(key);
        rt::set_clipboard("");
        ScriptedDisplay display;
        display.key(key).press("?Cancelar");
        run(kListWindow);
        EXPECT_EQ(rt::clipboard(), "Procedimiento: Prueba:Ventana - Aplicación: MOLTRA");
        ASSERT_EQ(display.messages.size(), 1u);
        const rt::Message& m = display.messages[0];
        EXPECT_EQ(m.text, "Procedimiento: Prueba:Ventana - Aplicación: MOLTRA|(copiado al portapapeles)");
        EXPECT_EQ(m.caption, "Datos del procedimiento actual");
        EXPECT_EQ(m.icon, rt::Icon::Exclamation);
        EXPECT_EQ(m.buttons, rt::kButtonOk);
    }
}

TEST_F(FrameThreads, FieldNameOverlayStartsWithCtrlWAndWrapsAroundTheControls) {
    std::string err;
    // The customisation editor that Ctrl+W starts opens on a thread of its own and is closed.
    auto steps = headless::parse_script(
        "key Ctrl+Shift+Right\n"
        "key Ctrl+W\n"
        "press ?Cerrar\n"
        "key Ctrl+Shift+Right\n"
        "key Ctrl+Shift+Left\n"
        "key Ctrl+Shift+Left\n"
        "close\n",
        err);
    ASSERT_TRUE(steps) << err;
    std::vector<rt::Control> overlays;
    Probe probe;
    probe.at_kill = [&](core::ProcedureFrame& f) {
        rt::Window& w = f.procedure_window();
        for (int n = w.first_control(); n <= w.last_control(); ++n)
            if (const rt::Control* c = w.control(n); c && c->background == 0x00FFFF) overlays.push_back(*c);
    };
    std::vector<std::string> clipboard;
    const int listener = rt::add_clipboard_listener([&](std::string_view t) { clipboard.emplace_back(t); });
    {
        headless::HeadlessDisplay display(std::move(*steps));
        run(kPlainWindow, &probe);
        rt::join_all();
        EXPECT_EQ(display.finish(), "");
    }
    rt::remove_clipboard_listener(listener);

    // From the last control (the focus) it wraps to control 1 and back; Left from 1 wraps too.
    EXPECT_EQ(clipboard, (std::vector<std::string>{"?Cancelar", "?List", "?Cancelar", "?Otra"}));
    EXPECT_EQ(datos::xventanas_editor_starts(), std::vector<std::string>{kProcedure});
    ASSERT_EQ(overlays.size(), 1u) << "each move replaces the overlay";
    const rt::Control& o = overlays[0];
    EXPECT_EQ(o.type, rt::ctl::String);
    EXPECT_EQ(o.text, "?Otra");
    EXPECT_EQ((std::vector<int>{o.x, o.y, o.width, o.height}), (std::vector<int>{130, 4, 25, 10}));
    EXPECT_FALSE(o.hidden);
}

// ---- Other threads ----

// A bar of the host: a runtime thread that waits for the notices posted to it.
struct Bar {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<int> got;
    int thread = 0;

    void start() {
        thread = rt::start([this] {
            // Told to stop, it still takes what was posted before.
            for (;;) {
                auto p = rt::take_posted(std::chrono::milliseconds(5));
                if (!p && stop) break;
                if (!p) continue;
                std::lock_guard lock(mutex);
                got.push_back(p->event);
            }
        });
    }
    std::vector<int> received() {
        std::lock_guard lock(mutex);
        return got;
    }
};

TEST_F(FrameThreads, BarsHearWhenTheWindowGainsFocus) {
    const struct {
        bool open_windows_bar, navigation_bar;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.open_windows_bar) + std::to_string(c.navigation_bar));
        Bar open_windows, navigation;
        open_windows.start();
        navigation.start();
        GLO.VENTANAS_AB_THREAD = c.open_windows_bar ? open_windows.thread : 0;
        GLO.NAVEGACION_THREAD = c.navigation_bar ? navigation.thread : 0;
        GLO.VENTANAS_AB_ACTUAL = 0;
        bool restored = false;
        ScriptedDisplay display;
        display.look([](rt::Window& w) { w.minimized = true; });
        display.steps.push_back({input(rt::Input::Focus), {}, {}});
        display.look([&](rt::Window& w) { restored = !w.minimized; }).press("?Cancelar");
        run(kListWindow);

        open_windows.stop = true;
        navigation.stop = true;
        rt::join_all();
        const std::vector<int> notice{rt::event::Notify};
        EXPECT_EQ(open_windows.received(), c.open_windows_bar ? notice : std::vector<int>{});
        EXPECT_EQ(navigation.received(), c.navigation_bar ? notice : std::vector<int>{});
        EXPECT_EQ(GLO.VENTANAS_AB_ACTUAL, rt::thread_number()) << "set even when no bar runs";
        EXPECT_TRUE(restored);
    }
}

}  // namespace
