// PRODUC:PRECIO over 100,000 lines of a Firebird server, one per generated product, each priced by
// its row of a price list in the national currency, beside the bare client API running the two
// look-ups a line needs (the product with its VAT rate, the list row with the list's
// instalments), each prepared once. The time reported is the service's for all the lines; the
// counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_product_price_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "outside/runtime/date_time.h"
#include "products/services/pricing.h"
#include "testing/firebird_db.h"

#include "bench/support/firebird_page.h"
#include "bench/support/priced_products.h"

namespace {

using bench::FirebirdBare;
constexpr long kLines = bench::kPricedLines;

FirebirdTempDb& database() {
    return bench::filled_database([](db::Connection& c) { bench::fill_priced_products(c, kLines); });
}

void BM_PriceOneHundredThousandLines(benchmark::State& state) {
    FirebirdTempDb& db = database();
    core::set_parameter("Moneda_Nacional", "PES");
    const rt::Date day = rt::today();
    FirebirdBare bare(db.settings());
    FirebirdBare::Statement product(bare, bench::kBareProductSql);
    FirebirdBare::Statement item(bare, bench::kBareItemSql);
    const std::string next = rt::date_to_iso(day + 1), today = rt::date_to_iso(day);

    double bare_us = 0;
    long priced = 0, found = 0;
    for (auto _ : state) {
        priced += bench::price_lines(kLines, day);
        state.PauseTiming();
        const auto from = std::chrono::steady_clock::now();
        for (long n = 1; n <= kLines; ++n) {
            const std::string code = bench::code(n);
            found += product.run({code});
            found += item.run({code, next, today});
        }
        bare_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
        state.ResumeTiming();
    }
    const long iterations = static_cast<long>(state.iterations());
    if (priced != kLines * iterations) state.SkipWithError("a line was not priced");
    if (found != 2 * kLines * iterations) state.SkipWithError("a bare look-up found nothing");
    state.counters["bare_us"] = bare_us / static_cast<double>(iterations);
    state.counters["lines"] = static_cast<double>(kLines);
}

}  // namespace

BENCHMARK(BM_PriceOneHundredThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
