/*
 * Checks pictures, the short codes that say how a value is shown and read back. A large table
 * drives format, and for the rows that lose nothing also deformat, which must return the same
 * value. Separate tests cover loosely typed input, the text an entry field shows when a value does
 * not fit its picture, and the widths pictures give. Values of different kinds travel as Value, so
 * text, numbers, dates and times share the same tables.
 */
#include "outside/runtime/picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/text.h"

namespace rt {
namespace {

// Takes text so that the digits are exact, where a double literal might already be rounded. The
// result is dereferenced unchecked, so the text must be a valid number.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// A day and a month of one digit show the padding, and because they differ, a picture that swaps
// them fails. The November date covers two digits.
const Date kMarch5 = date_of(2024, 3, 5);
const Date kNov15 = date_of(2023, 11, 15);
// Seconds that are not zero show which time pictures drop them, and the evening time is the same
// clock reading twelve hours later, which tests AM and PM.
const Time kMorning = time_of(9, 5, 7);
const Time kEvening = time_of(21, 5, 7);
// This must stay longer than 255 characters, or the widest text rows would no longer cut anything.
// Its accented letters make characters and bytes differ in number.
const std::string kLong =
    "Hernández Muñoz y Compañía Sociedad Anónima, Avenida Corrientes 1234, Ciudad Autónoma de Buenos "
    "Aires, República Argentina; teléfono 011-4555-1234; correo electrónico ventas@example.com.ar; "
    "horario de atención de lunes a viernes de 9 a 18 horas, sábados de 9 a 13 horas; "
    "consultas por WhatsApp al 11-5555-1234; sucursales en Córdoba, Rosario y Mendoza.";

// Counts characters, not bytes. The short Ñandú rows spell out their cuts by hand, so the counting
// does not rest on this helper alone.
std::string cut(std::size_t n) { return std::string(first_chars(kLong, n)); }

// Every picture the windows and reports use, with a value that shows what it does. Rows marked
// `back` read the formatted text back to the same value.
struct Row {
    const char* picture;
    Value value;
    // The exact text, padding included. In @n-13.2 the value 1,234,567,890.12 needs 16 characters,
    // so 13 "#" are shown; in @n6 the value 99,999 just fits, its comma counted in the width.
    std::string shown;
    // False where the picture drops something, such as seconds, decimals or a sign, and also where
    // reading gives a different value: a text stored with hyphens comes back as bare digits.
    bool back;
};

// Built at startup from the constants above, which are initialised in the order they are written.
// Moving the table above them would read dates and texts that are not yet set.
const Row kRows[] = {
    // text: cut to the width, never inside a character; a cut text does not read back whole
    {"@s", "Peña", "Peña", true},
    {"@s1", "Ñandú", "Ñ", false},
    {"@s2", "Ñandú", "Ña", false},
    {"@s3", "Ñandú", "Ñan", false},
    {"@s4", "Ñandú", "Ñand", false},
    {"@s5", "Ñandú S.A.", "Ñandú", false},
    {"@s10", "Hernández Muñoz", "Hernández ", false},
    {"@s12", 12345, "12345", true},
    {"@s14", kLong, cut(14), false},
    {"@s15", kLong, cut(15), false},
    {"@s19", kLong, cut(19), false},
    {"@s20", kLong, cut(20), false},
    {"@s25", "corto", "corto", true},
    {"@s30", "corto  ", "corto  ", true},
    {"@s35", "Juan Pérez", "Juan Pérez", true},
    {"@s40", "Juan Pérez", "Juan Pérez", true},
    {"@s45", "Juan Pérez", "Juan Pérez", true},
    {"@s49", "Juan Pérez", "Juan Pérez", true},
    {"@s50", "Juan Pérez", "Juan Pérez", true},
    {"@s60", "Juan Pérez", "Juan Pérez", true},
    {"@s65", "Juan Pérez", "Juan Pérez", true},
    {"@s80", kLong, cut(80), false},
    {"@s99", kLong, cut(99), false},
    {"@s100", kLong, cut(100), false},
    {"@s101", kLong, cut(101), false},
    {"@s150", kLong, cut(150), false},
    {"@s200", kLong, cut(200), false},
    {"@s254", kLong, cut(254), false},
    {"@s255", kLong, cut(255), false},

    // numbers: right-aligned, thousands grouped, rounded half away from zero, "#" when too wide
    {"@n", 1234.5, "1,235", false},
    {"@n-7", -42, "    -42", true},
    {"@n-7.2", 12.345, "  12.35", false},
    {"@n-8", 1000, "   1,000", true},
    {"@n-9.4", dec("21"), "  21.0000", true},
    {"@n-10", -12345, "   -12,345", true},
    {"@n-10.2", 1234.5, "  1,234.50", true},
    {"@n-10.5", dec("0.12345"), "   0.12345", true},
    {"@n-12.2", -0.5, "       -0.50", true},
    {"@n-12.8", 21, " 21.00000000", true},
    {"@n-13.2", dec("1234567890.12"), "#############", false},
    {"@n-13.4", dec("123.45678"), "     123.4568", false},
    {"@n-14", 1234567, "     1,234,567", true},
    {"@n-14.2", -1234.567, "     -1,234.57", false},
    {"@n-16.2", 0, "            0.00", true},
    {"@n-16.4", 2.5, "          2.5000", true},
    {"@n-17.2", -1234567.891, "    -1,234,567.89", false},
    {"@N-17.2", 1234.5, "         1,234.50", true},
    {"@n-17.2B", 0, "", true},
    {"@n-19.2", dec("9876543.21"), "       9,876,543.21", true},
    {"@n-19.2B", -5, "              -5.00", true},
    {"@n-20.4", 1.23456, "              1.2346", false},
    {"@n-22.2B", 100, "                100.00", true},
    {"@n-27.0", 20123456789LL, "             20,123,456,789", true},
    {"@n3", 7, "  7", true},
    {"@n3", 1234, "###", false},
    {"@n3B", 0, "", true},
    {"@n5", 12, "   12", true},
    {"@n6", 99999, "99,999", true},
    {"@n7", 100000, "100,000", true},
    {"@n9", -5, "        5", false},   // no sign in the picture: the minus is not shown
    {"@n10", 1234567, " 1,234,567", true},
    {"@n14", 123, "           123", true},
    {"@n14B", 0, "", true},
    {"@N14.2B", 1234.5, "      1,234.50", true},
    {"@N14.2B", 0.0, "", true},
    {"@N20B", 21, "                  21", true},
    {"@n_3", 5, "005", true},
    {"@n_5", 42, "00042", true},
    {"@n_5", 123456, "#####", false},
    {"@n_6", 12, "000012", true},
    {"@n_8", 12345, "00012345", true},
    {"@n_10", 42, "0000000042", true},
    {"@n_14", 1234567, "00000001234567", true},
    {"@n_14B", 0, "", true},
    {"N08", 123, "00000123", true},
    {"N-20`4", 1234.5, "          1.234,5000", true},   // decimal comma, periods between thousands
    {"N-20`4", -0.00005, "             -0,0001", false},
    {"@n12`2", 1234567.891, "1.234.567,89", false},
    {"@n12.`2", dec("1234.5"), "    1.234,50", true},
    {"@n12.2-", -5, "       5.00-", true},
    {"@n12.2-", 5, "       5.00 ", true},
    {"@n(12.2)", -5, "      (5.00)", true},
    {"@n$-10.2", -5, "    $-5.00", true},

    // dates: a blank pads the first number unless the format number starts with 0
    {"@d6", kMarch5, " 5/03/2024", true},
    {"@d6", kNov15, "15/11/2023", true},
    {"@d6B", 0, "", true},
    {"@d6b", 0, "", true},
    {"@d6", 0, "", true},   // no date shows empty even without B
    {"@d5", kMarch5, " 5/03/24", true},
    {"@d5B", kNov15, "15/11/23", true},
    {"@d5b", 0, "", true},
    {"d06", kMarch5, "05/03/2024", true},
    {"@d17", kMarch5, "05/03/2024", true},
    {"@d", kMarch5, "05/03/2024", true},
    {"@d14", kMarch5, " 3/2024", false},   // month and year only
    {"d10-", kMarch5, "2024-03-05", true},
    {"@d1", kMarch5, " 3/05/24", true},
    {"@d2", kMarch5, " 3/05/2024", true},
    {"@d10", kMarch5, "2024/03/05", true},
    {"@d12", kMarch5, "20240305", true},
    {"@d6.", kMarch5, " 5.03.2024", true},
    {"@d18", kMarch5, "martes, 5 de marzo de 2024", true},

    // times
    {"@t1", kMorning, " 9:05", false},
    {"@t", kMorning, " 9:05", false},
    {"@t4", kMorning, " 9:05:07", true},
    {"t4", kEvening, "21:05:07", true},
    {"@t01", kMorning, "09:05", false},
    {"@t3", kEvening, " 9:05PM", false},
    {"@t6", kEvening, " 9:05:07PM", true},
    {"@t4", 0, "", true},
    {"@t1", time_of(0, 0, 0), " 0:00", true},   // midnight is a time, unlike 0

    // patterns: "#" a digit, anything else shown as it is
    {"@P##-########-#P", 20123456789LL, "20-12345678-9", true},
    {"@P##-########-#P", 0, "00-00000000-0", true},
    {"@P##-########-#PB", 0, "", true},
    {"@P##-########-#PB", 30712345671LL, "30-71234567-1", true},
    {"P##-########-#P", "20-12345678-9", "20-12345678-9", false},   // a text keeps its digits
    {"P##-########-#P", "20123456789", "20-12345678-9", false},
    {"@P##-########-#P", 201234567890LL, "#############", false},
    {"@P<#-###P", 1234, " 1-234", true},
    // "x" a character of a text: the text is shown as it is
    {"@P+xxxxxxxxxxxxxxxPB", "+5491155550000", "+5491155550000", true},
    {"@P+xxxxxxxxxxxxxxxPB", "", "", true},
    {"@P+xxxxxxxxxxxxxxxP", "", "+               ", true},
};

TEST(Picture, EveryPictureFormatsAndReadsBack) {
    for (const Row& row : kRows) {
        // A failure here does not end the loop, so one run reports every row that formats wrongly.
        EXPECT_EQ(format(row.value, row.picture), row.shown) << row.picture << " of " << row.value.text();
        if (!row.back) continue;
        // Reads the expected text and not the result of format, so a formatting fault does not
        // also show up as a reading fault.
        auto read = deformat(row.shown, row.picture);
        // This ends the whole test at the first unreadable row, because the next line dereferences
        // the result.
        ASSERT_TRUE(read) << row.picture << " reading \"" << row.shown << "\"";
        EXPECT_TRUE(*read == row.value) << row.picture << ": \"" << row.shown << "\" read as " << read->text();
    }
}

TEST(Picture, ReadsWhatUsersType) {
    struct Case {
        const char* text;
        const char* picture;
        // nullopt means that the text is refused, which is not the same as reading 0: an empty
        // date or a bare "  /  /    " gives 0, while 31/02/2024 gives nothing. A month and year
        // alone read as the first of that month, and 1,234.567 is rounded to the picture's two
        // places, 1234.57.
        std::optional<Value> expected;
    } cases[] = {
        {"1.234,50", "N-20`4", dec("1234.5")},
        {"1234,5", "@n12`2", dec("1234.5")},
        {"  -1,234.5 ", "@n-10.2", dec("-1234.5")},
        {"(5.00)", "@n(12.2)", dec("-5")},
        {"5.00-", "@n12.2-", dec("-5")},
        {"1,234.567", "@n-10.2", dec("1234.57")},
        {"", "@n-10.2", dec("0")},
        {"12abc", "@n-10.2", std::nullopt},
        {"1.2.3", "@n-10.2", std::nullopt},
        {"5/3/24", "@d6", kMarch5},
        {"05-03-2024", "@d6", kMarch5},
        {"5.3.2024", "@d17", kMarch5},
        {"05032024", "@d6", kMarch5},
        {"050324", "@d6", kMarch5},
        {"3/5/2024", "@d2", kMarch5},
        {"5 mar 2024", "@d6", kMarch5},
        {"2024-03-05", "d10-", kMarch5},
        {"03/2024", "@d14", date_of(2024, 3, 1)},
        {"", "@d6", 0},
        {"  /  /    ", "@d6", 0},
        {"31/02/2024", "@d6", std::nullopt},
        {"5/3", "@d6", std::nullopt},
        {"9:05", "@t1", time_of(9, 5, 0)},
        {"21.05.07", "@t4", kEvening},
        {"9:05PM", "@t3", time_of(21, 5, 0)},
        {"12:00AM", "@t3", time_of(0, 0, 0)},
        {"0930", "@t1", time_of(9, 30, 0)},
        {"", "@t4", 0},
        {"25:00", "@t1", std::nullopt},
        {"9h05", "@t1", std::nullopt},
        {"20-12345678-9", "@P##-########-#P", 20123456789LL},
        {"Hernández", "@s5", "Herná"},
    };
    for (const auto& c : cases) {
        auto read = deformat(c.text, c.picture);
        if (!c.expected) {
            // The message is built only when the check fails, that is, when there is a value, so
            // dereferencing it here is valid.
            EXPECT_FALSE(read) << c.picture << " \"" << c.text << "\" read as " << read->text();
            // Must skip the rest, since there is no expected value to dereference.
            continue;
        }
        ASSERT_TRUE(read) << c.picture << " \"" << c.text << "\"";
        EXPECT_TRUE(*read == *c.expected) << c.picture << " \"" << c.text << "\" read as " << read->text();
    }
    // Numbers come back with the picture's places.
    EXPECT_EQ(deformat("3", "@n-10.2")->text(), "3.00");
}

// Every pattern picture of the windows, and numbers, with what an entry shows and what reading that
// text back gives: nullopt where the picture cannot read it, which keeps the text as it is.
TEST(Picture, AnEntryShowsWhatItsPictureCannotAsItIsAndReadsItBack) {
    // The same picture with and without its "@", and with B for blank when zero. The rows below
    // run over all three, so the spellings must behave alike except for zero.
    const char* const cuit[] = {"@P##-########-#P", "P##-########-#P", "@P##-########-#PB"};
    struct Case {
        const char* picture;
        Value value;
        std::string shown;
        // Not always the value that went in: digits stored as text come back as a number, and so
        // does a text stored with its hyphens.
        std::optional<Value> back;
    };
    std::vector<Case> cases;
    for (const char* picture : cuit) {
        // Matters only for the value 0, which the B picture shows as nothing. Reading that empty
        // text back gives an empty text and not the number 0.
        const bool blank = std::string_view(picture).ends_with("PB");
        // The picture has 11 places. A number of 12 digits, which format would turn into "#", is
        // shown here with all its digits and still reads back, while N/A is shown but cannot be
        // read.
        cases.insert(cases.end(), {
            {picture, 20123456786LL, "20-12345678-6", 20123456786LL},
            {picture, "20123456786", "20-12345678-6", 20123456786LL},
            {picture, "20-12345678-6", "20-12345678-6", 20123456786LL},   // shown as stored
            {picture, 201234567860LL, "201234567860", 201234567860LL},    // more digits than places
            {picture, "N/A", "N/A", std::nullopt},
            {picture, "", "", ""},
            {picture, 0, blank ? "" : "00-00000000-0", blank ? Value("") : Value(0)},
        });
    }
    // A plus sign and 15 characters, so 16 in all. One row below has 20 digits and is expected
    // whole, since an entry must not cut what is stored.
    const char* const mobile = "@P+xxxxxxxxxxxxxxxPB";
    // The number rows give up only the width and keep the picture's separators and places: @n-7.2
    // shows 123,456.78 in ten characters. A value that fits, such as 12.5, keeps its usual
    // padding.
    cases.insert(cases.end(), {
        {mobile, "+5491155550000", "+5491155550000", "+5491155550000"},
        {mobile, "1155550000", "1155550000", "1155550000"},
        {mobile, "+54 9 11 2222 22222", "+54 9 11 2222 22222", "+54 9 11 2222 22222"},   // the form's hint
        {mobile, "54922144455556667778", "54922144455556667778", "54922144455556667778"},
        {mobile, "+", "+", "+"},
        {mobile, "", "", ""},
        {"@n_9", 1234567890, "1234567890", dec("1234567890")},
        {"@n-7.2", dec("123456.78"), "123,456.78", dec("123456.78")},
        {"@n12`2", dec("1234567890.5"), "1.234.567.890,50", dec("1234567890.5")},
        {"@n-7.2", dec("12.5"), "  12.50", dec("12.5")},
    });
    for (const Case& c : cases) {
        // Several rows share a picture, so both the picture and the value are needed to tell which
        // one failed.
        const std::string at = std::string(c.picture) + " of \"" + c.value.text() + "\"";
        // entry_text differs from format in this respect: where format would fill the width with
        // "#", the entry gets something that can be edited and read again.
        EXPECT_EQ(entry_text(c.value, c.picture), c.shown) << at;
        auto read = deformat(c.shown, c.picture);
        if (!c.back) {
            EXPECT_FALSE(read) << at << " read as " << read->text();
            continue;
        }
        ASSERT_TRUE(read) << at;
        EXPECT_TRUE(*read == *c.back) << at << " read as " << read->text();
        // Equality alone is not enough, because an empty text also compares equal to 0: the first
        // table expects the empty B pattern to equal 0, and here it must be a text.
        EXPECT_EQ(read->is_text(), c.back->is_text()) << at;
    }
    // Text the person types the way the pattern shows it, or without its characters.
    EXPECT_EQ(deformat("20 12345678 6", "@P##-########-#P")->text(), "20123456786");
    // A blank may stand in for the hyphen when reading this pattern, but a period may not.
    EXPECT_FALSE(deformat("20.12345678.6", "@P##-########-#P"));
    EXPECT_EQ(deformat("+               ", "@P+xxxxxxxxxxxxxxxP")->text(), "");
}

TEST(Picture, OnlyATextPictureLimitsWhatIsTyped) {
    // The limit is the number after the s, with or without the "@". The pictures in the loop below
    // give 0, which means no limit, in line with entries that show values wider than their
    // picture.
    EXPECT_EQ(typed_width("@s20"), 20u);
    EXPECT_EQ(typed_width("s5"), 5u);
    for (const char* picture : {"@s", "@P+xxxxxxxxxxxxxxxPB", "@P##-########-#P", "@n_9", "@d6"})
        EXPECT_EQ(typed_width(picture), 0u) << picture;
}

TEST(Picture, WidthOfWhatAPictureShows) {
    // Widths count everything shown, not only digits: a date in @d6 is 10 with its slashes, and
    // the hyphenated pattern is 11 digits and 2 hyphens, so 13.
    EXPECT_EQ(picture_width("@s35"), 35u);
    EXPECT_EQ(picture_width("@n-14.2"), 14u);
    EXPECT_EQ(picture_width("@d6"), 10u);
    EXPECT_EQ(picture_width("@t4"), 8u);
    EXPECT_EQ(picture_width("@P##-########-#P"), 13u);
    // The closing B is not shown and adds nothing: the plus sign and 15 characters make 16.
    EXPECT_EQ(picture_width("@P+xxxxxxxxxxxxxxxPB"), 16u);
    // A text picture without a number has no width to report, so callers get 0 and must not take
    // it as a real size.
    EXPECT_EQ(picture_width("@s"), 0u);
}

}  // namespace
}  // namespace rt
