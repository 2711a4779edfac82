#pragma once
// What the billing routines share: reads into the run's own records, the failure texts, the
// traces and the common fields of an item.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/billing/run.h"
#include "outside/datos/table.h"
#include "outside/db/value.h"
#include "outside/runtime/decimal.h"

namespace contracts::billing::detail {

// A trace line of the routine, as the billing window's traces name it.
void trace(std::string_view routine, std::string_view text);
void status(Run& run, std::string_view text);

// " - " the database's message " - " the runtime's error text, as a failed read ends its message.
std::string table_error();
std::string num(long long value);
// A decimal as the messages and statements write it: no grouping, "." as point, no trailing zeros
// beyond its places.
std::string num(const rt::Decimal& value);

// Reads the rows of the table that meet `where` (with its parameters), in `order`, each into the
// record `row` gives for it; false when the statement failed (the error state says why).
bool select_each(const datos::TableDef& table, std::string_view where, const db::Params& params, std::string_view order,
                 const std::function<datos::Record&()>& row);
// The same into records of their own.
template <typename R>
std::optional<std::vector<std::unique_ptr<R>>> select(const datos::TableDef& table, std::string_view where,
                                                      const db::Params& params, std::string_view order = {}) {
    std::vector<std::unique_ptr<R>> rows;
    const bool ok = select_each(table, where, params, order, [&]() -> datos::Record& {
        rows.push_back(std::make_unique<R>(table.prefix()));
        return *rows.back();
    });
    if (!ok) return std::nullopt;
    return rows;
}
// The first such row into `into`; false when there is none or the read failed (the error state
// then says which: 35 not found, or the database's message).
bool select_one(const datos::TableDef& table, datos::Record& into, std::string_view where, const db::Params& params);

// select_one of the row of `key` in the table, read once a run (Run::reads): a later read of the
// same key copies the first. A failed read is not kept.
// The row of `key` in the table as the run read it; null when it has not.
inline const datos::Record* row_read(const Run& run, const datos::TableDef& table, const std::string& key) {
    const auto it = run.reads.rows.find(table.name() + "|" + key);
    return it == run.reads.rows.end() ? nullptr : it->second.get();
}
template <typename R>
bool select_once(Run& run, const datos::TableDef& table, R& into, std::string_view where, const db::Params& params,
                 const std::string& key) {
    if (const datos::Record* read = row_read(run, table, key)) {
        into.copy_from(*read);
        return true;
    }
    const std::string kept_as = table.name() + "|" + key;
    if (!select_one(table, into, where, params)) return false;
    auto kept = std::make_unique<R>(into.prefix());
    kept->copy_from(into);
    run.reads.rows.emplace(kept_as, std::move(kept));
    return true;
}

// The contract type's products (in product order) and the contract's billable lines (in item
// order), each read once a run; null when the read failed (the error state says why).
const std::vector<std::unique_ptr<CONTRATOS_TIPOS_PROD_Record>>* type_products_of(Run& run, std::int32_t type);
const std::vector<std::unique_ptr<Contratos_Prod_Record>>* lines_of(Run& run, std::int32_t contract);
// Reads the contract's products (its type's, its lines' and, when the run bills a discount, the
// discount item's) and their VAT rates not read yet, a statement for each table instead of one for
// each row. Only ahead of their own reads: what it does not read, read_product and read_rate read
// (and tell about) one by one.
void read_products_ahead(Run& run);

// A statement's single value; nullopt when it failed (the error state says why) or gave no row.
std::optional<db::Cell> value_of(std::string_view sql, const db::Params& params);
// The same telling the two apart: false when it failed, else true with `value` nullopt for no row.
bool read_value(std::optional<db::Cell>& value, std::string_view sql, const db::Params& params);

// Parameters as the run reads them: text without trailing blanks, a number (0 when unset).
std::string text_parameter(std::string_view name);
rt::Decimal number_parameter(std::string_view name);
long long whole_parameter(std::string_view name);

rt::Date first_of_month(rt::Date day);
rt::Date last_of_month(rt::Date day);

// Reads the product of the code into run.product; on failure the run fails with `failure`, the code
// and the table error.
bool read_product(Run& run, std::string_view code, std::string_view failure);
// Reads the rate of run.product into run.rate; on failure the run fails with `failure` and the
// table error.
bool read_rate(Run& run, std::string_view failure);

// The fields every item of the run takes: its transaction, batch, QA flag, period start and the
// contract's client.
void common_item_fields(Run& run);
// Appends run.item to the item queue, numbering it so that no number repeats in its voucher.
void append_item(Run& run);
// After an item in per-item mode: its discount item, then the closing of its voucher.
std::uint8_t close_per_item(Run& run);
bool per_item(const Run& run);

// The user the run books, as the rows keep it.
std::int32_t booked_user(const Run& run);
std::int16_t current_user(const Run& run);

}  // namespace contracts::billing::detail
