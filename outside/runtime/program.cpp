#include "outside/runtime/program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "outside/runtime/errors.h"

extern char** environ;

namespace rt {
namespace {

// The database login the program itself was given stays with it: a started program gets everything
// else of the environment.
bool carries_login(std::string_view entry) {
    return entry.starts_with("MOLTRA_FIREBIRD_USER=") || entry.starts_with("MOLTRA_FIREBIRD_PASSWORD=");
}

}  // namespace

int run_program(std::string_view path, const std::vector<std::string>& args, bool wait, int* exit_status) {
    const std::string program(path);
    std::error_code ec;
    if (program.empty() || !std::filesystem::path(program).is_absolute()) {
        set_error(kInvalidFileName, {}, "el programa no está configurado con una ruta absoluta: \"" + program + "\"");
        return kInvalidFileName;
    }
    if (!std::filesystem::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0) {
        set_error(kFileNotFound, {}, "no se encontró el programa " + program);
        return kFileNotFound;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (!carries_login(*e)) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()); rc != 0) {
        set_error(kAccessDenied, {}, "no se pudo iniciar " + program + ": " + std::strerror(rc));
        return kAccessDenied;
    }
    if (wait) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (exit_status) *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    clear_error();
    return 0;
}

}  // namespace rt
