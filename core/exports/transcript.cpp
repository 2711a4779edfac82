#include "core/exports/transcript.h"

#include <cmath>
#include <limits>

#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/runtime/message.h"

namespace core {
namespace {

thread_local Transcript* current = nullptr;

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

// Listeners run on the thread that traces, sends or shows; each keeps only its own thread's and
// reads nothing of the transcript before that check, so a listener still running on another
// thread as the transcript ends never touches it.
Transcript::Transcript() : outer_(current), thread_(std::this_thread::get_id()) {
    current = this;
    auto mine = [thread = thread_] { return std::this_thread::get_id() == thread; };
    trace_id_ = add_trace_listener([this, mine](const TraceLine& line) {
        if (mine()) events_.push_back(Json{{"kind", "trace"}, {"text", line.text}});
    });
    message_id_ = rt::add_message_listener([this, mine](const rt::Message& m, int answer) {
        if (mine()) events_.push_back(message_json(m, answer));
    });
    sql_id_ = db::add_statement_listener([this, mine](const db::LoggedStatement& s) {
        if (mine()) events_.push_back(Json{{"kind", "sql"}, {"text", s.sql}, {"params", s.params}});
    });
}

Transcript::~Transcript() {
    db::remove_statement_listener(sql_id_);
    rt::remove_message_listener(message_id_);
    remove_trace_listener(trace_id_);
    current = outer_;
}

void Transcript::record(Json event) {
    if (current) current->events_.push_back(std::move(event));
}

Json Transcript::finish(const std::optional<rt::Value>& result) const {
    Json out;
    out["response"] = static_cast<int>(GlobalResponse);
    if (result) out["result"] = value_json(*result);
    out["events"] = events_;
    out["buffers"] = buffers_json();
    return out;
}

Json value_json(const rt::Value& value) {
    if (value.is_integer()) return value.integer();
    if (value.is_real()) {
        double r = value.real();
        bool whole = std::isfinite(r) && r == std::trunc(r) && std::fabs(r) < 9.0e15;
        return whole ? Json(static_cast<std::int64_t>(r)) : Json(r);
    }
    return value.text();
}

Json buffers_json() {
    Json out = Json::object();
    datos::for_each_table([&out](const datos::TableDef& table) {
        const datos::Record* buffer = table.thread_buffer();
        if (!buffer || buffer->is_blank()) return;
        for (int i : table.stored_fields()) {
            const datos::Field& f = *buffer->fields()[static_cast<std::size_t>(i)];
            out[f.label()] = f.text();
        }
    });
    return out;
}

}  // namespace core
