/*
 * Checks the exact decimal type, whose value carries a scale, the number of places it prints with.
 * Parsing and arithmetic decide that scale, rounding and fitting change it, and comparison ignores
 * it. For this reason the tests compare printed text wherever the number of places matters, and
 * use the comparison operators just where the value alone counts.
 */
#include "outside/runtime/decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace rt {
namespace {

// Dereferences the parse result without looking at it, so the text must be one that parse accepts;
// refused texts are tested through Decimal::parse directly.
Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(Decimal, ParsesAndPrintsKeepingScale) {
    struct Case {
        const char* text;
        const char* printed;  // nullptr: refused
    } cases[] = {
        {"12.345", "12.345"}, {"-0.5", "-0.5"}, {" 7 ", "7"},  {"+3.10", "3.10"}, {".5", "0.5"},
        {"5.", "5"},          {"1e3", nullptr}, {"", nullptr}, {"1.2.3", nullptr}, {"-", nullptr},
        {"12a", nullptr},     {"9999999999999999999999999999999.99", "9999999999999999999999999999999.99"},
    };
    for (const auto& c : cases) {
        auto d = Decimal::parse(c.text);
        if (!c.printed) {
            EXPECT_FALSE(d) << c.text;
        } else {
            ASSERT_TRUE(d) << c.text;
            EXPECT_EQ(d->to_string(), c.printed);
        }
    }
    EXPECT_EQ(Decimal::from_units(-5, 3).to_string(), "-0.005");
}

TEST(Decimal, RoundsHalfAwayFromZero) {
    // A half moves away from zero on both sides. A carry may add a digit (999.995 gives 1000.00),
    // a larger scale pads with zeros (1.5 gives 1.500), and a negative value that rounds to zero
    // loses its sign.
    struct Case {
        const char* value;
        int scale;
        const char* expected;
    } cases[] = {
        {"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"}, {"2.674", 2, "2.67"}, {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},    {"-0.004", 2, "0.00"},  {"1.5", 3, "1.500"},  {"999.995", 2, "1000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(dec(c.value).rounded(c.scale).to_string(), c.expected) << c.value;
}

TEST(Decimal, FitsDigitsAndScale) {
    // The first argument limits all digits and the second sets the places, so (5, 2) leaves three
    // digits before the point. Rounding comes before the width check: 999.995 turns into 1000.00,
    // which needs six.
    EXPECT_EQ(dec("123.456").fit(5, 2)->to_string(), "123.46");
    EXPECT_FALSE(dec("1234.5").fit(5, 2));    // 1234.50 needs 6 digits
    EXPECT_FALSE(dec("999.995").fit(5, 2));   // rounds up past the width
    EXPECT_EQ(dec("-999.99").fit(5, 2)->to_string(), "-999.99");
}

TEST(Decimal, FromDoubleGivesTheNearestDecimal) {
    // The double written 2.675 is really slightly below it, so rounding its exact binary value
    // would give 2.67. Expecting 2.68 means the conversion has to start from the decimal text the
    // double stands for.
    struct Case {
        double value;
        int scale;
        const char* expected;
    } cases[] = {
        {0.1 + 0.2, 2, "0.30"}, {2.675, 2, "2.68"},     {-2.675, 2, "-2.68"}, {1e-7, 2, "0.00"},
        {1234567.891, 2, "1234567.89"}, {1e20, 0, "100000000000000000000"},    {0.0, 2, "0.00"},
        {1.0 / 3.0, 4, "0.3333"}, {5e-324, 2, "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::from_double(c.value, c.scale).to_string(), c.expected);
    EXPECT_TRUE(Decimal::from_double(std::numeric_limits<double>::infinity(), 2).is_zero());
    EXPECT_DOUBLE_EQ(dec("2.675").to_double(), 2.675);
    // The fraction is cut off toward zero; rounding down would give -8.
    EXPECT_EQ(dec("-7.99").to_integer(), -7);
}

TEST(Decimal, ArithmeticIsExact) {
    // A sum keeps the larger scale of its operands, while a product adds them: 1.25 * -0.2 has 2 +
    // 1 = 3 places and prints -0.250.
    EXPECT_EQ((dec("0.10") + dec("0.2")).to_string(), "0.30");
    EXPECT_EQ((dec("1.5") - dec("2.25")).to_string(), "-0.75");
    EXPECT_EQ((dec("1.25") * dec("-0.2")).to_string(), "-0.250");
    EXPECT_EQ((dec("1234567890123.45") * dec("1.21")).to_string(), "1493827147049.3745");
    // Products beyond the places a decimal holds round instead of overflowing.
    Decimal tiny = Decimal::from_units(1234567, 20);
    // The exact square is 1524155677489 with 40 places. It is cut back to the largest scale, 31
    // places, which leaves 27 zeros and the digits 1524.
    EXPECT_EQ((tiny * tiny).scale(), Decimal::kMaxDigits);
    EXPECT_EQ((tiny * tiny).to_string(), "0." + std::string(27, '0') + "1524");
}

TEST(Decimal, DivisionKeepsSixMorePlacesAndByZeroIsZero) {
    // 10.00 brings two places, so the quotient has 2 + 6 = 8 of them; two whole numbers give six.
    EXPECT_EQ((dec("10.00") / Decimal(3)).to_string(), "3.33333333");
    EXPECT_EQ((dec("2") / Decimal(3)).to_string(), "0.666667");
    EXPECT_EQ((dec("-1") / dec("8")).to_string(), "-0.125000");
    // A quotient too large for its places keeps the places that fit.
    EXPECT_EQ((dec("1") / dec("0.0000000000000000000000000003")).to_string(),
              "3333333333333333333333333333.3333333333");
    Decimal by_zero = dec("5.5") / Decimal(0);
    EXPECT_TRUE(by_zero.is_zero());
    EXPECT_EQ((dec("9999999999999999999999999999999") / dec("0.0000001")).to_string(),
              "99999999999999999999999999999990000000");
}

TEST(Decimal, ComparesByValueAcrossScales) {
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_LT(dec("-2"), dec("-1.99"));
    EXPECT_GT(dec("0.001"), dec("0"));
    EXPECT_LT(dec("-0.001"), Decimal(0));
    EXPECT_EQ(-dec("3.5"), dec("-3.50"));
    EXPECT_EQ(dec("-3.5").abs(), dec("3.5"));
}

}  // namespace
}  // namespace rt
