// The moltra program: the host frame on the desktop, or the library's exports from the shell.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/exports/program.h"
#include "display/qt/desktop.h"
#include "host/host.h"
#include "outside/runtime/thread.h"

namespace {

// Whether windows can be shown; when a display is named but unusable, one line says why.
bool desktop_available() {
    std::string why;
    const bool yes = desktop::available(&why);
    if (!why.empty()) std::cerr << "moltra: " << why << "\n";
    return yes;
}

}  // namespace

int main(int argc, char** argv) {
    rt::thread_number();   // the main thread is thread 1: the host's and the GUI's
    std::vector<std::string> words(argv + 1, argv + argc);
    core::Command command = core::parse_command_line(words);
    const bool no_command = command.kind == core::Command::Usage && command.error.empty();
    const bool runs_procedures = command.error.empty() &&
                                 (command.kind == core::Command::Call || command.kind == core::Command::Exports);
    const std::string db_path = command.db_path.empty() ? core::default_database_path() : command.db_path;

    if (no_command) {
        if (desktop_available()) {
            desktop::Session session(argc, argv);
            return host::run_frame(session, db_path);
        }
        std::cerr << "moltra: the frame needs a display (DISPLAY or WAYLAND_DISPLAY); procedures run "
                     "headless with: moltra call EXPORT [ARG...] --script FILE\n";
        std::cout << core::kUsage;
        return 2;
    }
    // The person's own database gets the demo data when it is made; files named with --db are
    // the caller's (scripts, tests) and get the schema alone.
    if (runs_procedures && command.db_path.empty()) host::create_demo_database_file(db_path);

    std::unique_ptr<desktop::Session> session;
    if (command.kind == core::Command::Call && command.error.empty() && command.script_path.empty() &&
        desktop_available()) {
        session = std::make_unique<desktop::Session>(argc, argv);
        session->serve_calls();
    }
    return core::run_program(command, std::cout, std::cerr);
}
