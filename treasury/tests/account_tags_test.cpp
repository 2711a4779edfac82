// The multi-select of bank accounts of one type.
#include "treasury/pickers/account_tags.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/tables/treasury.h"
#include "reference/families/tag_browse.h"
#include "treasury/tests/treasury_fixture.h"

namespace {

// Savings accounts (type 2) of the company and of clients, of units U1, U2 and none; one inactive.
class AccountTags : public TreasuryTest {
protected:
    // Of the five accounts only 1, 2 and 5 are both active and of type 2. Account 3 is inactive
    // and 4 is of type 1, so either one appearing in a list points at the filter that let it
    // through.
    void SetUp() override {
        TreasuryTest::SetUp();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL"}, {{"7", "Socio Siete"}});
        insert("EMPRESAS_UNID_NEGOCIOS", {"ID_UNID_NEGOCIO", "DESCRIPCION"}, {{"U1", "Unidad Uno"}, {"U2", "Unidad Dos"}});
        insert("BANCOS_CTAS", {"ID_CTA_BANCO", "DESCRIPCION", "ID_CLIENTE", "ID_BCO_CTA_TIPO", "ACTIVO", "ID_UNID_NEGOCIO"},
               {{"1", "Cta 1", "0", "2", "1", "U1"},
                {"2", "Cta 2", "7", "2", "1", "U2"},
                {"3", "Cta 3", "7", "2", "0", "U1"},
                {"4", "Cta 4", "7", "1", "1", "U1"},
                {"5", "Cta 5", "0", "2", "1", ""}});
        // A mark already in the set makes the picker open with a question that the scripts would
        // have to answer, so each test starts from an empty set.
        tags().clear();
    }
    // The handle is built anew on each call. The marks live in the store behind it, so the tests
    // and the picker see the same set.
    static reference::TagSet tags() { return {datos::TagStore::Ptrm, 702}; }
    static scripted::Outcome run(std::int16_t type, const std::string& script) {
        return scripted::run(SelectRecord, script, [type] { Bancos_Ctas_CLI_ElegirConTag(type); });
    }
};

TEST_F(AccountTags, ListsTheActiveAccountsOfTheTypeOfEveryOwner) {
    const scripted::Outcome r = run(2, "tab ?CurrentTab 3\nsnapshot\nselect ?List 2\npress ?Elegir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(unmarked(listed(r, 7)), Shots{"1|2|5"});
    // Accounts 1 and 5 belong to owner 0, which has no client row, so their names come out blank.
    // The expected text has no space inside the name.
    EXPECT_EQ(unmarked(listed(r, 6)), Shots{"|SocioSiete|"});
    EXPECT_EQ(GlobalResponse, RequestCompleted) << "no mark needed";
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 2);
    EXPECT_EQ(tags().count(), 0);

    // No account has type 9: the single snapshot is an empty list, and marking all is disabled.
    const scripted::Outcome none = run(9, "snapshot\npress ?Cancelar");
    EXPECT_EQ(unmarked(listed(none)), Shots{""});
    EXPECT_TRUE(shown(none, "?TagAll")["disabled"].get<bool>());
}

TEST_F(AccountTags, EarlierMarksAreAskedAboutAndUnmarkAllTakesOnlyTheUnitsRows) {
    tags().mark(rt::Value(2LL));
    const scripted::Outcome kept = run(2, "answer \"No\"\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(kept.failure, "");
    EXPECT_EQ(messages(kept), Shots{"¿Desea limpiar la selección anterior?"});
    // The rows are accounts 1, 2 and 5, so the kept mark of 2 is the middle one.
    EXPECT_EQ(unmarked(listed(kept, 0)), Shots{"|*|"});

    // On the unit tab, U1 chosen (it becomes the working unit): unmark all leaves U2's mark.
    tags().mark(rt::Value(1LL));
    const scripted::Outcome by_unit = run(2, "answer \"No\"\ntab ?CurrentTab 4\npress ?SeleccionUnidNegocio\ntab ?CurrentTab 3\n"
                                             "type ?UN:ID_UNID_NEGOCIO \"U1\"\npress ?Elegir\nsnapshot\npress ?UntagAll\npress ?Cancelar");
    ASSERT_EQ(by_unit.failure, "");
    // With U1 as the unit, account 5, which has no unit, is left out as well as account 2.
    EXPECT_EQ(unmarked(listed(by_unit, 7)), Shots{"1"});
    EXPECT_EQ(GLO.ID_UNID_NEGOCIO.get(), "U1");
    EXPECT_FALSE(tags().marked(rt::Value(1LL)));
    EXPECT_TRUE(tags().marked(rt::Value(2LL)));

    // Only 2 is still marked here. That is enough to bring the question up again, and "Yes"
    // empties the set before anything is listed.
    const scripted::Outcome cleared = run(2, "answer \"Yes\"\nsnapshot\npress ?Cancelar");
    EXPECT_EQ(tags().count(), 0);
}

}  // namespace
