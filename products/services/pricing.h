#pragma once
// The price of a product for a sale: the list row in force, the currency rate, the list's
// instalments and the client's bonification, as the voucher, contract and billing code ask for it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

namespace datos {
class ReadAhead;
}  // namespace datos

namespace products {

// The answers of PRODUC:PRECIO; anything but Priced leaves the price at 0 and traces why.
enum PriceAnswer : std::uint8_t {
    kPriced = 0,
    kNoProduct = 1,   // no product of that code
    kNoPrice = 2,     // neither a list row in force nor a price of the product's own
    kNoRate = 3,      // a currency of the conversion has no rate
    kPriceFailed = 4, // a statement failed (the error state says which)
};

// Says what an answer other than kPriced means, for the caller's message.
std::string price_answer_text(std::uint8_t answer);

// What PRODUC:PRECIO reads of a product and of its list row.
struct ProductPriceRow {
    rt::Decimal taxed, final_price, exempt, vat_rate;
    std::string currency;
};
struct ListPriceRow {
    rt::Decimal price;
    std::string currency;
    std::int64_t instalments = 0;
};

// The prices of many products for one client, list, date and currency, as PRODUC:PRECIO answers
// them, read with a statement for the client, one for the products and one for their list rows
// (a hundred codes at a time) instead of three for each product. A product not read, or a read
// that failed, is priced by PRODUC:PRECIO itself.
class PriceBook {
public:
    PriceBook(std::int32_t client, std::int32_t list, rt::Date date, std::string_view currency,
              std::optional<std::uint8_t> with_bonification = std::nullopt);

    void read(const std::vector<std::string>& products);
    // The same for the products read ahead (Productos) with their VAT rates (PRODUCTOS_TASAIVA):
    // their prices come from those rows, and only the client and the list rows are read. When
    // either read failed, the products are read as above.
    void read(const datos::ReadAhead& products, const datos::ReadAhead& rates);
    bool serves(std::int32_t client, std::int32_t list, std::string_view currency) const;
    std::uint8_t price(std::string_view product, rt::Decimal& bonification, rt::Decimal& price) const;

private:
    void fill(const std::vector<std::string>& products, const std::map<std::string, ProductPriceRow>* known);

    std::int32_t client_, list_;
    rt::Date date_;
    std::string currency_;
    std::optional<std::uint8_t> with_bonification_;
    bool read_ = false;
    std::int32_t effective_list_ = 0;        // the client's list when list_ is 0
    std::optional<rt::Decimal> bonification_;
    mutable std::map<std::string, std::optional<rt::Decimal>> rates_;
    std::map<std::string, ProductPriceRow> products_;
    std::map<std::string, ListPriceRow> items_;
};

}  // namespace products

// The unit price without VAT of `product` on `date`, in `currency` (empty: the national one),
// into `price`, rounded to 4 places:
//  1. the row of the price list (list 0: the client's own list) in force on the date, divided by
//     the list's instalments (0 counts as 1);
//  2. otherwise the product's own price: its taxed price, or its final price less its VAT rate,
//     or its exempt price, the first that is not 0;
// converted from the row's (or the product's) currency by the rates of VALORES_MONEDAS. With
// `with_bonification` 1 the client's bonification percentage, when it has one, replaces
// `bonification`; it is never taken off the price. `reserved` is not read. The answer is a
// products::PriceAnswer; on any but kPriced the price is 0 and a trace line says why.
std::uint8_t PRODUC_PRECIO(std::string_view product, std::int32_t client, std::int32_t list, std::int32_t reserved,
                           rt::Date date, std::string_view currency, rt::Decimal& bonification, rt::Decimal& price,
                           std::optional<std::uint8_t> with_bonification = std::nullopt);
