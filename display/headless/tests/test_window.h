#pragma once
// What the headless tests drive: a small window run as a procedure runs it, and a watchdog that
// ends the test program when a run hangs instead of failing.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/headless/headless.h"
#include "outside/runtime/window.h"

namespace testwin {

// Controls, in order: 1 prompt, 2 entry ?LOC:Nombre, 3 list ?List (three rows), 4 sheet
// ?CurrentTab with tabs 5 "Uno" and 6 "Dos", 7 check ?LOC:Marca, 8 hidden ?Oculto, 9 disabled
// ?Inactivo, 10 ?Preguntar (asks yes or no), 11 ?Avisar (an OK box), 12 ?Cerrar "&Cerrar" (closes
// answering 1).
const rt::WindowDecl& decl();

// What the procedure saw: its events as "accepted ?LOC:Nombre", "alertkey ?List Ctrl+W",
// "closewindow", and its state when the window closed.
struct Seen {
    std::vector<std::string> log;
    std::vector<int> answers;   // of its message boxes
    std::string nombre;
    int marca = 0;
    int selected = 0;
    int tab = 0;
    bool stopped = false;
    int thread = 0;
};

struct Run {
    std::string procedure = "Prueba:Ventana";
    std::string title = "Prueba";
    // Runs for every event after the window's own handling.
    std::function<void(rt::Window&, const rt::Event&)> on_event;
};

// Opens the window, runs its loop until it closes and sets GlobalResponse as a window procedure
// does (1 after ?Cerrar, 2 otherwise).
Seen run_window(const Run& run = {});

// The steps of a script that must read.
std::vector<headless::Step> script(std::string_view text);

// Kills the test program when the scope outlives its limit.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit = std::chrono::seconds(20));
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Waits for every runtime thread to end (under a watchdog).
void join_threads();

}  // namespace testwin
