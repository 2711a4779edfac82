#include "testing/temp_db.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "testing/firebird_db.h"

namespace {

// A program run on Firebird with no server skips every test before the first (ctest reads the
// text). Under CI each test fails instead, as its database cannot be made: a failure in here
// would be reported as every test skipped.
class FirebirdServerNeeded : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::string why = testing_firebird::unavailable(); !why.empty() && !testing_firebird::required())
            GTEST_SKIP() << "skipped on Firebird, no server: " << why;
    }
};

[[maybe_unused]] const bool registered =
    TempDb::on_firebird() && ::testing::AddGlobalTestEnvironment(new FirebirdServerNeeded) != nullptr;

}  // namespace

bool TempDb::on_firebird() {
    const char* chosen = std::getenv("MOLTRA_TEST_DB");
    if (!chosen || !*chosen || std::string(chosen) == "sqlite") return false;
    if (std::string(chosen) == "firebird") return true;
    throw std::runtime_error(std::string("MOLTRA_TEST_DB is sqlite or firebird, not ") + chosen);
}

TempDb::TempDb(std::function<void(db::Connection&)> on_create) : previous_(db::settings()) {
    std::filesystem::path base = std::filesystem::temp_directory_path() / "moltra-db-XXXXXX";
    std::string pattern = base.string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("TempDb: cannot create a directory under " + pattern);
    dir_ = buffer.data();

    if (on_firebird()) {
        firebird_ = std::make_unique<FirebirdTempDb>(FirebirdTempDb::SchemaCopy{dir_ + "/test.fdb"});
        path_ = firebird_->url();
        settings_ = firebird_->settings();
        setenv("MOLTRA_FIREBIRD_SETTINGS", FirebirdTempDb::login_file().c_str(), 1);
        try {
            if (on_create) on_create(connection());
        } catch (...) {
            firebird_.reset();
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
            throw;
        }
        return;
    }
    path_ = dir_ + "/test.db";
    settings_.backend = db::Backend::Sqlite;
    settings_.sqlite_path = path_;
    settings_.on_create = std::move(on_create);
    // The thread may still hold a connection to an earlier database.
    db::close_thread_connection();
    db::configure(settings_);
}

void TempDb::refuse_writes(const std::string& when) const {
    if (!firebird_) {
        connection().execute("CREATE TRIGGER refuse " + when + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        return;
    }
    const std::size_t on = when.find(" ON ");
    if (on == std::string::npos) throw std::invalid_argument("refuse_writes: \"" + when + "\" names no table");
    connection().execute("CREATE OR ALTER EXCEPTION REFUSED 'refused'");
    connection().execute("CREATE TRIGGER REFUSE FOR " + when.substr(on + 4) + " " + when.substr(0, on) +
                         " AS BEGIN EXCEPTION REFUSED; END");
}

void TempDb::allow_writes() const { connection().execute("DROP TRIGGER REFUSE"); }

TempDb::~TempDb() {
    if (firebird_) {
        firebird_.reset();
    } else {
        db::close_thread_connection();
        db::configure(previous_);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}
