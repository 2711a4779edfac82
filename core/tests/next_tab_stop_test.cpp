/*
 * Checks the object that turns Enter and the arrow keys into moves between controls, by running it
 * on a real form. In the tests that switch it on, Init follows the opening of the window, since it
 * is passed at most a flag and never the window. Keys are queued with press_key, and pump then
 * runs the window's loop, hands each event to TakeEvent and returns what was seen. The checks read
 * the focus, the recorded events and whether TakeEvent claimed one of them.
 */
#include "core/controls/next_tab_stop.h"

#include <gtest/gtest.h>

#include <vector>

#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/window.h"

namespace {

namespace ctl = rt::control_type;
using core::NextTabStopClass;
using namespace rt;   // key names read as the table does

// Lies just above event::User, so the marker is not mistaken for an event the tests look for.
constexpr int kEndOfQueue = event::User + 1;

// The order of the controls is the tab order the focus tests rely on: Enter in ?Nombre must land
// on ?Codigo. The prompt comes last and takes no focus, so going back from ?Nombre wraps to
// ?Ciudad, not to ?Etiqueta.
WindowDecl form() {
    WindowDecl d;
    d.label = "PRUEBA";
    d.title = "Prueba";
    d.controls = {
        entry("?Nombre"),
        entry("?Codigo"),
        list("?Lista"),
        button("?Aceptar", "Aceptar"),
        check("?Activo", "Activo"),
        control(ctl::Text, "?Notas"),
        control(ctl::Text, "?Leer").as_read_only(),
        control(ctl::Spin, "?Cantidad"),
        control(ctl::Combo, "?Pais"),
        control(ctl::Radio, "?Opcion", "Sí"),
        control(ctl::DropList, "?Tipo"),
        control(ctl::Rtf, "?Rico"),
        control(ctl::DropCombo, "?Ciudad"),
        prompt("?Etiqueta", "Etiqueta:"),
    };
    return d;
}

// The events are in order of arrival, taken or not; taken is true once TakeEvent has claimed at
// least one of them.
struct Pumped {
    bool taken = false;
    std::vector<Event> events;
};

// Runs the window's loop over what is queued, as the frame hands every event to the object first.
Pumped pump(Window& w, NextTabStopClass& tab) {
    // The marker is queued behind what is already waiting, so the loop ends there instead of
    // waiting for input. The marker itself is neither recorded nor given to the object.
    Pumped run;
    w.post(kEndOfQueue);
    while (w.accept() && w.current().event != kEndOfQueue) {
        run.events.push_back(w.current());
        // TakeEvent stands left of the || on purpose: with the operands swapped, it would no
        // longer be called after the first taken event.
        run.taken = tab.TakeEvent() || run.taken;
    }
    return run;
}

TEST(NextTabStop, InitAlertsOnEachControlTheKeysItsTypeMovesOn) {
    // Keeping the list arrows takes Left and Right away from ?Lista and ?Tipo and leaves them only
    // Enter. A button gets the arrows but no Enter, a check box gets both.
    const rt::KeySet none, enter{EnterKey}, arrows{UpKey, DownKey, RightKey, LeftKey};
    const struct {
        const char* label;
        bool keep_list_arrows;
        rt::KeySet keys;
    } cases[] = {
        {"?Nombre", false, {DownKey, EnterKey, UpKey}},
        {"?Cantidad", false, enter},
        {"?Pais", false, enter},
        {"?Ciudad", false, enter},
        {"?Lista", false, {EnterKey, RightKey, LeftKey}},
        {"?Tipo", false, {EnterKey, RightKey, LeftKey}},
        {"?Lista", true, enter},
        {"?Tipo", true, enter},
        {"?Aceptar", false, arrows},
        {"?Activo", false, {EnterKey, UpKey, DownKey, RightKey, LeftKey}},
        {"?Opcion", false, enter},
        {"?Notas", false, enter},
        {"?Rico", false, enter},
        {"?Leer", false, {EnterKey, DownKey, UpKey}},
        {"?Etiqueta", false, none},
    };
    for (const auto& k : cases) {
        // A new window for each row, so alerts set by an earlier Init cannot count for the next
        // one.
        Window w(form(), "Prueba");
        w.open();
        NextTabStopClass tab;
        tab.Init(k.keep_list_arrows);
        EXPECT_TRUE(tab.Inited);
        // The sets must be equal, so a key too many fails as well as a missing one.
        EXPECT_EQ(w.find(k.label)->alerts, k.keys) << k.label << " keep " << k.keep_list_arrows;
        for (int key : {EnterKey, UpKey, DownKey, LeftKey, RightKey})
            EXPECT_FALSE(w.alerted(key)) << "nothing is alerted for the whole window";
    }
}

TEST(NextTabStop, KeysMoveTheFocusAsTabAndShiftTabDo) {
    // The columns to and taken are separate because a key can be taken without moving the focus:
    // Enter in ?Notas stays there with taken true, while Down in ?Notas stays with taken false.
    const struct {
        const char* from;
        int key;
        bool keep_list_arrows;
        const char* to;
        bool taken;
    } cases[] = {
        {"?Nombre", EnterKey, false, "?Codigo", true},
        {"?Nombre", DownKey, false, "?Codigo", true},
        {"?Codigo", UpKey, false, "?Nombre", true},
        {"?Nombre", UpKey, false, "?Ciudad", true},        // Shift+Tab wraps round as the window does
        {"?Lista", RightKey, false, "?Aceptar", true},
        {"?Lista", LeftKey, false, "?Codigo", true},
        {"?Lista", RightKey, true, "?Lista", false},       // the list keeps its arrows
        {"?Lista", EnterKey, true, "?Aceptar", true},
        {"?Aceptar", RightKey, false, "?Activo", true},
        {"?Aceptar", UpKey, false, "?Lista", true},
        {"?Aceptar", EnterKey, false, "?Aceptar", false},  // a button is pressed, not left
        {"?Activo", EnterKey, false, "?Notas", true},
        {"?Notas", EnterKey, false, "?Notas", true},       // an editable text box breaks its line
        {"?Notas", DownKey, false, "?Notas", false},
        {"?Leer", EnterKey, false, "?Cantidad", true},
        {"?Leer", UpKey, false, "?Notas", true},
        {"?Rico", EnterKey, false, "?Rico", true},
        {"?Cantidad", EnterKey, false, "?Pais", true},
        {"?Opcion", EnterKey, false, "?Tipo", true},
    };
    for (const auto& k : cases) {
        Window w(form(), "Prueba");
        w.open();
        NextTabStopClass tab;
        tab.Init(k.keep_list_arrows);
        w.select(w.find(k.from)->number);
        // Empties the queue of what opening and selecting left in it, so the second pump reports
        // on the key alone.
        pump(w, tab);
        w.press_key(k.key);
        Pumped run = pump(w, tab);
        EXPECT_EQ(w.focus(), w.find(k.to)->number) << k.from << " key " << k.key;
        EXPECT_EQ(run.taken, k.taken) << k.from << " key " << k.key;
    }
}

TEST(NextTabStop, EnterOnAButtonStillPressesIt) {
    Window w(form(), "Prueba");
    w.open();
    NextTabStopClass tab;
    tab.Init();
    const int button = w.find("?Aceptar")->number;
    w.select(button);
    pump(w, tab);
    w.press_key(EnterKey);
    Pumped run = pump(w, tab);
    // Exactly one event: an alert on Enter would show up here as an AlertKey beside or instead of
    // the Accepted.
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0].event, event::Accepted);
    EXPECT_EQ(run.events[0].control, button);
}

TEST(NextTabStop, DoesNothingUntilItsWindowSwitchesItOn) {
    Window w(form(), "Prueba");
    w.open();
    // Init is left out here, so no control has alerts and TakeEvent has to decline whatever it
    // gets.
    NextTabStopClass tab;
    pump(w, tab);
    w.press_key(EnterKey);
    Pumped run = pump(w, tab);
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events[0].event, event::Accepted) << "Enter in an entry, as without the object";
    // Without Init nothing alerts Down, so the test does it for the window. That makes an AlertKey
    // reach TakeEvent, for a key that would move on from ?Nombre if the object were switched on.
    w.alert(DownKey);
    w.press_key(DownKey);
    run = pump(w, tab);
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0].event, event::AlertKey);
    EXPECT_FALSE(run.taken);
    EXPECT_EQ(w.focus(), w.find("?Nombre")->number);
}

TEST(NextTabStop, LeavesOtherAlertedKeysAndAWindowWithoutFocusAlone) {
    Window w(form(), "Prueba");
    w.open();
    NextTabStopClass tab;
    tab.Init();
    pump(w, tab);
    // CtrlW is not among the keys Init alerts; the test adds it to see that the object passes on
    // an AlertKey of someone else.
    w.alert(CtrlW);
    w.press_key(CtrlW);
    Pumped run = pump(w, tab);
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_FALSE(run.taken);

    // The alerts of Init sit on the controls, so Enter is alerted for the window too. It then
    // still arrives as an AlertKey once the focused control is destroyed and the focus is 0.
    w.alert(EnterKey);
    w.destroy(w.focus());
    ASSERT_EQ(w.focus(), 0);
    w.press_key(EnterKey);
    run = pump(w, tab);
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0].event, event::AlertKey);
    EXPECT_FALSE(run.taken);
    EXPECT_EQ(w.focus(), 0);
}

}  // namespace
