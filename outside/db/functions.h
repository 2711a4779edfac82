#pragma once
// The server's built-in functions, its Spanish collation and its LIKE, for SQLite handles.
// Private to outside/db; db::server::install calls it.
#include <string>

struct sqlite3;

namespace db::detail {

// getdate, dateadd, datediff, datepart, year, month, day, upper, lower, like and the collation
// ES_CI_AS (case folded, accents kept, trailing blanks ignored). Throws db::Error.
void install_builtins(sqlite3* handle);
// The same, for the loadable extension: answers SQLITE_OK, or the failing code with `why` set.
int register_builtins(sqlite3* handle, std::string& why);

}  // namespace db::detail
