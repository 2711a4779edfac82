// The tabbed client picker over a large book of clients, side by side with the bare SQLite query
// that shows the same page: opening until the first page shows, moving to the search tab "Código",
// typing a begins-with search on the first tab ("Por Descripción") and a page down. The working
// business unit holds 1 % or 50 % of the clients. Each benchmark times the picker's step and the
// bare query in the same iterations; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_client_picker_bench
//
// The databases are generated once per size under $TMPDIR/moltra-bench and kept for later runs.
// MOLTRA_BENCH_SQL=1 prints the statements the picker sent in each benchmark's last iteration.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "outside/db/connection.h"
#include "outside/db/translator.h"

#include "bench/support/client_list.h"
#include "bench/support/picker_step.h"
#include "bench/support/tables.h"

namespace {

using bench::kClientPageRows;

// Made once per size.
std::string clients(long rows) {
    return bench::generated_database("clientes_" + std::to_string(rows) + ".db",
                                     [rows](db::Connection& c) { bench::fill_clients(c, rows); });
}

// ---- The bare queries ----

// The restriction of the working unit, as the picker joins it.
constexpr const char* kRestricted = "WHERE A.ACTIVO = 1 AND IFNULL(A.Id_Unid_Negocio,'') IN (?) ";

class Bare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READONLY)) {}
    ~Bare() { sqlite3_close(db_); }

    // Prepares `tail` after the list's select, binds the texts and the page's size, steps through
    // the page; answers the rows read, the last one's name and id in `last` when asked.
    int page(const std::string& tail, const std::vector<std::string>& texts, std::vector<std::string>* last = nullptr) {
        return bench::step_page(bench::prepare_page(db_, std::string("SELECT ") + bench::kClientListFrom + tail, texts, kClientPageRows), last);
    }

private:
    sqlite3* db_ = nullptr;
};

// ---- The benchmarks ----

struct Step {
    bench::PickerStep picker;
    std::function<int(Bare&, const std::string& unit)> bare;
};

void run_step(benchmark::State& state, const Step& step) {
    const std::string path = clients(state.range(0));
    const std::string unit = bench::unit_of_share(state.range(1));
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();   // the next statement opens this size's file
    bench::set_up_client_picker(unit);
    Bare bare(path);
    const bool show = std::getenv("MOLTRA_BENCH_SQL") != nullptr;
    bench::time_picker_step(state, step.picker, [&] { return step.bare(bare, unit); }, [show] {
        Clientes_Elegir_Tabs();
        if (show) bench::print_statements();
    }, true, kClientPageRows);
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, {bench::kClientOpen, [](Bare& b, const std::string& unit) {
                         return b.page(std::string(kRestricted) + "ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE LIMIT ?", {unit});
                     }});
}

void BM_SwitchToCodeTab(benchmark::State& state) {
    run_step(state, {bench::kClientCodeTab, [](Bare& b, const std::string& unit) {
                         return b.page(std::string(kRestricted) + "ORDER BY A.ID_CLIENTE LIMIT ?", {unit});
                     }});
}

void BM_BeginsWithSearch(benchmark::State& state) {
    run_step(state, {bench::kClientBeginsWith,
                     [](Bare& b, const std::string& unit) {
                         return b.page(std::string(kRestricted) +
                                           "AND A.RAZON_SOCIAL >= ? ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE LIMIT ?",
                                       {unit, bench::kClientSearch});
                     }});
}

// The page after the first: the bare query goes on from the first page's last row, as a
// hand-written keyset query would.
void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, {bench::kClientPageDown,
                     [&after](Bare& b, const std::string& unit) {
                         if (after.empty())
                             b.page(std::string(kRestricted) + "ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE LIMIT ?", {unit},
                                    &after);
                         return b.page(std::string(kRestricted) +
                                           "AND (A.RAZON_SOCIAL, A.ID_CLIENTE) > (?, ?) "
                                           "ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE LIMIT ?",
                                       {unit, after.at(0), after.at(1)});
                     }});
}

// Size, then the share of the clients in the working unit (percent).
void sizes(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{100'000, 1'000'000}, {1, 50}})->ArgNames({"clients", "pct"});
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);
}

BENCHMARK(BM_OpenFirstPage)->Apply(sizes);
BENCHMARK(BM_SwitchToCodeTab)->Apply(sizes);
BENCHMARK(BM_BeginsWithSearch)->Apply(sizes);
BENCHMARK(BM_PageDown)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
