/*
 * Exercises the pickers for time units, contract types, type groups and sub-groups by playing
 * scripts in them and comparing the rows listed after each snapshot. The fixtures insert active
 * and inactive rows, codes of full length and blank codes, so that each expected list shows which
 * condition was applied. Contract types also depend on the current user, whose rights are counted
 * in CONTRATOS_TIPOS_USERS, and one test asks type_allowed directly. Several pickers remember
 * their last tab between runs, so scripts that are repeated in a loop go back to tab 1 before they
 * leave.
 */
#include "contracts/pickers.h"

#include <gtest/gtest.h>

#include "contracts/tests/contracts_fixture.h"
#include "core/services/trace.h"
#include "outside/datos/tables/contracts.h"
#include "outside/runtime/text.h"

namespace {

using scripted::Outcome;

// ---- Time units ----

class TimeUnits : public ContractsTest {
protected:
    // "Mensual" and "Quincena mensual" share a word with a different first letter, which is what
    // separates search by beginning, search anywhere and search with or without regard to case.
    void SetUp() override {
        ContractsTest::SetUp();
        insert("TAB_UNI_TIEMPO", {"ID_TIEMPO", "DESCRIPCION", "CANTIDAD_DIAS"},
               {{"MES", "Mensual", "30"}, {"ANU", "Anual", "365"}, {"SEM", "Semanal", "7"}, {"QUI", "Quincena mensual", "15"}});
    }
};

TEST_F(TimeUnits, EachTabSearchesItsWayAndTheCodeTabIgnoresCase) {
    // On the first tab "Me" matches the beginning, so "Quincena mensual" is left out. On the
    // second "ens" is found anywhere, but in the case typed: "mensual" misses "Mensual". The third
    // searches the code, where "s" and "S" both find SEM.
    const struct {
        const char* steps;
        const char* listed;
    } cases[] = {
        {"", ">Anual|Mensual|Quincena mensual|Semanal"},
        {"type ?TUNIT:DESCRIPCION \"Me\"\n", ">Mensual"},
        {"tab ?CurrentTab 2\ntype ?TUNIT:DESCRIPCION:2 \"ens\"\n", ">Mensual|Quincena mensual"},
        {"tab ?CurrentTab 2\ntype ?TUNIT:DESCRIPCION:2 \"mensual\"\n", ">Quincena mensual"},   // as typed
        {"tab ?CurrentTab 3\ntype ?TUNIT:ID_TIEMPO \"s\"\n", ">Semanal"},
        {"tab ?CurrentTab 3\ntype ?TUNIT:ID_TIEMPO \"S\"\n", ">Semanal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // The cases without a tab step come first in the table; the others name their tab, so they
        // do not rely on where the window opens.
        Outcome r = run(SelectRecord, std::string(c.steps) + "snapshot\npress ?Salir", Unidades_Tiempo_Elegir);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 1), Shots{c.listed});
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
}

TEST_F(TimeUnits, TheChoiceLeavesTheUnitWithItsDaysInTheBuffer) {
    // By description the order is Anual, Mensual, Quincena mensual, Semanal, so row 4 is SEM with
    // 7 days, matching the last cell of the days column.
    Outcome r = run(SelectRecord, "snapshot\nselect ?List 4\npress \"&Elegir\"", Unidades_Tiempo_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(rt::clip(TUNIT.ID_TIEMPO.get().text())), "SEM");
    EXPECT_EQ(TUNIT.CANTIDAD_DIAS.get().integer(), 7);
    EXPECT_EQ(listed(r, 2), Shots{">365|30|15|7"});
}

TEST_F(TimeUnits, AnEmptyTableChoosesNothing) {
    execute("DELETE FROM TAB_UNI_TIEMPO");
    Outcome r = run(SelectRecord, "snapshot\npress ?Salir", Unidades_Tiempo_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), Shots{""});
    // With no row to take, ?Elegir is disabled, and the script can leave by ?Salir alone.
    EXPECT_TRUE(shown(r, "?Elegir")["disabled"].get<bool>());
    EXPECT_EQ(GlobalResponse, RequestCancelled);
}

// ---- Contract types ----

class ContractTypes : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        contract_types_with_users();
    }
    // Takes a snapshot on each of the four tabs, giving four lists in tab order. The return to tab
    // 1 at the end is needed because the picker reopens on its last tab: without it the next
    // user's first snapshot would show the inactive types.
    static std::string every_tab() {
        return "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\n"
               "tab ?CurrentTab 1\npress ?Cancelar";
    }
};

TEST_F(ContractTypes, EachUserSeesTheOpenTypesAndThoseListedForThemOnEveryTab) {
    const struct {
        std::int32_t user;
        Shots listed;
    } cases[] = {
        {datos::kUnrestrictedUser, {">Cuota|Curso|Pileta", ">Cuota|Curso|Pileta", ">Cuota|Curso|Pileta", ">Antiguo|Viejo"}},
        {7, {">Cuota|Curso", ">Cuota|Curso", ">Cuota|Curso", ">Viejo"}},
        {8, {">Cuota|Curso|Pileta", ">Cuota|Curso|Pileta", ">Cuota|Curso|Pileta", ">Antiguo|Viejo"}},
        {9, {">Cuota", ">Cuota", ">Cuota", ">Viejo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // Set before the window opens, since the list is filtered for whoever is the current user.
        SSEC::set_current_user(c.user);
        Outcome r = run(SelectRecord, every_tab(), Contratos_Tipos_Elegir);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 1), c.listed);
        if (c.user == datos::kUnrestrictedUser) EXPECT_EQ(sent("COUNT(*), 0) FROM CONTRATOS_TIPOS_USERS"), 0) << "the unrestricted user asks nothing";
        else EXPECT_GT(sent("COUNT(*), 0) FROM CONTRATOS_TIPOS_USERS"), 0);
    }
}

// Rights are asked again each time: a right withdrawn while the window is open refuses the next
// choice of that type.
TEST_F(ContractTypes, RightsAreNotCachedBetweenQuestions) {
    // type_allowed takes the user as an argument but the type from this buffer, so the buffer must
    // hold the type in question before each call.
    CONTIP.ID_TIPO_CON = 2;
    bool failed = false;
    EXPECT_TRUE(contracts::type_allowed(7, failed));
    execute("DELETE FROM CONTRATOS_TIPOS_USERS WHERE ID_USUARIO = 7");
    // The type still has rows for other users, so it is restricted and user 7 is no longer among
    // them. The failed flag stays false, which separates a refusal from a count that could not be
    // read.
    EXPECT_FALSE(contracts::type_allowed(7, failed));
    EXPECT_FALSE(failed);
    // Removing the last rows opens the type again: no rows at all means no restriction, so the
    // answer goes from no to yes although user 7 gained nothing.
    execute("DELETE FROM CONTRATOS_TIPOS_USERS WHERE ID_TIPO_CON = 2");
    EXPECT_TRUE(contracts::type_allowed(7, failed)) << "a type without rows is open to everybody";
}

TEST_F(ContractTypes, AFailingRightsCountHidesTheTypesAndSaysWhyOnce) {
    // Makes the count of rights fail for real. The user has to be a restricted one, as the
    // unrestricted user does not ask for it.
    execute("DROP TABLE CONTRATOS_TIPOS_USERS");
    SSEC::set_current_user(7);
    Outcome r = run(SelectRecord, "snapshot\npress ?Cancelar", Contratos_Tipos_Elegir);
    // Puts the dropped table back straight after the run, ahead of the first ASSERT, which could
    // otherwise end the test with the table missing.
    datos::create_schema(db.connection());
    ASSERT_EQ(r.failure, "");
    // When rights cannot be read the types are hidden, even those that would be open to everybody.
    // Several types are checked, yet one message is expected.
    EXPECT_EQ(listed(r, 1), Shots{""});
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_NE(messages(r)[0].find("No se pudieron leer los usuarios autorizados"), std::string::npos);
}

TEST_F(ContractTypes, TheLastTabIsRememberedTheInactiveOneIncluded) {
    // Leaves the window on the tab of inactive types; the second run shows that tab without
    // choosing it.
    Outcome first = run(SelectRecord, "tab ?CurrentTab 4\npress ?Cancelar", Contratos_Tipos_Elegir);
    Outcome again = run(SelectRecord, "snapshot\nselect ?List 1\npress \"&Elegir\"", Contratos_Tipos_Elegir);
    ASSERT_EQ(again.failure, "");
    EXPECT_EQ(listed(again, 1), Shots{">Antiguo|Viejo"});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Row 1 of that tab is Antiguo, whose id is 5.
    EXPECT_EQ(CONTIP.ID_TIPO_CON.get().integer(), 5) << "an inactive type is chosen from its tab";
}

// ---- Groups and sub-groups ----

class TypeGroups : public ContractsTest {
protected:
    // CER and TEN are inactive. GRUPOLARGO has 10 characters and SIN belongs to a group stored as
    // a blank; both serve the sub-group test, where the caller's text is cut or empty.
    void SetUp() override {
        ContractsTest::SetUp();
        insert("CONTRATOS_TIPOS_GRUPOS", {"ID_GRUPO_CONT", "DESCRIPCION", "CANTIDAD_MAX", "ACTIVO"},
               {{"DEP", "Deportes", "100", "1"}, {"ART", "Artes", "20", "1"}, {"IDI", "Idiomas", "30", "1"},
                {"CER", "Cerrado", "5", "0"}, {"GRUPOLARGO", "Grupo largo", "1", "1"}});
        insert("CONTRATOS_TIPOS_SUBGRUPOS", {"ID_SUBGRUPO_CONT", "ID_GRUPO_CONT", "DESCRIPCION", "CANTIDAD_MAX", "ACTIVO"},
               {{"NAT", "DEP", "Natación", "40", "1"}, {"FUT", "DEP", "Fútbol", "22", "1"}, {"TEN", "DEP", "Tenis", "8", "0"},
                {"PIN", "ART", "Pintura", "10", "1"}, {"SIN", " ", "Sin grupo", "1", "1"}, {"LAR", "GRUPOLARGO", "Del largo", "1", "1"}});
    }
};

TEST_F(TypeGroups, OnlyActiveGroupsAreListedAndEachNewRowIsTraced) {
    // Starting from Artes, the five selections move to Deportes, Grupo largo, Idiomas, Artes and
    // Deportes again. The "o" typed on tab 2 leaves out Artes, and the full list on tab 3 shows
    // that the search stays with its own tab.
    Outcome r = run(SelectRecord,
                    "snapshot\nselect ?List 2\nselect ?List 3\nselect ?List 4\nselect ?List 1\nselect ?List 2\n"
                    "tab ?CurrentTab 2\ntype ?CONTG:DESCRIPCION:2 \"o\"\nsnapshot\n"
                    "tab ?CurrentTab 3\nsnapshot\npress ?Cancelar",
                    Contratos_Tipos_Grupos_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">Artes|Deportes|Grupo largo|Idiomas", ">Deportes|Grupo largo|Idiomas",
                                   ">Artes|Deportes|Grupo largo|Idiomas"}));
    int elijo = 0;
    for (const core::Json& t : scripted::of_kind(r.events, "trace"))
        if (t["text"].get<std::string>().rfind("Elijo ", 0) == 0) ++elijo;
    // A lower bound, because changing tabs may highlight further rows; the five selections are the
    // least that must be traced, a second visit to Deportes included.
    EXPECT_GE(elijo, 5);
    for (const char* line : {"Elijo Deportes", "Elijo Grupo largo", "Elijo Idiomas", "Elijo Artes"})
        EXPECT_TRUE(scripted::traced(r.events, line)) << line;
}

TEST_F(TypeGroups, TheGroupPickerAlwaysOpensOnItsFirstTab) {
    run(SelectRecord, "tab ?CurrentTab 3\npress ?Cancelar", Contratos_Tipos_Grupos_Elegir);
    Outcome r = run(SelectRecord, "snapshot\npress ?Cancelar", Contratos_Tipos_Grupos_Elegir);
    // Both 0 and 1 are accepted as the first tab. The contrast is with the type and sub-group
    // pickers, which would report the tab left before.
    EXPECT_LE(scripted::control(last_snapshot(r), "?CurrentTab")["tab"].get<int>(), 1);
}

TEST_F(TypeGroups, TheSubGroupPickerListsTheActiveSubGroupsOfTheCallersGroupOnly) {
    // "DEP" leaves out Tenis, which is inactive. Trailing blanks make no difference, and the empty
    // text finds the sub-group whose group is a blank. "GRUPOLARGOXYZ" is cut to "GRUPOLARGO" and
    // so finds "Del largo", while CER has no sub-groups.
    const struct {
        const char* group;
        const char* listed;
    } cases[] = {
        {"DEP", ">Fútbol|Natación"},
        {"DEP                 ", ">Fútbol|Natación"},   // padded to 20, as the mass selectors pass it
        {"", ">Sin grupo"},
        {"GRUPOLARGOXYZ", ">Del largo"},               // its first 10 characters
        {"CER", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // The group condition has to hold on all three tabs, so the same list is expected three
        // times. Going back to tab 1 keeps the remembered tab from reaching the next case.
        Outcome r = run(SelectRecord, "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\n"
                                      "tab ?CurrentTab 1\npress ?Cancelar",
                        [&] { Cont_Tipos_SubGrupos_ElegirFiltrado(c.group); });
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 1), (Shots{c.listed, c.listed, c.listed}));
        // Looks for the code as a quoted literal in the statements; a bound value leaves no such
        // text.
        EXPECT_EQ(sent("'DEP"), 0) << "the group is bound";
    }
}

TEST_F(TypeGroups, TheSubGroupPickerShowsTheRowsGroupAndRemembersItsTab) {
    Outcome r = run(SelectRecord, "type ?CONTSG:DESCRIPCION \"N\"\nsnapshot\ntab ?CurrentTab 3\npress ?Cancelar",
                    [] { Cont_Tipos_SubGrupos_ElegirFiltrado("DEP"); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), Shots{">Natación"});
    // The description comes from the group of the highlighted sub-group, Natación of DEP, and not
    // from the sub-group's own row.
    EXPECT_EQ(rt::clip(scripted::control(last_snapshot(r), "?CONTG:DESCRIPCION")["text"].get<std::string>()), "Deportes");
    Outcome again = run(SelectRecord, "snapshot\nselect ?List 1\npress \"&Elegir\"",
                        [] { Cont_Tipos_SubGrupos_ElegirFiltrado("DEP"); });
    EXPECT_EQ(scripted::control(last_snapshot(again), "?CurrentTab")["tab"], 3);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Row 1 is Fútbol again: the tab is carried over from the first run, but the "N" typed there
    // is not, or the row would be Natación.
    EXPECT_EQ(std::string(rt::clip(CONTSG.ID_SUBGRUPO_CONT.get().text())), "FUT");
}

}  // namespace
