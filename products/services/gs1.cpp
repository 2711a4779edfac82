/*
 * Takes a label reading apart into its GTIN, expiry date, batch and serial number. split_gs1 eats
 * the text from the front, one two-character identifier and its value at a time, and stops at the
 * first thing it cannot accept. A refusal is a fresh result holding just its reason, so
 * CODDATAMATRIX_GS1_DEFORMAT then hands back cleared outputs, traces the reason and answers 0.
 */
#include "products/services/gs1.h"

#include "core/services/trace.h"

namespace products {

namespace {

constexpr char kGroupSeparator = '\x1d';
constexpr std::size_t kVariableMax = 20;

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The GS1 check digit: weights 3 and 1 alternating from the digit next to it, leftwards.
bool check_digit_holds(std::string_view gtin) {
    // Needs a non-empty text of digits, which the caller checks first. With 14 digits ending in 17
    // and zeros before, the 1 weighs 3, the sum is 3 and the check digit is 7.
    int sum = 0;
    for (std::size_t i = 0; i + 1 < gtin.size(); ++i) {
        const int weight = (gtin.size() - 1 - i) % 2 == 1 ? 3 : 1;
        sum += (gtin[i] - '0') * weight;
    }
    // The outer % 10 turns the 10 of a sum such as 20 into the check digit 0.
    return (10 - sum % 10) % 10 == gtin.back() - '0';
}

// YYMMDD; the century by the GS1 rule of the sliding window is 2000 for the codes of these
// products (years 00-49 are 20xx, 50-99 are 19xx). Day 00 is the last day of the month.
rt::Date gs1_date(std::string_view s) {
    // 0 stands for no date. A field cut short arrives here empty and fails on its length before
    // any digit is indexed.
    if (s.size() != 6 || !all_digits(s)) return 0;
    const int yy = (s[0] - '0') * 10 + (s[1] - '0');
    const int mm = (s[2] - '0') * 10 + (s[3] - '0');
    const int dd = (s[4] - '0') * 10 + (s[5] - '0');
    const int year = yy < 50 ? 2000 + yy : 1900 + yy;
    if (mm < 1 || mm > 12) return 0;
    const int last = rt::days_in_month(year, mm);
    if (dd > last) return 0;
    // 250400 gives 30 April 2025.
    return rt::date_of(year, mm, dd == 0 ? last : dd);
}

Gs1Code refuse(std::string why) {
    Gs1Code c;
    c.refused = std::move(why);
    return c;
}

}  // namespace

Gs1Code split_gs1(std::string_view text) {
    if (text.size() >= 3 && text[0] == ']') text.remove_prefix(3);
    while (!text.empty() && text.front() == kGroupSeparator) text.remove_prefix(1);
    if (text.empty()) return refuse("lectura vacía");
    Gs1Code c;
    bool any = false;
    while (!text.empty()) {
        if (text.size() < 2) return refuse("identificador incompleto");
        const std::string_view ai = text.substr(0, 2);
        text.remove_prefix(2);
        auto fixed = [&](std::size_t n) -> std::string_view {
            // Too short a rest gives an empty view and leaves the text alone; the caller's check
            // of the value then refuses it.
            if (text.size() < n) return {};
            std::string_view v = text.substr(0, n);
            text.remove_prefix(n);
            // A separator is not needed after a fixed field but is tolerated, else it would be
            // read as part of the next identifier.
            if (!text.empty() && text.front() == kGroupSeparator) text.remove_prefix(1);
            return v;
        };
        auto variable = [&]() -> std::string_view {
            const std::size_t end = text.find(kGroupSeparator);
            std::string_view v = text.substr(0, end);
            // The last field has no separator, so npos takes the whole rest; otherwise the
            // separator goes with the value.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            return v;
        };
        if (ai == "01") {
            const std::string_view gtin = fixed(14);
            if (!all_digits(gtin) || gtin.size() != 14) return refuse("GTIN (01) de 14 dígitos");
            if (!check_digit_holds(gtin)) return refuse("dígito verificador del GTIN (01)");
            c.gtin = gtin;
        } else if (ai == "17") {
            const std::string_view date = fixed(6);
            c.expiry = gs1_date(date);
            if (c.expiry == 0) return refuse("fecha de vencimiento (17) inválida: " + std::string(date));
        } else if (ai == "10" || ai == "21") {
            const std::string_view value = variable();
            if (value.empty() || value.size() > kVariableMax)
                return refuse(std::string(ai == "10" ? "lote (10)" : "serie (21)") + " de 1 a 20 caracteres");
            (ai == "10" ? c.batch : c.serial) = value;
        } else {
            // Without knowing the identifier there is no telling where its value ends, so the rest
            // cannot be read either.
            return refuse("identificador de aplicación desconocido: " + std::string(ai));
        }
        any = true;
    }
    if (!any || c.gtin.empty()) return refuse("sin GTIN (01)");
    return c;
}

}  // namespace products

std::uint8_t CODDATAMATRIX_GS1_DEFORMAT(std::string_view reading, std::string& product, rt::Date& expiry,
                                        std::string& batch, std::string& serial) {
    const products::Gs1Code c = products::split_gs1(reading);
    // The split has finished and holds its own strings, so overwriting the outputs is harmless
    // even if the reading views one of them.
    product = c.gtin;
    expiry = c.expiry;
    batch = c.batch;
    serial = c.serial;
    if (!c.refused.empty()) {
        Dbg_Traza("CODDATAMATRIX:GS1:DEFORMAT: " + c.refused);
        return 0;
    }
    return 1;
}
