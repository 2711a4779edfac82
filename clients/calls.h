#pragma once
// Procedures of this and other subsystems called by their export names, so that a subsystem not
// built yet answers with its placeholder's box and nothing else breaks.
#include <functional>
#include <string_view>
#include <vector>

#include "outside/runtime/value.h"

namespace clients {
// Runs the export on this thread; one that is not registered says so (not_available).
void call(std::string_view export_name, std::vector<rt::Value> args = {});
// Starts the export on a new runtime thread with the system's customary stack.
void start(std::string_view export_name, std::vector<rt::Value> args = {});

// Tests stand in for the procedures called: a hook that answers true takes the call. Empty: none.
using CallHook = std::function<bool(std::string_view export_name, std::vector<rt::Value>& args)>;
void set_call_hook(CallHook hook);
}  // namespace clients
