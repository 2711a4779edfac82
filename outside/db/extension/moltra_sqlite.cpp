// The embedded database's functions, collation and LIKE as a SQLite loadable extension, so that
// the sqlite3 shell, scripts and the SQLite ODBC driver read and write our files by the same rules:
//
//   sqlite3 moltra.db '.load /usr/lib/moltra/moltra_sqlite' 'SELECT …'
//
// Built from the same source as the library's own (outside/db/functions.cpp).
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <cstring>
#include <string>

#include "outside/db/functions.h"

// SQLite derives this name from the file's ("moltra_sqlite.so" -> sqlite3_moltrasqlite_init).
extern "C" __attribute__((visibility("default"))) int sqlite3_moltrasqlite_init(sqlite3* db, char** error,
                                                                                const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    std::string why;
    int rc = db::detail::register_builtins(db, why);
    if (rc != SQLITE_OK && error) {
        *error = static_cast<char*>(sqlite3_malloc64(why.size() + 1));
        if (*error) std::memcpy(*error, why.c_str(), why.size() + 1);
    }
    return rc;
}
