/*
 * Checks how parse_script turns a script's text into a list of steps, without any display or
 * window. One test compares each field of the parsed steps, one feeds it texts that hold no steps,
 * and one checks that a bad line gives no list and an error naming that line.
 */
#include "display/headless/script.h"

#include <gtest/gtest.h>

#include "outside/runtime/keys.h"

namespace {

using headless::Step;

// The text mixes in comments, a blank line, indentation, upper case and a carriage return, none of
// which may change the steps.
TEST(Script, ReadsEveryStepWithItsControlAndValues) {
    std::string error;
    auto steps = headless::parse_script(
        "# picks the second type\n"
        "type ?TTEL:DESCRIPCION \"Celular \\\"nuevo\\\"\"\n"
        "\n"
        "   PRESS \"&Elegir\"   # by its text\n"
        "select #3 2\n"
        "choose ?List 10\n"
        "tab ?CurrentTab 2\n"
        "key Ctrl+Shift+Right\n"
        "answer \"Sí\"\n"
        "answer 2\n"
        "snapshot\n"
        "close\r\n"
        "file \"datos/cliente.xml\"\n"
        "file \"\"\n",
        error);
    ASSERT_TRUE(steps) << error;
    struct Want {
        Step::Kind kind;
        // A control given by its text keeps its quotes here, which tells it from a ?label or a
        // #number.
        std::string control, text;
        int number, line;
    };
    const Want want[] = {
        {Step::Type, "?TTEL:DESCRIPCION", "Celular \"nuevo\"", 0, 2},
        {Step::Press, "\"&Elegir\"", "", 0, 4},
        {Step::Select, "#3", "", 2, 5},
        {Step::Choose, "?List", "", 10, 6},
        {Step::Tab, "?CurrentTab", "", 2, 7},
        {Step::Key, "", "", rt::CtrlShiftRight, 8},
        {Step::Answer, "", "Sí", 0, 9},
        {Step::Answer, "", "", 2, 10},
        {Step::Snapshot, "", "", 0, 11},
        {Step::Close, "", "", 0, 12},
        {Step::File, "", "datos/cliente.xml", 0, 13},
        {Step::File, "", "", 0, 14},   // cancels the dialog
    };
    // The loop indexes want by the position in steps, so the sizes must agree first.
    ASSERT_EQ(steps->size(), std::size(want));
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const Step& s = (*steps)[i];
        SCOPED_TRACE(s.source);
        EXPECT_EQ(s.kind, want[i].kind);
        EXPECT_EQ(s.control, want[i].control);
        EXPECT_EQ(s.text, want[i].text);
        EXPECT_EQ(s.number, want[i].number);
        EXPECT_EQ(s.line, want[i].line);
    }
    // The source loses its indentation but keeps its case and the trailing comment.
    EXPECT_EQ((*steps)[1].source, "PRESS \"&Elegir\"   # by its text");
}

// A # opens a comment at the start of a line, even in "#3", which after a step's name would be a
// control. The result is an empty list, not a failure.
TEST(Script, CommentsAndBlankLinesAreNoSteps) {
    std::string error;
    for (const char* text : {"", "\n\n", "# nothing\n  # indented\n", "#3 is a comment at the start"}) {
        auto steps = headless::parse_script(text, error);
        ASSERT_TRUE(steps) << error;
        EXPECT_TRUE(steps->empty()) << text;
    }
}

TEST(Script, RefusesWhatItCannotRunNamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"press ?A\nfrobnicate ?A", "line 2: unknown step \"frobnicate\""},
        {"type ?A", "line 1: type takes 2 arguments"},
        {"press", "line 1: press takes 1 argument"},
        {"close now", "line 1: close takes 0 arguments"},
        {"select ?List 0", "line 1: select needs a number from 1, not \"0\""},
        {"tab ?Sheet dos", "line 1: tab needs a number from 1"},
        {"choose ?List \"2\"", "line 1: choose needs a number from 1"},
        {"key Ctrl+Banana", "line 1: unknown key \"Ctrl+Banana\""},
        {"answer yes", "line 1: answer takes a button's text in quotes or its number from 1"},
        {"file datos.xml", "line 1: file takes the chosen file's path in quotes"},
        {"type ?A \"open", "line 1: a quoted text has no closing quote"},
        {"\"press\" ?A", "line 1: unknown step"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(headless::parse_script(c.text, error)) << c.text;
        // Only the beginning is compared, so a row may leave out the end of a long message.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}

}  // namespace
