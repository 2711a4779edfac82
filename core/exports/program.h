#pragma once
// The moltra program's commands:
//   moltra exports                               every export, one a line
//   moltra call EXPORT [ARG…] [--db FILE]        run one without a window, print its transcript
#include <ostream>
#include <string>
#include <vector>

namespace core {

struct Command {
    enum Kind { Usage, Exports, Call } kind = Usage;
    std::string export_name;
    std::vector<std::string> args;
    std::string db_path;   // empty: default_database_path()
    std::string error;     // set when the command line cannot be run
};

// The words after the program's name. Only the known options begin with "--"; anything else,
// negative numbers included, is an argument.
Command parse_command_line(const std::vector<std::string>& words);

// $XDG_DATA_HOME/moltra/moltra.db, else ~/.local/share/moltra/moltra.db.
std::string default_database_path();

// Runs a command as the host does: the database chosen, the library started and stopped around
// it. Returns the exit status: 0 when the procedure ran, 1 when it failed, 2 for a command line
// that cannot be run or an unknown export.
int run_program(const Command& command, std::ostream& out, std::ostream& err);

extern const char* const kUsage;

}  // namespace core
