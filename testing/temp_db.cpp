#include "testing/temp_db.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

TempDb::TempDb(std::function<void(db::Connection&)> on_create) : previous_(db::settings()) {
    std::filesystem::path base = std::filesystem::temp_directory_path() / "moltra-db-XXXXXX";
    std::string pattern = base.string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("TempDb: cannot create a directory under " + pattern);
    dir_ = buffer.data();
    path_ = dir_ + "/test.db";

    settings_.backend = db::Backend::Sqlite;
    settings_.sqlite_path = path_;
    settings_.on_create = std::move(on_create);
    // The thread may still hold a connection to an earlier database.
    db::close_thread_connection();
    db::configure(settings_);
}

TempDb::~TempDb() {
    db::close_thread_connection();
    db::configure(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}
