/*
 * Checks how toolbar buttons are routed, by running a window with two lists, each with its own
 * target, and one plain button. Both targets write into the window manager's log, so a single
 * sequence shows who received what and in which order.
 */
#include "outside/classlib/toolbar.h"

#include <gtest/gtest.h>

#include "outside/classlib/tests/probe.h"
#include "outside/classlib/tests/script_display.h"
#include "outside/runtime/events.h"

namespace {

using Strings = std::vector<std::string>;

constexpr int kLista1 = 1, kLista2 = 2, kBoton = 3;

class Target final : public classlib::ToolbarTarget {
public:
    Target(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    int TakeToolbar(int button) override {
        // Logs the offset from the first button instead of the raw number: Down is 4, Bottom is 6
        // and Top is 0.
        log_.push_back(name_ + " " + std::to_string(button - classlib::toolbar::First));
        return classlib::kLevelBenign;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(Toolbar, ButtonsGoToTheTargetOfTheFocusedControlAndNoFurther) {
    namespace tb = classlib::toolbar;
    ScriptDisplay display;
    rt::WindowDecl decl;
    decl.title = "Listas";
    decl.controls = {rt::list("?Lista1"), rt::list("?Lista2"), rt::button("?Boton", "Otro")};
    rt::Window w{decl, "Listas:Ver"};
    Probe wm{w};
    classlib::ToolbarClass toolbar;
    Target first("T1", wm.log), second("T2", wm.log);
    wm.after_init = [&](Probe& p) {
        // Init empties the target list, so it has to come before AddTarget.
        toolbar.Init();
        toolbar.AddTarget(first, kLista1);
        toolbar.AddTarget(second, kLista2);
        p.AddItem(toolbar);
        return classlib::kLevelBenign;
    };
    rt::Input select2 = ScriptDisplay::input(rt::Input::Select, kLista2);
    select2.row = 1;
    // Down arrives before any list is selected and goes to T1, the first target added. Selecting
    // the second list makes T2 active for Bottom and, after the plain button, for Top.
    display.post(rt::event::Accepted, tb::Down)
        .then([=](rt::Window&) { return select2; })
        .post(rt::event::Accepted, tb::Bottom)
        .press(kBoton)   // a control without a target leaves the active one
        .post(rt::event::Accepted, tb::Top);
    wm.Run();
    EXPECT_EQ(wm.log, (Strings{"ask", "T1 " + std::to_string(tb::Down - tb::First),
                               "T2 " + std::to_string(tb::Bottom - tb::First), "accepted 3",
                               "T2 " + std::to_string(tb::Top - tb::First), "kill 0"}))
        << "the window manager never sees a toolbar button";
    EXPECT_EQ(toolbar.Target(), nullptr) << "Kill forgets the targets";
}

}  // namespace
