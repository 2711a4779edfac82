#include "testing/temp_db.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "outside/db/server/number_cipher.h"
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

// MOLTRA_FIREBIRD_TEMPLATE=make: the program only makes the database its Firebird tests copy,
// and runs none (ctest does this before them, so that they do not all wait for the first).
class FirebirdTemplateOnly : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::string why = testing_firebird::unavailable(); !why.empty()) {
            if (testing_firebird::required()) FAIL() << "no Firebird server: " << why;
            GTEST_SKIP() << "skipped on Firebird, no server: " << why;
        }
        FirebirdTempDb::make_schema_template();
        GTEST_SKIP() << "the Firebird schema is made; no test runs";
    }
};

bool template_only() {
    const char* v = std::getenv("MOLTRA_FIREBIRD_TEMPLATE");
    return v && std::string(v) == "make";
}

[[maybe_unused]] const bool registered =
    template_only() ? ::testing::AddGlobalTestEnvironment(new FirebirdTemplateOnly) != nullptr
    : TempDb::on_firebird() && ::testing::AddGlobalTestEnvironment(new FirebirdServerNeeded) != nullptr;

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
    // The card-number key of the tests' settings folder, shared by every test of the run.
    if (const std::string why = db::server::make_number_key_if_missing(); !why.empty())
        throw std::runtime_error("TempDb: " + why);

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

void TempDb::refuse_writes(const std::string& when, const std::string& text, const std::string& only_if) const {
    std::string literal = "'";
    for (char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
    literal += "'";
    if (!firebird_) {
        connection().execute("CREATE TRIGGER refuse " + when + (only_if.empty() ? "" : " WHEN " + only_if) +
                             " BEGIN SELECT RAISE(ABORT, " + literal + "); END");
        return;
    }
    const std::size_t on = when.find(" ON ");
    if (on == std::string::npos) throw std::invalid_argument("refuse_writes: \"" + when + "\" names no table");
    std::string event = when.substr(0, on), table = when.substr(on + 4), condition = only_if;
    auto also = [&](const std::string& more) { condition = condition.empty() ? more : "(" + condition + ") AND (" + more + ")"; };
    if (std::size_t w = table.find(" WHEN "); w != std::string::npos) {
        also(table.substr(w + 6));
        table.resize(w);
    }
    if (std::size_t of = event.find(" OF "); of != std::string::npos) {
        const std::string column = event.substr(of + 4);
        also("NEW." + column + " IS DISTINCT FROM OLD." + column);
        event.resize(of);
    }
    connection().execute("CREATE OR ALTER EXCEPTION REFUSED " + literal);
    connection().execute("CREATE TRIGGER REFUSE FOR " + table + " " + event + " AS BEGIN " +
                         (condition.empty() ? "" : "IF (" + condition + ") THEN ") + "EXCEPTION REFUSED; END");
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
