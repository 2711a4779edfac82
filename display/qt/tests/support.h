#pragma once
// What the desktop tests stand on: the offscreen application, a display per test, a small window
// run as a procedure runs it, and a player that drives the windows with real key and mouse events
// from the headless display's script steps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/headless/script.h"
#include "display/qt/desktop_display.h"
#include "display/qt/view.h"
#include "host/seed.h"
#include "outside/classlib/ini_class.h"
#include "testing/temp_db.h"
#include "outside/runtime/message.h"
#include "outside/runtime/window.h"

class QMessageBox;

namespace core {
struct ExportEntry;
}

namespace deskwin {

// Controls, in order: 1 prompt, 2 entry ?LOC:Nombre, 3 list ?List (three rows, two columns),
// 4 sheet ?Sheet with 5 tab "Uno" (6 string ?Eco) and 7 tab "Dos" (8 drop list ?LOC:Tipo),
// 9 check ?LOC:Marca, 10 text ?LOC:Nota, 11 group ?Grupo with 12 option ?LOC:Orden and its radios
// 13 and 14, 15 progress ?Progreso, 16 hidden ?Oculto, 17 ?Preguntar (shows the run's box),
// 18 ?Cambiar (changes the window's properties), 19 ?Cerrar (closes answering 1).
const rt::WindowDecl& decl();

// What the procedure saw: its events as "accepted ?LOC:Nombre", "alertkey ?List Down",
// "headerpressed ?List 2", "closewindow", and its state as the window closed.
struct Seen {
    std::vector<std::string> log;
    std::vector<int> answers;   // of its message boxes
    std::string nombre, tipo, nota, orden, clipboard;
    int marca = 0, selected = 0, tab = 0;
    bool stopped = false;
    int thread = 0;
};

struct Run {
    std::string title = "Prueba";
    bool mdi = false;
    // The box ?Preguntar shows.
    rt::Message box{"¿Seguro?", "Confirmar", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonYes};
    std::function<void(rt::Window&, const rt::Event&)> on_event;
};

// Opens the window on the calling thread and runs its loop until it closes; GlobalResponse as a
// window procedure sets it. The summary of what it saw is the procedure's result.
Seen run_window(const Run& run = {});
std::string summary(const Seen& s);

// The events of the log that both displays give: focus and size changes are the desktop's own.
std::vector<std::string> shared_events(const std::vector<std::string>& log);

// A window procedure running on a runtime thread of its own.
struct Started {
    std::atomic<bool> done{false};
    Seen seen;
    int thread = 0;
};
std::shared_ptr<Started> start(Run run = {});
// Opens the client form of client ID by its export, as a caller does, on a thread of its own; the
// flag turns true when the procedure returns (null when the export is missing).
std::shared_ptr<std::atomic<bool>> open_client_form(int id);
// The export started on a thread of its own with its arguments and GlobalRequest: its answer
// (the value it returns, else GlobalResponse; 99 when it did not run) once it ended, -1 until
// then. Null when the export is missing.
std::shared_ptr<std::atomic<long long>> open_export(const char* name, std::vector<rt::Value> args,
                                                    std::uint8_t request = 0);

// Runs the GUI's events until `ready` holds; false when `within` passed first. The default is long:
// a sanitizer build on a loaded machine takes over ten seconds to open a large window.
bool spin_until(const std::function<bool()>& ready, std::chrono::milliseconds within = std::chrono::seconds(30));

// The visible message box, if any.
QMessageBox* shown_box();

// The control of a snapshot as rt::Window::find names it ("?LABEL", "\"&Text\"", "#3"); 0 none.
int find_control(const desktop::Snapshot& s, std::string_view name);

// Plays script steps on the newest window with real events, each once the windows rest (or, for
// an answer, once a box shows). Snapshot steps are not played.
class Player {
public:
    explicit Player(desktop::DesktopDisplay& display) : display_(display) {}
    // False, with why, when a step could not be played in time.
    bool play(const std::vector<headless::Step>& steps, std::string& why);
    bool play(std::string_view script, std::string& why);
    // One step now; the windows must rest.
    bool act(const headless::Step& s, std::string& why);

private:
    desktop::DesktopDisplay& display_;
};

// Saves the widget as build/desktop-artefacts/NAME.png; the path, empty when it failed.
std::string save_screenshot(QWidget* w, const std::string& name);

// A display for the test, on the offscreen platform; windows still open at the end are closed.
class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Waits for the windows to rest, then for the newest view with this title.
    desktop::WindowView* view(std::string_view title = "Prueba");
    bool rest();
    // Waits for a procedure started on its own thread to end.
    bool finished(const std::shared_ptr<Started>& run);

    std::unique_ptr<desktop::DesktopDisplay> display;
};

// Pickers over the demo database; the tabs they remember go to a settings file of the test's own.
class DemoPickersTest : public DesktopTest {
protected:
    TempDb db{host::create_demo_database};
    classlib::INIClass ini;
    classlib::INIClass* previous_ini = nullptr;

    void SetUp() override;
    void TearDown() override;
    // Starts the export on a thread of its own to pick (request 4): its answer once it has ended,
    // -1 until then.
    static std::shared_ptr<std::atomic<int>> pick(const core::ExportEntry& e);
    // Opens the picker of that export to pick, expects rows in its list, shoots it as SHOT (and,
    // after the step `then`, as SHOT-then) and closes it with its close button, answering 2.
    struct Picker {
        const char* export_name;
        const char* title;
        const char* close;
        const char* shot;
        const char* then = nullptr;
    };
    void pick_and_close(const Picker& p);
};

}  // namespace deskwin
