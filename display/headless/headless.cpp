/*
 * Feeds a run's windows, message boxes and dialogs from one list of script steps and records what
 * happens in the transcript. Each window's thread sits in next_input until target() picks its
 * window and at_rest() or the settle time lets it go on; input_for then turns the step into an
 * input or a reason to refuse it. Message boxes and dialogs take their steps from the same cursor,
 * next_, on the thread that raised them. The first failure sets stopped_, after which no more
 * steps are used and waiting windows get Stop. The run's state is guarded by mutex_, and helpers
 * such as fail and target expect the caller to hold it.
 */
#include "display/headless/headless.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/exports/program.h"
#include "core/exports/transcript.h"
#include "outside/datos/globals.h"
#include "outside/runtime/images.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace headless {
namespace {

using core::Json;

// How long a waiting window sleeps between looks at the run, when nothing wakes it sooner.
constexpr std::chrono::milliseconds kSlice{10};

// Runtime threads alive, by number: the ones that count as busy until they wait or end.
struct LiveThreads {
    // Guards numbers, which starting and ending threads change while at_rest() copies it.
    // at_rest() takes it with the display's mutex_ already held, so code holding this one must not
    // go on to take mutex_.
    std::mutex mutex;
    std::set<int> numbers;
};
LiveThreads& live_threads() {
    // Built on first use, so it exists whichever static initialiser or thread asks first.
    static LiveThreads l;
    return l;
}
// The value is of no interest: initialising it installs the two thread hooks before a display
// needs them.
const bool tracks_threads = [] {
    rt::on_thread_start([] {
        auto& l = live_threads();
        std::lock_guard lock(l.mutex);
        l.numbers.insert(rt::thread_number());
    });
    rt::on_thread_end([] {
        auto& l = live_threads();
        std::lock_guard lock(l.mutex);
        l.numbers.erase(rt::thread_number());
    });
    return true;
}();

const bool registered = [] {
    core::set_call_display_maker(
        [](std::string_view script, std::string& error) -> std::unique_ptr<core::CallDisplay> {
            // A script that does not parse gives no display; the caller gets a null pointer, and
            // parse_script is handed the error text to fill.
            auto steps = parse_script(script, error);
            if (!steps) return nullptr;
            return std::make_unique<HeadlessDisplay>(std::move(*steps));
        });
    return true;
}();

rt::Input input_of(rt::Input::Kind kind) {
    rt::Input in;
    in.kind = kind;
    return in;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// `the window "Title" (Procedure)`, as errors name it.
std::string window_name(const rt::Window& w) {
    return "the window " + in_quotes(w.title) + " (" + w.procedure() + ")";
}

Json about_window(const rt::Window& w) {
    return Json{{"procedure", w.procedure()}, {"title", w.title}, {"thread", w.thread()}};
}

std::string step_place(const Step& s) { return "line " + std::to_string(s.line) + " (" + s.source + ")"; }

bool is_list(int type) {
    return type == rt::ctl::List || type == rt::ctl::Combo || type == rt::ctl::DropList ||
           type == rt::ctl::DropCombo;
}

// The input a step gives the window; empty why when the window can take it.
rt::Input input_for(const Step& s, rt::Window& w, std::string& why) {
    rt::Input in;
    // Key and Close are meant for the window as a whole, so they return before a control is looked
    // up.
    if (s.kind == Step::Key) {
        in.kind = rt::Input::Key;
        in.keycode = s.number;
        return in;
    }
    if (s.kind == Step::Close) return input_of(rt::Input::Close);

    rt::Control* c = w.find(s.control);
    if (!c) {
        why = window_name(w) + " has no control " + s.control;
        return in;
    }
    // Checked for every step that names a control. One that is both hidden and disabled is
    // reported as hidden.
    if (c->hidden || c->disabled) {
        why = "the control " + s.control + " of " + window_name(w) + " is " + (c->hidden ? "hidden" : "disabled");
        return in;
    }
    in.control = c->number;
    in.row = s.number;
    switch (s.kind) {
        case Step::Type:
            in.kind = rt::Input::Type;
            in.text = s.text;
            // As on the desktop: a read-only entry shows its text and takes none.
            if (c->read_only) why = "the control " + s.control + " of " + window_name(w) + " is read-only";
            break;
        case Step::Press:
            in.kind = rt::Input::Press;
            // A radio can itself be visible and enabled while the group around it is not, so the
            // window is asked as well.
            if (c->type == rt::ctl::Radio && !w.can_choose(c->number))
                why = "the radio " + s.control + " of " + window_name(w) + " is in a hidden or disabled group";
            break;
        case Step::Select:
        case Step::Choose:
        case Step::Click:
            in.kind = s.kind == Step::Select ? rt::Input::Select : s.kind == Step::Choose ? rt::Input::Choose : rt::Input::Click;
            // The mouse stands on the column, as a display tells it before the click.
            if (s.kind == Step::Click) {
                // Set on the control itself, not in the input, and before the list checks below,
                // so a refused click has changed them too.
                c->mouse_zone = 0;
                c->mouse_column = s.column;
            }
            // A text box takes a select as the caret's place: before that character.
            if (s.kind == Step::Select && c->type == rt::ctl::Text) {
                // There is one more caret place than there are characters: a text of 5 takes 1 to
                // 6, where 6 is after the last character, and 7 is refused.
                if (s.number > static_cast<int>(rt::char_count(c->screen)) + 1)
                    why = "the text box " + s.control + " of " + window_name(w) + " holds " +
                          std::to_string(rt::char_count(c->screen)) + " characters, no place " + std::to_string(s.number);
            } else if (!is_list(c->type))
                why = "the control " + s.control + " of " + window_name(w) + " is not a list";
            else if (s.number > static_cast<int>(c->rows.size()))
                why = "the list " + s.control + " of " + window_name(w) + " shows " +
                      std::to_string(c->rows.size()) + " rows, not " + std::to_string(s.number);
            break;
        case Step::Drop:
            in.kind = rt::Input::Drop;
            // For a drop, the step's why field carries the drag id and its text the dropped data.
            in.drag_id = s.why;
            in.text = s.text;
            if (!rt::Window::takes_drop(*c, s.why))
                why = "the control " + s.control + " of " + window_name(w) + " takes no drops of " + in_quotes(s.why);
            break;
        case Step::Header:
            in.kind = rt::Input::HeaderPress;
            // The button and the column share one number, joined bit by bit.
            in.keycode = rt::MouseLeft | s.column;
            if (!is_list(c->type)) why = "the control " + s.control + " of " + window_name(w) + " is not a list";
            break;
        case Step::Tab: {
            in.kind = rt::Input::Tab;
            // A sheet may have children other than tabs, so only tabs are counted. With 3 tabs,
            // step number 3 passes and 4 is refused. The input names the sheet as its control and
            // the tab by its row.
            std::size_t tabs = 0;
            for (int child : w.children(c->number))
                if (const rt::Control* t = w.control(child); t && t->type == rt::ctl::Tab) ++tabs;
            if (c->type != rt::ctl::Sheet)
                why = "the control " + s.control + " of " + window_name(w) + " is not a sheet";
            else if (s.number > static_cast<int>(tabs))
                why = "the sheet " + s.control + " of " + window_name(w) + " has " + std::to_string(tabs) +
                      " tabs, not " + std::to_string(s.number);
            break;
        }
        // Not reached by answer, file, printer or snapshot steps: next_input deals with those
        // before calling here.
        default:
            break;
    }
    return in;
}

// Up to three spellings for one button; nullptr fills the unused places and the search skips it.
struct ButtonName {
    int button;
    const char* names[3];
};

// The texts a script may answer with: the system's own names and the captions a user sees.
constexpr ButtonName kButtonNames[] = {
    {rt::kButtonOk, {"OK", "Aceptar", nullptr}},
    {rt::kButtonYes, {"Yes", "Sí", "Si"}},
    {rt::kButtonNo, {"No", nullptr, nullptr}},
    {rt::kButtonAbort, {"Abort", "Anular", "Abortar"}},
    {rt::kButtonRetry, {"Retry", "Reintentar", nullptr}},
    {rt::kButtonIgnore, {"Ignore", "Omitir", "Ignorar"}},
    {rt::kButtonCancel, {"Cancel", "Cancelar", nullptr}},
    {rt::kButtonHelp, {"Help", "Ayuda", nullptr}},
};

// An ampersand in a caption marks its shortcut letter. Both sides of a comparison go through here,
// so "&Yes" and "Yes" match.
std::string without_ampersands(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return out;
}

std::string offered(const rt::Message& m) {
    std::string out;
    // A box with its own texts is described by those alone; the standard buttons are listed only
    // when it has none.
    for (const std::string& t : m.texts) out += (out.empty() ? "" : ", ") + without_ampersands(t);
    if (!m.texts.empty()) return out;
    for (int b = rt::kButtonOk; b <= rt::kButtonHelp; b <<= 1)
        if (m.buttons & b) out += (out.empty() ? "" : ", ") + std::string(rt::button_name(b));
    return out;
}

// The button an answer step names; 0 when the box does not offer it.
int button_for(const Step& s, const rt::Message& m) {
    // An answer without text picks by position among the buttons offered, counted from the lowest
    // bit. With two offered, 2 gives the higher one, and 3 finds nothing and gives 0.
    if (s.text.empty()) {
        int n = 0;
        for (int b = rt::kButtonOk; b <= rt::kButtonHelp; b <<= 1)
            if ((m.buttons & b) && ++n == s.number) return b;
        return 0;
    }
    std::string wanted = without_ampersands(s.text);
    // A box's own texts answer by place, one bit each: the first gives 1, the second 2, the third
    // 4.
    for (std::size_t i = 0; i < m.texts.size(); ++i)
        if (rt::compare_nocase(wanted, without_ampersands(m.texts[i])) == 0) return 1 << i;
    // With texts of its own, a box is not matched against the standard names.
    if (!m.texts.empty()) return 0;
    // The first row with the wanted name settles it: "Aceptar" means OK, and a box without an OK
    // gives 0.
    for (const ButtonName& b : kButtonNames)
        for (const char* name : b.names)
            if (name && rt::compare_nocase(wanted, name) == 0) return (m.buttons & b.button) ? b.button : 0;
    return 0;
}

// What a box answers when the run ends at it: the least harmful button it offers. A stop box's
// Ignore goes on, where its Abort would end the program.
int safest(const rt::Message& m) {
    if (!m.texts.empty()) return m.default_button;   // a box's own buttons: its default is the careful one
    // The order of this list is the rule. A box with Yes, No and Cancel answers Cancel; one with
    // only Yes and No answers No.
    for (int b : {rt::kButtonCancel, rt::kButtonNo, rt::kButtonIgnore, rt::kButtonAbort})
        if (m.buttons & b) return b;
    return m.default_button;
}

Json about_message(const rt::Message& m) { return Json{{"caption", m.caption}, {"text", m.text}}; }

const char* type_name(int type) {
    namespace t = rt::ctl;
    switch (type) {
        case t::String: return "string";
        case t::Image: return "image";
        case t::Region: return "region";
        case t::Line: return "line";
        case t::Box: return "box";
        case t::Ellipse: return "ellipse";
        case t::Entry: return "entry";
        case t::Button: return "button";
        case t::Prompt: return "prompt";
        case t::Option: return "option";
        case t::Check: return "check";
        case t::Group: return "group";
        case t::List: return "list";
        case t::Combo: return "combo";
        case t::Spin: return "spin";
        case t::Text: return "text";
        case t::Custom: return "custom";
        case t::Menu: return "menu";
        case t::Item: return "item";
        case t::Radio: return "radio";
        case t::MenuBar: return "menubar";
        case t::Application: return "application";
        case t::Window: return "window";
        case t::Ole: return "ole";
        case t::DropList: return "droplist";
        case t::DropCombo: return "dropcombo";
        case t::Progress: return "progress";
        case t::Sheet: return "sheet";
        case t::Tab: return "tab";
        case t::Panel: return "panel";
        case t::Rtf: return "rtf";
        case t::Toolbar: return "toolbar";
        case t::SubList: return "sublist";
        // No name for this type; the snapshot then writes the type's number instead.
        default: return nullptr;
    }
}

// Types whose contents are in screen rather than in text. The plain list is not among them, as its
// rows are written separately.
bool edits_text(int type) {
    namespace t = rt::ctl;
    switch (type) {
        case t::Entry: case t::Spin: case t::Text: case t::Combo: case t::DropList: case t::DropCombo:
        case t::Rtf:
            return true;
        default:
            return false;
    }
}

}  // namespace

Json snapshot_json(const rt::Window& w) {
    Json controls = Json::array();
    // Control numbers may have gaps, which the null check below steps over. A first number of 0
    // ends the loop at once.
    for (int n = w.first_control(); n != 0 && n <= w.last_control(); ++n) {
        const rt::Control* c = w.control(n);
        if (!c) continue;
        const char* type = type_name(c->type);
        // What the person sees: an entry its contents, a string its value when it has one, other
        // controls their caption.
        bool shows_screen = edits_text(c->type) || (c->type == rt::ctl::String && c->use);
        // A password is written as stars, one for each character of its clipped contents, so the
        // transcript shows its length but not its text.
        Json j{{"number", c->number},
               {"label", c->label},
               {"type", type ? Json(type) : Json(c->type)},
               {"text", c->password ? std::string(rt::char_count(rt::clip(c->screen)), '*')
                                    : shows_screen ? c->screen : c->text},
               {"hidden", c->hidden},
               {"disabled", c->disabled}};
        if (is_list(c->type)) {
            j["rows"] = c->rows;
            j["selected"] = c->selected;
        }
        if (c->required) j["required"] = true;   // shown in the required colour
        if (c->read_only) j["read_only"] = true;
        if (c->type == rt::ctl::Check) j["checked"] = c->choice != 0;
        if (c->type == rt::ctl::Option) j["value"] = c->screen;
        if (c->type == rt::ctl::Image) {
            // A picture shows as its size: its own bytes, or those of the resource its text names.
            rt::ImageBytes bytes = c->image ? c->image : rt::image_resource(c->text);
            j["picture_bytes"] = bytes ? bytes->size() : 0;
            rt::ImageSize size = bytes ? rt::image_size(*bytes) : rt::ImageSize{};
            j["picture_size"] = Json::array({size.width, size.height});
            if (c->zoom > 0) j["zoom"] = c->zoom;
        }
        if (c->type == rt::ctl::Radio) {
            j["value"] = w.radio_value(c->number).text();
            j["on"] = c->choice != 0;
        }
        if (c->type == rt::ctl::Sheet) j["tab"] = c->choice;
        controls.push_back(std::move(j));
    }
    Json out{{"kind", "snapshot"}};
    out.update(about_window(w));
    out["focus"] = w.focus();
    if (!w.status.empty()) {
        Json status = Json::object();
        // JSON object keys are strings, so the zone number is turned into text.
        for (const auto& [zone, text] : w.status) status[std::to_string(zone)] = text;
        out["status"] = std::move(status);
    }
    out["controls"] = std::move(controls);
    return out;
}

// previous_ is read before this display is installed, because the destructor puts it back. Nested
// displays must therefore go in the reverse order of their making, and the earlier one must still
// exist then.
HeadlessDisplay::HeadlessDisplay(std::vector<Step> script, Options options)
    : steps_(std::move(script)), options_(options), previous_(&rt::display()) {
    (void)tracks_threads;
    (void)registered;
    // Comes last, since calls from other threads may arrive as soon as the display is in force.
    rt::install_display(this);
}

HeadlessDisplay::~HeadlessDisplay() { rt::install_display(previous_); }

std::string HeadlessDisplay::finish() {
    std::lock_guard lock(mutex_);
    // With 5 steps and next_ at 3, this reports 2 unused. A snapshot step left after the last
    // window closed counts too, because only a waiting window takes it. After a stop nothing is
    // added, so a second finish() repeats the same answer without a new event.
    if (!stopped_ && next_ < steps_.size()) {
        const Step& s = steps_[next_];
        fail(std::to_string(steps_.size() - next_) + " script steps were not used, from " + step_place(s),
             Json{{"line", s.line}});
    }
    return failure_;
}

std::string HeadlessDisplay::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

// Under the lock.
void HeadlessDisplay::show(rt::Window& w) {
    // Both open and next_input call this. A window already listed keeps its place, so waiting
    // again does not make it the newest.
    auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.window == &w; });
    if (it == shown_.end()) shown_.push_back({&w, ++opened_});
}

void HeadlessDisplay::open(rt::Window& w) {
    core::Json event{{"kind", "open"}};
    event.update(about_window(w));
    core::Transcript::record(std::move(event));
    std::lock_guard lock(mutex_);
    show(w);
}

void HeadlessDisplay::update(rt::Window&) {}

void HeadlessDisplay::close(rt::Window& w) {
    // The window manager tells the answer before the window closes; without one, the thread's.
    int response = w.response != 0 ? w.response : static_cast<int>(GlobalResponse);
    core::Json event{{"kind", "close"}};
    event.update(about_window(w));
    event["response"] = response;
    core::Transcript::record(std::move(event));
    std::lock_guard lock(mutex_);
    // Both lists hold plain pointers, so the window must leave them here, or target() could return
    // one that no longer exists.
    std::erase_if(shown_, [&](const Shown& s) { return s.window == &w; });
    std::erase_if(waiting_, [&](const auto& entry) { return entry.second == &w; });
    // With this window gone, another may have become the target, or the run may have come to rest.
    wake_waiting();
}

// Under the lock: the most recently opened of the waiting windows.
rt::Window* HeadlessDisplay::target() const {
    // A window that is shown but not waiting is passed over. If windows 1, 2 and 3 were opened in
    // that order and only 1 and 2 wait, 2 is chosen; if none waits, the answer is null.
    const Shown* best = nullptr;
    for (const Shown& s : shown_) {
        bool waits = std::any_of(waiting_.begin(), waiting_.end(),
                                 [&](const auto& entry) { return entry.second == s.window; });
        if (waits && (!best || s.order > best->order)) best = &s;
    }
    return best ? best->window : nullptr;
}

// Under the lock: no thread of the run is busy. A runtime thread is busy until it waits here or
// ends; so is any other thread with a window open that does not wait.
bool HeadlessDisplay::at_rest() const {
    // Copied under its own lock and released at once, so the counting below does not hold up
    // threads that start or end.
    std::set<int> live;
    {
        auto& l = live_threads();
        std::lock_guard lock(l.mutex);
        live = l.numbers;
    }
    int busy = rt::running_threads();
    // Only runtime threads are subtracted, because running_threads() is taken to count just those.
    // A waiting thread outside the live set must not lower the figure.
    for (const auto& [thread, window] : waiting_)
        if (live.count(thread)) --busy;
    // A set, so a thread with several windows open counts once. If 2 runtime threads run and both
    // wait, busy is 0, but another thread with an open window that does not wait adds 1 and the
    // run is not at rest.
    std::set<int> others;
    for (const Shown& s : shown_) {
        int thread = s.window->thread();
        if (!live.count(thread) && !waiting_.count(thread)) others.insert(thread);
    }
    // The live set and the thread count are read at different moments and may disagree for an
    // instant, so a sum below zero also passes as rest.
    return busy + static_cast<int>(others.size()) <= 0;
}

void HeadlessDisplay::wake_waiting() const {
    // A woken thread decides nothing from the wake itself: it goes round the loop in next_input
    // and tests everything again, so an extra wake does no harm.
    for (const auto& [thread, window] : waiting_) rt::wake(thread);
}

// Under the lock: records the error, ends the run and stops every waiting window.
void HeadlessDisplay::fail(const std::string& text, core::Json about) {
    // Only the first error is kept as the run's result, though each one is recorded as an event.
    if (failure_.empty()) failure_ = text;
    core::Json event{{"kind", "error"}, {"text", text}};
    event.update(about);
    core::Transcript::record(std::move(event));
    // Nothing sets this back to false, so a stopped run stays stopped for the life of the display.
    stopped_ = true;
    wake_waiting();
}

rt::Input HeadlessDisplay::next_input(rt::Window& w) {
    const int me = rt::thread_number();
    // The settle time runs from this call, so each new wait starts it afresh.
    const auto since = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    show(w);
    // Keyed by thread: a thread waits for one window at a time, and a later wait replaces the
    // earlier entry.
    waiting_[me] = &w;
    wake_waiting();   // the run may have come to rest now
    // Every return below goes through here. A thread that left without it would still count as
    // waiting while it works, and at_rest() would be true too early.
    auto leave = [&](rt::Input in) {
        waiting_.erase(me);
        return in;
    };
    // Events posted to the thread come before the next step, as they would before a person's
    // next key: the window's own loop takes them, in the order they came.
    auto take_posted = [](std::chrono::milliseconds wait) {
        // Taking an event removes it from the queue, so the rest are drained as well and all are
        // posted again in order. With A, B and C queued, putting back A alone would leave B, C, A.
        auto posted = rt::take_posted(wait);
        if (!posted) return false;
        std::vector<rt::Posted> all{*posted};
        while (auto more = rt::take_posted()) all.push_back(*more);
        for (const rt::Posted& p : all) rt::post(p.event, p.control);
        return true;
    };
    for (;;) {
        // The order of the tests matters: a stop comes before posted events, and those before the
        // next step.
        if (stopped_) return leave(input_of(rt::Input::Stop));
        if (take_posted(std::chrono::milliseconds(0))) return leave(input_of(rt::Input::Wake));
        bool settled = std::chrono::steady_clock::now() - since >= options_.settle;
        // The settle time only stands in for rest, so the window must still be the target. With
        // the default of 2000 ms and another thread busy, the step waits until 2000 ms have
        // passed.
        if (target() == &w && (at_rest() || settled)) {
            // Snapshots give the window no input, so several in a row are taken here before the
            // step that does.
            while (next_ < steps_.size() && steps_[next_].kind == Step::Snapshot) {
                core::Transcript::record(snapshot_json(w));
                ++next_;
            }
            if (next_ == steps_.size()) {
                fail(window_name(w) + " waits for input the script does not have", about_window(w));
                return leave(input_of(rt::Input::Stop));
            }
            const Step& s = steps_[next_];
            std::string why;
            rt::Input in;
            if (s.kind == Step::Answer) why = "no message box is showing; " + window_name(w) + " waits for input";
            else if (s.kind == Step::File) why = "no file dialog is showing; " + window_name(w) + " waits for input";
            else if (s.kind == Step::Printer) why = "no printer dialog is showing; " + window_name(w) + " waits for input";
            else in = input_for(s, w, why);
            // next_ is left where it is, as the step was not used. The failure stops the run, so
            // no other window tries it.
            if (!why.empty()) {
                core::Json about = about_window(w);
                about["line"] = s.line;
                fail(step_place(s) + ": " + why, std::move(about));
                return leave(input_of(rt::Input::Stop));
            }
            // Counted as used only now that the window can take it; s stays valid because only the
            // index moves.
            ++next_;
            return leave(in);
        }
        // The lock must be free during the sleep, or other threads could not open, close, wait or
        // answer a box. The short slice also lets the loop notice the settle time passing, which
        // no wake announces.
        lock.unlock();
        bool posted = take_posted(kSlice);
        lock.lock();
        // Checked only after locking again, because leave changes waiting_.
        if (posted) return leave(input_of(rt::Input::Wake));
    }
}

void HeadlessDisplay::beep() { core::Transcript::record(core::Json{{"kind", "beep"}}); }

int HeadlessDisplay::message(const rt::Message& m) {
    // A box is answered at once on the thread that raised it, without waiting for the run to come
    // to rest.
    std::lock_guard lock(mutex_);
    // After a stop the caller still needs a button to return, but no step is used up for it.
    if (stopped_) return safest(m);
    if (next_ < steps_.size() && steps_[next_].kind == Step::Answer) {
        const Step& s = steps_[next_];
        // 0 stands for a button that is not offered, so the step is used only on a match.
        if (int b = button_for(s, m)) {
            ++next_;
            return b;
        }
        core::Json about = about_message(m);
        about["line"] = s.line;
        fail(step_place(s) + ": the message box " + in_quotes(m.caption) + " offers " + offered(m) +
                 ", no such button",
             std::move(about));
        return safest(m);
    }
    // Reached only when the next step is not an answer; an answer step that is next is used even
    // by a box with just OK.
    if (m.buttons == rt::kButtonOk) return rt::kButtonOk;
    fail("the message box " + in_quotes(m.caption) + " (" + in_quotes(m.text) + ", " + offered(m) +
             ") needs an answer the script does not have",
         about_message(m));
    return safest(m);
}

std::optional<std::string> HeadlessDisplay::file_dialog(const rt::FileDialog& d) {
    std::lock_guard lock(mutex_);
    core::Json event{{"kind", "file_dialog"}, {"title", d.title}, {"filter", d.filter}, {"save", d.save}};
    std::optional<std::string> chosen;
    if (!stopped_ && next_ < steps_.size() && steps_[next_].kind == Step::File) {
        // An empty text cancels the dialog but still uses the step. A missing step cancels too,
        // and does not fail the run.
        if (!steps_[next_].text.empty()) chosen = steps_[next_].text;
        ++next_;
    }
    // A cancelled dialog is recorded with a null file.
    event["file"] = chosen ? core::Json(*chosen) : core::Json();
    core::Transcript::record(std::move(event));
    return chosen;
}

bool HeadlessDisplay::open_address(const std::string& address) {
    core::Transcript::record(core::Json{{"kind", "open_address"}, {"address", address}});
    return true;
}
bool HeadlessDisplay::printer_dialog(std::string& printer) {
    std::lock_guard lock(mutex_);
    std::optional<std::string> chosen;
    // Each printer dialog clears the failure set by the one before, even when it is cancelled.
    failing_printer_.reset();
    if (!stopped_ && next_ < steps_.size() && steps_[next_].kind == Step::Printer) {
        if (!steps_[next_].text.empty()) chosen = steps_[next_].text;
        // Here the step's why field is the reason printing will fail. It is kept for print(),
        // which may come much later, and needs a chosen printer to belong to.
        if (chosen && !steps_[next_].why.empty()) failing_printer_ = std::pair{*chosen, steps_[next_].why};
        ++next_;
    }
    core::Transcript::record(core::Json{{"kind", "printer_dialog"}, {"printer", chosen ? core::Json(*chosen) : core::Json()}});
    // On a cancel the caller's printer name is left as it was.
    if (chosen) printer = *chosen;
    return chosen.has_value();
}

bool HeadlessDisplay::print(const std::string& printer, const rt::PrintedPage& page, std::string& error) {
    std::optional<std::string> fails;
    {
        std::lock_guard lock(mutex_);
        // The failure is not used up: every print to this printer fails until the next printer
        // dialog. The reason is copied, so the event can be built after the lock is released.
        if (failing_printer_ && failing_printer_->first == printer) fails = failing_printer_->second;
    }
    core::Json lines = core::Json::array();
    // A ruled line has no text to show, so it is written as four dashes.
    for (const rt::PrintedLine& l : page.lines) lines.push_back(l.rule ? core::Json("----") : core::Json(l.text));
    core::Json event{{"kind", "print"}, {"printer", printer}, {"title", page.title}, {"image", page.image},
                     {"lines", std::move(lines)}};
    if (fails) event["failed"] = *fails;
    core::Transcript::record(std::move(event));
    // error is written only on failure; after a successful print it holds whatever the caller had
    // in it.
    if (fails) error = *fails;
    return !fails;
}
int HeadlessDisplay::popup(rt::Window&, const std::vector<std::string>&) { return 0; }

}  // namespace headless
