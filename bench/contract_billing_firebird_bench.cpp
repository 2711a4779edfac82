// Contracts billed per second by the billing engine on a Firebird server, over a history of 10^4,
// 10^5 and 10^6 generated vouchers, beside the bare client API (libfbclient) doing the same reads and
// writes with statements prepared once, one transaction a contract, in the same iterations: the
// typical and the heavy contract of bench/support/contract_billing.h. The time reported is the
// engine's; the counters give each side's contracts a second, the ratio and each side's statements.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_contract_billing_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database a size per run (about a
// minute for 10^5 vouchers, nine for 10^6; --benchmark_filter='vouchers:1000?00/' leaves 10^6 out).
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
        const auto branch = [](const char* whose, const char* voucher) {
            return std::string("COALESCE((SELECT MAX(I.ID_TRANS) FROM CBTES_ITEMS I WHERE ") + whose +
                   " AND I.ID_PRODUCTO = ? AND I.FECHA_QA >= ? AND I.FECHA_QA < ? AND EXISTS (SELECT 1 FROM CBTES C "
                   "WHERE C.ID_TRANS = I.ID_TRANS" + voucher +
                   " AND COALESCE(C.ID_ESTADO_CBTE, 0) <> 3) PLAN (I INDEX (CBTI_PORCLIENTE_PRODUCTO))), 0)";
        };
        run("SELECT MAXVALUE(" + branch("I.ID_CLIENTE = ?", "") + ", " + branch("I.ID_CLIENTE = 0", " AND C.ID_CLIENTE + 0 = ?") +
                ", " + branch("I.ID_CLIENTE IS NULL", " AND C.ID_CLIENTE + 0 = ?") + ") FROM RDB$DATABASE",
            {bench::integer(client), bench::text(product), bench::text(from), bench::text(next), bench::text(product),
             bench::text(from), bench::text(next), bench::integer(client), bench::text(product), bench::text(from),
             bench::text(next), bench::integer(client)});
    }

    std::string highest_number_sql() const override {
        return "SELECT FIRST 1 COMPROBANTE_NRO FROM CBTES WHERE ID_TIPO_CBTE = 'FB' AND ID_SUCURSAL = 1 AND COMPROBANTE_NRO "
               "IS NOT NULL ORDER BY ID_TIPO_CBTE DESC, ID_SUCURSAL DESC, COMPROBANTE_NRO DESC";
    }

private:
    bench::FirebirdBare bare_;
    std::map<std::string, std::unique_ptr<bench::FirebirdBare::Statement>> kept_;
    std::vector<std::string> texts_;
    std::vector<bool> nulls_;
};

// The size's database: made and filled at its first benchmark and dropped when the next size's is
// made (the benchmarks of a size run together), or as main ends, before the exit handlers: dropped
// by a static's destructor, the client library failed inside its attachment. One at a time: each
// configures itself as every thread's database and gives back the one before as it goes.
long g_size = 0;
std::unique_ptr<FirebirdTempDb> g_database;

FirebirdTempDb& database(long vouchers) {
    long& size = g_size;
    std::unique_ptr<FirebirdTempDb>& db = g_database;
    if (!db || size != vouchers) {
        db.reset();
        db = std::make_unique<FirebirdTempDb>([vouchers](db::Connection& c) {
            datos::create_schema(c);
            bench::fill_billing_history(c, vouchers);
        });
        size = vouchers;
        // A server plans from each index's statistics, which it works out only as the index is
        // made: on a database filled after its schema they say nothing until worked out again,
        // as a maintained installation's are.
        bench::FirebirdBare bare(db->settings());
        std::vector<std::string> indexes;
        bench::FirebirdBare::Statement user_indexes(
            bare, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        user_indexes.run({}, nullptr, [&](const bench::FirebirdBare::Statement& row) { indexes.push_back(row.cell(0)); });
        bare.write([&] {
            for (const std::string& index : indexes) bench::FirebirdBare::Statement(bare, ("SET STATISTICS INDEX " + index).c_str()).run();
        });
    }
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

// Each size's two contracts together, so that its database is filled once.
BENCHMARK_CAPTURE(BM_Bill, typical, bench::kTypicalContract, false)
    ->Arg(10'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_Bill, heavy, bench::kHeavyContract, true)
    ->Arg(10'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_Bill, typical, bench::kTypicalContract, false)
    ->Arg(100'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_Bill, heavy, bench::kHeavyContract, true)
    ->Arg(100'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_Bill, typical, bench::kTypicalContract, false)
    ->Arg(1'000'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_Bill, heavy, bench::kHeavyContract, true)
    ->Arg(1'000'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    const int rc = bench::run_firebird_benchmarks(argc, argv);
    g_database.reset();
    return rc;
}
