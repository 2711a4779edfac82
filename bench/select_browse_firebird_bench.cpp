// The telephone-type picker on 100,000 rows of a Firebird server, as bench/select_browse_bench.cpp
// runs it on SQLite, side by side with the bare client API running the query that shows the same
// page: opening until the first page shows, moving to tab 3 ("Por Código"), typing a three-letter
// search on tab 1 and a page down. Each benchmark times the picker's step and, in the same
// iterations, the bare query; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_select_browse_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/firebird_db.h"

#include "bench/support/firebird_page.h"
#include "bench/support/picker_step.h"
#include "bench/support/select_browse.h"
#include "bench/support/tables.h"

namespace {

using bench::FirebirdBare;

constexpr long kRows = 100'000;

// The run's database: made and filled at the first benchmark, dropped at exit.
FirebirdTempDb& database() {
    return bench::filled_database([](db::Connection& c) { bench::fill_telephone_types(c, kRows); });
}

void run_step(benchmark::State& state, const bench::PickerStep& step, const std::function<int(FirebirdBare&)>& bare_query) {
    FirebirdTempDb& db = database();
    bench::set_up_telephone_picker();
    FirebirdBare bare(db.settings());
    bench::time_picker_step(state, step, [&] { return bare_query(bare); });
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, bench::kTelephoneOpen, [](FirebirdBare& b) {
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS ORDER BY DESCRIPCION, ID_TIPO_TEL");
    });
}

void BM_SwitchToTab3(benchmark::State& state) {
    run_step(state, bench::kTelephoneTab3, [](FirebirdBare& b) {
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS ORDER BY ID_TIPO_TEL");
    });
}

void BM_LocateOnTab1(benchmark::State& state) {
    run_step(state, bench::kTelephoneLocate, [](FirebirdBare& b) {
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS WHERE DESCRIPCION STARTING WITH ? "
                      "ORDER BY DESCRIPCION, ID_TIPO_TEL",
                      {bench::kTelephoneSearch});
    });
}

// The page after the first: the bare query goes on from the first page's last row, as a
// hand-written keyset query would (Firebird 3 compares no row values).
void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, bench::kTelephonePageDown, [&after](FirebirdBare& b) {
        if (after.empty()) {
            std::vector<std::string> last;
            b.page("SELECT FIRST 12 DESCRIPCION, ID_TIPO_TEL FROM TAB_TEL_TIPOS ORDER BY DESCRIPCION, ID_TIPO_TEL", {},
                   &last);
            after = {last.at(0), last.at(0), last.at(1)};
        }
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS WHERE DESCRIPCION >= ? AND "
                      "(DESCRIPCION > ? OR ID_TIPO_TEL > ?) ORDER BY DESCRIPCION, ID_TIPO_TEL",
                      after);
    });
}

void steps(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}

BENCHMARK(BM_OpenFirstPage)->Apply(steps);
BENCHMARK(BM_SwitchToTab3)->Apply(steps);
BENCHMARK(BM_LocateOnTab1)->Apply(steps);
BENCHMARK(BM_PageDown)->Apply(steps);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
