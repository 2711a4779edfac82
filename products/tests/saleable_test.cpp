/*
 * Runs the saleable-product picker from short scripts against five seeded products and checks the
 * rows listed, the messages raised and the marks left behind. The marks live in a tag set outside
 * the picker, which the tests fill before a run and read after it. They outlast a run, so a second
 * run in the same test starts with those of the first. When marks already exist, the script's
 * answer line comes first, because the picker asks its question on opening.
 */
#include "products/pickers/saleable.h"

#include <gtest/gtest.h>

#include "outside/datos/globals.h"
#include "outside/datos/tags.h"
#include "outside/runtime/text.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// Agua (family 1, saleable), Bolsa (family 2, not saleable), Caja (family 1, child of Agua),
// Dado (family 1, inactive), a product of a 14-character code (family 2, saleable).
class Saleable : public PickersTest {
protected:
    const reference::TagSet set{datos::TagStore::Posm, 90};

    void SetUp() override {
        PickersTest::SetUp();
        // A mark left over here would bring up the opening question, for which some scripts hold
        // no answer.
        set.clear();
        insert("Prod_Familias", {"ID_FAMILIA", "DESCRIPCION", "ACTIVO"}, {{"1", "Bebidas", "1"}, {"2", "Envases", "1"}});
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION_DETALLADA", "ID_FAMILIA", "ACTIVO", "VENDIBLE", "ID_PRODUCTO_PADRE"},
               {{"P1", "Agua", "1", "1", "1", ""},
                {"P2", "Bolsa", "2", "1", "0", ""},
                {"P3", "Caja", "1", "1", "1", "P1"},
                {"P4", "Dado", "1", "0", "1", ""},
                {"ABCDEFGHIJKLMN", "Envase largo", "2", "1", "1", ""}});
    }
    void TearDown() override {
        set.clear();
        PickersTest::TearDown();
    }
    Shots marks() const {
        Shots out;
        // A key that is blank once clipped ends the walk. Marks come in key order, not in the
        // order they were made: P2 marked before P1 and P3 still reads P1, P2, P3.
        for (rt::Value k = set.first(); !std::string(rt::clip(k.text())).empty(); k = set.next())
            out.push_back(std::string(rt::clip(k.text())));
        return out;
    }
};

TEST_F(Saleable, TheTabsOfferActiveSaleableProductsProductsWithoutParentOrEveryProduct) {
    Outcome r = run(Productos_Vend_ElegirConTag, SelectRecord,
                    "snapshot\ntab ?CurrentTab 7\nsnapshot\ntab ?CurrentTab 10\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // The opening tab drops Bolsa as not saleable and Dado as inactive. Tab 7 drops Caja for its
    // parent P1 but keeps Bolsa, and ABCDEFGHIJKLMN sorts before P1, so Envase largo leads.
    EXPECT_EQ(listed(r, 2), (Shots{">Agua|Caja|Envase largo", ">Envase largo|Agua|Bolsa",   // parents all empty: by code
                                  ">Agua|Bolsa|Caja|Dado|Envase largo"}));
}

TEST_F(Saleable, MarkAllOnAFamilyMarksItsRowsAndUnmarkAllEmptiesTheWholeSet) {
    set.mark(rt::Value(std::string("P2")));
    Outcome r = run(Productos_Vend_ElegirConTag, SelectRecord,
                    "answer \"No\"\ntab ?CurrentTab 3\npress ?ElegirFamilia\nselect ?List 1\npress ?Elegir\n"
                    "press ?TagAll\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // Family 1 holds P1, P3 and P4; P4 is inactive and stays unmarked, and P2 is the mark made
    // before the run.
    EXPECT_EQ(marks(), (Shots{"P1", "P2", "P3"})) << "the family's saleable products, the earlier mark kept";
    Outcome again = run(Productos_Vend_ElegirConTag, SelectRecord,
                        "answer \"No\"\ntab ?CurrentTab 3\npress ?ElegirFamilia\nselect ?List 2\npress ?Elegir\n"
                        "press ?UntagAll\npress ?Cancelar");
    ASSERT_EQ(again.failure, "");
    EXPECT_TRUE(marks().empty()) << "the other family's marks too";
}

TEST_F(Saleable, TheOpeningQuestionEmptiesTheSetOnYes) {
    set.mark(rt::Value(std::string("P1")));
    Outcome r = run(Productos_Vend_ElegirConTag, SelectRecord, "answer \"No\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Desea eliminar la selección anterior?"}));
    EXPECT_EQ(column(of_kind(r.events, "snapshot").at(0), 0).substr(0, 2), ">*") << "kept and shown marked";
    // Cancelar and the earlier No left P1 marked, so the question comes up again and Yes has
    // something to empty.
    Outcome yes = run(Productos_Vend_ElegirConTag, SelectRecord, "answer \"Yes\"\npress ?Cancelar");
    ASSERT_EQ(yes.failure, "");
    EXPECT_TRUE(marks().empty());
}

TEST_F(Saleable, ContinuarNeedsAMarkAndLeavesTheOrderAndALongCodeIsMarkedWhole) {
    // Emptied so that the text found at the end can only come from this run.
    GLO.ORDEN = std::string();
    Outcome r = run(Productos_Vend_ElegirConTag, SelectRecord,
                    "press ?Continuar\nanswer \"OK\"\ntab ?CurrentTab 4\nselect ?List 1\npress ?TagOne\n"
                    "press ?NextTag\nanswer \"OK\"\npress ?Continuar");
    ASSERT_EQ(r.failure, "");
    // The first Continuar, with nothing marked, keeps the window open; the second message comes
    // from NextTag, which finds no marked row beyond the only one.
    EXPECT_EQ(messages(r), (Shots{"Debe marcar algún producto.", "No existen registros seleccionados!"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(marks(), (Shots{"ABCDEFGHIJKLMN"}));
    EXPECT_NE(GLO.ORDEN.get().find("ID_PRODUCTO"), std::string::npos) << GLO.ORDEN.get();
}

}  // namespace
