#pragma once
// Prices of contract lines: the product's own price (its formula, or its price-list price for
// the client), the line's assigned price (typed, else the line's formula, else the product's)
// and the price with VAT.
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/runtime/decimal.h"

namespace products {
class PriceBook;
}

namespace contracts {

// The price a product has for a client on a price list today, in the currency given, from the
// book when it serves them; a failed look-up is told once for each error.
rt::Decimal product_price(std::string_view product, std::int32_t client, std::int32_t list, std::string_view currency,
                          const products::PriceBook* book = nullptr);

// What a line is priced from.
struct LinePriceInput {
    std::string_view product;          // the product's code
    bool product_formula = false;      // the product is priced by its formula …
    std::string_view formula;          // … this one
    rt::Decimal typed;                 // the line's typed price; 0 none
    std::string_view line_formula;     // the line's own formula; blank none
    rt::Decimal vat_rate;              // percent
    std::int32_t client = 0;
    std::int32_t list = 0;
    std::string_view currency;
    const products::PriceBook* book = nullptr;   // the prices read ahead, when there are
};

struct LinePrice {
    rt::Decimal product;               // the product's price
    rt::Decimal assigned;              // the line's price without VAT
    rt::Decimal with_vat;              // … with VAT, to 4 places
    std::string error;                 // the failing formula's reason; empty when none failed
    std::string failed_formula;
};

// Formulas are evaluated with the names the caller bound (FORMULAS:BINDEAR) over the thread's
// buffers; a formula that fails leaves its price at 0 with its reason.
LinePrice price_line(const LinePriceInput& in);

// A formula that failed, told with its reason and its text; nothing when none failed.
void tell_price_error(const LinePrice& price);

// The discounted total: the percentage and the amount both taken off, to 2 places.
rt::Decimal discounted_total(const rt::Decimal& total, const rt::Decimal& percent, const rt::Decimal& amount);

}  // namespace contracts
