// Posting one local transaction of a billing run inside the run's transaction.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/billing/posting.h"
#include "contracts/billing/tests/invariants.h"
#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/transactions.h"
#include "outside/db/server/routines.h"
#include "testing/failing_write.h"

namespace {

// The parse result is dereferenced without a test, so pass only literals that parse.
rt::Decimal money(const char* t) { return *rt::Decimal::parse(t); }


// A procedure after posting that answers what the test sets.
std::atomic<int> g_after_answer{0};
// The constant exists for its initializer, which registers the procedure during static
// initialization, before a test body runs. Nothing reads it afterwards, hence maybe_unused.
[[maybe_unused]] const bool registered = db::server::add_procedure(
    {"CP_Test_Posterior", {"RESULTADO"}, [](db::Connection&, const std::vector<db::Cell>&) {
         // The answer is loaded at each call, not captured at registration, so a test can change
         // it between two postings.
         return db::server::ProcedureResult{{db::Cell(std::int64_t{g_after_answer.load()})}};
     }});

// Each test builds a transaction in memory with built(), posts it through post() and reads the
// tables back with text(), amount() or dump(). The type "FA", client 7 and contract 30 inserted by
// SetUp are the ones the built records name, so change both together.
class Posting : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        // The answer is a global that outlives a test; without this reset the 5 set by one test
        // would reach the next.
        g_after_answer = 0;
        // The counter starts at 1 and the initial state is 1, while built() gives its records
        // state 3, so a state read back as 1 can only have been set by the posting.
        insert("Cbtes_Tipos", {"ID_TIPO_CBTE", "DESCRIPCION", "ID_SUCURSAL", "PROX_NRO", "SIGNO_CTACTE", "FLAG_ASIENTO",
                               "ID_ESTADO_INICIAL", "PROC_POSTERIOR"},
               {{"FA", "Factura A", "1", "1", "1", "1", "1", ""}});
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ACTIVO"}, {{"7", "Pérez", "1"}});
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "ACTIVO"}, {{"30", "7", "1", "1"}});
        options.voucher_date = rt::date_of(2024, 6, 10);
        options.voucher_type = "FA";
    }

    contracts::billing::PostingOptions options;

    // One local transaction as the run builds it: a voucher of 121.00 (two items at 21 %), its
    // current-account row and a balanced entry of three lines; `total` "0" makes it all zero.
    struct Built {
        // The records live on the heap, so their addresses stay the same when a Built is returned
        // or moved.
        std::unique_ptr<Transacciones_Record> trans = std::make_unique<Transacciones_Record>("TRQ");
        std::unique_ptr<Cbtes_Record> voucher = std::make_unique<Cbtes_Record>("CBQ");
        std::vector<std::unique_ptr<Cbtes_Items_Record>> items;
        std::unique_ptr<Clientes_CtaCte_Record> account = std::make_unique<Clientes_CtaCte_Record>("CCQ");
        std::vector<std::unique_ptr<Cbtes_Ctas_Contables_Record>> ledger;

        // The result borrows raw pointers: the Built must outlive it, and it must be taken again
        // after adding items or ledger lines. `local` has to be the number given to built(), which
        // is already written in every record.
        contracts::billing::LocalTransaction view(std::int32_t local) {
            contracts::billing::LocalTransaction t{local, trans.get(), voucher.get(), {}, account.get(), {}};
            for (auto& i : items) t.items.push_back(i.get());
            for (auto& l : ledger) t.ledger.push_back(l.get());
            return t;
        }
    };
    static Built built(std::int32_t local, bool zero = false) {
        Built b;
        b.trans->ID_TRANS = local;
        b.trans->ID_USUARIO = std::int16_t{-1};
        b.trans->DESCRIPCION = "FA 00000000";
        Cbtes_Record& v = *b.voucher;
        v.ID_TRANS = local;
        v.ID_SUCURSAL = std::int16_t{1};
        v.ID_TIPO_CBTE = "FA";
        v.ID_CLIENTE = 7;
        v.ID_CONTRATO = 30;
        v.ID_USUARIO = std::int16_t{-1};
        // State 3 differs from the type's initial state on purpose. It is what remains when the
        // type's initial state is 0.
        v.ID_ESTADO_CBTE = std::int16_t{3};
        v.FECHA_D = rt::date_of(2024, 6, 10);
        v.OBSERVACION = "Nota del contrato";
        v.IMP_GRAVADO = zero ? money("0") : money("100");
        v.IMP_IVA = zero ? money("0") : money("21");
        v.IMP_TOTAL = zero ? money("0") : money("121");
        v.SALDO = v.IMP_TOTAL.value();
        // The items add up to the header: 60 + 40 = 100 net and 72.60 + 48.40 = 121.00 final.
        // Changing one figure means changing the header and the ledger too.
        const char* nets[] = {"60", "40"};
        const char* finals[] = {"72.60", "48.40"};
        for (int i = 0; i < 2; ++i) {
            auto item = std::make_unique<Cbtes_Items_Record>("CIQ");
            item->ID_TRANS = local;
            item->ITEM = static_cast<std::int16_t>(i + 1);
            item->ID_PRODUCTO = "CUOTA";
            item->ID_CLIENTE = 7;
            item->IMP_GRAVADO = zero ? money("0") : money(nets[i]);
            item->IMP_FINAL = zero ? money("0") : money(finals[i]);
            // VAT is taken as the difference, so net plus VAT equals the final amount exactly:
            // 12.60 and 8.40, together the 21 of the header.
            item->IMP_IVA = item->IMP_FINAL.value() - item->IMP_GRAVADO.value();
            item->PORC_IVA = money("21");
            b.items.push_back(std::move(item));
        }
        Clientes_CtaCte_Record& a = *b.account;
        a.ID_TRANS = local;
        a.NRO_CUOTA = std::int16_t{1};
        a.ID_CLIENTE = 7;
        a.IMPORTE = v.IMP_TOTAL.value();
        a.SALDO = v.IMP_TOTAL.value();
        a.ID_ESTADO_CBTE = std::int16_t{3};
        // Read by column, the lines are 121 debit, 21 credit and 100 credit, so both sides come to
        // 121. They go to accounts 10, 11 and 12.
        const char* debits[] = {"121", "0", "0"};
        const char* credits[] = {"0", "21", "100"};
        // A zero transaction gets no ledger lines at all, rather than three lines of zero, which
        // is why the zero case below expects a ledger count of 0.
        for (int i = 0; i < 3 && !zero; ++i) {
            auto l = std::make_unique<Cbtes_Ctas_Contables_Record>("LDQ");
            l->ID_TRANS = local;
            l->ITEM = static_cast<std::int16_t>(i + 1);
            l->ID_CTA_CONTABLE = 10 + i;
            l->DEBE = money(debits[i]);
            l->HABER = money(credits[i]);
            b.ledger.push_back(std::move(l));
        }
        return b;
    }

    // Posts inside a transaction of its own, as a run would: committed only when it went through.
    bool post(Built& b, std::int32_t local, contracts::billing::Posted& posted, std::string& error) {
        // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot
        // be used in a function returning bool.
        EXPECT_EQ(TRANS_ABRIR(), 0);
        const bool ok = contracts::billing::post_transaction(b.view(local), options, posted, error);
        // Argument 0 commits and 1 rolls back. A skipped transaction also returns true, so it is
        // closed with 0 like a posted one.
        const int closed = TRANS_CERRAR(ok ? 0 : 1);
        // A posting whose closing call fails counts as failed, even though `error` may then say
        // nothing.
        return ok && closed == 0;
    }

    std::map<std::string, std::vector<std::string>> dump() { return dump_tables(db.connection(), billing_tests::kRunTables); }
    // Only the first column of the first row is read, so a query should aggregate or be sure to
    // match a single row.
    std::string text(const std::string& sql) { return db.connection().first_row(sql)[0].text(); }
    rt::Decimal amount(const std::string& sql) { return db.connection().first_row(sql)[0].decimal(2); }
};

TEST_F(Posting, ALocalTransactionBecomesItsRowsWithTheFirstIdANumberAndItsTypesInitialState) {
    Built b = built(1);
    contracts::billing::Posted posted;
    std::string error;
    ASSERT_TRUE(post(b, 1, posted, error)) << error;
    EXPECT_EQ(posted.id_trans, 1) << "an empty table gives id 1";
    EXPECT_EQ(text("SELECT COUNT(*) FROM Transacciones WHERE ID_TRANS = 1 AND ID_USUARIO IS NULL"), "1")
        << "user -1 is written as NULL";
    EXPECT_EQ(text("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = 1"), "1");
    EXPECT_EQ(text("SELECT PROX_NRO FROM Cbtes_Tipos WHERE ID_TIPO_CBTE = 'FA'"), "2");
    // One number checks all the rows of a table: if each has state 1, the result is 1 * 10 + 1 =
    // 11, while a single item left at 3 would give 13.
    for (const char* t : {"Cbtes", "Cbtes_Items", "Clientes_CtaCte"})
        EXPECT_EQ(text(std::string("SELECT MIN(ID_ESTADO_CBTE) * 10 + MAX(ID_ESTADO_CBTE) FROM ") + t +
                       " WHERE ID_TRANS = 1"),
                  "11")
            << t << " takes the type's initial state";
    // built() never sets these two fields of the voucher, so this checks that unset fields reach
    // the table as NULL and not as zero or blank.
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes WHERE ID_TRANS = 1 AND ID_TALLER IS NULL AND ID_PRODUCTO IS NULL"), "1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Items WHERE ID_TRANS = 1"), "2");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Ctas_Contables WHERE ID_TRANS = 1"), "3");
    EXPECT_EQ(amount("SELECT ULT_IMP_FINAL FROM Contratos WHERE ID_CONTRATO = 30"), money("121.00"));
    EXPECT_EQ(text("SELECT ULT_FECHA_IF FROM Contratos WHERE ID_CONTRATO = 30").substr(0, 10), "2024-06-10");
    // The next transaction after it.
    Built second = built(2);
    ASSERT_TRUE(post(second, 2, posted, error)) << error;
    EXPECT_EQ(posted.id_trans, 2);
    EXPECT_EQ(text("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = 2"), "2");
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

TEST_F(Posting, TheVoucherTypeDecidesCurrentAccountLedgerNumberAndStateAndAZeroTotalOnlyWhenAskedFor) {
    const struct {
        const char* what;
        int sign, ledger, initial;
        bool zero, include_zero;
        const char* expected;   // "skipped" or "state number current-account-rows ledger-lines"
    } cases[] = {
        {"ordinary", 1, 1, 1, false, false, "1 1 1 3"},
        {"sign 0: neither current account nor ledger", 0, 1, 1, false, false, "1 1 0 0"},
        {"no ledger flag", 1, 0, 1, false, false, "1 1 1 0"},
        {"initial state 0: no number, the building state stays", 1, 1, 0, false, false, "3 0 1 3"},
        {"zero total not asked for", 1, 1, 1, true, false, "skipped"},
        {"zero total asked for: state 2, also its current account", 1, 1, 1, true, true, "2 1 1 0"},
    };
    for (const auto& c : cases) {
        // Each case starts from empty tables, so the unfiltered SELECTs further down find just the
        // rows of the current case.
        execute("DELETE FROM Transacciones");
        for (const char* t : {"Cbtes", "Cbtes_Items", "Clientes_CtaCte", "Cbtes_Ctas_Contables"})
            execute(std::string("DELETE FROM ") + t);
        // The counter goes back to 1 in every case; otherwise the expected number would depend on
        // how many cases ran before.
        execute("UPDATE Cbtes_Tipos SET SIGNO_CTACTE = ?, FLAG_ASIENTO = ?, ID_ESTADO_INICIAL = ?, PROX_NRO = 1",
                {std::int64_t{c.sign}, std::int64_t{c.ledger}, std::int64_t{c.initial}});
        options.include_zero = c.include_zero;
        Built b = built(1, c.zero);
        contracts::billing::Posted posted;
        std::string error;
        // Skipping is a success: the call returns true and only posted.skipped tells it from a
        // real posting.
        ASSERT_TRUE(post(b, 1, posted, error)) << c.what << ": " << error;
        if (std::string(c.expected) == "skipped") {
            EXPECT_TRUE(posted.skipped) << c.what;
            EXPECT_EQ(text("SELECT COUNT(*) FROM Transacciones"), "0") << c.what;
            continue;
        }
        // For sign 0 this gives "1 1 0 0": state 1, number 1, no current-account row and no ledger
        // line.
        const std::string got =
            text("SELECT ID_ESTADO_CBTE FROM Cbtes") + " " + text("SELECT COMPROBANTE_NRO FROM Cbtes") + " " +
            text("SELECT COUNT(*) FROM Clientes_CtaCte") + " " + text("SELECT COUNT(*) FROM Cbtes_Ctas_Contables");
        EXPECT_EQ(got, c.expected) << c.what;
        if (c.zero && c.sign != 0) {
            EXPECT_EQ(text("SELECT ID_ESTADO_CBTE FROM Clientes_CtaCte"), "2") << c.what;
        }
    }
}

TEST_F(Posting, APreviousDebtIsWrittenIntoTheObservationAsTheBoxesSay) {
    // The debt belongs to the client of the built voucher and is dated a month before it. Its
    // 1234.5 must appear in the observation as 1,234.50.
    execute("INSERT INTO Clientes_CtaCte (ID_TRANS, NRO_CUOTA, ID_CLIENTE, FECHA, IMPORTE, SALDO, ID_ESTADO_CBTE) "
            "VALUES (900, 1, 7, ?, 1234.5, 1234.5, 1)",
            {db::DateTimeParam{rt::date_of(2024, 5, 10), 0}});
    execute("INSERT INTO Transacciones (ID_TRANS) VALUES (900)");
    // The two options act independently: no_previous drops the line with the amount, register_debt
    // adds the closing line, and the contract's note stays first in all four combinations.
    const struct {
        bool no_previous, register_debt;
        const char* observation;
    } cases[] = {
        {false, false, "Nota del contrato\r\nDeuda Anterior:   1,234.50"},
        {false, true, "Nota del contrato\r\nDeuda Anterior:   1,234.50\r\nRegistra Deuda Anterior"},
        {true, true, "Nota del contrato\r\nRegistra Deuda Anterior"},
        {true, false, "Nota del contrato"},
    };
    std::int32_t local = 0;
    for (const auto& c : cases) {
        options.no_previous_balance = c.no_previous;
        options.register_debt = c.register_debt;
        Built b = built(++local);
        contracts::billing::Posted posted;
        std::string error;
        ASSERT_TRUE(post(b, local, posted, error)) << error;
        // The row is looked up by the id the posting reports, not by `local`, because
        // Transacciones already holds 900 and the two numbers need not agree.
        EXPECT_EQ(text("SELECT OBSERVACION FROM Cbtes WHERE ID_TRANS = " + std::to_string(posted.id_trans)),
                  c.observation);
        execute("UPDATE Clientes_CtaCte SET SALDO = 0 WHERE ID_TRANS <> 900");   // only the old debt counts
    }
}

TEST_F(Posting, AFailureAtAnyWriteOrOfTheProcedureAfterPostingLeavesEveryTableAndTheNumbersAsTheyWere) {
    // The procedure answers 0 throughout this test, so the only failures are the refused writes;
    // other answers are tried in the next test.
    execute("UPDATE Cbtes_Tipos SET PROC_POSTERIOR = 'CP_Test_Posterior'");
    // One transaction is posted first, so the failures are checked against tables that already
    // hold rows and a counter that has moved to 2.
    Built earlier = built(1);
    contracts::billing::Posted posted;
    std::string error;
    ASSERT_TRUE(post(earlier, 1, posted, error)) << error;
    int writes = 0;
    // Each round refuses one write later than the round before, until nth exceeds the writes a
    // posting makes and it goes through. With 9 writes, rounds 1 to 9 fail and round 10 succeeds.
    for (int nth = 1;; ++nth) {
        const auto before = dump();
        Built b = built(2);
        bool ok = false;
        {
            // The inner block limits the refusals to this one posting, and the write count has to
            // be read before the object is gone.
            FailingWrite failing(nth, {"INSERT", "UPDATE", "DELETE"});
            ok = post(b, 2, posted, error);
            writes = failing.writes();
        }
        if (ok) {
            ASSERT_LT(nth, writes + 2) << "the run reached its end";
            break;
        }
        // The message must carry the number of the refused write, which shows that the posting
        // failed for this reason and not for another.
        EXPECT_NE(error.find("refused by the test at write " + std::to_string(nth)), std::string::npos) << error;
        EXPECT_EQ(dump(), before) << "write " << nth << ": " << error;
        // Bounds the loop, which has no end condition of its own, should the posting never
        // succeed.
        ASSERT_LT(nth, 40);
    }
    EXPECT_GE(writes, 8) << "the transaction, voucher, contract, items, current account, ledger and numbering";
    EXPECT_EQ(text("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = 2"), "2") << "after every failure, the next number";
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

TEST_F(Posting, AProcedureAfterPostingThatIsUnknownOrAnswersAnErrorFailsTheRun) {
    const struct {
        const char* procedure;
        int answer;
        const char* error;
    } cases[] = {
        {"CP_No_Existe", 0, "El procedimiento CP_No_Existe no existe en la base de datos."},
        {"CP_Test_Posterior", 5, "El procedimiento CP_Test_Posterior respondió 5 para la trans.: 1"},
        {"CP_Test_Posterior; DROP TABLE Cbtes", 0,
         "El procedimiento CP_Test_Posterior; DROP TABLE Cbtes no existe en la base de datos."},
    };
    for (const auto& c : cases) {
        // The name is bound as a parameter, so the text containing a semicolon is stored as it
        // stands and later looked up whole as a procedure name.
        execute("UPDATE Cbtes_Tipos SET PROC_POSTERIOR = ?", {std::string(c.procedure)});
        g_after_answer = c.answer;
        // Taken after the UPDATE, so the comparison sees only what the posting left behind, not
        // the test's own change.
        const auto before = dump();
        Built b = built(1);
        contracts::billing::Posted posted;
        std::string error;
        // Each case is rolled back by post(), so the next one again gets id 1, the number the
        // expected message ends with.
        EXPECT_FALSE(post(b, 1, posted, error)) << c.procedure;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(dump(), before) << c.procedure;
    }
}

}  // namespace
