#pragma once
// The ways the tests reach a temporary database: the native SQLite backend, ODBC through the SQLite
// driver speaking SQLite's dialect, and a database on the run's private Firebird server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "outside/db/connection.h"
#include "testing/firebird_db.h"
#include "testing/temp_db.h"

namespace db::testing_backends {

enum class Via { Native, Odbc, Firebird };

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

// The same for Firebird: the database gets its own schema, in Firebird's DDL.
inline std::unique_ptr<Connection> open_via(Via via, const TempDb& db, std::optional<FirebirdTempDb>& fb,
                                            std::function<void(Connection&)> firebird_schema) {
    if (via != Via::Firebird) return open_via(via, db);
    fb.emplace(std::move(firebird_schema));
    return open(fb->settings());
}

inline std::string via_name(const testing::TestParamInfo<Via>& info) {
    switch (info.param) {
        case Via::Native: return "Native";
        case Via::Odbc: return "Odbc";
        case Via::Firebird: return "Firebird";
    }
    return "";
}

}  // namespace db::testing_backends
