#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "outside/datos/globals.h"
#include "outside/datos/tests/services_fixture.h"
#include "outside/datos/transactions.h"
#include "outside/runtime/errors.h"

namespace {

class TransactionsTest : public ServicesDb {
protected:
    static void add(int id) {
        db::thread_connection().execute("INSERT INTO PERSONAS (ID, NOMBRE) VALUES (?, 'nuevo')",
                                        {static_cast<std::int64_t>(id)});
    }
    static long long added() { return count("PERSONAS", "NOMBRE = 'nuevo'"); }
};

TEST_F(TransactionsTest, FlagDecidesBetweenCommitAndRollback) {
    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(10);
    add(11);
    EXPECT_NE(TRANS_CERRAR(1), 0) << "a rolled back save answers non-zero";
    EXPECT_EQ(added(), 0) << "nothing of the save stays";

    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(10);
    add(11);
    EXPECT_EQ(TRANS_CERRAR(0), 0);
    EXPECT_EQ(added(), 2);
}

TEST_F(TransactionsTest, OmittedFlagFollowsTheCodeTheStepsLeft) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> codes;   // written into GLO:TRANSERRORCODE by the steps, in order
        bool committed;
    } cases[] = {
        {"no step wrote a code", {}, true},
        {"a step failed", {1}, false},
        {"the last write counts, as the global's value does", {1, 0}, true},
    };
    GLO.TRANSERRORCODE = 1;   // left over from an earlier save
    int id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(TRANS_ABRIR(), 0);
        add(++id);
        for (auto code : c.codes) GLO.TRANSERRORCODE = code;
        EXPECT_EQ(TRANS_CERRAR() == 0, c.committed);
        EXPECT_EQ(count("PERSONAS", "ID = " + std::to_string(id)), c.committed ? 1 : 0);
    }
}

TEST_F(TransactionsTest, FailingStepRecordsItsCodeAndText) {
    ASSERT_EQ(TRANS_ABRIR(), 0);
    TRANS_ERROR(1, std::string(1200, 'e'));
    EXPECT_EQ(GLO.TRANSERRORCODE.get(), 1);
    EXPECT_EQ(GLO.TRANSERROR.get(), std::string(1000, 'e'));
    EXPECT_NE(TRANS_CERRAR(), 0);
}

TEST_F(TransactionsTest, NestedSaveIsASavepointAndItsRollbackUndoesTheWholeSave) {
    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(30);
    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(31);
    EXPECT_EQ(TRANS_CERRAR(0), 0);
    EXPECT_EQ(TRANS_CERRAR(0), 0);
    EXPECT_EQ(added(), 2);

    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(40);
    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(41);
    EXPECT_NE(TRANS_CERRAR(1), 0);
    EXPECT_EQ(count("PERSONAS", "ID = 41"), 0) << "the savepoint is gone at once";
    EXPECT_EQ(count("PERSONAS", "ID = 40"), 1) << "the outer part waits for its own close";
    EXPECT_NE(TRANS_CERRAR(0), 0) << "a save whose inner part failed cannot commit";
    EXPECT_EQ(count("PERSONAS", "ID >= 40"), 0);

    // The next save starts clean.
    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(50);
    EXPECT_EQ(TRANS_CERRAR(0), 0);
    EXPECT_EQ(count("PERSONAS", "ID = 50"), 1);
}

// Under JoinedLevels a nested save joins the open transaction: no savepoint, and its failure
// dooms the whole, which its close then rolls back. Once it is gone, nested saves are savepoints again.
TEST_F(TransactionsTest, NestedSavesUnderJoinedLevelsJoinTheTransactionAndTheirFailureRollsAllBack) {
    db::Connection& c = db::thread_connection();
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        const int id = fails ? 80 : 90;
        ASSERT_EQ(TRANS_ABRIR(), 0);
        {
            const datos::JoinedLevels joined;
            add(id);
            ASSERT_EQ(TRANS_ABRIR(), 0);
            EXPECT_EQ(c.transaction_depth(), 1) << "no savepoint";
            add(id + 1);
            ASSERT_EQ(TRANS_ABRIR(), 0);
            add(id + 2);
            EXPECT_EQ(TRANS_CERRAR(fails ? 1 : 0) != 0, fails);
            EXPECT_EQ(TRANS_CERRAR(0), 0);
            EXPECT_EQ(count("PERSONAS", "ID = " + std::to_string(id + 2)), 1) << "nothing undone before the close";
        }
        EXPECT_EQ(TRANS_CERRAR(0) != 0, fails) << "a save whose inner part failed cannot commit";
        EXPECT_EQ(count("PERSONAS", "ID >= " + std::to_string(id) + " AND ID <= " + std::to_string(id + 2)), fails ? 0 : 3);
    }
    ASSERT_EQ(TRANS_ABRIR(), 0);
    ASSERT_EQ(TRANS_ABRIR(), 0);
    EXPECT_EQ(c.transaction_depth(), 2) << "a savepoint again";
    EXPECT_EQ(TRANS_CERRAR(0), 0);
    EXPECT_EQ(TRANS_CERRAR(0), 0);
}

TEST_F(TransactionsTest, CloseWithoutAnOpenTransactionFails) {
    EXPECT_NE(TRANS_CERRAR(0), 0);
    EXPECT_NE(TRANS_CERRAR(), 0);
}

TEST_F(TransactionsTest, FailedCommitIsAFailedSave) {
    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(60);
    // The server ends the transaction on its own (as a deadlock victim's is): the commit must fail.
    db::thread_connection().execute("ROLLBACK");
    GLO.TRANSERROR = "";
    EXPECT_NE(TRANS_CERRAR(0), 0);
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    EXPECT_NE(GLO.TRANSERROR.get().find("commit"), std::string::npos) << GLO.TRANSERROR.get();
    EXPECT_EQ(count("PERSONAS", "ID = 60"), 0);
    EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
}

// Each thread has its own connection; SQLite lets one of them write at a time, so the two saves
// are interleaved step by step while the other thread writes the process-wide code.
TEST_F(TransactionsTest, OneThreadsFailureDoesNotDecideAnotherThreadsCommit) {
    std::promise<void> b_open, a_failed, b_closed;
    int b_result = -1;
    std::thread b([&] {
        EXPECT_EQ(TRANS_ABRIR(), 0);
        add(70);
        b_open.set_value();
        a_failed.get_future().wait();
        b_result = TRANS_CERRAR();
        b_closed.set_value();
        db::close_thread_connection();
    });
    b_open.get_future().wait();
    TRANS_ERROR(1, "falla del otro hilo");   // this thread's failure, during b's save
    a_failed.set_value();
    b_closed.get_future().wait();
    b.join();
    EXPECT_EQ(b_result, 0);
    EXPECT_EQ(count("PERSONAS", "ID = 70"), 1);

    // And the other way round: a success written elsewhere does not save a failed transaction.
    ASSERT_EQ(TRANS_ABRIR(), 0);
    add(71);
    TRANS_ERROR(1, "falla");
    std::thread([] { GLO.TRANSERRORCODE = 0; }).join();
    EXPECT_EQ(GLO.TRANSERRORCODE.get(), 0);
    EXPECT_NE(TRANS_CERRAR(), 0);
    EXPECT_EQ(count("PERSONAS", "ID = 71"), 0);
}

}  // namespace
