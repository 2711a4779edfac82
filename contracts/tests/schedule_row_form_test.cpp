/*
 * Runs the schedule row form through scripted input against known rows, then checks the table, the
 * shared buffer CPH and GlobalResponse. The caller fills CPH before the form opens and the form
 * leaves its result there, so a test prepares the buffer first and reads it afterwards. New rows
 * go through add_to, while the change test fetches its row itself. One test installs a statement
 * listener to make a save fail, and the teardown removes it.
 */
#include "contracts/schedule_row_form.h"

#include <gtest/gtest.h>

#include <string>

#include "contracts/tests/contracts_fixture.h"
#include "core/tests/rows_text.h"
#include "outside/datos/tables/contracts.h"
#include "outside/db/connection.h"

namespace {

using scripted::Outcome;

// Programme 3 holds rows 1 to 4; programme 7 none yet.
class ScheduleRowForm : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        insert("Contratos_Prod_Programas_Hor", {"ID_CPP", "ITEM", "LUNES", "DESDE", "HASTA", "NOTA"},
               {{"3", "1", "1", "", "", "a"}, {"3", "2", "1", "", "", "b"}, {"3", "3", "1", "", "", "c"},
                {"3", "4", "1", "", "", "d"}});
    }
    void TearDown() override {
        // Zero means that no listener was installed. The listener refers to a local of the test
        // body, which has ended by now, so it goes before the base teardown can run further
        // statements.
        if (failing_) db::remove_statement_listener(failing_);
        ContractsTest::TearDown();
    }
    // The caller's new row: the buffer cleared and the programme set.
    static Outcome add_to(std::int32_t programme, const std::string& script) {
        CPH.clear();
        // ITEM stays cleared: the save gives the number, not the caller.
        CPH.ID_CPP = programme;
        return run(InsertRecord, script, Contratos_Programas_Horarios_Ficha);
    }
    static std::string rows_of(int programme) {
        return rows_text("SELECT ITEM, LUNES, MARTES, NOTA FROM Contratos_Prod_Programas_Hor WHERE ID_CPP = ? ORDER BY ITEM",
                         {std::int64_t{programme}});
    }
    int failing_ = 0;
};

TEST_F(ScheduleRowForm, AnAddedRowTakesTheNextItemOfItsProgrammeAndAYearFromToday) {
    Outcome first = add_to(7, "press ?CPH:LUNES\ntype ?CPH:NOTA \"Mañana\"\npress ?Aceptar");
    ASSERT_EQ(first.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(static_cast<int>(CPH.ITEM), 1) << "the saved row stays in the buffer for the caller";
    EXPECT_EQ(rt::Date(CPH.DESDE_D), rt::today());
    // The year is a fixed 365 days, so across a 29 February it ends one calendar day early.
    EXPECT_EQ(rt::Date(CPH.HASTA_D), rt::today() + 365);
    Outcome second = add_to(7, "press ?CPH:MARTES\npress ?Aceptar");
    ASSERT_EQ(second.failure, "");
    // Each row reads ITEM, LUNES, MARTES, NOTA. The second one has an empty note, hence the blank
    // at the end.
    EXPECT_EQ(rows_of(7), "1 1 0 Mañana | 2 0 1 ");
    EXPECT_EQ(add_to(3, "press ?Aceptar").failure, "");
    // Programme 3 already had items 1 to 4; the two rows just added to programme 7 do not count
    // here.
    EXPECT_EQ(static_cast<int>(CPH.ITEM), 5);
    EXPECT_TRUE(messages(first).empty());
}

TEST_F(ScheduleRowForm, AChangedRowKeepsItsDatesAndItsItem) {
    // Fixed dates let the test tell kept values from the defaults that an added row gets.
    execute("UPDATE Contratos_Prod_Programas_Hor SET DESDE = ?, HASTA = ? WHERE ID_CPP = 3 AND ITEM = 2",
            {std::string("2026-01-05 08:00:00"), std::string("2026-06-30 09:30:00")});
    CPH.clear();
    CPH.ID_CPP = 3;
    CPH.ITEM = 2;
    ASSERT_EQ(Access_Contratos_Prod_Programas_Hor.Open(), 0);
    // Loads the stored row into CPH for the form to change. The table stays open until the form
    // has returned.
    ASSERT_EQ(Access_Contratos_Prod_Programas_Hor.TryFetch(CPH_PORID), 0);
    Outcome r = run(ChangeRecord, "type ?CPH:NOTA \"Cambiada\"\npress ?Aceptar", Contratos_Programas_Horarios_Ficha);
    Access_Contratos_Prod_Programas_Hor.Close();
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(rows_of(3), "1 1 0 a | 2 1 0 Cambiada | 3 1 0 c | 4 1 0 d");
    EXPECT_EQ(rt::Date(CPH.DESDE_D), rt::date_of(2026, 1, 5));
    EXPECT_EQ(rt::Date(CPH.HASTA_D), rt::date_of(2026, 6, 30));
}

// The row's insert fails once: nothing of that save stays, the form stays open, and the next
// "Aceptar" saves the row.
TEST_F(ScheduleRowForm, AFailedSaveLeavesNothingAndTheFormStaysOpen) {
    int inserts = 0;
    failing_ = db::add_statement_listener([&](const db::LoggedStatement& s) {
        // The count sits behind the || and so rises only on inserts into this table. The first one
        // throws and the second, from the second "Aceptar", goes through.
        if (s.sql.find("INSERT INTO Contratos_Prod_Programas_Hor") == std::string::npos || ++inserts != 1) return;
        throw db::Error("injected failure of the row's insert");
    });
    Outcome r = add_to(7, "press ?CPH:LUNES\npress ?Aceptar\nsnapshot\npress ?Aceptar");
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    // rfind limited to position 0 matches only at the start, so whatever follows the bar is left
    // open.
    EXPECT_EQ(messages(r)[0].rfind("No se pudo grabar el registro.|", 0), 0u) << messages(r)[0];
    EXPECT_EQ(scripted::of_kind(r.events, "snapshot").size(), 1u) << "the form stayed open after the failed save";
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // The item is 1, not 2: the failed attempt used up no number.
    EXPECT_EQ(rows_of(7), "1 1 0 ");
}

// Cancelling what was typed asks first; an untouched form closes at once. Nothing is written.
TEST_F(ScheduleRowForm, CancelAsksBeforeLeavingWhatChangedAndWritesNothing) {
    Outcome r = add_to(7, "press ?CPH:LUNES\npress ?Cancelar\nanswer \"Cancelar\"\nsnapshot\npress ?Cancelar\nanswer \"Sí\"");
    ASSERT_EQ(r.failure, "");
    // The question comes at each cancel, so going back to the form once gives the message twice.
    EXPECT_EQ(messages(r), (Shots{"Se perderán los cambios realizados.|¿Abandona el registro?",
                                  "Se perderán los cambios realizados.|¿Abandona el registro?"}));
    EXPECT_EQ(scripted::of_kind(r.events, "snapshot").size(), 1u) << "the first answer went back to the form";
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    Outcome untouched = add_to(7, "press ?Cancelar");
    ASSERT_EQ(untouched.failure, "");
    EXPECT_TRUE(messages(untouched).empty());
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(rows_of(7), "");
}

}  // namespace
