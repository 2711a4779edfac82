/*
 * Turns presses of Enter and the arrow keys into Tab and Shift+Tab on the calling thread's window.
 * Init comes first: it adds to each control the alert keys its type moves on, and TakeEvent
 * answers false until it has run. TakeEvent then looks at the window's current event and the
 * focused control's type, and sends the replacement keys through PressKey.
 */
#include "core/controls/next_tab_stop.h"

#include <initializer_list>

#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/window.h"

namespace core {
namespace {

namespace ctl = rt::control_type;

// The Shift key itself as pressed with Shift, sent after the Shift+Enter.
constexpr int kShiftShift = rt::shift(rt::ShiftKey);

// The machine's own key events for Shift down, Tab down, Tab up, Shift up. The model's keyboard
// is the window's input, which takes them as the Shift+Tab they make.
void send_shift_tab_events(rt::Window& w) { w.press_key(rt::ShiftTab); }

}  // namespace

void NextTabStopClass::Init(bool keep_list_arrows) {
    using namespace rt;
    if (Window* w = current_window()) {
        for (int n = w->first_control(); n != 0 && n <= w->last_control(); ++n) {
            Control* c = w->control(n);
            // Numbers between the first and the last control may have no control behind them.
            if (!c) continue;
            // Inserting adds to the alerts a control already has; none is taken away.
            auto alert = [c](std::initializer_list<int> keys) { c->alerts.insert(keys); };
            switch (c->type) {
                case ctl::Entry: alert({DownKey, EnterKey, UpKey}); break;
                case ctl::Spin:
                case ctl::Combo:
                case ctl::DropCombo:
                case ctl::Radio: alert({EnterKey}); break;
                case ctl::List:
                case ctl::DropList:
                    alert({EnterKey});
                    if (!keep_list_arrows) alert({RightKey, LeftKey});
                    break;
                case ctl::Button: alert({UpKey, DownKey, RightKey, LeftKey}); break;
                case ctl::Check: alert({EnterKey, UpKey, DownKey, RightKey, LeftKey}); break;
                case ctl::Text:
                case ctl::Rtf:
                    alert({EnterKey});
                    if (c->read_only) alert({DownKey, UpKey});
                    break;
                default: break;
            }
        }
    }
    Inited = true;
}

bool NextTabStopClass::TakeEvent() {
    using namespace rt;
    Window* w = current_window();
    if (!Inited || !w || w->focus() == 0 || w->current().event != event::AlertKey) return false;
    const Control* focused = w->control(w->focus());
    // Type 0 stands for a focus number without a control; Enter then falls through to the plain
    // Tab below.
    const int type = focused ? focused->type : 0;
    switch (w->current().keycode) {
        case EnterKey:
            if (type == ctl::Text) {
                if (focused->read_only) PressKey(TabKey);
                PressKey(ShiftEnter);
                PressKey(kShiftShift);
            } else if (type == ctl::Rtf) {
                PressKey(ShiftEnter);
                PressKey(kShiftShift);
            } else {
                PressKey(TabKey);
            }
            return true;
        // The control's type is not checked for arrows: Init has settled that by its alerts. A
        // list that keeps Left and Right gets no alert for them from Init, so they do not arrive
        // here on its account.
        case UpKey:
        case LeftKey:
            PressKey(ShiftTab);
            return true;
        case DownKey:
        case RightKey:
            PressKey(TabKey);
            return true;
        default:
            // An alert key set for some other purpose is left to the rest of the window's event
            // handling.
            return false;
    }
}

void NextTabStopClass::PressKey(int keycode) {
    rt::Window* w = rt::current_window();
    if (!w) return;
    if (keycode == rt::ShiftTab) send_shift_tab_events(*w);
    else w->press_key(keycode);
}

}  // namespace core
