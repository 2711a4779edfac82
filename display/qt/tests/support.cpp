/*
 * Runs a sample window on a runtime thread and works it from the test's thread with real Qt clicks
 * and keys. The window's accept loop records what the procedure saw, and that record may be read
 * once the run is marked as done. Script steps are turned into input one at a time, each waiting
 * until the windows are at rest or, for an answer, until a message box shows. All waits go through
 * spin_until, which keeps the Qt event loop turning meanwhile. The fixtures give each test a
 * display of its own and close its windows afterwards; the one for pickers adds a settings file
 * beside the demo database.
 */
#include "display/qt/tests/support.h"

#include <filesystem>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QSaveFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/startup/startup.h"
#include "display/qt/dialogs.h"
#include "display/qt/keys.h"
#include "display/qt/look.h"
#include "core/exports/exports.h"
#include "outside/datos/globals.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/keys.h"
#include "testing/event_log.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

// The font library keeps a cache until the process ends; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace deskwin {
namespace {

// Events without a name here give null, and run_window leaves them out of its log.
const char* event_name(int event) {
    switch (event) {
        case rt::event::Accepted: return "accepted";
        case rt::event::NewSelection: return "newselection";
        case rt::event::TabChanging: return "tabchanging";
        case rt::event::AlertKey: return "alertkey";
        case rt::event::HeaderPressed: return "headerpressed";
        case rt::event::ScrollDrag: return "scrolldrag";
        case rt::event::CloseWindow: return "closewindow";
        case rt::event::GainFocus: return "gainfocus";
        case rt::event::Sized: return "sized";
        case rt::event::User: return "user";
        case rt::event::User + 1: return "user+1";
        default: return nullptr;
    }
}

// These are the places of the controls in decl, counted in order with the nested ones included:
// prompt 1, entry 2, list 3, sheet 4, its first tab 5, ?Eco 6, and so on to ?Cerrar at 19. A
// control added or moved in decl shifts the numbers after it.
constexpr int kList = 3, kSheet = 4, kEco = 6, kPreguntar = 17, kCambiar = 18, kCerrar = 19;

// What ?Cambiar does: a little of everything a procedure changes while its window is open.
void change_everything(rt::Window& w) {
    w.title = "Prueba cambiada";
    rt::Control* nombre = w.find("?LOC:Nombre");
    nombre->background = 0xE9FFE9;
    nombre->font_color = 0x0000FF;
    w.find("?Oculto")->hidden = false;
    w.find("?Preguntar")->disabled = true;
    rt::Control* list = w.control(kList);
    list->rows.push_back({"4", "Mensajes"});
    // run_window fills the list with three rows, so the row just added is the fourth, counting
    // from one.
    list->selected = 4;
    w.control(kSheet)->choice = 2;
    // ?Eco sits on the first tab while the line above brings the second to the front, so this text
    // changes on a tab that is not showing.
    w.control(kEco)->screen = "Eco cambiado";
    int created = w.create(rt::ctl::String, 0, "?Nuevo");
    rt::Control* c = w.control(created);
    c->text = "Nuevo";
    c->x = 4;
    c->y = 4;
    c->width = 40;
    c->height = 10;
    c->background = 0x00FFFF;
    w.refresh();
}

// Types text as key presses; QTest spells out only ASCII, other letters come as text alone.
void type_text(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // For example, the "e" of "Sí, acepte" goes as a key, while "í", at 0xED, goes as text.
        if (ch.unicode() < 0x80) QTest::keyClick(w, ch.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

}  // namespace

const rt::WindowDecl& decl() {
    // The declaration is built on the first call and kept for the whole program. The language
    // makes that first call sound from several threads at once, which matters because run_window
    // runs on runtime threads.
    static const rt::WindowDecl d = [] {
        rt::WindowDecl d;
        d.label = "PRUEBA$DESKTOP";
        d.title = "Prueba";
        d.controls = {
            rt::prompt("?Prompt:Nombre", "&Nombre:"),
            rt::entry("?LOC:Nombre").with_use("LOC:Nombre").with_picture("@s20").as_required(),
            rt::list("?List").with_format("40L(2)|M~Código~C(0)@s10@120L(2)|M~Descripción~C(0)@s30@"),
            rt::sheet("?Sheet").with({
                rt::tab("?Tab:Uno", "Uno").with({rt::string_ctl("?Eco", "").with_use("LOC:Eco")}),
                rt::tab("?Tab:Dos", "Dos").with({rt::control(rt::ctl::DropList, "?LOC:Tipo")
                                                     .with_use("LOC:Tipo")
                                                     .with_from("Fijo|Celular|Fax")}),
            }),
            rt::check("?LOC:Marca", "&Marca").with_use("LOC:Marca"),
            rt::control(rt::ctl::Text, "?LOC:Nota").with_use("LOC:Nota"),
            rt::group("?Grupo", "Opciones").with({
                rt::control(rt::ctl::Option, "?LOC:Orden", "Orden").with_use("LOC:Orden").with({
                    rt::control(rt::ctl::Radio, "?Radio:Asc", "Ascendente"),
                    rt::control(rt::ctl::Radio, "?Radio:Desc", "Descendente"),
                }),
            }),
            rt::control(rt::ctl::Progress, "?Progreso"),
            rt::button("?Oculto", "Oculto").as_hidden(),
            rt::button("?Preguntar", "&Preguntar"),
            rt::button("?Cambiar", "Ca&mbiar"),
            rt::button("?Cerrar", "&Cerrar").with_icon("Cancelar.ico"),
        };
        return d;
    }();
    return d;
}

// Returns only when the accept loop ends, so it belongs on a runtime thread while the test's
// thread keeps Qt going.
Seen run_window(const Run& run) {
    Seen seen;
    seen.thread = rt::thread_number();
    std::string eco = "Eco";
    rt::Window w(decl(), "Prueba:Escritorio");
    w.title = run.title;
    w.mdi = run.mdi;
    // Each use ties a control to a field of seen, so whatever is entered is already in the result
    // when the loop ends. The names bound below must match those given to with_use in decl.
    rt::VarUse<std::string> nombre(seen.nombre), tipo(seen.tipo), nota(seen.nota), orden(seen.orden), eco_use(eco);
    rt::VarUse<int> marca(seen.marca);
    w.bind("LOC:Nombre", &nombre);
    w.bind("LOC:Tipo", &tipo);
    w.bind("LOC:Nota", &nota);
    w.bind("LOC:Orden", &orden);
    w.bind("LOC:Marca", &marca);
    w.bind("LOC:Eco", &eco_use);
    w.control(kList)->rows = {{"1", "Particular"}, {"2", "Celular"}, {"3", "Laboral"}};
    // Down and PgDn are alerted on the list alone, Ctrl+1 on the whole window; they reach the loop
    // as AlertKey events.
    w.control(kList)->alerts = {rt::DownKey, rt::PgDnKey};
    w.find("?Progreso")->choice = 40;
    w.alert(rt::Ctrl1);
    while (w.accept()) {
        const rt::Event& e = w.current();
        // The line is logged before the event is handled, so it shows the window as it was before
        // any change made below.
        if (const char* name = event_name(e.event)) seen.log.push_back(event_line(name, w, e));
        // The loop waits here until the box is answered, and the window's next event is taken only
        // afterwards.
        if (e.event == rt::event::Accepted && e.control == kPreguntar)
            seen.answers.push_back(rt::message(run.box.text, run.box.caption, run.box.icon, run.box.buttons,
                                               run.box.default_button));
        if (e.event == rt::event::Accepted && e.control == kCambiar) change_everything(w);
        if (e.event == rt::event::AlertKey && e.keycode == rt::Ctrl1) {
            // The text is read back at once, so seen holds what the runtime's clipboard gives and
            // not just what was put in.
            rt::set_clipboard("Procedimiento: Prueba:Escritorio");
            seen.clipboard = rt::clipboard();
        }
        if (e.event == rt::event::Accepted && e.control == kCerrar) {
            w.response = 1;
            w.close();
        }
        // The caller's hook runs after the built-in handling, so it also gets the event that
        // closed the window and may change the response.
        if (run.on_event) run.on_event(w, e);
    }
    seen.selected = w.control(kList)->selected;
    seen.tab = w.control(kSheet)->choice;
    seen.stopped = w.stopped();
    // A response left at 0 is reported as 2, so a window that ends without ?Cerrar, and without a
    // response set by the hook, gives 2.
    GlobalResponse = static_cast<std::uint8_t>(w.response ? w.response : 2);
    return seen;
}

// The scenario test compares this string whole, so the names and order of the fields matter.
// Answers are joined by commas, as in "respuestas=yes,no", and with none the string ends after the
// equals sign.
std::string summary(const Seen& s) {
    std::string answers;
    for (int a : s.answers) answers += std::string(answers.empty() ? "" : ",") + rt::button_name(a);
    return "nombre=" + s.nombre + ";tipo=" + s.tipo + ";nota=" + s.nota + ";orden=" + s.orden +
           ";marca=" + std::to_string(s.marca) + ";fila=" + std::to_string(s.selected) +
           ";pestaña=" + std::to_string(s.tab) + ";respuestas=" + answers;
}

// Focus and size events are dropped before logs of two displays are compared; the others keep
// their order.
std::vector<std::string> shared_events(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (!line.starts_with("gainfocus") && !line.starts_with("sized")) out.push_back(line);
    return out;
}

std::shared_ptr<Started> start(Run run) {
    auto started = std::make_shared<Started>();
    // The run is copied and the record shared, so the thread can outlast the caller's own
    // variables.
    started->thread = rt::start([started, run] {
        started->seen = run_window(run);
        // The flag is set after the whole record is stored. A reader must see it as true before
        // touching seen, which has no lock of its own.
        started->done = true;
    });
    return started;
}

std::shared_ptr<std::atomic<bool>> open_client_form(int id) {
    const core::ExportEntry* e = core::find_export("CLIENTES:CAMBIAR@Fsb");
    // An unknown export gives null, and no thread is started.
    if (!e) return nullptr;
    auto done = std::make_shared<std::atomic<bool>>(false);
    rt::start([e, id, done] {
        std::vector<rt::Value> args{rt::Value(std::to_string(id))};
        core::run_export(*e, args);
        *done = true;
    });
    return done;
}

// The cell holds -1 while the export runs, so a caller whose export never gives -1 itself can wait
// for the value to change. An unknown name gives null instead of a cell.
std::shared_ptr<std::atomic<long long>> open_export(const char* name, std::vector<rt::Value> args, std::uint8_t request) {
    const core::ExportEntry* e = core::find_export(name);
    if (!e) return nullptr;
    auto done = std::make_shared<std::atomic<long long>>(-1);
    rt::start([e, args = std::move(args), request, done]() mutable {
        GlobalRequest = request;
        // An export that did not run gives 99. One with a result gives that as an integer, and one
        // without gives GlobalResponse, so a procedure that leaves 2 there is seen as 2.
        const core::RunResult r = core::run_export(*e, args);
        *done = !r.ran() ? 99 : r.result ? r.result->integer() : GlobalResponse;
    });
    return done;
}

// The condition is tested first, so one that already holds returns without handling any event. It
// is called on the test's thread, and the time limit is looked at only after a test has failed.
bool spin_until(const std::function<bool()>& ready, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        // Running an event loop for about 5 ms, rather than sleeping, lets the widgets handle
        // their input and redraw between two tests of the condition.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A box that was answered may still exist while hidden, so only a visible one counts. Null means
// that none shows.
QMessageBox* shown_box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Takes three forms of name: "#12" is the control's number, a name in double quotes is its exact
// text, and anything else is its label in any case, so ?loc:nombre finds ?LOC:Nombre. The first
// match wins, and 0 means that there is none.
int find_control(const desktop::Snapshot& s, std::string_view name) {
    if (name.size() > 1 && name[0] == '#') {
        int n = std::atoi(std::string(name.substr(1)).c_str());
        return s.control(n) ? n : 0;
    }
    bool quoted = name.size() >= 2 && name.front() == '"' && name.back() == '"';
    std::string_view wanted = quoted ? name.substr(1, name.size() - 2) : name;
    for (const rt::Control& c : s.controls)
        if (quoted ? c.text == wanted : rt::compare_nocase(c.label, wanted) == 0) return c.number;
    return 0;
}

bool Player::play(std::string_view script, std::string& why) {
    auto steps = headless::parse_script(script, why);
    // A script that does not parse plays nothing, and why has already been filled by the parser.
    return steps && play(*steps, why);
}

// Stops at the first step that fails, with its line and source in why. There is no wait after the
// last step, so callers wait themselves for what it brings about.
bool Player::play(const std::vector<headless::Step>& steps, std::string& why) {
    for (const headless::Step& s : steps) {
        // Snapshot steps are passed over here; the tests take their images with save_screenshot.
        if (s.kind == headless::Step::Snapshot) continue;
        const bool answer = s.kind == headless::Step::Answer;
        bool ready = spin_until([&] {
            // Steps other than an answer also wait for there to be no message box, so a click is
            // not sent to a window behind it. A box the script does not answer therefore ends in
            // the time limit.
            return answer ? shown_box() != nullptr : display_.at_rest() && !display_.views().empty() && !shown_box();
        });
        if (!ready) {
            why = "line " + std::to_string(s.line) + " (" + s.source + "): the windows did not come to rest";
            return false;
        }
        if (!act(s, why)) return false;
    }
    return true;
}

bool Player::act(const headless::Step& s, std::string& why) {
    auto fail = [&](const std::string& text) {
        why = "line " + std::to_string(s.line) + " (" + s.source + "): " + text;
        return false;
    };
    if (s.kind == headless::Step::Answer) {
        QMessageBox* box = shown_box();
        if (!box) return fail("no message box shows");
        int n = 0;
        // The buttons are counted by their bit, from kButtonOk up to kButtonHelp, and not by their
        // place in the box. "The second" thus means the second one present in that order.
        for (int b = rt::kButtonOk; b <= rt::kButtonHelp; b <<= 1)
            for (QAbstractButton* button : box->buttons()) {
                // The mnemonic mark is removed on both sides, so "&Aceptar" and "Aceptar" count as
                // the same button.
                bool named = desktop::without_mnemonic(desktop::std_text(button->text())) == desktop::without_mnemonic(desktop::button_text(b));
                if (!named) continue;
                ++n;
                // By the text the box shows or by the system's name of the button, as headless.
                const bool by_text = rt::compare_nocase(desktop::without_mnemonic(desktop::std_text(button->text())), s.text) == 0 ||
                                     rt::compare_nocase(rt::button_name(b), s.text) == 0;
                if (s.text.empty() ? n == s.number : by_text) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return true;
                }
            }
        // A box with buttons of its own: by their texts or their numbers, as they were added.
        n = 0;
        for (QAbstractButton* button : box->buttons()) {
            const std::string text = desktop::without_mnemonic(desktop::std_text(button->text()));
            ++n;
            // An empty text means that the step chose by number, counted from one; otherwise the
            // text must match, in any case.
            if (s.text.empty() ? n == s.number : rt::compare_nocase(text, s.text) == 0) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return fail("the box has no such button");
    }
    auto views = display_.views();
    if (views.empty()) return fail("no window shows");
    // The last view in the display's list takes the step. The list is asked for at each step, as
    // the one before may have opened or closed a window.
    desktop::WindowView* v = views.back();
    if (s.kind == headless::Step::Close) {
        v->top()->close();
        return true;
    }
    if (s.kind == headless::Step::Key) {
        desktop::QtKey k = desktop::qt_key(s.number);
        if (k.key == Qt::Key_unknown) return fail("no Qt key for this code");
        // The key goes to the focused widget if it belongs to this view, otherwise to the control
        // that the shown state names as focused, and failing that to the window itself.
        QWidget* target = QApplication::focusWidget();
        if (!target || !v->owns(target)) target = v->widget(v->shown().focus);
        if (!target) target = v->top();
        QTest::keyClick(target, k.key, k.modifiers);
        return true;
    }
    // The control is looked up at each step, since a view may have built its widgets again since
    // the last one.
    const int n = find_control(v->shown(), s.control);
    QWidget* w = v->widget(n);
    if (!w) return fail("no widget for " + s.control);
    switch (s.kind) {
        case headless::Step::Type: {
            QWidget* edit = w;
            if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
                // A drop list: opened, and the item taken from its list.
                int item = combo->findText(desktop::qt(s.text), Qt::MatchStartsWith);
                // The match is on the start of the item and ignores case, so "cel" takes
                // "Celular".
                if (item < 0) return fail("the drop list has no item " + s.text);
                QTest::mouseClick(combo, Qt::LeftButton);
                QAbstractItemView* list = combo->view();
                // The keys below go to the popup's list, so it must be visible before they are
                // sent.
                if (!spin_until([&] { return list->isVisible(); })) return fail("the drop list did not open");
                // Moved to with the keys and taken with Enter, as a person does without the mouse.
                for (int at = list->currentIndex().row(); at != item; at += at < item ? 1 : -1)
                    QTest::keyClick(list, at < item ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(list, Qt::Key_Return);
                return true;
            } else if (combo) {
                edit = combo->lineEdit();
            }
            QTest::mouseClick(edit, Qt::LeftButton);
            // Selecting everything first makes the typed text replace the old one. An empty text
            // types nothing, so the old one stays.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            type_text(edit, desktop::qt(s.text));
            QTest::keyClick(edit, Qt::Key_Tab);   // leaving the field hands the text over
            return true;
        }
        case headless::Step::Press:
            // A check box or radio takes clicks on its mark and its text, not on the room beside them.
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
            else
                QTest::mouseClick(w, Qt::LeftButton);
            return true;
        case headless::Step::Select:
        case headless::Step::Choose: {
            auto* table = qobject_cast<QTableWidget*>(w);
            if (!table || s.number < 1 || s.number > table->rowCount()) return fail("no such row");
            // Scripts count rows from one and the model from zero, so "select ?List 2" clicks
            // model row 1. The rectangle is in the viewport's coordinates, which is why the clicks
            // go there and not to the table.
            QPoint at = table->visualRect(table->model()->index(s.number - 1, 0)).center();
            // QTest's double click is the second click alone: the first one comes before it.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
            if (s.kind == headless::Step::Choose) QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
        case headless::Step::Tab: {
            auto* tabs = qobject_cast<QTabWidget*>(w);
            if (!tabs || s.number < 1 || s.number > tabs->count()) return fail("no such tab");
            // Tabs also count from one in scripts, and the click goes to the tab bar, whose
            // coordinates tabRect uses.
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(s.number - 1).center());
            return true;
        }
        default:
            return fail("this step is not played here");
    }
}

// Returns the path of the image, or an empty string if there is no widget or the image could not
// be saved. A second image of the same name replaces the first.
std::string save_screenshot(QWidget* w, const std::string& name) {
    QDir().mkpath(MOLTRA_ARTEFACTS);
    std::string path = std::string(MOLTRA_ARTEFACTS) + "/" + name + ".png";
    return w && w->grab().save(desktop::qt(path), "PNG") ? path : std::string();
}

void DesktopTest::SetUpTestSuite() {
    // Each test suite of the program calls this, and only the first finds no application yet. The
    // platform has to be set before the application is built, because it is read then.
    if (QApplication::instance()) return;
    // No X server needed, and no windows on a developer's screen, unless a platform is asked for.
    // The offscreen screen is the 1366 by 768 of the smallest desktops the system is used on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QDir().mkpath(MOLTRA_ARTEFACTS);
        const QString config = QString(MOLTRA_ARTEFACTS) + "/offscreen-screen.json";
        // Tests run side by side: the file is replaced whole, never seen half written.
        QSaveFile file(config);
        // The steps run in order and stop at the first failure, so the file is committed only
        // after a good write. If any of them fails, the plain offscreen platform is used.
        const bool written = file.open(QIODevice::WriteOnly) &&
                             file.write(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1366, "height": 768,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})") > 0 &&
                             file.commit();
        qputenv("QT_QPA_PLATFORM", written ? ("offscreen:configfile=" + config).toUtf8() : QByteArray("offscreen"));
    }
    // QApplication keeps references to argc and argv for as long as it lives, so they must be
    // static and not locals.
    static int argc = 1;
    static char name[] = "test_display_qt";
    static char* argv[] = {name, nullptr};
    // Never destroyed: one application serves every test of the program.
    new QApplication(argc, argv);
}

void DesktopTest::SetUp() { display = std::make_unique<desktop::DesktopDisplay>(); }

void DesktopTest::TearDown() {
    // This is an EXPECT so that the display is still released when some thread has not ended in
    // time.
    EXPECT_TRUE(display->close_all(std::chrono::seconds(2), std::chrono::seconds(5))) << "runtime threads still run";
    display.reset();
}

desktop::WindowView* DesktopTest::view(std::string_view title) {
    desktop::WindowView* found = nullptr;
    // The title is looked for only while the display is at rest. If time runs out the result is
    // null, which callers check before using the view.
    spin_until([&] { return display->at_rest() && (found = display->view_titled(title)) != nullptr; });
    return found;
}

bool DesktopTest::rest() {
    return spin_until([&] { return display->at_rest(); });
}

// Once this gives true, the run's seen can be read.
bool DesktopTest::finished(const std::shared_ptr<Started>& run) {
    return spin_until([&] { return run->done.load(); });
}

void DemoPickersTest::SetUp() {
    DesktopTest::SetUp();
    previous_ini = INIMgr.get();
    // The settings file lies in the temporary database's folder, so each test's window settings
    // stay with its own database.
    ini.Init((std::filesystem::path(db.path()).parent_path() / "Ventanas.cfg").string());
    INIMgr.set(&ini);
}

std::shared_ptr<std::atomic<int>> DemoPickersTest::pick(const core::ExportEntry& e) {
    auto done = std::make_shared<std::atomic<int>>(-1);
    // The entry is captured by reference, so it must outlive the thread. Callers pass the one that
    // find_export points to, not a local copy.
    rt::start([&e, done] {
        GlobalRequest = SelectRecord;
        std::vector<rt::Value> args;
        core::run_export(e, args);
        *done = GlobalResponse;
    });
    return done;
}

void DemoPickersTest::pick_and_close(const Picker& p) {
    SCOPED_TRACE(p.export_name);
    const core::ExportEntry* e = core::find_export(p.export_name);
    ASSERT_NE(e, nullptr);
    auto done = pick(*e);
    desktop::WindowView* v = view(p.title);
    ASSERT_NE(v, nullptr);
    // The cast is not checked at run time, so ?List must be a table in each picker passed here.
    auto* list = static_cast<QTableWidget*>(v->widget(find_control(v->shown(), "?List")));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->rowCount(), 0) << "the demo database has rows for it";
    EXPECT_FALSE(save_screenshot(v->top(), p.shot).empty());
    std::string why;
    if (p.then) {
        ASSERT_TRUE(Player(*display).play(p.then, why)) << why;
        // The view is looked up again after the script, which waits for the display to rest and
        // replaces a pointer that may no longer be current.
        ASSERT_NE(v = view(p.title), nullptr);
        EXPECT_FALSE(save_screenshot(v->top(), std::string(p.shot) + "-then").empty());
    }
    ASSERT_TRUE(Player(*display).play(std::string("press ") + p.close, why)) << why;
    ASSERT_TRUE(spin_until([&] { return done->load() >= 0; }));
    // Nothing was chosen, so the picker must report a cancelled request.
    EXPECT_EQ(done->load(), RequestCancelled);
}

void DemoPickersTest::TearDown() {
    // The order matters: the windows close first, as their procedures may still use INIMgr; then
    // the previous settings are put back, and only then is this test's own object shut down.
    DesktopTest::TearDown();
    INIMgr.set(previous_ini);
    ini.Kill();
}

}  // namespace deskwin
