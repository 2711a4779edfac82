// The tabbed client picker on 100,000 generated clients of a Firebird server, side by side with the
// bare client API running the query that shows the same page: the opening, search tab "Código", a
// begins-with search on the first tab and a page down, with the working business unit holding 1 %
// or 50 % of the clients. The counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_client_picker_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client_selection/pickers/tabbed_picker.h"
#include "outside/datos/table.h"
#include "testing/firebird_db.h"

#include "bench/support/client_list.h"
#include "bench/support/firebird_page.h"
#include "bench/support/picker_step.h"

namespace {

using bench::FirebirdBare;

constexpr long kClients = 100'000;

// The restriction of the working unit, as the picker joins it on this server; the marker is given
// its type, which the server cannot take from the function.
constexpr const char* kRestricted = "WHERE A.ACTIVO = 1 AND COALESCE(A.Id_Unid_Negocio,'') IN (CAST(? AS VARCHAR(20))) ";

int page(FirebirdBare& b, const std::string& tail, const std::vector<std::string>& texts,
         std::vector<std::string>* last = nullptr) {
    const std::string sql = "SELECT FIRST " + std::to_string(bench::kClientPageRows) + " " + bench::kClientListFrom + tail;
    try {
        return b.page(sql.c_str(), texts, last);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(e.what()) + ": " + sql);
    }
}

// The run's database: made and filled at the first benchmark, dropped at exit.
FirebirdTempDb& database() {
    return bench::filled_database([](db::Connection& c) { bench::fill_clients(c, kClients); });
}

using Bare = std::function<int(FirebirdBare&, const std::string& unit)>;

void run_step(benchmark::State& state, const bench::PickerStep& step, const Bare& bare_query) {
    FirebirdTempDb& db = database();
    const std::string unit = bench::unit_of_share(state.range(0));
    bench::set_up_client_picker(unit);
    FirebirdBare bare(db.settings());
    bench::time_picker_step(state, step, [&] { return bare_query(bare, unit); }, Clientes_Elegir_Tabs, false,
                            bench::kClientPageRows);
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, bench::kClientOpen, [](FirebirdBare& b, const std::string& unit) {
        return page(b, std::string(kRestricted) + "ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE", {unit});
    });
}

void BM_SwitchToCodeTab(benchmark::State& state) {
    run_step(state, bench::kClientCodeTab, [](FirebirdBare& b, const std::string& unit) {
        return page(b, std::string(kRestricted) + "ORDER BY A.ID_CLIENTE", {unit});
    });
}

void BM_BeginsWithSearch(benchmark::State& state) {
    run_step(state, bench::kClientBeginsWith, [](FirebirdBare& b, const std::string& unit) {
        return page(b, std::string(kRestricted) + "AND A.RAZON_SOCIAL >= ? ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE",
                    {unit, bench::kClientSearch});
    });
}

// The page after the first, from the first page's last row (Firebird 3 compares no row values).
void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, bench::kClientPageDown, [&after](FirebirdBare& b, const std::string& unit) {
        if (after.empty()) {
            std::vector<std::string> last;
            page(b, std::string(kRestricted) + "ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE", {unit}, &last);
            // The id as a text: the bare reader gives texts only, and every name is "Socio <id>".
            const std::string& name = last.at(1);
            after = {unit, name, name, name.substr(name.rfind(' ') + 1)};
        }
        return page(b,
                    std::string(kRestricted) +
                        "AND A.RAZON_SOCIAL >= ? AND (A.RAZON_SOCIAL > ? OR A.ID_CLIENTE > ?) "
                        "ORDER BY A.RAZON_SOCIAL, A.ID_CLIENTE",
                    after);
    });
}

// The share of the clients in the working unit (percent).
void shares(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(50)->ArgName("pct")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);
}

BENCHMARK(BM_OpenFirstPage)->Apply(shares);
BENCHMARK(BM_SwitchToCodeTab)->Apply(shares);
BENCHMARK(BM_BeginsWithSearch)->Apply(shares);
BENCHMARK(BM_PageDown)->Apply(shares);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
