#pragma once
// ToolbarClass: the navigation and record buttons of the host's toolbar, routed to the component
// that the window's focus makes their target (a list, a form's update object).
#include <vector>

#include "outside/classlib/window_component.h"

namespace classlib {

// The toolbar's buttons as the control numbers of the Accepted events the toolbar posts to the
// window's thread; far above any control a window declares.
namespace toolbar {
inline constexpr int Top = 0xFF00;
inline constexpr int PageUp = 0xFF01;
inline constexpr int Up = 0xFF02;
inline constexpr int Locate = 0xFF03;
inline constexpr int Down = 0xFF04;
inline constexpr int PageDown = 0xFF05;
inline constexpr int Bottom = 0xFF06;
inline constexpr int Select = 0xFF07;
inline constexpr int Insert = 0xFF08;
inline constexpr int Change = 0xFF09;
inline constexpr int Delete = 0xFF0A;
inline constexpr int History = 0xFF0B;
inline constexpr int Help = 0xFF0C;
inline constexpr int First = Top;
inline constexpr int Last = Help;
constexpr bool is_button(int control) { return control >= First && control <= Last; }
}  // namespace toolbar

// A component that acts on the toolbar's buttons.
class ToolbarTarget : public WindowComponent {
public:
    // A button pressed while this target is active; answers a level (kLevelBenign: handled).
    virtual int TakeToolbar(int button) = 0;
};

class ToolbarClass : public WindowComponent {
public:
    void Init();
    void Kill() override;

    // The target becomes active when `control` gets the focus; the first target added is active
    // until then.
    void AddTarget(ToolbarTarget& target, int control);
    // Activates the target of control; 0 the first target. Controls without one change nothing.
    void SetTarget(int control);
    ToolbarTarget* Target() const { return active_; }

    // Focus moves the target; the toolbar's buttons go to the active target and no further.
    int TakeEvent(const rt::Event& event) override;

private:
    struct Entry {
        ToolbarTarget* target;
        int control;
    };
    std::vector<Entry> targets_;
    ToolbarTarget* active_ = nullptr;
};

}  // namespace classlib
