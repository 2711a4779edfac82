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

#include "bench/support/tables.h"
#include "bench/support/timed_display.h"
#include "core/services/parameters.h"
#include "outside/datos/audit.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "outside/db/functions.h"
#include "outside/runtime/text.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/zones.h"

namespace {

using bench::Clock;
using bench::seconds;
using bench::TimedDisplay;

constexpr std::int32_t kSet = 9001;       // the multi-select's
constexpr std::int32_t kBareSet = 9002;   // the bare inserts'

// The telephone types marked by code in a table set, on the zones' window (its tag buttons).
const reference::TagBrowseDesc kTiposEnTabla{
    .browse = {
        .procedure = "Bench_Tel_Tipos:ElegirConTagFile",
        .window = &resources::P123_QUICKWINDOW,
        .table = &TAB_TEL_TIPOS,
        .columns = {"TTEL:ID_TIPO_TEL", "TTEL:DESCRIPCION"},
        .tabs = {reference::tab("Por Código").key(TTEL_PORID)},
        .select = {},
    },
    .store = datos::TagStore::FilePos,
    .set = kSet,
    .key = "TTEL:ID_TIPO_TEL",
};

class Bare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READWRITE)) {
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Bare() { sqlite3_close(db_); }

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
        sqlite3_bind_text(st, 2, pc().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, set);
    }

    // The keys inserted, each with its text, in one transaction with one statement.
    void insert(const std::vector<std::string>& keys) {
        exec("BEGIN");
        sqlite3_stmt* st = prepare("INSERT INTO TAGFILEPOS_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) VALUES (?, ?, ?, ?, ?)");
        for (const std::string& k : keys) {
            bind_owner(st, kBareSet);
            sqlite3_bind_text(st, 4, k.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, k.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec("COMMIT");
    }
    long count(std::int32_t set) {
        sqlite3_stmt* st = prepare("SELECT COUNT(*) FROM TAGFILEPOS_ WHERE ID_USUARIO = ? AND PC = ? AND NRO_TAG = ?");
        bind_owner(st, set);
        sqlite3_step(st);
        const long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    long walk(std::int32_t set) {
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
    static const std::string& pc() {
        static const std::string name(rt::clip(rt::fit_string(datos::computer_name(), 50)));
        return name;
    }
    sqlite3* db_ = nullptr;
};

std::string prepare_database(long rows) {
    const std::string path = bench::telephone_types(rows);
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    db::thread_connection().execute("DELETE FROM TAGFILEPOS_");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
        core::set_parameter(name, name == std::string("Idioma") ? "0" : "");
    return path;
}

void BM_MarkAll(benchmark::State& state) {
    const long rows = state.range(0);
    Bare bare(prepare_database(rows));
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(rows));
    for (long n = 1; n <= rows; ++n) keys.push_back(bench::code(n));
    double bare_total = 0, marked_total = 0;
    for (auto _ : state) {
        NEWTAGPOS_(kSet);
        TimedDisplay display({{rt::Input::Press, "?TagAll", {}, 0}, {rt::Input::Press, "?Cancelar", {}, 0}});
        GlobalRequest = SelectRecord;
        reference::run_tag_browse(kTiposEnTabla);
        const double marked = seconds(display.answered.at(0), display.waits.at(1));
        state.SetIterationTime(marked);
        marked_total += marked;
        db::thread_statement_log().clear();
        if (CNTTAGPOS_(kSet) != rows) state.SkipWithError("not every row was marked");

        const auto start = Clock::now();
        bare.insert(keys);
        bare_total += seconds(start, Clock::now());
        bare.exec("DELETE FROM TAGFILEPOS_ WHERE NRO_TAG = 9002");
    }
    NEWTAGPOS_(kSet);
    state.counters["bare_ms"] = benchmark::Counter(bare_total * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? marked_total / bare_total : 0;
}

// The set of every row, made once for the count and the walk.
void mark_every_row(long rows) {
    NEWTAGPOS_(kSet);
    datos::TagRun run;
    for (long n = 1; n <= rows; ++n) {
        const std::string k = bench::code(n);
        SETTAGPOS_(kSet, k, k);
    }
    run.end();
}

void BM_CountSet(benchmark::State& state) {
    Bare bare(prepare_database(state.range(0)));
    mark_every_row(state.range(0));
    double bare_total = 0, counted_total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::int32_t n = CNTTAGPOS_(kSet);
        const double counted = seconds(start, Clock::now());
        state.SetIterationTime(counted);
        counted_total += counted;
        const auto bare_start = Clock::now();
        if (bare.count(kSet) != n) state.SkipWithError("the counts differ");
        bare_total += seconds(bare_start, Clock::now());
    }
    NEWTAGPOS_(kSet);
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? counted_total / bare_total : 0;
}

void BM_WalkSet(benchmark::State& state) {
    Bare bare(prepare_database(state.range(0)));
    mark_every_row(state.range(0));
    double bare_total = 0, walked_total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        long n = 0;
        for (std::string k = FSTTAGPOS_(kSet); !k.empty(); k = NXTTAGPOS_(kSet)) ++n;
        const double walked = seconds(start, Clock::now());
        state.SetIterationTime(walked);
        walked_total += walked;
        const auto bare_start = Clock::now();
        if (bare.walk(kSet) != n) state.SkipWithError("the walks differ");
        bare_total += seconds(bare_start, Clock::now());
    }
    NEWTAGPOS_(kSet);
    state.counters["bare_ms"] = benchmark::Counter(bare_total * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? walked_total / bare_total : 0;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_MarkAll)->Apply(sizes);
BENCHMARK(BM_CountSet)->Apply(sizes);
BENCHMARK(BM_WalkSet)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
