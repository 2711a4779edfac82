/*
 * Runs core::ZorvoFile against a temporary database and checks the SQL it builds, the rows it
 * reads and the way it reports failures. The fixture points a reader at ZRD_MOVES through its
 * FileMgr, opens it, and collects the texts of runtime messages while a test runs. Tests then call
 * Query and, where rows matter, Next, which fills the shared record buffer ZMOV. What was sent is
 * read back from the statement log. Two tests go without the fixture, as they need no open reader.
 */
#include "core/services/zorvo_file.h"

#include <gtest/gtest.h>

#include "outside/datos/table.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/message.h"
#include "testing/temp_db.h"

// A number, a date-time column read through a date and a time laid over it, and a name.
struct ZRD_MOVES_Record : datos::Record {
    using Record::Record;
    datos::Long ID{this, "Id_Mov"};
    datos::DateTime FECHA{this, "Fecha"};
    datos::Group FECHA_GROUP{this, "Fecha_Group", FECHA, 2};
    datos::Date FECHA_D{this, "Fecha_D", FECHA};
    datos::Time FECHA_T{this, "Fecha_T", FECHA};
    datos::String NOMBRE{this, "Nombre", 20};
};
MOLTRA_DECLARE_TABLE(ZRD_MOVES, ZMOV, ZRD_MOVES_Record)
MOLTRA_DEFINE_TABLE(ZRD_MOVES, ZMOV, ZRD_MOVES_Record, "ZRD_MOVES")
MOLTRA_DEFINE_KEY(ZMOV_PORID, ZRD_MOVES, "ZMOV:PorId", datos::kPrimary, "Id_Mov")

// A plain group lists its members one by one.
struct ZRD_PLAIN_Record : datos::Record {
    using Record::Record;
    datos::Long ID{this, "Id"};
    datos::Group PAR{this, "Par", 2};
    datos::Short A{this, "A"};
    datos::Short B{this, "B"};
};
MOLTRA_DECLARE_TABLE(ZRD_PLAIN, ZPL, ZRD_PLAIN_Record)
MOLTRA_DEFINE_TABLE(ZRD_PLAIN, ZPL, ZRD_PLAIN_Record, "ZRD_PLAIN")
MOLTRA_DEFINE_KEY(ZPL_PORID, ZRD_PLAIN, "ZPL:PorId", datos::kPrimary, "Id")

namespace {

class ZorvoFileTest : public ::testing::Test {
protected:
    // Declared ahead of reader, so the database is built first and outlives the reader when the
    // fixture is destroyed.
    TempDb db{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("INSERT INTO ZRD_MOVES (Id_Mov, Fecha, Nombre) VALUES (1, '2024-05-01 10:30:00', 'Ana')");
        c.execute("INSERT INTO ZRD_MOVES (Id_Mov, Fecha, Nombre) VALUES (2, '2024-05-02 08:00:00', 'Luis')");
    }};
    core::ZorvoFile reader;
    std::vector<std::string> messages;
    int listener = 0;

    void SetUp() override {
        // The lambda holds this fixture's address, so TearDown has to remove the listener before
        // the fixture goes.
        listener = rt::add_message_listener([this](const rt::Message& m, int) { messages.push_back(m.text); });
        reader.FileMgr = &Access_ZRD_MOVES;
        reader.Open();
    }
    void TearDown() override {
        reader.Close();
        reader.Destruct();
        rt::remove_message_listener(listener);
    }
    // Needs at least one statement in the log, so call it after a Query that was sent: back() on
    // an empty log is undefined.
    std::string last_sql() { return db::thread_statement_log().back().sql; }
};

TEST(ZorvoFileColumns, OverlaidFieldsAreSelectedOnceByTheirBase) {
    // The group, date and time all lie over FECHA, so Fecha appears once. In ZRD_PLAIN the group
    // Par adds no name, while its members A and B do.
    EXPECT_EQ(core::ZorvoFile::column_list(ZRD_MOVES.prototype()), "Id_Mov,Fecha,Nombre");
    EXPECT_EQ(core::ZorvoFile::column_list(ZRD_PLAIN.prototype()), "Id,A,B");
}

TEST_F(ZorvoFileTest, ConditionsAreAppendedAsWritten) {
    struct Case {
        const char* condition;
        const char* sql;
    } cases[] = {
        {"", "SELECT Id_Mov,Fecha,Nombre FROM ZRD_MOVES"},
        {"   ", "SELECT Id_Mov,Fecha,Nombre FROM ZRD_MOVES"},
        {"1=1", "SELECT Id_Mov,Fecha,Nombre FROM ZRD_MOVES WHERE 1=1"},
        {"Nombre <> '' ORDER BY Id_Mov  ", "SELECT Id_Mov,Fecha,Nombre FROM ZRD_MOVES WHERE Nombre <> '' ORDER BY Id_Mov"},
    };
    // Blank conditions give no WHERE, trailing blanks are dropped, and an ORDER BY travels inside
    // the condition. Each Query follows the last with no Close between them.
    for (const auto& c : cases) {
        EXPECT_EQ(reader.Query(c.condition), 0) << c.condition;
        EXPECT_EQ(last_sql(), c.sql);
    }
}

TEST_F(ZorvoFileTest, RowsFillTheBufferThroughTheOverlay) {
    ASSERT_EQ(reader.Query("Id_Mov >= ? ORDER BY Id_Mov", {std::int64_t{1}}), 0);
    ASSERT_EQ(reader.Next(), 0);
    EXPECT_EQ(ZMOV.ID, 1);
    EXPECT_EQ(ZMOV.NOMBRE.clipped(), "Ana");
    EXPECT_EQ(rt::date_to_iso(ZMOV.FECHA_D), "2024-05-01");
    EXPECT_EQ(rt::time_to_iso(ZMOV.FECHA_T), "10:30:00");
    ASSERT_EQ(reader.Next(), 0);
    EXPECT_EQ(ZMOV.NOMBRE.clipped(), "Luis");
    // Two rows match, so the third Next answers 33, and running out of rows raises no message.
    EXPECT_EQ(reader.Next(), 33);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ZorvoFileTest, NoMatchEndsWithoutAMessage) {
    ASSERT_EQ(reader.Query("Nombre = ?", {std::string("Nadie")}), 0);
    EXPECT_EQ(reader.Next(), 33);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ZorvoFileTest, RefusedStatementGoesToTheClipboardAndIsReported) {
    int code = reader.Query("NoSuchColumn = 1");
    EXPECT_NE(code, 0);
    EXPECT_EQ(rt::clipboard(), "SELECT Id_Mov,Fecha,Nombre FROM ZRD_MOVES WHERE NoSuchColumn = 1");
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 is a prefix test: it matches only when the text starts with these
    // words and the code Query returned.
    EXPECT_EQ(messages[0].rfind("ERROR EN EL Query. |Error: " + std::to_string(code) + " - ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("|Error de Archivo: "), std::string::npos);
}

TEST_F(ZorvoFileTest, OverLongStatementIsRefusedNotCut) {
    // The run of x alone is kMaxStatement characters long, so the statement goes over the limit
    // whatever the column list adds.
    std::string condition = "Nombre IN ('" + std::string(core::ZorvoFile::kMaxStatement, 'x') + "')";
    size_t sent = db::thread_statement_log().size();
    EXPECT_NE(reader.Query(condition), 0);
    EXPECT_EQ(db::thread_statement_log().size(), sent) << "nothing may reach the database";
    EXPECT_EQ(messages.size(), 1u);
}

TEST(ZorvoFileClose, WithoutOpenDoesNothing) {
    // The fixture's reader is opened in SetUp, so this case makes its own over ZRD_PLAIN.
    core::ZorvoFile never_opened;
    never_opened.FileMgr = &Access_ZRD_PLAIN;
    never_opened.Close();
    EXPECT_FALSE(Access_ZRD_PLAIN.opened());
    EXPECT_EQ(Access_ZRD_PLAIN.ErrorCode(), 0);
}

}  // namespace
