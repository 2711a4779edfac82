// The outgoing voucher-type picker with the current user's rights over 500 types and 300 users
// (a third of the types kept for 30 users each), side by side with the bare SQLite query that
// shows the same page with the same rights: opening until the first page shows, and a page down.
// The counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_voucher_type_picker_bench
//
// The database is generated once under $TMPDIR/moltra-bench and kept for later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "outside/db/connection.h"
#include "vouchers/pickers/voucher_types.h"

#include "bench/support/picker_step.h"
#include "bench/support/tables.h"
#include "bench/support/voucher_types.h"

namespace {

using bench::kVoucherUser;

class Bare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READONLY)) {}
    ~Bare() { sqlite3_close(db_); }

    int page(const std::string& tail, const std::vector<std::string>& texts, std::vector<std::string>* last = nullptr) {
        return bench::step_page(
            bench::prepare_page(db_, std::string("SELECT ") + bench::kVoucherTypePage + tail, texts, bench::kPageRows),
            last);
    }

private:
    sqlite3* db_ = nullptr;
};

void run_step(benchmark::State& state, const bench::PickerStep& step, const std::function<int(Bare&)>& bare) {
    const std::string path = bench::generated_database("cbtes_tipos_" + std::to_string(bench::kVoucherTypes) + ".db",
                                                       bench::fill_voucher_types);
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    bench::set_up_voucher_type_picker();
    Bare b(path);
    bench::time_picker_step(state, step, [&] { return bare(b); }, Cbtes_Tipos_EgrElegir, true);
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, bench::kVoucherTypeOpen, [](Bare& b) {
        return b.page(std::string(bench::kVoucherTypeOrder) + " LIMIT ?", {std::to_string(kVoucherUser)});
    });
}

void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, bench::kVoucherTypePageDown, [&after](Bare& b) {
        if (after.empty())
            b.page(std::string(bench::kVoucherTypeOrder) + " LIMIT ?", {std::to_string(kVoucherUser)}, &after);
        return b.page("AND (A.DESCRIPCION, A.ID_TIPO_CBTE) > (?, ?) " + std::string(bench::kVoucherTypeOrder) + " LIMIT ?",
                      {std::to_string(kVoucherUser), after.at(0), after.at(1)});
    });
}

BENCHMARK(BM_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_PageDown)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
