// The contracts of a client (CONTRATOS:CLI) for the head of a family group of ten clients with 50
// active cash contracts, the billing check on ("Val_Contr_Facturado" 1), over a book of generated
// vouchers: the opening until the window waits for its first input, beside 50 bare prepared
// look-ups of the same voucher rows (the first voucher not annulled of each of the 50 contracts) on
// the SQLite C API. The time reported is the window's; the counters give the bare time and the
// ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_client_contracts_bench
//
// The databases are generated once per size under $TMPDIR/moltra-bench and kept for later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/tables.h"
#include "bench/support/timed_display.h"
#include "contracts/client_contracts.h"
#include "core/services/parameters.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "testing/data_generator.h"

namespace {

constexpr int kGroup = 10;        // clients of the group, its head first
constexpr int kContracts = 50;    // theirs, contracts 1 to 50

// The generated book, then a group of new clients holding contracts 1 to 50, and every voucher
// given a contract in turn (each contract has vouchers / contracts of them).
std::string book(long vouchers) {
    return bench::generated_database("contracts_vouchers_" + std::to_string(vouchers) + ".db", [vouchers](db::Connection& c) {
        testing_data::Volume v = testing_data::proportions(vouchers / 10);
        v.items = 0;
        testing_data::generate(c, v);
        const std::int64_t head = c.first_row("SELECT MAX(ID_CLIENTE) + 1 FROM Clientes")[0].integer();
        c.begin();
        for (int i = 0; i < kGroup; ++i)
            c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO, ID_CLIENTE_REF, ACTIVO) "
                      "VALUES (?, ?, ?, ?, 1)",
                      {head + i, "Grupo " + std::to_string(i), "G" + std::to_string(i), i == 0 ? std::int64_t{0} : head});
        c.execute("UPDATE Contratos SET ID_CLIENTE = ? + (ID_CONTRATO - 1) % ? WHERE ID_CONTRATO <= ?",
                  {head, std::int64_t{kGroup}, std::int64_t{kContracts}});
        c.execute("UPDATE Cbtes SET ID_CONTRATO = 1 + (ID_TRANS - 1) % ?", {v.contracts});
        c.commit();
    });
}

void BM_OpenGroupHeadWithTheCheckOn(benchmark::State& state) {
    const std::string path = book(state.range(0));
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    for (auto [name, value] : {std::pair{"Idioma", "0"}, {"LockTimeOut", ""}, {"Browse_Alto_Fila", ""},
                               {"Val_Contr_Facturado", "1"}, {"Val_Deuda_Desde", ""}, {"Cont_Permit_CliInac", "1"},
                               {"Generar_CRM_Turnos", "0"}, {"Contrato_Cuota_Agui", "0"}, {"Moneda_Nacional", "PES"}})
        core::set_parameter(name, value);
    const std::int32_t head =
        static_cast<std::int32_t>(db::thread_connection().first_row("SELECT MAX(ID_CLIENTE) - 9 FROM Clientes")[0].integer());
    UsuarioVar_Grabar(1, 0, "Contratos:Cli", "Loc:Agrupar_GF", "1");

    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(bare,
                       "SELECT K.Id_Trans FROM CBTES K INNER JOIN Contratos C ON C.Id_Contrato = K.Id_Contrato "
                       "WHERE K.Id_Contrato = ? AND IFNULL(K.ID_ESTADO_CBTE, 0) <> 3 ORDER BY K.Id_Trans LIMIT 1",
                       -1, &lookup, nullptr);
    auto look_up_all = [&] {
        int found = 0;
        for (int contract = 1; contract <= kContracts; ++contract) {
            sqlite3_bind_int(lookup, 1, contract);
            if (sqlite3_step(lookup) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_int64(lookup, 0));
                ++found;
            }
            sqlite3_reset(lookup);
        }
        return found;
    };

    double window_total = 0, bare_total = 0;
    for (auto _ : state) {
        bench::TimedDisplay display({{rt::Input::Press, "?Salir", {}, 0}});
        const auto start = bench::Clock::now();
        GlobalRequest = 0;
        Contratos_Cli(head);
        const double window = bench::seconds(start, display.waits.at(0));
        state.SetIterationTime(window);
        window_total += window;
        if (std::getenv("MOLTRA_BENCH_SQL")) {
            for (const db::LoggedStatement& st : db::thread_statement_log()) std::fprintf(stderr, "%s\n", st.sql.c_str());
            std::fprintf(stderr, "-- %zu statements\n", db::thread_statement_log().size());
        }
        db::thread_statement_log().clear();
        if (display.messages != 0) state.SkipWithError("a message box came up");

        look_up_all();   // untimed: the window's audit row has emptied the bare handle's cache
        const auto bare_start = bench::Clock::now();
        if (look_up_all() != kContracts) state.SkipWithError("a contract of the group has no voucher");
        bare_total += bench::seconds(bare_start, bench::Clock::now());
    }
    sqlite3_finalize(lookup);
    sqlite3_close(bare);
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? window_total / bare_total : 0;
}

BENCHMARK(BM_OpenGroupHeadWithTheCheckOn)
    ->Arg(300'000)
    ->Arg(3'000'000)
    ->ArgName("vouchers")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
