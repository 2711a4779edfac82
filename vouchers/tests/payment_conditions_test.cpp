/*
 * Plays scripted sessions of the payment condition pickers, multi-selects and item picker against
 * a few known rows. SetUp inserts the rows, run plays a script, and the checks compare its
 * snapshots and messages with the shared records and globals the window leaves behind. The
 * multi-select cases repeat one script for two stores of set 150; marks and GLO outlive a run, so
 * each pass empties them first. The item cases reuse the same conditions and add a second list
 * that follows the first.
 */
#include "vouchers/pickers/payment_conditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/text.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace {

// Conditions by description: Cheque 60 (7), Contado (1), Cuenta corriente (4), Tarjeta (12);
// Vieja (9) is inactive.
class PaymentConditions : public VouchersTest {
protected:
    // The base SetUp supplies the database, so it comes first. The ids rise 1, 4, 7, 9, 12 while
    // the descriptions sort 7, 1, 4, 12, 9, so a list in the wrong order cannot match by chance.
    void SetUp() override {
        VouchersTest::SetUp();
        const struct {
            int id;
            const char* descripcion;
            int plazo, activo;
        } rows[] = {{1, "Contado", 0, 1}, {4, "Cuenta corriente", 30, 1}, {7, "Cheque 60", 60, 1},
                    {9, "Vieja", 90, 0},  {12, "Tarjeta", 0, 1}};
        for (const auto& r : rows)
            execute("INSERT INTO CBTES_COND_PAGO (ID_COND_PAGO, DESCRIPCION, PLAZO_VENC, ACTIVO) VALUES (?, ?, ?, ?)",
                    {std::int64_t{r.id}, r.descripcion, std::int64_t{r.plazo}, std::int64_t{r.activo}});
    }
};

TEST_F(PaymentConditions, PickersListActiveConditionsByDescriptionAndEveryOneByCode) {
    const struct {
        void (*procedure)();
        const char* entry;
        std::function<int()> chosen;
    } cases[] = {
        {Cbtes_Cond_Pago_Elegir, "?CBTCP:DESCRIPCION:2", [] { return int(CBTCP.ID_COND_PAGO); }},
        {Cbtes_Cond_Pago2_Elegir, "?CBTCP2:DESCRIPCION:2", [] { return int(CBTCP2.ID_COND_PAGO); }},
    };
    for (const auto& c : cases) {
        // Typed text is matched anywhere in the description, whatever its case: "co" keeps Contado
        // and also Cuenta corriente, through its second word. By code the rows are 1, 4, 7, 9, 12,
        // so row 4 is the inactive 9.
        scripted::Outcome r = run(c.procedure, SelectRecord,
                                  "snapshot\ntab ?CurrentTab 2\ntype " + std::string(c.entry) +
                                      " \"co\"\nsnapshot\ntab ?CurrentTab 3\nsnapshot\nselect ?List 4\npress ?Elegir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), (Shots{">00007|00001|00004|00012", ">00001|00004", ">00001|00004|00007|00009|00012"}));
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        EXPECT_EQ(c.chosen(), 9) << "an inactive condition can be chosen by code";
    }
}

// The two multi-selects differ only in where set 150 is kept.
struct Store {
    void (*procedure)();
    std::function<int()> count;
    std::function<void(int)> mark;
    std::function<int()> other_count;   // the other store's set 150
};
// Each entry counts its own store and the opposite one, so a mark written to the wrong set shows
// up as a count.
const Store kStores[] = {
    {Cbtes_Cond_Pago_ElegirConTag, [] { return CNTTAG_PTRM(150); }, [](int k) { SETTAG_PTRM(150, k); },
     [] { return CNTTAG_(150); }},
    {Cbtes_Cond_Pago_ElegirConTagFile, [] { return CNTTAG_(150); },
     [](int k) { SETTAG_(150, k, std::to_string(k)); }, [] { return CNTTAG_PTRM(150); }},
};

TEST_F(PaymentConditions, ContinuarNeedsAMarkAndHandsBackTheIdsInTheStoresOrder) {
    for (const Store& s : kStores) {
        // The first pass leaves 1, 4 and 7 marked in its store; without this reset the second pass
        // would find three marks in other_count instead of none.
        clear_sets();
        GLO.FILTRO = "('FA')";
        GLO.FILTRO2 = "(99)";
        // Nothing is marked at the first ?Cont, so it only warns and the window goes on. By code,
        // rows 3 and 1 are marked (7 and 1), then row 2 (4) is flipped on.
        scripted::Outcome r = run(s.procedure, SelectRecord,
                                  "press ?Cont\ntab ?CurrentTab 3\nselect ?List 3\npress ?TagOne\n"
                                  "select ?List 1\npress ?TagOne\nselect ?List 2\npress ?FlipOne\nsnapshot\npress ?Cont");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{"Debe marcar por lo menos una condición de pago !"});
        // The flip was made on row 2 but the highlight stands on row 3: the button moves it one
        // row down.
        EXPECT_EQ(listed(r, 0), Shots{"*|*|>*||"});
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        // Marked as 7, 1, 4 and handed back in ascending order of id.
        EXPECT_EQ(GLO.FILTRO2.get(), "(1,4,7)");
        EXPECT_EQ(GLO.FILTRO.get(), "") << "emptied as the window opens";
        EXPECT_EQ(s.other_count(), 0) << "the other store never sees these marks";
    }
}

TEST_F(PaymentConditions, MarkAllTakesTheTabsRowsAndUnmarkAllEmptiesTheWholeSet) {
    for (const Store& s : kStores) {
        clear_sets();
        // Row 4 by code is the inactive 9, which the first tab does not list. Marking all from
        // that tab adds 1, 4, 7 and 12 to it.
        scripted::Outcome r = run(s.procedure, SelectRecord,
                                  "tab ?CurrentTab 3\nselect ?List 4\npress ?TagOne\ntab ?CurrentTab 1\npress ?TagAll\n"
                                  "press ?Cont");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GLO.FILTRO2.get(), "(1,4,7,9,12)") << "the inactive one was marked by code";
        // The five marks are still stored, so this opening asks about them and No keeps them.
        // ?UntagAll is pressed with one row listed, and the refused ?Cont after it shows that the
        // whole set is empty.
        scripted::Outcome again = run(s.procedure, SelectRecord,
                                      "answer \"No\"\ntab ?CurrentTab 2\ntype ?CBTCP:DESCRIPCION:2 \"ch\"\nsnapshot\n"
                                      "press ?UntagAll\npress ?Cont\npress ?Cancelar");
        ASSERT_EQ(again.failure, "");
        EXPECT_EQ(messages(again), (Shots{"¿Desea limpiar la selección anterior?",
                                          "Debe marcar por lo menos una condición de pago !"}));
        EXPECT_EQ(listed(again, 0), Shots{">*"}) << "Cheque 60 alone is listed";
        EXPECT_EQ(s.count(), 0) << "marks the tab hides go too";
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(GLO.FILTRO2.get(), "(1,4,7,9,12)") << "a cancelled window leaves the last list";
    }
}

TEST_F(PaymentConditions, EarlierMarksAreAskedAboutAndCancelAnswersByTheRequest) {
    for (const Store& s : kStores) {
        clear_sets();
        // Puts the mark straight into the store, as an earlier window would have left it. Tarjeta
        // (12) is the fourth row by description, hence the star in the last place.
        s.mark(12);
        scripted::Outcome no = run(s.procedure, 0, "answer \"No\"\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(no.failure, "");
        EXPECT_EQ(listed(no, 0), Shots{">|||*"});
        EXPECT_EQ(GlobalResponse, RequestCompleted) << "not opened to pick";
        // Relies on the No above: the mark on 12 must survive the first window for the question to
        // come up again.
        scripted::Outcome yes = run(s.procedure, SelectRecord, "answer \"Yes\"\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(yes.failure, "");
        EXPECT_EQ(listed(yes, 0), Shots{">|||"});
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(s.count(), 0);
    }
}

TEST_F(PaymentConditions, AConditionWithIdZeroIsNeverMarkedSoTheListNeverEndsEarly) {
    // Inserted here rather than in SetUp, because one more active row would shift the positions
    // that the other cases select by.
    execute("INSERT INTO CBTES_COND_PAGO (ID_COND_PAGO, DESCRIPCION, PLAZO_VENC, ACTIVO) VALUES (0, 'A convenir', 0, 1)");
    for (const Store& s : kStores) {
        clear_sets();
        // By code: 0, 1, 4, … ; marking every row takes 0 too, which the store leaves out.
        const scripted::Outcome r = run(s.procedure, SelectRecord, "tab ?CurrentTab 3\npress ?TagAll\npress ?Cont");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GLO.FILTRO2.get(), "(1,4,7,9,12)");
        EXPECT_EQ(s.count(), 5);
    }
}

}  // namespace

// Items of Cheque 60 (7), Cuenta corriente (4) and the inactive Vieja (9); Contado and Tarjeta
// have none.
class PaymentConditionItems : public PaymentConditions {
protected:
    void SetUp() override {
        PaymentConditions::SetUp();
        const struct {
            int condition, item;
            const char* descripcion;
            int plazo;
            const char* porc;
        } rows[] = {{4, 2, "A 30 dias", 30, "0"}, {4, 1, "A 10 dias", 10, "2.5"}, {7, 1, "Al dia", 0, "5.125"},
                    {9, 1, "Unico", 15, "1"}};
        // Item 2 of condition 4 goes in before item 1, so the expected A 10 dias, A 30 dias cannot
        // come from insertion order.
        for (const auto& r : rows)
            execute("INSERT INTO CBTES_COND_PAGO_ITEMS (ID_COND_PAGO, ID_COND_PAGO_ITEM, DESCRIPCION, PLAZO_BONIF, "
                    "PORC_BONIF) VALUES (?, ?, ?, ?, ?)",
                    {std::int64_t{r.condition}, std::int64_t{r.item}, r.descripcion, std::int64_t{r.plazo},
                     rt::Decimal::parse(r.porc).value()});
    }
    static Shots items(const scripted::Outcome& r) { return listed(r, 1, "?List:2"); }
};

TEST_F(PaymentConditionItems, ItemsFollowTheHighlightedConditionOnEveryTabAndTheChoiceLeavesBoth) {
    // Each of the five snapshots pairs the conditions with the items of the highlighted one. Row 3
    // of tab 1 is Cuenta corriente (4), "ej" leaves only Vieja (9), and the third tab starts on
    // Contado (1), which has no items. Row 4 there is 9 again, whose single item is chosen.
    scripted::Outcome r = run(Cbtes_Cond_Pago_Items_Elegir, SelectRecord,
                              "snapshot\nselect ?List 3\nsnapshot\ntab ?CurrentTab 2\ntype ?CBTCP:DESCRIPCION:2 \"ej\"\n"
                              "snapshot\ntab ?CurrentTab 3\nsnapshot\nselect ?List 4\nsnapshot\nselect ?List:2 1\n"
                              "press ?Elegir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{">00007|00001|00004|00012|00009", "00007|00001|>00004|00012|00009", ">00009",
                                   ">00001|00004|00007|00009|00012", "00001|00004|00007|>00009|00012"}))
        << "opens on tab 1, inactive Vieja listed on every tab";
    EXPECT_EQ(items(r), (Shots{">Al dia", ">A 10 dias|A 30 dias", ">Unico", "", ">Unico"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(int(CBTCPI.ID_COND_PAGO), 9);
    EXPECT_EQ(int(CBTCPI.ID_COND_PAGO_ITEM), 1);
    EXPECT_EQ(std::string(rt::clip(CBTCPI.DESCRIPCION.get().text())), "Unico");
    EXPECT_EQ(int(CBTCP.ID_COND_PAGO), 9);
    EXPECT_EQ(int(CBTCP.ACTIVO), 0) << "the condition is read whole";
}

TEST_F(PaymentConditionItems, AConditionWithoutItemsOffersNothingAndADoubleClickOnItChoosesNothing) {
    // No condition has id 55, so finding it at the end proves that moving through the lists did
    // not touch the caller's record.
    CBTCP.ID_COND_PAGO = 55;
    scripted::Outcome r = run(Cbtes_Cond_Pago_Items_Elegir, SelectRecord,
                              "select ?List 3\ntab ?CurrentTab 2\ntype ?CBTCP:DESCRIPCION:2 \"zz\"\nsnapshot\n"
                              "tab ?CurrentTab 3\nchoose ?List 1\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    // Stops here if a snapshot is lacking, since the loop below would otherwise pass with nothing
    // checked.
    ASSERT_EQ(shots.size(), 2u);
    for (const core::Json& shot : shots) {
        EXPECT_EQ(scripted::column(shot, 1, "?List:2"), "") << "no condition listed, then Contado";
        EXPECT_TRUE(scripted::control(shot, "?Elegir")["disabled"].get<bool>()) << "nothing to choose";
    }
    EXPECT_EQ(GlobalResponse, RequestCancelled) << "the double-click on Contado did not close the window";
    EXPECT_EQ(int(CBTCP.ID_COND_PAGO), 55) << "a cancelled pick leaves the caller's condition";
}
