/*
 * Lets procedures on several threads use windows whose widgets live on the GUI thread alone. Each
 * open window has a Slot shared by both sides: open() and update() send snapshots towards the
 * view, push() brings the user's input back, and next_input() holds the window's thread until
 * there is something to return. Questions such as message boxes go through ask(), which starts
 * them on the GUI thread and waits for one answer. Windows that run on the GUI thread wait in
 * nested event loops instead of blocking it. stop_everything() wakes the waiting windows and
 * answers open questions with their fallbacks.
 */
#include "display/qt/desktop_display.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMdiArea>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "core/exports/transcript.h"
#include "display/qt/dialogs.h"
#include "display/qt/frame.h"
#include "display/qt/view.h"
#include "outside/datos/globals.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/thread.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks for events posted to its thread, when nothing wakes it sooner.
constexpr std::chrono::milliseconds kPostedPoll{20};
// Windows off the GUI thread are woken by rt::wake from push() and stop_slot(), so their poll can
// be much slower than that of a nested loop.
constexpr std::chrono::milliseconds kThreadPoll{250};

// One window between its thread and the GUI thread.
struct Slot {
    std::uint64_t id = 0;
    int thread = 0;
    // Guards the fields below; id and thread are set before the slot is shared and do not change
    // afterwards.
    std::mutex mutex;
    std::deque<UserInput> inputs;
    bool waiting = false;               // the window's thread waits in next_input
    bool stopped = false;
    bool closed = false;
    std::optional<Snapshot> pending;    // the newest state the GUI has not taken yet
    // True from the posting of show_latest until it takes the snapshot, which keeps at most one
    // such call queued per window.
    bool update_posted = false;
    // at_rest() compares the two counters: while they differ, the GUI has a state left to show.
    std::uint64_t made = 0;             // snapshot versions made …
    std::uint64_t shown = 0;            // … and shown
    QEventLoop* loop = nullptr;         // the nested wait of a window on the GUI thread
};

// A question to the GUI thread that a procedure's thread waits for; the first answer holds.
struct PendingBase {
    // Lets stop_everything() end a question without knowing the type of its answer.
    virtual ~PendingBase() = default;
    virtual void give_up() = 0;
};

template <typename T>
class Pending final : public PendingBase {
public:
    explicit Pending(T fallback) : fallback_(std::move(fallback)) {}
    void give(T value) {
        QEventLoop* loop;
        {
            std::lock_guard lock(mutex_);
            // A later answer is dropped, for instance from a dialog that finishes after give_up()
            // has delivered the fallback.
            if (value_) return;
            value_ = std::move(value);
            loop = loop_;
        }
        ready_.notify_all();
        if (loop) loop->quit();
    }
    void give_up() override { give(fallback_); }
    bool answered() {
        std::lock_guard lock(mutex_);
        return value_.has_value();
    }
    void set_loop(QEventLoop* loop) {
        std::lock_guard lock(mutex_);
        loop_ = loop;
    }
    T wait() {
        std::unique_lock lock(mutex_);
        // The predicate returns at once for an answer given before the wait began.
        ready_.wait(lock, [&] { return value_.has_value(); });
        return *value_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<T> value_;
    QEventLoop* loop_ = nullptr;
    T fallback_;
};

// The window's own events are posted to its thread; a waiting display takes them only to hand
// them back in their order, and wakes the window's loop so that it takes them itself.
bool hand_back_posted(std::chrono::milliseconds wait) {
    auto first = rt::take_posted(wait);
    if (!first) return false;
    // Everything queued is drained before anything is posted again; posting inside the loop would
    // feed it its own events for ever.
    std::vector<rt::Posted> all{*first};
    while (auto more = rt::take_posted()) all.push_back(*more);
    for (const rt::Posted& p : all) rt::post(p.event, p.control);
    return true;
}

void record_window(const char* kind, const rt::Window& w, bool closing) {
    core::Json event{{"kind", kind}, {"procedure", w.procedure()}, {"title", w.title}, {"thread", w.thread()}};
    // GlobalResponse stands in when the window's own response is 0.
    if (closing) event["response"] = w.response != 0 ? w.response : static_cast<int>(GlobalResponse);
    core::Transcript::record(std::move(event));
}

rt::Input input_of(rt::Input::Kind kind) {
    rt::Input in;
    in.kind = kind;
    return in;
}

}  // namespace

struct DesktopDisplay::Impl {
    // Keys and a few other events of every view pass here before the widgets see them.
    class Filter final : public QObject {
    public:
        explicit Filter(Impl& impl) : impl_(impl) {}
        bool eventFilter(QObject* receiver, QEvent* e) override {
            // The filter sits on the application and sees every event of the GUI thread, so the
            // kinds that no view cares about leave before the search through the views.
            switch (e->type()) {
                case QEvent::KeyPress: case QEvent::ShortcutOverride: case QEvent::FocusIn: case QEvent::FocusOut:
                case QEvent::Wheel: case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop:
                    break;
                default:
                    return false;
            }
            // The view that owns the receiver decides: true stops the event here, false lets it go
            // on to the widget.
            for (auto& [id, view] : impl_.views)
                if (view->owns(receiver)) return view->filter(receiver, e);
            return false;
        }

    private:
        Impl& impl_;
    };

    QThread* gui = nullptr;
    int gui_thread = 0;
    rt::Display* previous = nullptr;
    std::unique_ptr<QObject> bridge;      // receives what other threads hand to the GUI thread
    std::unique_ptr<Filter> filter;
    QPointer<QMdiArea> frame;
    QPointer<QWidget> owner;
    std::atomic<bool> stopping{false};
    std::atomic<std::uint64_t> next_id{0};
    std::atomic<int> closes_queued{0};   // views of closed windows the GUI has yet to take down

    mutable std::mutex mutex;   // windows and pending
    // Shared ownership, because calls queued to the GUI thread still use a slot after close() has
    // removed its entry.
    std::map<const rt::Window*, std::shared_ptr<Slot>> windows;
    std::set<std::shared_ptr<PendingBase>> pending;

    std::map<std::uint64_t, std::unique_ptr<WindowView>> views;   // GUI thread only

    bool on_gui() const { return QThread::currentThread() == gui; }

    // Queued even when called on the GUI thread, so one thread's calls run in the order it made
    // them: a view is created before it is updated, and updated before it is erased.
    void to_gui(std::function<void()> fn) {
        QMetaObject::invokeMethod(bridge.get(), std::move(fn), Qt::QueuedConnection);
    }

    // Null for a window that was not opened here or has already been closed.
    std::shared_ptr<Slot> slot_of(const rt::Window& w) const {
        std::lock_guard lock(mutex);
        auto it = windows.find(&w);
        return it == windows.end() ? nullptr : it->second;
    }

    WindowView* view(std::uint64_t id) const {
        auto it = views.find(id);
        return it == views.end() ? nullptr : it->second.get();
    }

    // The window a box of the calling thread belongs to: the one whose loop runs there.
    std::uint64_t current_window_id() const {
        rt::Window* w = rt::current_window();
        // Ids start at 1, so 0 matches no view and parent_for() falls back to the frame's owner.
        if (!w) return 0;
        auto s = slot_of(*w);
        return s ? s->id : 0;
    }

    QWidget* parent_for(std::uint64_t window) const {
        if (WindowView* v = view(window)) return v->top();
        return owner;
    }

    // GUI thread: the user's input for a window.
    void push(const std::shared_ptr<Slot>& slot, UserInput u) {
        QEventLoop* loop;
        {
            std::lock_guard lock(slot->mutex);
            // Nobody will read input for a closed or stopped window, so it is dropped.
            if (slot->closed || slot->stopped) return;
            slot->inputs.push_back(std::move(u));
            loop = slot->loop;
        }
        if (slot->thread == gui_thread) {
            // A null loop means the window is not waiting at the moment; it finds the input in the
            // queue when it next asks.
            if (loop) loop->quit();
        } else {
            rt::wake(slot->thread);
        }
    }

    // next_input() checks the flag ahead of the queue, so input still waiting there is not
    // delivered after a stop.
    void stop_slot(const std::shared_ptr<Slot>& slot) {
        QEventLoop* loop;
        {
            std::lock_guard lock(slot->mutex);
            slot->stopped = true;
            loop = slot->loop;
        }
        if (slot->thread == gui_thread) {
            if (loop) loop->quit();
        } else {
            rt::wake(slot->thread);
        }
    }

    std::vector<std::shared_ptr<Slot>> all_slots() const {
        // Callers get a copy and can then lock each slot without holding this mutex, so the two
        // kinds of lock are not nested.
        std::lock_guard lock(mutex);
        std::vector<std::shared_ptr<Slot>> out;
        for (auto& [w, s] : windows) out.push_back(s);
        return out;
    }

    void stop_everything() {
        // From here on a new ask() returns its fallback at once and next_input() reports Stop; the
        // rest of the method wakes what is already waiting.
        stopping = true;
        for (auto& s : all_slots()) stop_slot(s);
        std::set<std::shared_ptr<PendingBase>> asks;
        {
            std::lock_guard lock(mutex);
            // Copied so that give_up() runs without the lock, which the released threads need to
            // erase their questions in ask().
            asks = pending;
        }
        for (auto& a : asks) a->give_up();
    }

    // Runs `start` on the GUI thread and waits for the answer it gives.
    template <typename T>
    T ask(std::function<void(std::function<void(T)>)> start, T fallback) {
        if (stopping) return fallback;
        // Shared with the callback, because a dialog may still answer after the waiting side has
        // left with the fallback.
        auto answer = std::make_shared<Pending<T>>(fallback);
        {
            std::lock_guard lock(mutex);
            pending.insert(answer);
        }
        auto give = [answer](T value) { answer->give(std::move(value)); };
        T value;
        if (on_gui()) {
            start(give);
            // The GUI thread must not block, since the answer comes from events that it handles
            // itself. `start` may have answered already, in which case no loop is entered; a loop
            // that ends for another reason is followed by a new one.
            while (!answer->answered()) {
                QEventLoop loop;
                answer->set_loop(&loop);
                if (!answer->answered()) loop.exec();
                answer->set_loop(nullptr);
            }
            value = answer->wait();
        } else {
            to_gui([start, give] { start(give); });
            value = answer->wait();
        }
        std::lock_guard lock(mutex);
        pending.erase(answer);
        return value;
    }

    void show_latest(const std::shared_ptr<Slot>& slot) {
        std::optional<Snapshot> s;
        {
            std::lock_guard lock(slot->mutex);
            // The snapshot and the flag are taken under one lock: an earlier update() is contained
            // in this snapshot, and a later one finds the flag cleared and posts a new call.
            s = std::move(slot->pending);
            slot->pending.reset();
            slot->update_posted = false;
        }
        WindowView* v = view(slot->id);
        if (!s || !v) return;
        v->show(*s);
        std::lock_guard lock(slot->mutex);
        // Raised only after show() returns, so at_rest() stays false until the view really has
        // this state.
        slot->shown = std::max(slot->shown, s->version);
    }

    void create_view(const std::shared_ptr<Slot>& slot, const Snapshot& first) {
        {
            std::lock_guard lock(slot->mutex);
            // The window may have closed before this call ran; a view made now would appear only
            // to be taken down again.
            if (slot->closed) return;
        }
        views[slot->id] = std::make_unique<WindowView>(first, frame, owner,
                                                       [this, slot](UserInput u) { push(slot, std::move(u)); });
        // Ahead of the frame's own key filter, which would take Ctrl+Tab from a window's sheets.
        QCoreApplication::instance()->removeEventFilter(filter.get());
        // Qt asks the filter installed last first, so removing and installing it again moves it
        // back to the front.
        QCoreApplication::instance()->installEventFilter(filter.get());
        keep_inside(views[slot->id]->top(), frame);
        std::lock_guard lock(slot->mutex);
        slot->shown = std::max(slot->shown, first.version);
    }
};

DesktopDisplay::DesktopDisplay() : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.gui = QThread::currentThread();
    d.gui_thread = rt::thread_number();
    // Made on the constructing thread, which is therefore where the calls queued to this object
    // run.
    d.bridge = std::make_unique<QObject>();
    d.filter = std::make_unique<Impl::Filter>(d);
    QCoreApplication::instance()->installEventFilter(d.filter.get());
    rt::install_clipboard_handler({
        [this](std::string_view text) {
            QString copy = qt(text);
            auto set = [copy] { QGuiApplication::clipboard()->setText(copy); };
            if (impl_->on_gui()) set();
            else impl_->to_gui(set);
        },
        [this]() -> std::string {
            // Reading has to wait for its result, while setting from another thread does not. As
            // both are queued in order, a thread that sets the text and then reads it gets its own
            // text, unless something changed the clipboard in between.
            auto read = [] { return std_text(QGuiApplication::clipboard()->text()); };
            if (impl_->on_gui()) return read();
            return impl_->ask<std::string>([read](std::function<void(std::string)> give) { give(read()); }, {});
        },
    });
    d.previous = &rt::display();
    rt::install_display(this);
}

DesktopDisplay::~DesktopDisplay() {
    Impl& d = *impl_;
    // The former display and an empty clipboard handler go in first, so that new calls go
    // elsewhere before the waits are released. The views go last, while the application their
    // widgets need still exists.
    rt::install_display(d.previous);
    rt::install_clipboard_handler({});
    d.stop_everything();
    QCoreApplication::instance()->removeEventFilter(d.filter.get());
    d.views.clear();
}

void DesktopDisplay::set_frame(QMdiArea* area, QWidget* owner) {
    // A view receives these when it is created, so a change affects windows whose views are made
    // afterwards; the owner is also the parent of boxes that belong to no view.
    impl_->frame = area;
    impl_->owner = owner;
}

void DesktopDisplay::open(rt::Window& w) {
    Impl& d = *impl_;
    auto slot = std::make_shared<Slot>();
    slot->id = ++d.next_id;
    slot->thread = w.thread();
    // Taken on the calling thread, so the GUI thread works from a copy and does not read the
    // window while its procedure changes it.
    Snapshot first = take_snapshot(w);
    first.version = slot->made = 1;
    {
        std::lock_guard lock(d.mutex);
        // Entered before the view exists, so update() and next_input() can already use the slot
        // while the creation is still queued.
        d.windows[&w] = slot;
    }
    record_window("open", w, false);
    d.to_gui([&d, slot, first] { d.create_view(slot, first); });
}

void DesktopDisplay::update(rt::Window& w) {
    Impl& d = *impl_;
    auto slot = d.slot_of(w);
    if (!slot) return;
    Snapshot s = take_snapshot(w);
    bool post;
    {
        std::lock_guard lock(slot->mutex);
        // The first two updates after open() make versions 2 and 3. If the GUI gets round to it
        // only then, it shows 3 and sets `shown` to 3, so the skipped version 2 does not hold up
        // at_rest().
        s.version = ++slot->made;
        slot->pending = std::move(s);
        post = !slot->update_posted;
        slot->update_posted = true;
    }
    // Later states replace the one waiting: the GUI shows the newest, once.
    if (post) d.to_gui([&d, slot] { d.show_latest(slot); });
}

void DesktopDisplay::close(rt::Window& w) {
    Impl& d = *impl_;
    std::shared_ptr<Slot> slot;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.windows.find(&w);
        if (it == d.windows.end()) return;
        slot = it->second;
        // Later calls for this window find no slot: update() then does nothing and next_input()
        // answers Stop.
        d.windows.erase(it);
    }
    {
        std::lock_guard lock(slot->mutex);
        slot->closed = true;
        slot->inputs.clear();
    }
    record_window("close", w, true);
    // Counted before the call is queued, because the slot has left the map and can no longer tell
    // at_rest() about a view that is still up.
    ++d.closes_queued;
    d.to_gui([&d, slot] {
        d.views.erase(slot->id);
        --d.closes_queued;
    });
}

// Each round looks for a stop, then for queued input, then for posted events, and goes round again
// when there was nothing. One call returns at most one input; the rest stay queued in order.
rt::Input DesktopDisplay::next_input(rt::Window& w) {
    Impl& d = *impl_;
    auto slot = d.slot_of(w);
    if (!slot) return input_of(rt::Input::Stop);
    const bool gui = d.on_gui();
    for (;;) {
        std::optional<UserInput> u;
        {
            std::lock_guard lock(slot->mutex);
            if (slot->stopped || d.stopping) {
                slot->waiting = false;
                return input_of(rt::Input::Stop);
            }
            if (!slot->inputs.empty()) {
                u = std::move(slot->inputs.front());
                slot->inputs.pop_front();
                slot->waiting = false;
            } else {
                // Stays true through the polling rounds and is cleared on the ways out, so
                // at_rest() can tell a waiting thread from one that is working on an input.
                slot->waiting = true;
            }
        }
        if (u) {
            rt::Control* c = w.control(u->input.control);
            // Where the mouse was goes on the control before the click does.
            if (c && u->mouse_zone >= 0) {
                // A negative zone or thumb means that the input carries none.
                c->mouse_zone = u->mouse_zone;
                c->mouse_column = u->mouse_column;
            }
            // A dropped thumb has no input of its own: the list takes the position, then the drag.
            if (c && u->thumb >= 0) {
                c->choice = u->thumb;
                // With a thumb of 7 the list's choice becomes 7 and the drag is posted. Wake
                // carries no input; it sends the window's loop to its posted events, where the
                // drag now is.
                w.post(rt::event::ScrollDrag, c->number);
                return input_of(rt::Input::Wake);
            }
            return u->input;
        }
        bool posted;
        if (gui) {
            // No waiting here, as that would freeze the GUI thread; the nested loop below does the
            // waiting.
            posted = hand_back_posted(std::chrono::milliseconds(0));
            if (!posted) {
                QEventLoop loop;
                {
                    std::lock_guard lock(slot->mutex);
                    // Registered before the check below: input that came earlier is found by that
                    // check, and input that arrives while the loop runs quits it.
                    slot->loop = &loop;
                }
                // Posted events do not quit this loop, so it ends after 20 ms at the latest to let
                // the next round look for them.
                QTimer::singleShot(kPostedPoll, &loop, &QEventLoop::quit);
                bool empty;
                {
                    std::lock_guard lock(slot->mutex);
                    empty = slot->inputs.empty() && !slot->stopped;
                }
                if (empty) loop.exec();
                std::lock_guard lock(slot->mutex);
                // Cleared while the loop still exists, since push() would otherwise call quit() on
                // a destroyed object.
                slot->loop = nullptr;
            }
        } else {
            posted = hand_back_posted(kThreadPoll);
        }
        if (posted) {
            std::lock_guard lock(slot->mutex);
            slot->waiting = false;
            return input_of(rt::Input::Wake);
        }
    }
}

int DesktopDisplay::message(const rt::Message& m) {
    Impl& d = *impl_;
    // Found on the calling thread, whose current window it is; the view for the id is looked up
    // later, on the GUI thread.
    std::uint64_t window = d.current_window_id();
    // If the display stops while the box is open, the caller gets the default button.
    return d.ask<int>([&d, m, window](std::function<void(int)> give) { show_message(m, d.parent_for(window), give); },
                      m.default_button);
}

std::optional<std::string> DesktopDisplay::file_dialog(const rt::FileDialog& f) {
    Impl& d = *impl_;
    std::uint64_t window = d.current_window_id();
    using Answer = std::optional<std::string>;
    return d.ask<Answer>(
        [&d, f, window](std::function<void(Answer)> give) { show_file_dialog(f, d.parent_for(window), give); },
        std::nullopt);
}

bool DesktopDisplay::printer_dialog(std::string& printer) {
    Impl& d = *impl_;
    std::uint64_t window = d.current_window_id();
    using Answer = std::optional<std::string>;
    Answer chosen = d.ask<Answer>(
        [&d, printer, window](std::function<void(Answer)> give) {
            show_printer_dialog(printer, d.parent_for(window), give);
        },
        std::nullopt);
    // No choice covers both a cancelled dialog and a display that stopped; `printer` then keeps
    // its value.
    if (!chosen) return false;
    printer = *chosen;
    return true;
}

bool DesktopDisplay::print(const std::string& printer, const rt::PrintedPage& page, std::string& error) {
    if (impl_->on_gui()) return print_page(printer, page, error);
    // Copies: a display that stops gives up waiting before the GUI thread may have run it.
    auto why = std::make_shared<std::string>();
    const bool printed = impl_->ask<bool>(
        [printer, page, why](std::function<void(bool)> give) { give(print_page(printer, page, *why)); }, false);
    // No reason is recorded when the display stopped before the page was tried, so a general text
    // takes its place.
    if (!printed) error = why->empty() ? "la impresión no llegó a hacerse" : *why;
    return printed;
}

int DesktopDisplay::popup(rt::Window& w, const std::vector<std::string>& items) {
    Impl& d = *impl_;
    auto slot = d.slot_of(w);
    // The menu belongs to the window passed in, not to the thread's current one. The result is 0
    // when the display stops first.
    std::uint64_t window = slot ? slot->id : 0;
    return d.ask<int>([&d, items, window](std::function<void(int)> give) { show_popup(items, d.parent_for(window), give); },
                      0);
}

void DesktopDisplay::beep() {
    if (impl_->on_gui()) QApplication::beep();
    else impl_->to_gui([] { QApplication::beep(); });
}

bool DesktopDisplay::open_address(const std::string& address) {
    // StrictMode leaves a malformed address as an invalid QUrl instead of correcting it.
    auto open = [address] { return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode)); };
    if (impl_->on_gui()) return open();
    return impl_->ask<bool>([open](std::function<void(bool)> give) { give(open()); }, false);
}

// For the GUI thread, which alone changes the map. The pointers last only until a queued close
// erases their view.
std::vector<WindowView*> DesktopDisplay::views() const {
    std::vector<WindowView*> out;
    for (auto& [id, v] : impl_->views) out.push_back(v.get());
    return out;
}

WindowView* DesktopDisplay::view_titled(std::string_view title) const {
    WindowView* found = nullptr;
    // Ids ascend in the map, so among windows with the same title the one opened last is returned.
    for (auto& [id, v] : impl_->views)
        if (v->shown().title == title) found = v.get();
    return found;
}

bool DesktopDisplay::at_rest() const {
    if (impl_->closes_queued > 0) return false;
    // A thread rests when its innermost window waits: the windows under it wait in no loop.
    std::map<int, bool> thread_waits;
    for (auto& s : impl_->all_slots()) {
        std::lock_guard lock(s->mutex);
        // Unread input, a queued update or an unshown version each mean that work is still under
        // way.
        if (!s->inputs.empty() || s->update_posted || s->shown != s->made) return false;
        // If a thread has an outer window that is not waiting and an inner one that is, false ||
        // true gives true and the thread counts as resting. A missing entry starts as false.
        thread_waits[s->thread] = thread_waits[s->thread] || s->waiting;
    }
    for (auto& [thread, waits] : thread_waits)
        if (!waits) return false;
    std::lock_guard lock(impl_->mutex);
    // An open question, such as a message box, also counts as unrest.
    return impl_->pending.empty();
}

bool DesktopDisplay::close_all(std::chrono::milliseconds grace, std::chrono::milliseconds limit) {
    Impl& d = *impl_;
    const auto start = Clock::now();
    // Closing goes in two stages: each window is first asked as if the user had closed it, and
    // what has not ended within `grace` is then stopped.
    for (auto& s : d.all_slots()) {
        UserInput u;
        u.input.kind = rt::Input::Close;
        d.push(s, u);
    }
    auto spin_until = [&](auto done, std::chrono::milliseconds within) {
        // Both waits count from the same start: with a grace of 2 s and a limit of 5 s, windows
        // that use up the grace leave the threads 3 s. The nested loops keep the GUI thread
        // serving queued calls, which the closing threads may be waiting for.
        while (!done() && Clock::now() - start < within) {
            QEventLoop loop;
            QTimer::singleShot(kPostedPoll, &loop, &QEventLoop::quit);
            loop.exec();
        }
    };
    spin_until([&] { return d.all_slots().empty(); }, grace);
    // Needed even when no window is left, since a thread without one can still be waiting in
    // ask().
    d.stop_everything();
    spin_until([] { return rt::running_threads() == 0; }, limit);
    // Windows that closed meanwhile leave their views behind until their queued closes run.
    QCoreApplication::processEvents();
    // Lets windows opened later work normally; slots that were stopped keep their own flag.
    d.stopping = false;
    // Leaves before the join, which would wait without limit for a thread that does not end.
    if (rt::running_threads() != 0) return false;
    // Joined, so that what the libraries keep per thread is freed before the process ends.
    rt::join_all();
    return true;
}

}  // namespace desktop
