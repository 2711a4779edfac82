// "Marcar Todos" of a tag multi-select over 100,000 telephone types of a Firebird server whose
// marks go into a table tag set, side by side with the bare client API inserting the same keys
// with one prepared statement in one transaction; and the count and a full walk of the set so
// made, beside the bare COUNT(*) and SELECT on the same rows. The reported time is the system's;
// the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_tag_browse_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "testing/firebird_db.h"

#include "bench/support/firebird_page.h"
#include "bench/support/tables.h"
#include "bench/support/tag_set.h"

namespace {

using bench::FirebirdBare;
using bench::kBareTagSet;

constexpr long kRows = 100'000;

// The run's database: made and filled at the first benchmark, dropped at exit.
FirebirdTempDb& database() {
    return bench::filled_database([](db::Connection& c) { bench::fill_telephone_types(c, kRows); });
}

class Bare final : public bench::TagSetBare {
public:
    explicit Bare(const db::Settings& s) : bare_(s) {}

    void insert(const std::vector<std::string>& keys) override {
        const std::string user = std::to_string(datos::current_user()), set = std::to_string(kBareTagSet);
        bare_.write([&] {
            FirebirdBare::Statement st(bare_, "INSERT INTO TAGFILEPOS_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) "
                                              "VALUES (?, ?, ?, ?, ?)");
            for (const std::string& k : keys) st.run({user, bench::tag_set_pc(), set, k, k});
        });
    }
    void clear_bare_set() override {
        bare_.write([&] { bare_.page("DELETE FROM TAGFILEPOS_ WHERE NRO_TAG = 9002"); });
    }
    long count(std::int32_t set) override {
        std::vector<std::string> last;
        bare_.page("SELECT COUNT(*) FROM TAGFILEPOS_ WHERE ID_USUARIO = ? AND PC = ? AND NRO_TAG = ?", owner(set), &last);
        return std::stol(last.at(0));
    }
    long walk(std::int32_t set) override {
        return bare_.page("SELECT CLAVE FROM TAGFILEPOS_ WHERE ID_USUARIO = ? AND PC = ? AND NRO_TAG = ? ORDER BY CLAVE",
                          owner(set));
    }

private:
    static std::vector<std::string> owner(std::int32_t set) {
        return {std::to_string(datos::current_user()), bench::tag_set_pc(), std::to_string(set)};
    }

    FirebirdBare bare_;
};

void BM_MarkAll(benchmark::State& state) {
    Bare bare(database().settings());
    bench::set_up_tag_browse();
    bench::time_mark_all(state, bare, kRows);
}

void BM_CountSet(benchmark::State& state) {
    Bare bare(database().settings());
    bench::set_up_tag_browse();
    bench::time_count(state, bare, kRows);
}

void BM_WalkSet(benchmark::State& state) {
    Bare bare(database().settings());
    bench::set_up_tag_browse();
    bench::time_walk(state, bare, kRows);
}

void steps(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_MarkAll)->Apply(steps);
BENCHMARK(BM_CountSet)->Apply(steps);
BENCHMARK(BM_WalkSet)->Apply(steps);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
