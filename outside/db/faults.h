#pragma once
// Faults of the database itself, as opposed to statements it refuses: the file cannot be opened,
// read or written (not a database, damaged, read-only, full, locked past the time-out, an I/O
// error). Each one is counted for the process, so that a command can tell that its run met one
// even where the caller that met it went on.
#include <string>
#include <string_view>

namespace db {

struct Faults {
    long long count = 0;
    std::string last;   // the message of the last one
};
Faults faults();
// Backends note each fault with the message they throw.
void note_fault(std::string_view message);

// Why the file cannot hold a database, before SQLite is let near it: an existing path that is
// not a regular file (a folder, a device such as /dev/null). Empty when it can.
std::string unusable_database_file(const std::string& path);

}  // namespace db
