#pragma once
// A temporary SQLite database for a test: a fresh file in a directory of its own, configured as
// every thread's database while the object lives.
#include <functional>
#include <string>

#include "outside/db/connection.h"

class TempDb {
public:
    // on_create runs once, on the first connection to the new file (the schema, a few rows).
    explicit TempDb(std::function<void(db::Connection&)> on_create = {});
    ~TempDb();
    TempDb(const TempDb&) = delete;
    TempDb& operator=(const TempDb&) = delete;

    const std::string& path() const { return path_; }
    const db::Settings& settings() const { return settings_; }
    // The calling thread's connection to this database.
    db::Connection& connection() const { return db::thread_connection(); }

private:
    std::string dir_;
    std::string path_;
    db::Settings settings_;
    db::Settings previous_;
};
