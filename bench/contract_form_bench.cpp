// The contract form (CONTRATOS:FICHA) on a contract of 50 lines, each of its own product priced by
// its price list, beside the bare statements of the same rows on the SQLite C API in the same run:
//   - opening it to change the contract, until the window waits for its first input, beside the
//     bare reads: the contract, and its 50 lines with their product, VAT rate and list price, in
//     one prepared statement;
//   - saving a change of its observation with "Aceptar", from the press until the window closed,
//     beside the bare write of the same change in one transaction.
// The time reported is the form's; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_contract_form_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "outside/db/connection.h"

#include "bench/support/contract_form.h"
#include "bench/support/tables.h"

namespace {

class SqliteBare final : public bench::ContractFormBare {
public:
    explicit SqliteBare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READWRITE)) {
        sqlite3_busy_timeout(db_, 5000);
        header_ = prepare("SELECT * FROM Contratos WHERE ID_CONTRATO = ?");
        lines_ = prepare("SELECT L.*, P.DESCRIPCION_DETALLADA, P.ID_IVA, P.PRECIO_GRAVADO, V.PORC1, I.PRECIO "
                         "FROM Contratos_Prod L LEFT JOIN Productos P ON P.ID_PRODUCTO = L.ID_PRODUCTO "
                         "LEFT JOIN PRODUCTOS_TASAIVA V ON V.ID_IVA = P.ID_IVA "
                         "LEFT JOIN Prod_Listas_Precios_Items I ON I.ID_LISTA_PRECIO = 1 AND I.ID_PRODUCTO = L.ID_PRODUCTO "
                         "WHERE L.ID_CONTRATO = ? ORDER BY L.ID_CONTRATO, L.ITEM");
        begin_ = prepare("BEGIN IMMEDIATE");
        update_ = prepare("UPDATE Contratos SET OBSERVACION = ? WHERE ID_CONTRATO = ?");
        commit_ = prepare("COMMIT");
        check_ = prepare("SELECT OBSERVACION FROM Contratos WHERE ID_CONTRATO = 1");
    }
    ~SqliteBare() override {
        for (sqlite3_stmt* st : {header_, lines_, begin_, update_, commit_, check_}) sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    int read() override {
        int rows = 0;
        for (sqlite3_stmt* st : {header_, lines_}) {
            sqlite3_bind_int(st, 1, 1);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                ++rows;
            }
            sqlite3_reset(st);
        }
        return rows;
    }
    bool write(const std::string& text) override {
        bool ok = step(begin_);
        sqlite3_bind_text(update_, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update_, 2, 1);
        ok = ok && step(update_) && sqlite3_changes(db_) == 1;
        return step(commit_) && ok;
    }
    std::string stored() override {
        std::string text;
        if (sqlite3_step(check_) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(check_, 0));
        sqlite3_reset(check_);
        return text;
    }
    std::string error() override { return sqlite3_errmsg(db_); }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
        return st;
    }
    static bool step(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    sqlite3* db_;
    sqlite3_stmt *header_ = nullptr, *lines_ = nullptr, *begin_ = nullptr, *update_ = nullptr, *commit_ = nullptr,
                 *check_ = nullptr;
};

std::string prepare() {
    const std::string path = bench::generated_database("contract_form_50_lines.db", bench::fill_contract_of_50_lines);
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    bench::set_up_contract_form();
    return path;
}

void BM_OpenAContractOf50Lines(benchmark::State& state) {
    SqliteBare bare(prepare());
    bench::time_contract_opening(state, bare);
}

BENCHMARK(BM_OpenAContractOf50Lines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SaveAChangeOfAContractOf50Lines(benchmark::State& state) {
    SqliteBare bare(prepare());
    bench::time_contract_save(state, bare);
}

BENCHMARK(BM_SaveAChangeOfAContractOf50Lines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
