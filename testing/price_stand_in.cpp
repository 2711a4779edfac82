/*
 * Registers a price procedure that reads the price-list table, and keeps a list of its look-ups
 * that callers read and clear through a reference.
 */
#include "testing/price_stand_in.h"

#include <mutex>

#include "core/exports/exports.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace testing_data {

std::vector<std::string>& price_lookups() {
    static std::vector<std::string> looked_up;
    return looked_up;
}

bool register_price_stand_in() {
    // A second call finds the entry of the first, whose subsystem is "tests", and returns true
    // without registering again.
    for (const core::ExportEntry* e : core::exports())
        if (core::procedure_of(e->e.name) == "PRODUC:PRECIO") return e->e.subsystem == "tests";
    // (product, client, list, 0, date, currency, second result, price by reference, option)
    return core::register_export(
        {"PRODUC:PRECIO@FsblllbdsbRdRdOUc",
         [](std::vector<rt::Value>& args) -> std::optional<rt::Value> {
             // Noted before the query, so a product with no price counts as a look-up too.
             price_lookups().push_back(std::string(rt::clip(args[0].text())) + " " + std::string(rt::clip(args[5].text())));
             auto rows = db::thread_connection().query(
                 "SELECT PRECIO FROM Prod_Listas_Precios_Items WHERE ID_LISTA_PRECIO = ? AND ID_PRODUCTO = ?",
                 {std::int64_t{args[2].integer()}, std::string(rt::clip(args[0].text()))});
             // The price goes back through args[7]; a missing row or a text that does not parse
             // gives 0.
             args[7] = rt::Value(rows->next() ? rt::Decimal::parse(rows->column(0).text()).value_or(rt::Decimal())
                                              : rt::Decimal());
             return std::nullopt;
         },
         "tests"});
}

}  // namespace testing_data
