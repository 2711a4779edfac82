// The outgoing voucher-type picker with the current user's rights over 500 types and 300 users of
// a Firebird server, side by side with the bare client API running the query that shows the same
// page with the same rights: opening until the first page shows, and a page down. The counters
// give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_voucher_type_picker_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "outside/datos/table.h"
#include "testing/firebird_db.h"
#include "vouchers/pickers/voucher_types.h"

#include "bench/support/firebird_page.h"
#include "bench/support/picker_step.h"
#include "bench/support/voucher_types.h"

namespace {

using bench::FirebirdBare;
using bench::kVoucherUser;

int page(FirebirdBare& b, const std::string& tail, const std::vector<std::string>& texts,
         std::vector<std::string>* last = nullptr) {
    const std::string sql = "SELECT FIRST " + std::to_string(bench::kPageRows) + " " + bench::kVoucherTypePage + tail;
    return b.page(sql.c_str(), texts, last);
}

// The run's database: made and filled at the first benchmark, dropped at exit.
FirebirdTempDb& database() {
    return bench::filled_database([](db::Connection& c) { bench::fill_voucher_types(c); });
}

void run_step(benchmark::State& state, const bench::PickerStep& step, const std::function<int(FirebirdBare&)>& bare) {
    FirebirdTempDb& db = database();
    bench::set_up_voucher_type_picker();
    FirebirdBare b(db.settings());
    bench::time_picker_step(state, step, [&] { return bare(b); }, Cbtes_Tipos_EgrElegir);
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, bench::kVoucherTypeOpen,
             [](FirebirdBare& b) { return page(b, bench::kVoucherTypeOrder, {std::to_string(kVoucherUser)}); });
}

// The page after the first, from the first page's last row (Firebird 3 compares no row values).
void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, bench::kVoucherTypePageDown, [&after](FirebirdBare& b) {
        if (after.empty()) {
            std::vector<std::string> last;
            page(b, bench::kVoucherTypeOrder, {std::to_string(kVoucherUser)}, &last);
            after = {std::to_string(kVoucherUser), last.at(1), last.at(1), last.at(0)};
        }
        return page(b,
                    "AND A.DESCRIPCION >= ? AND (A.DESCRIPCION > ? OR A.ID_TIPO_CBTE > ?) " +
                        std::string(bench::kVoucherTypeOrder),
                    after);
    });
}

BENCHMARK(BM_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_PageDown)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
