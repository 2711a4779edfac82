/*
 * Runs a small fixed window through the runtime's accept loop and records what the loop delivers,
 * so that tests can compare events, answers and final state with what a script should have caused.
 * run_window binds the shared declaration to variables of its own, loops until accept() returns
 * false and fills a Seen with the results. Parsing a script and joining threads are wrapped, so
 * that a bad script shows up as a test failure and a hang ends the process.
 */
#include "display/headless/tests/test_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "outside/datos/globals.h"
#include "outside/runtime/keys.h"
#include "testing/event_log.h"
#include "outside/runtime/message.h"
#include "outside/runtime/thread.h"

namespace testwin {
namespace {

// Null marks an event that run_window keeps out of the log; on_event still gets it.
const char* event_name(int event) {
    switch (event) {
        case rt::event::Accepted: return "accepted";
        case rt::event::NewSelection: return "newselection";
        case rt::event::TabChanging: return "tabchanging";
        case rt::event::AlertKey: return "alertkey";
        case rt::event::CloseWindow: return "closewindow";
        case rt::event::User: return "user";
        default: return nullptr;
    }
}

}  // namespace

const rt::WindowDecl& decl() {
    static const rt::WindowDecl d = [] {
        rt::WindowDecl d;
        d.label = "PRUEBA$WINDOW";
        d.title = "Prueba";
        // The order fixes the control numbers: inserting a control here shifts the literals 3, 4,
        // 10, 11 and 12 in run_window.
        d.controls = {
            rt::prompt("?Prompt:Nombre", "&Nombre:"),
            rt::entry("?LOC:Nombre").with_use("LOC:Nombre").with_picture("@s20"),
            rt::list("?List").with_format("20L|M~Código~@n3@80L|M~Descripción~@s20@"),
            rt::sheet("?CurrentTab").with({rt::tab("?Tab:Uno", "Uno"), rt::tab("?Tab:Dos", "Dos")}),
            rt::check("?LOC:Marca", "Marca").with_use("LOC:Marca"),
            rt::button("?Oculto", "Oculto").as_hidden(),
            rt::button("?Inactivo", "Inactivo").as_disabled(),
            rt::button("?Preguntar", "&Preguntar"),
            rt::button("?Avisar", "&Avisar"),
            rt::button("?Cerrar", "&Cerrar"),
        };
        return d;
    }();
    return d;
}

Seen run_window(const Run& run) {
    Seen seen;
    seen.thread = rt::thread_number();
    int marca = 0;
    rt::Window w(decl(), run.procedure);
    w.title = run.title;
    rt::VarUse<std::string> nombre_use(seen.nombre);
    rt::VarUse<int> marca_use(marca);
    w.bind("LOC:Nombre", &nombre_use);
    w.bind("LOC:Marca", &marca_use);
    w.control(3)->rows = {{"1", "Fijo"}, {"2", "Celular"}, {"3", "Fax"}};
    w.alert(rt::CtrlW);
    while (w.accept()) {
        const rt::Event& e = w.current();
        // Logged before the handling below, so a line comes ahead of whatever a message box or the
        // close changes.
        if (const char* name = event_name(e.event)) seen.log.push_back(event_line(name, w, e));
        if (e.event == rt::event::Accepted && e.control == 10)
            seen.answers.push_back(rt::message("¿Seguro?", "Confirmar", rt::Icon::Question,
                                               rt::kButtonYes | rt::kButtonNo, rt::kButtonYes));
        if (e.event == rt::event::Accepted && e.control == 11)
            seen.answers.push_back(rt::message("Listo", "Aviso", rt::Icon::Information));
        if (e.event == rt::event::Accepted && e.control == 12) {
            w.response = 1;
            w.close();
        }
        if (run.on_event) run.on_event(w, e);
    }
    seen.marca = marca;
    seen.selected = w.control(3)->selected;
    seen.tab = w.control(4)->choice;
    seen.stopped = w.stopped();
    // Zero becomes 2; a nonzero response set by on_event is kept, cut to eight bits.
    GlobalResponse = static_cast<std::uint8_t>(w.response ? w.response : 2);
    return seen;
}

std::vector<headless::Step> script(std::string_view text) {
    std::string error;
    auto steps = headless::parse_script(text, error);
    EXPECT_TRUE(steps) << error;
    // EXPECT_TRUE records the failure without ending the test, so the caller still gets a usable,
    // empty list.
    return steps ? *steps : std::vector<headless::Step>{};
}

// thread_ is the last member, so the mutex, the condition and the flag exist before the lambda
// uses them.
Watchdog::Watchdog(std::chrono::seconds limit)
    : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
              std::fprintf(stderr, "the run hung: no end after %lld s\n", static_cast<long long>(limit.count()));
              // _Exit runs no destructors or exit handlers, which could themselves wait for the
              // hung threads.
              std::_Exit(3);
          }
      }) {}

Watchdog::~Watchdog() {
    {
        // The lock must be released before the join, because the thread needs it to leave
        // wait_for.
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    done_.notify_all();
    thread_.join();
}

void join_threads() {
    Watchdog guard;
    rt::join_all();
}

}  // namespace testwin
