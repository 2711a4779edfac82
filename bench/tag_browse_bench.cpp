// "Marcar Todos" of a tag multi-select over a large table whose marks go into a table tag set,
// side by side with the bare SQLite C API inserting the same keys with one prepared statement in
// one transaction; and the count and a full walk of the set so made, beside the bare COUNT(*) and
// SELECT on the same rows. The reported time is the system's; the counters give the bare time and
// the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_tag_browse_bench
//
// The table is the telephone-type benchmark's (bench/support/tables.h), made once per size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "outside/db/connection.h"

#include "bench/support/tables.h"
#include "bench/support/tag_set.h"

namespace {

using bench::kBareTagSet;

class Bare final : public bench::TagSetBare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READWRITE)) {
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Bare() override { sqlite3_close(db_); }

    void insert(const std::vector<std::string>& keys) override {
        exec("BEGIN");
        sqlite3_stmt* st = prepare("INSERT INTO TAGFILEPOS_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) VALUES (?, ?, ?, ?, ?)");
        for (const std::string& k : keys) {
            bind_owner(st, kBareTagSet);
            sqlite3_bind_text(st, 4, k.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, k.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec("COMMIT");
    }
    void clear_bare_set() override { exec("DELETE FROM TAGFILEPOS_ WHERE NRO_TAG = 9002"); }
    long count(std::int32_t set) override {
        sqlite3_stmt* st = prepare("SELECT COUNT(*) FROM TAGFILEPOS_ WHERE ID_USUARIO = ? AND PC = ? AND NRO_TAG = ?");
        bind_owner(st, set);
        sqlite3_step(st);
        const long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    long walk(std::int32_t set) override {
        sqlite3_stmt* st = prepare("SELECT CLAVE FROM TAGFILEPOS_ WHERE ID_USUARIO = ? AND PC = ? AND NRO_TAG = ? ORDER BY CLAVE");
        bind_owner(st, set);
        long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            ++n;
        }
        sqlite3_finalize(st);
        return n;
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_) + " in " + sql);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
        return st;
    }
    void bind_owner(sqlite3_stmt* st, std::int32_t set) {
        sqlite3_bind_int(st, 1, datos::current_user());
        sqlite3_bind_text(st, 2, bench::tag_set_pc().c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, set);
    }

    sqlite3* db_ = nullptr;
};

std::string prepare_database(long rows) {
    const std::string path = bench::telephone_types(rows);
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    bench::set_up_tag_browse();
    return path;
}

void BM_MarkAll(benchmark::State& state) {
    Bare bare(prepare_database(state.range(0)));
    bench::time_mark_all(state, bare, state.range(0));
}

void BM_CountSet(benchmark::State& state) {
    Bare bare(prepare_database(state.range(0)));
    bench::time_count(state, bare, state.range(0));
}

void BM_WalkSet(benchmark::State& state) {
    Bare bare(prepare_database(state.range(0)));
    bench::time_walk(state, bare, state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_MarkAll)->Apply(sizes);
BENCHMARK(BM_CountSet)->Apply(sizes);
BENCHMARK(BM_WalkSet)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
