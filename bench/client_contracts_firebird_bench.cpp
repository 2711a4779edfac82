// The contracts of a client (CONTRATOS:CLI) for the head of a family group of ten clients with 50
// active cash contracts, the billing check on ("Val_Contr_Facturado" 1), over 300,000 generated
// vouchers of a Firebird server: the opening until the window waits for its first input, beside 50
// look-ups of the same voucher rows (the first voucher not annulled of each of the 50 contracts)
// with one statement prepared once on the bare client API. The time reported is the window's; the
// counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_client_contracts_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run (about
// two minutes).
#include <benchmark/benchmark.h>

#include <string>

#include "outside/datos/table.h"
#include "testing/firebird_db.h"

#include "bench/support/firebird_page.h"
#include "bench/support/group_contracts.h"

namespace {

using bench::FirebirdBare;

constexpr long kVouchers = 300'000;

// The run's database: made and filled at the first benchmark, dropped at exit.
FirebirdTempDb& database() {
    return bench::filled_database([](db::Connection& c) { bench::fill_group_book(c, kVouchers); });
}

void BM_OpenGroupHeadWithTheCheckOn(benchmark::State& state) {
    FirebirdTempDb& db = database();
    const std::int32_t head = bench::set_up_group_contracts();
    FirebirdBare bare(db.settings());
    FirebirdBare::Statement lookup(bare, "SELECT FIRST 1 K.Id_Trans FROM CBTES K INNER JOIN Contratos C ON "
                                         "C.Id_Contrato = K.Id_Contrato WHERE K.Id_Contrato = ? AND "
                                         "COALESCE(K.ID_ESTADO_CBTE, 0) <> 3 ORDER BY K.Id_Trans");
    bench::time_group_opening(state, head, [&] {
        int found = 0;
        for (int contract = 1; contract <= bench::kContracts; ++contract) found += lookup.run({std::to_string(contract)});
        return found;
    });
}

BENCHMARK(BM_OpenGroupHeadWithTheCheckOn)
    ->Arg(kVouchers)
    ->ArgName("vouchers")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
