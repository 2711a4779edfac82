// Contracts billed per second by the billing engine (contracts/billing, headless: Procesar, one
// transaction a contract) over a history of 10^4, 10^5 and 10^6 generated vouchers, beside the bare
// SQLite C API doing the same reads and writes with statements prepared once, one transaction a
// contract, in the same iterations: a typical contract (5 lines and 2 products of its type, a
// discount item: 8 items, 1 current-account row, 4 ledger lines) and a heavy one (a line of 12
// months split by month and the contracts of 5 referenced clients). The time reported is the
// engine's; the counters give the contracts a second of each side, the ratio and the statements a
// contract of each side.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_contract_billing_bench
//
// The databases are generated once per size under $TMPDIR/moltra-bench and kept for later runs
// (10^6 vouchers: about 1.8 GB and two minutes). MOLTRA_BENCH_SQL=1 prints the statements of the
// first contract each benchmark bills.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <string>

#include "outside/datos/table.h"
#include "outside/db/connection.h"

#include "bench/support/contract_billing.h"
#include "bench/support/tables.h"

namespace {

class SqliteBare final : public bench::BareHandle {
public:
    explicit SqliteBare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READWRITE)) {
        sqlite3_busy_timeout(db_, 5000);
    }
    ~SqliteBare() override {
        for (auto& [sql, st] : kept_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    void begin() override { run("BEGIN IMMEDIATE", {}), --statements; }
    void commit() override { run("COMMIT", {}), --statements; }
    std::vector<std::string> run(const std::string& sql, const bench::BareValues& values) override {
        sqlite3_stmt*& st = kept_[sql];
        if (!st && sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error("bare: " + std::string(sqlite3_errmsg(db_)) + ": " + sql);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bench::BareValue& v = values[i];
            const int n = static_cast<int>(i + 1);
            switch (v.kind) {
                case bench::BareValue::Null: sqlite3_bind_null(st, n); break;
                case bench::BareValue::Integer: sqlite3_bind_int64(st, n, std::stoll(v.text)); break;
                case bench::BareValue::Real: sqlite3_bind_double(st, n, std::stod(v.text)); break;
                case bench::BareValue::Text:
                    sqlite3_bind_text(st, n, v.text.c_str(), static_cast<int>(v.text.size()), SQLITE_STATIC);
                    break;
            }
        }
        std::vector<std::string> firsts;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 1; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            const unsigned char* first = sqlite3_column_text(st, 0);
            firsts.emplace_back(first ? reinterpret_cast<const char*>(first) : "0");
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) throw std::runtime_error("bare: " + std::string(sqlite3_errmsg(db_)) + ": " + sql);
        ++statements;
        return firsts;
    }

    void billed_already(std::int64_t client, const std::string& product, const std::string& from, const std::string&) override {
        run("SELECT MAX(IFNULL((SELECT MAX(I.ID_TRANS) FROM Cbtes_Items I INNER JOIN Cbtes C ON C.ID_TRANS = I.ID_TRANS "
            "WHERE I.ID_CLIENTE = ?1 AND I.ID_PRODUCTO = ?2 AND I.FECHA_QA >= substr(?3, 1, 7) AND "
            "I.FECHA_QA < date(substr(?4, 1, 7) || '-01', '+1 month') AND IFNULL(C.ID_ESTADO_CBTE, 0) <> 3), 0), "
            "IFNULL((SELECT MAX(C.ID_TRANS) FROM Cbtes C CROSS JOIN Cbtes_Items I ON I.ID_TRANS = C.ID_TRANS "
            "WHERE C.ID_CLIENTE = ?1 AND IFNULL(I.ID_CLIENTE, 0) = 0 AND +I.ID_PRODUCTO = ?2 AND "
            "substr(I.FECHA_QA, 1, 7) BETWEEN substr(?3, 1, 7) AND substr(?4, 1, 7) AND IFNULL(C.ID_ESTADO_CBTE, 0) <> 3), 0))",
            {bench::integer(client), bench::text(product), bench::text(from), bench::text(from)});
    }

    std::string highest_number_sql() const override {
        return "SELECT MAX(COMPROBANTE_NRO) FROM Cbtes WHERE ID_TIPO_CBTE = 'FB' AND ID_SUCURSAL = 1";
    }

private:
    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*> kept_;
};

void BM_Bill(benchmark::State& state, std::int32_t contract, bool heavy) {
    const long vouchers = state.range(0);
    const std::string path = bench::generated_database("billing_history_" + std::to_string(vouchers) + ".db",
                                                       [vouchers](db::Connection& c) { bench::fill_billing_history(c, vouchers); });
    db::Settings s;
    s.sqlite_path = path;
    datos::use_declared_schema(s);   // a file kept from an older schema is brought up to it, as an installation's
    db::configure(s);
    db::close_thread_connection();
    bench::set_up_billing();
    bench::forget_earlier_runs(db::thread_connection(), vouchers);
    SqliteBare handle(path);
    bench::time_billing(state, contract, heavy, handle);
}

BENCHMARK_CAPTURE(BM_Bill, typical, bench::kTypicalContract, false)
    ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_Bill, heavy, bench::kHeavyContract, true)
    ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->ArgName("vouchers")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
