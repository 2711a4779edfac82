// The data generator (testing/data_generator.h) filling a new database with N clients and their
// contracts, vouchers, items and current-account rows in the demo year's proportions, through the
// library's connection, beside the same rows written by bare prepared inserts in the same run: the
// SQLite C API on the embedded file, the Firebird client API (isc_dsql_*) on the server. Both sides
// commit every 20,000 rows. The time reported is the generator's; the counters give the rows, the
// rows a second of each side and the ratio of the times (generator over bare).
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_data_generator_bench
//   build-bench/bench_data_generator_bench --benchmark_filter='Embedded/100000'
//
// The Firebird runs start a private server as the tests do (or use the one MOLTRA_FIREBIRD_TEST_DIR
// names) and make two fresh databases a size.
#include <benchmark/benchmark.h>
#include <ibase.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/tables.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/functions.h"
#include "outside/db/translator.h"
#include "testing/data_generator.h"
#include "testing/firebird_bare.h"
#include "testing/firebird_db.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_data::Table;

double seconds_since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Counts the rows of one filling from the volume, without asking the database: a contract and a
// voucher each stand for two rows, a client and an item for one. With 10 clients, 5 contracts, 8
// vouchers and 20 items that is 10 + 10 + 16 + 20 = 56.
std::int64_t rows_of(const testing_data::Volume& v) { return v.clients + 2 * v.contracts + 2 * v.vouchers + v.items; }

// What both sides must have written alike.
std::string fingerprint(db::Connection& c) {
    std::string out;
    // Four row counts and two sums joined into one text, so a single string comparison tells
    // whether two databases agree. The sums are rounded to cents because the bare SQLite side
    // binds amounts as doubles, whose last digits may differ in a long sum.
    for (const char* sql : {"SELECT COUNT(*) FROM Clientes", "SELECT COUNT(*) FROM Contratos_Prod",
                            "SELECT COUNT(*) FROM Cbtes_Items", "SELECT COUNT(*) FROM Clientes_CtaCte",
                            "SELECT ROUND(SUM(IMP_TOTAL), 2) FROM Cbtes", "SELECT ROUND(SUM(IMP_IVA), 2) FROM Cbtes_Items"})
        out += c.first_row(sql).at(0).text() + " ";
    return out;
}

// The row count is that of one filling while both times are sums over the iterations, so the rates
// hold with the single iteration sizes() sets. For 50,000 rows, 2 s and 1 s give 25,000 and 50,000
// rows a second and a ratio of 2.
void report(benchmark::State& state, std::int64_t rows, double generator, double bare) {
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] = static_cast<double>(rows) / generator;
    state.counters["bare_rows_per_s"] = static_cast<double>(rows) / bare;
    state.counters["ratio"] = generator / bare;
}

// ---- The embedded file

// A new file with the schema and no rows, the thread's database.
std::string empty_file(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string path = (fs::path(bench::scratch_folder()) / name).string();
    // The write-ahead log and its shared-memory index go with the file, since a log left behind
    // belongs to the old contents. Removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    db::Settings s;
    s.sqlite_path = path;
    s.on_create = [](db::Connection& c) { datos::create_schema(c); };
    db::configure(s);
    db::close_thread_connection();
    // Connecting here creates the file and its schema before any clock starts. BareSqlite depends
    // on it, as it opens the path without the flag that creates a file.
    db::thread_connection();
    return path;
}

// The inserts prepared once on a handle as a hand-written program opens it: the file's collation
// (its indexes need it) and the connection's synchronous setting.
class BareSqlite final : public testing_data::RowSink {
public:
    explicit BareSqlite(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("bare: cannot open " + path);
        std::string why;
        // Registered before the inserts are prepared: SQLite cannot prepare an insert into a table
        // with an index whose collation the handle does not know.
        if (db::detail::register_builtins(db_, why) != SQLITE_OK) throw std::runtime_error("bare: " + why);
        // This setting belongs to the connection and is not kept in the file, so the handle has to
        // set it for itself.
        exec("PRAGMA synchronous = NORMAL");
        // Table values run from 0 to kTables - 1 and serve as indexes into inserts_, here and in
        // insert().
        for (int t = 0; t < testing_data::kTables; ++t)
            if (sqlite3_prepare_v2(db_, testing_data::insert_sql(Table(t)), -1, &inserts_[t], nullptr) != SQLITE_OK)
                fail();
    }
    ~BareSqlite() override {
        // Statements are finalized before their handle closes.
        for (sqlite3_stmt* st : inserts_) sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }
    // Takes the write lock at once instead of at the first insert.
    void begin() override { exec("BEGIN IMMEDIATE"); }
    void commit() override { exec("COMMIT"); }
    void rollback() override { exec("ROLLBACK"); }
    void insert(Table t, const db::Params& row) override {
        sqlite3_stmt* st = inserts_[static_cast<int>(t)];
        // Parameters count from 1. Every value is bound again for each row, nulls included,
        // because sqlite3_reset keeps the bindings and an unbound place would repeat the previous
        // row's value.
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const db::Param& p = row[i];
            if (auto* n = std::get_if<std::int64_t>(&p)) sqlite3_bind_int64(st, at, *n);
            else if (auto* s = std::get_if<std::string>(&p)) sqlite3_bind_text(st, at, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            else if (auto* d = std::get_if<rt::Decimal>(&p)) sqlite3_bind_double(st, at, d->to_double());
            else sqlite3_bind_null(st, at);
        }
        if (sqlite3_step(st) != SQLITE_DONE) fail();
        // Without the reset, the binds of the next row would be refused.
        sqlite3_reset(st);
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }
    // Reads the handle's latest error, so it has to be called straight after the call that failed,
    // before another one replaces the message.
    [[noreturn]] void fail() { throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_)); }

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, testing_data::kTables> inserts_{};
};

void BM_Embedded(benchmark::State& state) {
    const testing_data::Volume volume = testing_data::proportions(state.range(0));
    double generator = 0, bare = 0;
    for (auto _ : state) {
        // Creating the file and schema stays outside the timed span, as does preparing the
        // statements on the bare side.
        empty_file("generator_library.db");
        auto start = Clock::now();
        testing_data::generate(db::thread_connection(), volume);
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        generator += took;
        // Taken now, because the next empty_file() points the thread's connection at the other
        // file.
        const std::string library_rows = fingerprint(db::thread_connection());
        db::thread_statement_log().clear();

        const std::string path = empty_file("generator_bare.db");
        // The library's connection has made the schema and is closed, leaving the bare handle
        // alone on the file.
        db::close_thread_connection();
        {
            BareSqlite sink(path);
            start = Clock::now();
            testing_data::generate(sink, volume, {});
            bare += seconds_since(start);
        }
        // The sink's scope has ended, so its handle is closed; the thread's connection opens again
        // on the bare file, which empty_file() left configured.
        if (fingerprint(db::thread_connection()) != library_rows) state.SkipWithError("the bare rows differ");
        db::close_thread_connection();
    }
    report(state, rows_of(volume), generator, bare);
}

// ---- The Firebird server

// The inserts in Firebird's dialect, prepared once on an attachment of their own and bound by
// value type: whole numbers and amounts as scaled 64-bit integers, texts as they are.
class BareFirebird final : public testing_data::RowSink {
public:
    explicit BareFirebird(const db::Settings& s) {
        db_ = testing_firebird::attach(s);
        // Preparing a statement needs an open transaction. The prepared statements outlive the
        // commit below and run in the later transactions.
        begin();
        for (int t = 0; t < testing_data::kTables; ++t) {
            Insert& in = inserts_[static_cast<std::size_t>(t)];
            const std::string sql = db::translate_to_firebird(testing_data::insert_sql(Table(t))).sql;
            check(isc_dsql_allocate_statement(status_, &db_, &in.st));
            check(isc_dsql_prepare(status_, &tr_, &in.st, 0, sql.c_str(), SQL_DIALECT_V6, nullptr));
            // Room for 16 parameters, the same number as numbers_ and nulls_ hold, so an insert
            // with more needs all three enlarged.
            in.area.reset(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(16))));
            in.area->version = SQLDA_VERSION1;
            in.area->sqln = 16;
            // Sets the number of parameters in the area; insert() then overwrites each one's type,
            // length and data pointer.
            check(isc_dsql_describe_bind(status_, &in.st, SQL_DIALECT_V6, in.area.get()));
        }
        commit();
    }
    ~BareFirebird() override {
        for (Insert& in : inserts_) isc_dsql_free_statement(status_, &in.st, DSQL_drop);
        // The client library zeroes the handle on commit or rollback, so this runs only when a
        // transaction was left open, and before the detach.
        if (tr_) isc_rollback_transaction(status_, &tr_);
        isc_detach_database(status_, &db_);
    }
    void begin() override {
        char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        check(isc_start_transaction(status_, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb));
    }
    void commit() override { check(isc_commit_transaction(status_, &tr_)); }
    void rollback() override { check(isc_rollback_transaction(status_, &tr_)); }
    void insert(Table t, const db::Params& row) override {
        Insert& in = inserts_[static_cast<std::size_t>(t)];
        for (std::size_t i = 0; i < row.size(); ++i) {
            XSQLVAR& v = in.area->sqlvar[i];
            const db::Param& p = row[i];
            nulls_[i] = 0;
            v.sqlind = &nulls_[i];
            // The area is reused from row to row, so a scale left by an earlier amount has to be
            // cleared.
            v.sqlscale = 0;
            if (auto* n = std::get_if<std::int64_t>(&p)) {
                numbers_[i] = *n;
            } else if (auto* d = std::get_if<rt::Decimal>(&p)) {
                // An amount travels as its units and a negative power of ten: 12.34 with scale 2
                // is sent as 1234 with sqlscale -2.
                numbers_[i] = static_cast<std::int64_t>(d->units());
                v.sqlscale = static_cast<short>(-d->scale());
            } else if (auto* s = std::get_if<std::string>(&p)) {
                // The added 1 marks the type as nullable, which makes the server look at sqlind.
                // The data pointer refers to the row's own text, so nothing is copied before the
                // execute.
                v.sqltype = SQL_TEXT + 1;
                v.sqllen = static_cast<short>(s->size());
                v.sqldata = const_cast<char*>(s->data());
                continue;
            } else {
                // A null goes on as a 64-bit integer with indicator -1; the number in its slot is
                // then ignored.
                nulls_[i] = -1;
            }
            v.sqltype = SQL_INT64 + 1;
            v.sqllen = sizeof(std::int64_t);
            v.sqldata = reinterpret_cast<char*>(&numbers_[i]);
        }
        check(isc_dsql_execute(status_, &tr_, &in.st, SQL_DIALECT_V6, in.area.get()));
    }

private:
    struct Free {
        // The area comes from calloc, so it must go back through free, not delete.
        void operator()(XSQLDA* p) const { std::free(p); }
    };
    struct Insert {
        isc_stmt_handle st = 0;
        std::unique_ptr<XSQLDA, Free> area;
    };
    // The argument is the result of a call that has already filled status_, from which the message
    // is made; calls checked here must therefore be given status_.
    void check(ISC_STATUS failed) {
        if (failed) throw std::runtime_error("bare: " + testing_firebird::status_text(status_));
    }

    ISC_STATUS_ARRAY status_{};
    isc_db_handle db_ = 0;
    isc_tr_handle tr_ = 0;
    std::array<Insert, testing_data::kTables> inserts_;
    std::array<std::int64_t, 16> numbers_{};
    std::array<short, 16> nulls_{};
};

void BM_Firebird(benchmark::State& state) {
    // Only this benchmark is skipped without a server; the embedded ones still run.
    if (std::string why = testing_firebird::unavailable(); !why.empty()) {
        state.SkipWithError(("no Firebird server: " + why).c_str());
        return;
    }
    const testing_data::Volume volume = testing_data::proportions(state.range(0));
    auto schema = [](db::Connection& c) { datos::create_schema(c); };
    double generator = 0, bare = 0;
    for (auto _ : state) {
        // Declared outside the block because the text is compared after the first database has
        // gone out of scope.
        std::string library_rows;
        {
            FirebirdTempDb db(schema);
            // Asked for before the clock starts, so that connecting is not counted as generating.
            db.connection();
            auto start = Clock::now();
            testing_data::generate(db.connection(), volume);
            const double took = seconds_since(start);
            state.SetIterationTime(took);
            generator += took;
            library_rows = fingerprint(db.connection());
            // The thread's connection is closed while its database is still in scope.
            db::close_thread_connection();
        }
        db::thread_statement_log().clear();
        FirebirdTempDb db(schema);
        // The tables have to exist before the sink prepares its inserts on its own attachment.
        db.connection();
        {
            BareFirebird sink(db.settings());
            auto start = Clock::now();
            testing_data::generate(sink, volume, {});
            bare += seconds_since(start);
        }
        if (fingerprint(db.connection()) != library_rows) state.SkipWithError("the bare rows differ");
        db::close_thread_connection();
    }
    report(state, rows_of(volume), generator, bare);
}

void sizes(benchmark::internal::Benchmark* b) {
    // With manual time only the span given to SetIterationTime counts, so the bare filling in the
    // same iteration does not enter the reported time.
    b->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
}

// The argument is the number of clients, from which proportions() derives the rest of the volume.
BENCHMARK(BM_Embedded)->Apply(sizes)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_Firebird)->Apply(sizes)->Arg(1'000)->Arg(10'000)->Arg(100'000);

}  // namespace

BENCHMARK_MAIN();
