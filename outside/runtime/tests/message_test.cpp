/*
 * Checks how a message box gets its answer, with and without a display. Without one, message()
 * answers by itself with the default button; with one, the display's answer is returned.
 * AnsweringDisplay stands in for a real screen: it returns a preset button and keeps the box it
 * was given. Listeners are told of a box and its answer in both situations until they are removed.
 * The display is installed for the whole process, so the fixture clears it after each test.
 */
#include "outside/runtime/message.h"

#include <gtest/gtest.h>

#include "outside/runtime/display.h"

namespace {

// A display that answers every box with one button and remembers the box.
class AnsweringDisplay final : public rt::Display {
public:
    explicit AnsweringDisplay(int answer) : answer_(answer) {}
    void open(rt::Window&) override {}
    void update(rt::Window&) override {}
    void close(rt::Window&) override {}
    // Reports Stop at once, so a window loop that asked for input would end instead of waiting.
    rt::Input next_input(rt::Window&) override {
        rt::Input stop;
        stop.kind = rt::Input::Stop;
        return stop;
    }
    int message(const rt::Message& m) override {
        // A copy is kept, so the test can look at the box after message() has returned.
        shown = m;
        return answer_;
    }
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window&, const std::vector<std::string>&) override { return 0; }
    std::string name() const override { return "answering"; }

    rt::Message shown;

private:
    int answer_;
};

class MessageTest : public ::testing::Test {
protected:
    // The installed display is a local of the test body. Clearing it here keeps a pointer to a
    // destroyed object from reaching the next test, even when a test ends early.
    void TearDown() override { rt::install_display(nullptr); }
};

TEST_F(MessageTest, WithoutDisplayTheDefaultButtonAnswers) {
    using namespace rt;
    const struct {
        int buttons, default_button, expected;
    } cases[] = {
        {kButtonOk, kButtonOk, kButtonOk},
        {kButtonYes | kButtonNo, kButtonNo, kButtonNo},
        {kButtonYes | kButtonNo, 0, kButtonYes},                 // no default: the first button
        {kButtonYes | kButtonNo, kButtonCancel, kButtonYes},     // a default not offered
        {kButtonYes | kButtonNo, kButtonYes | kButtonNo, kButtonYes},  // not one button
        {0, 0, kButtonOk},                                       // no buttons: OK
    };
    for (const auto& c : cases)
        EXPECT_EQ(message("¿Continuar?", "Pregunta", Icon::Question, c.buttons, c.default_button), c.expected)
            << c.buttons << "/" << c.default_button;
}

TEST_F(MessageTest, DisplayAnswersAndListenersSeeEveryBoxWithItsAnswer) {
    // Cancel differs from the default button, OK, so the answer below can only have come from the
    // display.
    AnsweringDisplay display(rt::kButtonCancel);
    rt::install_display(&display);
    std::vector<std::pair<std::string, int>> heard;
    // The listener holds a reference to the local list, so it must be removed before the test
    // ends.
    int id = rt::add_message_listener([&](const rt::Message& m, int answer) { heard.emplace_back(m.text, answer); });

    EXPECT_EQ(rt::message("Error al setear Dirty Read", "Error", rt::Icon::Stop, rt::kButtonOk | rt::kButtonCancel),
              rt::kButtonCancel);
    EXPECT_EQ(display.shown.caption, "Error");
    EXPECT_EQ(display.shown.icon, rt::Icon::Stop);
    // The call names no default button, yet the box reaches the display with OK filled in.
    EXPECT_EQ(display.shown.default_button, rt::kButtonOk);

    // From here the default button answers again, which is why "Listo" is heard with OK.
    rt::install_display(nullptr);
    rt::message("Listo");
    rt::remove_message_listener(id);
    rt::message("no one hears this");
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"Error al setear Dirty Read", rt::kButtonCancel},
                                                                {"Listo", rt::kButtonOk}}));
}

}  // namespace
