#pragma once
// Fits a list column to its contents when the user double-clicks the column's right border.
// A list window registers its list once; the window's TakeEvent asks the object first.
#include <string>
#include <vector>

#include "outside/runtime/window.h"

namespace core {

// A list's rows as the list shows them, one text per column (rt::Control::rows).
using ListRows = std::vector<std::vector<std::string>>;

// Width of a text in dialog units as the measuring control reports it: every character counts
// as the dialog font's average character width, so sizes are the same on every display.
inline constexpr int kMeasureCharWidth = 4;

class AutoSizeListBoxClass {
public:
    AutoSizeListBoxClass() = default;
    AutoSizeListBoxClass(const AutoSizeListBoxClass&) = delete;
    AutoSizeListBoxClass& operator=(const AutoSizeListBoxClass&) = delete;

    // Once per object, on the window whose loop runs on this thread: creates the hidden
    // measuring control there.
    void Init();
    // Registers a list with the rows to measure (null: the list's own rows, read when measuring).
    // A list registered twice keeps its first rows.
    void AddListBox(int list, const ListRows* queue = nullptr);
    // True when the event was a double-click on a registered list's column border: the column is
    // sized and the event goes no further.
    bool TakeEvent();
    void ResizeColumn(int list, int column);
    void Kill();

    bool Initialized = false;
    int StringControl = 0;      // the measuring control

private:
    struct Entry {
        int AutoSizeListBoxControl = 0;
        const ListRows* AutoSizeListBoxQueue = nullptr;
    };
    const Entry* find(int list) const;

    std::vector<Entry> QueueAutoSizeListBox;
    rt::Window* window_ = nullptr;     // where the measuring control lives
};

}  // namespace core
