#pragma once
// The moltra program's commands:
//   moltra exports                               every export, one a line
//   moltra call EXPORT [ARG…] [OPTIONS…]         run one on the headless display, print its transcript
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/exports/call.h"

namespace core {

struct Command {
    enum Kind { Usage, Help, Version, Exports, Call } kind = Usage;   // Usage: no command at all
    std::string export_name;
    std::vector<std::string> args;
    std::string db_path;       // empty: default_database_path()
    std::string script_path;   // empty: no script (windows that wait end the run)
    std::optional<int> request;                               // GlobalRequest before the call
    std::optional<int> user;                                  // the current user
    std::vector<std::pair<std::string, std::string>> params;  // system parameters, in order
    std::vector<std::pair<std::string, std::string>> globals; // process globals, in order
    std::vector<std::pair<std::string, std::string>> fetches; // key fields of rows to fetch, in order
    std::vector<std::pair<std::string, std::string>> sets;    // buffer fields, in order
    std::string error;         // set when the command line cannot be run
};

// The words after the program's name. Only the known options begin with "--"; anything else,
// negative numbers included, is an argument.
Command parse_command_line(const std::vector<std::string>& words);

// $XDG_DATA_HOME/moltra/moltra.db, else ~/.local/share/moltra/moltra.db.
std::string default_database_path();

// Runs a command as the host does: the database chosen, the library started and stopped around
// it (help and the version need neither). Returns the exit status: 0 when the procedure ran, 1
// when it failed, 2 for a command line that cannot be run or an unknown export, 3 when it ran but
// not as its script said; a call the person ends at a stop box exits 4 from inside the run.
int run_program(const Command& command, std::ostream& out, std::ostream& err);

// The display `call` runs on, made from the script's text (empty without --script) and in force
// while it lives; nullptr with why in error when the script cannot be read. The headless display
// registers its maker as the library loads; without one, calls run with no display.
using CallDisplayMaker = std::function<std::unique_ptr<CallDisplay>(std::string_view script, std::string& error)>;
void set_call_display_maker(CallDisplayMaker maker);

extern const char* const kUsage;
// The exit status of a call the person ended with Abort at a stop box.
constexpr int kEndedAtStopBox = 4;

}  // namespace core
