/*
 * Runs three multi-select pickers under scripts over seeded rows and checks the marks they leave,
 * the answer they report and, for units, the text they return. The marks live in tag sets that
 * outlast a run, so a test can mark rows in one opening and find them in the next, or mark codes
 * itself before opening. For the same reason the sets are emptied on both sides of each test.
 */
#include <gtest/gtest.h>

#include "core/services/user_vars.h"
#include "outside/kits/security.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/company.h"
#include "reference/pickers/fiscal.h"
#include "reference/pickers/tests/pickers_fixture.h"
#include "reference/pickers/units.h"

namespace {

using namespace pickers_test;

// These must name the same store and number as the pickers use, or the tests would look at other
// marks than the ones the windows set.
const reference::TagSet kSellers(datos::TagStore::Posm, 110);
const reference::TagSet kRetentions(datos::TagStore::Posm, 140);
const reference::TagSet kUnits(datos::TagStore::Posm, 290);

class MultiSelectTest : public PickersTest {
protected:
    // The base set-up runs first, so that the sets are cleared and the rows inserted with the
    // test's own folder and settings in place.
    void SetUp() override {
        PickersTest::SetUp();
        for (const auto* set : {&kSellers, &kRetentions, &kUnits}) set->clear();
        insert("VENDEDORES", {"ID_VENDEDOR", "DESCRIPCION", "ACTIVO"},
               {{"V01", "Ana", "1"}, {"V02", "Beto", "0"}, {"0", "Sin vendedor", "1"}, {"V03", "Carla", "1"},
                {"", "Sin código", "1"}});
        insert("CBTES_RETEN_TIPOS", {"ID_TIPO_RETEN", "DESCRIPCION", "TIPO"},
               {{"RIVA", "Retención IVA", "R"}, {"RGAN", "Retención Ganancias", "R"}, {"PIVA", "Percepción IVA", "P"}});
        insert("EMPRESAS_UNID_NEGOCIOS", {"ID_UNID_NEGOCIO", "DESCRIPCION"},
               {{"U2", "Dos"}, {"U1", "Uno"}, {"O'H", "Oeste"}});
    }
    // The sets are emptied while the test's settings still hold, since the base tear-down puts the
    // earlier ones back.
    void TearDown() override {
        for (const auto* set : {&kSellers, &kRetentions, &kUnits}) set->clear();
        PickersTest::TearDown();
    }
};

// Tab 3 lists all five sellers and marks them; tab 1 lists just V01 and V03, so unmarking there
// leaves 5 - 2 = 3 marks.
TEST_F(MultiSelectTest, SellersMarkedOnTheCodeTabStayMarkedWhenTheNameTabUnmarksItsOwn) {
    Outcome r = run(Vendedores_ElegirConTag, SelectRecord,
                    "tab ?CurrentTab 3\npress ?TagAll\ntab ?CurrentTab 1\nsnapshot\npress ?UntagAll\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), Shots{">V01|V03"}) << "active sellers with a code, by name";
    EXPECT_EQ(kSellers.count(), 3) << "the inactive seller, the code 0 and the empty code stay marked";
    for (const char* code : {"V02", "0", ""}) EXPECT_TRUE(kSellers.marked(rt::Value(std::string(code)))) << code;

    // A second opening shows the marks without asking; a search that finds nothing disables
    // the tag buttons.
    Outcome again = run(Vendedores_ElegirConTag, SelectRecord,
                        "tab ?CurrentTab 3\nsnapshot\ntype ?VEN:ID_VENDEDOR \"X\"\nsnapshot\npress ?Salir");
    ASSERT_EQ(again.failure, "");
    EXPECT_EQ(messages(again).size(), 0u);
    // Column 0 shows an asterisk on a marked row: the first, second and fourth have one, while V01
    // and V03 are blank. The second snapshot has no rows, hence the empty text.
    EXPECT_EQ(listed(again, 0), (Shots{">*|*||*|", ""})) << "the empty code, 0, V01, V02, V03";
    EXPECT_TRUE(control(of_kind(again.events, "snapshot").at(1), "?TagAll")["disabled"].get<bool>());
}

TEST_F(MultiSelectTest, SellersContinuePicksWhenPickingAndIsHiddenOtherwise) {
    Outcome pick = run(Vendedores_ElegirConTag, SelectRecord, "select ?List 2\npress \"C&ontinuar\"");
    ASSERT_EQ(pick.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Request 0 opens the picker as a plain list. ?TagOne marks the highlighted row alone, which
    // gives the single mark counted below.
    Outcome list = run(Vendedores_ElegirConTag, 0, "snapshot\npress ?TagOne\npress ?Salir");
    ASSERT_EQ(list.failure, "");
    EXPECT_TRUE(control(of_kind(list.events, "snapshot").at(0), "?Elegir")["hidden"].get<bool>());
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(kSellers.count(), 1);
}

// All three types are marked before the filter narrows the list to the two of kind R, so ?UntagAll
// takes off 2 of 3 marks and PIVA remains.
TEST_F(MultiSelectTest, RetentionTypesUnmarkOnlyTheKindShownAndKeepTheMarksHoweverTheyClose) {
    Outcome r = run(Retenciones_Tipos_ElegirConTag, SelectRecord,
                    "press ?TagAll\ntab ?CurrentTab 4\npress \"Retención\"\npress ?AplicarFiltro\nsnapshot\n"
                    "press ?UntagAll\npress ?Confirmar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 2), Shots{">Retención Ganancias|Retención IVA"});
    EXPECT_EQ(GlobalResponse, RequestCancelled) << "Confirmar is the close button";
    EXPECT_EQ(kRetentions.count(), 1);
    EXPECT_TRUE(kRetentions.marked(rt::Value(std::string("PIVA"))));

    // The marks left are offered for clearing; "No" keeps them, and Cancelar answers 2.
    Outcome again = run(Retenciones_Tipos_ElegirConTag, 0, "answer \"No\"\npress ?CancelarMarcas");
    ASSERT_EQ(again.failure, "");
    EXPECT_EQ(messages(again), Shots{"Desea eliminar la selección anterior?"});
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(kRetentions.count(), 1);
}

TEST_F(MultiSelectTest, RetentionTypesSayWhenNoMarkedRowLiesFurther) {
    // A mark present before the opening makes the picker ask about clearing it, so the script has
    // to answer "No" first to keep it.
    kRetentions.mark(rt::Value(std::string("PIVA")));
    Outcome r = run(Retenciones_Tipos_ElegirConTag, SelectRecord,
                    "answer \"No\"\nselect ?List 3\npress ?NextTag\nsnapshot\npress ?Confirmar");
    ASSERT_EQ(r.failure, "");
    // The question asked at the opening is among the messages too, so the one sought here is the
    // last.
    EXPECT_EQ(messages(r).back(), "No hay más registros marcados !");
    // The marked row is the first and the highlight is on the third: the search only goes down the
    // list and does not wrap round to it.
    EXPECT_EQ(listed(r, 2), Shots{"Percepción IVA|Retención Ganancias|>Retención IVA"}) << "the highlight stays";
}

// The marks are set as U1 then U2, yet U2 comes first in the answer: the order is that of the rows
// read, not of the marks.
TEST_F(MultiSelectTest, TheUnitMultiSelectAnswersTheMarkedCodesAsAnInList) {
    const struct {
        std::uint8_t request;
        const char* steps;
        const char* result;
    } cases[] = {
        {SelectRecord, "press ?Cancelar", ""},                         // cancelled while picking
        {SelectRecord, "press \"&Elegir\"", "('U2','U1')"},             // as the server lists them
        {0, "press ?Cancelar", "('U2','U1')"},                          // the close button answers 1
        {0, "select ?List 2\npress ?TagOne\npress ?Cancelar", "('U2','U1','O''H')"},   // a quote doubled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        kUnits.clear();
        kUnits.mark(rt::Value(std::string("U1")));
        kUnits.mark(rt::Value(std::string("U2")));
        // This differs from each expected text, so a picker that never answered cannot pass for
        // one that answered an empty string.
        std::string result = "unset";
        // The fixture's own run takes a plain procedure without a result; a lambda is needed here
        // to catch the returned text.
        Outcome r = scripted::run(c.request, std::string("answer \"No\"\n") + c.steps,
                                  [&] { result = Emp_Unid_Negocios_ElegirConTag(); });
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(result, c.result);
    }
}

// Two cases that must stay apart: marks that match no row give a list holding one empty text,
// while no marks at all give an empty string. With nothing marked there is no question either, so
// the second script has no answer in it.
TEST_F(MultiSelectTest, UnitMarksOfCodesNoLongerThereGiveAListThatMatchesNothing) {
    kUnits.mark(rt::Value(std::string("GONE")));
    std::string result;
    Outcome r = scripted::run(0, "answer \"No\"\npress ?Cancelar", [&] { result = Emp_Unid_Negocios_ElegirConTag(); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(result, "('')");
    kUnits.clear();
    Outcome none = scripted::run(0, "press ?Cancelar", [&] { result = Emp_Unid_Negocios_ElegirConTag(); });
    EXPECT_EQ(result, "") << "nothing marked";
}

// Of the three seeded units only U1 is assigned to user 7. The current user is global state, which
// the base tear-down resets.
TEST_F(MultiSelectTest, TheUnitMultiSelectShowsAUserOnlyTheUnitsAssignedToHim) {
    insert("Seg_Usuarios_UN", {"ID_USUARIO", "ID_UNID_NEGOCIO"}, {{"7", "U1"}});
    SSEC::set_current_user(7);
    Outcome r = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", [] { Emp_Unid_Negocios_ElegirConTag(); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 2), Shots{">Uno"});
}

}  // namespace
