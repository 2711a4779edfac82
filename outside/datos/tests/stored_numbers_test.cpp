// Numbers an earlier release stored with its digit swap: the schema step rewrites each of them
// once, enciphered, in one transaction with the rest of the step.
#include "outside/datos/stored_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "outside/datos/table.h"
#include "outside/datos/tests/backends_fixture.h"
#include "outside/datos/tests/statement_listeners.h"
#include "outside/db/connection.h"
#include "outside/db/server/number_cipher.h"
#include "testing/firebird_db.h"
#include "testing/temp_db.h"

namespace {

// The function that undoes the swap is used here to apply it, so the fixture relies on a swap that
// is its own reverse.
std::string swapped(const std::string& readable) { return db::server::undo_digit_swap(readable); }

// Turns an enciphered number back into digits. A failure comes back as "error: " and its reason,
// so a failed comparison shows why instead of an empty text.
std::string readable(const std::string& stored) {
    std::string error;
    return db::server::convert_number(stored, error).value_or("error: " + error);
}

// A database of generation 1: a client, a history row, a contract and an account with numbers in
// the old form, and a client whose number is in the new form already.
class SwappedNumbers : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (firebird()) MOLTRA_REQUIRE_FIREBIRD();
        // The key has to exist before convert_number makes kept_ below. The ASSERT ends SetUp when
        // it cannot be made.
        ASSERT_EQ(db::server::make_number_key_if_missing(), "");
        std::string error;
        // convert_number works both ways: digits give the stored form here, and readable() passes
        // a stored form to get digits. The result is kept so that a test can compare client 2's
        // column with the exact text inserted.
        kept_ = db::server::convert_number("5555555555554444", error).value_or("");
        auto fill = [this](db::Connection& c) {
            datos::create_schema(c);
            c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, TAR_NRO) VALUES (1, 'Uno', ?)", {swapped("4111111111111111")});
            c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, TAR_NRO) VALUES (2, 'Dos', ?)", {kept_});
            c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, TAR_NRO) VALUES (3, 'Tres', '')");
            c.execute("INSERT INTO Clientes_Hist (ID_CLIENTE, ITEM, TAR_NRO) VALUES (1, 1, ?)", {swapped("4509953566233704")});
            c.execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, TAR_NRO) VALUES (9, 1, ?)", {swapped("378282246310005")});
            c.execute("INSERT INTO BANCOS_CTAS (ID_CTA_BANCO, CUENTA_NRO) VALUES (4, ?)", {swapped("2850590940090418135201")});
            // Marking the filled database as generation 1 makes the next opening with program()
            // take the step that rewrites the numbers.
            c.set_schema_generation(1);
        };
        made_.emplace(firebird(), fill);
        db::thread_connection();
    }
    // Runs before the fixture's members are destroyed, so the thread's connection is closed while
    // made_ still exists.
    void TearDown() override { db::close_thread_connection(); }

    bool firebird() const { return GetParam(); }
    // Closes the thread's connection first, so that the one returned is new and uses the given
    // settings. With program() the schema step runs inside this call, and a failure in it is
    // thrown from here.
    db::Connection& open(const db::Settings& s) {
        db::close_thread_connection();
        db::configure(s);
        return db::thread_connection();
    }
    std::string column(db::Connection& c, const std::string& sql) { return c.first_row(sql)[0].text(); }
    // The readable numbers, "client 1; client 2; history; contract; account".
    std::string numbers(db::Connection& c) {
        // Joins five numbers from four tables into one text, so a single comparison covers them
        // all and a number that cannot be read shows its error in its own place.
        return readable(column(c, "SELECT TAR_NRO FROM Clientes WHERE ID_CLIENTE = 1")) + ";" +
               readable(column(c, "SELECT TAR_NRO FROM Clientes WHERE ID_CLIENTE = 2")) + ";" +
               readable(column(c, "SELECT TAR_NRO FROM Clientes_Hist WHERE ID_CLIENTE = 1")) + ";" +
               readable(column(c, "SELECT TAR_NRO FROM Contratos WHERE ID_CONTRATO = 9")) + ";" +
               readable(column(c, "SELECT CUENTA_NRO FROM BANCOS_CTAS WHERE ID_CTA_BANCO = 4"));
    }

    // Opening with program() brings the schema up to date, while opening with made() leaves the
    // generation as it is, which lets a test look at the data after a failed step.
    const db::Settings& program() const { return made_->program(); }
    const db::Settings& made() const { return made_->made(); }

    std::string kept_;
    std::optional<MadeDatabase> made_;
};

TEST_P(SwappedNumbers, AreEncipheredOnceAsTheDatabaseOpensWithoutLoss) {
    db::Connection& c = open(program());
    EXPECT_EQ(c.schema_generation(), datos::kSchemaGeneration);
    EXPECT_EQ(numbers(c), "4111111111111111;5555555555554444;4509953566233704;378282246310005;2850590940090418135201");
    EXPECT_EQ(column(c, "SELECT TAR_NRO FROM Clientes WHERE ID_CLIENTE = 2"), kept_) << "a stored form stays";
    // Client 3 was inserted without a number and must still be the only one without: the step
    // neither enciphers a blank nor empties another client's number.
    EXPECT_EQ(column(c, "SELECT COUNT(*) FROM Clientes WHERE TAR_NRO IS NULL OR TAR_NRO = ''"), "1");
    // Holds the enciphered text after the first opening. The second opening finds the current
    // generation, and a repeated rewrite that altered the text would show in the comparison.
    const std::string once = column(c, "SELECT TAR_NRO FROM Clientes WHERE ID_CLIENTE = 1");
    EXPECT_EQ(open(program()).schema_generation(), datos::kSchemaGeneration);
    EXPECT_EQ(column(db::thread_connection(), "SELECT TAR_NRO FROM Clientes WHERE ID_CLIENTE = 1"), once);
}

TEST_P(SwappedNumbers, AFailedRewriteLeavesEveryNumberAsItWas) {
    // Each round makes the step fail at a different table, so updates already made to other tables
    // have to be rolled back too. The text is searched for inside the statement, so "UPDATE
    // Clientes" also matches updates of Clientes_Hist.
    for (const char* table : {"UPDATE Clientes", "UPDATE Clientes_Hist", "UPDATE Contratos", "UPDATE BANCOS_CTAS"}) {
        SCOPED_TRACE(table);
        {
            // Lives only in this block: the listener must be gone before the database is opened
            // again below.
            const FailingStatements failing(table);
            EXPECT_THROW(open(program()), db::Error);
        }
        db::Connection& c = open(made());
        // The generation is still 1, so the step was not recorded as done and the next round can
        // try it again on the same database.
        EXPECT_EQ(c.schema_generation(), 1);
        EXPECT_EQ(column(c, "SELECT TAR_NRO FROM Clientes WHERE ID_CLIENTE = 1"), swapped("4111111111111111"));
        EXPECT_EQ(column(c, "SELECT CUENTA_NRO FROM BANCOS_CTAS WHERE ID_CTA_BANCO = 4"), swapped("2850590940090418135201"));
    }
}

// Runs each test with false for the embedded database and with true for Firebird.
INSTANTIATE_TEST_SUITE_P(Backends, SwappedNumbers, ::testing::Bool(), backend_name);

}  // namespace
