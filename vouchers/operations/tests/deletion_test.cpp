// Cbte:Borrar and the deletion it runs.
#include <regex>
#include <string>

#include "core/services/parameters.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// Deletes vouchers through the scripted window and through vouchers::delete_voucher, and counts or
// dumps the rows left in the voucher tables. The fixture's default voucher passes the deletion
// checks, so a test changes only the values it wants refused. An argument fixes the transaction
// and the window closes itself after a successful deletion; with an empty argument the script
// types the transaction and closes the window itself.
class Deletion : public OperationsTest {
protected:
    static Outcome borrar(std::string_view argument, std::string_view script) { return run_on(Cbte_Borrar, argument, script); }
};

TEST_F(Deletion, AnAnnulledVoucherGoesWithEveryRowOnItsTransactionAndTheTransactionKeepsWhoDeletedIt) {
    add_voucher({.id = 500});
    add_voucher({.id = 600});
    const Outcome r = borrar("500", "snapshot\npress ?BORRAR\nanswer \"Yes\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Esta seguro que desea borrar de este comprobante?", "Borrado Satisfactorio"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted) << "opened with its transaction, it closed itself as completed";
    EXPECT_TRUE(shown(r, "?LOC:ID_TRANS")["disabled"].get<bool>());
    EXPECT_EQ(shown_text(r, "?LOC:DESCRIP"), "FA 00005000");
    for (const datos::TableDef* t : voucher_tables()) {
        // Two tables keep their row: Valores_Mov only loses its cash line number, and
        // Transacciones has its description rewritten, as the checks further down show.
        const bool stays = t == &Valores_Mov || t == &Transacciones;
        EXPECT_EQ(rows_of(*t, 500), stays ? 1 : 0) << t->name();
        EXPECT_EQ(rows_of(*t, 600), 1) << t->name() << ": another voucher's rows stay";
    }
    // add_voucher(500) also inserts an application from 501 to 500. That row hangs on transaction
    // 501, so a deletion by ID_TRANS alone would leave it pointing at a voucher that is gone.
    EXPECT_EQ(rows_of(Cbtes_Aplica, 500, "ID_TRANS_D"), 0) << "the applications made to it go too";
    EXPECT_EQ(rows_of(Cbtes_Aplica, 600, "ID_TRANS_D"), 1);
    // The fixture stores 7 in this column, so the empty text shows that the deletion cleared it;
    // voucher 600 still has its 7.
    EXPECT_EQ(text_of("SELECT RENGLON_NRO_CAJA FROM Valores_Mov WHERE ID_TRANS = ?", 500), "");
    EXPECT_EQ(text_of("SELECT RENGLON_NRO_CAJA FROM Valores_Mov WHERE ID_TRANS = ?", 600), "7");
    // The pattern fixes the form of the date and time but not their values, which depend on the
    // moment of the run.
    EXPECT_TRUE(std::regex_match(text_of("SELECT DESCRIPCION FROM Transacciones WHERE ID_TRANS = ?", 500),
                                 std::regex(R"(Borrado por -1 \d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")))
        << text_of("SELECT DESCRIPCION FROM Transacciones WHERE ID_TRANS = ?", 500);
}

TEST_F(Deletion, TheChecksRefuseInTheirOrderAndLeaveEveryTableAsItWas) {
    // Each case changes the default voucher, whose VAT and accounting periods are both 5 March
    // 2024. A VAT closing date on that same day refuses the deletion and one on 4 March lets it
    // through, so the closing day itself counts as closed. When message and line are null the
    // voucher must be deleted.
    const struct {
        Voucher v;
        const char* iva;    // closing dates as ISO text, empty unset
        const char* cont;
        const char* message;   // empty: deleted
        const char* line;
    } cases[] = {
        {{.state = 1}, "", "", "Error: solo esta permitido borrar los comprobantes en estado anulado.",
         "Borrado denegado: estado de cbte. inválido. Transacción 500"},
        {{.asiento = 9, .saldo = "0.00"}, "2024-12-31", "", "Borrado denegado: asiento resumen generado.",
         "Borrado denegado: asiento resumen generado. Transacción 500"},   // fails three checks, shows the first
        {{}, "2024-03-05", "", "Borrado denegado: iva cerrado.", "Borrado denegado: iva cerrado. Transacción 500"},
        {{}, "2024-03-04", "", nullptr, nullptr},   // the day before the VAT period passes
        // Accounts closed after the VAT period date though before the accounting period: refused.
        {{.period = rt::date_of(2024, 4, 30)}, "", "2024-03-10", "Borrado denegado: período contable cerrado.",
         "Borrado denegado: período contable cerrado. Transacción 500"},
        // The accounting period inside the closed months, the VAT period after them: passes.
        {{.vat_period = rt::date_of(2024, 5, 2), .period = rt::date_of(2024, 2, 1)}, "", "2024-03-10", nullptr, nullptr},
        {{.saldo = "0.00"}, "", "", "Borrado denegado: el saldo no coincide con el total del cbte.",
         "Borrado denegado: el saldo no coincide con el total del cbte. Transacción 500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "deleted");
        execute("DELETE FROM Cbtes");
        // All cases use transaction 500, so every table is emptied first. A refused case leaves
        // all its rows, and even a deleted one leaves its Valores_Mov and Transacciones rows and
        // the application made by 501.
        for (const datos::TableDef* t : voucher_tables()) execute("DELETE FROM " + t->sql_name());
        add_voucher(c.v);
        // Both closing dates are set in every case, empty ones included, because a parameter would
        // otherwise carry over from the case before.
        ASSERT_EQ(core::set_parameter("Fecha_Cierre_Iva", c.iva), "");
        ASSERT_EQ(core::set_parameter("Fecha_Cierre_Cont", c.cont), "");
        const auto before = dump();
        // The snapshot has to come before ?CLOSE, since result_line reads the last snapshot of the
        // run.
        const Outcome r = borrar("", "type ?LOC:ID_TRANS \"500\"\npress ?BORRAR\nanswer \"Yes\"\nsnapshot\npress ?CLOSE");
        ASSERT_EQ(r.failure, "");
        if (c.message) {
            // The question comes before the checks, so a voucher that will be refused is still
            // confirmed first.
            EXPECT_EQ(messages(r), (Shots{"Esta seguro que desea borrar de este comprobante?", c.message}));
            EXPECT_EQ(result_line(r), c.line);
            EXPECT_EQ(dump(), before);
        } else {
            EXPECT_EQ(messages(r), (Shots{"Esta seguro que desea borrar de este comprobante?", "Borrado Satisfactorio"}));
            EXPECT_EQ(result_line(r), "Transacción 500 borrada satisfactoriamente");
            EXPECT_EQ(rows_of(Cbtes, 500), 0);
        }
    }
}

TEST_F(Deletion, NoChangesNothingAndTheWindowDeletesOneVoucherAfterAnother) {
    add_voucher({.id = 500});
    add_voucher({.id = 600});
    const auto before = dump();
    // After a No the window stays open with an empty result line, so the script has to close it.
    const Outcome no = borrar("", "type ?LOC:ID_TRANS \"500\"\npress ?BORRAR\nanswer \"No\"\nsnapshot\npress ?CLOSE");
    ASSERT_EQ(no.failure, "");
    EXPECT_EQ(messages(no), Shots{"Esta seguro que desea borrar de este comprobante?"});
    EXPECT_EQ(result_line(no), "");
    EXPECT_EQ(dump(), before);
    // Both deletions run in one window, which shows that a success does not close it when it was
    // opened without a transaction. Only the result line of the second is visible at the end.
    const Outcome two = borrar("", "type ?LOC:ID_TRANS \"500\"\npress ?BORRAR\nanswer \"Yes\"\n"
                                   "type ?LOC:ID_TRANS \"600\"\npress ?BORRAR\nanswer \"Yes\"\nsnapshot\npress ?CLOSE");
    ASSERT_EQ(two.failure, "");
    EXPECT_EQ(result_line(two), "Transacción 600 borrada satisfactoriamente");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(count("Cbtes"), 0);
}

TEST_F(Deletion, AnArgumentThatIsNoNumberReadsTransactionZeroAndEveryPressIsRefused) {
    add_voucher({.id = 500});
    // The text reads as 0 but still counts as an argument, so the field is locked and the read
    // error appears on opening. The press then finds no annulled state to accept and is refused
    // for transaction 0.
    const Outcome r = borrar("abc", "press ?BORRAR\nanswer \"Yes\"\nsnapshot\npress ?CLOSE");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Error al leer el cbte.", "Esta seguro que desea borrar de este comprobante?",
                                  "Error: solo esta permitido borrar los comprobantes en estado anulado."}));
    EXPECT_EQ(result_line(r), "Borrado denegado: estado de cbte. inválido. Transacción 0");
    EXPECT_TRUE(shown(r, "?LOC:ID_TRANS")["disabled"].get<bool>());
    EXPECT_EQ(count("Cbtes"), 1);
}

TEST_F(Deletion, AFailureAtEachWriteLeavesEveryTableAsItWasAndIsTold) {
    add_voucher({.id = 500});
    add_voucher({.id = 600});
    const auto before = dump();
    // The bound follows the writes delete_voucher makes for this voucher. If there were fewer, the
    // last rounds would succeed and fail the test; if a write is added, raise the bound so that
    // its failure is tried too.
    for (int nth = 1; nth <= 22; ++nth) {
        SCOPED_TRACE(nth);
        FailingWrite failing(nth);
        const vouchers::OperationResult r = vouchers::delete_voucher(500, "Borrado por ana");
        EXPECT_FALSE(r.done);
        // The number in the error shows that the intended write failed, and not an earlier one for
        // some other reason.
        EXPECT_NE(r.error.find("refused by the test at write " + std::to_string(nth)), std::string::npos) << r.error;
        EXPECT_EQ(dump(), before);
    }
    {
        // By the 22nd write the 21 before it have gone through, so an unchanged dump means they
        // were all undone.
        FailingWrite failing(22);
        // Unlike a success, a failure leaves the window open even with an argument, so the script
        // still closes it.
        const Outcome r = borrar("500", "press ?BORRAR\nanswer \"Yes\"\nsnapshot\npress ?CLOSE");
        ASSERT_EQ(r.failure, "");
        ASSERT_EQ(messages(r).size(), 2u);
        EXPECT_EQ(messages(r)[1].rfind("No se pudo completar la operación: no se modificó nada.|", 0), 0u) << messages(r)[1];
        EXPECT_EQ(result_line(r), "Operación fallida. Transacción 500");
        EXPECT_EQ(dump(), before);
    }
    EXPECT_TRUE(vouchers::delete_voucher(500, "Borrado por ana").done) << "once the writes go through";
}

}  // namespace
