/*
 * Turns the words into one quoted shell command, reads its output through a pipe and its errors
 * from a temporary file, and can run several such calls on threads of their own.
 */
#include "testing/shell_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

std::string quoted(const std::string& word) {
    std::string out = "'";
    // A quote inside the word closes the text, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string moltra_program() {
    const char* bin = std::getenv("MOLTRA_BIN");
    return bin ? bin : "";
}

ShellRun run_moltra(const std::vector<std::string>& words) {
    ShellRun r;
    const std::string bin = moltra_program();
    if (bin.empty()) return r;
    namespace fs = std::filesystem;
    // One file per run: runs may go at once from several threads.
    static std::atomic<int> runs{0};
    const fs::path err_path = fs::temp_directory_path() /
                              ("moltra_stderr_" + std::to_string(getpid()) + "_" + std::to_string(++runs) + ".txt");
    std::string command = quoted(bin);
    for (const std::string& w : words) command += " " + quoted(w);
    // Errors go to a file so that the pipe carries the output alone and one loop can drain it.
    command += " 2>" + quoted(err_path.string());
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) r.out.append(chunk.data(), n);
    // pclose waits for the command to end, so the error file is complete when it is read below.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err_file(err_path);
    r.err.assign(std::istreambuf_iterator<char>(err_file), std::istreambuf_iterator<char>());
    fs::remove(err_path);
    return r;
}

std::vector<ShellRun> run_moltra_together(const std::vector<std::vector<std::string>>& calls) {
    std::vector<ShellRun> runs(calls.size());
    std::vector<std::thread> threads;
    // runs has its full size already, so each thread fills its own slot and nothing moves.
    for (std::size_t i = 0; i < calls.size(); ++i) threads.emplace_back([&, i] { runs[i] = run_moltra(calls[i]); });
    for (std::thread& t : threads) t.join();
    return runs;
}
