// The product picker with its stock columns ("Calcular Stock" ticked) over 100,000 products, each
// keeping stock with a few movements, beside the bare SQLite query that shows the same page with
// the same three stock figures in one statement: opening until the first page shows, and a page
// down. Each benchmark times the picker's step and the bare query in the same iterations; the
// counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_product_picker_bench
//
// The database is generated once under $TMPDIR/moltra-bench and kept for later runs.
// MOLTRA_BENCH_SQL=1 prints the statements the picker sent in each benchmark's last iteration.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "outside/db/connection.h"

#include "bench/support/stocked_products.h"
#include "bench/support/tables.h"

namespace {

std::string stocked_products() {
    return bench::generated_database("product_stock_" + std::to_string(bench::kStockedProducts) + ".db",
                                     bench::fill_stocked_products);
}

class Bare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READONLY)) {}
    ~Bare() { sqlite3_close(db_); }

    // The page after `after` (empty: the first); the last row's code and description in `last`.
    int page(const std::vector<std::string>& after, int rows, std::vector<std::string>* last) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = bench::stocked_page(
            "SELECT", std::string(after.empty() ? "" : "AND (A.DESCRIPCION_DETALLADA, A.ID_PRODUCTO) > (?, ?) ") +
                          "ORDER BY A.DESCRIPCION_DETALLADA, A.ID_PRODUCTO LIMIT ?");
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
        int at = 0;
        for (const std::string* date : {&dates_.next_day, &dates_.next_day, &dates_.year_ago, &dates_.in_ninety})
            sqlite3_bind_text(st, ++at, date->c_str(), -1, SQLITE_TRANSIENT);
        if (!after.empty()) {
            sqlite3_bind_text(st, ++at, after[1].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, ++at, after[0].c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(st, ++at, rows);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++n;
            for (int i = 0; i < sqlite3_column_count(st); ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            if (last)
                *last = {reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(st, 1))};
        }
        sqlite3_finalize(st);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
    bench::StockDates dates_;
};

void run_step(benchmark::State& state, const bench::PickerStep& step, bool page_down) {
    const std::string path = stocked_products();
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    Bare bare(path);
    std::vector<std::string> first_last;
    bare.page({}, bench::kProductPageRows, &first_last);
    bench::time_stocked_picker(state, step, [&] {
        return bare.page(page_down ? first_last : std::vector<std::string>{}, bench::kProductPageRows, nullptr);
    });
}

void BM_OpenWithStock(benchmark::State& state) { run_step(state, bench::kProductOpen, false); }
void BM_PageDownWithStock(benchmark::State& state) { run_step(state, bench::kProductPageDown, true); }

BENCHMARK(BM_OpenWithStock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_PageDownWithStock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
