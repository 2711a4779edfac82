/*
 * Converts dates and parameters for the contract form's checks and save, and picks the text that
 * explains a failed statement.
 */
#include "contracts/save_support.h"

#include <cstdio>

#include "core/services/parameters.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace contracts {

std::string eight_digits(rt::Date date) {
    if (date == 0) return "";
    const rt::Ymd y = rt::ymd_of(date);
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d%02d", y.year, y.month, y.day);
    return out;
}

// A parameter as a date: a DATE parameter's day number, or a text as the entries take dates.
rt::Date date_parameter(std::string_view name) {
    const rt::Value v = XPARAM.Get(name);
    const std::string text(rt::clip(v.text()));
    if (text.empty()) return 0;
    // Digits alone are a day number, so a text such as 20240131 is a count of days here, not a
    // calendar date; dates need separators.
    if (text.find_first_not_of("0123456789") == std::string::npos) return static_cast<rt::Date>(v.integer());
    if (auto d = rt::date_from_iso(text)) return *d;
    if (auto d = rt::deformat(text, "@d6")) return static_cast<rt::Date>(d->integer());
    return 0;
}

std::string failure_reason() {
    // The file's own text comes first, and the general one serves when that is empty.
    const rt::ErrorState& e = rt::error_state();
    return e.file_text.empty() ? e.text : e.file_text;
}

}  // namespace contracts
