// Option groups on the desktop: Qt's radio buttons show the window's choice and choose in it.
#include <QRadioButton>

#include <atomic>
#include <memory>

#include "display/headless/headless.h"
#include "display/qt/tests/support.h"
#include "outside/runtime/thread.h"
#include "testing/event_log.h"
#include "testing/option_window.h"

namespace {

using deskwin::DesktopTest;

// The outcome of one run of the window, shared by the thread that runs it and the test. Only done
// is atomic: seen is written before done is set, so a test may read seen only after it has found
// done true.
struct OptionRun {
    std::atomic<bool> done{false};
    optwin::Seen seen;
};

// Runs the window on a thread of its own, which leaves the test's thread free to play events and
// spin. The lambda keeps its own shared_ptr, so the run outlives a test that returns early from a
// failed ASSERT.
std::shared_ptr<OptionRun> start_options() {
    auto run = std::make_shared<OptionRun>();
    rt::start([run] {
        run->seen = optwin::run_window();
        run->done = true;
    });
    return run;
}

class OptionGroups : public DesktopTest {
protected:
    // The radios Qt shows checked, by label.
    std::vector<std::string> checked() {
        // Labels come out in the order of the window's controls, which is why the tests list the
        // Tipo radio before the Orden one. A window that isn't there also gives an empty list, so
        // an expected empty list means something only after view() has been checked.
        std::vector<std::string> out;
        desktop::WindowView* v = view("Opciones");
        if (!v) return out;
        for (const rt::Control& c : v->shown().controls)
            if (auto* radio = qobject_cast<QRadioButton*>(v->widget(c.number)); radio && radio->isChecked())
                out.push_back(c.label);
        return out;
    }
    // Plays a part of the script and waits for rest, so that checked() reads a settled window. The
    // press that closes the window goes straight to Player instead, and its end is awaited on
    // done.
    bool play(std::string_view script) {
        std::string why;
        bool played = deskwin::Player(*display).play(script, why);
        EXPECT_TRUE(played) << why;
        return played && rest();
    }
};

TEST_F(OptionGroups, ClicksKeysAndCodeChooseTheSameRadiosAsHeadless) {
    // The same steps that are played piece by piece on the desktop below. The two logs are
    // compared whole, so a step added to one has to be added to the other.
    const char* script =
        "press \"&Percepción\"\n"
        "key Down\n"
        "key Down\n"
        "press ?Radio:Asc\n"
        "key Alt+D\n"
        "press ?Fijar\n"
        "press ?Cerrar\n";
    optwin::Seen headless_seen;
    {
        // The desktop display goes before the headless one is made, and a new one is made only
        // after the block has ended, so the two never exist together.
        display.reset();
        std::string error;
        auto steps = headless::parse_script(script, error);
        ASSERT_TRUE(steps) << error;
        headless::HeadlessDisplay headless(*steps);
        auto run = start_options();
        ASSERT_TRUE(deskwin::spin_until([&] { return run->done.load(); }));
        EXPECT_EQ(headless.finish(), "");
        headless_seen = run->seen;
    }
    display = std::make_unique<desktop::DesktopDisplay>();

    auto run = start_options();
    ASSERT_NE(view("Opciones"), nullptr);
    EXPECT_TRUE(checked().empty());
    // A click turns the radio on; the arrows move on past the disabled radio, round the group.
    ASSERT_TRUE(play("press \"&Percepción\""));
    EXPECT_EQ(checked(), std::vector<std::string>{"?Radio:Percepcion"});
    ASSERT_TRUE(play("key Down\nkey Down"));
    EXPECT_EQ(checked(), std::vector<std::string>{"?Radio:Retencion"});
    // The second group keeps its own choice; the mnemonic chooses there.
    ASSERT_TRUE(play("press ?Radio:Asc\nkey Alt+D"));
    EXPECT_EQ(checked(), (std::vector<std::string>{"?Radio:Retencion", "?Radio:Desc"}));
    // From code, the window shows what the variables now hold.
    ASSERT_TRUE(play("press ?Fijar"));
    // Fijar moves the first group from Retencion to Otro; the second already stood on Desc.
    EXPECT_EQ(checked(), (std::vector<std::string>{"?Radio:Otro", "?Radio:Desc"}));
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return run->done.load(); }));

    EXPECT_EQ(run->seen.tipo, "O");
    EXPECT_EQ(run->seen.orden, 2);
    // Equal logs alone would also pass if both displays lost the same event, so the in_order check
    // below names the events that must be there.
    EXPECT_EQ(run->seen.log, headless_seen.log);
    EXPECT_EQ(run->seen.tipo, headless_seen.tipo);
    EXPECT_EQ(run->seen.orden, headless_seen.orden);
    EXPECT_TRUE(in_order(run->seen.log, {"accepted ?Radio:Percepcion", "accepted ?LOC:Tipo", "accepted ?Radio:Retencion Down",
                                         "accepted ?LOC:Tipo Down", "accepted ?Radio:Desc Alt+D"}))
        << joined(run->seen.log);
}

// Nothing is chosen before the window closes, so seen.on must end empty.
TEST_F(OptionGroups, TheDisabledRadioShowsDisabled) {
    auto run = start_options();
    desktop::WindowView* v = view("Opciones");
    ASSERT_NE(v, nullptr);
    QWidget* anulado = v->widget(deskwin::find_control(v->shown(), "?Radio:Anulado"));
    ASSERT_NE(anulado, nullptr);
    EXPECT_FALSE(anulado->isEnabled());
    deskwin::save_screenshot(v->top(), "option-groups");
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return run->done.load(); }));
    EXPECT_TRUE(run->seen.on.empty());
}

}  // namespace
