// The moltra program: the host frame on the desktop, or the library's exports from the shell.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/exports/program.h"
#include "host/desktop_module.h"
#include "host/host.h"
#include "outside/runtime/thread.h"

namespace {

// The desktop when windows can be shown (Qt is loaded only then); when a display is named but
// unusable, one line says why.
std::unique_ptr<host::Desktop> open_desktop(int& argc, char** argv) {
    std::string why;
    auto desktop = host::Desktop::open(argc, argv, &why);
    if (!why.empty()) std::cerr << "moltra: " << why << "\n";
    return desktop;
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
        if (auto desktop = open_desktop(argc, argv)) return host::run_frame(*desktop, db_path);
        std::cerr << "moltra: the frame needs a display (DISPLAY or WAYLAND_DISPLAY); procedures run "
                     "headless with: moltra call EXPORT [ARG...] --script FILE\n";
        std::cout << core::kUsage;
        return 2;
    }
    // The person's own database gets the demo data when it is made; files named with --db are
    // the caller's (scripts, tests) and get the schema alone.
    if (runs_procedures && command.db_path.empty()) host::create_demo_database_file(db_path);

    std::unique_ptr<host::Desktop> desktop;
    if (command.kind == core::Command::Call && command.error.empty() && command.script_path.empty()) {
        desktop = open_desktop(argc, argv);
        if (desktop) desktop->serve_calls();
    }
    return core::run_program(command, std::cout, std::cerr);
}
