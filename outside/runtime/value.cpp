/*
 * Converts a dynamic value between its four kinds (64-bit integer, double, Decimal and text) and
 * compares values. Each conversion asks the variant for one kind after another and ends with the
 * kind that is left. For whole and decimal results, text is tried as a Decimal first, so that its
 * digits do not pass through a double; only what Decimal::parse refuses goes on to real_of_text.
 * Equality picks a common numeric kind for its operands, while identical() converts nothing.
 */
#include "outside/runtime/value.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <optional>

#include "outside/runtime/text.h"

namespace rt {
namespace {

std::string_view blanks_trimmed(std::string_view s) {
    s = clip(s);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Numeric text: blanks around it, a sign, digits with one point, an optional exponent.
std::optional<double> real_of_text(std::string_view text) {
    std::string_view s = blanks_trimmed(text);
    // from_chars reads a minus sign but not a plus, so the plus is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::string_view body = !s.empty() && s.front() == '-' ? s.substr(1) : s;
    // Without this test from_chars would also read words such as "inf" and "nan" as numbers.
    if (body.empty() || !(body.front() == '.' || (body.front() >= '0' && body.front() <= '9'))) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole text: "12abc" is refused, and so is an exponent beyond a
    // double's range.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::int64_t truncated(double v) {
    if (!(v == v)) return 0;
    // As a double this literal rounds to 2^63, so every value too large for the cast, which would
    // be undefined, is caught and held at the limit.
    constexpr double kLimit = 9223372036854775807.0;
    if (v >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (v <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// The shortest fixed text that reads back as v: "5.5", "6", "-0.001".
std::string real_text(double v) {
    // Negative zero also ends here, so no "-0" is ever written.
    if (v == 0 || !std::isfinite(v)) return "0";
    // A double in fixed notation needs at most some 330 characters, so to_chars cannot run out of
    // room.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

// Going through the shortest text makes 0.1 the decimal 0.1 and not the long binary fraction the
// double really holds.
Decimal decimal_of_real(double v) {
    auto d = Decimal::parse(real_text(v));
    return d ? *d : Decimal();
}

}  // namespace

std::string Value::text() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&v_)) return std::to_string(*i);
    if (auto* r = std::get_if<double>(&v_)) return real_text(*r);
    return std::get<Decimal>(v_).to_string();
}

std::int64_t Value::integer() const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    if (auto* r = std::get_if<double>(&v_)) return truncated(*r);
    if (auto* d = std::get_if<Decimal>(&v_)) return d->to_integer();
    auto& s = std::get<std::string>(v_);
    if (auto d = Decimal::parse(s)) return d->to_integer();
    return truncated(real_of_text(s).value_or(0));
}

// Where integer() holds a double at the 64-bit limit, this gives nullopt: 1e19 has no whole().
std::optional<std::int64_t> Value::whole() const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    if (auto* d = std::get_if<Decimal>(&v_)) return d->whole();
    const double r = real();
    // 2^63 is exact as a double; anything from there on is no 64-bit number.
    constexpr double kLimit = 9223372036854775808.0;
    // Text is read as a Decimal before the double r is used, because a double cannot hold every
    // whole number above 2^53.
    if (auto* s = std::get_if<std::string>(&v_))
        if (auto d = Decimal::parse(*s)) return d->whole();
    if (!std::isfinite(r) || r >= kLimit || r < -kLimit) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

double Value::real() const {
    if (auto* r = std::get_if<double>(&v_)) return *r;
    if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (auto* d = std::get_if<Decimal>(&v_)) return d->to_double();
    return real_of_text(std::get<std::string>(v_)).value_or(0);
}

Decimal Value::decimal() const {
    if (auto* d = std::get_if<Decimal>(&v_)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&v_)) return Decimal(static_cast<long long>(*i));
    if (auto* r = std::get_if<double>(&v_)) return decimal_of_real(*r);
    auto& s = std::get<std::string>(v_);
    if (auto d = Decimal::parse(s)) return *d;
    return decimal_of_real(real_of_text(s).value_or(0));
}

// Text is true when anything but blanks is in it, so the text "0" is true while the number 0 is
// false.
bool Value::truth() const {
    if (auto* s = std::get_if<std::string>(&v_)) return !clip(*s).empty();
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i != 0;
    if (auto* r = std::get_if<double>(&v_)) return *r != 0;
    return !std::get<Decimal>(v_).is_zero();
}

bool operator==(const Value& a, const Value& b) {
    if (a.is_text() && b.is_text()) return same(std::get<std::string>(a.raw()), std::get<std::string>(b.raw()));
    // With a number on either side the comparison is numeric, text counting as its number.
    if (a.is_real() || b.is_real()) return a.real() == b.real();
    if (a.is_integer() && b.is_integer()) return a.integer() == b.integer();
    // Reached by integer with Decimal and by text with either: "5" equals 5, and "abc" equals 0.
    return a.decimal() == b.decimal();
}

bool identical(const Value& a, const Value& b) {
    if (a.raw().index() != b.raw().index()) return false;
    if (const auto* x = std::get_if<Decimal>(&a.raw())) {
        const Decimal& y = std::get<Decimal>(b.raw());
        return x->units() == y.units() && x->scale() == y.scale();
    }
    // Comparing bits tells 0.0 from -0.0 and lets a NaN be identical to itself, which == would
    // not.
    if (a.is_real()) return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real());
    return a.raw() == b.raw();
}

bool identical(const std::vector<Value>& a, const std::vector<Value>& b) {
    // The sizes go first, since std::equal takes b to be at least as long as a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Value& x, const Value& y) { return identical(x, y); });
}

}  // namespace rt
