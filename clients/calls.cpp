/*
 * Runs a registered export by its name, on the caller's thread or a new one, after offering the
 * call to an optional hook.
 */
#include "clients/calls.h"

#include <mutex>
#include <string>

#include "clients/placeholders.h"
#include "core/exports/exports.h"
#include "outside/runtime/thread.h"

namespace clients {

namespace {

std::mutex hook_mutex;
CallHook hook;

}  // namespace

void set_call_hook(CallHook h) {
    std::lock_guard lock(hook_mutex);
    hook = std::move(h);
}

void call(std::string_view export_name, std::vector<rt::Value> args) {
    CallHook h;
    {
        std::lock_guard lock(hook_mutex);
        // The hook is copied here and run after the lock is released, so a hook that itself uses
        // call or set_call_hook does not deadlock on hook_mutex.
        h = hook;
    }
    if (h && h(export_name, args)) return;
    const core::ExportEntry* e = core::find_export(export_name);
    if (!e) return not_available(core::procedure_of(export_name));
    e->e.proc(args);
}

void start(std::string_view export_name, std::vector<rt::Value> args) {
    rt::start([name = std::string(export_name), args = std::move(args)]() mutable { call(name, std::move(args)); }, 25000);
}

}  // namespace clients
