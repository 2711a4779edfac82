/*
 * Exercises the object that colours the focused control, draws a box or a mark around it, and
 * undoes both when the focus leaves. A test selects a control or posts an event, pump() hands the
 * queue to TakeEvent, and the test then reads colours, fonts, decorations and SCField. The machine
 * description and the keyboard switch belong to the process and not to one object, so the fixture
 * puts them back after a test. The touch keyboard tests install a scripted machine that records
 * which program would be started.
 */
#include "core/controls/focus_highlight.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/events.h"
#include "outside/runtime/window.h"

namespace {

namespace ctl = rt::control_type;
using core::FocusHighlightClass;

// Marks the end of what a test has queued. It must differ from the events the tests post, or
// pump() would stop too early.
constexpr int kEndOfQueue = rt::event::User + 1;
// The colours expected from Init() without arguments; the box uses one colour for both fill and
// border.
constexpr long kNormal = 0xFFFFC0, kRequired = 0xE9FFE9, kBoxColour = 0xFF8000;

// ?Nombre and ?Codigo stand at y 10 and 30, so a decoration's y tells which of them it belongs to.
// ?EnUno and ?EnDos share one place on two tabs, of which one shows at a time.
rt::WindowDecl form() {
    rt::WindowDecl d;
    d.label = "PRUEBA";
    d.title = "Prueba";
    d.controls = {
        rt::entry("?Nombre").at(60, 10, 80, 12),
        rt::entry("?Codigo").at(60, 30, 40, 12).as_required(),
        rt::list("?Lista").at(10, 50, 120, 60),
        rt::control(ctl::DropList, "?Tipo").at(10, 120, 60, 12),
        rt::button("?Aceptar", "Aceptar").at(10, 140, 40, 14),
        rt::prompt("?Nombre:Prompt", "Nombre:").at(10, 10, 40, 10),
        rt::string_ctl("?Aviso", "Aviso").at(10, 160, 40, 10),
        rt::control(ctl::Image, "?Logo").at(150, 10, 20, 20),
        rt::group("?Grupo", "Datos").at(5, 5, 200, 200),
        rt::check("?Activo", "Activo").at(10, 180, 40, 10).as_required(),
        rt::control(ctl::Combo, "?Pais").at(60, 200, 60, 12).with({rt::control(ctl::SubList, "?Pais:Lista")}),
        rt::entry("?Oculto").at(60, 220, 40, 12).as_hidden(),
        rt::entry("?Inactivo").at(60, 240, 40, 12).as_disabled(),
        rt::sheet("?Hoja").with({
            rt::tab("?Tab1", "Uno").with({rt::entry("?EnUno").at(20, 270, 40, 12)}),
            rt::tab("?Tab2", "Dos").with({rt::entry("?EnDos").at(20, 270, 40, 12)}),
        }),
    };
    return d;
}

class FocusHighlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any highlight object is built, because the first object takes its touch
        // capability from the machine.
        core::set_highlight_machine({});
        w.open();
    }
    void TearDown() override {
        core::set_highlight_machine({});
        // The switch is shared, so setting it through a temporary object turns it off for the next
        // test too.
        FocusHighlightClass().SetOSK(0);
    }

    rt::Control& c(const char* label) { return *w.find(label); }
    int n(const char* label) { return c(label).number; }

    // Runs the window's loop over what is queued, as the frame hands every event to the highlight.
    void pump(FocusHighlightClass& h) {
        // Posted behind everything already queued, so the earlier events are handled first and the
        // loop ends here instead of asking for more.
        w.post(kEndOfQueue);
        while (w.accept() && w.current().event != kEndOfQueue) h.TakeEvent();
    }
    void focus(FocusHighlightClass& h, const char* label) {
        w.select(n(label));
        pump(h);
    }

    rt::Window w{form(), "Prueba"};
};

// The box leaves a margin of 2 on each side. ?Nombre at 60, 10 with size 80 by 12 gets a box at
// 58, 8 with size 84 by 16. RestoreControl then takes away both the colour and the box.
TEST_F(FocusHighlightTest, FocusedControlGetsItsColourAndABoxAroundIt) {
    const struct {
        const char* label;
        long background;
    } cases[] = {
        {"?Nombre", kNormal},
        {"?Codigo", kRequired},
        {"?Activo", kRequired},     // any required control, not only entries
    };
    for (const auto& k : cases) {
        FocusHighlightClass h;
        h.Init();
        focus(h, k.label);
        // A reference, so the check after RestoreControl reads the control's new background and
        // not a copy.
        const rt::Control& f = c(k.label);
        EXPECT_EQ(f.background, k.background) << k.label;
        ASSERT_EQ(w.decorations.size(), 1u) << k.label;
        const rt::Decoration& box = w.decorations[0];
        EXPECT_EQ(box.kind, rt::Decoration::Box);
        EXPECT_EQ(box.x, f.x - 2);
        EXPECT_EQ(box.y, f.y - 2);
        EXPECT_EQ(box.width, f.width + 4);
        EXPECT_EQ(box.height, f.height + 4);
        EXPECT_EQ(box.fill, kBoxColour);
        EXPECT_EQ(box.border, kBoxColour);
        h.RestoreControl();
        EXPECT_EQ(f.background, -1) << k.label;
        EXPECT_TRUE(w.decorations.empty()) << k.label;
    }
}

// A list keeps its own colour and font but still counts as focused and gets the box. The combo
// itself is coloured and made bold, while the list inside it is left alone.
TEST_F(FocusHighlightTest, ListsAndCombosListsKeepTheirColours) {
    for (const char* label : {"?Lista", "?Tipo", "?Pais:Lista"}) {
        // Values the highlight never uses, so any change to a list would show.
        c(label).background = 0x112233;
        c(label).font_style = 300;
    }
    FocusHighlightClass h;
    h.Init(true, kNormal, true, kRequired, true, kBoxColour, kBoxColour, 2, kBoxColour, kBoxColour, false,
           0x808080, "»", 8);
    for (const char* label : {"?Lista", "?Tipo", "?Pais"}) {
        focus(h, label);
        EXPECT_EQ(w.decorations.size(), 1u) << label << ": the box is drawn";
        EXPECT_EQ(h.SCField, n(label));
    }
    EXPECT_EQ(c("?Pais").background, kNormal);
    EXPECT_EQ(c("?Pais").font_style, 700);
    for (const char* label : {"?Lista", "?Tipo", "?Pais:Lista"}) {
        EXPECT_EQ(c(label).background, 0x112233) << label;
        EXPECT_EQ(c(label).font_style, 300) << label;
    }
}

// Each round begins with ?Nombre highlighted, so it checks two things: the refused control gets
// nothing, and the highlight of the control just left is still undone.
TEST_F(FocusHighlightTest, ControlsThatNeverGetTheHighlight) {
    FocusHighlightClass h;
    h.Init();
    for (const char* label : {"?Aceptar", "?Nombre:Prompt", "?Aviso", "?Logo", "?Grupo", "?Hoja", "?Oculto",
                              "?Inactivo", "?EnDos"}) {
        focus(h, "?Nombre");
        ASSERT_EQ(h.SCField, n("?Nombre"));
        if (std::string_view(label) == "?EnDos") {
            // Selecting it would bring its tab forward; its Selected comes after the tab went away.
            w.post(rt::event::Selected, n(label));
            pump(h);
        } else {
            focus(h, label);
        }
        EXPECT_EQ(h.SCField, 0) << label;
        EXPECT_EQ(c(label).background, -1) << label;
        EXPECT_TRUE(w.decorations.empty()) << label << ": the old box is gone too";
        EXPECT_EQ(c("?Nombre").background, -1) << label;
    }
    // Lies on the tab in front and does get the highlight, so being on a tab is not in itself what
    // rules ?EnDos out.
    focus(h, "?EnUno");
    EXPECT_EQ(h.SCField, n("?EnUno"));
}

// The old look has to come back from saved values, not from defaults: font 400 goes to 700 and
// back to 400, and the background returns to 0xABCDEF instead of -1.
TEST_F(FocusHighlightTest, MovingTheFocusGivesTheOldControlBackItsLook) {
    c("?Nombre").background = 0xABCDEF;
    c("?Nombre").font_style = 400;
    FocusHighlightClass h;
    h.Init(true, kNormal, true, kRequired, true, kBoxColour, kBoxColour, 2, kBoxColour, kBoxColour, false,
           0x808080, "»", 8);
    focus(h, "?Nombre");
    EXPECT_EQ(c("?Nombre").font_style, 700);
    EXPECT_EQ(c("?Nombre").background, kNormal);
    focus(h, "?Codigo");
    EXPECT_EQ(c("?Nombre").font_style, 400);
    EXPECT_EQ(c("?Nombre").background, 0xABCDEF);
    EXPECT_EQ(c("?Codigo").font_style, 700);
    EXPECT_EQ(c("?Codigo").background, kRequired);
}

// ?Nombre stands at x 60 and its box starts at 58. With an offset of 8 the mark stands at 52,
// outside the box; with an offset of 1 it stands at 59, within the margin of 2.
TEST_F(FocusHighlightTest, MovingTheFocusTakesAwayEverythingDrawnAroundTheOldControl) {
    const struct {
        bool box, indicator;
        int offset, size;
    } cases[] = {
        {true, false, 8, 2},
        {true, true, 8, 2},      // the indicator lies outside the box: a wider area is blanked
        {true, true, 1, 2},      // inside the box's margin: blanking the box takes it too
        {false, true, 8, 2},
    };
    for (const auto& k : cases) {
        // Each case builds a new object that doesn't know what the last one drew, so leftovers are
        // removed by hand.
        w.decorations.clear();
        FocusHighlightClass h;
        h.Init(true, kNormal, false, kRequired, k.box, kBoxColour, kBoxColour, k.size, kBoxColour, kBoxColour,
               k.indicator, 0x808080, "» ", k.offset);
        focus(h, "?Nombre");
        const size_t drawn = (k.box ? 1u : 0u) + (k.indicator ? 1u : 0u);
        ASSERT_EQ(w.decorations.size(), drawn) << k.box << k.indicator << k.offset;
        if (k.indicator) {
            // The mark is drawn after the box and is therefore the last decoration. Init was given
            // "» ", and the trailing space is dropped.
            const rt::Decoration& mark = w.decorations.back();
            EXPECT_EQ(mark.kind, rt::Decoration::Text);
            EXPECT_EQ(mark.text, "»");
            EXPECT_EQ(mark.x, c("?Nombre").x - k.offset);
            EXPECT_EQ(mark.y, c("?Nombre").y);
            EXPECT_EQ(mark.color, 0x808080);
        }
        focus(h, "?Codigo");
        EXPECT_EQ(w.decorations.size(), drawn) << k.box << k.indicator << k.offset;
        // What belongs to ?Codigo starts at y 28 or below (30 - 2), while anything left from
        // ?Nombre would start at 8 or 10.
        for (const auto& d : w.decorations)
            EXPECT_GE(d.y, c("?Codigo").y - k.size) << k.box << k.indicator << k.offset << ": left from ?Nombre";
    }
}

TEST_F(FocusHighlightTest, AfterTheControlsMovedTheBoxFollows) {
    for (int event : {rt::event::Maximized, 0x3FF}) {
        w.decorations.clear();
        FocusHighlightClass h;
        h.Init();
        // The round before left the control at 90, so it goes back to its declared place.
        c("?Nombre").x = 60;
        focus(h, "?Nombre");
        c("?Nombre").x = 90;
        w.post(event);
        pump(h);
        ASSERT_EQ(w.decorations.size(), 1u) << event;
        // The control moved from 60 to 90, and the box follows to 90 - 2.
        EXPECT_EQ(w.decorations[0].x, 88) << event;
        EXPECT_EQ(c("?Nombre").background, kNormal) << event;
    }
}

// No other control is selected here: the focused one merely stops being visible, and the
// TabChanging event alone has to clear the highlight.
TEST_F(FocusHighlightTest, ChangingTheTabAwayFromTheFocusedControlTakesTheHighlightAway) {
    FocusHighlightClass h;
    h.Init();
    focus(h, "?EnUno");
    ASSERT_EQ(w.decorations.size(), 1u);
    c("?Hoja").choice = 2;
    w.post(rt::event::TabChanging, n("?Hoja"));
    pump(h);
    EXPECT_EQ(h.SCField, 0);
    EXPECT_TRUE(w.decorations.empty());
    EXPECT_EQ(c("?EnUno").background, -1);
}

// The touch keyboard, on a machine that has one.
class TouchKeyboardTest : public FocusHighlightTest {
protected:
    // Installs a machine with ten touch points whose run function records the program and returns
    // the answers in turn, then 0 once they are used up. The function keeps a pointer to the
    // fixture, so the machine must not outlive it; TearDown replaces it.
    void touch_machine(std::string folder, std::vector<int> answers = {}) {
        runs.clear();
        core::HighlightMachine m;
        m.registry_common_files = [folder] { return folder; };
        m.touch_points = [] { return 10; };
        m.run = [this, answers](const std::string& program) {
            runs.push_back(program);
            // The program was just added, so size() is the number of this call: the first one
            // takes answers[0].
            return runs.size() <= answers.size() ? answers[runs.size() - 1] : 0;
        };
        core::set_highlight_machine(m);
    }

    std::vector<std::string> runs;
};

// Ten touch points switch the keyboard on when the object is built. SetOSK(0) overrides that, and
// an object built afterwards finds it off as well.
TEST_F(TouchKeyboardTest, SwitchedOffAsEveryWindowDoesItNeverStarts) {
    touch_machine("D:\\Comunes");
    FocusHighlightClass h;
    EXPECT_TRUE(h.EnableOSK) << "the first object takes the machine's touch capability";
    h.Init();
    h.SetOSK(0);
    for (const char* label : {"?Nombre", "?Codigo", "?Pais"}) focus(h, label);
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(FocusHighlightClass().EnableOSK) << "the switch is the process's";
}

TEST_F(TouchKeyboardTest, SwitchedOnItStartsForTextControlsOnly) {
    touch_machine("D:\\Comunes");
    FocusHighlightClass h;
    h.Init();
    h.SetOSK(1);
    // Handles what is already queued, and the next line drops any start it caused, so that only
    // the selections in the loop are counted.
    pump(h);
    runs.clear();
    for (const char* label : {"?Activo", "?Lista", "?Pais", "?Aceptar", "?Codigo"}) focus(h, label);
    const std::string program = "D:\\Comunes\\Microsoft Shared\\ink\\TabTip.EXE";
    // Of the five controls only the combo ?Pais and the entry ?Codigo take typed text, hence two
    // starts.
    EXPECT_EQ(runs, (std::vector<std::string>{program, program}));
    EXPECT_TRUE(core::touch_keyboard_started());
}

// An answer of -4 means not found. For "D:\Comunes" the second try keeps the drive and uses
// D:\Program Files\Common Files; if that fails too, as with 5, the keyboard is switched off. A
// folder that already is that path gets no second try and leaves the switch on. Without a folder
// there is no drive to keep, so the second path has none.
TEST_F(TouchKeyboardTest, AProgramNotFoundIsLookedForOnTheFoldersDrive) {
    const std::string tip = "Microsoft Shared\\ink\\TabTip.EXE";
    const struct {
        std::string folder;
        std::vector<int> answers;
        std::vector<std::string> runs;
        bool still_enabled;
    } cases[] = {
        {"D:\\Comunes", {0}, {"D:\\Comunes\\" + tip}, true},
        {"D:\\Comunes", {-4, 0}, {"D:\\Comunes\\" + tip, "D:\\Program Files\\Common Files\\" + tip}, true},
        {"D:\\Comunes", {-4, 5}, {"D:\\Comunes\\" + tip, "D:\\Program Files\\Common Files\\" + tip}, false},
        {"D:\\Comunes", {2}, {"D:\\Comunes\\" + tip}, true},          // only "not found" looks again
        {"C:\\Program Files\\Common Files", {-4}, {"C:\\Program Files\\Common Files\\" + tip}, true},
        {"", {-4, -4}, {"\\" + tip, "Program Files\\Common Files\\" + tip}, false},   // no folder at all
    };
    for (const auto& k : cases) {
        touch_machine(k.folder, k.answers);
        FocusHighlightClass h;
        // Needed in each round, because a failed case before it leaves the shared switch off.
        h.SetOSK(1);
        h.ShowKeyboard();
        EXPECT_EQ(runs, k.runs) << k.folder;
        EXPECT_EQ(h.EnableOSK, k.still_enabled) << k.folder;
    }
}

// Only common_files is supplied, so the folder has to come from there and not from the registry
// function.
TEST_F(TouchKeyboardTest, WithoutARegistryValueTheSystemFolderIsUsed) {
    core::HighlightMachine m;
    m.common_files = [] { return std::string("E:\\Comun"); };
    core::set_highlight_machine(m);
    EXPECT_EQ(FocusHighlightClass().PopupTouchKeyboardFolder, "E:\\Comun");
    EXPECT_FALSE(FocusHighlightClass().EnableOSK) << "no touch points";
}

}  // namespace
