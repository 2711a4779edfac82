/*
 * Keeps one process-wide fault count and last message behind a mutex, handed out as a copy, and
 * judges from a path's file type whether it can hold a database.
 */
#include "outside/db/faults.h"

#include <filesystem>
#include <mutex>

namespace db {
namespace {

std::mutex mutex;
Faults recorded;

}  // namespace

Faults faults() {
    std::lock_guard lock(mutex);
    return recorded;
}

void note_fault(std::string_view message) {
    std::lock_guard lock(mutex);
    ++recorded.count;
    recorded.last = message;
}

std::string unusable_database_file(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // A missing path gives no reason, and neither does one whose status cannot be read.
    if (ec || !fs::exists(st) || fs::is_regular_file(st)) return {};
    if (fs::is_directory(st)) return "the database " + path + " is a folder, not a file";
    return "the database " + path + " is not a file (a device or another special file)";
}

}  // namespace db
