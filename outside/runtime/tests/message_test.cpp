#include "outside/runtime/message.h"

#include <gtest/gtest.h>

namespace {

class MessageTest : public ::testing::Test {
protected:
    void TearDown() override { rt::install_message_handler(nullptr); }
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
    rt::Message shown;
    rt::install_message_handler([&](const rt::Message& m) {
        shown = m;
        return rt::kButtonCancel;
    });
    std::vector<std::pair<std::string, int>> heard;
    int id = rt::add_message_listener([&](const rt::Message& m, int answer) { heard.emplace_back(m.text, answer); });

    EXPECT_EQ(rt::message("Error al setear Dirty Read", "Error", rt::Icon::Stop, rt::kButtonOk | rt::kButtonCancel),
              rt::kButtonCancel);
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.icon, rt::Icon::Stop);
    EXPECT_EQ(shown.default_button, rt::kButtonOk);

    rt::install_message_handler(nullptr);
    rt::message("Listo");
    rt::remove_message_listener(id);
    rt::message("no one hears this");
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"Error al setear Dirty Read", rt::kButtonCancel},
                                                                {"Listo", rt::kButtonOk}}));
}

}  // namespace
