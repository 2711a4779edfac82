#pragma once
// A temporary database for a test, configured as every thread's database while the object lives:
// a fresh SQLite file in a directory of its own, or, when MOLTRA_TEST_DB=firebird, a database on
// the test run's private Firebird server in that directory (see testing/firebird_db.h), so that
// the same tests run unchanged on both.
#include <functional>
#include <memory>
#include <string>

#include "outside/db/connection.h"

class FirebirdTempDb;

class TempDb {
public:
    // on_create runs once, on the first connection to the new file (the schema, a few rows); on
    // Firebird the database starts with the whole schema and on_create runs at once.
    explicit TempDb(std::function<void(db::Connection&)> on_create = {});
    ~TempDb();
    TempDb(const TempDb&) = delete;
    TempDb& operator=(const TempDb&) = delete;

    // The database as --db takes it: the file, or the Firebird connection text (the login is then
    // in the settings file MOLTRA_FIREBIRD_SETTINGS names, set for programs the test starts).
    const std::string& path() const { return path_; }
    // The directory of its own, removed with it.
    const std::string& dir() const { return dir_; }
    const db::Settings& settings() const { return settings_; }
    // The calling thread's connection to this database.
    db::Connection& connection() const { return db::thread_connection(); }
    // Until allow_writes(), every write `when` names ("BEFORE UPDATE ON TST_MDCAB", "BEFORE UPDATE
    // OF NOMBRE ON T WHEN NEW.ID = 2") fails with `text`, or only those of rows that meet
    // `only_if` ("NEW.ID = 2"), through a trigger named REFUSE written as each database wants it
    // (on Firebird, UPDATE OF a column refuses a change of its value).
    void refuse_writes(const std::string& when, const std::string& text = "refused",
                       const std::string& only_if = {}) const;
    void allow_writes() const;
    // True when MOLTRA_TEST_DB chooses the Firebird server.
    static bool on_firebird();

private:
    std::string dir_;
    std::string path_;
    db::Settings settings_;
    db::Settings previous_;
    std::unique_ptr<FirebirdTempDb> firebird_;
};
