// The same script through the headless display and, with real key and mouse events, through the
// desktop display: a procedure cannot tell them apart.
#include <map>

#include "core/exports/transcript.h"
#include "display/headless/headless.h"
#include "display/qt/tests/support.h"
#include "outside/runtime/thread.h"

namespace {

using core::Json;
using deskwin::DesktopTest;

// Threads are numbered as they start; the transcript's own numbering says the same.
Json renumbered(Json events) {
    std::map<int, int> numbers;
    for (Json& e : events)
        if (e.contains("thread")) {
            int t = e["thread"];
            auto [it, added] = numbers.emplace(t, static_cast<int>(numbers.size()) + 1);
            e["thread"] = it->second;
        }
    return events;
}

struct Outcome {
    Json transcript;
    deskwin::Seen seen;
};

// The procedure on a runtime thread of its own, as the host starts it, recorded while it runs.
template <typename Drive>
Outcome record(Drive drive) {
    core::Transcript transcript;
    auto run = deskwin::start();
    drive(*run);
    Outcome out;
    out.seen = run->seen;
    out.transcript = transcript.finish(rt::Value(deskwin::summary(run->seen)));
    out.transcript["events"] = renumbered(out.transcript["events"]);
    return out;
}

TEST_F(DesktopTest, AScriptGivesTheSameTranscriptHeadlessAndOnTheDesktop) {
    const char* script =
        "type ?LOC:Nombre \"Celular\"\n"
        "select ?List 2\n"
        "choose ?List 2\n"
        "tab ?Sheet 2\n"
        "type ?LOC:Tipo \"Fax\"\n"
        "press ?LOC:Marca\n"
        "key Ctrl+1\n"
        "press ?Preguntar\n"
        "answer \"Sí\"\n"
        "press ?Radio:Desc\n"
        "press ?Cerrar\n";

    // Headless first, with the desktop display out of the way; each display is in force before
    // the procedure starts.
    display.reset();
    Outcome headless_run;
    {
        std::string error;
        auto steps = headless::parse_script(script, error);
        ASSERT_TRUE(steps) << error;
        headless::HeadlessDisplay headless(*steps);
        headless_run = record([&](deskwin::Started& run) { ASSERT_TRUE(deskwin::spin_until([&] { return run.done.load(); })); });
        EXPECT_EQ(headless.finish(), "");
    }
    display = std::make_unique<desktop::DesktopDisplay>();
    Outcome desktop_run = record([&](deskwin::Started& run) {
        std::string why;
        EXPECT_TRUE(deskwin::Player(*display).play(script, why)) << why;
        ASSERT_TRUE(deskwin::spin_until([&] { return run.done.load(); }));
    });

    EXPECT_EQ(desktop_run.transcript.dump(1), headless_run.transcript.dump(1));
    EXPECT_EQ(deskwin::shared_events(desktop_run.seen.log), deskwin::shared_events(headless_run.seen.log));
    // And the run did what the script says.
    EXPECT_EQ(headless_run.transcript["result"],
              "nombre=Celular;tipo=Fax;nota=;orden=Descendente;marca=1;fila=2;pestaña=2;respuestas=yes");
}

}  // namespace
