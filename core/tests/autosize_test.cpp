#include "core/controls/autosize.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/window.h"

namespace {

using core::AutoSizeListBoxClass;

constexpr int kEndOfQueue = rt::event::User + 1;
constexpr int kBorder = 1, kCells = 0;   // mouse zones

// Columns: 1 indented, 2 plain, 3 not resizable, 4 hidden (width 0), 5 with icons, 6 and 7 in a
// group of given width, 8 without a header.
constexpr const char* kFormat =
    "40L(2)|M~Código~@s10@80L|M~Descripción~@s30@30R|~Fijo~@n5@0L|M~Oculta~@s5@20L|MI~Ic~@s5@"
    "[30L|M~A~@s5@30L|M~B~@s5@](60)|~Grupo~20L|M@s5@";

rt::WindowDecl browse() {
    rt::WindowDecl d;
    d.label = "PRUEBA";
    d.title = "Prueba";
    d.controls = {rt::list("?Lista").with_format(kFormat), rt::list("?Otra").with_format(kFormat)};
    return d;
}

class AutoSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.open();
        list().rows = {
            {"1", "Teléfono fijo", "12", "x", "ab", "a", "b", "  7  "},
            {"12345", "Móvil", "3", "yyyyyyyyyy", "abc", "aaaaa", "bb", "12"},
        };
        list().row_height = 10;
        sizer.Init();
        sizer.AddListBox(list().number);
    }

    rt::Control& list() { return *w.find("?Lista"); }
    int width(int column, const char* label = "?Lista") {
        std::string error;
        auto f = rt::parse_list_format(w.find(label)->format, error);
        return f ? f->columns[column - 1].width : -1;
    }

    // Runs the window's loop over what is queued; true when the sizer took an event.
    bool pump() {
        w.post(kEndOfQueue);
        bool taken = false;
        while (w.accept() && w.current().event != kEndOfQueue) taken = sizer.TakeEvent() || taken;
        return taken;
    }
    bool double_click(int column, int zone = kBorder, const char* label = "?Lista") {
        rt::Control& l = *w.find(label);
        l.mouse_zone = zone;
        l.mouse_column = column;
        w.select(l.number);
        w.press_key(rt::MouseLeft2);
        return pump();
    }

    rt::Window w{browse(), "Prueba"};
    AutoSizeListBoxClass sizer;
};

TEST_F(AutoSizeTest, DoubleClickOnAColumnBorderFitsTheColumnToItsWidestText) {
    const struct {
        int column, width;
        const char* why;
    } cases[] = {
        {1, 6 * 4 + 2, "header wins: its characters, not its bytes, plus 2"},
        {2, 13 * 4 + 1, "widest cell plus 1"},
        {5, 3 * 4 + 10 + 1, "icons add the row height"},
        {8, 2 * 4 + 1, "no header; blanks around a cell do not count"},
    };
    for (const auto& k : cases) {
        EXPECT_TRUE(double_click(k.column)) << k.why;
        EXPECT_EQ(width(k.column), k.width) << k.why;
    }
}

TEST_F(AutoSizeTest, IndentCountsOnBothSidesOfACell) {
    list().rows = {{"1234567890"}};
    EXPECT_TRUE(double_click(1));
    EXPECT_EQ(width(1), 10 * 4 + 2 * 2 + 1);
}

TEST_F(AutoSizeTest, FixedAndHiddenColumnsNeverChange) {
    for (int column : {3, 4, 99}) {
        EXPECT_TRUE(double_click(column)) << column << ": the border double-click is still taken";
        EXPECT_EQ(list().format, kFormat) << column;
    }
}

TEST_F(AutoSizeTest, ResizingAGroupedColumnSetsItsGroupsWidth) {
    EXPECT_TRUE(double_click(6));
    EXPECT_EQ(width(6), 5 * 4 + 1);
    std::string error;
    auto f = rt::parse_list_format(list().format, error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->groups[0].width, 21 + 30);
    EXPECT_EQ(f->groups[0].header, "Grupo");
}

TEST_F(AutoSizeTest, OtherDoubleClicksAreLeftToTheWindow) {
    EXPECT_FALSE(double_click(2, kCells)) << "inside the cells";
    w.alert(rt::MouseLeft2);
    EXPECT_FALSE(double_click(2, kBorder, "?Otra")) << "a list never registered";
    w.unalert(rt::MouseLeft2);
    EXPECT_FALSE(double_click(2, kBorder, "?Otra")) << "nor alerted: no event at all";
    EXPECT_EQ(list().format, kFormat);
    EXPECT_EQ(width(2, "?Otra"), 80);
}

TEST_F(AutoSizeTest, ARegisteredListKeepsTheRowsItWasFirstGiven) {
    core::ListRows first = {{"", "abcdefghijklmnopqrst"}}, second = {{"", "a"}};
    sizer.AddListBox(w.find("?Otra")->number, &first);
    sizer.AddListBox(w.find("?Otra")->number, &second);
    EXPECT_TRUE(double_click(2, kBorder, "?Otra"));
    EXPECT_EQ(width(2, "?Otra"), 20 * 4 + 1);
}

TEST_F(AutoSizeTest, KillTakesTheMeasuringControlAwayAndStopsSizing) {
    const int meter = sizer.StringControl;
    ASSERT_NE(w.control(meter), nullptr);
    EXPECT_TRUE(w.control(meter)->hidden);
    EXPECT_TRUE(w.control(meter)->text.empty()) << "emptied after measuring";
    sizer.Kill();
    EXPECT_EQ(w.control(meter), nullptr);
    EXPECT_FALSE(double_click(2));
    EXPECT_EQ(list().format, kFormat);
    sizer.Kill();
}

TEST(AutoSizeFormat, OnlyTheColumnsWidthIsRewritten) {
    const struct {
        const char* format;
        int column;
        const char* expected;
    } cases[] = {
        // digits in the header, picture, field number, alignment indent
        {"20L(1)|M~Año 2024~@n4@#3#40L|M~X~@s20@", 2, "20L(1)|M~Año 2024~@n4@#3#41L|M~X~@s20@"},
        {"20L(1)|M~Año 2024~@n4@#3#40L|M~X~@s20@", 1, "43L(1)|M~Año 2024~@n4@#3#40L|M~X~@s20@"},   // indent 1 a side
        // tip and tree flags
        {"10L|MQ'tip 5'T(1)~H~30L|M~X~", 2, "10L|MQ'tip 5'T(1)~H~41L|M~X~"},
        // a column after a group of given width, and one inside it
        {"[10L|M~A~10L|M~B~](20)|~G 3~30L|M~C~", 3, "[10L|M~A~10L|M~B~](20)|~G 3~41L|M~C~"},
        {"[10L|M~A~10L|M~B~](20)|~G 3~30L|M~C~", 2, "[10L|M~A~41L|M~B~](51)|~G 3~30L|M~C~"},
        // a group without a width sums its columns by itself
        {"[10L|M~A~10L|M~B~]|~G~", 1, "[41L|M~A~10L|M~B~]|~G~"},
    };
    for (const auto& k : cases) {
        rt::WindowDecl d;
        d.controls = {rt::list("?Lista").with_format(k.format)};
        rt::Window w(d, "Prueba");
        w.open();
        rt::Control& l = *w.find("?Lista");
        l.rows = {{"", "", ""}};
        l.rows[0][k.column - 1] = "abcdefghij";
        AutoSizeListBoxClass sizer;
        sizer.AddListBox(l.number);
        sizer.ResizeColumn(l.number, k.column);
        EXPECT_EQ(l.format, k.expected) << k.format << " column " << k.column;
    }
}

}  // namespace
