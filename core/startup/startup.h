#pragma once
// Library start-up and shutdown, and the process-wide objects every procedure window uses.
//
// Loading libmoltra.so builds the library's own error, INI (".\Ventanas.cfg") and translator
// objects and reads the computer name; unloading tears them down. The host then calls MOLTRA_INIT
// once with its own error and INI objects, and MOLTRA_KILL once at the end.
#include <atomic>
#include <cstddef>
#include <string>

#include "outside/classlib/error_class.h"
#include "outside/classlib/ini_class.h"
#include "outside/classlib/translator_class.h"
#include "outside/runtime/shared.h"

namespace startup {

// A process-wide reference to an object, read and replaced from any thread.
template <typename T>
class ObjectRef {
public:
    T* get() const { return ptr_.load(std::memory_order_acquire); }
    void set(T* object) { ptr_.store(object, std::memory_order_release); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::atomic<T*> ptr_{nullptr};
};

// The library's own objects, in force until the host hands over its own.
classlib::ErrorClass& own_errors();
classlib::INIClass& own_ini();

// The computer name through get_name (gethostname at load); on failure a message box names the
// failing call and the name is empty.
std::string read_computer_name(int (*get_name)(char*, std::size_t));

// Tests only: clears both guards and puts the own objects back in force.
void reset_for_tests();

}  // namespace startup

// The error object in force: the own one, or the host's once MOLTRA_INIT received it.
extern startup::ObjectRef<classlib::ErrorClass> GlobalErrors;
// The INI object in force: the own one, or the host's once MOLTRA_INIT received it.
extern startup::ObjectRef<classlib::INIClass> INIMgr;
extern classlib::TranslatorClass Translator;
// The computer name read at load; empty when it could not be read.
extern rt::Shared<std::string> NombrePC;

// Either argument may be null: the library keeps its own object. Both reach DATOS and LEDRANO as
// they were given. The calling thread's table managers hold the error object in force, those it
// makes later too. Only the first call does anything.
void MOLTRA_INIT(classlib::ErrorClass* err, classlib::INIClass* ini);
// Shuts DATOS and then LEDRANO down; only the first call does anything.
void MOLTRA_KILL();
// |value| times sign.
double IGUALAR_SIGNO(short sign, double value);
