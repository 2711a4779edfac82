#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <regex>

#include "outside/db/connection.h"
#include "outside/db/tests/backends.h"
#include "testing/temp_db.h"

namespace db {
namespace {

struct Case {
    const char* expr;
    const char* expected;   // text of the result; "" for NULL
};

// The embedded connection, and the SQLite ODBC driver with the extension it loads: both must
// answer alike.
class Functions : public testing::TestWithParam<testing_backends::Via> {
protected:
    TempDb db;
    std::unique_ptr<Connection> connection = testing_backends::open_via(GetParam(), db);
    Connection& c = *connection;

    void expect_all(std::initializer_list<Case> cases) {
        for (const Case& k : cases) {
            Cell cell = c.first_row(std::string("SELECT ") + k.expr).at(0);
            EXPECT_EQ(cell.text(), k.expected) << k.expr;
        }
    }
};

TEST_P(Functions, DateaddKeepsTheServersCalendarRules) {
    expect_all({
        {"dateadd('month', 1, '2024-01-31')", "2024-02-29"},   // clamped to the month's end
        {"dateadd('month', 1, '2023-01-31')", "2023-02-28"},
        {"dateadd('mm', -1, '2024-03-31')", "2024-02-29"},
        {"dateadd('year', 1, '2024-02-29')", "2025-02-28"},
        {"dateadd('quarter', 1, '2024-11-30 10:00:00')", "2025-02-28 10:00:00"},
        {"dateadd('day', -1, '2024-03-01')", "2024-02-29"},
        {"dateadd('d', 1, '20241231')", "2025-01-01"},
        {"dateadd('week', 2, '2024-01-01')", "2024-01-15"},
        {"dateadd('dw', 1, '2024-01-01')", "2024-01-02"},
        {"dateadd('day', 1.9, '2024-01-01')", "2024-01-02"},   // the number is truncated
        // A time part makes a date-time even from a bare date.
        {"dateadd('hour', 25, '2024-01-01')", "2024-01-02 01:00:00"},
        {"dateadd('mi', -1, '2024-01-01 00:00:00')", "2023-12-31 23:59:00"},
        {"dateadd('second', 86400, '2024-02-28T12:00:00.123')", "2024-02-29 12:00:00"},
        {"dateadd('day', 1, 0)", "1900-01-02"},   // day numbers count from 1900-01-01
        {"dateadd('month', 1, NULL)", ""},
        {"dateadd('month', NULL, '2024-01-01')", ""},
    });
}

TEST_P(Functions, DatediffCountsBoundariesCrossed) {
    expect_all({
        {"datediff('year', '2023-12-31', '2024-01-01')", "1"},
        {"datediff('yyyy', '2024-01-01', '2024-12-31 23:59:59')", "0"},
        {"datediff('quarter', '2024-03-31', '2024-04-01')", "1"},
        {"datediff('month', '2024-01-31', '2024-02-01')", "1"},
        {"datediff('month', '2024-03-15', '2024-01-20')", "-2"},
        {"datediff('day', '2024-03-01', '2024-02-28')", "-2"},
        {"datediff('dd', '2024-01-01 23:59:59', '2024-01-02 00:00:00')", "1"},
        {"datediff('week', '2024-01-06', '2024-01-07')", "1"},   // Saturday to Sunday
        {"datediff('wk', '2024-01-07', '2024-01-13')", "0"},     // Sunday to Saturday
        {"datediff('week', '1969-12-27', '1969-12-28')", "1"},   // before 1970 too
        {"datediff('hour', '2024-01-01 10:59:59', '2024-01-01 11:00:00')", "1"},
        {"datediff('minute', '2024-01-01 10:00:59', '2024-01-01 10:01:00')", "1"},
        {"datediff('ss', '2024-01-01', '2024-01-01 00:01:01')", "61"},
        {"datediff('day', 0, '1900-01-03')", "2"},
        {"datediff('day', '10:30', '1900-01-02')", "1"},   // a bare time lies on 1900-01-01
        {"datediff('day', NULL, '2024-01-01')", ""},
    });
}

TEST_P(Functions, DatepartAndItsShortForms) {
    expect_all({
        {"datepart('year', '2024-05-06')", "2024"},
        {"datepart('qq', '2024-07-01')", "3"},
        {"datepart('m', '2024-12-31')", "12"},
        {"datepart('dayofyear', '2024-12-31')", "366"},
        {"datepart('dd', '2024-05-06')", "6"},
        {"datepart('weekday', '2024-01-07')", "1"},   // Sunday is the first day
        {"datepart('dw', '2024-01-06')", "7"},
        {"datepart('week', '2022-01-01')", "1"},      // a Saturday: week 1 ends on it
        {"datepart('week', '2022-01-02')", "2"},
        {"datepart('week', '2023-12-31')", "53"},
        {"datepart('hh', '2024-01-01 13:45:10')", "13"},
        {"datepart('n', '2024-01-01 13:45:10')", "45"},
        {"datepart('s', '2024-01-01 13:45:10')", "10"},
        {"datepart('hour', '2024-01-01')", "0"},
        {"year('2024-05-06')", "2024"},
        {"month('20240506')", "5"},
        {"day('2024-05-06 23:00:00')", "6"},
        {"year(NULL)", ""},
    });
}

TEST_P(Functions, WrittenWithUnquotedPartsAsTheSystemSendsThem) {
    expect_all({
        {"DATEADD(month, 1, '2024-01-31')", "2024-02-29"},
        {"DATEDIFF(yy, '2023-12-31', '2024-01-01')", "1"},
        {"DATEPART(dw, '2024-01-07')", "1"},
    });
}

TEST_P(Functions, BadPartsAndDatesFailTheStatement) {
    struct Bad {
        const char* expr;
        const char* message;
    };
    for (const Bad& b : {Bad{"dateadd('fortnight', 1, '2024-01-01')", "dateadd: unknown date part 'fortnight'"},
                         Bad{"datepart('day', '2024-02-30')", "datepart: '2024-02-30' is not a date"},
                         Bad{"datediff('day', 'mañana', '2024-01-01')", "datediff: 'mañana' is not a date"},
                         Bad{"dateadd('year', 9000, '2024-01-01')", "dateadd: the result is out of the range of dates"}}) {
        try {
            c.first_row(std::string("SELECT ") + b.expr);
            ADD_FAILURE() << b.expr << " ran";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

TEST_P(Functions, GetdateIsLocalTimeToTheSecond) {
    std::string now = c.first_row("SELECT getdate()").at(0).text();
    ASSERT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << now;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char today[11];
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    EXPECT_EQ(now.substr(0, 10), today);   // fails only in the second around midnight
}

// ---- The Spanish collation and LIKE.

struct Comparison {
    const char* a;
    const char* b;
    bool equal;
};

TEST_P(Functions, CollationFoldsCaseKeepsAccentsIgnoresTrailingBlanks) {
    for (const Comparison& k : {Comparison{"muñoz", "MUÑOZ", true},
                                Comparison{"Ñandú", "ñANDÚ", true},
                                Comparison{"jose", "josé", false},
                                Comparison{"abc", "abc   ", true},
                                Comparison{"abc", "  abc", false},
                                Comparison{"abc", "abd", false}}) {
        Cell eq = c.first_row("SELECT ? = ? COLLATE ES_CI_AS", {std::string(k.a), std::string(k.b)}).at(0);
        EXPECT_EQ(eq.integer(), k.equal ? 1 : 0) << k.a << " = " << k.b;
    }
}

TEST_P(Functions, ColumnsDeclaredWithTheCollationCompareAndSortByIt) {
    c.execute("CREATE TABLE P (NOMBRE TEXT COLLATE ES_CI_AS)");
    for (const char* name : {"bravo", "Alfa", "CHARLY", "alfa", "Ñandú"})
        c.execute("INSERT INTO P VALUES (?)", {std::string(name)});
    EXPECT_EQ(c.first_row("SELECT COUNT(*) FROM P WHERE NOMBRE = ?", {std::string("ALFA ")}).at(0).integer(), 2);
    std::vector<std::string> order;
    auto cursor = c.query("SELECT upper(NOMBRE) FROM P ORDER BY NOMBRE");
    while (cursor->next()) order.push_back(cursor->column(0).text());
    // Case does not split equal names, and it does not put capitals first.
    EXPECT_EQ(order, (std::vector<std::string>{"ALFA", "ALFA", "BRAVO", "CHARLY", "ÑANDÚ"}));
}

struct Like {
    const char* value;
    const char* pattern;
    bool matches;
};

TEST_P(Functions, LikeCountsCharactersAndFoldsCase) {
    for (const Like& k : {
             Like{"MUÑOZ", "muñ%", true},
             Like{"josé", "jos_", true},     // é is one character, two bytes
             Like{"josé", "jose", false},    // accents are kept
             Like{"josé", "jos__", false},
             Like{"abc  ", "abc", true},     // the value's trailing blanks do not count
             Like{"abc", "abc ", false},     // the pattern's do
             Like{"abc ", "abc ", true},
             Like{"", "%", true},
             Like{"abc", "%B%", true},
             Like{"ab", "a_c", false},
             Like{"aXbYc", "a%b%c", true},
             Like{"aXbYd", "a%b%c", false},
             Like{"Bravo", "[a-c]%", true},  // sets, as the server reads them
             Like{"Delta", "[a-c]%", false},
             Like{"Delta", "[^a-c]%", true},
             Like{"50%", "50[%]", true},
             Like{"[x", "[x", true},         // an unclosed bracket is itself
             // Searches by the start or for a part of the text take a shorter road; the same rules.
             Like{"abc  ", "abc%", true},
             Like{"Pérez", "%REZ%", true},
             Like{"Pérez", "%ere%", false},
             Like{"MUÑOZ", "%uñ%", true},
             Like{"MUÑOZ", "muñ%", true},
             Like{"İstanbul", "%ist%", true},   // its lower case is ASCII
             Like{"abc", "%abcd%", false},
             Like{"", "%a%", false},
             Like{"x", "%%", true},
         }) {
        Cell m = c.first_row("SELECT ? LIKE ?", {std::string(k.value), std::string(k.pattern)}).at(0);
        EXPECT_EQ(m.integer(), k.matches ? 1 : 0) << "'" << k.value << "' LIKE '" << k.pattern << "'";
    }
    EXPECT_EQ(c.first_row("SELECT 'a%b' LIKE 'A!%B' ESCAPE '!'").at(0).integer(), 1);
    EXPECT_EQ(c.first_row("SELECT 'axb' LIKE 'a!%b' ESCAPE '!'").at(0).integer(), 0);
    EXPECT_TRUE(c.first_row("SELECT NULL LIKE 'a'").at(0).is_null());
    EXPECT_THROW(c.first_row("SELECT 'a' LIKE 'a' ESCAPE 'ab'"), Error);
}

TEST_P(Functions, LikeOverRowsWithOneCompiledPattern) {
    c.execute("CREATE TABLE P (NOMBRE TEXT)");
    for (const char* name : {"Pérez", "PEREZ", "pereza", "Perea"}) c.execute("INSERT INTO P VALUES (?)", {std::string(name)});
    auto cursor = c.query("SELECT NOMBRE FROM P WHERE NOMBRE LIKE ? ORDER BY rowid", {std::string("pere_")});
    std::vector<std::string> found;
    while (cursor->next()) found.push_back(cursor->column(0).text());
    EXPECT_EQ(found, (std::vector<std::string>{"PEREZ", "Perea"}));
}

TEST_P(Functions, UpperAndLowerKnowEveryLetter) {
    expect_all({{"upper('muñoz álvarez')", "MUÑOZ ÁLVAREZ"}, {"lower('ÑANDÚ')", "ñandú"}, {"upper(NULL)", ""}});
}

INSTANTIATE_TEST_SUITE_P(Both, Functions, testing::Values(testing_backends::Via::Native, testing_backends::Via::Odbc),
                         testing_backends::via_name);

}  // namespace
}  // namespace db
