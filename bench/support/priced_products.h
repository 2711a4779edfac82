#pragma once
// The priced book PRODUC:PRECIO's benchmarks share on either backend: one product per line, each
// priced by its row of list 1 in the national currency, and the two bare look-ups a line needs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/tables.h"
#include "core/services/parameters.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "products/services/pricing.h"

namespace bench {

constexpr long kPricedLines = 100000;

// The product with its VAT rate, by the product's code.
constexpr const char* kBareProductSql =
    "SELECT P.PRECIO_GRAVADO, P.PRECIO_FINAL, P.PRECIO_EXENTO, P.ID_MONEDA_P, T.PORC1 FROM Productos P"
    " LEFT JOIN PRODUCTOS_TASAIVA T ON T.ID_IVA = P.ID_IVA WHERE P.ID_PRODUCTO = ?";
// The list row in force with the list's instalments, by the code, the next day and the day.
constexpr const char* kBareItemSql =
    "SELECT I.PRECIO, I.ID_MONEDA, L.CANT_CUOTAS FROM Prod_Listas_Precios_Items I"
    " LEFT JOIN PROD_LISTAS_PRECIOS L ON L.ID_LISTA_PRECIO = I.ID_LISTA_PRECIO"
    " WHERE I.ID_LISTA_PRECIO = 1 AND I.ID_PRODUCTO = ?"
    " AND (I.FECHA_DESDE IS NULL OR I.FECHA_DESDE < ?) AND (I.FECHA_HASTA IS NULL OR I.FECHA_HASTA >= ?)";

inline void fill_priced_products(db::Connection& c, long lines) {
    c.begin();
    c.execute("INSERT INTO PRODUCTOS_TASAIVA (ID_IVA, DESCRIPCION, PORC, PORC1) VALUES ('5', 'IVA 21', 21, 21)");
    c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('PES', 1)");
    c.execute("INSERT INTO PROD_LISTAS_PRECIOS (ID_LISTA_PRECIO, DESCRIPCION, ACTIVO, FLAG_PERMITIR_USU, CANT_CUOTAS)"
              " VALUES (1, 'Lista', 1, 2, 3)");
    for (long n = 1; n <= lines; ++n) {
        const std::string product = code(n);
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, ID_IVA, PRECIO_FINAL, ID_MONEDA_P, ACTIVO)"
                  " VALUES (?, ?, '5', 121, 'PES', 1)",
                  {product, description(n)});
        c.execute("INSERT INTO Prod_Listas_Precios_Items (ID_LISTA_PRECIO, ID_PRODUCTO, ID_MONEDA, PRECIO)"
                  " VALUES (1, ?, 'PES', ?)",
                  {product, rt::Decimal(n % 1000 + 1)});
    }
    c.commit();
}

// PRODUC:PRECIO for every line on the calling thread's database; the lines priced.
inline long price_lines(long lines, rt::Date day) {
    long priced = 0;
    for (long n = 1; n <= lines; ++n) {
        rt::Decimal bonification, price;
        if (PRODUC_PRECIO(code(n), 0, 1, 0, day, "PES", bonification, price) == products::kPriced) ++priced;
        benchmark::DoNotOptimize(price);
    }
    return priced;
}

}  // namespace bench
