/*
 * Runs one program to its end and hands back its wall time and peak memory. The program goes
 * behind a wrapper command that writes the peak to a file in the scratch folder, and that file is
 * read only once the child has been waited for and has ended with status 0.
 */
#include "bench/support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bench/support/tables.h"

extern char** environ;

namespace bench {

Run run_process(const std::vector<std::string>& program, const std::vector<std::string>& env) {
    const std::string peak_file = (std::filesystem::path(scratch_folder()) / "peak.txt").string();
    std::vector<std::string> words = {"/usr/bin/time", "-f", "%M", "-o", peak_file};
    words.insert(words.end(), program.begin(), program.end());
    std::vector<char*> argv;
    // The pointers lead into `words`, which must stay unchanged until the spawn; the null after
    // them ends the list.
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Headless: no display to find.
    std::vector<char*> envp;
    // The equals sign belongs to the prefix, so a variable whose name merely starts with DISPLAY
    // is kept.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0) envp.push_back(*e);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + words[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    Run r{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0};
    // The wrapper passes on the program's exit status, so a program it could not find also ends up
    // here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program[0] + " failed");
    std::ifstream peak(peak_file);
    peak >> r.peak_kib;
    return r;
}

}  // namespace bench
