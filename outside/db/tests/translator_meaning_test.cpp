// Statements as the system writes them for the server, run on the embedded database: each gives the
// rows the server gives, or it is refused and changes nothing.
#include <gtest/gtest.h>

#include "outside/db/connection.h"
#include "outside/db/schema.h"
#include "testing/temp_db.h"

namespace db {
namespace {

// One statement or batch with the values bound to it and one expected outcome: its rows, or a
// refusal. Where refused is set, rows is left "" and is not compared.
struct Meaning {
    const char* sql;      // several statements: the last one's rows are compared
    Params params;
    const char* rows;     // rows joined by "|", columns by ","; NULL as "NULL"
    const char* refused;  // part of the error when the statement must not run, else nullptr
};

// googletest finds this overload by the type's namespace and prints the SQL for a case; without it
// the struct would show as raw bytes.
void PrintTo(const Meaning& m, std::ostream* os) { *os << m.sql; }

// googletest builds a new fixture for each parameter, so each case starts from the same three rows
// and an UPDATE in one cannot reach the next.
class MeansWhatTheServerMeans : public testing::TestWithParam<Meaning> {
protected:
    // The WITH cases depend on this scale of 2: 10.0 / 3 is expected back as 3.33 and 2.0 / 3 as
    // 0.67.
    static void SetUpTestSuite() { register_amount_column("Art", "Precio", 2); }

    // The rows carry the edges the cases need: Codigo has leading zeros and one NULL, and Alta is
    // a bare date in rows 1 and 3 but has a time in row 2.
    TempDb db_{[](Connection& c) {
        c.execute("CREATE TABLE Art (Id INTEGER, Nombre VARCHAR(20), Codigo VARCHAR(10), Precio DECIMAL(12, 2), "
                  "Alta DATETIME)");
        c.execute("INSERT INTO Art (Id, Nombre, Codigo, Precio, Alta) VALUES "
                  "(1, 'Mesa', '0001', 10.50, '2024-01-15'), (2, 'Silla', '0002', 3.25, '2024-02-29 10:30:00'), "
                  "(3, 'Banco', NULL, 7, '2023-12-31')");
    }};
    // Must stay below db_: members are initialised in the order they are declared, and this
    // reference is taken from it.
    Connection& c_ = db_.connection();

    // Reads the cursor to its end, so an error raised only while stepping through rows also comes
    // out of this call. Two rows of two columns read "1,Mesa|2,Silla"; no rows give "".
    std::string rows(std::string_view sql, const Params& params = {}) {
        std::string out;
        auto cursor = c_.query(sql, params);
        while (cursor->next()) {
            if (!out.empty()) out += "|";
            for (int i = 0; i < cursor->column_count(); ++i) {
                Cell cell = cursor->column(i);
                out += (i ? "," : "") + (cell.is_null() ? std::string("NULL") : cell.text());
            }
        }
        return out;
    }
};

TEST_P(MeansWhatTheServerMeans, OrIsRefused) {
    const Meaning& m = GetParam();
    // Read in a fixed order before the statement runs, so a difference after a refusal means
    // changed data and not another row order.
    const std::string before = rows("SELECT * FROM Art ORDER BY Id");
    if (!m.refused) {
        EXPECT_EQ(rows(m.sql, m.params), m.rows) << m.sql;
        return;
    }
    try {
        std::string got = rows(m.sql, m.params);
        // ADD_FAILURE records the failure without throwing, so the check of the table below still
        // runs.
        ADD_FAILURE() << "ran, giving \"" << got << "\": " << m.sql;
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(m.refused), std::string::npos) << e.what();
    }
    EXPECT_EQ(rows("SELECT * FROM Art ORDER BY Id"), before) << "a refused statement changed the table";
}

// The first is one above the largest int, 2147483647, so it is the smallest positive count that no
// longer fits one.
const std::int64_t k2_31 = 2147483648LL, k2_62 = 4611686018427387904LL, kMax64 = 9223372036854775807LL;

// A leading WITH must not hide the statement behind it: joins are still refused and amounts still
// rounded. In the last case the inner TOP 2 keeps Ids 1 and 2, and the outer TOP 1 takes 2 from
// those.
INSTANTIATE_TEST_SUITE_P(WithPrefix, MeansWhatTheServerMeans, testing::Values(
    Meaning{"WITH c AS (SELECT Id FROM Art) UPDATE Art SET Nombre = 'z' FROM Art X WHERE X.Id = 1", {}, "",
            "UPDATE … FROM"},
    Meaning{"WITH c (k) AS (SELECT 1), d AS (SELECT 2 AS k) DELETE Art FROM Art X, c WHERE X.Id = c.k", {}, "",
            "DELETE … FROM"},
    Meaning{"WITH c AS (SELECT 1 AS k) UPDATE Art SET Precio = 10.0 / 3 WHERE Id IN (SELECT k FROM c); "
            "SELECT Precio FROM Art WHERE Id = 1", {}, "3.33", nullptr},
    Meaning{"WITH c AS (SELECT 9 AS k) INSERT Art (Id, Precio) SELECT k, 2.0 / 3 FROM c; "
            "SELECT Id, Precio FROM Art WHERE Id = 9", {}, "9,0.67", nullptr},
    Meaning{"WITH c AS (SELECT TOP 2 Id FROM Art ORDER BY Id) SELECT TOP 1 Id FROM c ORDER BY Id DESC", {}, "2",
            nullptr}));

// Parameters run on through the batch in the order written. In the first case the UPDATE takes
// "Sillón" and 2, TOP takes 1 and Id >= takes 2, although the LIMIT that TOP becomes stands after
// that condition.
INSTANTIATE_TEST_SUITE_P(TopMarkers, MeansWhatTheServerMeans, testing::Values(
    Meaning{"UPDATE Art SET Nombre = ? WHERE Id = ?; SELECT TOP ? Nombre FROM Art WHERE Id >= ? ORDER BY Id",
            {std::string("Sillón"), std::int64_t{2}, std::int64_t{1}, std::int64_t{2}}, "Sillón", nullptr},
    Meaning{"SELECT TOP ? Id FROM Art ORDER BY Id; SELECT TOP (?) Id FROM Art WHERE Id > ? ORDER BY Id",
            {std::int64_t{1}, std::int64_t{1}, std::int64_t{1}}, "2", nullptr}));

// The getdate() cases ask for a difference, so the answer does not depend on the clock: 1.5 days
// are 36 hours and 0.25 days are 360 minutes.
INSTANTIATE_TEST_SUITE_P(DateArithmetic, MeansWhatTheServerMeans, testing::Values(
    Meaning{"SELECT DATEDIFF(hour, getdate(), getdate() + 1.5)", {}, "36", nullptr},
    Meaning{"SELECT DATEDIFF(minute, getdate() - 0.25, getdate())", {}, "360", nullptr},
    Meaning{"SELECT DATEDIFF(day, getdate(), 1 + getdate())", {}, "1", nullptr},
    Meaning{"SELECT DATEDIFF(day, getdate(), ? + getdate() - 1)", {std::int64_t{3}}, "2", nullptr},
    Meaning{"SELECT Alta + 1, Alta - 1 FROM Art WHERE Id = 1", {}, "2024-01-16,2024-01-14", nullptr},
    Meaning{"SELECT Alta + 0.5 FROM Art WHERE Id = 2", {}, "2024-02-29 22:30:00", nullptr},
    Meaning{"SELECT getdate() - Alta FROM Art", {}, "", "two dates"},
    Meaning{"SELECT getdate() - getdate()", {}, "", "two dates"},
    Meaning{"SELECT 1 - getdate()", {}, "", "a number minus a date"}));

// What + does depends on the values that arrive: two bound texts join to 1234, two integers add to
// 46, and the text '0001' plus 1 is 2. A number cast to DATETIME counts days from 1900-01-01, so
// 1.5 is noon of the next day.
INSTANTIATE_TEST_SUITE_P(Texts, MeansWhatTheServerMeans, testing::Values(
    Meaning{"SELECT 'Nro: ' + Codigo FROM Art ORDER BY Id", {}, "Nro: 0001|Nro: 0002|NULL", nullptr},
    Meaning{"SELECT ? + ?", {std::string("12"), std::string("34")}, "1234", nullptr},
    Meaning{"SELECT ? + ?, ? - ?", {std::int64_t{12}, std::int64_t{34}, std::string("5"), std::int64_t{2}}, "46,3",
            nullptr},
    Meaning{"SELECT Codigo + 1, Id + Id, 1 + 2 * 3 FROM Art WHERE Id = 1", {}, "2,2,7", nullptr},
    Meaning{"SELECT Nombre FROM Art WHERE Nombre LIKE '%' + ? + '%' ORDER BY Id", {std::string("ill")}, "Silla",
            nullptr},
    Meaning{"SELECT Nombre + 1 FROM Art", {}, "", "'Mesa' is not a number"},
    Meaning{"UPDATE Art SET Nombre = Nombre + ' (baja)' WHERE Id = 3; SELECT Nombre FROM Art WHERE Id = 3", {},
            "Banco (baja)", nullptr},
    Meaning{"SELECT CAST('2024-01-15' AS DATETIME), CAST(Alta AS DATE) FROM Art WHERE Id = 2", {},
            "2024-01-15 00:00:00,2024-02-29", nullptr},
    Meaning{"SELECT YEAR(CAST('20240115' AS DATETIME)), DATEADD(day, 1, CAST(? AS datetime))",
            {std::string("2024-01-15")}, "2024,2024-01-16 00:00:00", nullptr},
    Meaning{"SELECT CAST(1.5 AS DATETIME)", {}, "1900-01-02 12:00:00", nullptr},
    Meaning{"SELECT CAST('mañana' AS DATETIME)", {}, "", "is not a date"},
    Meaning{"SELECT CAST(45000 AS DATE)", {}, "", "cannot be converted to a date"}));

// Two limits are told apart. The count must fit an int after its fraction is cut (1.9 days add 1),
// and the resulting date must exist: 2147483647 years is a valid int but no valid date. DATEDIFF
// has the same int limit on its answer: 1900 to 2024 is 3913056000 seconds.
INSTANTIATE_TEST_SUITE_P(DateRanges, MeansWhatTheServerMeans, testing::Values(
    Meaning{"SELECT DATEADD(second, 2147483647, '2024-01-01')", {}, "2092-01-19 03:14:07", nullptr},
    Meaning{"SELECT DATEADD(second, -2147483648, '2024-01-01')", {}, "1955-12-13 20:45:52", nullptr},
    Meaning{"SELECT DATEADD(day, 1.9, '2024-01-01')", {}, "2024-01-02", nullptr},
    Meaning{"SELECT DATEADD(day, ?, '2024-01-01')", {k2_31}, "", "out of the range of int"},
    Meaning{"SELECT DATEADD(day, ?, '2024-01-01')", {k2_62}, "", "out of the range of int"},
    Meaning{"SELECT DATEADD(second, ?, '2024-01-01')", {kMax64}, "", "out of the range of int"},
    Meaning{"SELECT DATEADD(day, 1e300, '2024-01-01')", {}, "", "out of the range of int"},
    Meaning{"SELECT DATEADD(year, 2147483647, '2024-01-01')", {}, "", "out of the range of dates"},
    Meaning{"SELECT DATEADD(week, -2147483648, '2024-01-01')", {}, "", "out of the range of dates"},
    Meaning{"SELECT DATEADD(day, 2958000, '2024-01-01')", {}, "", "out of the range of dates"},
    Meaning{"SELECT DATEPART(year, ?)", {kMax64}, "", "out of the range of dates"},
    Meaning{"SELECT DATEPART(year, 2147483647), 1", {}, "", "out of the range of dates"},
    Meaning{"SELECT YEAR(?)", {-1e18}, "", "out of the range of dates"},
    Meaning{"SELECT getdate() + ?", {1e308}, "", "out of the range of dates"},
    Meaning{"SELECT DATEDIFF(second, '1900-01-01', '2024-01-01')", {}, "", "overflows an int"},
    Meaning{"SELECT DATEDIFF(second, '2024-01-01', '2024-01-02'), DATEPART(year, 45000)", {}, "86400,2023",
            nullptr}));

}  // namespace
}  // namespace db
