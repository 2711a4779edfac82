#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

#include "outside/db/backend.h"
#include "outside/db/checkpoints.h"
#include "outside/db/faults.h"
#include "outside/db/server/routines.h"
#include "outside/db/sqlite_backend.h"
#include "outside/runtime/text.h"

namespace db::detail {
namespace {

// The sqlite3 handle, shared with the cursors: a cursor may outlive its connection (the
// thread's table managers go after it), so closing finalizes every live statement and the
// cursors then only report the end.
//
// Statements of one whole text are kept prepared once they are done (reset, most recently used
// first) and taken again for the same text: preparing is a fair part of a small statement's cost.
struct SqliteHandle {
    static constexpr std::size_t kCachedStatements = 100;
    struct Idle {
        std::string sql;
        sqlite3_stmt* st;
    };

    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> live;
    std::list<Idle> idle;
    // Tables a reader keeps something of (lower case), and ChangeStamp::own: this connection's
    // row changes to them, its rollbacks and its schema changes.
    std::vector<std::string> watched;
    std::uint64_t own_changes = 0;
    sqlite3_stmt* data_version = nullptr;   // PRAGMA data_version, kept prepared

    bool watches(std::string_view table) const {
        auto same = [table](const std::string& w) {
            if (w.size() != table.size()) return false;
            for (std::size_t i = 0; i < w.size(); ++i)
                if (ascii_lower(table[i]) != w[i]) return false;
            return true;
        };
        return std::any_of(watched.begin(), watched.end(), same);
    }

    bool closed() const { return db == nullptr; }
    void keep(sqlite3_stmt* st) { live.push_back(st); }
    // A live statement is done with: back to the cache when `sql` names its whole text.
    void forget(sqlite3_stmt* st, std::string_view sql = {}) {
        std::erase(live, st);
        give_back(st, sql);
    }
    void give_back(sqlite3_stmt* st, std::string_view sql) {
        if (sql.empty()) {
            sqlite3_finalize(st);
            return;
        }
        sqlite3_reset(st);   // answers the last step's error again: already reported
        idle.push_front(Idle{std::string(sql), st});
        if (idle.size() > kCachedStatements) {
            sqlite3_finalize(idle.back().st);
            idle.pop_back();
        }
    }
    sqlite3_stmt* take(std::string_view sql) {
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if (it->sql != sql) continue;
            sqlite3_stmt* st = it->st;
            idle.erase(it);
            return st;
        }
        return nullptr;
    }
    void drop_idle() {
        for (const Idle& i : idle) sqlite3_finalize(i.st);
        idle.clear();
    }
    void close() {
        for (sqlite3_stmt* st : live) sqlite3_finalize(st);
        live.clear();
        drop_idle();
        sqlite3_finalize(data_version);
        data_version = nullptr;
        if (db) server::forget_kept_statements(db);
        sqlite3_close_v2(db);
        db = nullptr;
    }
    ~SqliteHandle() { close(); }
};

// This connection's changes to watched rows, seen as SQLite makes them (triggers and statements
// prepared again included).
void on_row_change(void* handle, int, const char*, const char* table, sqlite3_int64) {
    auto* h = static_cast<SqliteHandle*>(handle);
    if (!h->watched.empty() && table && h->watches(table)) ++h->own_changes;
}

// A rollback takes back changes a reader may have kept meanwhile.
void on_rollback(void* handle) { ++static_cast<SqliteHandle*>(handle)->own_changes; }

// A DELETE of every row empties the table without telling the row hook, unless the authorizer
// answers IGNORE: then the rows go one by one, and each is seen.
int authorize(void* handle, int action, const char* table, const char*, const char*, const char*) {
    if (action == SQLITE_DELETE && table && static_cast<SqliteHandle*>(handle)->watches(table)) return SQLITE_IGNORE;
    return SQLITE_OK;
}

bool is_rollback(const char* sql) {
    if (!sql) return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n') ++sql;
    return (*sql == 'R' || *sql == 'r') && rt::compare_nocase(std::string_view(sql, strnlen(sql, 8)), "ROLLBACK") == 0;
}

// The file itself failed (rather than the statement): it is noted as a fault of the database.
bool is_fault(int code) {
    switch (code & 0xFF) {
        case SQLITE_PERM: case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_NOMEM: case SQLITE_READONLY:
        case SQLITE_IOERR: case SQLITE_CORRUPT: case SQLITE_FULL: case SQLITE_CANTOPEN: case SQLITE_PROTOCOL:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

Error noted(Error e, int code) {
    if (is_fault(code)) note_fault(e.what());
    return e;
}

Error failure(sqlite3* db, std::string_view written, std::string_view sent) {
    const int code = sqlite3_extended_errcode(db);
    return noted(Error(failure_text("sqlite", sqlite3_errmsg(db), written, sent), std::to_string(code),
                       std::string(written)),
                 code);
}

[[noreturn]] void fail(sqlite3* db, std::string_view written, std::string_view sent) {
    throw failure(db, written, sent);
}

// The error is read before the statement goes: finalizing may reset the handle's message.
[[noreturn]] void fail_finalizing(sqlite3_stmt* st, sqlite3* db, std::string_view written, std::string_view sent) {
    Error e = failure(db, written, sent);
    sqlite3_finalize(st);
    throw e;
}

int bind_text(sqlite3_stmt* st, int i, const std::string& text) {
    return sqlite3_bind_text64(st, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int bind(sqlite3_stmt* st, int i, const Param& p) {
    struct Visitor {
        sqlite3_stmt* st;
        int i;
        int operator()(Null) const { return sqlite3_bind_null(st, i); }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(st, i, v); }
        int operator()(double v) const { return sqlite3_bind_double(st, i, v); }
        int operator()(const std::string& v) const { return bind_text(st, i, v); }
        // A number, so that the server's + adds two bound amounts rather than joining their texts;
        // a NUMERIC column stores the same number its digits' text would give.
        int operator()(const rt::Decimal& v) const {
            if (auto whole = v.whole(); whole && v.scale() == 0) return sqlite3_bind_int64(st, i, *whole);
            return sqlite3_bind_double(st, i, v.to_double());
        }
        int operator()(const DateParam& v) const {
            return v.date == 0 ? sqlite3_bind_null(st, i) : bind_text(st, i, rt::date_to_iso(v.date));
        }
        int operator()(const DateTimeParam& v) const {
            return v.date == 0 ? sqlite3_bind_null(st, i) : bind_text(st, i, datetime_param_text(v));
        }
        int operator()(const TimeParam& v) const {
            return v.time == 0 ? sqlite3_bind_null(st, i) : bind_text(st, i, rt::time_to_iso(v.time));
        }
        int operator()(const Blob& v) const {
            // An empty blob is a blob, not NULL (bind_blob with no data would bind NULL).
            if (v.empty()) return sqlite3_bind_zeroblob(st, i, 0);
            return sqlite3_bind_blob64(st, i, v.data(), v.size(), SQLITE_TRANSIENT);
        }
    };
    return std::visit(Visitor{st, i}, p);
}

// Blanks, semicolons and comments: what may follow the last statement of a batch.
std::string_view skip_filler(std::string_view s) {
    for (;;) {
        std::size_t start = s.find_first_not_of(" \t\r\n;");
        if (start == std::string_view::npos) return {};
        s.remove_prefix(start);
        if (s.starts_with("--")) {
            std::size_t eol = s.find('\n');
            s = eol == std::string_view::npos ? std::string_view{} : s.substr(eol);
        } else if (s.starts_with("/*")) {
            std::size_t end = s.find("*/", 2);
            s = end == std::string_view::npos ? std::string_view{} : s.substr(end + 2);
        } else {
            return s;
        }
    }
}

// The statements of one text, prepared one at a time so each may use what the one before made;
// the parameters go to the markers in order across the statements. A text of one statement
// comes from the handle's cache and goes back to it (`cached()` is its text, else empty).
class Batch {
public:
    Batch(SqliteHandle& handle, std::string_view sql, const Params& params, std::string_view written)
        : handle_(handle), db_(handle.db), sql_(sql), rest_(sql), params_(params), written_(written) {}

    // The next statement, prepared and bound (the caller hands it to done()); nullptr at the end.
    sqlite3_stmt* next() {
        if (rest_.data() == sql_.data()) {
            if (sqlite3_stmt* st = handle_.take(sql_)) {
                rest_ = {};
                whole_ = true;
                return bound(st);
            }
        }
        while (!skip_filler(rest_).empty()) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            const bool first = rest_.data() == sql_.data();
            if (sqlite3_prepare_v3(db_, rest_.data(), static_cast<int>(rest_.size()), SQLITE_PREPARE_PERSISTENT,
                                   &st, &tail) != SQLITE_OK)
                fail(db_, written_, sql_);
            rest_.remove_prefix(static_cast<std::size_t>(tail - rest_.data()));
            if (!st) continue;
            whole_ = first && last();
            return bound(st);
        }
        return nullptr;
    }
    bool last() const { return skip_filler(rest_).empty(); }
    std::string_view sql() const { return sql_; }
    std::string_view written() const { return written_; }
    // The text under which a statement of this batch goes back to the cache; empty: finalize it.
    std::string_view cached() const { return whole_ ? sql_ : std::string_view{}; }
    void done(sqlite3_stmt* st) const { handle_.give_back(st, cached()); }

private:
    sqlite3_stmt* bound(sqlite3_stmt* st) {
        // The savepoint's rollback, which SQLite's rollback hook does not see.
        if (is_rollback(sqlite3_sql(st))) ++handle_.own_changes;
        std::size_t markers = static_cast<std::size_t>(sqlite3_bind_parameter_count(st));
        if (used_ + markers > params_.size() || (last() && used_ + markers != params_.size())) {
            sqlite3_finalize(st);
            throw Error(failure_text("sqlite",
                                     "statement has " + std::to_string(used_ + markers) +
                                         " parameter markers but " + std::to_string(params_.size()) +
                                         " parameters were given",
                                     written_, sql_),
                        {}, std::string(written_));
        }
        for (std::size_t i = 0; i < markers; ++i) {
            if (bind(st, static_cast<int>(i + 1), params_[used_ + i]) != SQLITE_OK)
                fail_finalizing(st, db_, written_, sql_);
        }
        used_ += markers;
        return st;
    }

    SqliteHandle& handle_;
    sqlite3* db_;
    std::string_view sql_, rest_;
    const Params& params_;
    std::string_view written_;
    std::size_t used_ = 0;
    bool whole_ = false;   // the statement is the whole text
};

class SqliteCursor final : public Cursor {
public:
    // `first` is what the first sqlite3_step answered (ROW or DONE).
    SqliteCursor(std::shared_ptr<SqliteHandle> handle, sqlite3_stmt* st, int first, const Batch& batch)
        : handle_(std::move(handle)), st_(st), written_(batch.written()), sent_(batch.sql()),
          cacheable_(!batch.cached().empty()) {
        handle_->keep(st_);
        int n = sqlite3_column_count(st_);
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(st_, i);
            names_.emplace_back(name ? name : "");
        }
        first_pending_ = first == SQLITE_ROW;
        if (!first_pending_) finish();
    }
    ~SqliteCursor() override { finish(); }

    bool next() override {
        on_row_ = false;
        if (!st_ || handle_->closed()) return false;
        if (first_pending_) {
            first_pending_ = false;
            return on_row_ = true;
        }
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return on_row_ = true;
        if (rc != SQLITE_DONE) {
            Error e = failure(handle_->db, written_, sent_);
            finish();
            throw e;
        }
        finish();
        return false;
    }
    int column_count() const override { return static_cast<int>(names_.size()); }
    std::string column_name(int i) const override {
        return i >= 0 && i < column_count() ? names_[i] : std::string();
    }
    Cell column(int i) const override {
        if (!on_row_ || handle_->closed() || i < 0 || i >= column_count()) return {};
        switch (sqlite3_column_type(st_, i)) {
            case SQLITE_INTEGER: return Cell(static_cast<std::int64_t>(sqlite3_column_int64(st_, i)));
            case SQLITE_FLOAT: return Cell(sqlite3_column_double(st_, i));
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
                return Cell(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st_, i))));
            }
            case SQLITE_BLOB: {
                const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(st_, i));
                return Cell(Blob(data, data + sqlite3_column_bytes(st_, i)));
            }
            default: return {};
        }
    }

private:
    // At the end the statement goes at once, so it does not hold its read snapshot.
    void finish() {
        if (st_ && !handle_->closed()) handle_->forget(st_, cacheable_ ? std::string_view(sent_) : std::string_view{});
        st_ = nullptr;
    }

    std::shared_ptr<SqliteHandle> handle_;
    sqlite3_stmt* st_;
    std::vector<std::string> names_;
    std::string written_, sent_;
    bool cacheable_;
    bool first_pending_ = false;
    bool on_row_ = false;
};

class SqliteConnection final : public BaseConnection {
public:
    explicit SqliteConnection(const Settings& s)
        : BaseConnection(Target::Sqlite), handle_(std::make_shared<SqliteHandle>()), path_(s.sqlite_path) {
        // Without SQLite's own mutex: a connection and its cursors belong to one thread.
        int rc = sqlite3_open_v2(path_.c_str(), &handle_->db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string why = handle_->db ? sqlite3_errmsg(handle_->db) : sqlite3_errstr(rc);
            throw noted(Error("sqlite: cannot open the database file " + path_ + ": " + why, std::to_string(rc)), rc);
        }
        sqlite3_extended_result_codes(handle_->db, 1);
        sqlite3_update_hook(handle_->db, on_row_change, handle_.get());
        sqlite3_rollback_hook(handle_->db, on_rollback, handle_.get());
        sqlite3_set_authorizer(handle_->db, authorize, handle_.get());
        sqlite3_busy_timeout(handle_->db, s.busy_timeout_ms);
        note_lock_timeout(s.busy_timeout_ms);
        note_dirty_reads(false);
        server::install(handle_->db);
        // Most pragmas make SQLite read the whole schema, which a run that sends no statement never
        // needs: a file already in WAL says so in its header, and the rest waits for the first
        // statement. Reading the header now still finds a file that is no database at the opening.
        if (!file_in_wal_mode(path_)) use_wal(s.busy_timeout_ms);
        opened_empty_ = header_value("PRAGMA schema_version") == 0;
        checkpoint_in_background(handle_->db);
    }
    ~SqliteConnection() override {
        rollback_all_quietly();
        handle_->close();
    }

    Backend backend() const override { return Backend::Sqlite; }
    Dialect dialect() const override { return Dialect::Sqlite; }

    // Runs on_create when the database has no schema yet, on_upgrade when its stamp is older than
    // the settings' (header reads, which parse no schema); a process mutex and an immediate
    // transaction make sure either runs once even when several threads or programs open together.
    void prepare_schema(const Settings& s) {
        auto wanted = [&](bool empty) -> const std::function<void(Connection&)>* {
            if (empty) return s.on_create ? &s.on_create : nullptr;
            return s.on_upgrade && schema_generation() < s.schema_generation ? &s.on_upgrade : nullptr;
        };
        if (!wanted(opened_empty_)) return;
        std::lock_guard lock(setup_mutex());
        begin();
        bool empty = opened_empty_;
        try {
            empty = schema_empty();
            if (auto step = wanted(empty)) (*step)(*this);
            commit();
        } catch (const Error& e) {
            rollback_all_quietly();
            throw Error(step_failed(empty) + e.what(), e.native_code(), e.statement());
        } catch (const std::exception& e) {
            rollback_all_quietly();
            throw Error(step_failed(empty) + e.what());
        }
    }

    int schema_generation() override { return static_cast<int>(header_value("PRAGMA user_version")); }
    void set_schema_generation(int generation) override {
        send("PRAGMA user_version = " + std::to_string(generation), {}, {});
    }

protected:
    long long send(std::string_view sql, const Params& params, std::string_view written) override {
        set_up();
        Batch batch(*handle_, sql, params, written);
        long long changed = 0;
        while (sqlite3_stmt* st = batch.next()) changed += run_to_end(st, batch);
        return changed;
    }

    std::unique_ptr<Cursor> send_query(std::string_view sql, const Params& params,
                                       std::string_view written) override {
        set_up();
        Batch batch(*handle_, sql, params, written);
        // Statements before the last run to their end; the cursor reads the last one.
        sqlite3_stmt* st = batch.next();
        while (st && !batch.last()) {
            run_to_end(st, batch);
            st = batch.next();
        }
        if (!st) return no_rows();
        int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail_giving_back(st, batch);
        return std::make_unique<SqliteCursor>(handle_, st, rc, batch);
    }

    void begin_outer() override { send("BEGIN IMMEDIATE", {}, {}); }   // a save writes: take the lock now

    void commit_outer() override {
        sqlite3* db = handle_->db;
        if (sqlite3_get_autocommit(db))
            throw Error("sqlite: commit failed: the database had already rolled the transaction back");
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string why = sqlite3_errmsg(db);
            const int code = sqlite3_extended_errcode(db);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw noted(Error("sqlite: commit failed: " + why, std::to_string(code)), code);
        }
    }

    void rollback_outer() override {
        // After some errors SQLite has already rolled back on its own.
        if (!sqlite3_get_autocommit(handle_->db)) send("ROLLBACK", {}, {});
    }

    // The cache goes with the schema: SQLite would prepare its statements again anyway.
    void schema_changed() override {
        BaseConnection::schema_changed();
        handle_->drop_idle();
        ++handle_->own_changes;
    }

public:
    std::optional<ChangeStamp> change_stamp(std::string_view table) override {
        if (!handle_->watches(table)) {
            handle_->watched.push_back(lower_ascii(table));
            // A DELETE prepared before was not told to show its rows.
            handle_->drop_idle();
        }
        const std::optional<std::uint64_t> others = data_version();
        if (!others) return std::nullopt;
        return ChangeStamp{serial_, *others, handle_->own_changes};
    }

private:
    // A statement that failed stays usable once reset: a loop that meets a taken key goes on.
    [[noreturn]] void fail_giving_back(sqlite3_stmt* st, const Batch& batch) {
        Error e = failure(handle_->db, batch.written(), batch.sql());
        batch.done(st);
        throw e;
    }

    long long run_to_end(sqlite3_stmt* st, const Batch& batch) {
        sqlite3* db = handle_->db;
        sqlite3_int64 before = sqlite3_total_changes64(db);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) fail_giving_back(st, batch);
        batch.done(st);
        // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE, so a CREATE would repeat it.
        return sqlite3_total_changes64(db) != before ? sqlite3_changes64(db) : 0;
    }

    // WAL stays set in the file, so only its first connection switches. The switch takes the
    // file exclusively and may answer "busy" without waiting, hence the mutex and the retries.
    void use_wal(int timeout_ms) {
        if (first_text("PRAGMA journal_mode") == "wal") return;
        std::lock_guard lock(setup_mutex());
        constexpr int kPauseMs = 10;
        for (int waited = 0;; waited += kPauseMs) {
            int rc = sqlite3_exec(handle_->db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) return;
            if ((rc & 0xFF) != SQLITE_BUSY || waited >= timeout_ms) fail(handle_->db, {}, "PRAGMA journal_mode = WAL");
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
        }
    }

    static std::mutex& setup_mutex() {
        static std::mutex m;
        return m;
    }

    std::string first_text(std::string_view sql) {
        auto c = send_query(sql, {}, {});
        return c->next() ? c->column(0).text() : std::string();
    }

    // Moves with every commit of another connection; answered within a read of its own.
    std::optional<std::uint64_t> data_version() {
        sqlite3_stmt*& st = handle_->data_version;
        if (!st && sqlite3_prepare_v3(handle_->db, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &st,
                                      nullptr) != SQLITE_OK)
            return std::nullopt;
        const bool row = sqlite3_step(st) == SQLITE_ROW;
        const auto version = row ? static_cast<std::uint64_t>(sqlite3_column_int64(st, 0)) : 0;
        sqlite3_reset(st);
        if (!row) return std::nullopt;
        return version;
    }

    // Before the connection's first statement.
    void set_up() {
        if (set_up_) return;
        set_up_ = true;
        // With WAL this keeps the file consistent on a crash without a sync on every commit.
        try {
            send("PRAGMA synchronous = NORMAL", {}, {});
        } catch (...) {
            set_up_ = false;
            throw;
        }
    }

    // A value of the file's header (the schema cookie, 0 until a first table is made; the stamp):
    // a header read, no schema parse.
    std::int64_t header_value(std::string_view sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle_->db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
            fail(handle_->db, {}, sql);
        if (sqlite3_step(st) != SQLITE_ROW) fail_finalizing(st, handle_->db, {}, sql);
        const std::int64_t value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return value;
    }

    std::string step_failed(bool creating) const {
        return "sqlite: " + std::string(creating ? "creating" : "upgrading") + " the database " + path_ + " failed: ";
    }

    // The file's header holds 2 in its read and write versions once the file is in WAL mode.
    static bool file_in_wal_mode(const std::string& path) {
        unsigned char header[20] = {};
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        const std::size_t got = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        return got == sizeof header && header[18] == 2 && header[19] == 2;
    }

    bool schema_empty() { return header_value("PRAGMA schema_version") == 0; }

    std::shared_ptr<SqliteHandle> handle_;
    std::string path_;
    bool opened_empty_ = false;   // the header as the connection opened
    bool set_up_ = false;
    const std::uint64_t serial_ = next_serial();

    static std::uint64_t next_serial() {
        static std::atomic<std::uint64_t> serial{0};
        return ++serial;
    }
};

}  // namespace

std::unique_ptr<Connection> open_sqlite(const Settings& s) {
    if (s.sqlite_path.empty()) throw Error("sqlite: no database file is configured");
    return std::make_unique<SqliteConnection>(s);
}

void prepare_sqlite_schema(Connection& connection, const Settings& settings) {
    static_cast<SqliteConnection&>(connection).prepare_schema(settings);
}

}  // namespace db::detail
