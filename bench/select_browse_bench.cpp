// The telephone-type picker over a large table, side by side with the bare SQLite query that shows
// the same page: opening until the first page shows, moving to tab 3 ("Por Código"), and typing a
// three-letter search on tab 1. Each benchmark times the picker's step (its reported time) and the
// bare query in the same iterations; the counters give the bare time and the ratio.
//
//   cmake -B build-bench -G Ninja -DMOLTRA_BENCH=ON && ninja -C build-bench bench_select_browse_bench
//   build-bench/bench_select_browse_bench
//
// The databases are generated once per size under $TMPDIR/moltra-bench and kept for later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "outside/db/connection.h"

#include "bench/support/picker_step.h"
#include "bench/support/select_browse.h"
#include "bench/support/tables.h"

namespace {

using bench::kPageRows;
constexpr const char* kSearch = bench::kTelephoneSearch;

// ---- The bare queries ----

class Bare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READONLY)) {}
    ~Bare() { sqlite3_close(db_); }

    // Prepares, binds, steps through the page; answers the rows read.
    int page(const char* sql, const std::vector<std::string>& texts = {}) {
        sqlite3_stmt* st = bench::prepare_page(db_, sql, texts, kPageRows);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++rows;
        }
        sqlite3_finalize(st);
        return rows;
    }

    // The cells of the last row of a page, as texts.
    std::vector<std::string> last_row(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
        sqlite3_bind_int(st, 1, kPageRows);
        std::vector<std::string> row;
        while (sqlite3_step(st) == SQLITE_ROW) {
            row.clear();
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        }
        sqlite3_finalize(st);
        return row;
    }

private:
    sqlite3* db_ = nullptr;
};

// ---- The benchmarks ----

struct Step {
    bench::PickerStep picker;
    std::function<int(Bare&)> bare;
};

void run_step(benchmark::State& state, const Step& step) {
    const std::string path = bench::telephone_types(state.range(0));
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();   // the next statement opens this size's file
    bench::set_up_telephone_picker();
    Bare bare(path);
    bench::time_picker_step(state, step.picker, [&] { return step.bare(bare); });
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, {bench::kTelephoneOpen, [](Bare& b) {
                         return b.page("SELECT ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS "
                                       "ORDER BY DESCRIPCION, ID_TIPO_TEL LIMIT ?");
                     }});
}

void BM_SwitchToTab3(benchmark::State& state) {
    run_step(state, {bench::kTelephoneTab3, [](Bare& b) {
                         return b.page("SELECT ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS ORDER BY ID_TIPO_TEL LIMIT ?");
                     }});
}

void BM_LocateOnTab1(benchmark::State& state) {
    run_step(state, {bench::kTelephoneLocate, [](Bare& b) {
                         return b.page("SELECT ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS WHERE DESCRIPCION LIKE ? "
                                       "ORDER BY DESCRIPCION, ID_TIPO_TEL LIMIT ?",
                                       {std::string(kSearch) + "%"});
                     }});
}

// The page after the first: the bare query goes on from the first page's last row, as a
// hand-written keyset query would.
void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, {bench::kTelephonePageDown, [&after](Bare& b) {
                         if (after.empty())
                             after = b.last_row("SELECT DESCRIPCION, ID_TIPO_TEL FROM TAB_TEL_TIPOS "
                                                "ORDER BY DESCRIPCION, ID_TIPO_TEL LIMIT ?");
                         return b.page("SELECT ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS WHERE (DESCRIPCION, "
                                       "ID_TIPO_TEL) > (?, ?) ORDER BY DESCRIPCION, ID_TIPO_TEL LIMIT ?",
                                       after);
                     }});
}

// The same search as a range of the index: what a hand-written query would send.
void BM_LocateOnTab1VersusRange(benchmark::State& state) {
    run_step(state, {bench::kTelephoneLocate, [](Bare& b) {
                         return b.page("SELECT ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS WHERE DESCRIPCION >= ? "
                                       "AND DESCRIPCION < ? ORDER BY DESCRIPCION, ID_TIPO_TEL LIMIT ?",
                                       {kSearch, std::string(kSearch) + "\xF4\x8F\xBF\xBF"});
                     }});
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_OpenFirstPage)->Apply(sizes);
BENCHMARK(BM_SwitchToTab3)->Apply(sizes);
BENCHMARK(BM_PageDown)->Apply(sizes);
BENCHMARK(BM_LocateOnTab1VersusRange)->Apply(sizes);
// The bare LIKE reads the index up to the first match: a fixed count keeps the run short.
BENCHMARK(BM_LocateOnTab1)->Apply(sizes)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
