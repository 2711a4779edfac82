#pragma once
// Editing a browse's rows in place: an entry over each edited cell of the row, on the field the
// column shows, and the row written through the browse's table when it is completed.
#include <memory>
#include <vector>

#include "outside/runtime/list_format.h"
#include "outside/runtime/window.h"

namespace datos {
class Field;
}

namespace classlib {

class BrowseClass;

// Actions of the edit-in-place manager, as flags.
namespace eip {
inline constexpr int Default = 0;        // saves the row; a delete asks first
inline constexpr int Always = 1;         // the same, without asking about saving
inline constexpr int Never = 2;          // the row is left as it was; a delete asks nothing
inline constexpr int Prompted = 4;       // asks whether to save the row
inline constexpr int Save = Always | Never | Prompted;   // the bits that say how
inline constexpr int Remain = 8;         // editing goes on in the next row
inline constexpr int RetainColumn = 16;  // … in the same column
}  // namespace eip

// What an edit control makes of an event on it.
enum class EditAction { None, Forward, Backward, Complete, Cancel, Next, Previous };

// The class library's edit class: an entry on one field.
class EditClass {
public:
    EditClass() = default;
    EditClass(const EditClass&) = delete;
    EditClass& operator=(const EditClass&) = delete;
    virtual ~EditClass();

    // The list column (from 1) and the buffer field it edits.
    virtual void Init(int column, datos::Field& field);
    // Creates the entry in the list's parent, with the column's picture.
    virtual void CreateControl(rt::Window& window, int parent, const rt::ListColumn& column);
    virtual void SetAlerts();
    virtual EditAction TakeEvent(const rt::Event& event);
    // Destroys the entry.
    virtual void Kill();

    int Feq = 0;                      // the entry's control number while it exists
    int Column = 0;
    datos::Field* Field = nullptr;
    bool ReadOnly = false;

protected:
    // Creates the edit's control of that type (an entry takes the column's picture, others its
    // header as text) on the edited field.
    rt::Control& create_control(rt::Window& window, int parent, int type, const rt::ListColumn& column);

    rt::Window* window_ = nullptr;
    std::unique_ptr<rt::Use> use_;
};

// A loop of its own on a window (a line edited in place) that meets the close-window event: the
// event goes back to the window manager's loop, which closes the window with its own handling.
// True when the current event was that.
bool hand_back_close(rt::Window& window);

// Puts an edit control over a list's cell: the column (from 1) on the line (from 1, counted below
// the header line), in the list's row height.
void place_over_cell(rt::Control& edit, const rt::Control& list, const rt::ListFormat& format, int column, int line);

class EditInPlaceManager {
public:
    explicit EditInPlaceManager(BrowseClass& browse) : browse_(browse) {}
    EditInPlaceManager(const EditInPlaceManager&) = delete;
    EditInPlaceManager& operator=(const EditInPlaceManager&) = delete;
    virtual ~EditInPlaceManager();

    // An edit for a list column; null gives the column the class library's own edit class.
    void AddControl(EditClass* edit, int column);
    // Insert: a new row edited on the highlighted line; change: the highlighted row, its primary
    // key kept; delete: the highlighted row deleted. Runs its own event loop on the browse's window
    // until the row is completed or given up. Answers RequestCompleted when a row was written.
    virtual int Run(int request);
    void Kill();
    bool Active() const { return active_; }

    int TabAction = eip::Default;     // Tab past the last column
    int ArrowAction = eip::Default;   // Up and Down
    int DeleteAction = eip::Default;

private:
    struct Entry {
        EditClass* edit;
        int column;
        std::unique_ptr<EditClass> own;
    };
    enum class Outcome { Saved, Cancelled, Closed };

    Outcome edit_row(int request, int& column, int& move);
    bool save(int request);
    void open_controls(int request, int line);
    void close_controls();
    void focus(int index);
    int index_of(int control) const;
    bool keep_row(int how);

    BrowseClass& browse_;
    std::vector<Entry> entries_;
    bool active_ = false;
};

}  // namespace classlib
