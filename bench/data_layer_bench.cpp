// The data library beside the bare SQLite C API doing the same work in the same run: a million
// inserts in one transaction, reading every row in key order, a contains-search with the
// server's LIKE, and `moltra call` of a windowless procedure as a whole process beside a process
// that only loads libmoltra.so. Each benchmark's time is the library's; `bare_us` (or `bare_ms`)
// is the bare work's and `ratio` the one over the other.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_data_layer_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/process.h"
#include "bench/support/tables.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/reference.h"
#include "outside/db/connection.h"
#include "outside/db/functions.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void report(benchmark::State& state, double library, double bare, const char* bare_name = "bare_us",
            double scale = 1e6) {
    state.counters[bare_name] = benchmark::Counter(bare * scale, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare > 0 ? library / bare : 0;
}

// A bare handle as a hand-written program would open it: with the file's collation (its indexes
// need it) and our functions, or with nothing of ours, so that LIKE is SQLite's own.
class Bare {
public:
    explicit Bare(const std::string& path, bool ours = true) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("bare: cannot open " + path);
        std::string why;
        if (ours && db::detail::register_builtins(db_, why) != SQLITE_OK) throw std::runtime_error("bare: " + why);
        exec("PRAGMA synchronous = NORMAL");
    }
    ~Bare() { sqlite3_close_v2(db_); }
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
        return st;
    }

private:
    sqlite3* db_ = nullptr;
};

void use_database(const std::string& path) {
    db::Settings s;
    s.sqlite_path = path;
    s.on_create = [](db::Connection& c) { datos::create_schema(c); };
    db::configure(s);
    db::close_thread_connection();
}

// A file with the schema and no rows.
std::string empty_database(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string path = (fs::path(bench::scratch_folder()) / name).string();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    use_database(path);
    db::thread_connection();
    db::close_thread_connection();
    return path;
}

// ---- A million inserts in one transaction

void BM_Insert(benchmark::State& state) {
    const long rows = state.range(0);
    std::vector<std::string> codes, descriptions;
    for (long n = 1; n <= rows; ++n) {
        codes.push_back(bench::code(n));
        descriptions.push_back(bench::description(n));
    }
    double library = 0, bare = 0;
    for (auto _ : state) {
        use_database(empty_database("insert_library.db"));
        Access_TAB_TEL_TIPOS.Open();
        auto start = Clock::now();
        db::Connection& c = db::thread_connection();
        c.begin();
        for (long i = 0; i < rows; ++i) {
            TTEL.ID_TIPO_TEL = codes[i];
            TTEL.DESCRIPCION = descriptions[i];
            if (Access_TAB_TEL_TIPOS.TryInsert() != 0) state.SkipWithError("an insert failed");
        }
        c.commit();
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        library += took;
        Access_TAB_TEL_TIPOS.Close();
        db::close_thread_connection();
        db::thread_statement_log().clear();

        Bare b(empty_database("insert_bare.db"));
        start = Clock::now();
        b.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* st = b.prepare("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)");
        for (long i = 0; i < rows; ++i) {
            sqlite3_bind_text(st, 1, codes[i].data(), static_cast<int>(codes[i].size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, descriptions[i].data(), static_cast<int>(descriptions[i].size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("a bare insert failed");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        b.exec("COMMIT");
        bare += seconds_since(start);
    }
    report(state, library, bare, "bare_ms", 1e3);
}

// ---- Every row in key order

void BM_ReadAll(benchmark::State& state) {
    const std::string path = bench::telephone_types(state.range(0));
    use_database(path);
    Access_TAB_TEL_TIPOS.Open();
    Bare b(path);
    double library = 0, bare = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        TTEL.clear();
        long rows = 0;
        Access_TAB_TEL_TIPOS.Set(TTEL_PORID);
        while (Access_TAB_TEL_TIPOS.TryNext() == 0) {
            benchmark::DoNotOptimize(TTEL.DESCRIPCION);
            ++rows;
        }
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        library += took;
        db::thread_statement_log().clear();
        if (rows != state.range(0)) state.SkipWithError("the library did not read every row");

        start = Clock::now();
        sqlite3_stmt* st = b.prepare("SELECT ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS ORDER BY ID_TIPO_TEL");
        long bare_rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++bare_rows;
        }
        sqlite3_finalize(st);
        bare += seconds_since(start);
        if (bare_rows != rows) state.SkipWithError("the bare loop did not read every row");
    }
    Access_TAB_TEL_TIPOS.Close();
    report(state, library, bare, "bare_ms", 1e3);
}

// ---- A contains-search: the server's LIKE (case folded, Spanish letters) against SQLite's own

void BM_ContainsSearch(benchmark::State& state) {
    const std::string path = bench::telephone_types(state.range(0));
    use_database(path);
    Bare b(path, false);
    db::Connection& c = db::thread_connection();
    const char* sql = "SELECT COUNT(*) FROM TAB_TEL_TIPOS WHERE DESCRIPCION LIKE ?";
    const std::string pattern = "%cel%";
    double library = 0, bare = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const long long found = c.first_row(sql, {pattern}).at(0).integer();
        const double took = seconds_since(start);
        state.SetIterationTime(took);
        library += took;
        db::thread_statement_log().clear();

        start = Clock::now();
        sqlite3_stmt* st = b.prepare(sql);
        sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        const long long bare_found = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        bare += seconds_since(start);
        if (found != bare_found || found == 0) state.SkipWithError("the two searches found different rows");
    }
    report(state, library, bare);
}

// ---- moltra call as a whole process, headless: its time and peak memory beside a process that
// only loads libmoltra.so (this program, which links it, started with "--only-load")

std::string self_path() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

void BM_CallProcess(benchmark::State& state) {
    const std::string db = empty_database("call.db");
    double library = 0, bare = 0;
    long peak = 0, bare_peak = 0;
    for (auto _ : state) {
        bench::Run call = bench::run_process({MOLTRA_BIN, "call", "IGUALAR:SIGNO@Fsd", "2", "-3", "--db", db});
        state.SetIterationTime(call.seconds);
        library += call.seconds;
        peak = std::max(peak, call.peak_kib);
        bench::Run only = bench::run_process({self_path(), "--only-load"});
        bare += only.seconds;
        bare_peak = std::max(bare_peak, only.peak_kib);
    }
    report(state, library, bare, "bare_ms", 1e3);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["bare_peak_MiB"] = static_cast<double>(bare_peak) / 1024;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Insert)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_ReadAll)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_ContainsSearch)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_CallProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

// "--only-load": the process that loads libmoltra.so (this program links it) and ends.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--only-load") == 0) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
