/*
 * Runs SQL on the PERSONAS table through two interfaces and checks the answers as text. XRESP and
 * the row set calls deliver into the shared record XR, and XRESP2 into XR2, while SQL_ keeps its
 * rows to itself and hands out columns through COL. Success is 0, and failures are also read from
 * the runtime's error state, which a later call can change, so it is checked right after the call
 * concerned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/datos/sql_odbc.h"
#include "outside/datos/tests/services_fixture.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/errors.h"

namespace {

using XrespTest = ServicesDb;

// Trailing empty columns may be left out: the row of Bruno lists two values, and the check still
// demands that SALDO and ALTA are empty.
struct XrespCase {
    const char* what;
    std::string statement;
    db::Params params;
    std::vector<std::string> columns;   // expected XR:COL1… ; every later column must be empty
};

TEST_F(XrespTest, FirstRowOfTheAnswerStandsInTheAnswerRecordAsText) {
    const XrespCase cases[] = {
        {"columns in statement order", "SELECT NOMBRE, ID, SALDO, ALTA FROM PERSONAS WHERE ID = ?", {std::int64_t{1}},
         {"Ana", "1", "10.5", "2024-05-01"}},
        {"NULLs read as empty text", "SELECT ID, NOMBRE, SALDO, ALTA FROM PERSONAS WHERE ID = 2", {}, {"2", "Bruno"}},
        {"only the first of several rows", "SELECT NOMBRE FROM PERSONAS ORDER BY ID DESC", {}, {"O'Brien"}},
        {"a quote in a bound text needs no escaping", "SELECT ID FROM PERSONAS WHERE NOMBRE = ?",
         {std::string("O'Brien")}, {"3"}},
        {"an answer without rows clears every column", "SELECT NOMBRE FROM PERSONAS WHERE ID = 99", {}, {}},
        {"a statement without an answer succeeds", "UPDATE PERSONAS SET SALDO = 0 WHERE ID = 99", {}, {}},
        {"a session setting succeeds", "SET LOCK_TIMEOUT 15000", {}, {}},
        {"a MAX over nothing is one empty column", "SELECT MAX(ID) + 1 FROM PERSONAS WHERE ID > 10", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the whole record first, so a column that the call fails to clear shows up as
        // "stale".
        for (int i = 1; i <= kAnswerColumns; ++i) XR.column(i) = "stale";
        ASSERT_EQ(XRESP(c.statement, c.params), 0) << rt::error_state().file_text;
        for (int i = 1; i <= kAnswerColumns; ++i) {
            // Columns count from 1 and the vector from 0; past the listed values, the expected
            // text is empty.
            const std::string expected = i <= static_cast<int>(c.columns.size()) ? c.columns[i - 1] : "";
            EXPECT_EQ(std::string(XR.column(i)), expected) << "XR:COL" << i;
        }
    }
}

TEST_F(XrespTest, FailureAnswersNonZeroWithTheDatabaseMessageAndKeepsTheRecord) {
    // A failed statement leaves the record as it was, unlike a successful one without rows, which
    // clears it.
    XR.COL1 = "kept";
    const std::uint8_t rc = XRESP("SELECT X FROM NO_SUCH_TABLE");
    EXPECT_NE(rc, 0);
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    EXPECT_NE(rt::error_state().file_text.find("NO_SUCH_TABLE"), std::string::npos) << rt::error_state().file_text;
    EXPECT_EQ(std::string(XR.COL1), "kept");

    // The next success clears the error state again.
    ASSERT_EQ(XRESP("SELECT 1"), 0);
    EXPECT_EQ(rt::error_code(), 0);
}

TEST_F(XrespTest, ColumnsKeepTheirFirst400Characters) {
    const std::string longer(450, 'x');
    // 450 characters go in and 400 come back; the call still answers 0, so a cut text is not
    // reported.
    ASSERT_EQ(XRESP("SELECT ?", {longer}), 0);
    EXPECT_EQ(std::string(XR.COL1), std::string(400, 'x'));
}

TEST_F(XrespTest, AnswerTablesOpenLikeAnyTable) {
    EXPECT_EQ(Relate_XRESPUESTA.Open(), 0);
    EXPECT_EQ(Relate_XRESPUESTA2.Open(), 0);
    EXPECT_EQ(Relate_XRESPUESTA2.Close(), 0);
    EXPECT_EQ(Relate_XRESPUESTA.Close(), 0);
}

TEST_F(XrespTest, SecondAnswerRecordLeavesTheFirstAlone) {
    ASSERT_EQ(XRESP("SELECT 'first'"), 0);
    ASSERT_EQ(XRESP2("SELECT 'second', 2"), 0);
    // Checked after both calls, so a second answer written into the first record would be noticed.
    EXPECT_EQ(std::string(XR.COL1), "first");
    EXPECT_EQ(std::string(XR2.COL1), "second");
    EXPECT_EQ(std::string(XR2.COL2), "2");
}

TEST_F(XrespTest, RowSetIsReadRowByRowUntilTheEnd) {
    ASSERT_EQ(XRESP_ROWSET("SELECT ID, NOMBRE FROM PERSONAS WHERE ID >= ? ORDER BY ID", {std::int64_t{2}}), 0);
    // XRESP_ROWSET has already put the first row into XR, so that row is taken before the loop;
    // starting with NEXT would lose Bruno.
    std::vector<std::string> names{std::string(XR.COL2)};
    while (XRESP_ROWSET_NEXT() == 0) names.emplace_back(XR.COL2);
    EXPECT_EQ(names, (std::vector<std::string>{"Bruno", "O'Brien"}));
    EXPECT_EQ(rt::error_code(), rt::kRecordNotAvailable);
    EXPECT_NE(XRESP_ROWSET_NEXT(), 0) << "stays at the end";
}

TEST_F(XrespTest, RowSetWithoutRowsOrWithAnErrorHasNoFirstRow) {
    XR.COL1 = "0";   // callers preset the column they test
    EXPECT_EQ(XRESP_ROWSET("SELECT ID FROM PERSONAS WHERE ID = 99"), rt::kRecordNotAvailable);
    // The preset value survives: unlike XRESP, a row set without rows does not clear the record,
    // so the return code is what tells that nothing was read.
    EXPECT_EQ(std::string(XR.COL1), "0");
    EXPECT_EQ(XRESP_ROWSET("SELECT ID FROM NO_SUCH_TABLE"), rt::kFileSystemError);
    EXPECT_NE(XRESP_ROWSET_NEXT(), 0);
}

TEST_F(XrespTest, PlainRunnerEndsARowSetStillBeingRead) {
    ASSERT_EQ(XRESP_ROWSET("SELECT ID FROM PERSONAS ORDER BY ID"), 0);
    // Both calls use the same record, so the plain call ends the row set. The NEXT after it fails
    // and leaves "other" in place.
    ASSERT_EQ(XRESP("SELECT 'other'"), 0);
    EXPECT_NE(XRESP_ROWSET_NEXT(), 0);
    EXPECT_EQ(std::string(XR.COL1), "other");
}

using SqlObjectTest = ServicesDb;

TEST_F(SqlObjectTest, ExecThenNextWalksTheRowsAndColReadsColumnsAsText) {
    // EXEC stands before the first row, unlike XRESP_ROWSET, so the loop starts with NEXT.
    ASSERT_EQ(SQL_.EXEC("SELECT ID, NOMBRE, ALTA FROM PERSONAS WHERE ID <> ? ORDER BY ID", {std::int64_t{2}}), 0);
    std::vector<std::string> rows;
    while (SQL_.NEXT() == 0) rows.push_back(SQL_.COL(1) + "|" + SQL_.COL(2) + "|" + SQL_.COL(3) + "|" + SQL_.COL(4));
    // The bar at the end comes from COL(4): the statement has three columns, and a column past
    // them reads as empty text.
    EXPECT_EQ(rows, (std::vector<std::string>{"1|Ana|2024-05-01|", "3|O'Brien|2023-12-31|"}));
    EXPECT_EQ(SQL_.COL(1), "") << "no current row after the end";
}

TEST_F(SqlObjectTest, FetchReadsOneValueWithoutDisturbingTheRowsOfExec) {
    ASSERT_EQ(SQL_.EXEC("SELECT NOMBRE FROM PERSONAS ORDER BY ID"), 0);
    ASSERT_EQ(SQL_.NEXT(), 0);
    EXPECT_EQ(SQL_.FETCH("SELECT MAX(ID) FROM PERSONAS"), "3");
    // The number picks the column, counted from 1; the calls without it read the first.
    EXPECT_EQ(SQL_.FETCH("SELECT ID, NOMBRE FROM PERSONAS WHERE ID = ?", 2, {std::int64_t{2}}), "Bruno");
    EXPECT_EQ(SQL_.FETCH("SELECT ID FROM PERSONAS WHERE ID = 99"), "");
    // After three FETCH calls the walk goes on from Ana to Bruno, so FETCH neither moved nor
    // replaced the rows of EXEC.
    ASSERT_EQ(SQL_.NEXT(), 0);
    EXPECT_EQ(SQL_.COL(1), "Bruno");
}

TEST_F(SqlObjectTest, ExecOfAChangeRunsItAndLeavesNoRows) {
    ASSERT_EQ(SQL_.EXEC("UPDATE PERSONAS SET NOMBRE = ? WHERE ID = 1", {std::string("Ana María")}), 0);
    // The change succeeded but produced no rows, so NEXT has nothing to read.
    EXPECT_NE(SQL_.NEXT(), 0);
    EXPECT_EQ(count("PERSONAS", "NOMBRE = 'Ana María'"), 1);
}

TEST_F(SqlObjectTest, FailuresAnswerNonZeroWithTheError) {
    EXPECT_NE(SQL_.EXEC("SELECT * FROM NO_SUCH_TABLE"), 0);
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    EXPECT_NE(SQL_.NEXT(), 0);
    // Empty text is also what FETCH answers when no row matches, so a caller needs the error code
    // to recognise a failure.
    EXPECT_EQ(SQL_.FETCH("SELECT * FROM NO_SUCH_TABLE"), "");
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
}

}  // namespace
