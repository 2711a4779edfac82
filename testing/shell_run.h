#pragma once
// The built moltra program, run from the shell as a person runs it.
#include <string>
#include <vector>

struct ShellRun {
    int status = -1;      // the exit status; -1 when the program could not be run
    std::string out, err;
};

// The program CTest names in MOLTRA_BIN, or empty.
std::string moltra_program();
// Runs it with the words, each passed as one argument.
ShellRun run_moltra(const std::vector<std::string>& words);
// Runs the programs at once, each with its words; their runs in the calls' order.
std::vector<ShellRun> run_moltra_together(const std::vector<std::vector<std::string>>& calls);
