#include "outside/classlib/toolbar.h"

#include "outside/runtime/events.h"

namespace classlib {

void ToolbarClass::Init() {
    targets_.clear();
    active_ = nullptr;
}

void ToolbarClass::Kill() { Init(); }

void ToolbarClass::AddTarget(ToolbarTarget& target, int control) {
    targets_.push_back({&target, control});
    if (!active_) active_ = &target;
}

void ToolbarClass::SetTarget(int control) {
    if (control == 0) {
        if (!targets_.empty()) active_ = targets_.front().target;
        return;
    }
    for (const Entry& e : targets_)
        if (e.control == control) {
            active_ = e.target;
            return;
        }
}

int ToolbarClass::TakeEvent(const rt::Event& event) {
    if (event.event == rt::event::Selected) {
        SetTarget(event.control);
        return kLevelBenign;
    }
    if (event.event != rt::event::Accepted || !toolbar::is_button(event.control)) return kLevelBenign;
    // A button is the toolbar's whether or not a target takes it: no control of the window has
    // its number.
    if (active_) {
        const int rc = active_->TakeToolbar(event.control);
        if (rc == kLevelFatal) return rc;
    }
    return kLevelNotify;
}

}  // namespace classlib
