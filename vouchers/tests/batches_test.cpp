/*
 * Drives the batch and batch-type pickers with scripted input and checks which rows they show, in
 * what order, and what a choice leaves behind. Each test hands a script and a picker to
 * scripted::run and reads the snapshots back through listed(), one string per snapshot, with rows
 * parted by "|" and the highlighted one marked ">". Expected strings rest on the rows the fixture
 * inserts, so a new batch or type there changes them throughout.
 */
#include "vouchers/pickers/batches.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "outside/datos/tables/vouchers.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace {

using scripted::Outcome;

// Batches by code: L001 (January, invoicing), L002 (February, invoicing), L003 (March, no type),
// T001 (January, cards); types by description: Facturación (1), Sin tipo (0), Tarjetas (2).
class Batches : public VouchersTest {
protected:
    void SetUp() override {
        VouchersTest::SetUp();
        // Type 0 is a real row, so its absence from a list means the picker hid it. By description
        // the ids run 1, 0, 2; by code 0, 1, 2.
        execute("INSERT INTO CBTES_LOTES_TIPOS (ID_LOTE_TIPO, DESCRIPCION) VALUES (0, 'Sin tipo'), (1, 'Facturación'), "
                "(2, 'Tarjetas')");
        // T001 is dated between L001 and L002, so code order (L001, L002, L003, T001) and date
        // order (L001, T001, L002, L003) differ and a list sorted by the wrong column is caught.
        // 'Marzo' alone has no "e", so L003 is the batch the description search drops.
        execute("INSERT INTO CBTES_LOTES (LOTE, FECHA, DESCRIPCION, CANTIDAD, IMPORTE, ID_LOTE_TIPO) VALUES "
                "('L001', '2026-01-10 00:00:00', 'Enero', 3, 100.5, 1), "
                "('L002', '2026-02-10 00:00:00', 'Febrero', 2, 20, 1), "
                "('T001', '2026-01-15 00:00:00', 'Visa enero', 1, 7.25, 2), "
                "('L003', '2026-03-10 00:00:00', 'Marzo', 0, 0, 0)");
    }
};

// The bare OR in the first case shows that the condition is bracketed before a tab adds its own.
// Without brackets, "type 1 OR type 2 AND type 2" would let L001 and L002 into the Tarjetas tab,
// where T001 alone belongs. A condition of blanks counts as none and lists the same rows as the
// picker that takes no condition.
TEST_F(Batches, TheCallersConditionHoldsOnEveryTabBesideTheTabsOwnSearchAndRange) {
    const struct {
        std::function<void()> picker;
        const char* description_entry;
        Shots listed;   // by code, by description containing "e", by type Tarjetas, by date
    } cases[] = {
        {[] { Cbtes_Lotes2_ElegirConFiltro("A.ID_LOTE_TIPO = 1 OR A.ID_LOTE_TIPO = 2"); }, "?CBTL2:DESCRIPCION",
         {">L001|L002|T001", ">L001|L002|T001", ">T001", ">L001|T001|L002"}},
        {[] { Cbtes_Lotes3_ElegirConFiltro("A.ID_LOTE_TIPO = 1"); }, "?CBTL3:DESCRIPCION",
         {">L001|L002", ">L001|L002", "", ">L001|L002"}},
        {[] { Cbtes_Lotes3_ElegirConFiltro("   "); }, "?CBTL3:DESCRIPCION",
         {">L001|L002|L003|T001", ">L001|L002|T001", ">T001", ">L001|T001|L002|L003"}},
        {[] { Cbtes_Lotes_Elegir(); }, "?CBTL:DESCRIPCION",
         {">L001|L002|L003|T001", ">L001|L002|T001", ">T001", ">L001|T001|L002|L003"}},
    };
    for (const auto& c : cases) {
        // After ?ElegirTipo the next select and ?Elegir act on the type chooser; its second row is
        // Tarjetas because type 0 is not listed there.
        const Outcome r = scripted::run(
            SelectRecord,
            // Tab 1 first: a picker reopens on the tab it was closed on.
            "tab ?CurrentTab 1\nsnapshot\ntab ?CurrentTab 2\ntype " + std::string(c.description_entry) +
                " \"e\"\nsnapshot\ntab ?CurrentTab 4\npress ?ElegirTipo\nselect ?List 2\npress ?Elegir\nsnapshot\n"
                "tab ?CurrentTab 5\nsnapshot\npress ?Salir",
            c.picker);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), c.listed);
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
}

// Row 2 of the date tab is T001, where code order would give L002, so the choice proves the order
// as well.
TEST_F(Batches, AChoiceLandsInItsOwnPairAndTheTabIsRemembered) {
    Outcome r = scripted::run(SelectRecord, "tab ?CurrentTab 5\nselect ?List 2\npress ?Elegir", [] { Cbtes_Lotes2_Elegir(); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(rt::clip(CBTL2.LOTE.text())), "T001");
    EXPECT_EQ(std::string(rt::clip(CBTL.LOTE.text())), "") << "the first pair's buffer is untouched";
    EXPECT_EQ(int(CBTLT2.ID_LOTE_TIPO.get().integer()), 2) << "its type came with it";
    // This script touches no tab, so the 5 read below comes from the run before.
    r = scripted::run(SelectRecord, "snapshot\npress ?Salir", [] { Cbtes_Lotes2_Elegir(); });
    EXPECT_EQ(scripted::control(last_snapshot(r), "?CurrentTab")["tab"], 5);
}

// The script types nothing on tab 2, so its rows stand in plain description order.
TEST_F(Batches, TheTypePickersHideTypeZeroAsEachIsMeantTo) {
    const struct {
        void (*picker)();
        Shots listed;   // by description, contains "a", by code
    } cases[] = {
        {Cbtes_Lotes_Tipos_Elegir, {">1|2", ">1|0|2", ">0|1|2"}},   // only the first tab hides it
        {Cbtes_Lotes_Tipos2_Elegir, {">1|2", ">1|2", ">1|2"}},
        {Cbtes_Lotes_Tipos3_Elegir, {">1|2", ">1|2", ">1|2"}},
    };
    for (const auto& c : cases) {
        const Outcome r = scripted::run(SelectRecord, "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Salir",
                                        c.picker);
        ASSERT_EQ(r.failure, "");
        Shots ids;
        for (const std::string& s : listed(r, 0)) {
            std::string compact;
            // The ids are shown padded with blanks, which would otherwise spoil the comparison.
            for (std::size_t i = 0; i < s.size(); ++i)
                if (s[i] != ' ') compact += s[i];
            ids.push_back(compact);
        }
        EXPECT_EQ(ids, c.listed);
    }
}

// The fourth click sorts by date again just before the tab changes, so the last snapshot can tell
// a dropped header order from one that was never set.
TEST_F(Batches, AHeaderClickSortsTheFilteredListsUntilShiftClickOrAnotherTab) {
    const Outcome r = scripted::run(SelectRecord,
                                    "tab ?CurrentTab 1\nheader ?List 2\nsnapshot\nheader ?List 2\nsnapshot\n"
                                    "header ?List Shift+2\nsnapshot\nheader ?List 2\ntab ?CurrentTab 2\nsnapshot\n"
                                    "tab ?CurrentTab 1\nsnapshot\npress ?Salir",
                                    [] { Cbtes_Lotes2_ElegirConFiltro(); });
    ASSERT_EQ(r.failure, "");
    // The codes in list order, wherever the highlight stands.
    Shots codes;
    for (std::string s : listed(r, 0)) {
        std::erase(s, '>');
        codes.push_back(s);
    }
    EXPECT_EQ(codes, (Shots{"L001|T001|L002|L003",     // by date, ties by code
                            "L003|L002|T001|L001",     // the second click reverses it
                            "L001|L002|L003|T001",     // Shift+click gives the tab's order back
                            "L001|L002|L003|T001",     // the description tab keeps its own order
                            "L001|L002|L003|T001"}));  // and the header order ended with the tab
    const Outcome types = scripted::run(SelectRecord, "tab ?CurrentTab 3\nheader ?List 2\nheader ?List 2\nsnapshot\npress ?Salir",
                                        Cbtes_Lotes_Tipos2_Elegir);
    ASSERT_EQ(types.failure, "");
    // Column 1 holds the description. With type 0 visible, 'Sin tipo' would stand between the two
    // names.
    std::string names = listed(types, 1).at(0);
    std::erase(names, '>');
    EXPECT_EQ(names, "Tarjetas|Facturación") << "descending by description, type 0 still hidden";
}

}  // namespace
