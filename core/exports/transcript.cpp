/*
 * Records what one procedure run does and packs it as JSON. Constructing a Transcript creates a
 * shared Recording, adds it to the live list and hooks listeners for trace lines, statements,
 * message boxes and clipboard texts. Each listener asks whether its own thread belongs to the
 * recording before it stores an event under the recording's mutex. Runtime threads are tied to the
 * newest live recording as they start. At the end finish() joins the events with the response, the
 * buffers, the changed globals and the marked tag sets.
 */
#include "core/exports/transcript.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/message.h"
#include "outside/runtime/shared.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace core {
namespace {

std::map<std::string, rt::Value> process_globals() {
    std::map<std::string, rt::Value> out;
    rt::for_each_shared([&out](const std::string& name, rt::NamedShared& value) {
        // The prefix matches in either case, but the key keeps its own spelling. A bare "GLO:"
        // with nothing after it is left out.
        if (name.size() > 4 && rt::upper(name.substr(0, 4)) == "GLO:") out.emplace(name, value.get_value());
    });
    return out;
}

// The kind counts as well as the text: a number 5 and the text "5" are different, so a global that
// went from one to the other is reported as changed.
bool same_value(const rt::Value& a, const rt::Value& b) { return a.is_text() == b.is_text() && a.text() == b.text(); }

}  // namespace

// Statements and trace lines come by the thousand in a long run: past kRoutineEvents of them
// they are only counted. Every other event is kept.
struct Transcript::Recording {
    // Guards the events and the counters, which several threads may touch. The origin and the
    // starting globals are set at construction and only read afterwards, so they are used without
    // it.
    std::mutex mutex;
    Json events = Json::array();
    std::thread::id origin = std::this_thread::get_id();
    std::size_t routine = 0;
    std::size_t left_sql = 0, left_trace = 0;
    // Taken as the recording is built, before its listeners are hooked; finish() compares against
    // this copy.
    std::map<std::string, rt::Value> globals_before = process_globals();
    datos::TagWatch tags;

    void add(Json event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    // Builds the event only when there is room for it.
    template <typename Make>
    void add_routine(bool sql, Make make) {
        // The event is built while the mutex is held, so `make` must not record anything into the
        // same recording: the mutex is not recursive and the thread would wait for itself.
        std::lock_guard lock(mutex);
        if (routine >= kRoutineEvents) {
            // Both kinds share one allowance. After 9,990 trace lines, 30 statements give 10 kept
            // events and left_sql = 20.
            ++(sql ? left_sql : left_trace);
            return;
        }
        ++routine;
        events.push_back(make());
    }
    Json all() {
        std::lock_guard lock(mutex);
        // The note goes on the copy, so calling this repeatedly never piles up notes among the
        // stored events.
        Json out = events;
        if (left_sql + left_trace > 0) {
            out.push_back(Json{{"kind", "note"},
                               {"text", std::to_string(left_sql) + " sql and " + std::to_string(left_trace) +
                                            " trace events after the first " + std::to_string(kRoutineEvents) +
                                            " were left out"}});
        }
        return out;
    }
};

namespace {

using Recording = Transcript::Recording;

// The innermost transcript made on this thread.
thread_local Transcript* current = nullptr;
// The recording a runtime thread joined as it started.
thread_local std::weak_ptr<Recording> joined;

// Recordings alive, oldest first: a runtime thread that starts joins the newest.
std::mutex live_mutex;
// Weak pointers: the list never keeps a recording alive by itself.
std::vector<std::weak_ptr<Recording>> live;

// `joined` is thread-local, so this has to run on the new thread itself. The choice is made once:
// a transcript made later does not take over a thread already running.
const int join_new_threads = rt::on_thread_start([] {
    std::lock_guard lock(live_mutex);
    joined = live.empty() ? std::weak_ptr<Recording>() : live.back();
});

// Nested transcripts made on one thread share its origin, so traced lines and statements reach
// both the inner and the outer one. An expired `joined` locks to null and matches no recording.
bool belongs(const Recording& r) {
    return std::this_thread::get_id() == r.origin || joined.lock().get() == &r;
}

Json message_json(const rt::Message& m, int answer) {
    Json buttons = Json::array();
    for (int b = rt::kButtonOk; b <= rt::kButtonHelp; b <<= 1)
        if (m.buttons & b) buttons.push_back(rt::button_name(b));
    return Json{{"kind", "message"},   {"caption", m.caption},
                {"text", m.text},      {"icon", rt::icon_name(m.icon)},
                {"buttons", buttons},  {"default", rt::button_name(m.default_button)},
                {"answer", rt::button_name(answer)}};
}

}  // namespace

// Listeners run on the thread that traces, sends, shows or copies, possibly after the transcript
// has gone: each holds the recording itself and keeps only what belongs to it.
Transcript::Transcript() : recording_(std::make_shared<Recording>()), outer_(current) {
    (void)join_new_threads;
    // Transcripts on a thread form a chain through outer_, which the destructor restores. They
    // must therefore end in reverse order, on the thread that made them.
    current = this;
    {
        std::lock_guard lock(live_mutex);
        live.push_back(recording_);
    }
    auto keep = [r = recording_](Json event) {
        if (belongs(*r)) r->add(std::move(event));
    };
    trace_id_ = add_trace_listener([r = recording_](const TraceLine& line) {
        if (belongs(*r)) r->add_routine(false, [&] { return Json{{"kind", "trace"}, {"text", line.text}}; });
    });
    message_id_ = rt::add_message_listener([keep](const rt::Message& m, int answer) {
        keep(message_json(m, answer));
    });
    sql_id_ = db::add_statement_listener([r = recording_](const db::LoggedStatement& s) {
        if (belongs(*r)) r->add_routine(true, [&] { return Json{{"kind", "sql"}, {"text", s.sql}, {"params", s.params}}; });
    });
    clipboard_id_ = rt::add_clipboard_listener([keep](std::string_view text) {
        keep(Json{{"kind", "clipboard"}, {"text", text}});
    });
}

Transcript::~Transcript() {
    rt::remove_clipboard_listener(clipboard_id_);
    db::remove_statement_listener(sql_id_);
    rt::remove_message_listener(message_id_);
    remove_trace_listener(trace_id_);
    {
        std::lock_guard lock(live_mutex);
        std::erase_if(live, [this](const std::weak_ptr<Recording>& w) {
            auto r = w.lock();
            // Entries whose recording has already gone are swept out along with this one.
            return !r || r == recording_;
        });
    }
    current = outer_;
}

void Transcript::record(Json event) {
    // Unlike the listeners, this adds to one transcript only: the thread's innermost, or else the
    // one it joined. With neither, the event is dropped.
    if (current) current->recording_->add(std::move(event));
    else if (auto r = joined.lock()) r->add(std::move(event));
}

Json Transcript::events() const { return recording_->all(); }

Json Transcript::running_events() {
    std::shared_ptr<Recording> oldest;
    {
        std::lock_guard lock(live_mutex);
        // The shared pointer keeps the recording alive once the list is unlocked, so the two
        // mutexes are never held together here.
        for (const auto& w : live)
            if ((oldest = w.lock())) break;
    }
    if (!oldest) return Json::array();
    std::lock_guard lock(oldest->mutex);
    return oldest->events;
}

Json Transcript::finish(const std::optional<rt::Value>& result) const {
    Json out;
    out["response"] = static_cast<int>(GlobalResponse);
    if (result) out["result"] = value_json(*result);
    out["events"] = events();
    out["buffers"] = buffers_json();
    out["globals"] = Json::object();
    // A global created during the run is reported whatever its value; one that has disappeared
    // since the start is not.
    for (const auto& [name, value] : process_globals()) {
        auto before = recording_->globals_before.find(name);
        if (before == recording_->globals_before.end() || !same_value(before->second, value))
            out["globals"][name] = value_json(value);
    }
    out["tags"] = tags_json(recording_->tags);
    return out;
}

Json tags_json(const datos::TagWatch& watch) {
    Json out = Json::array();
    for (const datos::TagSetMarks& m : watch.left_marked()) {
        // Keys of these two stores are written as JSON numbers, so their text must parse as a
        // whole number; the other stores keep theirs as text.
        const bool long_keys = m.store == datos::TagStore::Ptrm || m.store == datos::TagStore::File;
        Json keys = Json::array();
        // Only the list is cut: 12,000 marked keys give a count of 12000 and 10,000 keys.
        for (std::size_t i = 0; i < m.keys.size() && i < Transcript::kRoutineEvents; ++i) {
            if (long_keys) keys.push_back(std::stoll(m.keys[i]));
            else keys.push_back(m.keys[i]);
        }
        out.push_back(Json{{"set", m.set},
                           {"store", datos::tag_store_name(m.store)},
                           {"count", m.keys.size()},
                           {"keys", keys}});
    }
    return out;
}

Json value_json(const rt::Value& value) {
    if (value.is_integer()) return value.integer();
    if (value.is_real()) {
        double r = value.real();
        // JSON has no NaN or infinity; as a number they would print as null.
        if (std::isnan(r)) return "nan";
        if (std::isinf(r)) return r > 0 ? "inf" : "-inf";
        // Below this bound a double holds every whole number exactly and the cast fits 64 bits. So
        // 6.0 becomes 6, while 6.5 and 1e16 stay reals.
        bool whole = std::isfinite(r) && r == std::trunc(r) && std::fabs(r) < 9.0e15;
        return whole ? Json(static_cast<std::int64_t>(r)) : Json(r);
    }
    return value.text();
}

Json buffers_json() {
    Json out = Json::object();
    datos::for_each_table([&out](const datos::TableDef& table) {
        const datos::Record* buffer = table.thread_buffer();
        // Tables with no buffer on this thread, or a blank one, add nothing.
        if (!buffer || buffer->is_blank()) return;
        for (int i : table.stored_fields()) {
            const datos::Field& f = *buffer->fields()[static_cast<std::size_t>(i)];
            out[f.label()] = f.text();
        }
    });
    return out;
}

}  // namespace core
