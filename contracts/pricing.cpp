// Prices of contract lines come from the products subsystem's PRODUC:PRECIO.
#include <string>

#include "contracts/client_contracts_window.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "products/services/pricing.h"

namespace contracts {

rt::Decimal product_price(std::string_view product, std::int32_t client, std::int32_t list, std::string_view currency) {
    rt::Decimal bonification, price;
    const std::uint8_t answer = PRODUC_PRECIO(product, client, list, 0, rt::today(), currency, bonification, price);
    // No price is a line at 0, as the product's own trace says; a statement that failed is told, once
    // for each error, so that a window of many lines does not show the same box for each.
    if (answer == products::kPriceFailed) {
        thread_local std::string told;
        const std::string error = rt::error_text();
        if (error != told) {
            told = error;
            rt::message(products::price_answer_text(answer) + "\n" + error, "Atención", rt::Icon::Exclamation);
        }
    }
    return price;
}

}  // namespace contracts
