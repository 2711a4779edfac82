#include "core/startup/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/frame/frame.h"
#include "core/services/serial_port.h"
#include "core/services/trace.h"
#include "outside/datos/datos_init.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/table.h"
#include "outside/ledrano/ledrano.h"
#include "outside/runtime/ini.h"
#include "outside/runtime/message.h"

rt::Shared<std::string> NombrePC;
startup::ObjectRef<classlib::ErrorClass> GlobalErrors;
startup::ObjectRef<classlib::INIClass> INIMgr;
classlib::TranslatorClass Translator;

namespace startup {
namespace {

// The special-folder service keeps its places in the load and unload order; it has nothing to do
// until it exists.
void create_special_folder() {}
void destroy_special_folder() {}
void close_all_serial_ports() { Com_Cerrar(0, 1); }

// The error object a failed reporting table call shows through: the one its manager was given,
// or the one in force for managers of threads MOLTRA:INIT never reached.
int show_table_fault(const datos::TableFault& fault) {
    if (!fault.trace.empty()) Dbg_Traza(fault.trace);
    classlib::ErrorClass* errors = fault.errors ? fault.errors : GlobalErrors.get();
    if (!errors) return datos::kLevelNotify;
    return errors->ThrowFile(fault.operation, fault.table, fault.error);
}

std::atomic<bool> init_done{false};
std::atomic<bool> kill_done{false};

// Built when the library is loaded, torn down when it is unloaded.
class Library {
public:
    Library() {
        create_special_folder();
        own_errors_ = std::make_unique<classlib::ErrorClass>();
        own_ini_ = std::make_unique<classlib::INIClass>();
        own_errors_->Init();
        own_ini_->Init(rt::window_settings_path());
        INIMgr.set(own_ini_.get());
        if (!GlobalErrors) GlobalErrors.set(own_errors_.get());
        Translator.Init();
        NombrePC = read_computer_name(::gethostname);
    }

    ~Library() {
        close_all_serial_ports();
        Translator.Kill();
        own_ini_->Kill();
        INIMgr.set(nullptr);
        GlobalErrors.set(nullptr);
        own_errors_.reset();
        own_ini_.reset();
        destroy_special_folder();
    }

    classlib::ErrorClass& errors() { return *own_errors_; }
    classlib::INIClass& ini() { return *own_ini_; }

private:
    std::unique_ptr<classlib::ErrorClass> own_errors_;
    std::unique_ptr<classlib::INIClass> own_ini_;
};

Library library;

}  // namespace

std::string read_computer_name(int (*get_name)(char*, std::size_t)) {
    char name[256] = {};
    if (get_name(name, 255) != 0) {
        std::string why = std::strerror(errno);
        rt::message("No se pudo leer el nombre de la PC.|Falló la llamada a gethostname: " + why,
                    "Error", rt::Icon::Stop, rt::kButtonOk, rt::kButtonOk);
        return {};
    }
    return name;
}

classlib::ErrorClass& own_errors() { return library.errors(); }
classlib::INIClass& own_ini() { return library.ini(); }

void reset_for_tests() {
    init_done = false;
    kill_done = false;
    GlobalErrors.set(&own_errors());
    INIMgr.set(&own_ini());
}

}  // namespace startup

void MOLTRA_INIT(classlib::ErrorClass* err, classlib::INIClass* ini) {
    if (startup::init_done.exchange(true)) return;
    if (err) GlobalErrors.set(err);
    if (ini) INIMgr.set(ini);
    // Each table manager of this thread holds it, including those the thread makes later.
    datos::FileManager::SetThreadErrors(GlobalErrors.get());
    datos::set_error_reporter(startup::show_table_fault);
    DATOS_INIT(err, ini);
    LEDRANO_INIT(err, ini);
}

void MOLTRA_KILL() {
    if (startup::kill_done.exchange(true)) return;
    DATOS_KILL();
    LEDRANO_KILL();
}

double IGUALAR_SIGNO(short sign, double value) {
    core::SourceProcedure procedure;   // its entry line names the calling window's procedure
    return std::fabs(value) * sign;
}
