#pragma once
// DECIMAL(p,s): exact fixed-point numbers; no binary floating point where amounts live.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
public:
    static constexpr int kMaxDigits = 31;
    // Places a quotient keeps beyond the larger operand scale (an amount divided by a count keeps
    // 2 + 6 places), never more than kMaxDigits.
    static constexpr int kDivisionScale = 6;

    Decimal() = default;
    Decimal(long long whole);                          // NOLINT: implicit like the runtime
    static Decimal from_units(__int128 units, int scale);
    // "12.345", "-0.5", " +3 " (blanks around are allowed); "1e3" is not accepted; std::nullopt on
    // bad text. More than kMaxDigits places are rounded away.
    static std::optional<Decimal> parse(std::string_view text);
    // Nearest decimal of the given scale to a double (for values read from REAL columns): the
    // shortest text that reads back as the same double, rounded half away from zero, so 2.675
    // gives 2.68 and 0.1 + 0.2 gives 0.30. Infinities, NaN and values beyond 38 digits give 0.
    static Decimal from_double(double value, int scale);

    int scale() const { return scale_; }
    __int128 units() const { return units_; }
    bool is_zero() const { return units_ == 0; }
    bool negative() const { return units_ < 0; }

    // The runtime's rounding: half away from zero.
    Decimal rounded(int scale) const;
    // Rounds and checks the value fits DECIMAL(digits, scale); nullopt on overflow.
    std::optional<Decimal> fit(int digits, int scale) const;
    Decimal abs() const;

    std::string to_string() const;                      // "-12.50" keeps its scale
    double to_double() const;
    // Truncates toward zero; a value beyond 64 bits gives the nearest 64-bit limit, never a
    // wrapped number (whole() says whether it fits).
    long long to_integer() const;
    std::optional<long long> whole() const;             // truncated; nullopt beyond 64 bits
    Decimal truncated() const;                          // the whole part, kept whole, scale 0

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    // Products keep both scales added (at most kMaxDigits places, rounded when more).
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Division keeps kDivisionScale places beyond the larger operand scale; divide by zero gives 0
    // as the runtime does.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal operator-() const { return from_units(-units_, scale_); }
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    __int128 units_ = 0;   // value * 10^scale_
    int scale_ = 0;
};

}  // namespace rt
