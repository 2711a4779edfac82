/*
 * Computes with decimal numbers held as a signed 128-bit integer and a count of places. Products,
 * quotients and comparisons split off the signs and work on magnitudes in 256-bit Wide values;
 * divide_rounded does the rounding when places must go. from_wide packs a wide result back into a
 * Decimal, giving up places until it fits, and from_units brings the scale into 0 to kMaxDigits.
 * Sums first bring both operands to the larger scale with rounded.
 */
#include "outside/runtime/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace rt {
namespace {

using u128 = unsigned __int128;
constexpr int kMaxUnitDigits = 38;   // every 38-digit magnitude fits a signed 128-bit integer
constexpr u128 kMaxUnits = (~u128(0)) >> 1;

constexpr u128 pow10(int n) {
    u128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Negating as unsigned also works for the lowest __int128, whose signed negation would overflow.
u128 magnitude(__int128 v) { return v < 0 ? u128(0) - u128(v) : u128(v); }

__int128 with_sign(u128 m, bool negative) {
    return negative ? static_cast<__int128>(u128(0) - m) : static_cast<__int128>(m);
}

// Products of two 128-bit magnitudes, exact, so no step of a product or quotient overflows.
struct Wide {
    u128 hi = 0, lo = 0;
};

Wide multiply(u128 a, u128 b) {
    const u128 mask = ~std::uint64_t(0);
    u128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Adds three values below 2^64, so it cannot overflow; what rises above its low 64 bits is the
    // carry into hi.
    u128 mid = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    Wide w;
    w.lo = (mid << 64) | (p00 & mask);
    w.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    return w;
}

// m * 10^n; callers keep the product within 256 bits.
Wide times_pow10(u128 m, int n) {
    // 10^38 is the largest power of ten that 128 bits hold, and 10^19 the largest that 64 bits
    // hold. For n = 60 the factors are 10^38, 10^19 and 10^3.
    Wide w = multiply(m, pow10(std::min(n, kMaxUnitDigits)));
    for (n -= kMaxUnitDigits; n > 0; n -= 19) {
        auto k = static_cast<std::uint64_t>(pow10(std::min(n, 19)));
        Wide low = multiply(w.lo, k);
        w = Wide{w.hi * k + low.hi, low.lo};
    }
    return w;
}

int bit_length(u128 m) {
    int n = 0;
    for (; m != 0; m >>= 1) ++n;
    return n;
}

bool less(const Wide& a, const Wide& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

// n / d rounded half away from zero; d is at most 2^127, so doubled remainders never overflow.
Wide divide_rounded(Wide n, u128 d) {
    Wide q;
    u128 r = 0;
    // With an empty high half plain division is enough. Otherwise this is long division from the
    // top bit down, with r kept below d after each step.
    if (n.hi == 0) {
        q.lo = n.lo / d;
        r = n.lo % d;
    } else {
        for (int bit = 255; bit >= 0; --bit) {
            u128 in = bit >= 128 ? (n.hi >> (bit - 128)) & 1 : (n.lo >> bit) & 1;
            r = (r << 1) | in;
            if (r >= d) {
                r -= d;
                if (bit >= 128) q.hi |= u128(1) << (bit - 128);
                else q.lo |= u128(1) << bit;
            }
        }
    }
    // Asks whether twice the remainder reaches d without doubling it. 7 / 2 leaves 1, and 1 >= 2 -
    // 1, so 3 becomes 4; the carry may run on into the high half.
    if (r >= d - r) {
        if (++q.lo == 0) ++q.hi;
    }
    return q;
}

// The exact magnitude n * 10^-drop at the given scale, dropping more places while it does not
// fit 128 bits (only values far past 31 digits lose places that way).
Decimal from_wide(Wide n, bool negative, int scale, int drop) {
    for (;;) {
        // Each pass divides the original n, not the previous quotient, so rounding happens once.
        // 1.45 rounded by way of 1.5 would end at 2 instead of 1.
        Wide q = drop > 0 ? divide_rounded(n, pow10(std::min(drop, kMaxUnitDigits))) : n;
        if (q.hi == 0 && q.lo <= kMaxUnits) return Decimal::from_units(with_sign(q.lo, negative), scale);
        // With no places left to give up, the result stops at the largest magnitude instead of
        // wrapping.
        if (scale == 0) return Decimal::from_units(with_sign(kMaxUnits, negative), 0);
        --scale;
        ++drop;
    }
}

int clamp_scale(int scale) { return std::clamp(scale, 0, Decimal::kMaxDigits); }

}  // namespace

Decimal::Decimal(long long whole) : units_(whole), scale_(0) {}

Decimal Decimal::from_units(__int128 units, int scale) {
    if (scale > kMaxDigits) {
        // A magnitude is at most 2^127, about 1.7 * 10^38, so dropping 39 places or more leaves
        // under half a unit.
        if (scale - kMaxDigits > kMaxUnitDigits) return from_units(0, kMaxDigits);
        return from_wide(Wide{0, magnitude(units)}, units < 0, kMaxDigits, scale - kMaxDigits);
    }
    // A negative scale means trailing zeros: units 5 at scale -2 become 500 at scale 0.
    if (scale < 0) return from_wide(times_pow10(magnitude(units), std::min(-scale, 70)), units < 0, 0, 0);
    Decimal d;
    d.units_ = units;
    d.scale_ = scale;
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    u128 units = 0;
    int scale = 0, digits = 0, significant = 0;
    bool point = false, round_up = false, dropped = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (point && scale == kMaxDigits) {
            // The first dropped digit alone settles the rounding; later digits cannot change it.
            if (!dropped) round_up = c >= '5';
            dropped = true;
            continue;
        }
        // Leading zeros do not count toward the limit. With 38 significant digits units stays
        // below 10^38, so the final round-up still fits.
        if (significant > 0 || c != '0') ++significant;
        if (significant > kMaxUnitDigits) return std::nullopt;
        units = units * 10 + (c - '0');
        if (point) ++scale;
    }
    // Refuses "", "-" and ".", while "5." and ".5" pass.
    if (digits == 0) return std::nullopt;
    if (round_up) ++units;
    return from_units(with_sign(units, negative), scale);
}

Decimal Decimal::from_double(double value, int scale) {
    scale = clamp_scale(scale);
    if (!std::isfinite(value)) return Decimal();
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, res.ptr - buf);   // "-d.dddde+XX", the shortest that reads back
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    auto e = s.find('e');
    int exponent = 0;
    // std::from_chars does not accept a plus sign, so it is skipped; a minus is left for it to
    // read.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    u128 mantissa = 0;
    int places = 0;
    bool point = false;
    for (char c : s.substr(0, e)) {
        if (c == '.') {
            point = true;
            continue;
        }
        mantissa = mantissa * 10 + (c - '0');
        if (point) --places;
    }
    // value = mantissa * 10^(exponent + places); wanted: units = value * 10^scale
    int shift = exponent + places + scale;
    if (shift >= 0) {
        if (shift > kMaxUnitDigits) return Decimal();
        Wide w = multiply(mantissa, pow10(shift));
        if (w.hi != 0 || w.lo > kMaxUnits) return Decimal();
        return from_units(with_sign(w.lo, negative), scale);
    }
    // The shortest text of a double has at most 17 digits, so dividing by 10^39 or more rounds to
    // zero.
    if (-shift > kMaxUnitDigits) return from_units(0, scale);
    // 2.675 at scale 2 arrives as mantissa 2675 with shift -1: 2675 / 10 leaves 5, so 267 becomes
    // 268.
    Wide q = divide_rounded(Wide{0, mantissa}, pow10(-shift));
    return from_units(with_sign(q.lo, negative), scale);
}

Decimal Decimal::rounded(int scale) const {
    scale = clamp_scale(scale);
    // Sums of amounts of one scale round to it at every step: nothing to do.
    if (scale == scale_ && magnitude(units_) <= kMaxUnits) return *this;
    // The added places may not fit 128 bits; from_wide then gives some up, and the result has a
    // smaller scale than asked for.
    if (scale >= scale_) return from_wide(multiply(magnitude(units_), pow10(scale - scale_)), negative(), scale, 0);
    Wide q = divide_rounded(Wide{0, magnitude(units_)}, pow10(scale_ - scale));
    return from_units(with_sign(q.lo, negative()), scale);
}

std::optional<Decimal> Decimal::fit(int digits, int scale) const {
    Decimal r = rounded(scale);
    // digits counts the decimal places too, so it cannot be less than the scale.
    if (digits < r.scale_ || digits > kMaxUnitDigits) return std::nullopt;
    // Tested after rounding, which can add a digit: 999.995 for (5, 2) becomes 100000 units, not
    // below 10^5, and is refused.
    if (magnitude(r.units_) >= pow10(digits)) return std::nullopt;
    return r;
}

Decimal Decimal::abs() const { return from_units(with_sign(magnitude(units_), false), scale_); }

std::string Decimal::to_string() const {
    u128 m = magnitude(units_);
    // Digits are gathered lowest first, then padded until one stands before the point: 5 units at
    // scale 2 become "500", written backwards as 0.05.
    std::string digits;
    do {
        digits += static_cast<char>('0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    while (static_cast<int>(digits.size()) <= scale_) digits += '0';
    std::string out = units_ < 0 ? "-" : "";
    for (std::size_t i = digits.size(); i-- > 0;) {
        out += digits[i];
        if (scale_ > 0 && static_cast<int>(i) == scale_) out += '.';
    }
    return out;
}

double Decimal::to_double() const {
    // Going through the text rounds once, to the nearest double; converting units and power
    // separately could round more than once.
    std::string s = to_string();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

Decimal Decimal::truncated() const { return from_units(units_ / static_cast<__int128>(pow10(scale_)), 0); }

std::optional<long long> Decimal::whole() const {
    const __int128 w = units_ / static_cast<__int128>(pow10(scale_));
    // Compared in 128 bits before the cast, which would otherwise wrap.
    if (w < std::numeric_limits<long long>::min() || w > std::numeric_limits<long long>::max()) return std::nullopt;
    return static_cast<long long>(w);
}

long long Decimal::to_integer() const {
    if (auto w = whole()) return *w;
    return units_ < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    int scale = std::max(a.scale_, b.scale_);
    // 1.5 + 0.25 is added as 150 + 25 units at scale 2.
    return Decimal::from_units(a.rounded(scale).units_ + b.rounded(scale).units_, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    int scale = std::max(a.scale_, b.scale_);
    return Decimal::from_units(a.rounded(scale).units_ - b.rounded(scale).units_, scale);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    int exact = a.scale_ + b.scale_;
    int scale = std::min(exact, Decimal::kMaxDigits);
    return from_wide(multiply(magnitude(a.units_), magnitude(b.units_)), a.negative() != b.negative(),
                     scale, exact - scale);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    int scale = std::min(std::max(a.scale_, b.scale_) + Decimal::kDivisionScale, Decimal::kMaxDigits);
    if (b.units_ == 0) return Decimal::from_units(0, scale);
    // a/b at scale s is a.units * 10^(s - sa + sb) / b.units; fewer places when that cannot be held
    u128 ma = magnitude(a.units_);
    // For 10.00 / 3 the scale is 8 and up is 6: 1000 * 10^6 / 3 gives 333333333 units, or
    // 3.33333333.
    int up = scale - a.scale_ + b.scale_;
    // A factor of ten takes slightly less than 10/3 bits, so the estimate errs on the high side.
    // up and scale fall together, which keeps the quotient's value right with one place fewer.
    while (up > 0 && bit_length(ma) + up * 10 / 3 + 1 > 255) {
        --up;
        --scale;
    }
    Wide q = divide_rounded(times_pow10(ma, up), magnitude(b.units_));
    return from_wide(q, a.negative() != b.negative(), scale, 0);
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.negative() != b.negative()) return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    int scale = std::max(a.scale_, b.scale_);
    // Scaling in 256 bits is exact, so 1.5 and 1.50 compare equal and no large value is rounded
    // first.
    Wide ma = multiply(magnitude(a.units_), pow10(scale - a.scale_));
    Wide mb = multiply(magnitude(b.units_), pow10(scale - b.scale_));
    // Between two negative numbers the larger magnitude is the smaller value.
    if (less(ma, mb)) return a.negative() ? std::strong_ordering::greater : std::strong_ordering::less;
    if (less(mb, ma)) return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

}  // namespace rt
