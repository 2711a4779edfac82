#pragma once
// Trace: the library's one diagnostic channel.
#include <functional>
#include <string>
#include <string_view>

// Writes a trace line with the caller's text.
void Dbg_Traza(std::string_view text);

namespace core {

// What a trace target is given: the caller's text. Targets run on the calling thread.
struct TraceLine {
    std::string text;
};
using TraceListener = std::function<void(const TraceLine&)>;

// Listeners see every line of every thread (transcripts keep those of their own thread).
int add_trace_listener(TraceListener listener);
void remove_trace_listener(int id);

}  // namespace core
