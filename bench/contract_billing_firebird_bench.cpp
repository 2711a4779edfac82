// Contracts billed per second by the billing engine on a Firebird server, over a history of 10^4
// and 10^5 generated vouchers, beside the bare client API (libfbclient) doing the same reads and
// writes with statements prepared once, one transaction a contract, in the same iterations: the
// typical and the heavy contract of bench/support/contract_billing.h. The time reported is the
// engine's; the counters give each side's contracts a second, the ratio and each side's statements.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_contract_billing_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database a size per run (about a
// minute for 10^5 vouchers). 10^6 is left out: its fill takes the server about nine minutes.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "outside/datos/table.h"
#include "testing/firebird_db.h"

#include "bench/support/contract_billing.h"
#include "bench/support/firebird_page.h"

namespace {

class FirebirdBareHandle final : public bench::BareHandle {
public:
    explicit FirebirdBareHandle(const db::Settings& s) : bare_(s) {}
    void begin() override { bare_.begin_write(); }
    void commit() override { bare_.commit_write(); }
    std::vector<std::string> run(const std::string& sql, const bench::BareValues& values) override {
        std::unique_ptr<bench::FirebirdBare::Statement>& st = kept_[sql];
        if (!st) st = std::make_unique<bench::FirebirdBare::Statement>(bare_, sql.c_str());
        texts_.clear();
        nulls_.clear();
        for (const bench::BareValue& v : values) {
            texts_.push_back(v.text);
            nulls_.push_back(v.kind == bench::BareValue::Null);
        }
        std::vector<std::string> firsts;
        st->run(texts_, nullptr, [&](const bench::FirebirdBare::Statement& row) { firsts.push_back(row.cell(0)); }, &nulls_);
        ++statements;
        return firsts;
    }

    void billed_already(std::int64_t client, const std::string& product, const std::string& from,
                        const std::string& next) override {
        run("SELECT MAXVALUE(COALESCE((SELECT MAX(I.ID_TRANS) FROM CBTES_ITEMS I INNER JOIN CBTES C ON C.ID_TRANS = "
            "I.ID_TRANS WHERE I.ID_CLIENTE = ? AND I.ID_PRODUCTO = ? AND I.FECHA_QA >= ? AND I.FECHA_QA < ? AND "
            "COALESCE(C.ID_ESTADO_CBTE, 0) <> 3), 0), COALESCE((SELECT MAX(C.ID_TRANS) FROM CBTES C INNER JOIN CBTES_ITEMS I "
            "ON I.ID_TRANS = C.ID_TRANS WHERE C.ID_CLIENTE = ? AND COALESCE(I.ID_CLIENTE, 0) = 0 AND I.ID_PRODUCTO = ? AND "
            "I.FECHA_QA >= ? AND I.FECHA_QA < ? AND COALESCE(C.ID_ESTADO_CBTE, 0) <> 3), 0)) FROM RDB$DATABASE",
            {bench::integer(client), bench::text(product), bench::text(from), bench::text(next), bench::integer(client),
             bench::text(product), bench::text(from), bench::text(next)});
    }

private:
    bench::FirebirdBare bare_;
    std::map<std::string, std::unique_ptr<bench::FirebirdBare::Statement>> kept_;
    std::vector<std::string> texts_;
    std::vector<bool> nulls_;
};

// The size's database: made and filled at its first benchmark, dropped at exit.
FirebirdTempDb& database(long vouchers) {
    static std::map<long, std::unique_ptr<FirebirdTempDb>> made;
    std::unique_ptr<FirebirdTempDb>& db = made[vouchers];
    if (!db)
        db = std::make_unique<FirebirdTempDb>([vouchers](db::Connection& c) {
            datos::create_schema(c);
            bench::fill_billing_history(c, vouchers);
        });
    db::configure(db->settings());
    db::close_thread_connection();
    return *db;
}

void BM_Bill(benchmark::State& state, std::int32_t contract, bool heavy) {
    FirebirdTempDb& db = database(state.range(0));
    bench::set_up_billing();
    FirebirdBareHandle handle(db.settings());
    bench::time_billing(state, contract, heavy, handle);
}

BENCHMARK_CAPTURE(BM_Bill, typical, bench::kTypicalContract, false)
    ->Arg(10'000)->Arg(100'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_Bill, heavy, bench::kHeavyContract, true)
    ->Arg(10'000)->Arg(100'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
