/*
 * Drives two sub-group pickers by script and compares what their tabs list and where the choice
 * ends up. The first has four tabs, the last one narrowed by a group picked in a further window;
 * the second has three and writes to CONTSG2 instead of CONTSG. Each picker remembers its last tab
 * after it closes, so a script that relies on the opening tab depends on how the run before it
 * ended.
 */
#include "contracts/subgroup_pickers.h"

#include <gtest/gtest.h>

#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/tables/contracts.h"
#include "outside/runtime/text.h"

namespace {

using scripted::Outcome;

// Groups Artes, Deportes (Tenis inactive) and Vacío (only an inactive sub-group).
class SubGroupPickers : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        insert("CONTRATOS_TIPOS_GRUPOS", {"ID_GRUPO_CONT", "DESCRIPCION", "CANTIDAD_MAX", "ACTIVO"},
               {{"ART", "Artes", "20", "1"}, {"DEP", "Deportes", "100", "1"}, {"VAC", "Vacío", "1", "1"}});
        // The rows go in unsorted, Natación before Fútbol, so an alphabetical list shows the
        // picker's own ordering.
        insert("CONTRATOS_TIPOS_SUBGRUPOS", {"ID_SUBGRUPO_CONT", "ID_GRUPO_CONT", "DESCRIPCION", "CANTIDAD_MAX", "ACTIVO"},
               {{"NAT", "DEP", "Natación", "40", "1"}, {"FUT", "DEP", "Fútbol", "22", "1"}, {"TEN", "DEP", "Tenis", "8", "0"},
                {"PIN", "ART", "Pintura", "10", "1"}, {"ESC", "ART", "Escultura", "6", "1"}, {"CER", "VAC", "Cerrado", "5", "0"}});
    }
};

TEST_F(SubGroupPickers, EachTabListsOnlyActiveSubGroupsAndSearchesItsWay) {
    // On tab 1 the "t" must begin the description, and only the inactive Tenis does, so nothing is
    // listed. On tab 2 it may stand anywhere, and all four active names contain one. In the group
    // list of tab 4, row 2 is Deportes and row 3 Vacío.
    const struct {
        const char* steps;
        const char* listed;
    } cases[] = {
        {"", ">Escultura|Fútbol|Natación|Pintura"},
        {"type ?CONTSG:DESCRIPCION \"t\"\n", ""},                       // begins
        {"tab ?CurrentTab 2\ntype ?CONTSG:DESCRIPCION:2 \"t\"\n", ">Escultura|Fútbol|Natación|Pintura"},
        {"tab ?CurrentTab 2\ntype ?CONTSG:DESCRIPCION:2 \"ura\"\n", ">Escultura|Pintura"},   // anywhere
        {"tab ?CurrentTab 3\n", ">Escultura|Fútbol|Natación|Pintura"},
        {"tab ?CurrentTab 4\npress ?ElegirGrupo\nselect ?List 2\npress \"&Elegir\"\n", ">Fútbol|Natación"},
        {"tab ?CurrentTab 4\npress ?ElegirGrupo\nselect ?List 3\npress \"&Elegir\"\n", ""},   // none active
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // A group chosen in one case must not carry over into the next.
        CONTG.clear();
        // The script goes back to tab 1 before it closes, because the next case starts on the tab
        // left here.
        Outcome r = run(SelectRecord, std::string(c.steps) + "snapshot\ntab ?CurrentTab 1\npress ?Cancelar",
                        Cont_Tipos_SubGrupos_Elegir);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 1), Shots{c.listed});
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
}

TEST_F(SubGroupPickers, TheFirstShowsEachSubGroupsGroupAndLeavesTheChoiceInItsBuffer) {
    Outcome r = run(SelectRecord, "snapshot\nselect ?List 2\npress \"&Elegir\"", Cont_Tipos_SubGrupos_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), Shots{">ESC|FUT|NAT|PIN"});
    // The groups follow the order of the sub-groups, so a group repeats: Fútbol and Natación both
    // show Deportes.
    EXPECT_EQ(listed(r, 3), Shots{">Artes|Deportes|Deportes|Artes"});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(rt::clip(CONTSG.ID_SUBGRUPO_CONT.get().text())), "FUT");
}

TEST_F(SubGroupPickers, TheSecondHasThreeTabsAndChoosesIntoTheSecondBuffer) {
    // Emptied first, so that anything found in this buffer at the end would have come from the
    // second picker.
    CONTSG.clear();
    Outcome r = run(SelectRecord, "snapshot\ntab ?CurrentTab 3\nselect ?List 4\npress \"&Elegir\"", Cont_Tipos_SubGrupos2_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), Shots{">Escultura|Fútbol|Natación|Pintura"});
    // A null control means that this window has no fourth tab.
    EXPECT_TRUE(scripted::control(last_snapshot(r), "?Tab:4").is_null());
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(rt::clip(CONTSG2.ID_SUBGRUPO_CONT.get().text())), "PIN");
    EXPECT_EQ(std::string(rt::clip(CONTSG.ID_SUBGRUPO_CONT.get().text())), "") << "the first buffer is left alone";
}

TEST_F(SubGroupPickers, BothRememberTheirLastTabApart) {
    // The two pickers are left on different tabs. If they shared one memory, both would open on
    // tab 2.
    run(SelectRecord, "tab ?CurrentTab 3\npress ?Cancelar", Cont_Tipos_SubGrupos_Elegir);
    run(SelectRecord, "tab ?CurrentTab 2\npress ?Cancelar", Cont_Tipos_SubGrupos2_Elegir);
    Outcome first = run(SelectRecord, "snapshot\npress ?Cancelar", Cont_Tipos_SubGrupos_Elegir);
    Outcome second = run(SelectRecord, "snapshot\npress ?Cancelar", Cont_Tipos_SubGrupos2_Elegir);
    EXPECT_EQ(scripted::control(last_snapshot(first), "?CurrentTab")["tab"].get<int>(), 3);
    EXPECT_EQ(scripted::control(last_snapshot(second), "?CurrentTab")["tab"].get<int>(), 2);
}

}  // namespace
