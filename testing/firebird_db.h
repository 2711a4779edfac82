#pragma once
// A fresh database on the test run's private Firebird server (scripts/firebird_test_server.sh),
// configured as every thread's database while the object lives. ctest starts the server for the
// whole run and names its folder in MOLTRA_FIREBIRD_TEST_DIR; a test program run by hand starts
// one of its own and stops it as it exits.
#include <cstdint>
#include <functional>
#include <string>

#include "outside/db/connection.h"

namespace testing_firebird {

// Empty when the server is there, else why not.
std::string unavailable();
// Under CI a missing server fails the test; elsewhere it is skipped with the reason.
bool required();
// The texts of a client API status vector (ISC_STATUS is an intptr_t), joined by "; ".
std::string status_text(const intptr_t* status);

}  // namespace testing_firebird

// Use at the start of a test (or SetUp) that needs the server.
#define MOLTRA_REQUIRE_FIREBIRD()                                                           \
    do {                                                                                    \
        if (std::string why = testing_firebird::unavailable(); !why.empty()) {              \
            if (testing_firebird::required()) FAIL() << "no Firebird server: " << why;      \
            GTEST_SKIP() << "no Firebird server: " << why;                                  \
        }                                                                                   \
    } while (0)

class FirebirdTempDb {
public:
    // The server must be there (MOLTRA_REQUIRE_FIREBIRD first); on_create runs on the first
    // connection, as on an empty database of a real installation.
    explicit FirebirdTempDb(std::function<void(db::Connection&)> on_create = {});
    // A copy of a database that holds the whole declared schema, made once per server run and
    // test program: creating the schema takes the server about a second, a copy milliseconds. At
    // file (in a folder of the caller's, removed with it), else among the server's databases.
    struct SchemaCopy {
        std::string file;
    };
    explicit FirebirdTempDb(SchemaCopy copy);
    // Makes that database now (ctest does it once per program before its Firebird tests).
    static void make_schema_template();
    ~FirebirdTempDb();
    FirebirdTempDb(const FirebirdTempDb&) = delete;
    FirebirdTempDb& operator=(const FirebirdTempDb&) = delete;

    const db::Settings& settings() const { return settings_; }
    // "firebird://127.0.0.1:port/…/file.fdb", as --db takes it.
    const std::string& url() const { return url_; }
    // The settings file with the server's login (MOLTRA_FIREBIRD_SETTINGS).
    static std::string login_file();
    db::Connection& connection() const { return db::thread_connection(); }

private:
    void use(const std::string& path, std::function<void(db::Connection&)> on_create);

    std::string url_;
    db::Settings settings_;
    db::Settings previous_;
    bool in_callers_folder_ = false;
};
