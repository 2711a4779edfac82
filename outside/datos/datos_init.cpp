/*
 * Holds the start state as three separate atomics, readable from any thread without a lock, and
 * the call log behind its own mutex. DATOS_INIT stores both pointers before the flag, so a thread
 * that sees initialised() return true also sees them. DATOS_KILL lowers only the flag: the
 * pointers stay readable afterwards.
 */
#include "outside/datos/datos_init.h"

#include <atomic>
#include <mutex>

namespace datos {
namespace {

std::atomic<bool> g_initialised{false};
std::atomic<classlib::ErrorClass*> g_errors{nullptr};
std::atomic<classlib::INIClass*> g_ini{nullptr};

struct Log {
    std::mutex mutex;
    std::vector<InitCall> calls;
};
// Built on first call, so logging works even during another file's static initialisation.
Log& log() {
    static Log l;
    return l;
}

}  // namespace

bool initialised() { return g_initialised.load(); }
classlib::ErrorClass* init_errors() { return g_errors.load(); }
classlib::INIClass* init_ini() { return g_ini.load(); }

void log_init_call(InitCall call) {
    auto& l = log();
    std::lock_guard lock(l.mutex);
    l.calls.push_back(std::move(call));
}

std::vector<InitCall> init_log() {
    auto& l = log();
    std::lock_guard lock(l.mutex);
    return l.calls;
}

void clear_init_log() {
    auto& l = log();
    std::lock_guard lock(l.mutex);
    l.calls.clear();
}

}  // namespace datos

void DATOS_INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) {
    datos::g_errors = errors;
    datos::g_ini = ini;
    datos::g_initialised = true;
    datos::log_init_call({"DATOS:INIT", errors, ini});
}

void DATOS_KILL() {
    datos::g_initialised = false;
    datos::log_init_call({"DATOS:KILL", nullptr, nullptr});
}
