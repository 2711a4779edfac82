// The moltra program: runs the library's exports from the shell.
#include <iostream>
#include <string>
#include <vector>

#include "core/exports/program.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    return core::run_program(core::parse_command_line(words), std::cout, std::cerr);
}
