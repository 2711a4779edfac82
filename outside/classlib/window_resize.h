#pragma once
// WindowResizeClass: lays a window's controls out again when the user changes its size, from the
// geometry they had when it was recorded (Init, Reset), so repeated resizes never drift.
#include <map>

#include "outside/classlib/window_component.h"

namespace classlib {

// A whole window's way of following its size.
inline constexpr int kResizeNone = 0;      // controls stay where they are
inline constexpr int kResizeResize = 1;    // positions and sizes scale with the window
inline constexpr int kResizeSpread = 2;    // positions scale, sizes stay
inline constexpr int kResizeSurface = 3;   // controls stay; lists and text boxes take the growth

// One control's own way (SetStrategy): position flags and size flags; an axis without a flag
// scales with the window.
namespace resize {
inline constexpr int LockXPos = 0x0001;     // x stays
inline constexpr int LockYPos = 0x0002;     // y stays
inline constexpr int FixRight = 0x0004;     // the gap to the window's right edge stays
inline constexpr int FixLeft = 0x0008;      // the gap to its left edge stays
inline constexpr int FixTop = 0x0010;
inline constexpr int FixBottom = 0x0020;
inline constexpr int FixXCenter = 0x0040;   // the centre scales
inline constexpr int FixYCenter = 0x0080;
inline constexpr int FixNearestX = 0x0100;  // FixLeft or FixRight, whichever edge is nearer
inline constexpr int FixNearestY = 0x0200;
inline constexpr int Reposition = 0x0400;   // marks a position of the control's own

inline constexpr int LockWidth = 0x0001;
inline constexpr int LockHeight = 0x0002;
inline constexpr int LockSize = LockWidth | LockHeight;
inline constexpr int ConstantRight = 0x0004;   // the right edge keeps its gap to the window's
inline constexpr int ConstantBottom = 0x0008;
}  // namespace resize

class WindowResizeClass : public WindowComponent {
public:
    // The operations a window overrides, in their fixed order.
    virtual int GetParentControl(int control);   // the nearest container with a size, 0 none
    virtual void Reset();                        // the present geometry becomes the recorded one
    virtual void Resize();                       // every control for the window's present size
    virtual void Resize(int control);
    virtual void WindowResizeBegin() {}
    virtual void WindowResizeEnd();
    virtual void RestoreWindow();                // back to the recorded size and geometry
    virtual void SetParentDefaults();            // children of containers move with them
    virtual void SetParentDefault(int control);
    virtual void SetPosition(int control, int x, int y, int width, int height);

    // Records the window's geometry; the minimum and maximum sizes are the recorded size.
    void Init(rt::Window& window, int strategy, bool set_min_size, bool set_max_size);
    // The same on the window whose loop runs on this thread.
    void Init(int strategy, bool set_min_size, bool set_max_size);
    void SetStrategy(int control, int position, int size);

    // As a component: follows the window's size events.
    int TakeEvent(const rt::Event& event) override;
    void Kill() override;
    using WindowComponent::Reset;

    int Strategy = kResizeNone;
    int MinWidth = 0, MinHeight = 0;   // 0: no limit
    int MaxWidth = 0, MaxHeight = 0;   // a maximised window is not held to these

private:
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Layout {
        Geometry design;
        int parent = 0;
        bool own = false;
        int position = 0, size = 0;
    };
    Geometry place(int control, const Layout& l) const;
    Geometry place_own(const Layout& l) const;
    Geometry place_by_strategy(int type, const Layout& l) const;
    Layout& layout_of(int control);

    rt::Window* window_ = nullptr;
    Geometry design_;
    int width_ = 0, height_ = 0;    // the size being laid out
    bool maximized_ = false;
    std::map<int, Layout> controls_;
};

}  // namespace classlib
