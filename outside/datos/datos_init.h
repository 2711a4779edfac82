#pragma once
// Start and stop of the data library, and a process-wide log of the start/stop calls of the
// suite's libraries so that their order can be observed.
#include <string>
#include <vector>

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

// Keeps the host's error and INI objects (either may be null) for the data library. Thread
// connections open lazily on first use, so nothing is opened here.
void DATOS_INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void DATOS_KILL();

namespace datos {

bool initialised();                     // DATOS_INIT ran and DATOS_KILL has not since
classlib::ErrorClass* init_errors();    // as DATOS_INIT received them; null before
classlib::INIClass* init_ini();

struct InitCall {
    std::string name;                   // "DATOS:INIT", "DATOS:KILL", "LEDRANO:INIT", …
    const classlib::ErrorClass* errors = nullptr;
    const classlib::INIClass* ini = nullptr;
};
void log_init_call(InitCall call);
std::vector<InitCall> init_log();       // in call order
void clear_init_log();

}  // namespace datos
