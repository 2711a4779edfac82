/*
 * Runs a window manager against scripted input and compares its answer and an ordered log of what
 * it and its components did. The log strings are the contract: they fix the order of asking,
 * resetting, accepting, closing and killing. Tests hook in through the probe's callbacks, mostly
 * after_init, which run inside Run(). A test's script has to be queued before Run(), and when it
 * runs out the display stops the window.
 */
#include "outside/classlib/window_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "outside/classlib/tests/probe.h"
#include "outside/classlib/tests/script_display.h"
#include "outside/classlib/translator_class.h"
#include "outside/datos/field_use.h"
#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/thread.h"

namespace {

using classlib::kLevelBenign;
using classlib::kLevelFatal;
using classlib::kLevelNotify;
using Strings = std::vector<std::string>;

// The prompt is control 1, so the first entry is 2. The numbers follow the order in form_decl().
constexpr int kCodigo = 2, kNombre = 3, kActivo = 4, kAceptar = 5, kCancelar = 6;

// Nombre is the one required entry, so a script that wants to complete the form has to fill it
// first.
rt::WindowDecl form_decl() {
    rt::WindowDecl d;
    d.label = "P00$FICHA";
    d.title = "Ficha de Prueba";
    d.controls = {
        rt::prompt("?Prompt1", "Código :"),
        rt::entry("?LOC:Codigo").with_use("LOC:Codigo"),
        rt::entry("?LOC:Nombre").with_use("LOC:Nombre").as_required(),
        rt::check("?LOC:Activo", "Activo").with_use("LOC:Activo"),
        rt::button("?Aceptar", "Aceptar"),
        rt::button("?Cancelar", "Cancelar"),
    };
    return d;
}

// Members are built in declaration order: the display installs itself first, the uses refer to the
// variables above them, and the probe takes the finished window. Tests that loop over cases build
// their own display, window and probe, since each run needs fresh ones.
class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest() {
        window.bind("LOC:Codigo", &codigo_use);
        window.bind("LOC:Nombre", &nombre_use);
        window.bind("LOC:Activo", &activo_use);
    }

    ScriptDisplay display;
    std::string codigo, nombre;
    int activo = 0;
    rt::VarUse<std::string> codigo_use{codigo}, nombre_use{nombre};
    rt::VarUse<int> activo_use{activo};
    rt::Window window{form_decl(), "Ficha:Prueba"};
    Probe wm{window};
};

// Both cases refuse with Fatal and differ in when: before the base Init has run, or after it. In
// each, Kill still runs and is the sole log entry, with its own answer showing whether there was
// anything to undo.
TEST_F(WindowManagerTest, InitRefusingAnswersCancelledWithoutOpeningTheWindow) {
    const struct {
        const char* when;
        bool before_base;
        int kill_answer;   // the base Kill: nothing to undo when the base Init never ran
    } cases[] = {
        {"before the window manager's own Init", true, kLevelNotify},
        {"after it (a refused right)", false, kLevelBenign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ScriptDisplay d;
        d.press(kAceptar);
        rt::Window w{form_decl(), "Ficha:Prueba"};
        Probe p{w};
        (c.before_base ? p.before_init : p.after_init) = [](Probe&) { return kLevelFatal; };
        EXPECT_EQ(p.Run(), RequestCancelled);
        EXPECT_EQ(p.log, Strings{"kill " + std::to_string(c.kill_answer)}) << "no event loop";
        EXPECT_TRUE(d.opened.empty());
        EXPECT_FALSE(w.is_open());
        // The press is still queued, which proves that no input was asked for.
        EXPECT_EQ(d.steps_left(), 1u);
    }
}

// A sits in front of B, and both in front of the window manager's own handling. Notify ends the
// event where it is answered; Fatal ends the loop as well.
TEST_F(WindowManagerTest, ComponentsSeeEachEventFirstAndNotifyOrFatalStopsIt) {
    Recorder first("A", wm.log), second("B", wm.log);
    first.answer_accepted_on = kCodigo;
    first.answer = kLevelNotify;
    second.answer_accepted_on = kAceptar;
    second.answer = kLevelFatal;
    wm.after_init = [&](Probe& p) {
        p.AddItem(first);
        p.AddItem(second);
        return kLevelBenign;
    };
    // Control 2 stops at A. Control 4 passes A and B and reaches the manager. Control 5 gets Fatal
    // from B, so the Cancelar press stays in the queue.
    display.type(kCodigo, "7").press(kActivo).press(kAceptar).press(kCancelar);
    EXPECT_EQ(wm.Run(), RequestCancelled);
    // Components are killed in the reverse of the order they were added: B before A.
    EXPECT_EQ(wm.log, (Strings{"ask", "A reset forced", "B reset forced", "A redraw", "B redraw",
                               "A accepted 2",                                  // handled by A
                               "A accepted 4", "B accepted 4", "accepted 4",
                               "A accepted 5", "B accepted 5",                  // fatal: the loop ends
                               "B kill", "A kill", "kill 0"}));
    EXPECT_EQ(display.steps_left(), 1u);
    EXPECT_EQ(codigo, "7") << "the typed value is in the variable even though A took the event";
}

// Two ways a component hears from the manager. After control 4 the list asks for a reset and gets
// a plain one, unlike the forced one at opening; after control 5 the handler's Update() is passed
// on to it.
TEST_F(WindowManagerTest, ResetRequiredAfterAnEventResetsWithoutForceAndUpdateReachesComponents) {
    Recorder list("L", wm.log);
    list.reset_required_after = kActivo;
    wm.on_accepted[kAceptar] = [](Probe& p) {
        p.Update();
        return kLevelBenign;
    };
    wm.after_init = [&](Probe& p) {
        p.AddItem(list);
        return kLevelBenign;
    };
    display.press(kActivo).press(kAceptar);
    wm.Run();
    EXPECT_EQ(wm.log, (Strings{"ask", "L reset forced", "L redraw", "L accepted 4", "accepted 4", "L reset",
                               "L redraw", "L accepted 5", "accepted 5", "L update", "L kill", "kill 0"}));
}

// Each case sets up one way of closing and checks both the answer of Run() and the response the
// display saw at closing. The two agree except in the last case.
TEST_F(WindowManagerTest, ClosingControlsAndTheirResponses) {
    const struct {
        const char* what;
        std::function<void(Probe&, rt::Window&)> setup;
        std::function<void(ScriptDisplay&)> script;
        int answer;
        // Defaults to the answer, so just the case where they differ has to state it: there the
        // script ends with no response set, the display sees 0 and Run() still answers
        // RequestCancelled.
        int shown = answer;     // the answer the display learns as the window closes
    } cases[] = {
        {"close button registered with 1", [](Probe& p, rt::Window&) { p.AddItem(kCancelar, RequestCompleted); },
         [](ScriptDisplay& d) { d.press(kCancelar); }, RequestCompleted},
        {"close button registered with 2", [](Probe& p, rt::Window&) { p.AddItem(kCancelar, RequestCancelled); },
         [](ScriptDisplay& d) { d.press(kCancelar); }, RequestCancelled},
        {"cancel control without a response of its own", [](Probe& p, rt::Window&) { p.CancelControl = kCancelar; },
         [](ScriptDisplay& d) { d.press(kCancelar); }, RequestCancelled},
        {"completion control", [](Probe& p, rt::Window&) { p.OkControl = kAceptar; },
         [](ScriptDisplay& d) { d.type(kNombre, "Ana").press(kAceptar); }, RequestCompleted},
        {"close box, even with a close button answering 1",
         [](Probe& p, rt::Window&) { p.AddItem(kCancelar, RequestCompleted); },
         [](ScriptDisplay& d) { d.close_box(); }, RequestCancelled},
        {"Esc", [](Probe&, rt::Window&) {}, [](ScriptDisplay& d) { d.key(rt::EscKey); }, RequestCancelled},
        {"a disabled completion control takes no press",
         [](Probe& p, rt::Window& w) {
             p.OkControl = kAceptar;
             w.control(kAceptar)->disabled = true;
         },
         [](ScriptDisplay& d) { d.type(kNombre, "Ana").press(kAceptar); }, RequestCancelled, 0},   // the script ran out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptDisplay d;
        rt::Window w{form_decl(), "Ficha:Prueba"};
        // Nombre has to be bound to a variable here, because the completion cases type "Ana" to
        // satisfy the required entry.
        std::string n;
        rt::VarUse<std::string> use{n};
        w.bind("LOC:Nombre", &use);
        Probe p{w};
        p.after_init = [&](Probe& self) {
            c.setup(self, w);
            return kLevelBenign;
        };
        c.script(d);
        EXPECT_EQ(p.Run(), c.answer);
        EXPECT_EQ(d.closed, Strings{"Ficha de Prueba"});
        EXPECT_EQ(d.closed_responses, std::vector<int>{c.shown});
    }
}

// A response set inside a handler closes the window as soon as that event is done. The value 7
// shows that the answer is passed through unchanged, and the log has no "completed".
TEST_F(WindowManagerTest, SetResponseClosesTheWindowAtOnce) {
    wm.on_accepted[kCodigo] = [](Probe& p) {
        p.SetResponse(7);
        return kLevelBenign;
    };
    display.type(kCodigo, "1").press(kCancelar);
    EXPECT_EQ(wm.Run(), 7);
    EXPECT_EQ(display.steps_left(), 1u) << "no input was asked after the close";
    EXPECT_EQ(display.closed, Strings{"Ficha de Prueba"});
    EXPECT_EQ(wm.log, (Strings{"ask", "accepted 2", "close", "kill 0"}));
}

TEST_F(WindowManagerTest, ARefusedCloseKeepsTheWindowOpen) {
    // Refuses the first close only. The second close box finds no answer left in the list and goes
    // through.
    wm.close_answers = {kLevelNotify};
    display.close_box()
        .then([&](rt::Window& w) {
            EXPECT_TRUE(w.is_open());
            return ScriptDisplay::input(rt::Input::Wake);
        })
        .close_box();
    EXPECT_EQ(wm.Run(), RequestCancelled);
    EXPECT_EQ(wm.log, (Strings{"ask", "close", "close cancelled", "close", "kill 0"}));
    EXPECT_EQ(display.steps_left(), 0u);
}

// The first press of Aceptar finds Nombre blank, so the pass accepts control 2 and stops with the
// focus on 3. After "Ana" is typed the second pass goes through 2, 3 and 4 and completes.
TEST_F(WindowManagerTest, AcceptAllPassStopsOnABlankRequiredEntryAndCompletesOnceFilled) {
    wm.OkControl = kAceptar;
    display.type(kCodigo, "7")
        .press(kAceptar)
        .then([](rt::Window& w) {
            EXPECT_EQ(w.focus(), kNombre) << "the blank required entry is selected";
            return ScriptDisplay::input(rt::Input::Wake);
        })
        .type(kNombre, "Ana")
        .press(kAceptar);
    EXPECT_EQ(wm.Run(), RequestCompleted);
    // The "(all)" suffix marks events raised by the pass, as opposed to those that come straight
    // from the user's input.
    EXPECT_EQ(wm.log, (Strings{"ask", "accepted 2", "accepted 5", "accepted 2 (all)",
                               "accepted 3", "accepted 5", "accepted 2 (all)", "accepted 3 (all)", "accepted 4 (all)",
                               "completed", "close", "kill 0"}));
}

// Both cases expect the same log, so stopping by answer and stopping by focus have to be
// equivalent.
TEST_F(WindowManagerTest, AcceptAllPassTakesScreenValuesAndEndsWhereAHandlerStops) {
    // A look-up whose picker was cancelled stops the event or puts the focus back on its field;
    // either ends the pass there, and the reset an earlier control asked for waits until then.
    const struct {
        const char* how;
        int answer;
        int select;
    } cases[] = {
        {"the handler answers Notify", kLevelNotify, 0},
        {"the handler moves the focus", kLevelBenign, kCodigo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptDisplay d;
        std::string cod, nom;
        rt::VarUse<std::string> cod_use{cod}, nom_use{nom};
        rt::Window w{form_decl(), "Ficha:Prueba"};
        w.bind("LOC:Codigo", &cod_use);
        w.bind("LOC:Nombre", &nom_use);
        Probe p{w};
        p.OkControl = kAceptar;
        Recorder list("L", p.log);
        p.after_init = [&](Probe& self) {
            self.AddItem(list);
            return kLevelBenign;
        };
        // Logs the variable during the pass. "codigo 99" shows that the screen value was stored
        // before the event was raised. The forced reset is asked for here, yet the log shows it
        // after control 4, once the pass has ended.
        p.on_accepted[kCodigo] = [&](Probe& self) {
            if (self.accepting_all()) {
                self.log.push_back("codigo " + cod);
                self.Reset(true);
            }
            return kLevelBenign;
        };
        // Acts during the pass alone. One case answers Notify without touching the focus; the
        // other answers Benign but selects Codigo.
        p.on_accepted[kActivo] = [&](Probe& self) {
            if (self.accepting_all() && c.select) self.window()->select(c.select);
            return self.accepting_all() ? c.answer : kLevelBenign;
        };
        d.type(kNombre, "Ana")
            .then([](rt::Window& win) {
                // Sets the screen text directly, without an accepted event, so the pass is what
                // has to carry it into the variable.
                win.control(kCodigo)->screen = "99";   // on the screen, not yet in the variable
                return ScriptDisplay::input(rt::Input::Wake);
            })
            .press(kAceptar);
        EXPECT_EQ(p.Run(), RequestCancelled);
        // There is neither "completed" nor "close": the pass was stopped, the script is empty, and
        // the display's Stop ends the run.
        EXPECT_EQ(p.log, (Strings{"ask", "L reset forced", "L redraw", "L accepted 3", "accepted 3", "L accepted 5",
                                  "accepted 5", "L accepted 2", "accepted 2 (all)", "codigo 99", "L accepted 3",
                                  "accepted 3 (all)", "L accepted 4", "accepted 4 (all)", "L reset forced", "L redraw",
                                  "L kill", "kill 0"}));
    }
}

TEST_F(WindowManagerTest, EventsPostedFromAnotherThreadReachTakeNotify) {
    std::vector<std::string> log;
    int answer = 0;
    // The window lives on a thread started by the runtime, and its results are copied out through
    // captured variables. They are read after join_all(), when that thread has finished.
    rt::start([&] {
        rt::Window w{form_decl(), "Ficha:Prueba"};
        Probe p{w};
        display.then([](rt::Window& win) {
            // The number is read on the window's own thread and handed to a plain std::thread,
            // which posts to it explicitly. The join comes before the step returns, so the event
            // is already posted when the Wake is handled.
            const int thread = win.thread();
            std::thread([thread] { rt::post(rt::event::Notify, 0, thread); }).join();
            return ScriptDisplay::input(rt::Input::Wake);
        });
        answer = p.Run();
        log = p.log;
    });
    rt::join_all();
    EXPECT_EQ(answer, RequestCancelled);
    EXPECT_EQ(log, (Strings{"ask", "notify", "kill 0"}));
}

TEST_F(WindowManagerTest, OpenTranslatesTheWindowAndSelectsTheFirstField) {
    classlib::TranslatorClass translator;
    translator.AddTranslation("Ficha de Prueba", "Test form");
    translator.AddTranslation("Cancelar", "Cancel");
    // The translator is added during the start, before the window opens, so the display records
    // the title as "Test form" and not the declared text.
    wm.after_init = [&](Probe& p) {
        p.AddItem(translator);
        p.FirstField = kNombre;
        return kLevelBenign;
    };
    display.then([](rt::Window& w) {
        EXPECT_EQ(w.focus(), kNombre);
        EXPECT_EQ(w.control(kCancelar)->text, "Cancel");
        return ScriptDisplay::input(rt::Input::Stop);
    });
    wm.Run();
    EXPECT_EQ(display.opened, Strings{"Test form"}) << "translated before the display saw it";
}

TEST_F(WindowManagerTest, HistoryKeyCopiesTheFieldOfTheLastSavedRecord) {
    struct Rec : datos::Record {
        using Record::Record;
        datos::String CODIGO{this, "CODIGO", 10};
        datos::String NOMBRE{this, "NOMBRE", 20};
    };
    // The live record starts empty and the history holds values in both fields, so each field that
    // gets copied can be told from one that does not.
    Rec record("REC"), history("REC");
    history.NOMBRE = "Ana";
    history.CODIGO = "7";
    datos::FieldUse nombre_field{record.NOMBRE};
    // Replaces the fixture's binding, so the Nombre control now works on the record's field.
    window.bind("LOC:Nombre", &nombre_field);
    wm.after_init = [&](Probe& p) {
        p.HistoryKey = rt::CtrlQuote;
        p.AddHistoryFile(history, record);
        // Field 2 is NOMBRE, the second field the record declares. Codigo gets no such entry on
        // purpose: the first key press goes to it and has to leave the record alone.
        p.AddHistoryField(kNombre, 2);
        return kLevelBenign;
    };
    display.key(rt::CtrlQuote, kCodigo).key(rt::CtrlQuote, kNombre).then([](rt::Window& w) {
        EXPECT_EQ(w.control(kNombre)->screen, "Ana");
        return ScriptDisplay::input(rt::Input::Stop);
    });
    wm.Run();
    EXPECT_EQ(record.NOMBRE.text(), "Ana");
    EXPECT_EQ(record.CODIGO.text(), "") << "a control without a history field copies nothing";
}

}  // namespace
