/*
 * Runs the pickers of sales conditions, voucher states and state reasons through scripts and
 * checks their lists, the choice left in the table buffer, the tab they reopen on and the response
 * they close with. Most tests open a picker with SelectRecord; those that use request 0 do so to
 * compare how closing answers. Remembered tabs last from one run to the next, and one test depends
 * on that order of runs.
 */
#include "vouchers/pickers/conditions_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "outside/datos/tables/commercial.h"
#include "outside/datos/tables/vouchers.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace {

using scripted::Outcome;

// In all three tables description order differs from code order, so a tab that sorts by the wrong
// column is caught. The states are exact opposites: Anulado (3), Cerrado (2), Pendiente (1) by
// description, and 1, 2, 3 by code.
class ConditionsStates : public VouchersTest {
protected:
    void SetUp() override {
        VouchersTest::SetUp();
        execute("INSERT INTO CBTES_COND_VTAS (ID_COND_VTA, DESCRIPCION) VALUES ('CTDO', 'Contado'), "
                "('CC30', 'Cuenta corriente'), ('CHQ', 'Cheque')");
        execute("INSERT INTO Cbtes_Estados (ID_ESTADO_CBTE, DESCRIPCION) VALUES (1, 'Pendiente'), (3, 'Anulado'), "
                "(2, 'Cerrado')");
        execute("INSERT INTO ESTADOS_MOTIVOS (ID_MOTIVO_ESTADO, DESCRIPCION) VALUES (10, 'Error de carga'), "
                "(4, 'Pedido del cliente'), (7, 'Devolución')");
    }
};

// The typed text may match inside a description and in either case: "ont" finds Contado, while
// "ado" and "ADO" both find Anulado and Cerrado but not Pendiente.
TEST_F(ConditionsStates, EachPickerListsByDescriptionContainsAndCodeAndLeavesTheChoiceInItsBuffer) {
    const struct {
        void (*picker)();
        const char* contains_entry;
        const char* typed;
        Shots listed;   // tab 1, tab 2 with the typed text, tab 3
        int row;        // chosen on tab 3
        std::function<std::string()> chosen;
    } cases[] = {
        {Cbtes_Cond_Vtas_Elegir, "?CBTCV:DESCRIPCION:2", "ont", {">CHQ|CTDO|CC30", ">CTDO", ">CC30|CHQ|CTDO"}, 2,
         [] { return std::string(rt::clip(CBTCV.ID_COND_VTA.text())); }},
        {Cbtes_Estados_Elegir, "?CBTEST:DESCRIPCION:2", "ado", {">00003|00002|00001", ">00003|00002"}, 3,
         [] { return std::to_string(CBTEST.ID_ESTADO_CBTE.get().integer()); }},
        {Cbtes_Estados2_Elegir, "?CBTEST2:DESCRIPCION:2", "ADO", {">00003|00002|00001", ">00003|00002"}, 1,
         [] { return std::to_string(CBTEST2.ID_ESTADO_CBTE.get().integer()); }},
        {Estados_Mot_Elegir, "?EMOT:DESCRIPCION:2", "del", {">00007|00010|00004", ">00004"}, 2,
         [] { return std::to_string(EMOT.ID_MOTIVO_ESTADO.get().integer()); }},
    };
    for (const auto& c : cases) {
        Shots expected = c.listed;
        // Cases that give two lists get their code-order list here; the sales conditions give all
        // three themselves.
        if (expected.size() == 2) expected.push_back(c.picker == Estados_Mot_Elegir ? ">00004|00007|00010" : ">00001|00002|00003");
        const Outcome r = scripted::run(SelectRecord,
                                        "snapshot\ntab ?CurrentTab 2\ntype " + std::string(c.contains_entry) + " \"" +
                                            c.typed + "\"\nsnapshot\ntab ?CurrentTab 3\nsnapshot\nselect ?List " +
                                            std::to_string(c.row) + "\npress ?Elegir",
                                        c.picker);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), expected);
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        // State codes run 1, 2, 3 in code order, so the chosen code equals the row number. Row 2
        // is CHQ among the conditions and 7 among the reasons.
        EXPECT_EQ(c.chosen(), c.picker == Cbtes_Cond_Vtas_Elegir ? "CHQ" : c.picker == Estados_Mot_Elegir ? "7"
                                                                   : std::to_string(c.row))
            << "the row chosen by code";
    }
}

// The two state pickers are left on different tabs, 3 and 2, so a tab shared between them would
// show. All three first runs must come before the loop, whose scripts only look and close, leaving
// the tabs as they were.
TEST_F(ConditionsStates, TheStatePickersRememberTheirOwnLastTab) {
    ASSERT_EQ(scripted::run(SelectRecord, "tab ?CurrentTab 3\npress ?Salir", Cbtes_Estados_Elegir).failure, "");
    ASSERT_EQ(scripted::run(SelectRecord, "tab ?CurrentTab 2\npress ?Salir", Cbtes_Estados2_Elegir).failure, "");
    ASSERT_EQ(scripted::run(SelectRecord, "tab ?CurrentTab 3\npress ?Cancelar", Estados_Mot_Elegir).failure, "");
    const struct {
        void (*picker)();
        const char* close;
        int tab;
    } cases[] = {{Cbtes_Estados_Elegir, "?Salir", 3}, {Cbtes_Estados2_Elegir, "?Salir", 2}, {Estados_Mot_Elegir, "?Cancelar", 0}};   // 0: the first tab, never chosen
    for (const auto& c : cases) {
        const Outcome r = scripted::run(SelectRecord, std::string("snapshot\npress ") + c.close, c.picker);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(scripted::control(last_snapshot(r), "?CurrentTab")["tab"], c.tab);
    }
}

// Tab 1 is in code order and tab 2 in description order. From the first row, key P moves the
// highlight to 'Pedido del cliente' (4), the third row, and the list itself stays whole.
TEST_F(ConditionsStates, TheSimpleReasonPickerStepsByKeyAndItsCloseAlwaysCancels) {
    const Outcome r = scripted::run(0, "snapshot\ntab ?CurrentTab 2\nsnapshot\nselect ?List 1\nkey P\nsnapshot\npress ?Cancelar",
                                    Estados_Motivos_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{">00004|00007|00010", ">00007|00010|00004", "00007|00010|>00004"}));
    EXPECT_EQ(GlobalResponse, RequestCancelled) << "opened with request 0, still 2";
    // The contrast case: with the same request 0, closing a state picker by ?Salir ends as
    // completed.
    ASSERT_EQ(scripted::run(0, "press ?Salir", Cbtes_Estados_Elegir).failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted) << "the frame's rule elsewhere";
}

// "CHQXX" is cut to "CHQ", and the entry moves the highlight to that code instead of filtering, so
// all three conditions stay listed.
TEST_F(ConditionsStates, TheSalesConditionCodeEntryTakesThreeCharacters) {
    const Outcome r = scripted::run(SelectRecord, "tab ?CurrentTab 3\ntype ?CBTCV:ID_COND_VTA \"CHQXX\"\nsnapshot\npress ?Cancelar",
                                    Cbtes_Cond_Vtas_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), Shots{"CC30|>CHQ|CTDO"});
    EXPECT_EQ(scripted::control(last_snapshot(r), "?CBTCV:ID_COND_VTA")["text"], "CHQ");
}

}  // namespace
