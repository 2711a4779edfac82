// PRODUC:PRECIO over 100,000 lines, one per generated product, each priced by its row of a price
// list in the national currency, beside the bare look-ups it needs for the same line (the product
// with its VAT rate, the list row with the list's instalments) prepared once on the SQLite C API.
// The time reported is the service's for all the lines; the counters give the bare time and the
// ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_product_price_bench
//
// The database is generated once under $TMPDIR/moltra-bench and kept for later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "bench/support/priced_products.h"
#include "bench/support/tables.h"
#include "core/services/parameters.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "products/services/pricing.h"

namespace {

constexpr long kLines = bench::kPricedLines;

std::string priced_products() {
    return bench::generated_database("product_prices_" + std::to_string(kLines) + ".db",
                                     [](db::Connection& c) { bench::fill_priced_products(c, kLines); });
}

void BM_PriceOneHundredThousandLines(benchmark::State& state) {
    const std::string path = priced_products();
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    core::set_parameter("Moneda_Nacional", "PES");
    const rt::Date day = rt::today();

    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* product = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(bare, bench::kBareProductSql, -1, &product, nullptr);
    sqlite3_prepare_v2(bare, bench::kBareItemSql, -1, &item, nullptr);
    const std::string next = rt::date_to_iso(day + 1), today = rt::date_to_iso(day);
    auto step_once = [](sqlite3_stmt* st) {
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        sqlite3_reset(st);
    };
    auto bare_lines = [&] {
        for (long n = 1; n <= kLines; ++n) {
            const std::string code = bench::code(n);
            sqlite3_bind_text(product, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            step_once(product);
            sqlite3_bind_text(item, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 2, next.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 3, today.c_str(), -1, SQLITE_TRANSIENT);
            step_once(item);
        }
    };

    double bare_us = 0;
    long priced = 0;
    for (auto _ : state) {
        priced += bench::price_lines(kLines, day);
        state.PauseTiming();
        const auto from = std::chrono::steady_clock::now();
        bare_lines();
        bare_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
        state.ResumeTiming();
    }
    if (priced != kLines * static_cast<long>(state.iterations())) state.SkipWithError("a line was not priced");
    sqlite3_finalize(product);
    sqlite3_finalize(item);
    sqlite3_close(bare);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bare_us / iterations;
    state.counters["lines"] = static_cast<double>(kLines);
}

}  // namespace

BENCHMARK(BM_PriceOneHundredThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
