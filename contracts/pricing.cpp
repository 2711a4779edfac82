// Prices of contract lines come from the products subsystem's PRODUC:PRECIO or their formulas.
#include "contracts/pricing.h"

#include "outside/runtime/date_time.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/expression.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "products/services/pricing.h"

namespace contracts {

namespace {

// A formula's value as a price; nullopt with the reason when it fails or is no number.
std::optional<rt::Decimal> formula_value(std::string_view formula, std::string& error) {
    const std::optional<rt::Value> v = rt::evaluate(rt::clip(formula), rt::thread_bindings(), &error);
    if (!v) return std::nullopt;
    if (v->is_decimal()) return v->decimal();
    return rt::Value(v->text()).decimal();
}

}  // namespace

rt::Decimal product_price(std::string_view product, std::int32_t client, std::int32_t list, std::string_view currency,
                          const products::PriceBook* book) {
    rt::Decimal bonification, price;
    const std::uint8_t answer = book && book->serves(client, list, currency)
                                    ? book->price(product, bonification, price)
                                    : PRODUC_PRECIO(product, client, list, 0, rt::today(), currency, bonification, price, 1);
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

LinePrice price_line(const LinePriceInput& in) {
    LinePrice out;
    auto fails = [&](std::string_view formula, std::string error) {
        if (!out.error.empty()) return;
        out.error = std::move(error);
        out.failed_formula = std::string(rt::clip(formula));
    };
    if (in.product_formula) {
        std::string error;
        if (auto v = formula_value(in.formula, error)) out.product = *v;
        else fails(in.formula, error);
    } else {
        out.product = product_price(in.product, in.client, in.list, in.currency, in.book);
    }
    if (!in.typed.is_zero()) {
        out.assigned = in.typed;
    } else if (!rt::clip(in.line_formula).empty()) {
        std::string error;
        if (auto v = formula_value(in.line_formula, error)) out.assigned = *v;
        else fails(in.line_formula, error);
    } else {
        out.assigned = out.product;
    }
    out.with_vat = ((in.vat_rate / rt::Decimal(100) + rt::Decimal(1)) * out.assigned).rounded(4);
    return out;
}

void tell_price_error(const LinePrice& price) {
    if (price.error.empty()) return;
    rt::display().beep();
    rt::message("Ocurrió un error al calcular la el precio.|" + price.error + "||" + price.failed_formula, "Error",
                rt::Icon::Exclamation);
}

rt::Decimal discounted_total(const rt::Decimal& total, const rt::Decimal& percent, const rt::Decimal& amount) {
    return ((rt::Decimal(1) - percent / rt::Decimal(100)) * total - amount).rounded(2);
}

}  // namespace contracts
