/*
 * Copies a window into a plain value on the window's own thread, then answers lookups from that
 * copy alone. take_snapshot walks the control numbers upwards, and that ascending order is what
 * lets control() search by halves and children() return its list sorted. The pointers both hand
 * out point into the snapshot's own vector, so they last only while it lives unchanged.
 */
#include "display/qt/snapshot.h"

#include <algorithm>

namespace desktop {
namespace {

// Every key code the runtime can produce: the key with any of Shift, Ctrl and Alt.
constexpr int kHighestKeyCode = 0x7FF;

}  // namespace

const rt::Control* Snapshot::control(int number) const {
    auto it = std::lower_bound(controls.begin(), controls.end(), number,
                               [](const rt::Control& c, int n) { return c.number < n; });
    return it != controls.end() && it->number == number ? &*it : nullptr;
}

std::vector<const rt::Control*> Snapshot::children(int number) const {
    std::vector<const rt::Control*> out;
    for (const rt::Control& c : controls)
        if (c.parent == number) out.push_back(&c);
    return out;
}

// A number with no control, such as 0, still gets the window's own alerts.
bool Snapshot::alerted(int keycode, int number) const {
    if (alerts.count(keycode)) return true;
    const rt::Control* c = control(number);
    return c && c->alerts.count(keycode);
}

Snapshot take_snapshot(const rt::Window& w) {
    // version stays 0 here; the caller has to number the snapshot.
    Snapshot s;
    s.procedure = w.procedure();
    s.title = w.title;
    s.icon = w.icon();
    s.mdi = w.mdi;
    s.resizable = w.resizable();
    s.minimized = w.minimized;
    s.width = w.width;
    s.height = w.height;
    s.min_width = w.min_width;
    s.min_height = w.min_height;
    s.max_width = w.max_width;
    s.max_height = w.max_height;
    s.focus = w.focus();
    s.decorations = w.decorations;
    // A first control of 0 skips the loop; gaps in the numbering are passed over.
    for (int n = w.first_control(); n != 0 && n <= w.last_control(); ++n) {
        const rt::Control* c = w.control(n);
        if (!c) continue;
        s.controls.push_back(*c);
        s.controls.back().use = nullptr;
    }
    // The window keeps its alerts private; asking for each code is cheap next to the copy above.
    for (int k = 1; k <= kHighestKeyCode; ++k)
        if (w.alerted(k)) s.alerts.insert(k);
    return s;
}

bool same_structure(const Snapshot& a, const Snapshot& b) {
    // The four-iterator form also compares lengths, so an added or removed control makes it false.
    return std::equal(a.controls.begin(), a.controls.end(), b.controls.begin(), b.controls.end(),
                      [](const rt::Control& x, const rt::Control& y) {
                          return x.number == y.number && x.type == y.type && x.parent == y.parent;
                      });
}

}  // namespace desktop
