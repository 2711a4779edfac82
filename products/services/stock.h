#pragma once
// A product's stock figures from its movements (Productos_Stock_Mov): the stock on a day, the
// quantity clients ordered and wait for, and the quantity on purchase orders in a period. The
// warehouse forms count only the movements of the branch's physical and logical warehouse.
// A failing statement answers 0 with the error state set and a trace line.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

rt::Decimal PRODUC_STOCK(std::string_view product, rt::Date date);
rt::Decimal PRODUC_STOCK_PEDIDO_PEND(std::string_view product, rt::Date date);
rt::Decimal PRODUC_STOCK_OCOMP(std::string_view product, rt::Date from, rt::Date to);
rt::Decimal PRODUC_STOCK_DEPOSITO(std::string_view product, rt::Date date, std::string_view physical,
                                  std::string_view logical);
rt::Decimal PRODUC_STOCK_PEDIDO_DEPOSITO(std::string_view product, rt::Date date, std::string_view physical,
                                         std::string_view logical);

namespace products {

// The three figures of a list row in one statement: stock and pending orders to `date` (of the
// warehouses when `by_warehouse`), purchase orders from `from` to `to` in every warehouse.
struct StockFigures {
    rt::Decimal stock, pending, ordered;
};
StockFigures stock_figures(std::string_view product, rt::Date date, rt::Date from, rt::Date to, bool by_warehouse,
                           std::string_view physical = {}, std::string_view logical = {});
// The same for many products in one statement, by the codes as given (a product without
// movements has zeros). A failing statement answers nothing, with the error state set and a trace line.
std::optional<std::unordered_map<std::string, StockFigures>> stock_figures(
    const std::vector<std::string>& products, rt::Date date, rt::Date from, rt::Date to, bool by_warehouse,
    std::string_view physical = {}, std::string_view logical = {});

}  // namespace products
