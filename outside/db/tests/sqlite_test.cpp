/*
 * Checks the database layer in three groups. The Backends cases run once each through native
 * SQLite, SQLite over ODBC and Firebird, and fix what callers may rely on whichever is in use. The
 * Sqlite cases pin down the native backend's messages, statement log, row counts and cursor
 * lifetime. The SqliteFile cases build their own TempDb to test first-time creation and several
 * threads on one file. Connections belong to threads: db.connection() and thread_connection() give
 * the calling thread its own, and the callback handed to TempDb runs when the file is first
 * opened.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "outside/db/connection.h"
#include "outside/db/server/routines.h"
#include "outside/db/tests/backends.h"
#include "testing/temp_db.h"

namespace db {
namespace {

using testing_backends::open_via;
using testing_backends::Via;

void create_schema(Connection& c) {
    // X has no type, so SQLite keeps each value in the kind it was bound as. AMOUNT has numeric
    // affinity: a text such as "12.50" may be stored as the number 12.5, which is why amounts are
    // compared by scale.
    c.execute("CREATE TABLE V (ID INTEGER PRIMARY KEY, X, AMOUNT DECIMAL(12,2))");
    c.execute("CREATE TABLE N (ID INTEGER PRIMARY KEY, TXT TEXT NOT NULL)");
}

// Firebird's columns have types: one for each kind a case binds.
void create_firebird_schema(Connection& c) {
    c.execute("CREATE TABLE V (ID INTEGER NOT NULL PRIMARY KEY, X_TEXT VARCHAR(100) CHARACTER SET UTF8 COLLATE "
              "UNICODE_CI, X_INT BIGINT, X_REAL DOUBLE PRECISION, X_DATE DATE, X_TS TIMESTAMP, X_TIME TIME, "
              "X_BLOB BLOB, AMOUNT NUMERIC(12,2))");
    // Unlike SQLite's INTEGER PRIMARY KEY, this ID is not filled in by itself: a case that also
    // runs on Firebird has to give one with every row.
    c.execute("CREATE TABLE N (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(50) NOT NULL)");
}

// Collects the first column of each row as text, in the order the query returns them; a caller
// that expects several rows needs an ORDER BY. An integer ID of 3 comes back as "3".
std::vector<std::string> texts(Connection& c, std::string_view sql, const Params& params = {}) {
    std::vector<std::string> out;
    auto cursor = c.query(sql, params);
    while (cursor->next()) out.push_back(cursor->column(0).text());
    return out;
}

long long count(Connection& c, std::string_view table) {
    // A marker cannot stand for a table name, so the name is joined into the text; the callers
    // pass literals.
    return c.first_row("SELECT COUNT(*) FROM " + std::string(table)).at(0).integer();
}

// ---- What both backends must do alike.

class Backends : public testing::TestWithParam<Via> {
protected:
    void SetUp() override {
        if (GetParam() == Via::Firebird) MOLTRA_REQUIRE_FIREBIRD();
        c = open_via(GetParam(), db, fb, create_firebird_schema);
    }
    bool firebird() const { return GetParam() == Via::Firebird; }

    // Declaration order matters: members are destroyed in reverse, so the connection c goes before
    // the databases it is open on.
    TempDb db{create_schema};
    std::optional<FirebirdTempDb> fb;
    std::unique_ptr<Connection> c;
};

// One bound value and what must be read back. The column is named twice because SQLite's X takes
// any kind, while Firebird needs the column of the matching type.
struct RoundTrip {
    const char* what;
    Param param;
    const char* column;
    const char* firebird_column;
    bool null;
    std::string text;   // Cell::text() read back
    int scale = -1;     // when set, compare Cell::decimal(scale) instead
};

TEST_P(Backends, EveryParameterKindReadsBackAsBound) {
    const rt::Date leap_day = rt::date_of(2024, 2, 29);
    const rt::Time afternoon = rt::time_of(13, 5, 9);
    // 9007199254740993 is 2^53 + 1, which a double would turn into ...992, so a detour through
    // floating point shows. A date or time of 0 means none and is stored as null, but a date-time
    // with time 0 is midnight of its day. The blob's expected text is built with its length, 3,
    // because a plain literal would end at its first zero byte.
    const RoundTrip cases[] = {
        {"null", Null{}, "X", "X_TEXT", true, ""},
        {"integer past a double's precision", std::int64_t{9007199254740993}, "X", "X_INT", false, "9007199254740993"},
        {"negative integer", std::int64_t{-42}, "X", "X_INT", false, "-42"},
        {"real", 0.1, "X", "X_REAL", false, "0.1"},
        {"text with a quote and ñ", std::string("Muñoz 'el Toro'"), "X", "X_TEXT", false, "Muñoz 'el Toro'"},
        {"empty text is not null", std::string(), "X", "X_TEXT", false, ""},
        {"amount", *rt::Decimal::parse("12.50"), "AMOUNT", "AMOUNT", false, "12.50", 2},
        {"large amount", *rt::Decimal::parse("-9876543210.99"), "AMOUNT", "AMOUNT", false, "-9876543210.99", 2},
        {"date", DateParam{leap_day}, "X", "X_DATE", false, "2024-02-29"},
        {"no date is null", DateParam{0}, "X", "X_DATE", true, ""},
        {"date-time", DateTimeParam{leap_day, afternoon}, "X", "X_TS", false, "2024-02-29 13:05:09"},
        {"date-time without time is midnight", DateTimeParam{leap_day, 0}, "X", "X_TS", false, "2024-02-29 00:00:00"},
        {"time", TimeParam{afternoon}, "X", "X_TIME", false, "13:05:09"},
        {"no time is null", TimeParam{0}, "X", "X_TIME", true, ""},
        {"blob with a zero byte", Blob{0x00, 0x01, 0xFF}, "X", "X_BLOB", false, std::string("\0\1\xff", 3)},
    };
    for (const RoundTrip& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string column = firebird() ? k.firebird_column : k.column;
        // Every case inserts ID 1, so the row of the case before has to go first or the key would
        // clash.
        c->execute("DELETE FROM V");
        ASSERT_EQ(c->execute("INSERT INTO V (ID, " + column + ") VALUES (1, ?)", {k.param}), 1);
        Cell cell = c->first_row("SELECT " + column + " FROM V").at(0);
        EXPECT_EQ(cell.is_null(), k.null);
        // Amounts are compared at a fixed number of places: as plain text, 12.50 might come back
        // as 12.5.
        if (k.scale >= 0) {
            EXPECT_EQ(cell.decimal(k.scale).to_string(), k.text);
        } else {
            EXPECT_EQ(cell.text(), k.text);
        }
    }
}

TEST_P(Backends, AmountsCompareExactlyWithBoundDecimals) {
    // Stored as "0.30" and looked up as "0.3": equal amounts but different texts, so a comparison
    // as text would find nothing.
    c->execute("INSERT INTO V (ID, AMOUNT) VALUES (1, ?)", {*rt::Decimal::parse("0.30")});
    // 0.1 + 0.2 is not 0.3 in binary: the stored amount is rounded through its text.
    EXPECT_EQ(texts(*c, "SELECT ID FROM V WHERE AMOUNT = ?", {*rt::Decimal::parse("0.3")}),
              std::vector<std::string>{"1"});
}

// Bound amounts add and subtract as numbers, as the server does with typed parameters; two texts
// still join.
TEST_P(Backends, BoundAmountsKeepTheirNumericMeaningInArithmetic) {
    // The ODBC backend declares amounts as SQL_DECIMAL for the server; the test's SQLite driver
    // binds every such value as text.
    if (GetParam() == Via::Odbc) GTEST_SKIP() << "the SQLite ODBC driver keeps no parameter types";
    // parse() gives an optional that is dereferenced unchecked, so the literals below have to be
    // well-formed amounts.
    const auto amount = [](const char* text) { return Param{*rt::Decimal::parse(text)}; };
    struct Case {
        const char* sql;
        Params params;
        const char* expected;   // the answer read as an amount of two places
    };
    // Bound as plain text, the first case would join into "12.500.25" instead of adding up to
    // 12.75. The amount 27280335143 does not fit in 32 bits, and the last case adds a bound amount
    // to a stored one: 1.25 + 2.50.
    const Case cases[] = {
        {"SELECT ? + ?", {amount("12.50"), amount("0.25")}, "12.75"},
        {"SELECT ? + ?", {amount("0.10"), amount("0.20")}, "0.30"},
        {"SELECT ? - ?", {amount("100.00"), amount("0.01")}, "99.99"},
        {"SELECT ? + ? + ?", {amount("1"), amount("2"), amount("0.50")}, "3.50"},
        {"SELECT ? + ?", {amount("27280335143"), amount("1")}, "27280335144.00"},
        {"SELECT ? + AMOUNT FROM V WHERE ID = 1", {amount("1.25")}, "3.75"},
    };
    // The row that the last case reads.
    c->execute("INSERT INTO V (ID, AMOUNT) VALUES (1, ?)", {*rt::Decimal::parse("2.50")});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(c->first_row(k.sql, k.params)[0].decimal(2).to_string(), k.expected);
    }
    if (GetParam() == Via::Native) {   // the server's + on two texts joins them
        // Joined, "12" and "50" give "1250"; added, they would give 62. Treating amounts as
        // numbers must not spread to texts that look like numbers.
        EXPECT_EQ(c->first_row("SELECT ? + ?", {std::string("12"), std::string("50")})[0].text(), "1250");
    }
}

TEST_P(Backends, NestedTransactionsUndoOnlyTheirOwnWork) {
    c->begin();
    c->execute("INSERT INTO N VALUES (1, 'outer')");
    c->begin();
    EXPECT_EQ(c->transaction_depth(), 2);
    c->execute("INSERT INTO N VALUES (2, 'inner, undone')");
    // Undoes row 2 alone: the outer level and its row 1 stay open, and another inner level can
    // begin straight after.
    c->rollback();
    c->begin();
    c->execute("INSERT INTO N VALUES (3, 'inner, kept')");
    c->commit();
    c->commit();
    EXPECT_EQ(c->transaction_depth(), 0);
    EXPECT_EQ(texts(*c, "SELECT TXT FROM N ORDER BY ID"), (std::vector<std::string>{"outer", "inner, kept"}));

    c->begin();
    c->execute("INSERT INTO N VALUES (4, 'all undone')");
    c->begin();
    c->execute("INSERT INTO N VALUES (5, 'all undone')");
    // An inner commit is not final. The outer rollback takes row 5 along with row 4, leaving the
    // two rows from the first half.
    c->commit();
    c->rollback();
    EXPECT_EQ(count(*c, "N"), 2);
}

TEST_P(Backends, AFailedStatementLeavesTheTransactionOpen) {
    c->begin();
    c->execute("INSERT INTO N VALUES (1, 'kept')");
    EXPECT_THROW(c->execute("INSERT INTO N VALUES (1, 'same key')"), Error);
    EXPECT_THROW(c->execute("INSERT INTO N VALUES (2, NULL)"), Error);
    // The failures, a repeated key and a null in a NOT NULL column, undo only themselves. Row 1 is
    // still pending, and ending the transaction remains the caller's task.
    EXPECT_EQ(c->transaction_depth(), 1);
    c->commit();
    EXPECT_EQ(texts(*c, "SELECT TXT FROM N"), std::vector<std::string>{"kept"});
    EXPECT_THROW(c->commit(), Error);   // none open
}

TEST_P(Backends, WrittenDialectIsTranslated) {
    for (int id = 1; id <= 3; ++id) c->execute("INSERT INTO N VALUES (?, ?)", {std::int64_t{id}, std::string("n")});
    // Both the TOP and the dbo. prefix are the server's wording and have to be translated for
    // either database.
    EXPECT_EQ(texts(*c, "SELECT TOP 2 ID FROM dbo.N ORDER BY ID DESC"), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(c->first_row("SELECT ISNULL(NULL, 'nada')").at(0).text(), "nada");
    EXPECT_EQ(c->execute("SET LOCK_TIMEOUT 1234"), 0);
    if (firebird()) {
        // Whole seconds, for the transactions started from then on.
        c->begin();
        // 1234 ms becomes 2 seconds: rounded up, since 1 second would wait less than was asked.
        EXPECT_EQ(c->first_row("SELECT MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS "
                               "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION").at(0).integer(), 2);
        c->commit();
    } else {
        EXPECT_EQ(c->first_row("PRAGMA busy_timeout").at(0).integer(), 1234);
    }
    EXPECT_EQ(c->execute("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), 0);
}

TEST_P(Backends, MergeInsertsTheRowThatIsNotThereAndUpdatesTheOneThatIs) {
    // The markers are bound in the order written: the key, the text for an update, the text for an
    // insert. All three are needed on each run although only one branch uses its text.
    const std::string merge = "MERGE INTO N AS T USING (SELECT ? AS ID) AS S ON T.ID = S.ID "
                              "WHEN MATCHED THEN UPDATE SET TXT = ? WHEN NOT MATCHED THEN INSERT (ID, TXT) VALUES (S.ID, ?);";
    EXPECT_EQ(c->execute(merge, {std::int64_t{7}, std::string("cambiado"), std::string("nuevo")}), 1);
    EXPECT_EQ(texts(*c, "SELECT TXT FROM N WHERE ID = 7"), std::vector<std::string>{"nuevo"});
    // The key is there now, so the update branch runs: the row gets "cambiado", "otro" goes
    // unused, and no second row appears.
    EXPECT_EQ(c->execute(merge, {std::int64_t{7}, std::string("cambiado"), std::string("otro")}), 1);
    EXPECT_EQ(texts(*c, "SELECT TXT FROM N WHERE ID = 7"), std::vector<std::string>{"cambiado"});
    EXPECT_EQ(count(*c, "N"), 1);
}

TEST_P(Backends, ParameterCountMustMatchTheMarkers) {
    // One value too few, then one too many. Both are refused without inserting anything, as the
    // count shows.
    EXPECT_THROW(c->execute("INSERT INTO N VALUES (?, ?)", {std::int64_t{1}}), Error);
    EXPECT_THROW(c->execute("INSERT INTO N VALUES (?, 'x')", {std::int64_t{1}, std::int64_t{2}}), Error);
    EXPECT_EQ(count(*c, "N"), 0);
}

// The server answers DATEDIFF as an int: a difference beyond one is its overflow error.
TEST_P(Backends, DatediffRefusesAnAnswerBeyondAnInt) {
    constexpr const char* kRefused = "datediff: the difference overflows an int; use a larger date part";
    struct DiffCase {
        const char* expr;
        const char* answer;           // nullptr: refused
        bool firebird_only = false;   // the embedded database keeps no milliseconds
    };
    // The cases sit on both edges of an int. From 2024-01-01, 2147483647 seconds reach 2092-01-19
    // 03:14:07 and one more is refused; with the dates swapped the range goes one further, to
    // -2147483648. In milliseconds 24 days are 2073600000 and fit, while 31 days are 2678400000
    // and do not. Over the whole calendar hours fit, but minutes, sixty times as many, do not.
    const DiffCase cases[] = {
        {"DATEDIFF(second, '2024-01-01', '2092-01-19 03:14:07')", "2147483647"},
        {"DATEDIFF(second, '2024-01-01', '2092-01-19 03:14:08')", nullptr},
        {"DATEDIFF(ss, '2092-01-19 03:14:08', '2024-01-01')", "-2147483648"},
        {"DATEDIFF(ss, '2092-01-19 03:14:09', '2024-01-01')", nullptr},
        {"DATEDIFF(second, '1900-01-01', '2024-01-01')", nullptr},
        {"DATEDIFF(millisecond, '2024-01-01', '2024-01-25')", "2073600000", true},
        {"DATEDIFF(ms, '2024-01-01', '2024-02-01')", nullptr, true},
        {"DATEDIFF(minute, '0001-01-01', '9999-12-31')", nullptr},
        {"DATEDIFF(hour, '0001-01-01', '9999-12-31')", "87649392"},
    };
    for (const DiffCase& k : cases) {
        if (k.firebird_only && !firebird()) continue;
        const std::string sql = std::string("SELECT ") + k.expr;
        if (k.answer) {
            EXPECT_EQ(c->first_row(sql).at(0).text(), k.answer) << k.expr;
            continue;
        }
        try {
            const std::string answer = c->first_row(sql).at(0).text();
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << k.expr << " answered " << answer;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(kRefused), std::string::npos) << k.expr << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, Backends, testing::Values(Via::Native, Via::Odbc, Via::Firebird),
                         testing_backends::via_name);

// ---- Server procedures run through their stand-ins.

const bool registered = server::add_procedure({
    "CP_Test_Repite",
    {"PRIMERO", "SEGUNDO"},
    [](Connection& c, const std::vector<Cell>& args) {
        // Echoes its arguments, and proves it may use the connection it is given.
        Row r = args;
        // Goes after the echoed arguments, so with two of them the 42 is column 2, one past the
        // registered names. The query runs on the caller's connection while its EXEC is still
        // being answered.
        r.push_back(c.first_row("SELECT 40 + 2").at(0));
        return server::ProcedureResult{r};
    },
});

TEST_P(Backends, ExecRunsTheStandInWithItsArguments) {
    // Registration happens while the program's globals are set up; checking it here tells a failed
    // registration from a failed lookup.
    ASSERT_TRUE(registered);
    auto cursor = c->query("EXEC dbo.CP_Test_Repite ?, 'dos'", {std::string("uno")});
    ASSERT_EQ(cursor->column_count(), 3);
    EXPECT_EQ(cursor->column_name(1), "SEGUNDO");
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->column(0).text(), "uno");
    EXPECT_EQ(cursor->column(1).text(), "dos");
    EXPECT_EQ(cursor->column(2).integer(), 42);
    EXPECT_FALSE(cursor->next());
    try {
        c->execute("EXEC CP_No_Existe 1");
        FAIL() << "an unknown procedure ran";
    } catch (const Error& e) {
        // Compared whole: the text is the same through all three backends, with no "sqlite: " or
        // "odbc: " in front.
        EXPECT_STREQ(e.what(), "no stand-in for server procedure CP_No_Existe");
    }
}

// ---- The native backend.

class Sqlite : public testing::Test {
protected:
    TempDb db{create_schema};
    // Declared after db because it is taken from it. It refers to this thread's connection, so
    // once close_thread_connection() has run a case has to ask db.connection() again instead of
    // using c.
    Connection& c = db.connection();
};

TEST_F(Sqlite, ErrorsSayWhatFailedAndWhy) {
    try {
        c.query("SELECT * FROM CLIENTES");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "sqlite: no such table: CLIENTES in \"SELECT * FROM CLIENTES\"");
        EXPECT_EQ(e.native_code(), "1");
        EXPECT_EQ(e.statement(), "SELECT * FROM CLIENTES");
    }
    c.execute("INSERT INTO N VALUES (1, 'a')");
    try {
        c.execute("INSERT INTO N VALUES (1, 'b')");
        FAIL() << "no error";
    } catch (const Error& e) {
        // This is SQLite's extended code, 19 + 6 * 256 = 1555. The plain code 19 would only say
        // that some constraint failed, not that it was the primary key.
        EXPECT_EQ(e.native_code(), std::to_string(1555));   // SQLITE_CONSTRAINT_PRIMARYKEY
        EXPECT_NE(std::string(e.what()).find("UNIQUE constraint failed: N.ID"), std::string::npos) << e.what();
    }
    // The translated text is shown too when it differs from what was written.
    try {
        c.query("SELECT TOP 1 NADA FROM N");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "sqlite: no such column: NADA in \"SELECT TOP 1 NADA FROM N\" (sent as \"SELECT NADA FROM N LIMIT 1\")");
    }
}

TEST_F(Sqlite, StatementsOverTheLimitAreRefusedNotCut) {
    // Pads the text value until the whole statement has the given number of characters. Head and
    // tail take 26 + 2 = 28, so a limit of 64000 leaves 63972 letters; each round counts as one
    // character even when the letter takes two bytes.
    auto insert_of = [](std::size_t chars, const std::string& letter) {
        std::string head = "INSERT INTO N VALUES (1, '", tail = "')";
        std::string sql = head;
        for (std::size_t i = head.size() + tail.size(); i < chars; ++i) sql += letter;
        return sql + tail;
    };
    try {
        c.execute(insert_of(kMaxStatementChars + 1, "a"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "statement of 64001 characters is over the limit of 64000");
    }
    EXPECT_EQ(count(c, "N"), 0);
    // The limit counts characters: 64000 of them pass even when they take twice the bytes.
    EXPECT_EQ(c.execute(insert_of(kMaxStatementChars, "ñ")), 1);
}

TEST_F(Sqlite, EveryStatementIsLoggedAsWrittenWithItsParameters) {
    set_thread_number(7);
    // The log belongs to the thread and outlives a single test, so statements from earlier cases
    // have to go before the entries are counted.
    thread_statement_log().clear();
    std::vector<LoggedStatement> heard;
    // The callback holds a reference to heard, so it has to be removed before this test returns.
    int id = add_statement_listener([&](const LoggedStatement& s) { heard.push_back(s); });
    c.query("SELECT TOP 1 TXT FROM N WHERE TXT = ? OR ID = ?", {std::string("it's"), std::int64_t{3}});
    EXPECT_THROW(c.execute("SELECT * FROM NADA"), Error);   // failures are logged too
    // The second thread has its own number, connection and log; its log holds just its one
    // statement. join() comes before heard is read, so the two threads do not touch it at once.
    std::thread([&] {
        set_thread_number(9);
        db.connection().execute("SELECT ?", {DateParam{rt::date_of(2024, 5, 1)}});
        EXPECT_EQ(thread_statement_log().size(), 1u);
    }).join();
    remove_statement_listener(id);
    // Runs after the listener is gone: this thread's log gets it as its third entry, but heard
    // does not.
    c.execute("SELECT 1");
    set_thread_number(0);

    const auto& log = thread_statement_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].sql, "SELECT TOP 1 TXT FROM N WHERE TXT = ? OR ID = ?");
    // Parameters are logged as SQL literals: texts and dates in quotes with inner quotes doubled,
    // numbers bare.
    EXPECT_EQ(log[0].params, (std::vector<std::string>{"'it''s'", "3"}));
    EXPECT_EQ(log[0].thread_id, 7u);
    EXPECT_EQ(log[1].sql, "SELECT * FROM NADA");
    // The listener heard both threads until it was removed.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].thread_id, 9u);
    EXPECT_EQ(heard[2].params, std::vector<std::string>{"'2024-05-01'"});
}

TEST_F(Sqlite, RowsChangedCountsOnlyTheStatementsOwnRows) {
    c.execute("INSERT INTO N VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    EXPECT_EQ(c.execute("UPDATE N SET TXT = 'z' WHERE ID > 1"), 2);
    EXPECT_EQ(c.execute("CREATE TABLE W (A)"), 0);   // not the count of the UPDATE before it
    // DELETE without FROM is the server's form and is translated; a statement that matches no row
    // gives 0, not an error.
    EXPECT_EQ(c.execute("DELETE N WHERE ID = 9"), 0);
    // A text of several statements runs them all, the markers taken in order.
    EXPECT_EQ(c.execute("INSERT INTO W VALUES (?); INSERT INTO W VALUES (?);", {std::int64_t{1}, std::int64_t{2}}), 2);
    EXPECT_EQ(count(c, "W"), 2);
}

TEST_F(Sqlite, AFailedCommitRollsEverythingBack) {
    // SQLite leaves foreign keys unchecked by default and ignores this setting inside a
    // transaction, so it has to come before begin().
    c.execute("PRAGMA foreign_keys = ON");
    c.execute("CREATE TABLE P (ID INTEGER PRIMARY KEY)");
    c.execute("CREATE TABLE H (ID INTEGER, P_ID INTEGER REFERENCES P(ID) DEFERRABLE INITIALLY DEFERRED)");
    c.begin();
    c.execute("INSERT INTO N VALUES (1, 'part of the save')");
    c.execute("INSERT INTO H VALUES (1, 99)");   // checked only at commit
    // SQLite itself keeps a transaction open when a deferred key fails at commit. The layer has to
    // roll it back, otherwise the depth would not be 0 and both rows would still be pending.
    EXPECT_THROW(c.commit(), Error);
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(count(c, "N"), 0);
    EXPECT_EQ(count(c, "H"), 0);
}

TEST_F(Sqlite, CursorsOutlivingTheirConnectionJustEnd) {
    c.execute("INSERT INTO N VALUES (1, 'a'), (2, 'b')");
    auto cursor = c.query("SELECT TXT FROM N ORDER BY ID");
    ASSERT_TRUE(cursor->next());
    close_thread_connection();
    // Row 'b' was never fetched. The cursor ends as if there were no more rows, and its columns
    // then read as null.
    EXPECT_FALSE(cursor->next());
    EXPECT_TRUE(cursor->column(0).is_null());

    // A thread's own objects may keep cursors past the end of its connection.
    std::thread([&] {
        thread_local std::unique_ptr<Cursor> kept;   // constructed first, so destroyed last
        // The cursor is still on its row when the thread ends, so it is destroyed after the
        // connection it came from has closed.
        kept = db.connection().query("SELECT TXT FROM N");
        EXPECT_TRUE(kept->next());
    }).join();
}

TEST_F(Sqlite, AClosedThreadConnectionReopensOnNextUse) {
    c.execute("INSERT INTO N VALUES (1, 'a')");
    close_thread_connection();
    // Closing drops only the connection; the file and its row stay, and the schema is not created
    // again.
    EXPECT_EQ(count(db.connection(), "N"), 1);
}

TEST(SqliteFile, ThreadsShareOneFileWithAConnectionEach) {
    TempDb db(create_schema);
    constexpr int kThreads = 6, kRows = 40;
    std::vector<std::thread> threads;
    // Holds the threads back until all six have arrived, so that they open the file and write at
    // the same time.
    std::latch start(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            Connection& c = thread_connection();
            for (int i = 0; i < kRows; ++i) {
                // One transaction per row makes 240 commits that compete for SQLite's single
                // writer. A thread has to wait its turn: an Error leaving the thread function
                // would end the whole program.
                c.begin();
                // No ID is given: SQLite assigns the next one, so the threads need not agree on
                // keys.
                c.execute("INSERT INTO N (TXT) VALUES (?)", {std::string("t") + std::to_string(t)});
                c.commit();
            }
        });
    }
    for (auto& th : threads) th.join();
    Connection& mine = db.connection();
    EXPECT_EQ(count(mine, "N"), kThreads * kRows);
    // In this mode readers can go on while one thread writes.
    EXPECT_EQ(mine.first_row("PRAGMA journal_mode").at(0).text(), "wal");
}

TEST(SqliteFile, OnCreateRunsOnceEvenWhenThreadsOpenTogether) {
    // Atomic because the callback runs on whichever thread opens the file first. The main thread
    // does not open it beforehand, so creation falls into the race.
    std::atomic<int> created{0};
    TempDb db([&](Connection& c) {
        ++created;
        c.execute("CREATE TABLE SEED (A)");
        c.execute("INSERT INTO SEED VALUES (1)");
    });
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::atomic<int> rows{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            // Each thread has to find SEED with its single row, which adds up to 8. A thread let
            // in before creation had finished would miss the table or the row.
            rows += static_cast<int>(count(thread_connection(), "SEED"));
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(created.load(), 1);
    EXPECT_EQ(rows.load(), kThreads);
    // An existing file is not created again.
    close_thread_connection();
    db.connection();
    EXPECT_EQ(created.load(), 1);
}

TEST(SqliteFile, OnCreateMayUseTheThreadsConnection) {
    TempDb db([](Connection& c) {
        c.execute("CREATE TABLE SEED (A)");
        thread_connection().execute("INSERT INTO SEED VALUES (1)");   // seeding code reaches it so
        // During creation the thread's connection is already the one being set up. Opening another
        // here would start creation a second time from inside the first.
        EXPECT_EQ(&thread_connection(), &c);
    });
    EXPECT_EQ(count(db.connection(), "SEED"), 1);
}

TEST(SqliteFile, AFailedCreationLeavesNothingAndIsTriedAgain) {
    int attempts = 0;
    TempDb db([&](Connection& c) {
        c.execute("CREATE TABLE SEED (A)");
        // Throws only after the table was made, so there is something to undo.
        if (++attempts == 1) throw std::runtime_error("seed rows missing");
    });
    try {
        db.connection();
        FAIL() << "no error";
    } catch (const Error& e) {
        // The callback's exception reaches the caller as the layer's own Error, with the original
        // text kept inside.
        EXPECT_NE(std::string(e.what()).find("failed: seed rows missing"), std::string::npos) << e.what();
    }
    // The callback runs again and its CREATE TABLE succeeds, which it could not if the first
    // attempt had left SEED behind.
    EXPECT_EQ(count(db.connection(), "SEED"), 0);
    EXPECT_EQ(attempts, 2);
}

}  // namespace
}  // namespace db
