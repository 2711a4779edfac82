// The voucher operations beside the bare statements they send: deleting an annulled voucher with
// 20 items, its applications and its ledger lines, and a state change of 1,000 vouchers marked in
// tag set 300 (each voucher its own transaction, as each must stand or fall alone), on a scratch
// SQLite file. The bare side (bench/support/voucher_operations.h) sends the same statements on
// the same connection inside one transaction per voucher. The time reported is the operation's;
// the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_voucher_operations_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "outside/datos/table.h"
#include "outside/db/connection.h"

#include "bench/support/tables.h"
#include "bench/support/voucher_operations.h"

namespace {

void use_scratch_database(const std::string& name) {
    db::Settings s;
    s.sqlite_path = bench::scratch_folder() + "/" + name;
    std::remove(s.sqlite_path.c_str());
    datos::use_declared_schema(s);
    db::configure(s);
    db::close_thread_connection();
    bench::set_up_voucher_operations();
}

void BM_DeleteVoucher(benchmark::State& state) {
    use_scratch_database("voucher_delete.db");
    bench::time_delete_voucher(state);
}

void BM_StateChangeOfMarked(benchmark::State& state) {
    use_scratch_database("voucher_states.db");
    bench::time_state_change_of_marked(state);
}

BENCHMARK(BM_DeleteVoucher)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_StateChangeOfMarked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
