#pragma once
// Windows and controls of the toolkit model: built from a resource declared in code, owned by the
// runtime thread that opened them, shown by a display.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/events.h"
#include "outside/runtime/key_set.h"
#include "outside/runtime/lazy.h"
#include "outside/runtime/value.h"

namespace rt {

class Display;
class Window;

// Control types by the runtime's numbers (events.h).
namespace ctl = control_type;

// The variable a control shows and edits (its USE): a record field, a local, a global.
class Use {
public:
    virtual ~Use() = default;
    virtual Value get() const = 0;
    virtual void set(const Value& v) = 0;
    // Whether get() would answer a value identical to `v`; a window asks it of every control at
    // every event, so a use may answer without making the value.
    virtual bool holds(const Value& v) const { return identical(get(), v); }
};

// A Use over a plain C++ variable that converts from and to rt::Value.
template <typename T>
class VarUse final : public Use {
public:
    explicit VarUse(T& var) : var_(var) {}
    Value get() const override { return Value(var_); }
    void set(const Value& v) override {
        if constexpr (std::is_same_v<T, std::string>) var_ = v.text();
        else if constexpr (std::is_floating_point_v<T>) var_ = static_cast<T>(v.real());
        else if constexpr (std::is_same_v<T, Decimal>) var_ = v.decimal();
        else if constexpr (std::is_same_v<T, bool>) var_ = v.truth();
        else if (auto n = narrowed<T>(v)) var_ = *n;   // a number that does not fit is refused
    }

private:
    T& var_;
};

// Declaration of one control in a window resource. Children (a sheet's tabs, a tab's controls, a
// group's or option's members) are numbered right after their parent, in declaration order.
struct ControlDecl {
    int type = 0;
    std::string label;          // field label: "?TTEL:DESCRIPCION", "?CurrentTab", "?Cancelar"
    std::string text;           // caption, prompt text, tab text
    std::string picture;        // "@s50"
    std::string use;            // name of the variable it uses: "TTEL:DESCRIPCION", "LOC:Tipo"
    std::string format;         // list format string
    std::string icon;
    std::string tip;
    std::string msg;            // status-bar message
    std::string from;           // a drop list's or option's items, "|"-separated
    // A radio's value in its option; empty: its text without "&", or, when the option's variable
    // is a number, its place among the option's radios (from 1).
    std::string value;
    // The drag ids whose drops the control takes ("Drag_Trans"), "|"-separated; empty: none.
    std::string drop_ids;
    bool required = false;
    bool hidden = false;
    bool disabled = false;
    bool is_default = false;    // the window's default button (Enter)
    bool read_only = false;
    bool password = false;      // an entry whose text no display shows and no transcript keeps
    int x = 0, y = 0, width = 0, height = 0;   // dialog units; 0 lets the display lay it out
    std::vector<ControlDecl> children;

    // Builders read like the resource: entry("?X").use("X:Y").picture("@s20").required()
    ControlDecl& with_use(std::string_view v) { use = v; return *this; }
    ControlDecl& with_picture(std::string_view v) { picture = v; return *this; }
    ControlDecl& with_icon(std::string_view v) { icon = v; return *this; }
    ControlDecl& with_tip(std::string_view v) { tip = v; return *this; }
    ControlDecl& with_msg(std::string_view v) { msg = v; return *this; }
    ControlDecl& with_format(std::string_view v) { format = v; return *this; }
    ControlDecl& with_from(std::string_view v) { from = v; return *this; }
    ControlDecl& with_value(std::string_view v) { value = v; return *this; }
    ControlDecl& with_drop_ids(std::string_view v) { drop_ids = v; return *this; }
    ControlDecl& at(int x_, int y_, int w_, int h_) { x = x_; y = y_; width = w_; height = h_; return *this; }
    ControlDecl& as_required() { required = true; return *this; }
    ControlDecl& as_hidden() { hidden = true; return *this; }
    ControlDecl& as_disabled() { disabled = true; return *this; }
    ControlDecl& as_default() { is_default = true; return *this; }
    ControlDecl& as_read_only() { read_only = true; return *this; }
    ControlDecl& as_password() { password = true; return *this; }
    ControlDecl& with(std::vector<ControlDecl> kids) { children = std::move(kids); return *this; }
};

ControlDecl control(int type, std::string_view label, std::string_view text = {});
inline ControlDecl string_ctl(std::string_view label, std::string_view text) { return control(ctl::String, label, text); }
inline ControlDecl entry(std::string_view label) { return control(ctl::Entry, label); }
inline ControlDecl button(std::string_view label, std::string_view text) { return control(ctl::Button, label, text); }
inline ControlDecl prompt(std::string_view label, std::string_view text) { return control(ctl::Prompt, label, text); }
inline ControlDecl check(std::string_view label, std::string_view text) { return control(ctl::Check, label, text); }
inline ControlDecl list(std::string_view label) { return control(ctl::List, label); }
inline ControlDecl sheet(std::string_view label) { return control(ctl::Sheet, label); }
inline ControlDecl tab(std::string_view label, std::string_view text) { return control(ctl::Tab, label, text); }
inline ControlDecl group(std::string_view label, std::string_view text) { return control(ctl::Group, label, text); }
// An option group: its radios are its children, its USE holds the chosen radio's value.
inline ControlDecl option(std::string_view label, std::string_view text) { return control(ctl::Option, label, text); }
inline ControlDecl radio(std::string_view label, std::string_view text) { return control(ctl::Radio, label, text); }

struct WindowDecl {
    std::string label;          // "P31$QUICKWINDOW"
    std::string title;
    std::string icon;
    bool mdi = true;            // a child of the host's frame; false: an independent window
    bool resizable = true;
    int width = 0, height = 0;
    std::vector<ControlDecl> controls;
};

// One control of an open window. Properties change from the window's own thread; the display
// reads a snapshot taken under the window's lock.
struct Control {
    int number = 0;
    int type = 0;
    int parent = 0;             // containing sheet, tab, group or option; 0 for the window
    std::string label;
    std::string text;
    std::string picture;
    std::string format;
    std::string icon;
    std::string tip;
    std::string msg;
    std::string from;
    std::string value;          // a radio's value as its resource gives it (see ControlDecl)
    std::string screen;         // what the control shows now (entries: formatted contents)
    std::string displayed;      // the screen text display() last gave it from its variable
    // What `displayed` was made from (the variable's value, the picture): the same value under the
    // same picture is not formatted again.
    Value displayed_value;
    std::string displayed_picture;
    bool displayed_made = false;
    std::string drop_ids;       // the drag ids it takes drops of, "|"-separated (see ControlDecl)
    bool required = false;
    bool hidden = false;
    bool disabled = false;
    bool read_only = false;
    bool is_default = false;
    bool password = false;
    long background = -1;       // 00BBGGRR; -1 the display's default
    long font_color = -1;
    int font_style = 400;
    std::string font_name;
    int font_size = 0;
    char justify = 'L';         // L R C D
    int x = 0, y = 0, width = 0, height = 0;
    std::string use_name;       // the variable's name in the resource
    Use* use = nullptr;
    // Lists: rows as displayed (one text per column), the highlighted row (from 1, 0 none), the
    // first row shown and the row height.
    std::vector<std::vector<std::string>> rows;
    int selected = 0;
    int row_height = 0;
    // Pictures: their own bytes (loaded from a BLOB); null: the picture their text names.
    std::shared_ptr<const std::string> image;
    // Pictures: the scale their picture is drawn at, kept to its proportions (0: as laid out).
    double zoom = 0;
    // Sheets: the tab chosen (from 1). Progress: the value shown. Options: the radio that is on
    // (its place from 1, 0 none); radios and checks: 1 when on.
    int choice = 0;
    // Keys alerted on this control alone: pressed while it has the focus (or aimed at it) they
    // come as AlertKey, as the window's own alerted keys do everywhere.
    KeySet alerts;
    // Lists: where the mouse last went down, its zone (1: a column's right border, where the
    // column is sized) and the column under it (from 1). A display sets them before the click.
    int mouse_zone = 0;
    int mouse_column = 0;
    // Lists: the sort-column display. While on, the display paints the header and the cells of
    // sort_column (from 1, 0 none) in their own backgrounds (00BBGGRR; -1 the display's default).
    bool shows_sort_column = false;
    int sort_column = 0;
    long sort_header_background = -1;
    long sort_cell_background = -1;
};

// What a procedure draws on the window itself, under its controls (a box, a text), in dialog
// units. A display paints them in order; blanking an area takes away those inside it.
struct Decoration {
    enum Kind { Box, Text } kind = Box;
    int x = 0, y = 0, width = 0, height = 0;    // a text: its position only
    long fill = -1;                             // a box's fill and border (00BBGGRR)
    long border = -1;
    long color = -1;                            // a text's colour
    std::string text;
};

// An event as the window's event loop hands it over.
struct Event {
    int event = 0;
    int control = 0;            // FIELD(): 0 for window events
    int keycode = 0;            // KEYCODE() of the input that caused it
    int column = 0;             // a list's column for header presses (from 1)
};

// The most characters typed text puts into a control; a control with a text picture (an entry with
// "@s20") takes no more than its width, as typing into it would.
constexpr std::size_t kMaxTypedChars = 65536;

// Input a display delivers to a waiting window (typed text, pressed keys, clicks …).
struct Input {
    // Wake: nothing from the user, but events were posted to the thread; Stop: no more input will
    // come for this window (a script that ran out), the window ends its loop at once.
    // Focus: the window became the active one (control 0), or the person put the focus on a
    // control themselves (a click into an entry): the control is selected.
    // Resize: the user gave the window a new size (width and height below); Maximized or Restored
    // with it when the size came from maximising the window or restoring it.
    // Click: a single click on a list's row (the display sets the mouse's column first).
    // Drop: something dragged from another window let go on the control, with its drag id.
    enum Kind { Type, Press, Select, Choose, Tab, Key, Close, HeaderPress, Focus, Resize, Wake, Stop, Click, Drop } kind = Press;
    int control = 0;
    std::string text;           // Type; Drop: the dropped text
    std::string drag_id;        // Drop
    int row = 0;                // Select, Choose, Click (from 1); Tab: the tab's index; HeaderPress: column
    int keycode = 0;            // Key; HeaderPress: the click with its Shift or Ctrl (0 a plain click)
    int width = 0, height = 0;  // Resize, in dialog units
    int size_event = 0;         // Resize: event::Sized (0 too), event::Maximized or event::Restored
};

class Window {
public:
    Window(const WindowDecl& decl, std::string procedure);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& procedure() const { return procedure_; }
    int thread() const { return thread_; }
    // What the display needs of the resource besides the controls (only this is kept of it).
    const std::string& icon() const { return icon_; }
    bool resizable() const { return resizable_; }

    // Properties of the window.
    std::string title;
    bool mdi = true;
    bool minimized = false;
    // Position and size in dialog units; the resource's size until the user resizes the window.
    int x = 0, y = 0, width = 0, height = 0;
    // The sizes a person may give the window (dialog units, 0: no limit); its resizer sets them.
    int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
    std::vector<Decoration> decorations;
    // The status bar's texts by zone (from 1); a display shows those it has.
    std::map<int, std::string> status;
    // What the procedure will answer in GlobalResponse once this window has closed: its window
    // manager sets it before the window closes, so that a display can tell (0: not known).
    int response = 0;

    // Controls by number (from 1, in declaration order); created controls take the next numbers.
    Control* control(int number);
    const Control* control(int number) const;
    // By field label ("?TTEL:DESCRIPCION", without case), by text as written ("&Elegir") or "#3".
    Control* find(std::string_view name);
    int first_control() const;
    int last_control() const;
    int create(int type, int parent = 0, std::string_view label = {});
    void destroy(int number);
    std::vector<int> children(int number) const;

    // USE bindings: names resolve first against the window's own bindings, then the process-wide
    // resolver (the data library resolves "PREFIX:FIELD" to the calling thread's record buffer).
    void bind(std::string_view name, Use* use);
    void bind_controls();

    // Screen values: display() formats each control's use into its screen text; update() reads the
    // screen text back into the use variables (UPDATE / DISPLAY of the runtime), leaving alone
    // those whose text is still the one display() gave them.
    void display(int number = 0);
    void update(int number = 0);

    // Focus and selection.
    int focus() const { return focus_; }
    // SELECT(control): moves the focus, queues Selected; a control on a tab not showing brings
    // that tab forward first.
    void select(int number);
    void alert(int keycode);
    void unalert(int keycode);
    bool alerted(int keycode) const;
    // PRESSKEY: the key goes in as if the user pressed it where the focus is (Tab moves on).
    void press_key(int keycode);

    // Option groups. A radio can be chosen while it and its option are shown and enabled; choosing
    // it turns it on and its siblings off, stores its value in the option's variable, gives it the
    // focus and queues its Accepted, then the option's. False when it cannot be chosen.
    bool can_choose(int radio) const;
    bool choose(int radio, int keycode = 0);
    // The value a radio stands for in its option.
    Value radio_value(int radio) const;

    // OPEN: binds the controls, shows the window and queues OpenWindow (accept() opens it too).
    void open();
    bool is_open() const { return opened_ && !closed_; }
    // The event loop (ACCEPT): false once the window has closed.
    bool accept();
    const Event& current() const { return current_; }
    // Makes e the event being handled, for code that generates events outside the loop (the
    // class library's accept-all pass); the next accept() replaces it as usual.
    void set_current(const Event& e) { current_ = e; }
    void post(int event, int control = 0);   // queue an event for this window (same thread)
    void close();                            // POST(Event:CloseWindow)
    // A handler of CloseWindow that keeps the window open calls this before its next accept().
    void cancel_close() { closing_ = false; }
    bool closing() const { return closing_; }
    // Stops the run: the display had no input for a window that waits (ends the loop at once).
    bool stopped() const { return stopped_; }

    // Shows changes made to controls or the title (the display redraws).
    void refresh();

    // The display that shows this window (the process default unless set).
    Display& display_of() const;

    // Whether the control takes drops of that drag id (without case).
    static bool takes_drop(const Control& c, std::string_view drag_id);
    // The last drop the window took (DROPID()): its drag id and its text, until the next one.
    struct Dropped {
        std::string id, text;
    };
    const Dropped& dropped() const { return dropped_; }

private:
    void build(const std::vector<ControlDecl>& decls, int parent);
    void apply_input(const Input& in);
    // Whether Tab may stop at the control: it takes the focus and a person can see and use it
    // (not hidden or disabled, nor inside a hidden or disabled control, nor on a tab not showing).
    bool reachable(const Control& c) const;
    void move_focus(int step);
    // Ctrl+Tab and Ctrl+PgDn (forward), Ctrl+Shift+Tab and Ctrl+PgUp (back) on a control within a
    // sheet choose the sheet's next tab that shows; true when the key was taken.
    bool take_sheet_key(int target, int keycode);
    // The tab stop of a radio's option: the radio that is on, else its first reachable one.
    int group_stop(const Control& radio) const;
    void show_option(Control& option, const Value& v);
    bool take_radio_key(int target, int keycode);
    // A button's press or a check's toggle, with the key that made it.
    void press(Control& c, int keycode);
    // Alt with a mnemonic. The one control that has it is pressed, chosen or shown; controls that
    // share it take the focus (a tab shows) in turn, each press of the letter the next after
    // `last`, and change no value.
    struct MnemonicStep {
        int letter = 0;
        int control = 0;
    };
    bool take_mnemonic(int from, int keycode, MnemonicStep last);
    void finish();

    std::string icon_;
    bool resizable_ = true;
    std::string procedure_;
    int thread_;
    std::vector<std::unique_ptr<Control>> controls_;   // index = number - 1; destroyed: null
    std::map<std::string, Use*> bindings_;             // upper-cased names
    std::vector<std::unique_ptr<Use>> owned_uses_;
    std::vector<Event> pending_;
    std::set<int> alerts_;
    MnemonicStep mnemonic_;   // where the last input, a mnemonic, went
    Dropped dropped_;
    Event current_;
    int focus_ = 0;
    bool opened_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool stopped_ = false;
};

// Mnemonics: Alt with the letter or digit a control's text marks with "&". `at` looks the controls
// of one window up by number, 1 to `last` (null for a number without one).
using ControlAt = std::function<const Control*(int number)>;
// The controls the mnemonic reaches now, in number order: buttons, checks, radios, tabs, prompts
// with a field after them, groups and options, as far as a person can see and use them (the
// controls of a tab only while it shows).
std::vector<int> mnemonic_targets(const ControlAt& at, int last, char letter);
// Where the focus goes when a mnemonic reaches the control: a prompt's field, a group's first
// control, an option's radio that is on (else its first), or the control itself; 0 for a tab.
int mnemonic_focus(const ControlAt& at, int last, int target);

// The process-wide USE resolver for names no window binds (installed by the data library).
using UseResolver = std::function<std::unique_ptr<Use>(std::string_view name)>;
void install_use_resolver(UseResolver resolver);

// The window open on the calling thread that runs its event loop (the innermost one).
Window* current_window();

}  // namespace rt
