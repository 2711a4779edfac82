// The voucher export's writer over 10⁶ item rows beside the sqlite3 shell's CSV output of the
// same query: the engine reads the items with the reader the window uses (the statement it
// builds for Cbtes_Items, here without a condition) and writes the export's 24 columns per row; the
// shell runs that same statement in `.mode csv` into a file. The time reported is the export's;
// the counters give the shell's time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   build-bench/bench_voucher_export_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/process.h"
#include "bench/support/tables.h"
#include "core/services/parameters.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/db/connection.h"
#include "vouchers/csv/exportar_csv.h"
#include "vouchers/operations/engine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kVouchers = 100000;
constexpr int kItems = 10;

void fill(db::Connection& c) {
    c.begin();
    c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, LETRA) VALUES ('FA', 'Factura A', 'A')");
    c.execute("INSERT INTO Empresas_Suc (ID_SUCURSAL, SUCURSAL_NRO, DESCRIPCION) VALUES (1, 7, 'Central')");
    for (long v = 1; v <= kVouchers; ++v) {
        const std::int64_t id = v;
        c.execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, ID_SUCURSAL, COMPROBANTE_NRO, ID_CLIENTE, FECHA, DESTINATARIO, "
                  "IMP_TOTAL, SALDO) VALUES (?, 'FA', 1, ?, ?, '2024-03-05', ?, 1234.50, 1234.50)",
                  {id, id, id % 5000 + 1, bench::description(v)});
        for (int i = 1; i <= kItems; ++i)
            c.execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, DESCRIPCION_PRODUCTO, CANTIDAD, LOTE, FECHA_VENC, "
                      "PRECIO_GRAV, PORC_IVA, IMP_IVA, IMP_GRAVADO, IMP_EXENTO, BONIF, IMP_FINAL) VALUES (?, ?, ?, ?, 2, "
                      "'L-24', '2024-12-31', 1234.56789, 21, 518.49, 2469.14, 0, 5, 2987.63)",
                      {id, std::int64_t{i}, bench::code(i), bench::description(v * kItems + i)});
    }
    c.commit();
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_ExportMillionItems(benchmark::State& state) {
    const std::string path = bench::generated_database("voucher_export_1000000.db", fill);
    db::Settings s;
    s.sqlite_path = path;
    datos::use_declared_schema(s);
    db::configure(s);
    db::close_thread_connection();
    for (const char* p : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"}) core::set_parameter(p, p == std::string("Idioma") ? "0" : "");
    // The voucher columns as the window leaves them after reading voucher 1.
    Access_Cbtes.Open();
    CBT.ID_TRANS = 1;
    Access_Cbtes.TryFetch(CBT_PORCOD);
    Access_Cbtes_Tipos.Open();
    CBTT.ID_TIPO_CBTE = std::string("FA");
    Access_Cbtes_Tipos.TryFetch(CBTT_PORID);
    Access_Empresas_Suc.Open();
    SUC.ID_SUCURSAL = std::int16_t{1};
    Access_Empresas_Suc.TryFetch(SUC_PORID);
    const std::string description = "FA 00000001";
    const std::string ours = bench::scratch_folder() + "/Cbte.csv";
    const std::string shells = bench::scratch_folder() + "/shell.csv";
    const std::string sql = "SELECT " + core::ZorvoFile::column_list(Cbtes_Items.prototype()) + " FROM Cbtes_Items";
    double export_time = 0, shell_time = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        vouchers::ExportarCsv w;
        if (w.Init(ours, ";", "", "\"", "", 1, 1) != 0) state.SkipWithError(w.error().c_str());
        vouchers::add_export_columns(w, description);
        const vouchers::ExportResult r = vouchers::export_items(w, "", {});
        if (!r.done || w.Close() != 0) state.SkipWithError((r.error + w.error()).c_str());
        const double took = seconds(t0);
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
    Access_Empresas_Suc.Close();
    Access_Cbtes_Tipos.Close();
    Access_Cbtes.Close();
}
BENCHMARK(BM_ExportMillionItems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
