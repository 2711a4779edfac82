#pragma once
// The two ways the tests reach a temporary database: the native SQLite backend, and ODBC through
// the SQLite driver speaking SQLite's dialect.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "outside/db/connection.h"
#include "testing/temp_db.h"

namespace db::testing_backends {

enum class Via { Native, Odbc };

inline std::string odbc_sqlite_connection(const std::string& path) {
    // The driver's own file, so the tests do not depend on its registration in odbcinst.ini.
    const char* library = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    std::string driver = std::filesystem::exists(library) ? library : "SQLite3";
    return "DRIVER=" + driver + ";Database=" + path;
}

inline Settings odbc_settings(const TempDb& db, Dialect dialect = Dialect::Sqlite) {
    Settings s;
    s.backend = Backend::Odbc;
    s.odbc_connection = odbc_sqlite_connection(db.path());
    s.odbc_dialect = dialect;
    return s;
}

// The schema comes from a native connection (on_create); the connection under test is then
// opened the chosen way.
inline std::unique_ptr<Connection> open_via(Via via, const TempDb& db) {
    db.connection();
    return open(via == Via::Native ? db.settings() : odbc_settings(db));
}

inline std::string via_name(const testing::TestParamInfo<Via>& info) {
    return info.param == Via::Native ? "Native" : "Odbc";
}

}  // namespace db::testing_backends
