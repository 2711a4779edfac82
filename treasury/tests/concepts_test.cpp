// The concept pickers.
#include "treasury/pickers/concepts.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/tables/treasury.h"
#include "reference/families/tag_browse.h"
#include "treasury/tests/treasury_fixture.h"

namespace {

class ConceptPickers : public TreasuryTest {
protected:
    void SetUp() override {
        TreasuryTest::SetUp();
        // 70000 does not fit in 16 bits, which the test of the global needs. Concept 1 names its
        // ledger account as 411, which is the alias of account 5 and not its id, so the name is
        // found only if the join goes by alias.
        insert("CONCEPTOS", {"ID_CONCEPTO", "DESCRIPCION", "ACTIVO", "ID_CTA_CONTABLE"},
               {{"0", "Cero", "1", "0"}, {"1", "Caja", "1", "411"}, {"2", "Bancos", "0", "0"}, {"70000", "Grande", "1", "0"}});
        insert("PLAN_CTAS_CUENTAS_CONTABLES", {"ID_CTA_CONTABLE", "ID_ALIAS", "DESCRIPCION"}, {{"5", "411", "Caja General"}});
    }
};

TEST_F(ConceptPickers, ThePickersListTheirConceptsAndNameTheLedgerAccount) {
    const scripted::Outcome r =
        scripted::run(SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\npress ?Cancelar", Conceptos_Elegir);
    ASSERT_EQ(r.failure, "");
    // Id 0 is listed while active; the inactive one only on the last tab.
    EXPECT_EQ(unmarked(listed(r, 1)), (Shots{"Caja|Cero|Grande", "Cero|Caja|Grande", "Bancos|Caja|Cero|Grande"}));
    // The rows are Caja, Cero and Grande; the last two have account 0, which names nothing.
    EXPECT_EQ(unmarked(listed(r, 3)).at(0), "CajaGeneral||");
    const scripted::Outcome parents = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", Conceptos2_Elegir);
    // This picker takes the opposite choices to the first one: inactive Bancos is in and concept 0
    // is out.
    EXPECT_EQ(unmarked(listed(parents, 1)), Shots{"Bancos|Caja|Grande"}) << "never 0, inactive ones too";
}

TEST_F(ConceptPickers, TheChoiceLeavesTheLow16BitsOfItsIdInTheAccountGlobal) {
    ASSERT_EQ(scripted::run(SelectRecord, "select ?List 3\npress ?Elegir", Conceptos_Elegir).failure, "");
    EXPECT_EQ(static_cast<std::int32_t>(CON.ID_CONCEPTO), 70000);
    // 70000 - 65536 = 4464. The buffer keeps the full id, so the two values differ for ids beyond
    // the range of a SHORT.
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 70000 - 65536);
    ASSERT_EQ(scripted::run(SelectRecord, "select ?List 2\npress ?Elegir", Conceptos2_Elegir).failure, "");
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 1);
}

// ---- Concepts marked in tag set 130 ----

// Parents 10 and 20 with children; a child of no parent (0).
class ConceptTags : public TreasuryTest {
protected:
    void SetUp() override {
        TreasuryTest::SetUp();
        // Parents are themselves concepts with parent 0. Aranceles is inactive, so it shows
        // whether the children's tab looks at the state.
        insert("CONCEPTOS", {"ID_CONCEPTO", "DESCRIPCION", "ACTIVO", "ID_CONCEPTO_PADRE"},
               {{"10", "Ingresos", "1", "0"}, {"11", "Cuotas", "1", "10"}, {"12", "Aranceles", "0", "10"},
                {"20", "Egresos", "1", "0"}, {"21", "Sueldos", "1", "20"}});
        tags().clear();
    }
    static reference::TagSet tags() { return {datos::TagStore::Ptrm, 130}; }
};

TEST_F(ConceptTags, ThePerParentTabListsTheChildrenOfTheChosenParent) {
    // A mark under parent 20, which must survive what is done on the tab of parent 10. It also
    // brings up the question that the script answers "No".
    tags().mark(rt::Value(21LL));
    // The part from ?ElegirPadre to ?Elegir happens in the parent picker, where typing 10 finds
    // the row. Back on the tab, TagAll marks 11 and 12, UntagAll takes both away and TagOne marks
    // a single one again.
    const scripted::Outcome r = scripted::run(
        SelectRecord,
        "answer \"No\"\ntab ?CurrentTab 4\nsnapshot\npress ?ElegirPadre\ntab ?CurrentTab 3\ntype ?CON2:ID_CONCEPTO \"10\"\n"
        "press ?Elegir\nsnapshot\npress ?TagAll\npress ?UntagAll\npress ?TagOne\npress ?Continuar",
        Conceptos_ElegirConTag);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), Shots{"Limpiar Selección Anterior?"});
    // With a fresh parent buffer the tab lists the concepts of parent 0; then 10's, inactive ones too.
    EXPECT_EQ(unmarked(listed(r, 2)), (Shots{"Egresos|Ingresos", "Aranceles|Cuotas"}));
    // The second snapshot is the one taken after the parent was chosen: both children show its
    // name.
    EXPECT_EQ(unmarked(listed(r, 5)).at(1), "Ingresos|Ingresos");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_TRUE(tags().marked(rt::Value(21LL))) << "unmark all leaves other parents' marks";
    // The mark of 21 and the one from TagOne. Had UntagAll emptied the whole set the count would
    // be 1, and had it done nothing, TagOne would have started from three marks.
    EXPECT_EQ(tags().count(), 2);
}

TEST_F(ConceptTags, ContinuarNeedsNoMarkAndAMarkOfIdZeroAsksNothing) {
    // The set is not empty, yet no question comes up: a mark of id 0 does not count as an earlier
    // selection. The script has no answer line, so a question would show among the messages.
    tags().mark(rt::Value(0LL));
    const scripted::Outcome r = scripted::run(SelectRecord, "press ?Continuar", Conceptos_ElegirConTag);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    EXPECT_EQ(GlobalResponse, RequestCompleted);
}

}  // namespace
