#pragma once
// Outside programs: started from an absolute path with an argument vector, never through a shell,
// so that nothing in an argument can change what runs.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Starts the program at `path` (absolute, an executable file) with `args` after its name. With
// `wait` the calling thread waits until it ends and `exit_status` (when given) gets its status. It
// gets this process's environment without the database login (MOLTRA_FIREBIRD_USER, _PASSWORD).
// 0 when it started; otherwise the runtime error code, the error state saying why.
int run_program(std::string_view path, const std::vector<std::string>& args, bool wait, int* exit_status = nullptr);

// Exit status of a program that was ended because it ran past its time limit.
constexpr int kProgramTimedOut = -2;
// As run_program with `wait`, but for at most `seconds`: a program still running then is killed
// and `exit_status` gets kProgramTimedOut.
int run_program_for(std::string_view path, const std::vector<std::string>& args, int seconds, int* exit_status);

}  // namespace rt
