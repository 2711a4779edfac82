#include "core/services/trace.h"

#include "outside/runtime/listeners.h"

namespace core {
namespace {

rt::ListenerList<TraceListener>& listeners() {
    static rt::ListenerList<TraceListener> l;
    return l;
}

}  // namespace

int add_trace_listener(TraceListener listener) { return listeners().add(std::move(listener)); }
void remove_trace_listener(int id) { listeners().remove(id); }

}  // namespace core

// The settings, date and time prefixes and the clipboard, window and file targets join here as
// targets of the same line; listeners keep seeing the caller's text.
void Dbg_Traza(std::string_view text) {
    core::listeners().notify(core::TraceLine{std::string(text)});
}
