#include "outside/ledrano/ledrano.h"

#include <atomic>

#include "outside/datos/datos_init.h"

namespace ledrano {
namespace {
std::atomic<bool> g_initialised{false};
}  // namespace

bool initialised() { return g_initialised.load(); }
}  // namespace ledrano

// Nothing to set up yet beyond the state: the look-ups read through the data library.
void LEDRANO_INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) {
    ledrano::g_initialised = true;
    datos::log_init_call({"LEDRANO:INIT", errors, ini});
}

void LEDRANO_KILL() {
    ledrano::g_initialised = false;
    datos::log_init_call({"LEDRANO:KILL", nullptr, nullptr});
}
