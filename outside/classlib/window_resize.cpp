#include "outside/classlib/window_resize.h"

#include <algorithm>

#include "outside/runtime/events.h"

namespace classlib {
namespace {

namespace ctl = rt::control_type;

// v scaled by to/from, rounded to the nearest unit; unchanged when there is nothing to scale by.
int scale(int v, int to, int from) {
    if (from <= 0) return v;
    const long long n = static_cast<long long>(v) * to;
    return static_cast<int>(n >= 0 ? (n + from / 2) / from : -((-n + from / 2) / from));
}

bool grows_on_surface(int type) { return type == ctl::List || type == ctl::Text || type == ctl::Rtf; }

}  // namespace

void WindowResizeClass::Init(rt::Window& window, int strategy, bool set_min_size, bool set_max_size) {
    window_ = &window;
    Strategy = strategy;
    controls_.clear();
    Reset();
    MinWidth = set_min_size ? design_.width : 0;
    MinHeight = set_min_size ? design_.height : 0;
    MaxWidth = set_max_size ? design_.width : 0;
    MaxHeight = set_max_size ? design_.height : 0;
    // The display holds the window to the same limits while the person drags its border.
    window.min_width = MinWidth;
    window.min_height = MinHeight;
    window.max_width = MaxWidth;
    window.max_height = MaxHeight;
    window.refresh();
}

void WindowResizeClass::Init(int strategy, bool set_min_size, bool set_max_size) {
    if (rt::Window* w = rt::current_window()) Init(*w, strategy, set_min_size, set_max_size);
}

void WindowResizeClass::Kill() {
    window_ = nullptr;
    controls_.clear();
}

void WindowResizeClass::Reset() {
    if (!window_) return;
    design_ = {window_->x, window_->y, window_->width, window_->height};
    for (int n = window_->first_control(); n && n <= window_->last_control(); ++n)
        if (const rt::Control* c = window_->control(n)) layout_of(n).design = {c->x, c->y, c->width, c->height};
}

WindowResizeClass::Layout& WindowResizeClass::layout_of(int control) {
    auto [it, added] = controls_.try_emplace(control);
    if (added && window_)
        if (const rt::Control* c = window_->control(control)) it->second.design = {c->x, c->y, c->width, c->height};
    return it->second;
}

void WindowResizeClass::SetStrategy(int control, int position, int size) {
    Layout& l = layout_of(control);
    l.own = true;
    l.position = position;
    l.size = size;
}

int WindowResizeClass::GetParentControl(int control) {
    if (!window_) return 0;
    const rt::Control* c = window_->control(control);
    // Tabs have no geometry of their own: their controls follow the sheet.
    for (c = c ? window_->control(c->parent) : nullptr; c; c = window_->control(c->parent))
        if (c->width > 0 && c->height > 0) return c->number;
    return 0;
}

void WindowResizeClass::SetParentDefaults() {
    if (!window_) return;
    for (int n = window_->first_control(); n && n <= window_->last_control(); ++n)
        if (const rt::Control* c = window_->control(n); c && c->parent) SetParentDefault(n);
}

void WindowResizeClass::SetParentDefault(int control) { layout_of(control).parent = GetParentControl(control); }

int WindowResizeClass::TakeEvent(const rt::Event& event) {
    switch (event.event) {
        case rt::event::Sized:
        case rt::event::Restored:
        case rt::event::Maximized:
            maximized_ = event.event == rt::event::Maximized;
            Resize();
            maximized_ = false;
            break;
        default:
            break;
    }
    return kLevelBenign;
}

void WindowResizeClass::Resize() {
    if (!window_) return;
    WindowResizeBegin();
    int w = std::max(window_->width, MinWidth);
    int h = std::max(window_->height, MinHeight);
    if (!maximized_) {
        if (MaxWidth) w = std::min(w, MaxWidth);
        if (MaxHeight) h = std::min(h, MaxHeight);
    }
    window_->width = width_ = w;
    window_->height = height_ = h;
    // Containers come before their children, so a child is placed after its parent moved.
    for (int n = window_->first_control(); n && n <= window_->last_control(); ++n) {
        if (!window_->control(n)) continue;
        auto it = controls_.find(n);
        if (Strategy != kResizeNone || (it != controls_.end() && it->second.own)) Resize(n);
    }
    WindowResizeEnd();
}

void WindowResizeClass::Resize(int control) {
    if (!window_ || !window_->control(control)) return;
    const Geometry g = place(control, layout_of(control));
    SetPosition(control, g.x, g.y, g.width, g.height);
}

WindowResizeClass::Geometry WindowResizeClass::place(int control, const Layout& l) const {
    if (l.own) return place_own(l);
    Geometry g = place_by_strategy(window_->control(control)->type, l);
    auto parent = controls_.find(l.parent);
    const rt::Control* p = l.parent ? window_->control(l.parent) : nullptr;
    if (!p || parent == controls_.end() || Strategy == kResizeNone) return g;
    // Kept at its offset within the container, which scales only when sizes do.
    const Geometry& pd = parent->second.design;
    const bool scaled = Strategy == kResizeResize;
    g.x = p->x + (scaled ? scale(l.design.x - pd.x, width_, design_.width) : l.design.x - pd.x);
    g.y = p->y + (scaled ? scale(l.design.y - pd.y, height_, design_.height) : l.design.y - pd.y);
    return g;
}

WindowResizeClass::Geometry WindowResizeClass::place_by_strategy(int type, const Layout& l) const {
    const Geometry& d = l.design;
    const int sx = scale(d.x, width_, design_.width), sy = scale(d.y, height_, design_.height);
    switch (Strategy) {
        case kResizeResize:
            return {sx, sy, scale(d.width, width_, design_.width), scale(d.height, height_, design_.height)};
        case kResizeSpread:
            return {sx, sy, d.width, d.height};
        case kResizeSurface:
            if (!grows_on_surface(type)) return d;
            return {d.x, d.y, d.width + std::max(0, width_ - design_.width), d.height + std::max(0, height_ - design_.height)};
        default:
            return d;
    }
}

WindowResizeClass::Geometry WindowResizeClass::place_own(const Layout& l) const {
    using namespace resize;
    const Geometry& d = l.design;
    const int dw = width_ - design_.width, dh = height_ - design_.height;
    Geometry g;
    g.width = (l.size & LockWidth) ? d.width : scale(d.width, width_, design_.width);
    g.height = (l.size & LockHeight) ? d.height : scale(d.height, height_, design_.height);

    // One axis: the start from the flags for the near edge, the far edge, the centre or the nearer
    // edge; otherwise scaled.
    auto axis = [&](int start, int extent, int new_extent, int grow, int size, int design_size, int lock, int near,
                    int far, int centre, int nearest) {
        const int p = l.position;
        const bool near_edge = (p & nearest) && start + extent / 2 < design_size / 2;
        if ((p & (lock | near)) || near_edge) return start;
        if (p & (far | nearest)) return start + extent + grow - new_extent;
        if (p & centre) return scale(start + extent / 2, size, design_size) - new_extent / 2;
        return scale(start, size, design_size);
    };
    g.x = axis(d.x, d.width, g.width, dw, width_, design_.width, LockXPos, FixLeft, FixRight, FixXCenter, FixNearestX);
    g.y = axis(d.y, d.height, g.height, dh, height_, design_.height, LockYPos, FixTop, FixBottom, FixYCenter, FixNearestY);
    if (l.size & ConstantRight) g.width = std::max(1, d.x + d.width + dw - g.x);
    if (l.size & ConstantBottom) g.height = std::max(1, d.y + d.height + dh - g.y);
    return g;
}

void WindowResizeClass::SetPosition(int control, int x, int y, int width, int height) {
    if (!window_) return;
    if (rt::Control* c = window_->control(control)) {
        c->x = x;
        c->y = y;
        c->width = width;
        c->height = height;
    }
}

void WindowResizeClass::WindowResizeEnd() {
    if (window_) window_->refresh();
}

void WindowResizeClass::RestoreWindow() {
    if (!window_) return;
    window_->width = design_.width;
    window_->height = design_.height;
    for (const auto& [n, l] : controls_) SetPosition(n, l.design.x, l.design.y, l.design.width, l.design.height);
    window_->refresh();
}

}  // namespace classlib
