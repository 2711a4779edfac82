// The product picker with its stock columns ("Calcular Stock" ticked) over 100,000 products, each
// keeping stock with a few movements, beside the bare SQLite query that shows the same page with
// the same three stock figures in one statement: opening until the first page shows, and a page
// down. Each benchmark times the picker's step and the bare query in the same iterations; the
// counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_product_picker_bench
//
// The database is generated once under $TMPDIR/moltra-bench and kept for later runs.
// MOLTRA_BENCH_SQL=1 prints the statements the picker sent in each benchmark's last iteration.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "core/services/user_vars.h"
#include "outside/db/connection.h"
#include "outside/db/translator.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/keys.h"
#include "products/pickers/products.h"

#include "bench/support/picker_step.h"
#include "bench/support/tables.h"

namespace {

constexpr long kProducts = 100000;
constexpr long kFamilies = 50;

std::string stocked_products() {
    return bench::generated_database("product_stock_" + std::to_string(kProducts) + ".db", [](db::Connection& c) {
        c.begin();
        for (long f = 1; f <= kFamilies; ++f)
            c.execute("INSERT INTO Prod_Familias (ID_FAMILIA, DESCRIPCION) VALUES (?, ?)", {f, "Familia " + std::to_string(f)});
        const rt::Date day = rt::today() - 10;
        for (long n = 1; n <= kProducts; ++n) {
            const std::string code = bench::code(n);
            c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, DESCRIPCION_DETALLADA, ID_FAMILIA, PRECIO_FINAL,"
                      " ACTIVO, MANEJA_STOCK) VALUES (?, ?, ?, ?, 121, 1, 1)",
                      {code, bench::description(n), bench::description(n), std::to_string(n % kFamilies + 1)});
            // In, out (negative), a pending order and a purchase order.
            const db::Param when = db::DateParam{day};
            c.execute("INSERT INTO Productos_Stock_Mov (ID_MOV, ID_PRODUCTO, TIPO, FECHA, CANTIDAD) VALUES (?, ?, 0, ?, ?)",
                      {4 * n, code, when, rt::Decimal(n % 100 + 10)});
            c.execute("INSERT INTO Productos_Stock_Mov (ID_MOV, ID_PRODUCTO, TIPO, FECHA, CANTIDAD) VALUES (?, ?, 0, ?, -3)",
                      {4 * n + 1, code, when});
            c.execute("INSERT INTO Productos_Stock_Mov (ID_MOV, ID_PRODUCTO, TIPO, FECHA, CANTIDAD) VALUES (?, ?, 1, ?, 2)",
                      {4 * n + 2, code, when});
            c.execute("INSERT INTO Productos_Stock_Mov (ID_MOV, ID_PRODUCTO, TIPO, FECHA, CANTIDAD) VALUES (?, ?, 2, ?, 5)",
                      {4 * n + 3, code, when});
        }
        c.commit();
    });
}

// The page's columns and the three stock figures, as the picker lists them, in one statement.
std::string bare_page(std::string_view after) {
    return std::string(
               "SELECT A.ID_PRODUCTO, A.DESCRIPCION_DETALLADA, A.ID_UNIDAD_MEDIDA, A.ID_PRODUCTO_EXTERNO, A.CALLE, A.FILA,"
               " A.COLUMNA, A.NRO_UBIC, F.ID_FAMILIA, F.DESCRIPCION, A.PRECIO_FINAL, A.PRECIO_EXENTO, A.PRECIO_GRAVADO,"
               " A.ID_IMP_INTERNOS, A.ID_IVA, A.ID_ALIAS_CTA_CONT, A.ID_FAMILIA, A.ID_PROVEEDOR, A.ID_UNID_NEGOCIO,"
               " A.MANEJA_STOCK, A.ACTIVO, A.VENDIBLE,"
               " (SELECT SUM(CASE WHEN M.TIPO = 0 AND M.FECHA < ?1 THEN M.CANTIDAD ELSE 0 END)"
               "  FROM Productos_Stock_Mov M WHERE M.ID_PRODUCTO = A.ID_PRODUCTO),"
               " (SELECT SUM(CASE WHEN M.TIPO = 1 AND M.FECHA < ?1 THEN M.CANTIDAD ELSE 0 END)"
               "  FROM Productos_Stock_Mov M WHERE M.ID_PRODUCTO = A.ID_PRODUCTO),"
               " (SELECT SUM(CASE WHEN M.TIPO = 2 AND M.FECHA >= ?2 AND M.FECHA < ?3 THEN M.CANTIDAD ELSE 0 END)"
               "  FROM Productos_Stock_Mov M WHERE M.ID_PRODUCTO = A.ID_PRODUCTO)"
               " FROM Productos A LEFT JOIN Prod_Familias F ON F.ID_FAMILIA = A.ID_FAMILIA WHERE A.ACTIVO = 1 ") +
           std::string(after) + " ORDER BY A.DESCRIPCION_DETALLADA, A.ID_PRODUCTO LIMIT ?4";
}

class Bare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READONLY)) {
        const rt::Date today = rt::today();
        next_day_ = rt::date_to_iso(today + 1);
        year_ago_ = rt::date_to_iso(today - 365);
        in_ninety_ = rt::date_to_iso(today + 91);
    }
    ~Bare() { sqlite3_close(db_); }

    // The page after `after` (empty: the first); the last row's description and code in `last`.
    int page(const std::vector<std::string>& after, int rows, std::vector<std::string>* last) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = bare_page(after.empty() ? "" : "AND (A.DESCRIPCION_DETALLADA, A.ID_PRODUCTO) > (?5, ?6)");
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
        sqlite3_bind_text(st, 1, next_day_.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, year_ago_.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, in_ninety_.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, rows);
        if (!after.empty()) {
            sqlite3_bind_text(st, 5, after[1].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, after[0].c_str(), -1, SQLITE_TRANSIENT);
        }
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++n;
            for (int i = 0; i < sqlite3_column_count(st); ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            if (last)
                *last = {reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(st, 1))};
        }
        sqlite3_finalize(st);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
    std::string next_day_, year_ago_, in_ninety_;
};

constexpr int kPageRows = 12;

void run_step(benchmark::State& state, const bench::PickerStep& step, bool page_down) {
    const std::string path = stocked_products();
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila", "Mostrar_Cta_Cont"})
        core::set_parameter(name, name == std::string("Idioma") || name == std::string("Mostrar_Cta_Cont") ? "0" : "");
    UsuarioVar_Grabar(1, 0, "Productos:Elegir", "Loc:CalcularStock", "1");
    UsuarioVar_Grabar(1, 0, "Productos:Elegir", "Loc:MostrarsoloVendibles", "0");
    Bare bare(path);
    std::vector<std::string> first_last;
    bare.page({}, kPageRows, &first_last);
    const bool show = std::getenv("MOLTRA_BENCH_SQL") != nullptr;
    bench::time_picker_step(
        state, step,
        [&] { return page_down ? bare.page(first_last, kPageRows, nullptr) : bare.page({}, kPageRows, nullptr); },
        [show] {
            Productos_Elegir();
            if (show) bench::print_statements();
        },
        true, kPageRows);
}

const bench::PickerStep kOpen{{bench::kCancel}, 0};
const bench::PickerStep kPageDown{{{rt::Input::Key, "?List", {}, 0, rt::PgDnKey}, bench::kCancel}, 1};

void BM_OpenWithStock(benchmark::State& state) { run_step(state, kOpen, false); }
void BM_PageDownWithStock(benchmark::State& state) { run_step(state, kPageDown, true); }

BENCHMARK(BM_OpenWithStock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_PageDownWithStock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
