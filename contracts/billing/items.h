#pragma once
// What the item sources share: a formula's price, the price list's price and the adding of an
// ordinary item with its totals.
#include <optional>
#include <string>
#include <string_view>

#include "contracts/billing/run.h"

namespace contracts::billing {

// The value of a price formula with the run's contract, client and product in their buffers; the
// run fails, naming `whose` (the line or product) and the contract, when the formula cannot be
// worked out.
std::optional<rt::Decimal> formula_price(Run& run, std::string_view formula, const std::string& whose);
// The product's price for the voucher's client, list, date and currency (PRODUC:PRECIO); the
// contract's percentage takes what the call leaves in it.
rt::Decimal list_price(Run& run, std::string_view product);
// Appends run.item, adds it to the totals and, when discountable, to the discount's base; in
// per-item mode its voucher is closed after it.
std::uint8_t add_ordinary_item(Run& run, const char* source, bool discountable = true);
// Source D: the contract's billable lines.
std::uint8_t contract_line_items(Run& run);

}  // namespace contracts::billing
