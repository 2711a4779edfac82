// Translations and prepared statements are kept per connection; these are the cases where a kept
// one could answer wrongly.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

#include "outside/db/connection.h"
#include "outside/db/schema.h"
#include "outside/db/tests/backends.h"
#include "testing/temp_db.h"

namespace db {
namespace {

using testing_backends::open_via;
using testing_backends::Via;

// Runs the same SQL texts again after something around them has changed (the schema, a failure,
// another open cursor, a session setting, the amount registry) and checks that the later answer
// follows the change. The Cached tests run each case on a native and on an ODBC connection, over a
// fresh database of three rows. The plain tests after them cover threads that share one database,
// the stamp and the write serial that tell a reader its kept rows still stand, and the statement
// log. Many steps build on the state the previous one left, so their order matters.
void create_schema(Connection& c) {
    c.execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, TXT TEXT)");
    c.execute("INSERT INTO T VALUES (1, 'uno'), (2, 'dos'), (3, 'tres')");
}

long long integer(Connection& c, std::string_view sql, const Params& params = {}) {
    return c.first_row(sql, params).at(0).integer();
}

class Cached : public testing::TestWithParam<Via> {
protected:
    // Declared before c because members are built in order and destroyed in reverse: the database
    // is there when the connection opens and outlives it.
    TempDb db{create_schema};
    std::unique_ptr<Connection> c = open_via(GetParam(), db);
};

TEST_P(Cached, ASchemaChangeIsSeenByTheSameText) {
    const char* all = "SELECT * FROM T WHERE ID = ?";
    EXPECT_EQ(c->query(all, {std::int64_t{1}})->column_count(), 2);
    // The text has already run with two columns. The row after this must have three, with the
    // default 'x' filled in for a row inserted before the column existed.
    c->execute("ALTER TABLE T ADD COLUMN EXTRA TEXT DEFAULT 'x'");
    auto row = c->first_row(all, {std::int64_t{1}});
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[2].text(), "x");

    // Changed by another connection: this one's kept statement is prepared again. (The ODBC
    // driver describes a statement's columns before SQLite has looked at the schema again.)
    if (GetParam() == Via::Native) {
        // The temporary connection ends with this statement, so c learns of the new column only
        // from the database. Four columns are then ID, TXT, EXTRA and OTRA.
        open_via(GetParam(), db)->execute("ALTER TABLE T ADD COLUMN OTRA INTEGER DEFAULT 7");
        EXPECT_EQ(c->first_row(all, {std::int64_t{1}}).size(), 4u);
    }

    // Asked first while T exists, so that a kept "it is there" would be exposed by the same
    // question after the DROP.
    c->require_table("T");
    c->execute("DROP TABLE T");
    EXPECT_THROW(c->require_table("T"), Error) << "a dropped table is not taken as there";
    EXPECT_THROW(c->query(all, {std::int64_t{1}}), Error);
    // The same name comes back with a single column: an answer of one column shows that nothing of
    // the earlier layout is reused.
    c->execute("CREATE TABLE T (ID INTEGER PRIMARY KEY)");
    c->execute("INSERT INTO T VALUES (5)");
    EXPECT_EQ(c->first_row(all, {std::int64_t{5}}).size(), 1u);
}

TEST_P(Cached, AFailedStatementCanRunAgain) {
    const char* insert = "INSERT INTO T (ID, TXT) VALUES (?, ?)";
    // ID 1 comes from create_schema, so the key clashes. The same text must then run with new
    // values, free of the failed run's state.
    EXPECT_THROW(c->execute(insert, {std::int64_t{1}, std::string("repetido")}), Error);
    EXPECT_EQ(c->execute(insert, {std::int64_t{4}, std::string("cuatro")}), 1);
    // The previous run supplied 'cuatro' as second value. If the short call ran with a leftover or
    // empty value, it would take ID 5 and the next insert would clash.
    EXPECT_THROW(c->execute(insert, {std::int64_t{5}}), Error) << "one parameter short";
    EXPECT_EQ(c->execute(insert, {std::int64_t{5}, std::string("cinco")}), 1);
    // A refused text is refused every time; it is not kept as something that runs.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(c->execute("UPDATE T SET TXT = 'z' FROM T X"), Error);
    EXPECT_EQ(integer(*c, "SELECT COUNT(*) FROM T WHERE TXT = 'z'"), 0);
    // A read that fails half-way (a date function on a bad value) leaves the text usable.
    const char* days = "SELECT DATEDIFF(day, TXT, '2024-01-02') FROM T WHERE ID = ?";
    // Row 1 still holds 'uno', which is no date. Once it holds '2024-01-01', the very same text
    // gives 1 day up to '2024-01-02'.
    EXPECT_THROW(c->first_row(days, {std::int64_t{1}}), Error);
    c->execute("UPDATE T SET TXT = '2024-01-01' WHERE ID = 1");
    EXPECT_EQ(integer(*c, days, {std::int64_t{1}}), 1);
}

TEST_P(Cached, OneTextReadByTwoCursorsAtOnce) {
    const char* sql = "SELECT TXT FROM T WHERE ID >= ? ORDER BY ID";
    // Both cursors are open on one text with different parameters, so each needs its own bindings
    // and position. With one shared statement, a would continue from where b stands instead of
    // going from 'uno' to 'dos'.
    auto a = c->query(sql, {std::int64_t{1}});
    auto b = c->query(sql, {std::int64_t{2}});
    ASSERT_TRUE(a->next());
    ASSERT_TRUE(b->next());
    EXPECT_EQ(a->column(0).text(), "uno");
    EXPECT_EQ(b->column(0).text(), "dos");
    ASSERT_TRUE(a->next());
    EXPECT_EQ(a->column(0).text(), "dos");
    b.reset();   // given up half-way: the next one starts afresh
    auto again = c->query(sql, {std::int64_t{3}});
    ASSERT_TRUE(again->next());
    EXPECT_EQ(again->column(0).text(), "tres");
    EXPECT_FALSE(again->next());
}

TEST_P(Cached, SessionSettingsApplyOnlyWhenTheyChange) {
    struct Case {
        const char* sent;
        const char* pragma;
        long long value;
    };
    const Case cases[] = {
        {"SET LOCK_TIMEOUT 15000", "PRAGMA busy_timeout", 15000},   // as opened: nothing to do
        {"SET LOCK_TIMEOUT 5000", "PRAGMA busy_timeout", 5000},
        {"SET LOCK_TIMEOUT 5000", "PRAGMA busy_timeout", 5000},
        {"SET LOCK_TIMEOUT 15000", "PRAGMA busy_timeout", 15000},
        {"SET TRANSACTION ISOLATION LEVEL READ COMMITTED", "PRAGMA read_uncommitted", 0},
        {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "PRAGMA read_uncommitted", 1},
        {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "PRAGMA read_uncommitted", 1},
        {"SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", "PRAGMA read_uncommitted", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sent);
        c->execute(k.sent);
        EXPECT_EQ(integer(*c, k.pragma), k.value);
        EXPECT_EQ(integer(*c, "SELECT COUNT(*) FROM T"), 3) << "kept statements still run";
    }
}

TEST_P(Cached, AnAmountRegisteredLaterRoundsTheSameText) {
    // The registry is the process's: each backend's run has a table of its own.
    const std::string table = GetParam() == Via::Native ? "MONTOS_NATIVE" : "MONTOS_ODBC";
    c->execute("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, IMPORTE DECIMAL(12,2))");
    const std::string set = "INSERT INTO " + table + " (ID, IMPORTE) VALUES (?, 10.0 / 3)";
    c->execute(set, {std::int64_t{1}});
    // The insert text has already run once without rounding. Its second run must take the new
    // scale into account, so 10.0 / 3 is stored as 3.33, while row 1 keeps its longer value
    // because registering does not touch stored rows.
    register_amount_column(table, "IMPORTE", 2);
    c->execute(set, {std::int64_t{2}});
    EXPECT_NE(c->first_row("SELECT IMPORTE FROM " + table + " WHERE ID = 1").at(0).text(), "3.33");
    EXPECT_EQ(c->first_row("SELECT IMPORTE FROM " + table + " WHERE ID = 2").at(0).text(), "3.33");
}

// A row kept for a moment stands while the thread's write serial of its table stays: reads and
// writes of other tables leave it; a write naming the table, one whose table cannot be told
// (UPDATE … FROM, a server call) and a rollback move it.
TEST_P(Cached, TheThreadsWriteSerialOfATableMovesWithWhatMayHaveWrittenIt) {
    // Created before the first reading of the serial, so that this statement cannot count in the
    // comparisons below.
    c->execute("CREATE TABLE U (ID INTEGER PRIMARY KEY)");
    const auto serial = [] { return thread_write_serial("T"); };
    const std::uint64_t start = serial();
    c->query("SELECT * FROM T WHERE ID = 1")->next();
    c->execute("SET LOCK_TIMEOUT 15000");
    c->execute("INSERT INTO U (ID) VALUES (1)");
    c->execute("UPDATE [U] SET ID = 2 WHERE ID = 1");
    c->execute("DELETE FROM U WHERE ID = 2");
    EXPECT_EQ(serial(), start) << "nothing wrote T";
    EXPECT_NE(thread_write_serial("u"), start) << "names are the tables' whatever their case";

    // The texts vary case, leading spaces and brackets around the name. The INSERT INTO U only
    // reads T and is the one that must leave the serial alone; the UPDATE of U with a FROM moves
    // it although its target is U.
    for (const char* write : {"INSERT INTO T (ID, TXT) VALUES (9, 'nueve')", "  update t SET TXT = 'x' WHERE ID = 9",
                              "DELETE FROM [T] WHERE ID = 9", "INSERT INTO U SELECT ID + 10 FROM T",
                              "UPDATE U SET ID = ID + 1 FROM T WHERE T.ID = U.ID"}) {
        SCOPED_TRACE(write);
        const std::uint64_t was = serial();
        try {
            c->execute(write);
        } catch (const Error&) {
            // refused by the translation: sent or not, it counts as written
        }
        if (std::string_view(write).starts_with("INSERT INTO U")) EXPECT_EQ(serial(), was);
        else EXPECT_GT(serial(), was);
    }
    std::uint64_t was = serial();
    // Only U is written inside the transaction, so the move of T's serial seen afterwards comes
    // from the rollback itself.
    c->begin();
    c->execute("INSERT INTO U (ID) VALUES (50)");
    EXPECT_EQ(serial(), was);
    c->rollback();
    EXPECT_GT(serial(), was) << "a rollback may give any table back its rows";
}

INSTANTIATE_TEST_SUITE_P(Both, Cached, testing::Values(Via::Native, Via::Odbc), testing_backends::via_name);

// Each thread has its connection and its caches; one thread's schema change reaches the others.
TEST(CachedThreads, ThreadsOnOneDatabaseKeepTheirOwnStatements) {
    TempDb db(create_schema);
    db.connection();
    constexpr int kThreads = 4, kRounds = 200;
    // Counts the four workers and this thread. Nobody passes until each worker has read T with two
    // columns, so the ALTER below always comes after that text was first used.
    std::latch start(kThreads + 1);
    std::latch altered(1);
    std::vector<std::thread> threads;
    // One slot per thread, sized beforehand, so the workers write without a lock; the slots are
    // read only after the joins.
    std::vector<long long> columns(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Connection& c = thread_connection();
            EXPECT_EQ(c.first_row("SELECT * FROM T").size(), 2u);
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                c.execute("SET LOCK_TIMEOUT 15000");
                c.execute("INSERT INTO T (TXT) VALUES (?)", {std::string("hilo ") + std::to_string(t)});
                // Each thread counts only the rows with its own text, so i + 1 is exact whatever
                // the others have inserted meanwhile.
                EXPECT_EQ(integer(c, "SELECT COUNT(*) FROM T WHERE TXT = ?", {std::string("hilo ") + std::to_string(t)}),
                          i + 1);
            }
            altered.wait();
            columns[static_cast<std::size_t>(t)] = static_cast<long long>(c.first_row("SELECT * FROM T").size());
            close_thread_connection();
        });
    }
    start.arrive_and_wait();
    Connection& mine = db.connection();
    // Runs while the workers are inserting. Their INSERT names its column, so it stays valid with
    // three columns; only the read after the altered latch expects the new one.
    mine.execute("ALTER TABLE T ADD COLUMN MAS TEXT");
    altered.count_down();
    for (auto& th : threads) th.join();
    for (long long n : columns) EXPECT_EQ(n, 3);
    EXPECT_EQ(integer(mine, "SELECT COUNT(*) FROM T"), 3 + kThreads * kRounds);
}

// What a reader keeps of a table stays while the stamp does: it must move with every change the
// reader could otherwise miss, and stay for the writes an opening makes elsewhere.
TEST(ChangeStamp, MovesWithEveryChangeTheTableCouldHaveAndNoOther) {
    // AUDIT has no link with T, while an insert into FEED changes T through the trigger: a
    // statement that never names T must still move its stamp.
    TempDb db([](Connection& c) {
        create_schema(c);
        c.execute("CREATE TABLE AUDIT (ID INTEGER PRIMARY KEY, TXT TEXT)");
        c.execute("CREATE TABLE FEED (ID INTEGER PRIMARY KEY)");
        c.execute("CREATE TRIGGER FEED_T AFTER INSERT ON FEED BEGIN UPDATE T SET TXT = 'x' WHERE ID = NEW.ID; END");
    });
    std::unique_ptr<Connection> c = open(db.settings());
    std::unique_ptr<Connection> other = open(db.settings());
    struct Case {
        const char* what;
        std::function<void()> step;
        bool moves;
    };
    // The cases run in order on the same data: row 4 is inserted, updated and deleted in turn. A
    // DELETE without WHERE has its own case because SQLite can empty a table without visiting its
    // rows one by one.
    const Case cases[] = {
        {"a read", [&] { c->first_row("SELECT TXT FROM T WHERE ID = 1"); }, false},
        {"a write to another table", [&] { c->execute("INSERT INTO AUDIT (TXT) VALUES ('a')"); }, false},
        {"an update of another table", [&] { c->execute("UPDATE AUDIT SET TXT = 'b'"); }, false},
        {"a setting", [&] { c->execute("SET LOCK_TIMEOUT 15000"); }, false},
        {"an insert", [&] { c->execute("INSERT INTO T (ID, TXT) VALUES (4, 'cuatro')"); }, true},
        {"an update", [&] { c->execute("UPDATE T SET TXT = 'otro' WHERE ID = 4"); }, true},
        {"an update that changes no row", [&] { c->execute("UPDATE T SET TXT = 'z' WHERE ID = 99"); }, false},
        {"a delete", [&] { c->execute("DELETE FROM T WHERE ID = 4"); }, true},
        {"a trigger", [&] { c->execute("INSERT INTO FEED (ID) VALUES (1)"); }, true},
        {"a rollback", [&] { c->begin(); c->execute("INSERT INTO AUDIT (TXT) VALUES ('c')"); c->rollback(); }, true},
        {"an inner rollback",
         [&] {
             c->begin();
             // The inner level is rolled back and the outer one committed; the stamp must move
             // even though the transaction as a whole succeeds.
             c->begin();
             c->rollback();
             c->commit();
         },
         true},
        {"another connection's commit", [&] { other->execute("INSERT INTO AUDIT (TXT) VALUES ('d')"); }, true},
        {"a schema change", [&] { c->execute("CREATE INDEX AUDIT_TXT ON AUDIT (TXT)"); }, true},
        {"every row deleted", [&] { c->execute("DELETE FROM T"); }, true},
        {"another connection's read", [&] { other->first_row("SELECT COUNT(*) FROM T"); }, false},
    };
    // Asked as "t" here and as "T" in the loop: the first case, a mere read, passes only if both
    // spellings give the same stamp.
    std::optional<ChangeStamp> was = c->change_stamp("t");
    ASSERT_TRUE(was.has_value());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.step();
        const std::optional<ChangeStamp> now = c->change_stamp("T");
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(*now != *was, k.moves);
        // Each step is compared with the stamp just before it; against the first stamp, every step
        // after a move would seem to move it too.
        was = now;
    }
    // A connection opened again starts with nothing kept.
    EXPECT_NE(*open(db.settings())->change_stamp("T"), *was);
}

TEST(ChangeStamp, AConnectionThatCannotTellKeepsNothing) {
    TempDb db(create_schema);
    EXPECT_FALSE(open_via(Via::Odbc, db)->change_stamp("T").has_value());
}

TEST(StatementLog, KeepsTheRecentStatementsAndCountsThemAll) {
    TempDb db(create_schema);
    Connection& c = db.connection();
    StatementLog& log = thread_statement_log();
    // Cleared after the connection is obtained, so the statements of its opening do not shift the
    // numbers checked below.
    log.clear();
    const std::size_t n = StatementLog::kLoggedStatements + 10;
    for (std::size_t i = 0; i < n; ++i) c.execute("SELECT ?", {static_cast<std::int64_t>(i)});
    EXPECT_EQ(log.size(), n);
    // With ten statements more than the log holds, numbers 0 to 9 have dropped out. Indexes are
    // running numbers since the clear, not positions among those held, so log[10] is the oldest
    // one left and carries the parameter "10".
    EXPECT_EQ(log.first(), 10u);
    EXPECT_EQ(log[10].params, std::vector<std::string>{"10"});
    EXPECT_EQ(log.back().params, std::vector<std::string>{std::to_string(n - 1)});
    std::size_t seen = 0;
    for (const LoggedStatement& s : log) seen += s.sql == "SELECT ?";
    EXPECT_EQ(seen, StatementLog::kLoggedStatements);
    log.clear();
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace db
