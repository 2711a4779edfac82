#include "outside/runtime/text.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

struct Comparison {
    const char *a, *b;
    int expected;
};

TEST(Text, SizesCountCharactersNotBytes) {
    EXPECT_EQ(char_count("Muñoz"), 5u);
    EXPECT_EQ(first_chars("Peña", 3), "Peñ");
    EXPECT_EQ(first_chars("ab", 5), "ab");
    EXPECT_EQ(sub("Hernández", 6, 3), "nde");
    EXPECT_EQ(sub("Hernández", 7, 10), "dez");
    EXPECT_EQ(sub("abc", 10, 2), "");
    // A broken byte is one character and is kept as it is.
    EXPECT_EQ(char_count("a\xC3"), 2u);
    EXPECT_EQ(upper("a\xC3z"), "A\xC3Z");
}

TEST(Text, FixedSizeFieldsPadAndCutAtCharacters) {
    String name(5, "José");
    EXPECT_EQ(name.value(), "José ");
    name = "Ñandúes";
    EXPECT_EQ(name.value(), "Ñandú");
    EXPECT_TRUE(name == "Ñandú   ");
    EXPECT_EQ(name.clipped(), "Ñandú");

    CString code(4, "ñandú");
    EXPECT_EQ(code.value(), "ñan");   // at most size - 1 characters
    EXPECT_TRUE(code == "ñan ");
    EXPECT_EQ(fit_cstring("abc", 0), "");
    EXPECT_EQ(fit_string("", 3), "   ");

    // A field given a part of its own text (fields are filled in place).
    String padded(6, "abcdef");
    padded = std::string_view(padded.value()).substr(2, 2);
    EXPECT_EQ(padded.value(), "cd    ");
    CString kept(8, "abcdefg");
    kept = std::string_view(kept.value()).substr(3);
    EXPECT_EQ(kept.value(), "defg");
}

TEST(Text, ComparisonIgnoresTrailingBlanksOnly) {
    const Comparison cases[] = {
        {"abc", "abc   ", 0},
        {" abc", "abc", -1},   // leading blanks count
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"ABC", "abc", -1},    // case counts here
        {"", "   ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(compare(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(clip("ab  "), "ab");
    EXPECT_EQ(trim_left("  ab "), "ab ");
}

TEST(Text, CaseMappingCoversAccentedLetters) {
    EXPECT_EQ(upper("muñoz áéíóú ü ç àâ ÿ ő ł ž"), "MUÑOZ ÁÉÍÓÚ Ü Ç ÀÂ Ÿ Ő Ł Ž");
    EXPECT_EQ(lower("MUÑOZ ÁÉÍÓÚ Ü Ç ÀÂ Ÿ Ő Ł Ž"), "muñoz áéíóú ü ç àâ ÿ ő ł ž");
    EXPECT_EQ(upper("ß×÷ 1-2"), "ß×÷ 1-2");   // no case: unchanged
    EXPECT_EQ(upper("ı"), "I");
    EXPECT_EQ(lower("İ"), "i");
}

TEST(Text, UpperEqualsAnswersAsComparingTheCapitals) {
    // Pairs whose capitals differ in length, or in a letter outside ASCII, included.
    const std::pair<const char*, const char*> cases[] = {
        {"loc:nombre", "LOC:NOMBRE"}, {"LOC:Nombre", "LOC:NOMBRE"}, {"loc:nombre", "LOC:NOMBRES"},
        {"loc:nombrE", "LOC:NOMBRA"}, {"", ""}, {"muñoz", "MUÑOZ"}, {"muñoz", "MUNOZ"},
        {"ı", "I"}, {"ıx", "IX"}, {"a\xC3z", "A\xC3Z"}, {"ab ", "AB"},
    };
    for (const auto& [text, capitals] : cases)
        EXPECT_EQ(upper_equals(text, capitals), upper(text) == capitals) << text << " / " << capitals;
}

TEST(Text, NoCaseComparisonFoldsCaseKeepsAccents) {
    const Comparison cases[] = {
        {"muñoz", "MUÑOZ", 0},
        {"Pérez  ", "PÉREZ", 0},
        {"Jose", "José", -1},
        {"José", "Jose", 1},
        {"nandu", "ñandu", -1},
        {"ñandu", "oso", -1},     // ñ sorts between n and o
        {"Álvarez", "Bravo", -1}, // an accented letter sorts with its base letter
        {"árbol", "ARBOLES", -1},
        {"abc", "ab", 1},
        {"", "  ", 0},
        {"a_b", "AB", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_nocase(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(compare_nocase(c.b, c.a), -c.expected) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace rt
