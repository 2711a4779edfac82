/*
 * Checks that a Value built from a double, integer, Decimal or text converts to the other forms
 * and compares by fixed rules. Text is read as a number on demand, and what does not read as one
 * counts as zero, which also shapes equality between text and numbers.
 */
#include "outside/runtime/value.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Value, TextOfNumbers) {
    // Negative zero loses its sign, 1e20 prints without an exponent, and a Decimal keeps its
    // scale, so 12.50 keeps its last zero.
    struct Case {
        Value value;
        const char* text;
    } cases[] = {
        {5.5, "5.5"},
        {6.0, "6"},
        {-5.5, "-5.5"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000"},
        {42, "42"},
        {-7LL, "-7"},
        {*Decimal::parse("12.50"), "12.50"},
        {"  texto ", "  texto "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.text(), c.text);
}

TEST(Value, NumbersOfText) {
    struct Case {
        const char* text;
        double real;
        long long integer;
        const char* decimal;
    } cases[] = {
        {" 12.5 ", 12.5, 12, "12.5"}, {"-3", -3, -3, "-3"},   {"+4", 4, 4, "4"},
        {"-12.99", -12.99, -12, "-12.99"}, {"1e3", 1000, 1000, "1000"},
        {"abc", 0, 0, "0"},  {"", 0, 0, "0"},  {"12abc", 0, 0, "0"}, {"inf", 0, 0, "0"}, {"nan", 0, 0, "0"},
    };
    // The whole text must be a number: "12abc" gives 0, not 12. Integers cut toward zero, so
    // -12.99 gives -12.
    for (const auto& c : cases) {
        Value v(c.text);
        EXPECT_DOUBLE_EQ(v.real(), c.real) << c.text;
        EXPECT_EQ(v.integer(), c.integer) << c.text;
        EXPECT_EQ(v.decimal().to_string(), c.decimal) << c.text;
    }
    EXPECT_EQ(Value(5.9).integer(), 5);
    EXPECT_EQ(Value(-5.9).integer(), -5);
    // The double nearest 2.675 lies slightly below it; 2.68 needs rounding to start from the
    // decimal digits.
    EXPECT_EQ(Value(2.675).decimal().rounded(2).to_string(), "2.68");
}

TEST(Value, TruthAndEquality) {
    EXPECT_FALSE(Value("   ").truth());
    EXPECT_TRUE(Value(" a").truth());
    EXPECT_TRUE(Value("0").truth());   // text is true when not blank
    EXPECT_FALSE(Value(0).truth());
    EXPECT_FALSE(Value(0.0).truth());
    EXPECT_FALSE(Value(*Decimal::parse("0.00")).truth());
    EXPECT_TRUE(Value(-1).truth());

    EXPECT_TRUE(Value("abc  ") == Value("abc"));
    EXPECT_FALSE(Value("abc") == Value("ABC"));
    EXPECT_TRUE(Value(1.5) == Value(*Decimal::parse("1.50")));
    EXPECT_TRUE(Value(3) == Value(*Decimal::parse("3.00")));
    EXPECT_TRUE(Value("12") == Value(12));   // a number on one side compares numerically
    // "abc" reads as 0 here.
    EXPECT_TRUE(Value("abc") == Value(0));
    EXPECT_FALSE(Value(2) == Value(3));
}

}  // namespace
}  // namespace rt
