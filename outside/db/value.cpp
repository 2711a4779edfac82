/*
 * Converts database values on both sides of a statement: a cell read back can be taken as text,
 * integer, real, decimal or bytes whatever it holds, and a bound parameter can be written out as
 * an SQL literal. Each conversion visits the variant with one overload per stored type. The
 * integer, real and decimal readings of text share the number readers at the top, and NULL or
 * unreadable text ends as zero rather than as an error. Callers that must tell NULL from zero or
 * from empty text have to ask is_null first.
 */
#include "outside/db/value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace db {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text as an integer or a real; nothing for text that is not a number.
std::optional<std::int64_t> whole_integer(std::string_view s) {
    s = trimmed(s);
    // std::from_chars accepts a leading minus but no plus, so the plus goes first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Stopping before the end counts as failure, so "12abc" and "12.5" are not integers; a number
    // beyond 64 bits fails through ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Unlike the integer reader it takes fractions and exponents, so "1e3" gives 1000.
std::optional<double> whole_real(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::int64_t saturated(double v) {
    if (std::isnan(v)) return 0;
    constexpr double kMax = 9223372036854775807.0;
    // As a double kMax rounds up to 2^63, one more than the largest integer. Testing with >=
    // catches that value too, so the cast below only sees numbers that fit; casting any other
    // would be undefined.
    if (v >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (v <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);   // toward zero, as the runtime truncates
}

std::string real_text(double v) {
    if (v == 0) return "0";   // also -0
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    // Shortest text that reads back to the same double, in plain notation: "12.5", "3".
    char buf[1100];
    // Fixed notation writes out every zero: 1e21 becomes a 1 with 21 zeros and 1e-300 some 300
    // decimals, hence the large buffer.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(v);
    return std::string(buf, end);
}

std::string quoted(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        // An inner quote is doubled, so O'Brien becomes 'O''Brien'.
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string hex_blob(const Blob& b) {
    constexpr std::size_t kShown = 16;
    // Up to 16 bytes are shown in full; a longer blob is given by its size only, which keeps log
    // lines short.
    if (b.size() > kShown) return "<blob of " + std::to_string(b.size()) + " bytes>";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "X'";
    for (auto byte : b) {
        // High half first, then low: byte 10 gives "0A".
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    out += '\'';
    return out;
}

}  // namespace

std::string Cell::text() const {
    struct Visitor {
        std::string operator()(Null) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return real_text(v); }
        std::string operator()(const std::string& v) const { return v; }
        // The bytes are taken over unchanged, with no hex and no character conversion.
        std::string operator()(const Blob& v) const { return std::string(v.begin(), v.end()); }
    };
    return std::visit(Visitor{}, v_);
}

std::int64_t Cell::integer() const {
    struct Visitor {
        std::int64_t operator()(Null) const { return 0; }
        std::int64_t operator()(std::int64_t v) const { return v; }
        std::int64_t operator()(double v) const { return saturated(v); }
        std::int64_t operator()(const std::string& v) const {
            // Integers are tried first because a double holds only 53 bits exactly and would alter
            // large ones. Text such as "12.7" falls through to the real reader and gives 12;
            // "9223372036854775808" does too and saturates at the maximum.
            if (auto i = whole_integer(v)) return *i;
            if (auto r = whole_real(v)) return saturated(*r);
            return 0;
        }
        std::int64_t operator()(const Blob&) const { return 0; }
    };
    return std::visit(Visitor{}, v_);
}

double Cell::real() const {
    struct Visitor {
        double operator()(Null) const { return 0; }
        double operator()(std::int64_t v) const { return static_cast<double>(v); }
        double operator()(double v) const { return v; }
        double operator()(const std::string& v) const { return whole_real(v).value_or(0); }
        double operator()(const Blob&) const { return 0; }
    };
    return std::visit(Visitor{}, v_);
}

rt::Decimal Cell::decimal(int scale) const {
    struct Visitor {
        int scale;
        rt::Decimal operator()(Null) const { return rt::Decimal(0).rounded(scale); }
        rt::Decimal operator()(std::int64_t v) const {
            return rt::Decimal(static_cast<long long>(v)).rounded(scale);
        }
        rt::Decimal operator()(double v) const { return rt::Decimal::from_double(v, scale); }
        rt::Decimal operator()(const std::string& v) const {
            // The text goes to the decimal parser before any double is involved, so "0.1" keeps
            // its exact digits up to the rounding to scale.
            std::string_view t = trimmed(v);
            if (!t.empty() && t.front() == '+') t.remove_prefix(1);
            if (auto d = rt::Decimal::parse(t)) return d->rounded(scale);
            // Exponent forms ("1.5e-05") come from reals turned into text.
            if (auto r = whole_real(t)) return rt::Decimal::from_double(*r, scale);
            return rt::Decimal(0).rounded(scale);
        }
        rt::Decimal operator()(const Blob&) const { return rt::Decimal(0).rounded(scale); }
    };
    return std::visit(Visitor{scale}, v_);
}

Blob Cell::blob() const {
    if (const auto* b = std::get_if<Blob>(&v_)) return *b;
    if (is_null()) return {};
    // Numbers become the characters of their text, not their binary form: 12 yields the two bytes
    // '1' and '2'.
    std::string t = text();
    return Blob(t.begin(), t.end());
}

std::string param_text(const Param& p) {
    struct Visitor {
        std::string operator()(Null) const { return "NULL"; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return real_text(v); }
        std::string operator()(const std::string& v) const { return quoted(v); }
        std::string operator()(const rt::Decimal& v) const { return v.to_string(); }
        std::string operator()(const DateParam& v) const {
            return v.date == 0 ? "NULL" : quoted(rt::date_to_iso(v.date));
        }
        // The date alone decides on NULL: a time without a date is dropped, while a date with time
        // 0 is written as midnight. In a TimeParam, by contrast, time 0 means NULL.
        std::string operator()(const DateTimeParam& v) const {
            return v.date == 0 ? "NULL" : quoted(datetime_param_text(v));
        }
        std::string operator()(const TimeParam& v) const {
            return v.time == 0 ? "NULL" : quoted(rt::time_to_iso(v.time));
        }
        std::string operator()(const Blob& v) const { return hex_blob(v); }
    };
    return std::visit(Visitor{}, p);
}

std::string datetime_param_text(const DateTimeParam& p) {
    // A date-time without its time part is midnight of that day, never a bare date.
    return rt::date_to_iso(p.date) + ' ' + (p.time == 0 ? std::string("00:00:00") : rt::time_to_iso(p.time));
}

}  // namespace db
