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

#include <stdexcept>
#include <string>

#include "outside/db/connection.h"

#include "bench/support/group_contracts.h"
#include "bench/support/tables.h"

namespace {

void BM_OpenGroupHeadWithTheCheckOn(benchmark::State& state) {
    const long vouchers = state.range(0);
    const std::string path = bench::generated_database("contracts_vouchers_" + std::to_string(vouchers) + ".db",
                                                       [vouchers](db::Connection& c) { bench::fill_group_book(c, vouchers); });
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    const std::int32_t head = bench::set_up_group_contracts();

    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(bare,
                           "SELECT K.Id_Trans FROM CBTES K INNER JOIN Contratos C ON C.Id_Contrato = K.Id_Contrato "
                           "WHERE K.Id_Contrato = ? AND IFNULL(K.ID_ESTADO_CBTE, 0) <> 3 ORDER BY K.Id_Trans LIMIT 1",
                           -1, &lookup, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(bare));
    bench::time_group_opening(state, head, [&] {
        int found = 0;
        for (int contract = 1; contract <= bench::kContracts; ++contract) {
            sqlite3_bind_int(lookup, 1, contract);
            if (sqlite3_step(lookup) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_int64(lookup, 0));
                ++found;
            }
            sqlite3_reset(lookup);
        }
        return found;
    });
    sqlite3_finalize(lookup);
    sqlite3_close(bare);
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
