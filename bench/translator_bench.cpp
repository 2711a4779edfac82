// Translation time against the length of the statement: it should grow linearly. Three shapes
// that each rewrite once per repetition: day arithmetic on GETDATE(), text concatenation with
// markers, and sub-queries with TOP. The bare comparison is the tokenizer alone over the same text.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_translator_bench
#include <benchmark/benchmark.h>

#include <string>

#include "outside/db/translator.h"
#include "outside/db/translator_tokens.h"

namespace {

std::string statement(const std::string& head, const std::string& item, long n, const std::string& tail) {
    std::string sql = head;
    for (long i = 0; i < n; ++i) sql += (i ? ", " : "") + item;
    return sql + tail;
}

void run(benchmark::State& state, const std::string& sql) {
    for (auto _ : state) benchmark::DoNotOptimize(db::translate_to_sqlite(sql));
    state.SetComplexityN(static_cast<long>(sql.size()));
    state.counters["chars"] = static_cast<double>(sql.size());
}

void BM_GetdateMinusOne(benchmark::State& state) {
    run(state, statement("SELECT ", "getdate()-1", state.range(0), " FROM t"));
}

void BM_TextConcatenation(benchmark::State& state) {
    run(state, statement("SELECT ", "'Nro: ' + a + ?", state.range(0), " FROM t"));
}

void BM_TopSubQueries(benchmark::State& state) {
    run(state, statement("SELECT ", "(SELECT TOP 1 b FROM u WHERE u.k = t.k ORDER BY c)", state.range(0), " FROM t"));
}

void BM_TokenizeOnly(benchmark::State& state) {
    std::string sql = statement("SELECT ", "getdate()-1", state.range(0), " FROM t");
    for (auto _ : state) benchmark::DoNotOptimize(db::sql::tokenize(sql));
    state.SetComplexityN(static_cast<long>(sql.size()));
}

BENCHMARK(BM_GetdateMinusOne)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);
BENCHMARK(BM_TextConcatenation)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);
BENCHMARK(BM_TopSubQueries)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_TokenizeOnly)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
