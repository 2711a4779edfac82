// Cbte:CambiarNro: a voucher renumbered and redated, with the rows on its transaction.
#include <string>

#include "core/services/user_vars.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// The window is run from a script, or unattended with an empty one, and the rows that depend on
// the voucher are read back afterwards. Voucher 500 is the one changed, while 600 holds the number
// 6000 that it may not take. A successful change closes the window by itself, so the scripts press
// ?CLOSE only where it stays open or where they look at it first.
class Renumbering : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        add_voucher({.id = 500, .state = 1});
        add_voucher({.id = 600, .state = 1});   // number 6000 of the same type and branch
        // One past the highest number in use, so that a change to 7000 has to carry the type
        // forward to 7001.
        execute("UPDATE Cbtes_Tipos SET PROX_NRO = 6001 WHERE ID_TIPO_CBTE = 'FA'");
    }
    // An id or number of 0 proposes nothing, and the script then types it. The lambda copies its
    // arguments, since the window is opened from inside the script runner.
    static Outcome cambiar(std::int32_t id, std::uint8_t unattended, std::int32_t proposed, std::string_view script) {
        return scripted::run(0, script, [=] { Cbte_CambiarNro(id, unattended, proposed); });
    }
    // The day of a date-time column, as both databases write it.
    std::string day_of(const std::string& sql, std::int32_t id) { return text_of(sql, id).substr(0, 10); }
    // Joins the values of five tables into one string, so that a single comparison shows which of
    // the rows was not reached.
    std::string dependent(std::int32_t id) {
        return text_of("SELECT DESCRIPCION FROM Clientes_CtaCte WHERE ID_TRANS = ?", id) + "|" +
               day_of("SELECT FECHA_VENCE FROM Clientes_CtaCte WHERE ID_TRANS = ?", id) + "|" +
               text_of("SELECT DESCRIPCION FROM Proveedores_CtaCte WHERE ID_TRANS = ?", id) + "|" +
               day_of("SELECT FECHA FROM Cbtes_Ctas_Contables WHERE ID_TRANS = ?", id) + "|" +
               text_of("SELECT DESCRIPCION FROM Cajas_Mov WHERE ID_TRANS = ?", id) + "|" +
               day_of("SELECT FECHA_QA FROM Cbtes_Items WHERE ID_TRANS = ?", id);
    }
};

TEST_F(Renumbering, TheNewNumberAndDatesReachTheRowsOnTheTransaction) {
    // Equal periods and a due date after the voucher's: only the last question.
    const Outcome r = cambiar(0, 0, 0,
                              "type ?LOC:ID_TRANS \"500\"\ntype ?LOC:NRO \"7000\"\ntype ?CBT:PERIODO_D \"10/03/2024\"\n"
                              "type ?CBT:PERIODO_IVA_D \"10/03/2024\"\npress ?LOC:ACTUALIZAR_FECHA_QA\npress ?CAMBIAR\n"
                              "answer \"Yes\"\nsnapshot\npress ?CLOSE");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Esta seguro que desea actualizar este comprobante?", "Modificación Satisfactoria"}));
    EXPECT_EQ(result_line(r), "Transacción 500 modificada satisfactoriamente");
    EXPECT_EQ(text_of("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = ?", 500), "7000");
    // The three descriptions take the new number and the ledger row takes the typed period, 10
    // March. The due date stays on 31 March, because it is already later than the voucher's date.
    EXPECT_EQ(dependent(500), "FA 00007000|2024-03-31|FA 00007000|2024-03-10|"
                              "FA 00007000|2024-03-01");
    EXPECT_EQ(db.connection().first_row("SELECT PROX_NRO FROM Cbtes_Tipos WHERE ID_TIPO_CBTE = 'FA'")[0].integer(), 7001);
    // The tick on the item date option is stored when the change is made, so the window can offer
    // it again the next time.
    EXPECT_EQ(trimmed(PcVar_Leer("MOLTRA", "Cbte:CambiarNro", "Loc:Actualizar_Fecha_QA")), "1") << "kept for this computer";
}

// 6000 belongs to voucher 600, of the same type and branch. The refusal comes after the
// confirmation and must leave the whole dump as it was.
TEST_F(Renumbering, ANumberOfAnotherVoucherOfTheTypeIsRefusedAndNothingChanges) {
    const auto before = dump();
    const Outcome r = cambiar(500, 0, 6000, "press ?CAMBIAR\nanswer \"Yes\"\nsnapshot\npress ?CLOSE");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r).back(), "El número 6000 ya es de otro comprobante de este tipo.");
    EXPECT_EQ(dump(), before);
}

TEST_F(Renumbering, UnattendedWithATransactionRenumbersAndClosesWithoutAQuestion) {
    // The script is empty, so nobody could answer a question: the call has to finish and close
    // without one.
    const Outcome r = cambiar(500, 1, 8000, "");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(text_of("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = ?", 500), "8000");
}

TEST_F(Renumbering, F10ChangesAndF3OpensTheCalendarOfTheDateInFocus) {
    // Typing the date first puts the focus on a date field, which F3 needs to know whose calendar
    // to open. The close shuts the calendar only, and F10 then does the work of ?CAMBIAR in the
    // window below.
    const Outcome r = cambiar(500, 0, 7000, "type ?CBT:PERIODO_D \"05/03/2024\"\nkey F3\nsnapshot\nclose\nkey F10\nanswer \"Yes\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(titles(r), (Shots{"Cambiar la Numeración / Fechas de un Comprobante", "Calendario"}));
    EXPECT_EQ(messages(r).back(), "Modificación Satisfactoria");
    EXPECT_EQ(text_of("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = ?", 500), "7000");
}

TEST_F(Renumbering, TheQuestionsOnDisagreeingDates) {
    // The period now falls in a later month than the VAT period, and the due date of 1 February
    // lies before the voucher's date of 1 March, so both checks have something to ask.
    execute("UPDATE Cbtes SET PERIODO = ?, FECHA_VENC = ? WHERE ID_TRANS = 500",
            {db::DateTimeParam{rt::date_of(2024, 4, 1), 0}, db::DateTimeParam{rt::date_of(2024, 2, 1), 0}});
    // 2a "Si": back to the VAT period, nothing written.
    const Outcome a = cambiar(500, 0, 0, "press ?CAMBIAR\nanswer \"Yes\"\npress ?CLOSE");
    ASSERT_EQ(a.failure, "");
    // A single message means the run stopped at the first question and never reached the
    // confirmation.
    EXPECT_EQ(messages(a).size(), 1u);
    // 2a "No", 2b equal the dates, 2c "Si".
    const Outcome b = cambiar(500, 0, 0, "press ?CAMBIAR\nanswer \"No\"\nanswer \"Retry\"\nanswer \"Yes\"");
    ASSERT_EQ(b.failure, "");
    EXPECT_EQ(messages(b).back(), "Modificación Satisfactoria");
    // Equalling the dates moved the due date from 1 February up to the voucher's own date.
    EXPECT_EQ(day_of("SELECT FECHA_VENC FROM Cbtes WHERE ID_TRANS = ?", 500), "2024-03-01");
}

TEST_F(Renumbering, PeriodsOutsideTheFiscalYearOfALedgerAccountAreAskedAbout) {
    // The fiscal year is reached in steps: the voucher's ledger row names account 9, the account
    // names chart 2, and the chart names its year. A break at any step leaves no year to compare
    // with.
    execute("UPDATE Cbtes_Ctas_Contables SET ID_CTA_CONTABLE = 9 WHERE ID_TRANS = 500");
    execute("INSERT INTO PLAN_CTAS_CUENTAS_CONTABLES (ID_CTA_CONTABLE, ID_PLAN_CTAS, ID_ALIAS, DESCRIPCION) "
            "VALUES (9, 2, 411, 'Caja')");
    execute("INSERT INTO PLAN_CTAS_EJERCICIOS (ID_EJERCICIO, DESCRIPCION, FECHA_DESDE, FECHA_HASTA) VALUES (24, '2024', ?, ?)",
            {db::DateParam{rt::date_of(2024, 1, 1)}, db::DateParam{rt::date_of(2024, 12, 31)}});
    const std::string confirm = "Esta seguro que desea actualizar este comprobante?";
    const std::string iva = "La nueva fecha del período de iva esta fuera del ejercicio contable original.||"
                            "Desea efectuar igualmente la operación ?";
    const std::string contable = "La nueva fecha del período contable esta fuera del ejercicio contable original.||"
                                 "Desea efectuar igualmente la operación ?";
    // The VAT period is asked about first, and a "No" ends the run there, so the 2023 case never
    // sees the accounting question. The year includes both its first and its last day, so 1
    // January and 31 December 2024 ask nothing.
    const struct {
        int year;              // the chart's fiscal year; 99 is none
        const char* period;    // both periods
        const char* answers;   // after the confirmation
        Shots expected;        // after the confirmation
        bool written;
    } cases[] = {
        {24, "01/01/2024", "", {"Modificación Satisfactoria"}, true},   // both bounds are in the year
        {24, "31/12/2024", "", {"Modificación Satisfactoria"}, true},
        {24, "31/12/2023", "answer \"No\"\n", {iva}, false},
        {24, "01/01/2025", "answer \"Yes\"\nanswer \"Yes\"\n", {iva, contable, "Modificación Satisfactoria"}, true},
        {24, "01/01/2025", "answer \"Yes\"\nanswer \"No\"\n", {iva, contable}, false},
        {99, "01/01/2025", "", {"Modificación Satisfactoria"}, true},   // a missing year asks nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + c.answers);
        // The chart is made anew in each round to point at the year of the case; the account and
        // the year itself stay.
        execute("DELETE FROM PLAN_CTAS");
        execute("INSERT INTO PLAN_CTAS (ID_PLAN_CTAS, DESCRIPCION, ID_EJERCICIO) VALUES (2, 'Plan', ?)", {std::int64_t{c.year}});
        // Puts back what an earlier round may have written, so that 7000 at the end can only come
        // from this one.
        execute("UPDATE Cbtes SET COMPROBANTE_NRO = 5000 WHERE ID_TRANS = 500");
        const std::string period = c.period;
        const Outcome r = cambiar(500, 0, 7000, "type ?CBT:PERIODO_IVA_D \"" + period + "\"\ntype ?CBT:PERIODO_D \"" + period +
                                                    "\"\npress ?CAMBIAR\nanswer \"Yes\"\n" + c.answers +
                                                    (c.written ? "" : "press ?CLOSE"));   // a change closes it
        ASSERT_EQ(r.failure, "");
        Shots expected{confirm};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(messages(r), expected);
        EXPECT_EQ(text_of("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = ?", 500), c.written ? "7000" : "5000");
    }
    // Unattended, nothing is asked.
    execute("UPDATE PLAN_CTAS SET ID_EJERCICIO = 24");
    // The last case left both periods on 1 January 2025, outside year 24, to which the chart
    // points again. With a user present this would ask twice; unattended it must write 8000
    // without a message.
    const Outcome r = cambiar(500, 1, 8000, "");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    EXPECT_EQ(text_of("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = ?", 500), "8000");
}

TEST_F(Renumbering, AFailureAtEachWriteLeavesEveryTableAsItWas) {
    const auto before = dump();
    // The change makes at least eight writes, and each is refused in turn. If a write is added to
    // the operation, the limit has to grow with it, or the new one goes untested.
    for (int nth = 1; nth <= 8; ++nth) {
        SCOPED_TRACE(nth);
        FailingWrite failing(nth);
        // Unlike an unattended run that succeeds, a failed one stays open with its error, so the
        // script has to close it.
        const Outcome r = cambiar(500, 1, 7000, "press ?CLOSE");
        ASSERT_EQ(r.failure, "");
        // The one message is the error itself, since an unattended run asks for no confirmation.
        EXPECT_EQ(messages(r).size(), 1u);
        EXPECT_EQ(dump(), before);
    }
}

}  // namespace
