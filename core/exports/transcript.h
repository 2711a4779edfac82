#pragma once
// The transcript of a procedure run: what a caller would see of it.
//
//   {"response": 1, "result": 6, "events": [{"kind": "trace", "text": "…"}, …],
//    "buffers": {"TTEL:ID_TIPO_TEL": "2", …}, "globals": {"GLO:FILTRO": "…"},
//    "tags": [{"set": 400, "store": ":PTRM", "count": 2, "keys": [3, 7]}]}
#include <cstddef>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "outside/runtime/value.h"

namespace datos {
class TagWatch;
}

namespace core {

using Json = nlohmann::ordered_json;

// Records, while it lives, the trace lines, statements, message boxes and clipboard texts of the
// run, in the order they happen: those of the thread that made it and of every runtime thread
// started while it records (a procedure may start others on threads of their own). Other threads
// of the process are not part of the run. Displays add their own events through record().
class Transcript {
public:
    Transcript();
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Adds an event to the transcript the calling thread belongs to, when one is recording.
    static void record(Json event);

    // The events so far (a copy: other threads may be adding to them).
    Json events() const;
    // The events so far of the oldest transcript still recording, from any thread: what a run
    // that is ended from inside (the stop box's Abort) had done by then.
    static Json running_events();
    // The whole transcript, with the procedure's result (absent when it returned nothing), the
    // calling thread's response and buffers, the process globals whose value changed while it
    // recorded and the tag sets changed meanwhile that hold marks.
    Json finish(const std::optional<rt::Value>& result) const;

    // Statements and trace lines kept; past them they are counted and a closing note says how many.
    static constexpr std::size_t kRoutineEvents = 10000;

    struct Recording;

private:
    std::shared_ptr<Recording> recording_;
    Transcript* outer_;
    int trace_id_ = 0, message_id_ = 0, sql_id_ = 0, clipboard_id_ = 0;
};

// A value as JSON: integers as integers, reals as numbers (whole ones as integers), decimals as
// their exact text, texts as strings.
Json value_json(const rt::Value& value);
// Every record buffer of the calling thread that holds a record, field by field under its label.
Json buffers_json();
// The sets the watch saw change that hold marks: set, store, count and keys in walk order (the
// first kRoutineEvents of them).
Json tags_json(const datos::TagWatch& watch);

}  // namespace core
