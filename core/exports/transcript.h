#pragma once
// The transcript of a procedure run on the calling thread: what a caller would see of it.
//
//   {"response": 1, "result": 6, "events": [{"kind": "trace", "text": "…"}, …],
//    "buffers": {"TTEL:ID_TIPO_TEL": "2", …}}
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "outside/runtime/value.h"

namespace core {

using Json = nlohmann::ordered_json;

// Records, while it lives, the trace lines, statements and message boxes of the thread that made
// it, in the order they happen. Other parts add their own events through record().
class Transcript {
public:
    Transcript();
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Adds an event to the calling thread's transcript, when one is recording.
    static void record(Json event);

    const Json& events() const { return events_; }
    // The whole transcript, with the procedure's result (absent when it returned nothing).
    Json finish(const std::optional<rt::Value>& result) const;

private:
    Json events_ = Json::array();
    Transcript* outer_;
    std::thread::id thread_;
    int trace_id_ = 0, message_id_ = 0, sql_id_ = 0;
};

// A value as JSON: integers as integers, reals as numbers (whole ones as integers), decimals as
// their exact text, texts as strings.
Json value_json(const rt::Value& value);
// Every record buffer of the calling thread that holds a record, field by field under its label.
Json buffers_json();

}  // namespace core
