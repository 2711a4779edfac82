/*
 * Checks where controls end up after a window changes size, by comparing geometry strings of the
 * form "x,y widthxheight". Most tests go through after_resize(), which runs a window, plays one
 * resize and reports the four controls joined by " | ". The drift test calls the resizer directly,
 * since it needs several sizes in a row.
 */
#include "outside/classlib/window_resize.h"

#include <gtest/gtest.h>

#include "outside/classlib/tests/probe.h"
#include "outside/classlib/tests/script_display.h"

namespace {

// A group's children are numbered right after the group, so the button inside it is 4.
constexpr int kEntry = 1, kList = 2, kGroup = 3, kInGroup = 4;

// The window measures 200 by 100, so the 400 by 200 used in the tests doubles both axes and the
// expected numbers can be checked by hand.
rt::WindowDecl decl() {
    rt::WindowDecl d;
    d.title = "Medidas";
    d.width = 200;
    d.height = 100;
    d.controls = {
        rt::entry("?Entry").at(10, 10, 50, 10),
        rt::list("?List").at(10, 30, 100, 50),
        rt::group("?Group", "Grupo").at(120, 20, 60, 40).with({rt::button("?Boton", "Ok").at(130, 30, 20, 10)}),
    };
    return d;
}

std::string geometry(const rt::Window& w, int control) {
    const rt::Control* c = w.control(control);
    return std::to_string(c->x) + "," + std::to_string(c->y) + " " + std::to_string(c->width) + "x" +
           std::to_string(c->height);
}

// Runs the window through a user resize to width × height and reports each control's geometry.
std::string after_resize(int width, int height, const std::function<void(classlib::WindowResizeClass&, rt::Window&)>& setup,
                         std::string* window_size = nullptr) {
    ScriptDisplay display;
    rt::Window w{decl(), "Medidas:Ver"};
    Probe wm{w};
    classlib::WindowResizeClass resizer;
    wm.after_init = [&](Probe& p) {
        // The window is opened inside the start, so that the resizer's Init, called by setup,
        // works on an open window. The resizer joins as a component last, already set up.
        p.Open(w);
        setup(resizer, w);
        p.AddItem(resizer);
        return classlib::kLevelBenign;
    };
    display.resize(width, height);
    wm.Run();
    if (window_size) *window_size = std::to_string(w.width) + "x" + std::to_string(w.height);
    std::string out;
    for (int n : {kEntry, kList, kGroup, kInGroup}) out += (out.empty() ? "" : " | ") + geometry(w, n);
    return out;
}

// Resize doubles everything. Spread doubles positions and keeps sizes. Surface leaves positions
// alone and adds the window's growth to the list: 100 + 200 wide, 50 + 100 high.
TEST(WindowResize, StrategiesLayTheControlsOutForTheNewSize) {
    const struct {
        int strategy;
        const char* expected;   // entry | list | group | button in the group
    } cases[] = {
        {classlib::kResizeNone, "10,10 50x10 | 10,30 100x50 | 120,20 60x40 | 130,30 20x10"},
        {classlib::kResizeResize, "20,20 100x20 | 20,60 200x100 | 240,40 120x80 | 260,60 40x20"},
        {classlib::kResizeSpread, "20,20 50x10 | 20,60 100x50 | 240,40 60x40 | 250,50 20x10"},   // the button moves with its group
        {classlib::kResizeSurface, "10,10 50x10 | 10,30 300x150 | 120,20 60x40 | 130,30 20x10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        EXPECT_EQ(after_resize(400, 200, [&](classlib::WindowResizeClass& r, rt::Window& w) {
                      r.Init(w, c.strategy, false, false);
                      r.SetParentDefaults();
                  }),
                  c.expected);
    }
}

TEST(WindowResize, ResizesStartFromTheRecordedGeometrySoTheyNeverDrift) {
    ScriptDisplay display;
    rt::Window w{decl(), "Medidas:Ver"};
    w.open();
    classlib::WindowResizeClass r;
    r.Init(w, classlib::kResizeResize, false, false);
    // The odd widths force rounding: at 77 an x of 10 becomes 3.85. If each step started from the
    // last result, the error would remain once the width is back at 200.
    for (int size : {333, 77, 400, 200}) {
        w.width = size;
        r.Resize();
    }
    EXPECT_EQ(geometry(w, kEntry), "10,10 50x10");
    w.width = 400;
    r.Resize();
    r.RestoreWindow();
    EXPECT_EQ(w.width, 200);
    EXPECT_EQ(geometry(w, kList), "10,30 100x50");
}

// With a limit switched on, the declared 200 by 100 is the bound, so both shrinking and growing
// end at that size. Without limits, 400 by 50 is taken as it is.
TEST(WindowResize, MinimumAndMaximumSizesHoldTheWindow) {
    std::string size;
    auto spread = [](bool min, bool max) {
        return [=](classlib::WindowResizeClass& r, rt::Window& w) { r.Init(w, classlib::kResizeSpread, min, max); };
    };
    // The first 11 characters are the entry's geometry, "10,10 50x10".
    EXPECT_EQ(after_resize(100, 50, spread(true, false), &size).substr(0, 11), "10,10 50x10");
    EXPECT_EQ(size, "200x100");
    after_resize(400, 200, spread(false, true), &size);
    EXPECT_EQ(size, "200x100");
    after_resize(400, 50, spread(false, false), &size);
    EXPECT_EQ(size, "400x50");
}

TEST(WindowResize, AControlsOwnStrategyOverridesTheWindowsOne) {
    namespace rz = classlib::resize;
    const struct {
        int control, position, size;
        const char* expected;   // its geometry at 400 × 200 under the window's spread
    } cases[] = {
        {kList, rz::Reposition | rz::FixRight, rz::LockSize, "210,60 100x50"},    // keeps its gap to the right edge
        {kList, rz::Reposition | rz::LockYPos, rz::LockSize, "20,30 100x50"},
        {kList, rz::Reposition | rz::FixBottom, rz::LockHeight | rz::ConstantRight, "20,130 290x50"},
        {kList, rz::Reposition | rz::FixXCenter | rz::FixYCenter, rz::LockSize, "70,85 100x50"},
        {kList, rz::Reposition | rz::FixNearestX, 0, "10,60 200x100"},            // nearer the left edge
        {kGroup, rz::Reposition | rz::FixNearestX, rz::LockSize, "320,40 60x40"}, // nearer the right one
        {kList, 0, 0, "20,60 200x100"},                                           // both axes scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string all = after_resize(400, 200, [&](classlib::WindowResizeClass& r, rt::Window& w) {
            r.Init(w, classlib::kResizeSpread, false, false);
            r.SetStrategy(c.control, c.position, c.size);
        });
        // Drops the entries in front of the control under test, one for the list and two for the
        // group. The group's own entry is then cut off at the next separator.
        for (int n = kEntry; n < c.control; ++n) all.erase(0, all.find(" | ") + 3);
        EXPECT_EQ(all.substr(0, all.find(" | ")), c.expected);
    }
}

}  // namespace
