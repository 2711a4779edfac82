#pragma once
// What a window manager asks of the objects added to it (lists, the toolbar, the resizer …):
// each sees every event before the window manager does and follows its resets and updates.
#include "outside/datos/file_manager.h"
#include "outside/runtime/window.h"

namespace classlib {

// Answers of the window manager's operations and of its components.
using datos::kLevelBenign;   // go on
using datos::kLevelFatal;    // stop: the window does not open, the loop ends
using datos::kLevelNotify;   // handled: the event goes no further

class WindowComponent {
public:
    virtual ~WindowComponent() = default;

    virtual void Kill() {}
    // Shows what the component's data now holds; force even when nothing seems to have changed.
    virtual void Reset(bool force) { (void)force; }
    // Asked after each event the window handled: true makes the window manager reset.
    virtual bool ResetRequired() { return false; }
    virtual void SetAlerts() {}
    // Every event of the window, before the window manager's own handling. kLevelNotify or
    // kLevelFatal stop the event there.
    virtual int TakeEvent(const rt::Event& event) {
        (void)event;
        return kLevelBenign;
    }
    // Takes the screen's values into the component's variables.
    virtual void Update() {}
    // Redraws the component's controls.
    virtual void UpdateWindow() {}
};

}  // namespace classlib
