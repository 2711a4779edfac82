#pragma once
// The product picker's benchmarks on either backend: 100,000 products that keep stock, each with
// four movements, the picker opened with "Calcular Stock" ticked, and the page's columns with the
// three stock figures as the bare query lists them.
#include <functional>
#include <string>
#include <string_view>

#include "core/services/parameters.h"
#include "core/services/user_vars.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/keys.h"
#include "products/pickers/products.h"

#include "bench/support/picker_step.h"
#include "bench/support/tables.h"

namespace bench {

constexpr long kStockedProducts = 100000;
constexpr int kProductPageRows = 12;

// Each product in, out (negative), a pending order and a purchase order, ten days ago.
inline void fill_stocked_products(db::Connection& c) {
    constexpr long kFamilies = 50;
    c.begin();
    for (long f = 1; f <= kFamilies; ++f)
        c.execute("INSERT INTO Prod_Familias (ID_FAMILIA, DESCRIPCION) VALUES (?, ?)", {f, "Familia " + std::to_string(f)});
    const rt::Date day = rt::today() - 10;
    for (long n = 1; n <= kStockedProducts; ++n) {
        const std::string code = bench::code(n);
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, DESCRIPCION_DETALLADA, ID_FAMILIA, PRECIO_FINAL,"
                  " ACTIVO, MANEJA_STOCK) VALUES (?, ?, ?, ?, 121, 1, 1)",
                  {code, bench::description(n), bench::description(n), std::to_string(n % kFamilies + 1)});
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
}

// The page's columns, the family and the three stock figures, as the picker lists them, in one
// statement; the markers of the three dates come first, `tail` after the WHERE's first condition.
inline std::string stocked_page(std::string_view head, std::string_view tail) {
    return std::string(head) +
           " A.ID_PRODUCTO, A.DESCRIPCION_DETALLADA, A.ID_UNIDAD_MEDIDA, A.ID_PRODUCTO_EXTERNO, A.CALLE, A.FILA,"
           " A.COLUMNA, A.NRO_UBIC, F.ID_FAMILIA, F.DESCRIPCION, A.PRECIO_FINAL, A.PRECIO_EXENTO, A.PRECIO_GRAVADO,"
           " A.ID_IMP_INTERNOS, A.ID_IVA, A.ID_ALIAS_CTA_CONT, A.ID_FAMILIA, A.ID_PROVEEDOR, A.ID_UNID_NEGOCIO,"
           " A.MANEJA_STOCK, A.ACTIVO, A.VENDIBLE,"
           " (SELECT SUM(CASE WHEN M.TIPO = 0 AND M.FECHA < ? THEN M.CANTIDAD ELSE 0 END)"
           "  FROM Productos_Stock_Mov M WHERE M.ID_PRODUCTO = A.ID_PRODUCTO),"
           " (SELECT SUM(CASE WHEN M.TIPO = 1 AND M.FECHA < ? THEN M.CANTIDAD ELSE 0 END)"
           "  FROM Productos_Stock_Mov M WHERE M.ID_PRODUCTO = A.ID_PRODUCTO),"
           " (SELECT SUM(CASE WHEN M.TIPO = 2 AND M.FECHA >= ? AND M.FECHA < ? THEN M.CANTIDAD ELSE 0 END)"
           "  FROM Productos_Stock_Mov M WHERE M.ID_PRODUCTO = A.ID_PRODUCTO)"
           " FROM Productos A LEFT JOIN Prod_Familias F ON F.ID_FAMILIA = A.ID_FAMILIA WHERE A.ACTIVO = 1 " +
           std::string(tail);
}

// The dates the figures are read to: tomorrow (before it), a year back and ninety days on.
struct StockDates {
    std::string next_day = rt::date_to_iso(rt::today() + 1);
    std::string year_ago = rt::date_to_iso(rt::today() - 365);
    std::string in_ninety = rt::date_to_iso(rt::today() + 91);
};

// The picker opened with "Calcular Stock" ticked on the thread's database, timed at `step`
// beside `bare`; MOLTRA_BENCH_SQL=1 prints the statements of the last iteration.
inline void time_stocked_picker(benchmark::State& state, const PickerStep& step, const std::function<int()>& bare) {
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila", "Mostrar_Cta_Cont"})
        core::set_parameter(name, name == std::string("Idioma") || name == std::string("Mostrar_Cta_Cont") ? "0" : "");
    UsuarioVar_Grabar(1, 0, "Productos:Elegir", "Loc:CalcularStock", "1");
    UsuarioVar_Grabar(1, 0, "Productos:Elegir", "Loc:MostrarsoloVendibles", "0");
    const bool show = std::getenv("MOLTRA_BENCH_SQL") != nullptr;
    time_picker_step(
        state, step, bare,
        [show] {
            Productos_Elegir();
            if (show) print_statements();
        },
        true, kProductPageRows);
}

inline const PickerStep kProductOpen{{kCancel}, 0};
inline const PickerStep kProductPageDown{{{rt::Input::Key, "?List", {}, 0, rt::PgDnKey}, kCancel}, 1};

}  // namespace bench
