// The voucher export's writer over 10⁶ item rows of a Firebird server, beside Firebird's shell
// (isql-fb) writing the same statement's rows to a file and the bare client API reading them and
// writing each row's cells as a ";"-separated line: the engine reads the items with the reader
// the window uses (the statement it builds for Cbtes_Items, here without a condition) and writes
// the export's 24 columns per row. The time reported is the export's; the counters give the
// shell's and the bare program's times and the ratios to each.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   build-bench/bench_voucher_export_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/export_items.h"
#include "bench/support/firebird_page.h"
#include "bench/support/process.h"
#include "core/services/parameters.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/table.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::FirebirdBare;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_ExportMillionItemsFromFirebird(benchmark::State& state) {
    FirebirdTempDb& db = bench::filled_database(bench::fill_export_items);
    for (const char* p : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"}) core::set_parameter(p, p == std::string("Idioma") ? "0" : "");
    const bench::FirstVoucher voucher;
    const std::string ours = bench::scratch_folder() + "/Cbte-firebird.csv";
    const std::string bares = bench::scratch_folder() + "/bare-firebird.csv";
    const std::string sql = "SELECT " + core::ZorvoFile::column_list(Cbtes_Items.prototype()) + " FROM Cbtes_Items";
    FirebirdBare bare(db.settings());
    FirebirdBare::Statement items(bare, sql.c_str());
    // Firebird's shell writes the same statement's rows to a file, in its own columns.
    const bench::FirebirdShell isql = bench::firebird_shell(db);
    const std::string shells = bench::scratch_folder() + "/shell-firebird.txt";
    const std::string script = bench::scratch_folder() + "/export-firebird.sql";
    std::ofstream(script) << "SET HEADING OFF;\nOUTPUT " << shells << ";\n" << sql << ";\nOUTPUT;\n";
    double export_time = 0, bare_time = 0, shell_time = 0;
    std::size_t lines = 0;
    int bare_lines = 0;
    for (auto _ : state) {
        const bench::ExportRun r = bench::export_every_item(ours, voucher.description);
        if (!r.error.empty()) state.SkipWithError(r.error.c_str());
        const double took = r.seconds;
        lines = r.lines;

        const auto t0 = Clock::now();
        std::FILE* out = std::fopen(bares.c_str(), "wb");
        std::string line;
        bare_lines = items.run({}, nullptr, [&](const FirebirdBare::Statement& st) {
            line.clear();
            for (int i = 0; i < st.columns(); ++i) (line += st.cell(i)) += ';';
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
        });
        std::fclose(out);
        bare_time += seconds(t0);
        shell_time += bench::run_process({"/usr/bin/isql-fb", "-q", "-i", script, isql.database}, isql.env).seconds;
        export_time += took;
        state.SetIterationTime(took);
    }
    if (static_cast<long>(lines) != bench::kExportVouchers * bench::kExportItems || bare_lines != static_cast<int>(lines))
        state.SkipWithError("not every item was written");
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bare_ms"] = bare_time * 1e3 / static_cast<double>(state.iterations());
    state.counters["shell_ms"] = shell_time * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = export_time / shell_time;
    state.counters["bare_ratio"] = export_time / bare_time;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(ours)) / 1e6;
    // The shell's columns take gigabytes: none of the files is kept.
    for (const std::string* file : {&ours, &bares, &shells, &script}) std::filesystem::remove(*file);
}
BENCHMARK(BM_ExportMillionItemsFromFirebird)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
