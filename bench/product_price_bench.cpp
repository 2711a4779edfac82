// PRODUC:PRECIO over 100,000 lines, one per generated product, each priced by its row of a price
// list in the national currency, beside the bare look-ups it needs for the same line (the product
// with its VAT rate, the list row with the list's instalments) prepared once on the SQLite C API.
// The time reported is the service's for all the lines; the counters give the bare time and the
// ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_product_price_bench
//
// The database is generated once under $TMPDIR/moltra-bench and kept for later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "bench/support/tables.h"
#include "core/services/parameters.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "products/services/pricing.h"

namespace {

constexpr long kLines = 100000;

std::string priced_products() {
    return bench::generated_database("product_prices_" + std::to_string(kLines) + ".db", [](db::Connection& c) {
        c.begin();
        c.execute("INSERT INTO PRODUCTOS_TASAIVA (ID_IVA, DESCRIPCION, PORC, PORC1) VALUES ('5', 'IVA 21', 21, 21)");
        c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('PES', 1)");
        c.execute("INSERT INTO PROD_LISTAS_PRECIOS (ID_LISTA_PRECIO, DESCRIPCION, ACTIVO, FLAG_PERMITIR_USU, CANT_CUOTAS)"
                  " VALUES (1, 'Lista', 1, 2, 3)");
        for (long n = 1; n <= kLines; ++n) {
            const std::string code = bench::code(n);
            c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, ID_IVA, PRECIO_FINAL, ID_MONEDA_P, ACTIVO)"
                      " VALUES (?, ?, '5', 121, 'PES', 1)",
                      {code, bench::description(n)});
            c.execute("INSERT INTO Prod_Listas_Precios_Items (ID_LISTA_PRECIO, ID_PRODUCTO, ID_MONEDA, PRECIO)"
                      " VALUES (1, ?, 'PES', ?)",
                      {code, rt::Decimal(n % 1000 + 1)});
        }
        c.commit();
    });
}

void BM_PriceOneHundredThousandLines(benchmark::State& state) {
    const std::string path = priced_products();
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    core::set_parameter("Moneda_Nacional", "PES");
    const rt::Date day = rt::today();

    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* product = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(bare,
                       "SELECT P.PRECIO_GRAVADO, P.PRECIO_FINAL, P.PRECIO_EXENTO, P.ID_MONEDA_P, T.PORC1 FROM Productos P"
                       " LEFT JOIN PRODUCTOS_TASAIVA T ON T.ID_IVA = P.ID_IVA WHERE P.ID_PRODUCTO = ?",
                       -1, &product, nullptr);
    sqlite3_prepare_v2(bare,
                       "SELECT I.PRECIO, I.ID_MONEDA, L.CANT_CUOTAS FROM Prod_Listas_Precios_Items I"
                       " LEFT JOIN PROD_LISTAS_PRECIOS L ON L.ID_LISTA_PRECIO = I.ID_LISTA_PRECIO"
                       " WHERE I.ID_LISTA_PRECIO = 1 AND I.ID_PRODUCTO = ?"
                       " AND (I.FECHA_DESDE IS NULL OR I.FECHA_DESDE < ?) AND (I.FECHA_HASTA IS NULL OR I.FECHA_HASTA >= ?)",
                       -1, &item, nullptr);
    const std::string next = rt::date_to_iso(day + 1), today = rt::date_to_iso(day);
    auto step_once = [](sqlite3_stmt* st) {
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        sqlite3_reset(st);
    };
    auto bare_lines = [&] {
        for (long n = 1; n <= kLines; ++n) {
            const std::string code = bench::code(n);
            sqlite3_bind_text(product, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            step_once(product);
            sqlite3_bind_text(item, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 2, next.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 3, today.c_str(), -1, SQLITE_TRANSIENT);
            step_once(item);
        }
    };

    double bare_us = 0;
    long priced = 0;
    for (auto _ : state) {
        for (long n = 1; n <= kLines; ++n) {
            rt::Decimal bonification, price;
            if (PRODUC_PRECIO(bench::code(n), 0, 1, 0, day, "PES", bonification, price) == products::kPriced) ++priced;
            benchmark::DoNotOptimize(price);
        }
        state.PauseTiming();
        const auto from = std::chrono::steady_clock::now();
        bare_lines();
        bare_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
        state.ResumeTiming();
    }
    if (priced != kLines * static_cast<long>(state.iterations())) state.SkipWithError("a line was not priced");
    sqlite3_finalize(product);
    sqlite3_finalize(item);
    sqlite3_close(bare);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bare_us / iterations;
    state.counters["lines"] = static_cast<double>(kLines);
}

}  // namespace

BENCHMARK(BM_PriceOneHundredThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
