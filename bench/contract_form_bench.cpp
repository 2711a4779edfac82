// The contract form (CONTRATOS:FICHA) on a contract of 50 lines, each of its own product priced by
// its price list, beside the bare statements of the same rows on the SQLite C API in the same run:
//   - opening it to change the contract, until the window waits for its first input, beside the
//     bare reads of every row it shows (bench/support/contract_form.h: the contract with its
//     codes, its 50 lines with their product, VAT rate and list price in one statement, each
//     look-up row of the header, the type's products and the extra fields, each statement
//     prepared once), and beside the reads of the contract and its lines alone (the bare side of
//     the first figures);
//   - saving a change of its observation with "Aceptar", from the press until the window closed,
//     beside the bare reads and writes of the same save: the reads of its checks (the contract's
//     type; the period check of the 50 lines' products in one statement, the statement the
//     check's stand-in sends) and the write of the change with the contract's extra-field rows in
//     one transaction. `bare_write_us` is the earlier bare side: the write of the change alone.
// The time reported is the form's; the counters give the bare times and the ratios.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_contract_form_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "outside/db/connection.h"

#include "bench/support/contract_form.h"
#include "bench/support/tables.h"

namespace {

class SqliteBare final : public bench::ContractFormBare {
public:
    explicit SqliteBare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READWRITE)) {
        sqlite3_busy_timeout(db_, 5000);
        header_ = prepare("SELECT * FROM Contratos WHERE ID_CONTRATO = ?");
        shown_header_ = prepare(bench::kShownHeader.c_str());
        for (const char* sql : bench::kShownLookups) lookups_.push_back(prepare(sql));
        type_products_ = prepare(bench::kTypeProducts);
        extra_fields_ = prepare(bench::kExtraFields);
        lines_ = prepare("SELECT L.*, P.DESCRIPCION_DETALLADA, P.ID_IVA, P.PRECIO_GRAVADO, V.PORC1, I.PRECIO "
                         "FROM Contratos_Prod L LEFT JOIN Productos P ON P.ID_PRODUCTO = L.ID_PRODUCTO "
                         "LEFT JOIN PRODUCTOS_TASAIVA V ON V.ID_IVA = P.ID_IVA "
                         "LEFT JOIN Prod_Listas_Precios_Items I ON I.ID_LISTA_PRECIO = 1 AND I.ID_PRODUCTO = L.ID_PRODUCTO "
                         "WHERE L.ID_CONTRATO = ? ORDER BY L.ID_CONTRATO, L.ITEM");
        begin_ = prepare("BEGIN IMMEDIATE");
        update_ = prepare("UPDATE Contratos SET OBSERVACION = ? WHERE ID_CONTRATO = ?");
        commit_ = prepare("COMMIT");
        check_ = prepare("SELECT OBSERVACION FROM Contratos WHERE ID_CONTRATO = 1");
        type_ = prepare(bench::kBareTypeRead);
        period_ = prepare(bench::bare_period_read().c_str());
        extra_ = prepare("DELETE FROM XCAMPOS_VALORES WHERE ENTIDAD = 'CONTRATO' AND ID_ENTIDAD = ?");
    }
    ~SqliteBare() override {
        for (sqlite3_stmt* st : {header_, lines_, begin_, update_, commit_, check_, shown_header_, type_products_, extra_fields_,
                                 type_, period_, extra_})
            sqlite3_finalize(st);
        for (sqlite3_stmt* st : lookups_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    int read(bool shown_rows) override {
        int rows = 0;
        if (!shown_rows) {
            for (sqlite3_stmt* st : {header_, lines_}) {
                sqlite3_bind_int(st, 1, 1);
                rows += step_rows(st);
                sqlite3_reset(st);
            }
            return rows;
        }
        // The look-ups take the header's codes, as read.
        sqlite3_bind_int(shown_header_, 1, 1);
        if (sqlite3_step(shown_header_) != SQLITE_ROW) return sqlite3_reset(shown_header_), 0;
        ++rows;
        for (int c = 0; c < sqlite3_column_count(shown_header_); ++c) benchmark::DoNotOptimize(sqlite3_column_text(shown_header_, c));
        for (int i = 0; i < bench::kShownLookupCount; ++i) {
            sqlite3_stmt* st = lookups_[static_cast<std::size_t>(i)];
            sqlite3_bind_value(st, 1, sqlite3_column_value(shown_header_, i));
            rows += step_rows(st);
            sqlite3_reset(st);
        }
        sqlite3_bind_value(type_products_, 1, sqlite3_column_value(shown_header_, 0));
        sqlite3_bind_int(extra_fields_, 1, 1);
        sqlite3_bind_value(extra_fields_, 2, sqlite3_column_value(shown_header_, 0));
        sqlite3_bind_int(lines_, 1, 1);
        for (sqlite3_stmt* st : {lines_, type_products_, extra_fields_}) {
            rows += step_rows(st);
            sqlite3_reset(st);
        }
        sqlite3_reset(shown_header_);
        return rows;
    }
    bool write(const std::string& text) override { return write_header(text, false); }
    int save_reads() override {
        int rows = 0;
        sqlite3_bind_int(type_, 1, 1);
        rows += step_rows(type_);
        sqlite3_reset(type_);
        const std::vector<std::string> texts = bench::bare_period_params();
        for (int i = 0; i < bench::kContractLines; ++i)
            sqlite3_bind_text(period_, i + 1, texts[static_cast<std::size_t>(i)].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(period_, bench::kContractLines + 1, 1);
        sqlite3_bind_int(period_, bench::kContractLines + 2, 1);
        sqlite3_bind_text(period_, bench::kContractLines + 3, texts.back().c_str(), -1, SQLITE_TRANSIENT);
        rows += step_rows(period_);
        sqlite3_reset(period_);
        return rows;
    }
    bool save_write(const std::string& text) override { return write_header(text, true); }
    std::string stored() override {
        std::string text;
        if (sqlite3_step(check_) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(check_, 0));
        sqlite3_reset(check_);
        return text;
    }
    std::string error() override { return sqlite3_errmsg(db_); }

private:
    // The header's observation in one transaction; with the extra fields' delete of the save.
    bool write_header(const std::string& text, bool with_extra_fields) {
        bool ok = step(begin_);
        sqlite3_bind_text(update_, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update_, 2, 1);
        ok = ok && step(update_) && sqlite3_changes(db_) == 1;
        if (with_extra_fields) {
            sqlite3_bind_int(extra_, 1, 1);
            ok = ok && step(extra_);
        }
        return step(commit_) && ok;
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db_));
        return st;
    }
    static int step_rows(sqlite3_stmt* st) {
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        return rows;
    }
    static bool step(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    sqlite3* db_;
    sqlite3_stmt *header_ = nullptr, *lines_ = nullptr, *begin_ = nullptr, *update_ = nullptr, *commit_ = nullptr,
                 *check_ = nullptr, *shown_header_ = nullptr, *type_products_ = nullptr, *extra_fields_ = nullptr,
                 *type_ = nullptr, *period_ = nullptr, *extra_ = nullptr;
    std::vector<sqlite3_stmt*> lookups_;
};

std::string prepare() {
    const std::string path = bench::generated_database("contract_form_50_lines_in_5000_products.db", bench::fill_contract_of_50_lines);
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
