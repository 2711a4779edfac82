// What a process pays for starting: `moltra --version` and `moltra call IGUALAR:SIGNO@Fsd 2 -3` on
// an existing demo database, as whole processes, beside the sqlite3 shell's `select 1` on the same
// file in the same iterations; and the work a `moltra --version` does before main, counted, against
// the bounds docs/benchmarks.md gives. The call again on a database of a private Firebird server,
// beside Firebird's own shell (isql-fb) asking `select 1` of the same database.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_startup_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/firebird_page.h"
#include "bench/support/process.h"
#include "bench/support/tables.h"
#include "outside/datos/table.h"
#include "testing/firebird_db.h"

namespace {

namespace fs = std::filesystem;

// The bounds of docs/benchmarks.md for the work of `moltra --version` before main.
constexpr long kMaxAllocations = 400;
constexpr long kMaxInstructions = 5'500'000;

const char* const kShell = "/usr/bin/sqlite3";

// The demo database, made once by a call that names no file, as a person's first run makes it.
const std::string& demo_database() {
    static const std::string path = [] {
        const std::string home = (fs::path(bench::scratch_folder()) / "demo").string();
        bench::run_process({MOLTRA_BIN, "call", "IGUALAR:SIGNO@Fsd", "2", "-3"}, {"XDG_DATA_HOME=" + home});
        return (fs::path(home) / "moltra" / "moltra.db").string();
    }();
    return path;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& shell, long peak,
            long shell_peak) {
    state.counters["median_ms"] = median(ours) * 1e3;
    state.counters["shell_median_ms"] = median(shell) * 1e3;
    state.counters["ratio"] = median(ours) / median(shell);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["shell_peak_MiB"] = static_cast<double>(shell_peak) / 1024;
    state.counters["peak_ratio"] = static_cast<double>(peak) / static_cast<double>(shell_peak);
}

// The process, then the shell, in every iteration; the time reported is the process's.
void beside_the_shell(benchmark::State& state, std::vector<std::string> program) {
    const std::string db = demo_database();
    for (std::string& w : program)
        if (w == "DB") w = db;
    std::vector<double> ours, shell;
    long peak = 0, shell_peak = 0;
    for (auto _ : state) {
        const bench::Run run = bench::run_process(program);
        state.SetIterationTime(run.seconds);
        ours.push_back(run.seconds);
        peak = std::max(peak, run.peak_kib);
        const bench::Run bare = bench::run_process({kShell, db, "select 1"});
        shell.push_back(bare.seconds);
        shell_peak = std::max(shell_peak, bare.peak_kib);
    }
    report(state, ours, shell, peak, shell_peak);
}

BENCHMARK_CAPTURE(beside_the_shell, version, std::vector<std::string>{MOLTRA_BIN, "--version"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(beside_the_shell, call,
                  std::vector<std::string>{MOLTRA_BIN, "call", "IGUALAR:SIGNO@Fsd", "2", "-3", "--db", "DB"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The same call on a new database of the private server, schema made, beside isql-fb's
// `select 1 from rdb$database` on it; the login reaches both through the environment, never argv.
void beside_the_firebird_shell(benchmark::State& state) {
    if (std::string why = testing_firebird::unavailable(); !why.empty()) {
        state.SkipWithError(("no Firebird server: " + why).c_str());
        return;
    }
    static FirebirdTempDb db(datos::create_schema);
    db.connection();   // the schema is made at the first connection
    const std::string& url = db.url();
    const bench::FirebirdShell isql = bench::firebird_shell(db);
    const std::string script = (fs::path(bench::scratch_folder()) / "select1.sql").string();
    std::ofstream(script) << "select 1 from rdb$database;\n";
    const std::vector<std::string> ours_env = {"MOLTRA_FIREBIRD_SETTINGS=" + FirebirdTempDb::login_file()};
    std::vector<double> ours, shell;
    long peak = 0, shell_peak = 0;
    for (auto _ : state) {
        const bench::Run run =
            bench::run_process({MOLTRA_BIN, "call", "IGUALAR:SIGNO@Fsd", "2", "-3", "--db", url}, ours_env);
        state.SetIterationTime(run.seconds);
        ours.push_back(run.seconds);
        peak = std::max(peak, run.peak_kib);
        const bench::Run bare = bench::run_process({"/usr/bin/isql-fb", "-q", "-i", script, isql.database}, isql.env);
        shell.push_back(bare.seconds);
        shell_peak = std::max(shell_peak, bare.peak_kib);
    }
    report(state, ours, shell, peak, shell_peak);
}

BENCHMARK(beside_the_firebird_shell)->Name("beside_the_shell/call_firebird")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(30);

// Allocations (and their bytes) before main, counted by a preloaded allocator.
void allocations_before_main(const std::vector<std::string>& program, long& count, long& bytes) {
    const std::string out = (fs::path(bench::scratch_folder()) / "start_up_count.txt").string();
    fs::remove(out);
    bench::run_process(program, {"LD_PRELOAD=" MOLTRA_START_UP_COUNTER, "MOLTRA_START_UP_COUNT=" + out});
    std::ifstream in(out);
    in >> count >> bytes;
}

// Instructions before main, counted by callgrind (its first dump is made as main is entered); 0
// when valgrind is not installed. (The sqlite3 shell is stripped: callgrind cannot find its main.)
long instructions_before_main(const std::vector<std::string>& program) {
    if (access("/usr/bin/valgrind", X_OK) != 0) return 0;
    const std::string out = (fs::path(bench::scratch_folder()) / "start_up.callgrind").string();
    fs::remove(out + ".1");
    std::vector<std::string> words = {"/usr/bin/valgrind", "--tool=callgrind", "--dump-before=main",
                                      "--callgrind-out-file=" + out};
    words.insert(words.end(), program.begin(), program.end());
    bench::run_process(words);
    std::ifstream in(out + ".1");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("summary:", 0) == 0) return std::stol(line.substr(8));
    return 0;
}

void BM_WorkBeforeMain(benchmark::State& state) {
    const std::string db = demo_database();
    long allocations = 0, bytes = 0, shell_allocations = 0, shell_bytes = 0, instructions = 0;
    for (auto _ : state) {
        allocations_before_main({MOLTRA_BIN, "--version"}, allocations, bytes);
        allocations_before_main({kShell, db, "select 1"}, shell_allocations, shell_bytes);
        instructions = instructions_before_main({MOLTRA_BIN, "--version"});
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["alloc_KiB"] = static_cast<double>(bytes) / 1024;
    state.counters["shell_allocations"] = static_cast<double>(shell_allocations);
    state.counters["instructions"] = static_cast<double>(instructions);
    if (allocations > kMaxAllocations || instructions > kMaxInstructions)
        state.SkipWithError("the work before main is above its bound (docs/benchmarks.md)");
}

BENCHMARK(BM_WorkBeforeMain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
