#pragma once
// One window of the toolkit model on the screen: widgets laid out from its snapshots, and what the
// user does with them turned into the runtime's input. Lives on the GUI thread only.
#include <functional>
#include <map>
#include <memory>

#include <QPointer>

#include "display/qt/look.h"
#include "display/qt/snapshot.h"

class QEvent;
class QKeyEvent;
class QMdiArea;
class QObject;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace desktop {

// What the user did, on its way to the window's thread. A mouse zone of 0 or more goes on the
// control (with the column under the mouse) before the input does; a thumb of 0 or more is where
// the user dropped a list's thumb (0 to 100): it becomes the list's choice, and ScrollDrag follows.
// The format a drag from another window of the suite carries its drag id in ("Drag_Trans"); the
// dragged text is the drag's plain text.
inline constexpr const char* kDragIdFormat = "application/x-moltra-drag-id";

struct UserInput {
    rt::Input input;
    int mouse_zone = -1;
    int mouse_column = 0;
    int thumb = -1;
};

class Canvas;
class FocusMark;

class WindowView {
public:
    using Sink = std::function<void(UserInput)>;

    // In `frame` when the window is a child of the host frame and there is one; else an independent
    // window above `owner` (null: a window of its own).
    WindowView(const Snapshot& first, QMdiArea* frame, QWidget* owner, Sink sink);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Shows a later state: widgets are patched where the controls are the same, rebuilt otherwise.
    void show(const Snapshot& s);
    const Snapshot& shown() const { return shown_; }

    // The sub-window in the frame or the independent window.
    QWidget* top() const;
    // The widget of a control (a tab: its page); null for controls without one.
    QWidget* widget(int control) const;
    // The control a widget belongs to (its own, or the nearest one above it); 0 for none.
    int control_of(const QObject* o) const;
    bool owns(const QObject* o) const;

    // Events of the view's widgets, before the widgets see them; true when taken.
    bool filter(QObject* receiver, QEvent* e);

    // Commits what the user typed into a control and has not yet handed over.
    void commit(int control);
    // The close box; the window decides whether it closes.
    void ask_close();

private:
    struct Built;
    void build();
    void build_children(int parent, QWidget* host, QVBoxLayout* column);
    QWidget* make(const rt::Control& c, QWidget* host);
    void wire(const rt::Control& c, QWidget* w);
    void patch(const rt::Control* before, const rt::Control& now, QWidget* w);
    void patch_window(const Snapshot* before, const Snapshot& now, bool rebuilt);
    // Puts the controls the resource places itself where it says.
    void place();
    void place_one(const rt::Control& c, QWidget* w);
    // Where a placed control goes on the canvas: its resource's place with the room its text
    // needs at the desktop's font; the controls right of a widened one in its rows move along.
    QRect where(const rt::Control& c) const;
    void make_room();
    int make_room_in(int parent);   // answers how far its controls reach to the right
    int text_room(const rt::Control& c) const;
    // A drag carrying a drag id over a control that takes drops of it: accepted, and its drop
    // handed to the window. Other drags go to the widget as ever.
    bool take_drag(QObject* receiver, QEvent* e);
    bool take_key(QObject* receiver, QKeyEvent* e, bool shortcut_override);
    void send(rt::Input::Kind kind, int control, int row = 0, std::string text = {}, int keycode = 0,
              int mouse_zone = -1, int mouse_column = 0);
    void resized();
    // The surface is as large as the window's size and its placed controls ask; past its room it scrolls.
    void fit_canvas();
    // The size, no larger than the frame's area (a child window) or the screen.
    QSize within_room(QSize size) const;
    // Holds the window to the sizes its resizer allows.
    void limit_size();
    // Gives the Qt focus to the control the window has selected, where a person can reach it.
    void focus_selected();
    // Moves the focus mark to the focused control, or hides it.
    void mark_focus();

    Snapshot shown_;
    Sink sink_;
    Units units_;
    QPointer<QWidget> top_;
    QPointer<QWidget> holder_;     // inside top_: holds the canvas that rebuilding replaces
    QPointer<QScrollArea> scroll_; // inside holder_: scrolls the canvas when the window is smaller
    QPointer<Canvas> canvas_;
    QPointer<QMdiArea> frame_;     // of a child window
    QSize reported_;               // the size last told to the window, in dialog units
    bool maximized_ = false;       // as last told
    QPointer<FocusMark> focus_mark_;   // on the canvas, above the controls
    std::map<int, QPointer<QWidget>> widgets_;
    std::map<int, QRect> placed_;
    QTimer* resize_timer_ = nullptr;
    bool report_sizes_ = false;    // set once the window has settled after its first show
};

}  // namespace desktop
