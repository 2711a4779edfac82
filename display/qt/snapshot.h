#pragma once
// A copy of what a window shows, taken on the window's own thread and handed to the GUI thread,
// which never reads the rt::Window itself.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "outside/runtime/window.h"

namespace desktop {

struct Snapshot {
    std::uint64_t version = 0;      // later snapshots of a window have higher versions
    std::string procedure;
    std::string title;
    std::string icon;
    bool mdi = true;
    bool resizable = true;
    bool minimized = false;
    int width = 0, height = 0;      // dialog units; 0: as the layout wants
    int min_width = 0, min_height = 0, max_width = 0, max_height = 0;   // 0: no limit
    int focus = 0;
    std::vector<rt::Decoration> decorations;
    std::vector<rt::Control> controls;   // in number order; their uses are cleared
    std::set<int> alerts;                // the window's alerted keys

    const rt::Control* control(int number) const;
    // Controls whose parent is `number` (0: the window), in number order.
    std::vector<const rt::Control*> children(int number) const;
    // Alerted on the window, or on the control itself.
    bool alerted(int keycode, int control) const;
};

// On the window's thread.
Snapshot take_snapshot(const rt::Window& w);

// The same controls with the same types and parents: the widgets can be patched in place.
bool same_structure(const Snapshot& a, const Snapshot& b);

}  // namespace desktop
