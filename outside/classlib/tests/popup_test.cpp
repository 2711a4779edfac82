/*
 * Runs popup menus against a scripted display, which records the texts it was asked to show and
 * answers with a position counted from 1. Ask turns that position into the item's name, or an
 * empty string if there is nothing to choose there. The second test ties items to the buttons of a
 * window and follows a choice up to the Accepted event it causes.
 */
#include "outside/classlib/popup.h"

#include <gtest/gtest.h>

#include "outside/classlib/tests/script_display.h"
#include "outside/classlib/translator_class.h"
#include "outside/runtime/events.h"

namespace {

using Strings = std::vector<std::string>;

TEST(Popup, AsksTheDisplayAndAnswersTheChosenItemsName) {
    ScriptDisplay display;
    classlib::TranslatorClass translator;
    translator.AddTranslation("Borrar", "Delete");
    classlib::PopupClass menu;
    menu.Init();
    menu.SetTranslator(&translator);
    // An item's name is its text without the marks, so "&Agregar" is found as Agregar. A leading ~
    // starts the item disabled, and a lone - is a separator.
    menu.AddMenu("&Agregar|~Cambiar|-|Borrar");
    // The third argument names the item to follow, which makes the positions Agregar 1, Ver 2,
    // Cambiar 3, the separator 4 and Borrar 5.
    menu.AddItem("Ver", "&Ver Registro", "Agregar");
    menu.SetItemCheck("ver", true);   // names without case
    menu.SetItemEnable("Cambiar", true);
    menu.SetItemEnable("Agregar", false);
    // Answers in turn: Borrar, the separator, the disabled Agregar, dismissed, out of range.
    display.popup_answers = {5, 4, 1, 0, 9};
    const Strings answers{menu.Ask(), menu.Ask(), menu.Ask(), menu.Ask(), menu.Ask()};
    // Position 5 was shown as "Delete", yet the answer is the name Borrar: translation changes
    // only the shown text, so code that compares names does not depend on the language.
    EXPECT_EQ(answers, (Strings{"Borrar", "", "", "", ""}));
    EXPECT_EQ(display.popups.front(), (Strings{"~&Agregar", "+&Ver Registro", "Cambiar", "-", "Delete"}));
    EXPECT_TRUE(menu.GetItemChecked("Ver"));
    EXPECT_FALSE(menu.GetItemEnabled("Agregar"));
    EXPECT_FALSE(menu.GetItemEnabled("NoExiste"));
}

TEST(Popup, AMimicItemFollowsItsButtonAndPressesIt) {
    ScriptDisplay display;
    rt::WindowDecl decl;
    decl.controls = {rt::list("?Lista"), rt::button("?Marcar", "&Marcar"), rt::button("?Desmarcar", "&Desmarcar")};
    rt::Window w{decl, "Marcas:Elegir"};
    w.open();
    classlib::PopupClass menu;
    menu.Init(&w);
    menu.AddItemMimic("TagOne", 2);
    menu.AddItemMimic("UntagOne", 3, "Quitar");
    menu.AddItem("Todo", "Todo");

    // Controls count from 1 in the order declared: the list is 1, Marcar 2 and Desmarcar 3.
    w.control(3)->hidden = true;
    display.popup_answers = {1};
    EXPECT_EQ(menu.Ask(), "TagOne");
    EXPECT_EQ(display.popups.back(), (Strings{"&Marcar", "Todo"})) << "the hidden button's item is not shown";

    w.control(3)->hidden = false;
    w.control(2)->disabled = true;
    display.popup_answers = {1, 2};
    EXPECT_EQ(menu.Ask(), "") << "disabled with its button";
    EXPECT_EQ(menu.Ask(), "UntagOne");
    EXPECT_EQ(display.popups.back(), (Strings{"~&Marcar", "Quitar", "Todo"}));

    // Only the enabled button's choice was pressed.
    std::vector<rt::Event> pressed;
    // The presses made by the earlier Ask calls are still waiting in the window; Stop ends the
    // loop once they have been taken.
    display.then([](rt::Window&) { return ScriptDisplay::input(rt::Input::Stop); });
    while (w.accept())
        if (w.current().event == rt::event::Accepted) pressed.push_back(w.current());
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].control, 2);
    EXPECT_EQ(pressed[1].control, 3);
}

}  // namespace
