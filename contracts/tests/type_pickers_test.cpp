/*
 * Scripts the contract type pickers and checks the rows they list, the choice in CONTIP and the
 * marks. The filtered picker combines the caller's condition with each tab's own and with the
 * current user's rights, so its cases vary both condition and user. The multi-select keeps its
 * marks in tag set 280, which survives the window and is therefore emptied before each test.
 */
#include <gtest/gtest.h>

#include "contracts/pickers.h"
#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/tables/contracts.h"
#include "reference/families/tag_browse.h"

namespace {

using scripted::Outcome;

class TypePickers : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        // The expected lists below rest on these types: 1 Cuota, 2 Curso, 3 Pileta, and the
        // inactive 4 Viejo and 5 Antiguo.
        contract_types_with_users();
        tags().clear();
    }
    // Each call builds a new handle on the same stored set, so marks can be read after the picker
    // has closed.
    static reference::TagSet tags() { return {datos::TagStore::Ptrm, 280}; }
    static Outcome filtered(std::string condition, const std::string& script) {
        return run(SelectRecord, script, [condition] { Contratos_Tipos_ElegirConFiltro(condition); });
    }
    // Ends on tab 1, because the picker reopens on its last tab and the next case expects its
    // first snapshot there.
    static constexpr const char* kEveryTab =
        "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\n"
        "tab ?CurrentTab 1\npress ?Cancelar";
};

TEST_F(TypePickers, TheCallersConditionNarrowsOrReplacesEachTabsRows) {
    // A "+" condition is added to the tab's own as one unit. With "> 3 OR = 1" the last tab still
    // lists only Antiguo and Viejo; if the OR were not held together, Cuota would show up there
    // too. Blanks alone count as no condition.
    const struct {
        const char* condition;
        std::int32_t user;
        Shots listed;
    } cases[] = {
        {"", datos::kUnrestrictedUser, {">Cuota|Curso|Pileta", ">Cuota|Curso|Pileta", ">Cuota|Curso|Pileta", ">Antiguo|Viejo"}},
        {"   ", 7, {">Cuota|Curso", ">Cuota|Curso", ">Cuota|Curso", ">Viejo"}},
        {"+ A.ID_TIPO_CON <> 2", datos::kUnrestrictedUser, {">Cuota|Pileta", ">Cuota|Pileta", ">Cuota|Pileta", ">Antiguo|Viejo"}},
        {"+A.ID_TIPO_CON > 3 OR A.ID_TIPO_CON = 1  ", datos::kUnrestrictedUser, {">Cuota", ">Cuota", ">Cuota", ">Antiguo|Viejo"}},
        // Without "+" it stands for every tab's condition, the inactive tab's included.
        {"A.ID_TIPO_CON IN (1, 4)", datos::kUnrestrictedUser, {">Cuota|Viejo", ">Cuota|Viejo", ">Cuota|Viejo", ">Cuota|Viejo"}},
        {"A.ID_TIPO_CON >= 3", 9, {">Viejo", ">Viejo", ">Viejo", ">Viejo"}},   // and the rights still hold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // User 7 sees neither Pileta nor Antiguo, and of the types from 3 up user 9 sees only
        // Viejo.
        SSEC::set_current_user(c.user);
        Outcome r = filtered(c.condition, kEveryTab);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 1), c.listed);
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
}

TEST_F(TypePickers, TheLastTabOfTheFilteredPickerIsItsOwn) {
    filtered("", "tab ?CurrentTab 4\npress ?Cancelar");
    // No tab step here: the picker has to open on tab 4 by itself, where row 2 is Viejo, type 4.
    Outcome own = filtered("", "snapshot\nselect ?List 2\npress \"&Elegir\"");
    EXPECT_EQ(listed(own, 1), Shots{">Antiguo|Viejo"});
    EXPECT_EQ(CONTIP.ID_TIPO_CON.get().integer(), 4);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    Outcome plain = run(SelectRecord, "snapshot\npress ?Cancelar", Contratos_Tipos_Elegir);
    EXPECT_EQ(listed(plain, 1), Shots{">Cuota|Curso|Pileta"});
}

TEST_F(TypePickers, TheMultiSelectMarksInactiveTypesAndAsksAboutEarlierMarksOnce) {
    // Rows are in order of description, so row 5 is Viejo with key 4 and row 1 is Antiguo with key
    // 5. FlipOne marks a row that had no mark.
    Outcome first = run(SelectRecord, "snapshot\nselect ?List 5\npress ?TagOne\nselect ?List 1\npress ?FlipOne\npress ?Elegir",
                        Contratos_Tipos_ElegirConTag);
    ASSERT_EQ(first.failure, "");
    EXPECT_TRUE(messages(first).empty()) << "an empty set asks nothing";
    EXPECT_EQ(listed(first, 2), Shots{">Antiguo|Cuota|Curso|Pileta|Viejo"}) << "no row condition";
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_TRUE(tags().marked(rt::Value(4LL)));
    EXPECT_TRUE(tags().marked(rt::Value(5LL)));
    EXPECT_EQ(tags().count(), 2);

    Outcome kept = run(SelectRecord, "answer \"No\"\nsnapshot\npress ?Cancelar", Contratos_Tipos_ElegirConTag);
    ASSERT_EQ(kept.failure, "");
    EXPECT_EQ(messages(kept), Shots{"Desea bporra las marcas existentes?"});
    EXPECT_EQ(listed(kept, 0), Shots{">*||||*"});
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(tags().count(), 2) << "the set outlives the window";

    // "Yes" empties the set at once, and the cancel that follows does not bring the marks back.
    run(SelectRecord, "answer \"Yes\"\npress ?Cancelar", Contratos_Tipos_ElegirConTag);
    EXPECT_EQ(tags().count(), 0);
}

TEST_F(TypePickers, UnmarkAllOnTheContainsTabLeavesTheTypesTheTextDoesNotMatch) {
    // TagAll marks all five types on the first tab. Only Curso contains "ur", so UntagAll takes
    // away key 2 alone.
    Outcome r = run(SelectRecord, "press ?TagAll\ntab ?CurrentTab 2\ntype ?CONTIP:DESCRIPCION:2 \"ur\"\nsnapshot\n"
                                  "press ?UntagAll\npress ?Cancelar",
                    Contratos_Tipos_ElegirConTag);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 2), Shots{">Curso"});
    for (long long kept : {1LL, 3LL, 4LL, 5LL}) EXPECT_TRUE(tags().marked(rt::Value(kept))) << kept;
    EXPECT_FALSE(tags().marked(rt::Value(2LL)));
}

}  // namespace
