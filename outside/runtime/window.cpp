/*
 * Runs a window's event loop and keeps its controls in step with the variables bound to them.
 * accept() hands out one pending event per call; when none is left it takes events posted to the
 * thread, then shows the window and waits for an input, which apply_input turns into control state
 * and new pending events. display() carries variables to controls and update() carries them back.
 * A control's number is its place in controls_ plus one; destroyed controls leave an empty slot,
 * which is why the loops test for null.
 */
#include "outside/runtime/window.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "outside/runtime/display.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace rt {
namespace {

// Function-local so that a resolver installed while the library loads is never overwritten by
// this file's own static initialisation.
struct ResolverSlot {
    // Windows on several threads read the resolver while another may be installing one.
    std::mutex mutex;
    UseResolver resolver;
};
ResolverSlot& resolver_slot() {
    static ResolverSlot slot;
    return slot;
}

// The windows of the calling thread whose loops are running, innermost last.
thread_local std::vector<Window*> open_windows;

// Controls that display() fills from their variable; the other types are passed over even when
// they have one.
bool shows_value(int type) {
    switch (type) {
        case ctl::Entry: case ctl::Spin: case ctl::Text: case ctl::Combo: case ctl::DropList:
        case ctl::DropCombo: case ctl::String: case ctl::Check: case ctl::Option: case ctl::Sheet:
        case ctl::Progress: case ctl::Radio:
            return true;
        default:
            return false;
    }
}

// Controls whose text update() reads back into their variable.
bool reads_back(int type) {
    switch (type) {
        case ctl::Entry: case ctl::Spin: case ctl::Text: case ctl::Combo: case ctl::DropList:
        case ctl::DropCombo:
            return true;
        default:
            return false;
    }
}

bool focus_type(int type) {
    switch (type) {
        case ctl::Entry: case ctl::Button: case ctl::Check: case ctl::List: case ctl::Combo:
        case ctl::Spin: case ctl::Text: case ctl::DropList: case ctl::DropCombo: case ctl::Radio:
        case ctl::Rtf: case ctl::Sheet:
            return true;
        default:
            return false;
    }
}

// Looks at the control's own flags and type only; reachable() adds the containers and the tab
// showing.
bool takes_focus(const Control& c) { return !c.hidden && !c.disabled && focus_type(c.type); }

// Declared ahead because reachable() calls it before its definition further down.
bool usable(const ControlAt& at, const Control& c);

}  // namespace

ControlDecl control(int type, std::string_view label, std::string_view text) {
    ControlDecl d;
    d.type = type;
    d.label = label;
    d.text = text;
    return d;
}

void install_use_resolver(UseResolver resolver) {
    auto& slot = resolver_slot();
    std::lock_guard lock(slot.mutex);
    slot.resolver = std::move(resolver);
}

Window* current_window() { return open_windows.empty() ? nullptr : open_windows.back(); }

Window::Window(const WindowDecl& decl, std::string procedure)
    : icon_(decl.icon), resizable_(decl.resizable), procedure_(std::move(procedure)), thread_(thread_number()) {
    title = decl.title;
    mdi = decl.mdi;
    width = decl.width;
    height = decl.height;
    // Parent 0 stands for the window itself, so the outermost controls get it.
    build(decl.controls, 0);
}

// Covers a window destroyed before its loop ended; after finish() both steps find nothing to do.
// The list searched is that of the destroying thread.
Window::~Window() {
    if (opened_ && !closed_) display_of().close(*this);
    auto it = std::find(open_windows.begin(), open_windows.end(), this);
    if (it != open_windows.end()) open_windows.erase(it);
}

// Numbers the controls depth first, each container before what it holds: a sheet 1 with a tab 2
// holding an entry 3, then a second tab 4. tab_place() and mnemonic_focus() search upward from a
// container's number and rely on this.
void Window::build(const std::vector<ControlDecl>& decls, int parent) {
    for (const auto& d : decls) {
        auto c = std::make_unique<Control>();
        c->number = static_cast<int>(controls_.size()) + 1;
        c->type = d.type;
        c->parent = parent;
        c->label = d.label;
        c->text = d.text;
        c->picture = d.picture;
        c->format = d.format;
        c->icon = d.icon;
        c->tip = d.tip;
        c->msg = d.msg;
        c->from = d.from;
        c->value = d.value;
        c->drop_ids = d.drop_ids;
        c->use_name = d.use;
        c->required = d.required;
        c->hidden = d.hidden;
        c->disabled = d.disabled;
        c->read_only = d.read_only;
        c->password = d.password;
        c->is_default = d.is_default;
        c->x = d.x;
        c->y = d.y;
        c->width = d.width;
        c->height = d.height;
        // Kept aside because c is moved from before the children need their parent's number.
        int number = c->number;
        controls_.push_back(std::move(c));
        build(d.children, number);
    }
}

// Null for a number out of range and also for a destroyed control, so callers must test the
// result.
Control* Window::control(int number) {
    if (number < 1 || number > static_cast<int>(controls_.size())) return nullptr;
    return controls_[number - 1].get();
}

const Control* Window::control(int number) const {
    return const_cast<Window*>(this)->control(number);
}

// Takes three forms: #12 is a control number, a name in double quotes is matched exactly against
// the text, and anything else against the label without regard to case. With duplicates the lowest
// number wins.
Control* Window::find(std::string_view name) {
    if (name.size() > 1 && name[0] == '#') {
        // A number beyond an int names no control (it must not wrap round to one that exists).
        int n = 0;
        const char* end = name.data() + name.size();
        auto [at, ec] = std::from_chars(name.data() + 1, end, n);
        // from_chars would accept a minus sign; the digits must follow the # directly and run to
        // the end of the name.
        if (ec != std::errc() || at != end || name[1] == '-' || name[1] == '+') return nullptr;
        return control(n);
    }
    bool quoted = name.size() >= 2 && name.front() == '"' && name.back() == '"';
    std::string_view wanted = quoted ? name.substr(1, name.size() - 2) : name;
    for (auto& c : controls_) {
        if (!c) continue;
        if (quoted ? c->text == wanted : compare_nocase(c->label, wanted) == 0) return c.get();
    }
    return nullptr;
}

int Window::first_control() const {
    for (const auto& c : controls_)
        if (c) return c->number;
    return 0;
}

// The highest number in use, 0 when there is none; the mnemonic searches take it as their upper
// bound.
int Window::last_control() const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (*it) return (*it)->number;
    return 0;
}

// Appends, never filling the slot of a destroyed control, so an old number cannot come to mean a
// new control. A parent that already exists therefore still has the lower number.
int Window::create(int type, int parent, std::string_view label) {
    auto c = std::make_unique<Control>();
    c->number = static_cast<int>(controls_.size()) + 1;
    c->type = type;
    c->parent = parent;
    c->label = label;
    controls_.push_back(std::move(c));
    return controls_.back()->number;
}

void Window::destroy(int number) {
    if (!control(number)) return;
    // children() returns a list of its own, so the recursion may empty slots while this loop runs.
    for (int child : children(number)) destroy(child);
    // The slot is emptied, not erased; erasing it would shift the numbers of all later controls.
    controls_[number - 1].reset();
    if (focus_ == number) focus_ = 0;
}

std::vector<int> Window::children(int number) const {
    std::vector<int> out;
    for (const auto& c : controls_)
        if (c && c->parent == number) out.push_back(c->number);
    return out;
}

// Names are kept in upper case, so the lookup ignores case. The window does not own the Use: it
// must live as long as controls point to it.
void Window::bind(std::string_view name, Use* use) { bindings_[upper(name)] = use; }

void Window::bind_controls() {
    for (auto& owned_control : controls_) {
        auto* c = owned_control.get();
        if (!c || c->use_name.empty()) continue;
        const std::string& name = c->use_name;
        // A variable bound to this window comes before whatever the resolver would find for the
        // same name.
        auto it = bindings_.find(upper(name));
        if (it != bindings_.end()) {
            c->use = it->second;
            continue;
        }
        UseResolver resolver;
        {
            // The resolver is copied under the lock and called after its release, so a resolver
            // that itself reaches the slot cannot deadlock.
            auto& slot = resolver_slot();
            std::lock_guard lock(slot.mutex);
            resolver = slot.resolver;
        }
        if (!resolver) continue;
        if (auto owned = resolver(name)) {
            c->use = owned.get();
            // The control holds only a bare pointer; this list keeps the resolved Use alive.
            owned_uses_.push_back(std::move(owned));
        }
    }
}

// Shows the variables in their controls, 0 meaning all of them. Controls without a variable keep
// what they show.
void Window::display(int number) {
    for (auto& owned : controls_) {
        Control* c = owned.get();
        if (!c || !c->use || (number != 0 && c->number != number) || !shows_value(c->type)) continue;
        switch (c->type) {
            case ctl::Check:
                c->choice = c->use->get().truth() ? 1 : 0;
                break;
            case ctl::Sheet:
                // A value of zero or less names no tab, so the sheet stays on the one it has.
                if (const Value v = c->use->get(); v.integer() > 0) c->choice = static_cast<int>(v.integer());
                break;
            case ctl::Progress:
                c->choice = static_cast<int>(c->use->get().integer());
                break;
            case ctl::Option:
                show_option(*c, c->use->get());
                break;
            default:
                // Every event shows the whole window: a value shown before is not formatted again.
                if (!c->displayed_made || c->displayed_picture != c->picture || !c->use->holds(c->displayed_value)) {
                    Value v = c->use->get();
                    if (c->picture.empty()) c->displayed = std::string(clip(v.text()));
                    else c->displayed = reads_back(c->type) ? entry_text(v, c->picture) : format(v, c->picture);
                    c->displayed_value = std::move(v);
                    c->displayed_picture = c->picture;
                    c->displayed_made = true;
                }
                // Runs even when the cached text is reused, so typed text not yet read back is
                // replaced. With screen equal to displayed, update() then sees nothing to store.
                c->screen = c->displayed;
                break;
        }
    }
    refresh();
}

// Stores what the controls hold into their variables, 0 meaning all of them. It shows nothing
// anew; that is left to display().
void Window::update(int number) {
    for (auto& owned : controls_) {
        Control* c = owned.get();
        if (!c || !c->use || (number != 0 && c->number != number)) continue;
        switch (c->type) {
            case ctl::Entry: case ctl::Spin: case ctl::Text: case ctl::Combo: case ctl::DropList:
            case ctl::DropCombo: {
                // Text nobody changed since it was shown leaves the variable as it is: reading it
                // back could only lose what the picture did not show.
                if (c->screen == c->displayed) break;
                // Without a picture the text is stored as typed. With one, deformat turns it into
                // a value, and text it cannot read is stored as typed as well.
                if (c->picture.empty()) {
                    c->use->set(Value(c->screen));
                } else if (auto v = deformat(c->screen, c->picture)) {
                    c->use->set(*v);
                } else {
                    c->use->set(Value(c->screen));
                }
                break;
            }
            case ctl::Check:
                c->use->set(Value(c->choice));
                break;
            case ctl::Sheet:
                c->use->set(Value(c->choice));
                break;
            case ctl::Option: {
                // The radio that is on; with none on, the variable keeps what it holds.
                auto radios = children(c->number);
                if (c->choice >= 1 && c->choice <= static_cast<int>(radios.size()))
                    c->use->set(radio_value(radios[static_cast<std::size_t>(c->choice - 1)]));
                break;
            }
            default:
                break;
        }
    }
}

// What a radio stands for: its own value if it has one; else its place, from 1, when the option's
// variable currently holds a number; else its text without the mnemonic. The third radio of an
// option thus gives 3 for a variable holding 1, but its text for one holding text.
Value Window::radio_value(int radio) const {
    const Control* r = control(radio);
    if (!r) return Value();
    if (!r->value.empty()) return Value(r->value);
    const Control* option = control(r->parent);
    if (option && option->type == ctl::Option && option->use && option->use->get().is_number()) {
        // The place is counted among all children of the option, just as choose() and
        // show_option() count option.choice.
        auto radios = children(option->number);
        return Value(static_cast<int>(std::find(radios.begin(), radios.end(), radio) - radios.begin()) + 1);
    }
    return Value(without_mnemonic(r->text));
}

// Turns on the first radio whose value equals v and turns off the rest, even a later one with an
// equal value. With no match choice stays 0, and update() then leaves the variable alone.
void Window::show_option(Control& option, const Value& v) {
    option.screen = std::string(clip(v.text()));
    option.choice = 0;
    auto radios = children(option.number);
    for (std::size_t i = 0; i < radios.size(); ++i) {
        Control* r = control(radios[i]);
        // This is runtime equality, so a radio value of "2" matches a variable holding the number
        // 2.
        bool on = option.choice == 0 && radio_value(r->number) == v;
        r->choice = on ? 1 : 0;
        if (on) option.choice = static_cast<int>(i) + 1;
    }
}

// A radio on a tab that is not showing passes this test; select() brings its tab forward when it
// is chosen.
bool Window::can_choose(int radio) const {
    const Control* r = control(radio);
    if (!r || r->type != ctl::Radio) return false;
    // Nor within a hidden or disabled container.
    for (const Control* c = r; c; c = control(c->parent))
        if (c->hidden || c->disabled) return false;
    return true;
}

// Turns the radio on, stores its value and queues Accepted for the radio, then for its option.
// False means it could not be chosen and nothing has changed.
bool Window::choose(int radio, int keycode) {
    if (!can_choose(radio)) return false;
    Control* r = control(radio);
    if (focus_ != radio) select(radio);
    Control* option = control(r->parent);
    if (option && option->type == ctl::Option) {
        if (option->use) option->use->set(radio_value(radio));
        auto radios = children(option->number);
        for (std::size_t i = 0; i < radios.size(); ++i) {
            control(radios[i])->choice = radios[i] == radio ? 1 : 0;
            if (radios[i] == radio) option->choice = static_cast<int>(i) + 1;
        }
        // The variable is read again, so the option shows what the variable made of the value.
        option->screen = option->use ? std::string(clip(option->use->get().text()))
                                     : without_mnemonic(r->text);
    } else {
        // Without an option there is no group to keep, so no other radio is turned off.
        r->choice = 1;
    }
    pending_.push_back({event::Accepted, radio, keycode});
    if (option && option->type == ctl::Option) pending_.push_back({event::Accepted, option->number, keycode});
    refresh();
    return true;
}

// Within an option the arrows choose the next radio that can be chosen, round the group. True when
// the key was a radio's.
bool Window::take_radio_key(int target, int keycode) {
    const Control* f = control(target);
    if (f && f->type == ctl::Radio && (keycode == UpKey || keycode == LeftKey || keycode == DownKey || keycode == RightKey)) {
        const Control* option = control(f->parent);
        if (!option || option->type != ctl::Option) return false;
        auto radios = children(option->number);
        int n = static_cast<int>(radios.size());
        int at = static_cast<int>(std::find(radios.begin(), radios.end(), f->number) - radios.begin());
        int step = keycode == UpKey || keycode == LeftKey ? -1 : 1;
        for (int k = 1; k < n; ++k) {
            // Adding n before the second remainder keeps the index from going negative: of three
            // radios, with the first at 0 and step -1, -1 % 3 + 3 is 2, the last one.
            int next = radios[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
            if (can_choose(next)) return choose(next, keycode);
        }
        // The arrow is used up even when no other radio can be chosen.
        return true;
    }
    return false;
}

// Gives a control the focus and queues Selected, even if it had the focus already; callers that
// want no second event compare with focus_ first. It does not ask whether the control is hidden or
// disabled.
void Window::select(int number) {
    Control* c = control(number);
    if (!c) return;
    // Selecting a tab selects its sheet's tab; other controls take the focus.
    if (c->type == ctl::Tab) {
        if (Control* sheet = control(c->parent)) {
            auto tabs = children(sheet->number);
            auto it = std::find(tabs.begin(), tabs.end(), number);
            // Choosing a tab moves the sheet's choice and variable but leaves focus_ as it is.
            sheet->choice = static_cast<int>(it - tabs.begin()) + 1;
            if (sheet->use) sheet->use->set(Value(sheet->choice));
            pending_.push_back({event::NewSelection, sheet->number});
        }
        refresh();
        return;
    }
    // An option group's focus is its radio that is on, or its first one.
    if (c->type == ctl::Option)
        for (int n : children(number))
            if (const Control* r = control(n); r && r->type == ctl::Radio && group_stop(*r) == n) return select(n);
    // A control on a tab that is not showing brings its tabs forward, outermost first; one on a
    // hidden tab stays out of sight.
    std::vector<Control*> tabs;
    bool hidden = false;
    for (Control* up = control(c->parent); up; up = control(up->parent)) {
        // Inserting at the front turns the walk from inside to outside into a list with the
        // outermost tab first.
        if (up->type == ctl::Tab) tabs.insert(tabs.begin(), up);
        hidden |= up->hidden;
    }
    for (Control* tab : hidden ? std::vector<Control*>{} : tabs) {
        Control* sheet = control(tab->parent);
        if (!sheet) continue;
        auto siblings = children(sheet->number);
        const int index = static_cast<int>(std::find(siblings.begin(), siblings.end(), tab->number) - siblings.begin()) + 1;
        // A choice of 0 counts as the first tab. Skipping a tab already showing avoids a needless
        // NewSelection.
        if (std::max(1, sheet->choice) != index) select(tab->number);
    }
    // An option group also gets here, and takes the focus itself, when none of its radios can be
    // reached.
    focus_ = number;
    pending_.push_back({event::Selected, number});
}

void Window::alert(int keycode) { alerts_.insert(keycode); }
void Window::unalert(int keycode) { alerts_.erase(keycode); }
bool Window::alerted(int keycode) const { return alerts_.count(keycode) != 0; }

// Sends the key down the same path as one from the display; what it causes waits in pending_ for
// accept().
void Window::press_key(int keycode) {
    Input in;
    in.kind = Input::Key;
    in.keycode = keycode;
    apply_input(in);
}

// Runs once; later calls return at once. Variables are bound and shown and the focus is settled
// before the display opens the window, so it opens with its contents in place.
void Window::open() {
    if (opened_) return;
    opened_ = true;
    open_windows.push_back(this);
    bind_controls();
    display();
    // A focus set before opening is kept. Otherwise it goes to the first control lying directly on
    // the window that can take it, not to one inside a container.
    if (focus_ == 0) {
        for (auto& c : controls_)
            if (c && takes_focus(*c) && c->parent == 0) {
                focus_ = c->number;
                break;
            }
    }
    display_of().open(*this);
    pending_.push_back({event::OpenWindow, 0});
    if (focus_ != 0) pending_.push_back({event::Selected, focus_});
}

void Window::finish() {
    // From here on refresh() does nothing, and the destructor will not close the display a second
    // time.
    closed_ = true;
    display_of().close(*this);
    auto it = std::find(open_windows.begin(), open_windows.end(), this);
    if (it != open_windows.end()) open_windows.erase(it);
}

// True means current_ holds the next event, false that the window has ended. The first call opens
// the window if open() has not been called.
bool Window::accept() {
    if (closed_) return false;
    if (!opened_) open();
    // CloseWindow was handed out by an earlier call, so the program has had its turn with that
    // event before the window goes.
    if (closing_) {
        finish();
        return false;
    }
    for (;;) {
        if (!pending_.empty()) {
            current_ = pending_.front();
            pending_.erase(pending_.begin());
            if (current_.event == event::CloseWindow) closing_ = true;
            return true;
        }
        // Does not wait: posted events are taken only once the window's own are used up, and the
        // display is asked only when both queues are empty.
        if (auto p = take_posted()) {
            pending_.push_back({p->event, p->control});
            continue;
        }
        display_of().update(*this);
        count_input_wait();
        Input in = display_of().next_input(*this);
        // A stop ends the loop at once, without a CloseWindow event for the program.
        if (in.kind == Input::Stop) {
            stopped_ = true;
            finish();
            return false;
        }
        // An input may queue nothing, as Wake does; the loop then goes round and looks at the
        // posted events again.
        apply_input(in);
    }
}

// Adds to this window's own queue, which has no lock here; rt::post is the way to reach another
// thread.
void Window::post(int event, int control) { pending_.push_back({event, control}); }

// Only queues the event. The window ends in accept(), on a call after the one that hands
// CloseWindow out.
void Window::close() { pending_.push_back({event::CloseWindow, 0}); }

void Window::refresh() {
    if (opened_ && !closed_) display_of().update(*this);
}

// The rt:: is needed because Window::display would hide the function.
Display& Window::display_of() const { return rt::display(); }

namespace {

// The most characters typing may leave in a control: its picture's typed width, held to
// kMaxTypedChars. No picture, or a width of 0, leaves just that limit.
std::size_t typed_capacity(const Control& c) {
    std::size_t width = c.picture.empty() ? 0 : typed_width(c.picture);
    return width ? std::min(width, kMaxTypedChars) : kMaxTypedChars;
}

}  // namespace

// Turns one input into changes of control state and pending events. The state changes here, at
// once, while the program sees the events only as accept() hands them out. Most kinds of input do
// nothing when they name no existing control.
void Window::apply_input(const Input& in) {
    Control* c = control(in.control);
    // Only the same mnemonic again, with nothing else between, goes on round its controls.
    const MnemonicStep last_mnemonic = mnemonic_;
    if (in.kind != Input::Wake && in.kind != Input::Stop && in.kind != Input::Focus && in.kind != Input::Resize)
        mnemonic_ = {};
    switch (in.kind) {
        case Input::Type:
            if (!c) return;
            // Taking the focus first puts Selected ahead of Accepted in the queue.
            if (focus_ != c->number) select(c->number);
            c->screen = std::string(first_chars(in.text, typed_capacity(*c)));
            // The variable is set before Accepted is queued, so the program finds the new value in
            // it when it handles the event.
            update(c->number);
            pending_.push_back({event::Accepted, c->number});
            break;
        case Input::Press:
            if (!c) return;
            if (c->type == ctl::Radio) {
                choose(c->number);
                break;
            }
            press(*c, 0);
            break;
        case Input::Select:
            if (!c) return;
            if (focus_ != c->number) select(c->number);
            c->selected = in.row;
            pending_.push_back({event::NewSelection, c->number});
            break;
        case Input::Click:
            if (!c) return;
            if (focus_ != c->number) select(c->number);
            // Unlike Select, a click reports NewSelection only when the row changes; Accepted
            // follows either way.
            if (c->selected != in.row) {
                c->selected = in.row;
                pending_.push_back({event::NewSelection, c->number});
            }
            pending_.push_back({event::Accepted, c->number, MouseLeft});
            break;
        case Input::Choose:
            if (!c) return;
            if (focus_ != c->number) select(c->number);
            c->selected = in.row;
            pending_.push_back({event::NewSelection, c->number});
            pending_.push_back({event::Accepted, c->number, MouseLeft2});
            break;
        case Input::Tab: {
            if (!c) return;
            auto tabs = children(c->number);
            // Tabs count from 1; a row outside the sheet's tabs changes nothing and queues
            // nothing.
            if (in.row < 1 || in.row > static_cast<int>(tabs.size())) return;
            // First in the queue, but by the time accept() hands it out the choice has already
            // moved.
            pending_.push_back({event::TabChanging, c->number});
            c->choice = in.row;
            update(c->number);
            pending_.push_back({event::NewSelection, c->number});
            break;
        }
        case Input::Key: {
            // A key that names no control goes to the one with the focus.
            int target = c ? c->number : focus_;
            Control* f = control(target);
            // An alerted key, for the window or for this control, gives only AlertKey; its usual
            // effect is left out.
            if (alerted(in.keycode) || (f && f->alerts.count(in.keycode))) {
                pending_.push_back({event::AlertKey, target, in.keycode});
                break;
            }
            // The order matters: each of these takes the key if it is its own, and only keys none
            // of them wants reach Esc, Tab and Enter below.
            if (take_radio_key(target, in.keycode)) break;
            if (take_sheet_key(target, in.keycode)) break;
            if (take_mnemonic(target, in.keycode, last_mnemonic)) break;
            if (in.keycode == EscKey) {
                pending_.push_back({event::CloseWindow, 0, in.keycode});
            } else if (in.keycode == TabKey || in.keycode == TabKey + 0x100) {
                move_focus(in.keycode == TabKey ? 1 : -1);
            } else if (in.keycode == EnterKey) {
                // On a list or button Enter accepts that control alone. Elsewhere it accepts the
                // focused control and then the first default control that is neither hidden nor
                // disabled.
                if (f && (f->type == ctl::List || f->type == ctl::Button)) {
                    pending_.push_back({event::Accepted, f->number, in.keycode});
                } else {
                    if (f) pending_.push_back({event::Accepted, f->number, in.keycode});
                    for (auto& d : controls_)
                        if (d && d->is_default && !d->hidden && !d->disabled) {
                            pending_.push_back({event::Accepted, d->number, in.keycode});
                            break;
                        }
                }
            }
            // Other keys that no one alerted do nothing, as in the runtime.
            break;
        }
        case Input::Close:
            pending_.push_back({event::CloseWindow, 0});
            break;
        case Input::HeaderPress:
            if (!c) return;
            pending_.push_back({event::HeaderPressed, c->number, in.keycode ? in.keycode : MouseLeft, in.row});
            break;
        case Input::Focus:
            if (!c) {
                pending_.push_back({event::GainFocus, 0});
            } else if (focus_ != c->number && reachable(*c)) {
                select(c->number);
            }
            break;
        case Input::Resize:
            width = in.width;
            height = in.height;
            pending_.push_back({in.size_event ? in.size_event : event::Sized, 0});
            break;
        case Input::Drop:
            // A control that does not take that drag id takes nothing, as on the desktop.
            if (!c || c->hidden || c->disabled || !takes_drop(*c, in.drag_id)) return;
            // Kept before the event is queued. There is one place for it, so a further drop
            // replaces the data of the one before.
            dropped_ = {in.drag_id, in.text};
            pending_.push_back({event::Drop, c->number});
            break;
        // Nothing to apply: Wake only brings accept() round its loop again.
        case Input::Wake:
        case Input::Stop:
            break;
    }
}

// Looks for the drag id in a list separated by bars, ignoring case. With "FILE|ROW" and "row",
// FILE does not match, five characters are removed, and ROW does.
bool Window::takes_drop(const Control& c, std::string_view drag_id) {
    // An empty id would otherwise match an empty place in the list, as in "A||B".
    if (drag_id.empty()) return false;
    std::string_view ids = c.drop_ids;
    while (!ids.empty()) {
        const std::size_t bar = ids.find('|');
        if (compare_nocase(ids.substr(0, bar), drag_id) == 0) return true;
        if (bar == std::string_view::npos) break;
        ids.remove_prefix(bar + 1);
    }
    return false;
}

// Serves buttons, checks and other plain controls; radios go through choose(). A check is turned
// over and stored before Accepted is queued.
void Window::press(Control& c, int keycode) {
    if (focus_ != c.number && takes_focus(c)) select(c.number);
    if (c.type == ctl::Check) {
        c.choice = c.choice ? 0 : 1;
        update(c.number);
    }
    pending_.push_back({event::Accepted, c.number, keycode});
}

bool Window::reachable(const Control& c) const {
    return takes_focus(c) && usable([this](int n) { return control(n); }, c);
}

// The one radio of a group at which Tab stops: the one that is on if it can be reached, else the
// first that can, else 0. A radio outside an option is its own stop.
int Window::group_stop(const Control& radio) const {
    const Control* option = control(radio.parent);
    if (!option || option->type != ctl::Option) return radio.number;
    int first = 0;
    for (int n : children(option->number)) {
        const Control* r = control(n);
        if (!r || r->type != ctl::Radio || !reachable(*r)) continue;
        if (r->choice) return n;
        if (!first) first = n;
    }
    return first;
}

// Moves the focus by step among the controls that can be reached, in order of number and round the
// ends.
void Window::move_focus(int step) {
    // An option group is one stop: its radio that is on, or the one that has the focus; the
    // arrows move within it.
    const Control* at_focus = control(focus_);
    // -1 is no control's parent, so with the focus elsewhere each group uses its group_stop().
    const int focus_group = at_focus && at_focus->type == ctl::Radio ? at_focus->parent : -1;
    std::vector<int> order;
    for (auto& c : controls_) {
        if (!c || !reachable(*c)) continue;
        if (c->type == ctl::Radio) {
            // While the focus is in a group, the focused radio stands for it even if another is
            // on; otherwise the search for focus_ below would miss it.
            const int stop = c->parent == focus_group ? focus_ : group_stop(*c);
            if (c->number != stop) continue;
        }
        order.push_back(c->number);
    }
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focus_);
    int at = it == order.end() ? 0 : static_cast<int>(it - order.begin());
    int n = static_cast<int>(order.size());
    // The remainder is made positive as for the radios: from stop 0 of 3, step -1 gives 2.
    select(order[((at + step) % n + n) % n]);
}

// Ctrl with Tab or PgDn goes to the next tab, with Shift and Tab or with PgUp to the one before.
// True means the key was used.
bool Window::take_sheet_key(int target, int keycode) {
    int step = 0;
    if (keycode == (TabKey | CtrlMask) || keycode == (PgDnKey | CtrlMask)) step = 1;
    else if (keycode == (TabKey | ShiftMask | CtrlMask) || keycode == (PgUpKey | CtrlMask)) step = -1;
    if (step == 0) return false;
    // The innermost sheet that holds the control, or the control itself when it is one.
    const Control* sheet = control(target);
    while (sheet && sheet->type != ctl::Sheet) sheet = control(sheet->parent);
    // Outside a sheet that can be reached the key is not taken and goes on to the other handlers.
    if (!sheet || !reachable(*sheet)) return false;
    const auto tabs = children(sheet->number);
    const int n = static_cast<int>(tabs.size());
    // Turns the choice into an index from 0, with 0 counting as the first tab. The inner max keeps
    // clamp's bounds in order when the sheet has no tabs.
    const int at = std::clamp(sheet->choice, 1, std::max(n, 1)) - 1;
    for (int k = 1; k < n; ++k) {
        const int i = ((at + step * k) % n + n) % n;
        const Control* tab = control(tabs[static_cast<std::size_t>(i)]);
        if (!tab || tab->hidden || tab->disabled) continue;
        Input choose_tab;
        choose_tab.kind = Input::Tab;
        choose_tab.control = sheet->number;
        choose_tab.row = i + 1;
        // Goes the way of a click on the tab, so the variable is set and TabChanging and
        // NewSelection are queued as usual.
        apply_input(choose_tab);
        // The focus goes with the page: to its first stop, or to the sheet when it has none.
        if (target != sheet->number) {
            int first = sheet->number;
            // The choice has moved by now, so reachable() already judges by the new page.
            for (auto& c : controls_) {
                if (!c || !reachable(*c) || (c->type == ctl::Radio && group_stop(*c) != c->number)) continue;
                const Control* up = control(c->parent);
                while (up && up != tab) up = control(up->parent);
                if (up) {
                    first = c->number;
                    break;
                }
            }
            select(first);
        }
        return true;
    }
    // No other tab can be shown, yet the key still counts as used.
    return true;
}

namespace {

// Prompts, groups and options are included although their letter leads to another control;
// mnemonic_focus() finds which.
bool has_mnemonic(int type) {
    switch (type) {
        case ctl::Button: case ctl::Check: case ctl::Radio: case ctl::Tab: case ctl::Prompt:
        case ctl::Group: case ctl::Option:
            return true;
        default:
            return false;
    }
}

// The place of a tab in its sheet, from 1.
int tab_place(const ControlAt& at, const Control& tab) {
    int place = 0;
    // Children have higher numbers than their parent, so counting starts just after the sheet.
    // With sheet 1, tabs 2 and 5 and entries 3 and 4 on tab 2, tab 5 is in place 2.
    for (int n = tab.parent + 1; n <= tab.number; ++n)
        if (const Control* c = at(n); c && c->parent == tab.parent) ++place;
    return place;
}

// Shown and enabled, with everything that holds it, and on the tab its sheet shows (a tab itself
// need not be the one showing).
bool usable(const ControlAt& at, const Control& c) {
    if (c.hidden || c.disabled) return false;
    for (const Control* inner = &c; inner->parent != 0;) {
        const Control* up = at(inner->parent);
        if (!up) break;
        if (up->hidden || up->disabled) return false;
        // A tab's controls are on its page, which shows only while its sheet has it chosen.
        if (up->type == ctl::Tab) {
            const Control* sheet = at(up->parent);
            // A sheet whose choice is still 0 shows its first tab.
            if (sheet && tab_place(at, *up) != std::max(1, sheet->choice)) return false;
        }
        inner = up;
    }
    return true;
}

// Looks through every level of containers; a container is not inside itself.
bool inside(const ControlAt& at, const Control& c, int container) {
    for (const Control* up = at(c.parent); up; up = at(up->parent))
        if (up->number == container) return true;
    return false;
}

}  // namespace

// The control that gets the focus for the mnemonic of target, or 0 for none. A tab gives 0 because
// it is shown, not focused.
int mnemonic_focus(const ControlAt& at, int last, int target) {
    const Control* t = at(target);
    if (!t || !usable(at, *t)) return 0;
    auto focusable = [&](const Control* c) { return c && takes_focus(*c) && usable(at, *c); };
    switch (t->type) {
        case ctl::Tab:
            return 0;
        case ctl::Prompt:
            // Its field is the next control beside it that takes the focus, before another prompt.
            for (int n = target + 1; n <= last; ++n) {
                const Control* c = at(n);
                if (!c || c->parent != t->parent) continue;
                if (c->type == ctl::Prompt) return 0;
                // The first control of a focus-taking type decides: if it is disabled the result
                // is 0, and the letter does not pass to a field further on.
                if (focus_type(c->type)) return focusable(c) ? n : 0;
            }
            return 0;
        case ctl::Group:
        case ctl::Option: {
            int first = 0;
            for (int n = target + 1; n <= last; ++n) {
                const Control* c = at(n);
                if (!c || !inside(at, *c, target) || !focusable(c)) continue;
                // A group gives its first control that can take the focus, an option its radio
                // that is on, or else its first.
                if (t->type == ctl::Group || c->choice) return n;
                if (!first) first = n;
            }
            return first;
        }
        default:
            return focusable(t) ? target : 0;
    }
}

// Lists the controls that answer to a letter in rising order, which the search in take_mnemonic()
// needs. Only A to Z in upper case and digits count.
std::vector<int> mnemonic_targets(const ControlAt& at, int last, char letter) {
    std::vector<int> out;
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9'))) return out;
    for (int n = 1; n <= last; ++n) {
        const Control* c = at(n);
        if (!c || !has_mnemonic(c->type) || mnemonic_of(c->text) != letter || !usable(at, *c)) continue;
        // Tabs need the separate test, since mnemonic_focus() gives 0 for them.
        if (c->type == ctl::Tab || mnemonic_focus(at, last, n) != 0) out.push_back(n);
    }
    return out;
}

bool Window::take_mnemonic(int from, int keycode, MnemonicStep last) {
    // Alt must be the only modifier; with Ctrl or Shift as well, the key is no mnemonic.
    if ((keycode & ~0xFF) != AltMask) return false;
    const int letter = key_base(keycode);
    const ControlAt at = [this](int n) -> const Control* { return control(n); };
    const std::vector<int> targets = mnemonic_targets(at, last_control(), static_cast<char>(letter));
    if (targets.empty()) return false;
    const bool shared = targets.size() > 1;
    int target = targets.front();
    if (shared) {
        // A first press goes to the next one after the focus.
        const bool again = last.letter == letter && std::count(targets.begin(), targets.end(), last.control);
        // With targets 3, 7 and 9 and the focus on 5, the first press finds 7 and the next,
        // counted from 7, finds 9. After that none is higher, and target stays at the first, 3.
        auto next = std::upper_bound(targets.begin(), targets.end(), again ? last.control : from);
        if (next != targets.end()) target = *next;
    }
    Control& t = *control(target);
    if (t.type == ctl::Tab) {
        // If the tab is already showing there is nothing to do, but the key still counts as used.
        if (Control* sheet = control(t.parent); sheet && sheet->choice != tab_place(at, t)) {
            Input show;
            show.kind = Input::Tab;
            show.control = sheet->number;
            show.row = tab_place(at, t);
            apply_input(show);
        }
    } else if (!shared && (t.type == ctl::Button || t.type == ctl::Check)) {
        press(t, keycode);
    } else if (!shared && t.type == ctl::Radio) {
        choose(target, keycode);
    } else if (int f = mnemonic_focus(at, last_control(), target); f != focus_) {
        select(f);
    }
    // Set last, because the nested apply_input() for a tab clears it.
    mnemonic_ = {letter, target};
    return true;
}

}  // namespace rt
