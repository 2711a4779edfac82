// The product picker with its stock columns ("Calcular Stock" ticked) over 100,000 products of a
// Firebird server, each keeping stock with four movements, beside the bare client API running the
// query that shows the same page with the same three stock figures as sub-selects: opening until
// the first page shows, and a page down. The counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_product_picker_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/firebird_db.h"

#include "bench/support/firebird_page.h"
#include "bench/support/stocked_products.h"

namespace {

using bench::FirebirdBare;

FirebirdTempDb& database() { return bench::filled_database(bench::fill_stocked_products); }

// The page after `after` (empty: the first), prepared, run and dropped; the last row's cells in `last`
// (Firebird 3 compares no row values).
int page(FirebirdBare& b, const std::vector<std::string>& after, std::vector<std::string>* last) {
    static const bench::StockDates dates;
    std::vector<std::string> texts{dates.next_day, dates.next_day, dates.year_ago, dates.in_ninety};
    std::string tail;
    if (!after.empty()) {
        tail = "AND A.DESCRIPCION_DETALLADA >= ? AND (A.DESCRIPCION_DETALLADA > ? OR A.ID_PRODUCTO > ?) ";
        texts.insert(texts.end(), {after.at(1), after.at(1), after.at(0)});
    }
    const std::string sql = bench::stocked_page("SELECT FIRST " + std::to_string(bench::kProductPageRows),
                                                tail + "ORDER BY A.DESCRIPCION_DETALLADA, A.ID_PRODUCTO");
    return b.page(sql.c_str(), texts, last);
}

constexpr const char* kPickerPage =
    "SELECT FIRST 12 A.ID_PRODUCTO, A.DESCRIPCION_DETALLADA, A.ID_UNIDAD_MEDIDA, A.ID_PRODUCTO_EXTERNO, A.CALLE, A.FILA,"
    " A.COLUMNA, A.NRO_UBIC, A.PRECIO_FINAL, A.PRECIO_EXENTO, A.PRECIO_GRAVADO, A.ID_IMP_INTERNOS, A.ID_IVA,"
    " A.ID_ALIAS_CTA_CONT, A.ID_FAMILIA, A.ID_PROVEEDOR, A.ID_UNID_NEGOCIO, A.MANEJA_STOCK, A.ACTIVO, A.VENDIBLE,"
    " B.ID_FAMILIA, B.DESCRIPCION FROM Productos A LEFT OUTER JOIN Prod_Familias B ON B.ID_FAMILIA = A.ID_FAMILIA"
    " WHERE ((A.ACTIVO = 1)) ORDER BY A.DESCRIPCION_DETALLADA, A.ID_PRODUCTO";

void run_step(benchmark::State& state, const bench::PickerStep& step, bool page_down) {
    FirebirdBare bare(database().settings());
    db::thread_connection();   // the schema and the products first
    std::vector<std::string> first_last;
    page(bare, {}, &first_last);
    if (std::getenv("MOLTRA_BENCH_PLAN")) {
        // The bare page and the picker's own first page, as it sends them.
        const std::string sql = bench::stocked_page("SELECT FIRST 12", "ORDER BY A.DESCRIPCION_DETALLADA, A.ID_PRODUCTO");
        std::fprintf(stderr, "%s\n", FirebirdBare::Statement(bare, sql.c_str()).plan().c_str());
        std::fprintf(stderr, "%s\n", FirebirdBare::Statement(bare, kPickerPage).plan().c_str());
    }
    bench::time_stocked_picker(state, step, [&] {
        return page(bare, page_down ? first_last : std::vector<std::string>{}, nullptr);
    });
}

void BM_OpenWithStock(benchmark::State& state) { run_step(state, bench::kProductOpen, false); }
void BM_PageDownWithStock(benchmark::State& state) { run_step(state, bench::kProductPageDown, true); }

BENCHMARK(BM_OpenWithStock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_PageDownWithStock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
