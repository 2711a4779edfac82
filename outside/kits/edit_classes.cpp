/*
 * Provides the editors that work inside a list cell: a text entry, an entry with a lookup button,
 * and a check box. The lookup editor builds on the entry editor, adding its button and the F2 key
 * to what the parent sets up; a press of either ends in LookupAction. CreateControl has to run
 * before SetAlerts, which needs the control it made.
 */
#include "outside/kits/edit_classes.h"

#include "outside/classlib/window_component.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/window.h"

namespace SBRW {

int EditClass::TakeAccepted(const rt::Event&) { return classlib::kLevelBenign; }

// The cell's text sits where the column's own text does.
void EditEntryClass::CreateControl(rt::Window& window, int parent, const rt::ListColumn& column) {
    classlib::EditClass::CreateControl(window, parent, column);
    if (rt::Control* c = window.control(Feq)) c->justify = static_cast<char>(column.align);
}

void EditEntryLUClass::CreateControl(rt::Window& window, int parent, const rt::ListColumn& column) {
    EditEntryClass::CreateControl(window, parent, column);
    Button = window.create(rt::ctl::Button, parent, "?EIP:" + std::to_string(Column) + ":LU");
    rt::Control* b = window.control(Button);
    b->text = "...";
    b->disabled = ReadOnly;
}

void EditEntryLUClass::SetAlerts() {
    EditEntryClass::SetAlerts();
    // Without a window or a control there is nothing to alert, and the call does nothing.
    if (rt::Control* c = window_ && Feq ? window_->control(Feq) : nullptr) c->alerts.insert(rt::F2Key);
}

void EditEntryLUClass::Kill() {
    if (window_ && Button) window_->destroy(Button);
    // Zero marks the button as gone, so a second Kill does not destroy it again.
    Button = 0;
    EditEntryClass::Kill();
}

bool EditEntryLUClass::Owns(int control) const {
    // Button is 0 while none exists, so without the zero test control 0 would count as owned.
    return EditEntryClass::Owns(control) || (control != 0 && control == Button);
}

int EditEntryLUClass::TakeAccepted(const rt::Event& event) {
    if (event.control != Button) return EditEntryClass::TakeAccepted(event);
    LookupAction();
    // Pressing the button moved the focus there; this returns it to the entry.
    if (window_ && Feq) window_->select(Feq);
    return classlib::kLevelNotify;
}

classlib::EditAction EditEntryLUClass::TakeEvent(const rt::Event& event) {
    // F2 is used up here and does not reach the parent.
    if (event.event == rt::event::AlertKey && event.keycode == rt::F2Key) {
        LookupAction();
        return classlib::EditAction::None;
    }
    return EditEntryClass::TakeEvent(event);
}

// Looks nothing up by itself; it only reports the notify level.
int EditEntryLUClass::LookupAction() { return classlib::kLevelNotify; }

void EditCheckClass::CreateControl(rt::Window& window, int parent, const rt::ListColumn& column) {
    create_control(window, parent, rt::ctl::Check, column);
}

}  // namespace SBRW
