/*
 * Starts outside programs with posix_spawn and, where asked, waits for them to end. Both public
 * functions go through spawn, which checks the path, builds the argument and environment arrays
 * and sets the error state on failure. A return of 0 means the program started; how it ended comes
 * only through exit_status.
 */
#include "outside/runtime/program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>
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

// An exit code of 3 gives 3; a program ended by a signal has no exit code and gives -1, distinct
// from kProgramTimedOut (-2).
int status_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// 0 and the started program's id, or the runtime error code with the error state set.
// `own_group`: the program leads a process group of its own, so that ending it ends what it started.
int spawn(std::string_view path, const std::vector<std::string>& args, pid_t& pid, bool own_group = false) {
    const std::string program(path);
    std::error_code ec;
    if (program.empty() || !std::filesystem::path(program).is_absolute()) {
        set_error(kInvalidFileName, {}, "el programa no está configurado con una ruta absoluta: \"" + program + "\"");
        return kInvalidFileName;
    }
    // The error_code overload makes a missing path read as false instead of throwing. Directories
    // can carry the execute bit too, so access alone would let them pass.
    if (!std::filesystem::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0) {
        set_error(kFileNotFound, {}, "no se encontró el programa " + program);
        return kFileNotFound;
    }
    // Both arrays only point at strings held by program, args and environ, so these must stay
    // unchanged until posix_spawn returns. A null pointer marks the end of each.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (!carries_login(*e)) envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    if (own_group) {
        ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attr, 0);
    }
    const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself, so the message is built from rc and not from
    // errno.
    if (rc != 0) {
        set_error(kAccessDenied, {}, "no se pudo iniciar " + program + ": " + std::strerror(rc));
        return kAccessDenied;
    }
    return 0;
}

}  // namespace

int run_program(std::string_view path, const std::vector<std::string>& args, bool wait, int* exit_status) {
    pid_t pid = 0;
    if (const int rc = spawn(path, args, pid); rc != 0) return rc;
    if (wait) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (exit_status) *exit_status = status_of(status);
    }
    clear_error();
    return 0;
}

int run_program_for(std::string_view path, const std::vector<std::string>& args, int seconds, int* exit_status) {
    pid_t pid = 0;
    if (const int rc = spawn(path, args, pid, true); rc != 0) return rc;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            status = -1;
            break;
        }
        // Checked after waitpid, so a program that has already ended keeps its own status even
        // when time is up. The negative pid kills the whole process group, which exists because
        // spawn was called with own_group.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            // The killed program must still be reaped, or it would stay behind as a zombie.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (exit_status) *exit_status = kProgramTimedOut;
            clear_error();
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (exit_status) *exit_status = status < 0 ? -1 : status_of(status);
    clear_error();
    return 0;
}

}  // namespace rt
