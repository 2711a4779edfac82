/*
 * Drives the ODBC backend over a SQLite file through SQLite's ODBC driver, so the behaviour
 * towards other servers is seen without having one. The native connection first creates table N,
 * then open_with opens an ODBC connection to the same file in the dialect under test. The dialect
 * decides what leaves the program: SQL Server text goes out as written, Firebird text is
 * translated first. Because SQLite is what answers, several cases expect its refusal and read from
 * the error which text it was sent.
 */
#include <gtest/gtest.h>

#include "outside/db/connection.h"
#include "outside/db/translator.h"
#include "outside/db/tests/backends.h"
#include "testing/temp_db.h"

namespace db {
namespace {

using testing_backends::odbc_settings;

void create_schema(Connection& c) {
    c.execute("CREATE TABLE N (ID INTEGER PRIMARY KEY, TXT TEXT, B BLOB)");
}

class Odbc : public testing::Test {
protected:
    TempDb db{create_schema};
    // Every call gives a new connection that the test owns. As a local of the test it closes
    // before the fixture's TempDb is destroyed.
    std::unique_ptr<Connection> open_with(Dialect dialect) {
        db.connection();   // the native backend creates the schema
        return open(odbc_settings(db, dialect));
    }
};

TEST_F(Odbc, ErrorsCarryTheDriversStateAndText) {
    auto c = open_with(Dialect::Sqlite);
    EXPECT_EQ(c->backend(), Backend::Odbc);
    try {
        c->query("SELECT * FROM CLIENTES");
        FAIL() << "no error";
    } catch (const Error& e) {
        std::string what = e.what();
        // rfind from position 0 can match only at the start, so this checks a prefix.
        EXPECT_EQ(what.rfind("odbc: ", 0), 0u) << what;
        EXPECT_NE(what.find("no such table: CLIENTES"), std::string::npos) << what;
        EXPECT_NE(what.find(" in \"SELECT * FROM CLIENTES\""), std::string::npos) << what;
        EXPECT_EQ(e.native_code().size(), 5u) << e.native_code();   // an SQLSTATE
        EXPECT_EQ(e.statement(), "SELECT * FROM CLIENTES");
    }
}

TEST_F(Odbc, AFailedConnectionSaysWhereWithoutThePassword) {
    Settings s;
    s.backend = Backend::Odbc;
    s.odbc_connection = "DRIVER=No Such Driver;UID=ana;PWD=secreto";
    try {
        open(s);
        FAIL() << "connected";
    } catch (const Error& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("odbc: cannot connect to \"DRIVER=No Such Driver;UID=ana;PWD=***\": ", 0), 0u) << what;
        // Looked for in the whole message, because the driver's own text follows the prefix and
        // could repeat the connection string.
        EXPECT_EQ(what.find("secreto"), std::string::npos) << what;
        EXPECT_FALSE(e.native_code().empty());
    }
}

TEST_F(Odbc, OtherDialectsAreSentUnchanged) {
    auto c = open_with(Dialect::SqlServer);
    EXPECT_EQ(c->dialect(), Dialect::SqlServer);
    // SQLite itself does not know these: the statement reached it as written.
    EXPECT_THROW(c->query("SELECT TOP 1 ID FROM N"), Error);
    EXPECT_THROW(c->query("SELECT ISNULL(NULL, 1)"), Error);
    // IFNULL is SQLite's own function: the connection still works after the two errors, and it was
    // the wording that failed.
    EXPECT_EQ(c->first_row("SELECT IFNULL(NULL, 1)").at(0).integer(), 1);
}

// No Firebird ODBC driver here: through SQLite's driver the statements show what a Firebird peer
// would be sent, the Firebird translation, markers and LIKE patterns included.
TEST_F(Odbc, TheFirebirdDialectIsSentTranslatedForFirebird) {
    auto c = open_with(Dialect::Firebird);
    EXPECT_EQ(c->dialect(), Dialect::Firebird);
    const std::string written = "SELECT TOP 1 ISNULL(TXT, 'x') FROM dbo.N";
    try {
        c->query(written);
        FAIL() << "SQLite ran Firebird's FIRST";
    } catch (const Error& e) {
        // The expected text comes from the translator itself, so this checks that the translation
        // is what gets sent, not how it reads.
        EXPECT_NE(std::string(e.what()).find("(sent as \"" + translate_to_firebird(written).sql + "\")"), std::string::npos)
            << e.what();
    }
    // ESCAPE is read alike by both: the bound pattern arrives in Firebird's form.
    c->execute("INSERT INTO N (ID, TXT) VALUES (1, '50% off'), (2, '500 off')");
    // [%] is a literal percent sign, so only '50% off' matches. Sent unchanged, SQLite would take
    // the brackets literally and find neither row.
    auto rows = c->query("SELECT ID FROM N WHERE TXT LIKE ?", {std::string("50[%]%")});
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->column(0).integer(), 1);
    EXPECT_FALSE(rows->next());
    // The frame's session statements are the driver's settings, never SQLite's pragmas.
    const long long wait = c->first_row("PRAGMA busy_timeout").at(0).integer();
    EXPECT_EQ(c->execute("SET TRANSACTION LOCK TIMEOUT 15"), 0);
    EXPECT_EQ(c->execute("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"), 0);
    EXPECT_EQ(c->first_row("PRAGMA busy_timeout").at(0).integer(), wait);
    // Were the timeout 15000 from the start, the comparison above would pass even if the 15
    // seconds had been applied.
    EXPECT_NE(wait, 15000);
}

TEST_F(Odbc, WithoutSavepointsAnInnerRollbackDoomsTheWholeTransaction) {
    auto c = open_with(Dialect::SqlServer);
    c->begin();
    c->execute("INSERT INTO N (ID, TXT) VALUES (1, 'outer')");
    c->begin();
    EXPECT_EQ(c->transaction_depth(), 2);
    c->execute("INSERT INTO N (ID, TXT) VALUES (2, 'inner')");
    // Row 2 cannot be undone alone here, so the rollback only closes the inner level and dooms the
    // outer one. The outer commit then throws, ends the transaction and takes row 1 with it.
    c->rollback();
    EXPECT_THROW(c->commit(), Error);
    EXPECT_EQ(c->transaction_depth(), 0);
    EXPECT_EQ(c->first_row("SELECT COUNT(*) FROM N").at(0).integer(), 0);

    c->begin();
    c->begin();
    c->execute("INSERT INTO N (ID, TXT) VALUES (3, 'joined')");
    // An inner commit only steps out one level; row 3 is stored by the outer commit that follows.
    c->commit();
    c->commit();
    EXPECT_EQ(c->first_row("SELECT COUNT(*) FROM N").at(0).integer(), 1);
}

TEST_F(Odbc, LongValuesArriveWhole) {
    auto c = open_with(Dialect::Sqlite);
    std::string text;
    for (int i = 0; i < 30000; ++i) text += static_cast<char>('a' + i % 26);
    // A two-byte character in UTF-8 after 30000 single bytes: a cut end or a split character would
    // show in the comparison.
    text += "ñ";
    Blob blob(30001);
    // Modulo 256 this runs through all byte values, zero included, so a read that stops at a zero
    // byte is caught.
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<std::uint8_t>(i * 7);
    c->execute("INSERT INTO N VALUES (1, ?, ?)", {text, blob});
    Row r = c->first_row("SELECT TXT, B FROM N");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text(), text);
    EXPECT_EQ(r[1].blob(), blob);
}

TEST_F(Odbc, CursorsOutlivingTheirConnectionJustEnd) {
    auto c = open_with(Dialect::Sqlite);
    c->execute("INSERT INTO N (ID, TXT) VALUES (1, 'a'), (2, 'b')");
    auto cursor = c->query("SELECT TXT FROM N ORDER BY ID");
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->column(0).text(), "a");
    // The row 'b' is still unread here; next() has to answer false without reaching for the closed
    // connection.
    c.reset();
    EXPECT_FALSE(cursor->next());
}

}  // namespace
}  // namespace db
