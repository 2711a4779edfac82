/*
 * Plays scripts against a test window on the headless display and checks what the window's
 * handlers saw, which events the transcript recorded and what failure text the display gave. The
 * single-thread tests mostly go through run_script, which sets up the transcript and the display,
 * runs the window to its end and then collects all three results. A test changes the window's
 * behaviour through the on_event callback of testwin::Run. The thread tests and the full
 * transcript test build the same set-up by hand, because they start several windows or need the
 * finished transcript. In each case the display and the transcript must live until the windows
 * have returned.
 */
#include "display/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/exports/transcript.h"
#include "core/services/trace.h"
#include "display/headless/tests/test_window.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/reference.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"
#include "testing/event_log.h"

namespace {

using core::Json;
using testwin::Seen;

// The events of one kind, in order.
std::vector<Json> of_kind(const Json& events, std::string_view kind) {
    // The matches are copied, so the result stays valid after the events it was taken from are
    // gone.
    std::vector<Json> out;
    for (const Json& e : events)
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

// True when `want` appears in `log` in this order, others between them allowed.
// One scripted run of the test window on the calling thread, with its transcript.
struct Outcome {
    Seen seen;
    Json events;
    // Empty when the whole script was used and nothing went wrong, otherwise the one message that
    // finish() returned.
    std::string failure;
};

// Locals are destroyed in reverse order, so the display goes before the transcript it reports to,
// and the guard outlives both.
Outcome run_script(std::string_view text, testwin::Run run = {}) {
    testwin::Watchdog guard;
    core::Transcript transcript;
    headless::HeadlessDisplay display(testwin::script(text));
    Outcome out;
    // This blocks until the window closes or the display stops it. finish() comes after it because
    // only then is it known whether steps are left over, and events() comes last so that an error
    // reported by finish() can still be among the copied events.
    out.seen = testwin::run_window(run);
    out.failure = display.finish();
    out.events = transcript.events();
    return out;
}

// Each row drives the window by one kind of step and ends by closing it, then compares both the
// handlers' log and the final values of the variables. "type #2" and "type ?LOC:Nombre" reach the
// same entry, by number and by label.
TEST(HeadlessSteps, EachStepReachesTheWaitingWindow) {
    const struct {
        const char* script;
        std::vector<std::string> log;   // in this order
        // A row that leaves these out expects the untouched value, an empty text or 0, so each row
        // also checks that its step changed nothing else listed here.
        std::string nombre{};
        int marca = 0, selected = 0, tab = 0;
    } cases[] = {
        {"type ?LOC:Nombre \"Ana\"\npress ?Cerrar", {"accepted ?LOC:Nombre", "accepted ?Cerrar"}, "Ana"},
        {"type #2 \"Bea\"\npress \"&Cerrar\"", {"accepted ?LOC:Nombre", "accepted ?Cerrar"}, "Bea"},
        {"press ?LOC:Marca\npress ?Cerrar", {"accepted ?LOC:Marca"}, "", 1},
        {"select ?List 2\npress ?Cerrar", {"newselection ?List", "accepted ?Cerrar"}, "", 0, 2},
        // A double click selects the row, then accepts it as the mouse does.
        {"choose ?List 3\npress ?Cerrar", {"newselection ?List", "accepted ?List MouseLeft2"}, "", 0, 3},
        {"tab ?CurrentTab 2\npress ?Cerrar", {"tabchanging ?CurrentTab", "newselection ?CurrentTab"}, "", 0, 0, 2},
        // Keys go to the focused control: the entry first, then Tab moves on to the list.
        {"key Ctrl+W\npress ?Cerrar", {"alertkey ?LOC:Nombre Ctrl+W"}},
        {"key Tab\nkey Enter\npress ?Cerrar", {"accepted ?List Enter", "accepted ?Cerrar"}},
        {"close", {"closewindow"}},
        {"key Esc", {"closewindow Esc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = run_script(c.script);
        EXPECT_EQ(r.failure, "");
        // False means that the window ended through its own closing and was not stopped by the
        // display.
        EXPECT_FALSE(r.seen.stopped);
        // Only the relative order counts: the log may hold other lines between the wanted ones, so
        // a new event in the window need not break a row.
        EXPECT_TRUE(in_order(r.seen.log, c.log)) << joined(r.seen.log);
        EXPECT_EQ(r.seen.nombre, c.nombre);
        EXPECT_EQ(r.seen.marca, c.marca);
        EXPECT_EQ(r.seen.selected, c.selected);
        EXPECT_EQ(r.seen.tab, c.tab);
    }
}

// Covers scripts that run out and steps that name a missing, hidden, disabled or unsuitable
// control. The first two rows give the same message, since a script that runs dry after a good
// step ends like an empty one.
TEST(HeadlessSteps, AWaitOrAStepTheWindowCannotTakeEndsTheRunNamingIt) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"", "the window \"Prueba\" (Prueba:Ventana) waits for input the script does not have"},
        {"type ?LOC:Nombre \"Ana\"", "the window \"Prueba\" (Prueba:Ventana) waits for input the script does not have"},
        {"press ?Nada", "line 1 (press ?Nada): the window \"Prueba\" (Prueba:Ventana) has no control ?Nada"},
        {"press \"Cerrar\"", "has no control \"Cerrar\""},
        {"press #99", "has no control #99"},
        {"press #4294967308", "has no control #4294967308"},   // 12 beyond 2^32 names no control 12
        {"press ?Oculto", "the control ?Oculto of the window \"Prueba\" (Prueba:Ventana) is hidden"},
        {"press ?Inactivo", "is disabled"},
        {"select ?List 4", "the list ?List of the window \"Prueba\" (Prueba:Ventana) shows 3 rows, not 4"},
        {"tab ?CurrentTab 3", "has 2 tabs, not 3"},
        {"tab ?List 1", "is not a sheet"},
        {"choose ?LOC:Nombre 1", "the control ?LOC:Nombre of the window \"Prueba\" (Prueba:Ventana) is not a list"},
        {"answer 1", "line 1 (answer 1): no message box is showing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = run_script(c.script);
        EXPECT_TRUE(r.seen.stopped) << "the window's loop ends";
        // A row may hold just a part of the message, so the text is searched for and not compared
        // whole.
        EXPECT_NE(r.failure.find(c.error), std::string::npos) << r.failure;
        // The failure must be recorded once, with the same text that finish() returned. A second
        // error event for the same failure, for instance from the later finish() call, would fail
        // the size check.
        auto errors = of_kind(r.events, "error");
        ASSERT_EQ(errors.size(), 1u) << r.events.dump(1);
        EXPECT_EQ(errors[0]["text"], r.failure);
        EXPECT_EQ(errors[0]["procedure"], "Prueba:Ventana");
    }
}

TEST(HeadlessSteps, AReadOnlyEntryShowsItsFlagAndTakesNoTyping) {
    testwin::Run run;
    run.on_event = [](rt::Window& w, const rt::Event& e) {
        // The flag is set while the window opens, before the script's first step, so the snapshot
        // already shows it. Control 2 is the entry ?LOC:Nombre.
        if (e.event == rt::event::OpenWindow) w.control(2)->read_only = true;
    };
    // The snapshot has to come first: the type step ends the run, and nothing after it would be
    // recorded.
    Outcome r = run_script("snapshot\ntype ?LOC:Nombre \"Ana\"\npress ?Cerrar", run);
    EXPECT_EQ(r.failure, "line 2 (type ?LOC:Nombre \"Ana\"): the control ?LOC:Nombre of the window \"Prueba\" "
                         "(Prueba:Ventana) is read-only");
    EXPECT_TRUE(r.seen.stopped);
    EXPECT_EQ(r.seen.nombre, "");
    const auto snapshots = of_kind(r.events, "snapshot");
    ASSERT_EQ(snapshots.size(), 1u);
    const Json& controls = snapshots[0]["controls"];
    // Controls are numbered from 1 and the array from 0, so control 2 stands at index 1.
    EXPECT_EQ(controls[1]["read_only"], true);
    EXPECT_FALSE(controls[2].contains("read_only")) << "left out where it does not hold";
}

TEST(HeadlessSteps, ATypedTextIsCutAtTheControlsWidth) {
    // Megabytes of typing cost no more than the script: the entry (@s20) takes twenty characters.
    const std::string huge(3 << 20, 'n');
    // The text starts with a letter that takes two bytes in UTF-8, which tells a cut by characters
    // from a cut by bytes. Twenty characters are that letter and 19 n, while twenty bytes would
    // leave room for only 18 n.
    Outcome r = run_script("type ?LOC:Nombre \"ñ" + huge + "\"\nsnapshot\npress ?Cerrar");
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.seen.nombre, "ñ" + std::string(19, 'n'));
    auto snapshots = of_kind(r.events, "snapshot");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["controls"][1]["text"], "ñ" + std::string(19, 'n'));
}

TEST(HeadlessSteps, StepsLeftOverAreAnError) {
    Outcome r = run_script("press ?Cerrar\npress ?Cerrar\nsnapshot");
    EXPECT_EQ(r.failure, "2 script steps were not used, from line 2 (press ?Cerrar)");
    EXPECT_EQ(of_kind(r.events, "error").size(), 1u);
}

// The question box offers yes and no. An answer may be a button's text, with case and the &
// ignored, or its place counted from 1: "answer 2" gives no, and "answer 3" lies past the last
// button.
TEST(HeadlessMessages, BoxesTakeAnswerStepsAndOnlyAnOkBoxAnswersItself) {
    const struct {
        const char* script;
        std::vector<int> answers;
        const char* error;   // "" when the run goes as scripted
    } cases[] = {
        {"press ?Preguntar\nanswer \"Sí\"\npress ?Cerrar", {rt::kButtonYes}, ""},
        {"press ?Preguntar\nanswer \"no\"\npress ?Cerrar", {rt::kButtonNo}, ""},
        {"press ?Preguntar\nanswer \"&Yes\"\npress ?Cerrar", {rt::kButtonYes}, ""},
        {"press ?Preguntar\nanswer 2\npress ?Cerrar", {rt::kButtonNo}, ""},
        {"press ?Avisar\npress ?Cerrar", {rt::kButtonOk}, ""},
        {"press ?Avisar\nanswer \"Aceptar\"\npress ?Cerrar", {rt::kButtonOk}, ""},
        // Without its answer the box ends the run with the harmless button.
        {"press ?Preguntar\npress ?Cerrar", {rt::kButtonNo},
         "the message box \"Confirmar\" (\"¿Seguro?\", yes, no) needs an answer the script does not have"},
        {"press ?Preguntar", {rt::kButtonNo}, "needs an answer the script does not have"},
        {"press ?Preguntar\nanswer \"Cancelar\"", {rt::kButtonNo},
         "line 2 (answer \"Cancelar\"): the message box \"Confirmar\" offers yes, no, no such button"},
        {"press ?Preguntar\nanswer 3", {rt::kButtonNo}, "offers yes, no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = run_script(c.script);
        // The answers are checked in failing rows too. The box still has to return something to
        // the handler that waits on it, and that is no, before the window's loop is stopped.
        EXPECT_EQ(r.seen.answers, c.answers);
        // An empty text has the terminating zero as its first character, so this is true only for
        // rows that expect an error.
        if (*c.error) {
            EXPECT_NE(r.failure.find(c.error), std::string::npos) << r.failure;
            EXPECT_TRUE(r.seen.stopped);
        } else {
            EXPECT_EQ(r.failure, "");
        }
    }
}

TEST(HeadlessTranscript, RecordsWhatTheRunShowedInOrder) {
    TempDb db(datos::create_schema);
    db.connection();   // the schema is made before the transcript records
    testwin::Run run;
    run.on_event = [&db](rt::Window&, const rt::Event& e) {
        // Control 11 is ?Avisar, so this block runs once, for the script's single press of it.
        if (e.event != rt::event::Accepted || e.control != 11) return;
        Dbg_Traza("avisado");
        rt::set_clipboard("copiado");
        db.connection().execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)",
                                {std::int64_t{2}, std::string("Celular")});
        // Filled so that the finished transcript has record fields to report; the last check of
        // this test reads them back.
        TTEL.ID_TIPO_TEL.set(rt::Value(2));
        TTEL.DESCRIPCION.set(rt::Value("Celular"));
    };
    // Declared outside the block because the display and the transcript end with it, while the
    // checks below still need the result.
    Json all;
    {
        testwin::Watchdog guard;
        core::Transcript transcript;
        headless::HeadlessDisplay display(testwin::script(
            "select ?List 2\n"
            "press ?Avisar\n"
            "type ?LOC:Nombre \"Ana\"\n"
            "snapshot\n"
            "press ?Cerrar\n"));
        testwin::run_window(run);
        EXPECT_EQ(display.finish(), "");
        // Has to run before TTEL is cleared, since the result includes the field values held at
        // this moment.
        all = transcript.finish(std::nullopt);
    }
    // TTEL is a global that outlives this test, so the values set by the handler are removed
    // again.
    TTEL.clear();

    std::vector<std::string> kinds;
    for (const Json& e : all["events"]) kinds.push_back(e["kind"]);
    // The box shows after the line, the copy and the statement of the same handler.
    EXPECT_EQ(kinds, (std::vector<std::string>{"open", "message", "trace", "clipboard", "sql", "snapshot", "close"}))
        << all.dump(1);
    // The indexes used from here on rest on the order of kinds checked just above: 0 is the
    // opening, 5 the snapshot and 6 the close.
    const Json& events = all["events"];
    // The window ran on this same thread, so the number read here is the one its events must
    // carry.
    const int thread = rt::thread_number();
    EXPECT_EQ(events[0], (Json{{"kind", "open"}, {"procedure", "Prueba:Ventana"}, {"title", "Prueba"}, {"thread", thread}}));
    EXPECT_EQ(events[1]["answer"], "ok");
    EXPECT_EQ(events[2], (Json{{"kind", "trace"}, {"text", "avisado"}}));
    EXPECT_EQ(events[3], (Json{{"kind", "clipboard"}, {"text", "copiado"}}));
    // Parameters are recorded as text: the integer 2 becomes "2", while a string keeps its SQL
    // quotes, as in "'Celular'".
    EXPECT_EQ(events[4]["params"], Json::parse(R"(["2","'Celular'"])"));
    EXPECT_EQ(events[6], (Json{{"kind", "close"}, {"procedure", "Prueba:Ventana"}, {"title", "Prueba"},
                               {"thread", thread}, {"response", 1}}));

    const Json& snap = events[5];
    EXPECT_EQ(snap["procedure"], "Prueba:Ventana");
    EXPECT_EQ(snap["title"], "Prueba");
    EXPECT_EQ(snap["focus"], 2) << "typing moved the focus to the entry";
    const Json& controls = snap["controls"];
    ASSERT_EQ(controls.size(), 12u);
    // The object is compared whole, so a key added to a prompt's snapshot fails here. The checks
    // on the other controls read single keys and let new ones pass.
    EXPECT_EQ(controls[0], (Json{{"number", 1}, {"label", "?Prompt:Nombre"}, {"type", "prompt"},
                                 {"text", "&Nombre:"}, {"hidden", false}, {"disabled", false}}));
    EXPECT_EQ(controls[1]["text"], "Ana");
    EXPECT_EQ(controls[1]["type"], "entry");
    EXPECT_EQ(controls[2]["rows"], Json::parse(R"([["1","Fijo"],["2","Celular"],["3","Fax"]])"));
    // Rows count from 1, so this is the "Celular" row that "select ?List 2" picked.
    EXPECT_EQ(controls[2]["selected"], 2);
    // No step chose a tab, so the sheet still has its starting value 0.
    EXPECT_EQ(controls[3]["tab"], 0);
    EXPECT_EQ(controls[6]["checked"], false);
    EXPECT_EQ(controls[7]["hidden"], true);
    EXPECT_EQ(controls[8]["disabled"], true);
    EXPECT_EQ(controls[11]["text"], "&Cerrar");

    EXPECT_EQ(all["response"], 1);
    EXPECT_EQ(all["buffers"], Json::parse(R"({"TTEL:ID_TIPO_TEL":"2","TTEL:DESCRIPCION":"Celular"})"));
}

TEST(HeadlessTranscript, CloseWithoutAWindowManagerAnswerTakesTheThreadsResponse) {
    // Closing through ?Cerrar gives a response of 1 in the test above, so a 2 in the close event
    // shows that it came from this variable.
    GlobalResponse = 2;
    Outcome r = run_script("close");
    auto closes = of_kind(r.events, "close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["response"], 2);
}

// Window A starts window B on a thread of its own. B opened last, so it takes the steps while
// both wait; when B closes, the rest go to A. B posts an event to A's thread before it closes.
TEST(HeadlessThreads, StepsGoToTheMostRecentlyOpenedWaitingWindow) {
    // The thread bodies write to these by reference, so they have to outlive both threads and may
    // be read only after join_threads().
    Seen a, b;
    core::Json events;
    std::string failure;
    {
        core::Transcript transcript;
        headless::HeadlessDisplay display(testwin::script(
            "type ?LOC:Nombre \"para B\"\n"
            "press ?Cerrar\n"
            "type ?LOC:Nombre \"para A\"\n"
            "press ?Cerrar\n"));
        rt::start([&] {
            testwin::Run run_a;
            run_a.procedure = "Prueba:A";
            run_a.title = "Ventana A";
            // Read inside thread A's own body, because thread_number() gives the number of the
            // calling thread. The callbacks capture it by value and so do not depend on this local
            // still existing when B uses it.
            const int thread_a = rt::thread_number();
            run_a.on_event = [&, thread_a](rt::Window&, const rt::Event& e) {
                // B starts only once A is open, which fixes the order of the two openings and
                // makes B the most recent window.
                if (e.event != rt::event::OpenWindow) return;
                rt::start([&, thread_a] {
                    testwin::Run run_b;
                    run_b.procedure = "Prueba:B";
                    run_b.title = "Ventana B";
                    run_b.on_event = [thread_a](rt::Window&, const rt::Event& e) {
                        // Control 12 is ?Cerrar. The event is posted while B handles that press,
                        // so it is sent before B closes and reaches A while A is still waiting.
                        if (e.event == rt::event::Accepted && e.control == 12) rt::post(rt::event::User, 0, thread_a);
                    };
                    b = testwin::run_window(run_b);
                });
            };
            a = testwin::run_window(run_a);
        });
        // Both windows must have returned before finish() can judge the leftover steps and before
        // a and b are read.
        testwin::join_threads();
        failure = display.finish();
        events = transcript.events();
    }
    EXPECT_EQ(failure, "");
    EXPECT_EQ(b.nombre, "para B");
    EXPECT_EQ(a.nombre, "para A");
    EXPECT_NE(a.thread, b.thread);
    // The posted event comes before the typing in A's log, so A handled it while waiting and still
    // received its steps afterwards.
    EXPECT_TRUE(in_order(a.log, {"user", "accepted ?LOC:Nombre"})) << "A woke for the posted event" << joined(a.log);

    // Keeps just the openings and closings. B closing first shows that the first two steps went to
    // B and not to A, which had been waiting longer.
    std::vector<std::string> seen;
    for (const Json& e : events)
        if (e["kind"] == "open" || e["kind"] == "close") seen.push_back(e["kind"].get<std::string>() + " " + e["procedure"].get<std::string>());
    EXPECT_EQ(seen, (std::vector<std::string>{"open Prueba:A", "open Prueba:B", "close Prueba:B", "close Prueba:A"}));
}

// B takes the single step, and then both windows wait with nothing left. The display must end both
// loops, or join_threads() would wait for a window that never closes.
TEST(HeadlessThreads, RunningOutStopsEveryWaitingWindow) {
    Seen a, b;
    std::string failure;
    {
        core::Transcript transcript;
        headless::HeadlessDisplay display(testwin::script("type ?LOC:Nombre \"para B\"\n"));
        rt::start([&] {
            testwin::Run run_a;
            run_a.procedure = "Prueba:A";
            run_a.on_event = [&](rt::Window&, const rt::Event& e) {
                if (e.event != rt::event::OpenWindow) return;
                rt::start([&] {
                    testwin::Run run_b;
                    run_b.procedure = "Prueba:B";
                    b = testwin::run_window(run_b);
                });
            };
            a = testwin::run_window(run_a);
        });
        testwin::join_threads();
        failure = display.finish();
    }
    EXPECT_EQ(b.nombre, "para B");
    EXPECT_TRUE(a.stopped);
    EXPECT_TRUE(b.stopped);
    // One failure is reported for the whole run, and it names B, the window opened last.
    EXPECT_NE(failure.find("(Prueba:B) waits for input the script does not have"), std::string::npos) << failure;
}

}  // namespace

namespace {

// A window whose ?Avisar asks for a file and then opens an address: what the procedure got back.
struct Dialogs {
    std::vector<std::string> files;   // "(cancelled)" for a cancelled dialog
    // What open_address() returned to the procedure.
    bool opened = false;
};

// Fills got while the window runs, with one entry in files for each press of ?Avisar, so the
// caller can compare what the procedure received with what the transcript recorded.
Outcome run_dialogs(std::string_view text, Dialogs& got) {
    testwin::Run run;
    run.on_event = [&](rt::Window& w, const rt::Event& e) {
        if (e.event != rt::event::Accepted || e.control != w.find("?Avisar")->number) return;
        auto f = rt::display().file_dialog({"Select file to import", "", "XML|*.XML", false});
        // A dialog without a result is stored as a marker text, so that a cancelled dialog still
        // counts as an entry and differs from one that was never shown.
        got.files.push_back(f ? *f : "(cancelled)");
        got.opened = rt::display().open_address("https://ejemplo.com.ar/cp");
    };
    return run_script(text, run);
}

// In the last row the step after ?Avisar is a press and not a file. The dialog cancels without
// using that step, which then goes on to close the window, so the run has no failure.
TEST(HeadlessDialogs, AFileStepAnswersTheFileDialogThatComesUp) {
    const struct {
        const char* script;
        std::string file;
    } cases[] = {
        {"press ?Avisar\nfile \"/tmp/cliente.xml\"\npress ?Cerrar", "/tmp/cliente.xml"},
        {"press ?Avisar\nfile \"\"\npress ?Cerrar", "(cancelled)"},
        {"press ?Avisar\npress ?Cerrar", "(cancelled)"},   // no step answers it: cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Dialogs got;
        Outcome r = run_dialogs(c.script, got);
        EXPECT_EQ(r.failure, "");
        // Stops the row here if the handler did not run exactly once, since the next line reads
        // the first entry.
        ASSERT_EQ(got.files.size(), 1u);
        EXPECT_EQ(got.files[0], c.file);
        auto dialogs = of_kind(r.events, "file_dialog");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]["title"], "Select file to import");
        // The transcript records a cancelled dialog as a null file and not as an empty path.
        EXPECT_EQ(dialogs[0]["file"], c.file == "(cancelled)" ? Json() : Json(c.file));
        // The address is recorded, not opened.
        EXPECT_TRUE(got.opened);
        auto opened = of_kind(r.events, "open_address");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]["address"], "https://ejemplo.com.ar/cp");
    }
}

TEST(HeadlessDialogs, AFileStepWithNoDialogShowingEndsTheRun) {
    Dialogs got;
    // ?Avisar is never pressed, so the window is waiting for input when the file step comes up,
    // and the step has nothing to answer.
    Outcome r = run_dialogs("file \"/tmp/x.xml\"", got);
    EXPECT_NE(r.failure.find("line 1 (file \"/tmp/x.xml\"): no file dialog is showing"), std::string::npos)
        << r.failure;
}

}  // namespace
