// Mnemonics on the headless display: the one control that has a letter acts; controls that share
// it take the focus in turn and change nothing.
#include <gtest/gtest.h>

#include "core/exports/transcript.h"
#include "display/headless/headless.h"
#include "display/headless/tests/test_window.h"
#include "testing/event_log.h"
#include "testing/mnemonic_window.h"

namespace {

using core::Json;

// Where the person stands after a key: the control with the focus and the tab its sheet shows.
struct Place {
    std::string focus;
    int tab;
    bool operator==(const Place&) const = default;
};
void PrintTo(const Place& p, std::ostream* os) { *os << p.focus << " on tab " << p.tab; }

struct Outcome {
    mnemwin::Seen seen;
    std::vector<Place> places;   // one per snapshot
    std::string failure;
};

Outcome run_keys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& k : keys) text += "key " + k + "\nsnapshot\n";
    testwin::Watchdog guard;
    core::Transcript transcript;
    headless::HeadlessDisplay display(testwin::script(text + "press ?Cerrar\n"));
    Outcome out;
    out.seen = mnemwin::run_window();
    out.failure = display.finish();
    for (const Json& e : transcript.events()) {
        if (e["kind"] != "snapshot") continue;
        Place p{"", 0};
        for (const Json& c : e["controls"]) {
            if (c["number"] == e["focus"]) p.focus = c["label"];
            if (c["label"] == "?Sheet") p.tab = std::max(1, c["tab"].get<int>());   // 0 shows the first
        }
        out.places.push_back(p);
    }
    return out;
}

TEST(Mnemonics, ControlsThatShareALetterTakeTheFocusInTurnAndChangeNothing) {
    Outcome r = run_keys({"Alt+E", "Alt+E", "Alt+E", "Alt+E", "Alt+E", "Tab", "Alt+E"});
    ASSERT_EQ(r.failure, "");
    const std::vector<Place> expected = {
        {"?LOC:Nombre", 2},   // the first after the focus: the tab shows, the focus stays
        {"?Enviar", 2},       // the button on the tab now showing joins the round
        {"?Radio:E", 2},      // round to the radio, which is not chosen
        {"?Radio:E", 2},      // the tab again, which shows already
        {"?Enviar", 2},
        {"?LOC:Dato", 2},     // the focus moved on: the round starts again after it
        {"?Radio:E", 2},
    };
    EXPECT_EQ(r.places.size(), expected.size());
    for (std::size_t i = 0; i < expected.size() && i < r.places.size(); ++i)
        EXPECT_EQ(r.places[i], expected[i]) << "after key " << i + 1;
    EXPECT_EQ(r.seen.tipo, "F");
    for (const std::string& line : r.seen.log) {
        EXPECT_FALSE(line.starts_with("accepted") && line != "accepted ?Cerrar") << line;
    }
}

TEST(Mnemonics, TheOneControlWithALetterActs) {
    const struct {
        std::vector<std::string> keys;
        Place place;
        std::string tipo;
        int marca;
        std::vector<std::string> log;   // in this order
    } cases[] = {
        // A tab shows; a check on a tab that does not show is out of reach until it does.
        {{"Alt+E", "Alt+M"}, {"?LOC:Nombre", 2}, "F", 0, {"newselection ?Sheet"}},
        {{"Alt+E", "Alt+G", "Alt+M"}, {"?LOC:Marca", 1}, "F", 1, {"newselection ?Sheet", "accepted ?LOC:Marca Alt+M"}},
        // A radio is chosen; a prompt gives the focus to its field, a group to its first control.
        {{"Alt+J"}, {"?Radio:J", 1}, "J", 0, {"selected ?Radio:J", "accepted ?Radio:J Alt+J", "accepted ?LOC:Tipo Alt+J"}},
        {{"Alt+D", "Alt+N"}, {"?LOC:Nombre", 1}, "F", 0, {"selected ?LOC:Dato", "selected ?LOC:Nombre"}},
        // A letter no control shows does nothing.
        {{"Alt+X", "Alt+Z"}, {"?LOC:Nombre", 1}, "F", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.back());
        Outcome r = run_keys(c.keys);
        ASSERT_EQ(r.failure, "");
        ASSERT_FALSE(r.places.empty());
        EXPECT_EQ(r.places.back(), c.place);
        EXPECT_EQ(r.seen.tipo, c.tipo);
        EXPECT_EQ(r.seen.marca, c.marca);
        EXPECT_TRUE(in_order(r.seen.log, c.log)) << joined(r.seen.log);
    }
    // The button's mnemonic presses it.
    testwin::Watchdog guard;
    headless::HeadlessDisplay display(testwin::script("key Alt+C\n"));
    mnemwin::Seen seen = mnemwin::run_window();
    EXPECT_EQ(display.finish(), "");
    EXPECT_TRUE(in_order(seen.log, {"accepted ?Cerrar Alt+C"})) << joined(seen.log);
}

}  // namespace
