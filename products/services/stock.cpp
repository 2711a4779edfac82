/*
 * Sums the movements of Productos_Stock_Mov into three figures: stock (TIPO 0), pending orders
 * (TIPO 1) and ordered quantities (TIPO 2). sums() builds the shared SQL and its values, and the
 * two stock_figures add the condition for one product or for many. The PRODUC_ functions each pick
 * one figure from the single-product form.
 */
#include "products/services/stock.h"

#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/services/trace.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace products {

namespace {

constexpr int kQuantityScale = 2;

// Dates as the next midnight: the stored ones carry a time of day.
db::Param before_end_of(rt::Date day) { return db::DateParam{day + 1}; }

// The three sums over Productos_Stock_Mov with their values, before the product's condition.
struct Sums {
    // The question marks here come before the product's condition, so the product codes must be
    // appended to params after these values.
    std::string sql;
    db::Params params;
};

Sums sums(rt::Date date, rt::Date from, rt::Date to, bool by_warehouse, std::string_view physical,
          std::string_view logical) {
    const std::string warehouse = by_warehouse ? " AND ID_DEP_FISICO = ? AND ID_DEP_LOGICO = ?" : "";
    // Each CASE lets one kind of movement through, so a single pass over the rows gives all three
    // sums. The first two run up to the end of `date`; the third covers `from` to `to`, both days
    // included. The warehouse narrows the first two but not the third.
    Sums out{"SUM(CASE WHEN TIPO = 0 AND FECHA < ?" + warehouse + " THEN CANTIDAD ELSE 0 END),"
             " SUM(CASE WHEN TIPO = 1 AND FECHA < ?" + warehouse + " THEN CANTIDAD ELSE 0 END),"
             " SUM(CASE WHEN TIPO = 2 AND FECHA >= ? AND FECHA < ? THEN CANTIDAD ELSE 0 END)",
             {}};
    const db::Param end = before_end_of(date);
    if (by_warehouse) {
        const std::string p(rt::clip(physical)), l(rt::clip(logical));
        // The date and the warehouse pair appear twice because both of the first sums ask for
        // them.
        out.params = {end, p, l, end, p, l, db::DateParam{from}, before_end_of(to)};
    } else {
        out.params = {end, end, db::DateParam{from}, before_end_of(to)};
    }
    return out;
}

// `first` skips the product code when the statement selects it ahead of the sums.
StockFigures figures(const db::Row& row, std::size_t first) {
    return {row[first].decimal(kQuantityScale), row[first + 1].decimal(kQuantityScale),
            row[first + 2].decimal(kQuantityScale)};
}

}  // namespace

StockFigures stock_figures(std::string_view product, rt::Date date, rt::Date from, rt::Date to, bool by_warehouse,
                           std::string_view physical, std::string_view logical) {
    const std::string code(rt::clip(product));
    Sums s = sums(date, from, to, by_warehouse, physical, logical);
    s.params.push_back(code);
    try {
        const db::Row row = db::thread_connection().first_row("SELECT " + s.sql + " FROM Productos_Stock_Mov WHERE ID_PRODUCTO = ?", s.params);
        if (row.empty()) return {};
        return figures(row, 0);
    } catch (const std::exception& e) {
        // A failure gives the same zeros as a product without movements; the error state and the
        // trace tell them apart.
        datos::set_db_error(e, "Productos_Stock_Mov");
        Dbg_Traza("PRODUC:STOCK: no se pudo leer el stock del producto " + code + ": " + e.what());
        return {};
    }
}

std::optional<std::unordered_map<std::string, StockFigures>> stock_figures(
    const std::vector<std::string>& products, rt::Date date, rt::Date from, rt::Date to, bool by_warehouse,
    std::string_view physical, std::string_view logical) {
    std::unordered_map<std::string, StockFigures> out;
    // An empty list would make an empty IN (), which is not valid SQL.
    if (products.empty()) return out;
    Sums s = sums(date, from, to, by_warehouse, physical, logical);
    std::string in;
    // Keyed by the code as given; the statement answers the clipped one.
    std::unordered_map<std::string, std::vector<const std::string*>> asked;
    for (const std::string& p : products) {
        std::string code(rt::clip(p));
        // "A1" and "A1 " share one question mark, yet each gets its own entry in the answer. The
        // pointers look into `products`, which outlives them.
        auto [it, fresh] = asked.try_emplace(code);
        it->second.push_back(&p);
        if (!fresh) continue;
        in += in.empty() ? "?" : ", ?";
        // Moving is fine here, as the map has already copied the code for its key.
        s.params.push_back(std::move(code));
    }
    try {
        auto rows = db::thread_connection().query(
            "SELECT ID_PRODUCTO, " + s.sql + " FROM Productos_Stock_Mov WHERE ID_PRODUCTO IN (" + in + ") GROUP BY ID_PRODUCTO",
            s.params);
        std::unordered_map<std::string, StockFigures> read;
        while (rows->next()) {
            const db::Row row = rows->row();
            read.emplace(std::string(rt::clip(row[0].text())), figures(row, 1));
        }
        // A product without movements has none.
        for (const auto& [code, given] : asked) {
            // Runs over the codes asked, not the rows read, so each product given has an entry,
            // with zeros if nothing came back.
            const auto it = read.find(code);
            for (const std::string* p : given) out[*p] = it != read.end() ? it->second : StockFigures{};
        }
        return out;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "Productos_Stock_Mov");
        Dbg_Traza("PRODUC:STOCK: no se pudo leer el stock de " + std::to_string(asked.size()) + " productos: " + e.what());
        // Unlike the single form, a failure is told apart from zeros by the missing map.
        return std::nullopt;
    }
}

}  // namespace products

rt::Decimal PRODUC_STOCK(std::string_view product, rt::Date date) {
    // The date also fills the range of the ordered sum, which is not used here.
    return products::stock_figures(product, date, date, date, false).stock;
}

rt::Decimal PRODUC_STOCK_PEDIDO_PEND(std::string_view product, rt::Date date) {
    return products::stock_figures(product, date, date, date, false).pending;
}

rt::Decimal PRODUC_STOCK_OCOMP(std::string_view product, rt::Date from, rt::Date to) {
    // Only the range matters for this figure; `to` serves as the date of the two sums that are
    // ignored.
    return products::stock_figures(product, to, from, to, false).ordered;
}

rt::Decimal PRODUC_STOCK_DEPOSITO(std::string_view product, rt::Date date, std::string_view physical,
                                  std::string_view logical) {
    // Counts just the movements where both the physical and the logical warehouse match.
    return products::stock_figures(product, date, date, date, true, physical, logical).stock;
}

rt::Decimal PRODUC_STOCK_PEDIDO_DEPOSITO(std::string_view product, rt::Date date, std::string_view physical,
                                         std::string_view logical) {
    return products::stock_figures(product, date, date, date, true, physical, logical).pending;
}
