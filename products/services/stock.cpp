#include "products/services/stock.h"

#include <exception>
#include <string>

#include "core/services/trace.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace products {

namespace {

constexpr int kQuantityScale = 2;

// Dates as the next midnight: the stored ones carry a time of day.
db::Param before_end_of(rt::Date day) { return db::DateParam{day + 1}; }

}  // namespace

StockFigures stock_figures(std::string_view product, rt::Date date, rt::Date from, rt::Date to, bool by_warehouse,
                           std::string_view physical, std::string_view logical) {
    const std::string code(rt::clip(product));
    std::string where = "ID_PRODUCTO = ?";
    db::Params params{before_end_of(date), before_end_of(date), db::DateParam{from}, before_end_of(to)};
    std::string warehouse;
    db::Params warehouse_params;
    if (by_warehouse) {
        warehouse = " AND ID_DEP_FISICO = ? AND ID_DEP_LOGICO = ?";
        warehouse_params = {std::string(rt::clip(physical)), std::string(rt::clip(logical))};
    }
    const std::string sql =
        "SELECT SUM(CASE WHEN TIPO = 0 AND FECHA < ?" + warehouse + " THEN CANTIDAD ELSE 0 END),"
        " SUM(CASE WHEN TIPO = 1 AND FECHA < ?" + warehouse + " THEN CANTIDAD ELSE 0 END),"
        " SUM(CASE WHEN TIPO = 2 AND FECHA >= ? AND FECHA < ? THEN CANTIDAD ELSE 0 END)"
        " FROM Productos_Stock_Mov WHERE " + where;
    db::Params all{params[0]};
    all.insert(all.end(), warehouse_params.begin(), warehouse_params.end());
    all.push_back(params[1]);
    all.insert(all.end(), warehouse_params.begin(), warehouse_params.end());
    all.push_back(params[2]);
    all.push_back(params[3]);
    all.push_back(code);
    try {
        const db::Row row = db::thread_connection().first_row(sql, all);
        if (row.empty()) return {};
        return {row[0].decimal(kQuantityScale), row[1].decimal(kQuantityScale), row[2].decimal(kQuantityScale)};
    } catch (const std::exception& e) {
        datos::set_db_error(e, "Productos_Stock_Mov");
        Dbg_Traza("PRODUC:STOCK: no se pudo leer el stock del producto " + code + ": " + e.what());
        return {};
    }
}

}  // namespace products

rt::Decimal PRODUC_STOCK(std::string_view product, rt::Date date) {
    return products::stock_figures(product, date, date, date, false).stock;
}

rt::Decimal PRODUC_STOCK_PEDIDO_PEND(std::string_view product, rt::Date date) {
    return products::stock_figures(product, date, date, date, false).pending;
}

rt::Decimal PRODUC_STOCK_OCOMP(std::string_view product, rt::Date from, rt::Date to) {
    return products::stock_figures(product, to, from, to, false).ordered;
}

rt::Decimal PRODUC_STOCK_DEPOSITO(std::string_view product, rt::Date date, std::string_view physical,
                                  std::string_view logical) {
    return products::stock_figures(product, date, date, date, true, physical, logical).stock;
}

rt::Decimal PRODUC_STOCK_PEDIDO_DEPOSITO(std::string_view product, rt::Date date, std::string_view physical,
                                         std::string_view logical) {
    return products::stock_figures(product, date, date, date, true, physical, logical).pending;
}
