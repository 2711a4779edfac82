// The voucher export's writer over 10⁶ item rows beside the sqlite3 shell's CSV output of the
// same query: the engine reads the items with the reader the window uses (the statement it
// builds for Cbtes_Items, here without a condition) and writes the export's 24 columns per row; the
// shell runs that same statement in `.mode csv` into a file. The time reported is the export's;
// the counters give the shell's time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   build-bench/bench_voucher_export_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/export_items.h"
#include "bench/support/process.h"
#include "core/services/parameters.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"

namespace {

void BM_ExportMillionItems(benchmark::State& state) {
    const std::string path = bench::generated_database("voucher_export_1000000.db", bench::fill_export_items);
    db::Settings s;
    s.sqlite_path = path;
    datos::use_declared_schema(s);
    db::configure(s);
    db::close_thread_connection();
    for (const char* p : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"}) core::set_parameter(p, p == std::string("Idioma") ? "0" : "");
    const bench::FirstVoucher voucher;
    const std::string ours = bench::scratch_folder() + "/Cbte.csv";
    const std::string shells = bench::scratch_folder() + "/shell.csv";
    const std::string sql = "SELECT " + core::ZorvoFile::column_list(Cbtes_Items.prototype()) + " FROM Cbtes_Items";
    double export_time = 0, shell_time = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        const bench::ExportRun r = bench::export_every_item(ours, voucher.description);
        if (!r.error.empty()) state.SkipWithError(r.error.c_str());
        const double took = r.seconds;
        lines = r.lines;
        const bench::Run shell = bench::run_process({"/usr/bin/sqlite3", "-readonly", "-cmd", ".mode csv", "-cmd",
                                                     ".output " + shells, path, sql});
        export_time += took;
        shell_time += shell.seconds;
        state.SetIterationTime(took);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["shell_ms"] = shell_time * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = export_time / shell_time;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(ours)) / 1e6;
}
BENCHMARK(BM_ExportMillionItems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
