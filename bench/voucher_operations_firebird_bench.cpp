// The voucher operations on a Firebird server beside the bare statements they send: deleting an
// annulled voucher with 20 items, its applications and its ledger lines, and a state change of
// 1,000 vouchers marked in tag set 300 (each voucher its own transaction), as
// bench/voucher_operations_bench.cpp does on SQLite. The bare side (bench/support/
// voucher_operations.h) sends the same statements on the same connection inside one transaction
// per voucher. The time reported is the operation's; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_voucher_operations_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and makes a fresh database for each benchmark run.
#include <benchmark/benchmark.h>

#include "outside/datos/table.h"
#include "testing/firebird_db.h"

#include "bench/support/firebird_page.h"
#include "bench/support/voucher_operations.h"

namespace {

void BM_DeleteVoucher(benchmark::State& state) {
    FirebirdTempDb db(datos::create_schema);
    bench::set_up_voucher_operations();
    bench::time_delete_voucher(state);
}

void BM_StateChangeOfMarked(benchmark::State& state) {
    FirebirdTempDb db(datos::create_schema);
    bench::set_up_voucher_operations();
    bench::time_state_change_of_marked(state);
}

BENCHMARK(BM_DeleteVoucher)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_StateChangeOfMarked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
