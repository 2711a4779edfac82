// The data library's services that post a voucher: annulment, numbering, states, the client's
// balance, the date literal and the check of a product billed already.
#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/transactions.h"
#include "outside/datos/voucher_posting.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

// The tests drive the services against the fixture's database: they put voucher rows in, call a
// service and read the tables back. A service answers 0 when it has done its work and otherwise
// leaves its reason in GLO.TRANSERROR. Numbering also works through the shared CBT record, taking
// the voucher from CBT.ID_TRANS and leaving the number in CBT.COMPROBANTE_NRO, so the record has
// to be set before the call. Where a service must fail, the whole dump taken before it is compared
// with the one after it.
class PostingServices : public OperationsTest {
protected:
    // Streamed into the success assertions as well, so that a service failing unexpectedly prints
    // its own reason.
    std::string transerror() { return std::string(GLO.TRANSERROR.get()); }
    long long number_of(std::int32_t id) {
        return db.connection().first_row("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = ?", {std::int64_t{id}})[0]
            .integer();
    }
    long long next_of(const char* type) {
        return db.connection().first_row("SELECT PROX_NRO FROM Cbtes_Tipos WHERE ID_TIPO_CBTE = ?", {std::string(type)})[0]
            .integer();
    }
    // A voucher waiting for its number, as posting leaves it.
    void add_unnumbered(std::int32_t id) {
        // The fixture gives a voucher ten times its id as number (500 gets 5000), so the number
        // can only be put back to 0 once the row exists.
        add_voucher({.id = id, .state = 1});
        execute("UPDATE Cbtes SET COMPROBANTE_NRO = 0 WHERE ID_TRANS = ?", {std::int64_t{id}});
    }
};

// Voucher 600 is there to catch an update that lost its condition on ID_TRANS: it must still be in
// state 1 after 500 is annulled.
TEST_F(PostingServices, AnnullingAnUnpaidVoucherAnnulsItsItemsAndCurrentAccountAndEmptiesItsBalance) {
    add_voucher({.id = 500, .state = 1, .observation = "Factura de marzo"});
    add_voucher({.id = 600, .state = 1});
    ASSERT_EQ(ANULAR_CBTE(500, 1, "Anulado por refacturación"), 0) << transerror();
    EXPECT_EQ(text_of("SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = ?", 500), "3");
    EXPECT_EQ(amount_of("SELECT SALDO FROM Cbtes WHERE ID_TRANS = ?", 500), rt::Decimal());
    // The reason is appended on a line of its own, so the observation the voucher already had must
    // survive the annulment.
    EXPECT_EQ(text_of("SELECT OBSERVACION FROM Cbtes WHERE ID_TRANS = ?", 500),
              "Factura de marzo\r\nAnulado por refacturación");
    EXPECT_EQ(text_of("SELECT ID_ESTADO_CBTE FROM Cbtes_Items WHERE ID_TRANS = ?", 500), "3");
    EXPECT_EQ(text_of("SELECT ID_ESTADO_CBTE FROM Clientes_CtaCte WHERE ID_TRANS = ?", 500), "3");
    EXPECT_EQ(amount_of("SELECT SALDO FROM Clientes_CtaCte WHERE ID_TRANS = ?", 500), rt::Decimal());
    EXPECT_EQ(text_of("SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = ?", 600), "1") << "another voucher stays";
}

TEST_F(PostingServices, AnnulmentRefusesWhatItMayNotAnnulAndEveryFailingWriteLeavesEveryTableAsItWas) {
    add_voucher({.id = 500, .state = 1});
    add_voucher({.id = 700, .state = 3});
    // Apart from its id, the balance of 40.00 is all that sets 800 apart from 500, so it alone
    // must make the service see applied amounts and refuse.
    add_voucher({.id = 800, .state = 1, .saldo = "40.00"});
    const struct {
        std::int32_t id;
        int failing_write;   // 0: none
        // Only the start is compared, because after "ANULAR_CBTE: " comes the text of whatever
        // write failed.
        const char* error;   // the start of GLO:TRANSERROR
    } cases[] = {
        {400, 0, "No existe el cbte. trans: 400"},
        {700, 0, "El cbte. ya está anulado. trans: 700"},
        {800, 0, "El cbte. tiene importes aplicados y no se puede anular. trans: 800"},
        {500, 1, "ANULAR_CBTE: "},
        {500, 2, "ANULAR_CBTE: "},
        {500, 3, "ANULAR_CBTE: "},
    };
    // Taken once for all the cases: none of them may change a row, so each one starts from this
    // same state.
    const auto before = dump();
    for (const auto& c : cases) {
        ASSERT_EQ(TRANS_ABRIR(), 0);
        {
            // Armed only for the cases that name a write. The inner block disarms it before the
            // transaction is closed and the tables are dumped, so the refusal touches the service
            // alone.
            std::optional<FailingWrite> failing;
            if (c.failing_write) failing.emplace(c.failing_write);
            EXPECT_EQ(ANULAR_CBTE(c.id), 1) << c.id;
        }
        // rfind with position 0 can only match at the very beginning, which makes this a
        // starts-with test.
        EXPECT_EQ(transerror().rfind(c.error, 0), 0u) << transerror();
        // Closing with 0 asks for no rollback here, so the non-zero answer comes from the service
        // that failed inside. A caller that overlooks the service's 1 still cannot commit half an
        // annulment.
        EXPECT_NE(TRANS_CERRAR(0), 0) << "a failed service dooms the transaction around it";
        EXPECT_EQ(dump(), before) << c.id << " at write " << c.failing_write;
    }
}

TEST_F(PostingServices, NumberingGivesTheNextNumberOfTheTypeAndBranchWithoutGapOrRepeat) {
    execute("UPDATE Cbtes_Tipos SET ID_SUCURSAL = 1, PROX_NRO = ? WHERE ID_TIPO_CBTE = 'FA'", {std::int64_t{1}});
    add_voucher({.id = 500, .state = 1});   // number 5000, branch 1
    add_voucher({.id = 510, .state = 1});
    // The 9000 is a trap: if the highest number were taken over all branches, the first case would
    // give 9001 instead of 5001.
    execute("UPDATE Cbtes SET ID_SUCURSAL = 2, COMPROBANTE_NRO = 9000 WHERE ID_TRANS = 510");   // another branch
    const struct {
        long long next;        // the type's next number before
        long long expected;    // the number given
    } cases[] = {
        {1, 5001},      // behind its vouchers: after the highest of its branch, not of the other
        {5001, 5001},
        {7000, 7000},   // a type set to start further on keeps its start
    };
    std::int32_t id = 600;   // ten apart: each voucher's fixture rows name the next id
    for (const auto& c : cases) {
        execute("UPDATE Cbtes_Tipos SET PROX_NRO = ? WHERE ID_TIPO_CBTE = 'FA'", {std::int64_t{c.next}});
        // Takes away the number given in the previous round, so the highest of branch 1 is 5000
        // again. Without it the second case would find 5001 taken and give 5002.
        execute("DELETE FROM Cbtes WHERE COMPROBANTE_NRO > 5000 AND ID_SUCURSAL = 1");
        add_unnumbered(id += 10);
        CBT.ID_TRANS = id;
        // The type comes padded with blanks, as a fixed-length field holds it, and must still find
        // the type 'FA'.
        ASSERT_EQ(CBTE_GRABARNUMERO("FA  "), 0) << transerror();
        EXPECT_EQ(number_of(id), c.expected) << c.next;
        // The caller goes on working with the record in memory, so the number has to be there as
        // well as in the table.
        EXPECT_EQ(static_cast<long long>(CBT.COMPROBANTE_NRO), c.expected);
        // In the first case the type stood at 1 and the branch's highest at 5000: the voucher gets
        // 5001 and the type moves on to 5002.
        EXPECT_EQ(next_of("FA"), c.expected + 1);
    }
    // The type's numbering brought past a number written by hand.
    execute("UPDATE Cbtes SET COMPROBANTE_NRO = 8000 WHERE ID_TRANS = ?", {std::int64_t{id}});
    // The type stood at 7001 after the last case and the highest number of branch 1 is now 8000,
    // so it moves to 8001. The 9000 of branch 2 still does not count.
    ASSERT_EQ(CBTES_TIPOS_NUMERAR("FA"), 0) << transerror();
    EXPECT_EQ(next_of("FA"), 8001);
    ASSERT_EQ(CBTES_TIPOS_NUMERAR("FA"), 0);
    EXPECT_EQ(next_of("FA"), 8001) << "already up to date";
    EXPECT_EQ(CBTES_TIPOS_NUMERAR("ZZ"), 1);
    EXPECT_EQ(transerror(), "No existe el tipo de cbte. ZZ");
}

TEST_F(PostingServices, ANumberingRolledBackWithItsRunLeavesTheNumbersAsTheyWere) {
    execute("UPDATE Cbtes_Tipos SET ID_SUCURSAL = 1, PROX_NRO = 1 WHERE ID_TIPO_CBTE = 'FA'");
    add_voucher({.id = 500, .state = 1});
    add_unnumbered(600);
    // Round 0 lets the numbering succeed, so only the rollback around it can undo it. Rounds 1 to
    // 5 refuse one write each, and each refusal must make the service fail, which holds only while
    // numbering makes at least five writes.
    for (int failing_write = 0; failing_write <= 5; ++failing_write) {
        const auto before = dump();
        const long long next = next_of("FA");
        ASSERT_EQ(TRANS_ABRIR(), 0);
        {
            std::optional<FailingWrite> failing;
            if (failing_write) failing.emplace(failing_write);
            CBT.ID_TRANS = 600;
            EXPECT_EQ(CBTE_GRABARNUMERO("FA") != 0, failing_write != 0) << failing_write;
        }
        // Closing with 1 rolls back even round 0, where the service itself answered 0. That is why
        // the result is non-zero in every round.
        EXPECT_NE(TRANS_CERRAR(1), 0);
        EXPECT_EQ(dump(), before) << failing_write;
        // If the type kept its advanced number while the voucher lost it, the next voucher would
        // leave a gap.
        EXPECT_EQ(next_of("FA"), next) << failing_write;
    }
    CBT.ID_TRANS = 999;
    EXPECT_EQ(CBTE_GRABARNUMERO("FA"), 1);
    EXPECT_EQ(transerror(), "No existe el cbte. a numerar. trans: 999");
}

// Both vouchers start in state 3 and only 500 is moved to 1, so a missing condition in any of the
// three updates shows up on 600.
TEST_F(PostingServices, AStateUpdateReachesTheVoucherItsItemsAndItsCurrentAccountOnly) {
    add_voucher({.id = 500, .state = 3});
    add_voucher({.id = 600, .state = 3});
    ASSERT_EQ(CBTE_CTACTE_UPDATE(500, 1), 0) << transerror();
    for (const char* table : {"Cbtes", "Cbtes_Items", "Clientes_CtaCte"}) {
        // A table name cannot be bound as a parameter, so it is joined into the text; the id still
        // goes in as one.
        EXPECT_EQ(text_of(std::string("SELECT ID_ESTADO_CBTE FROM ") + table + " WHERE ID_TRANS = ?", 500), "1") << table;
        EXPECT_EQ(text_of(std::string("SELECT ID_ESTADO_CBTE FROM ") + table + " WHERE ID_TRANS = ?", 600), "3") << table;
    }
    EXPECT_EQ(CBTE_CTACTE_UPDATE(400, 1), 1);
    EXPECT_EQ(transerror(), "No existe el cbte. trans: 400");
}

TEST_F(PostingServices, TheCashMovementsOfAVoucherTakeItsStateDateAndDescription) {
    add_voucher({.id = 500, .state = 1});
    ASSERT_EQ(CBTE_CAJAS_MOV_UPDATE(500, 2, 1), 0) << transerror();
    EXPECT_EQ(text_of("SELECT ID_ESTADO_MOV_CAJA FROM Cajas_Mov WHERE ID_TRANS = ?", 500), "2");
    // The description is built from the type and the number filled up with zeros to eight digits:
    // FA and 5000 give "FA 00005000".
    EXPECT_EQ(text_of("SELECT DESCRIPCION FROM Cajas_Mov WHERE ID_TRANS = ?", 500), "FA 00005000");
    EXPECT_EQ(text_of("SELECT FECHA FROM Cajas_Mov WHERE ID_TRANS = ?", 500).substr(0, 10), "2024-03-01");
    // With no movement left to update, the service must still answer 0 and must not insert one.
    execute("DELETE FROM Cajas_Mov");
    ASSERT_EQ(CBTE_CAJAS_MOV_UPDATE(500, 1, 1), 0) << "a voucher on credit has none";
    EXPECT_EQ(rows_of(Cajas_Mov, 500), 0);
}

TEST_F(PostingServices, TheClientsBalanceCountsItsOpenRowsUpToTheEndOfTheDayOutsideOtherBusinessUnits) {
    // The type decides the business unit of a voucher, so a row of type FX belongs to OTRA
    // whatever unit the balance is asked for.
    execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, ID_UNID_NEGOCIO) VALUES ('FX', 'Factura X', 'OTRA')");
    const struct {
        std::int32_t id;
        std::int32_t client;
        rt::Date date;
        rt::Time time;
        const char* saldo;
        int state;
        const char* type;
    } rows[] = {
        {1, 7, rt::date_of(2024, 3, 1), 0, "100.10", 1, "FA"},
        {2, 7, rt::date_of(2024, 3, 10), rt::time_of(18, 30, 0), "20.05", 1, "FA"},   // late on the day itself
        {3, 7, rt::date_of(2024, 3, 11), 0, "1000.00", 1, "FA"},                     // the next day
        {4, 7, rt::date_of(2024, 3, 2), 0, "500.00", 3, "FA"},                       // annulled
        {5, 8, rt::date_of(2024, 3, 2), 0, "77.00", 1, "FA"},                        // another client
        {6, 7, rt::date_of(2024, 3, 2), 0, "-30.00", 1, "FX"},                       // a receipt of another unit
    };
    for (const auto& r : rows) {
        // The current account row carries no type; the unit can only be reached through the
        // voucher, so each row needs its own in Cbtes.
        execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, ID_CLIENTE) VALUES (?, ?, ?)",
                {std::int64_t{r.id}, std::string(r.type), std::int64_t{r.client}});
        execute("INSERT INTO Clientes_CtaCte (ID_TRANS, NRO_CUOTA, ID_CLIENTE, FECHA, IMPORTE, SALDO, ID_ESTADO_CBTE) "
                "VALUES (?, 1, ?, ?, ?, ?, ?)",
                {std::int64_t{r.id}, std::int64_t{r.client}, db::DateTimeParam{r.date, r.time}, money(r.saldo), money(r.saldo),
                 std::int64_t{r.state}});
    }
    const struct {
        const char* unit;
        const char* balance;
    } cases[] = {{"", "90.15"}, {"CENTRAL", "120.15"}, {"OTRA", "90.15"}};
    // Rows 1, 2 and 6 make 100.10 + 20.05 - 30.00 = 90.15. Asking for CENTRAL drops row 6, which
    // is of OTRA, and leaves 120.15. The FA rows count for OTRA too, so the result there is 90.15
    // again.
    for (const auto& c : cases) {
        rt::Decimal balance;
        // The date carries no time, yet row 2 at 18:30 on 10 March has to count and row 3 at the
        // start of 11 March must not.
        ASSERT_EQ(CLIENTES_SALDO_RESUMEN_MC(7, rt::date_of(2024, 3, 10), c.unit, balance), 0) << transerror();
        EXPECT_EQ(balance, money(c.balance)) << c.unit;
    }
    // Starts at 1.00 so that the zero expected below proves the service wrote the result and did
    // not just leave it alone.
    rt::Decimal none = money("1.00");
    ASSERT_EQ(CLIENTES_SALDO_RESUMEN_MC(99, rt::date_of(2024, 3, 10), "", none), 0);
    EXPECT_EQ(none, rt::Decimal()) << "a client without rows owes nothing";
}

TEST_F(PostingServices, TheDateLiteralAndTheBilledProductCheckReadTheSameOnEveryDatabase) {
    // A date of 0 stands for no date and must become NULL, not some first day of the calendar.
    EXPECT_EQ(SQL_FECHA(0), "NULL");
    EXPECT_EQ(db.connection().first_row("SELECT " + SQL_FECHA(rt::date_of(2024, 2, 29)))[0].text().substr(0, 10),
              "2024-02-29");
    execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE, ID_ESTADO_CBTE) VALUES (10, 7, 1), (11, 7, 3), (12, 9, 1), "
            "(13, 9, 1), (14, 9, 1)");
    // An ID_CLIENTE of 0 on the item leaves the voucher's own client as the one billed. Any other
    // value takes its place, so item 12 counts for client 7 and not for client 9, who holds the
    // voucher.
    execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, ID_CLIENTE, FECHA_QA) VALUES "
            "(10, 1, 'CUOTA', 0, '2024-03-01 00:00:00'), "    // the client's own voucher
            "(11, 1, 'CUOTA', 0, '2024-04-01 00:00:00'), "    // annulled
            "(12, 1, 'CUOTA', 7, '2024-05-01 00:00:00'), "    // billed to client 7 in its holder's voucher
            "(13, 1, 'CUOTA', 0, '2024-06-01 00:00:00'), "    // the holder's own
            "(14, 1, 'CUOTA', 7, '2024-07-31 23:59:00')");    // the last minute of a month
    // The answer is the voucher that billed the product in the month of the date, or 0. Any day of
    // the month will do: 15 and 31 March both find 10, and 1 July finds 14, billed on the 31st,
    // while 1 August finds nothing. The product matches in either case of letters.
    const struct {
        std::int32_t client;
        const char* product;
        rt::Date date;
        long long billed;
    } cases[] = {
        {7, "CUOTA", rt::date_of(2024, 3, 15), 10}, {7, "cuota", rt::date_of(2024, 3, 31), 10},
        {7, "CUOTA", rt::date_of(2024, 4, 1), 0},   {7, "CUOTA", rt::date_of(2024, 5, 9), 12},
        {9, "CUOTA", rt::date_of(2024, 5, 9), 0},   {9, "CUOTA", rt::date_of(2024, 6, 9), 13},
        {7, "OTRO", rt::date_of(2024, 3, 15), 0},   {7, "CUOTA", rt::date_of(2024, 7, 1), 14},
        {7, "CUOTA", rt::date_of(2024, 8, 1), 0},   {9, "CUOTA", rt::date_of(2024, 7, 31), 0},
    };
    for (const auto& c : cases) {
        const std::string date = SQL_FECHA(c.date);
        const db::Row r = db.connection().first_row(
            "SELECT dbo.CF_Producto_Facturado(" + std::to_string(c.client) + ", ?, " + date + ", " + date + ", " + date +
                ")",
            {std::string(c.product)});
        EXPECT_EQ(r[0].integer(), c.billed) << c.client << " " << c.product << " " << rt::date_to_iso(c.date);
    }
    // The check keeps its query prepared per connection: one opened again prepares its own.
    db::close_thread_connection();
    EXPECT_EQ(db.connection().first_row("SELECT dbo.CF_Producto_Facturado(7, 'CUOTA', " + SQL_FECHA(rt::date_of(2024, 5, 9)) +
                                        ", " + SQL_FECHA(rt::date_of(2024, 5, 9)) + ", " + SQL_FECHA(rt::date_of(2024, 5, 9)) + ")")[0]
                  .integer(),
              12);
}

}  // namespace
