/*
 * Drives the lookup windows for teachers, contract type groups, time units and resources with
 * scripts of user steps, against rows that the fixtures insert. run() opens a picker and plays the
 * script, and the Outcome it returns holds the events from which listed() takes one string per
 * snapshot for the column asked, cells joined by "|" and empty for an empty list. What was chosen
 * is read afterwards from global record buffers such as EMPL, CONTG and TUNIT, and how the window
 * closed from GlobalResponse. Buffers and parameters that a picker reads on opening have to be set
 * before run().
 */
#include "contracts/lookup_pickers.h"
#include "contracts/pickers.h"

#include <gtest/gtest.h>

#include "contracts/tests/contracts_fixture.h"
#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/staff.h"
#include "outside/runtime/text.h"

namespace {

using scripted::Outcome;

// Copies the clipped text into a string of its own, so a padded field compares equal to a plain
// literal such as "DEP".
std::string text_of(const datos::Field& f) { return std::string(rt::clip(f.get().text())); }

// ---- Teachers ----

class Teachers : public ContractsTest {
protected:
    // The four employees differ in the columns under test: types 1, 1, 2, 3 for the filter and
    // branches 1, 2, 1, 2 for the branch tab. Pablo has no document type, which must leave his
    // cell empty and not drop his row.
    void SetUp() override {
        ContractsTest::SetUp();
        insert("Empresas_Suc", {"ID_SUCURSAL", "SUCURSAL_NRO", "DESCRIPCION", "ACTIVO", "ID_UNID_NEGOCIO"},
               {{"1", "1", "Centro", "1", "U1"}, {"2", "2", "Norte", "1", "U2"}});
        insert("EMPRESAS_UNID_NEGOCIOS", {"ID_UNID_NEGOCIO", "DESCRIPCION"}, {{"U1", "Uno"}, {"U2", "Dos"}});
        insert("EMPLEADOS_ESTADOS", {"ID_ESTADO", "DESCRIPCION"}, {{"1", "Activo"}, {"2", "Licencia"}});
        insert("DOCUMENTOS_TIPOS", {"ID_TIPO_DOC", "DESCRIPCION"}, {{"96", "DNI"}});
        insert("EMPLEADOS", {"ID_EMPLEADO", "APELLIDO_NOMBRE", "CUIL", "ID_TIPO_DOC", "DOCUMENTO_NRO", "ID_ESTADO",
                             "ID_SUCURSAL", "ID_TIPO_EMPLEADO"},
               {{"1", "Álvarez, Laura", "27234567894", "96", "23456789", "1", "1", "1"},
                {"2", "Benítez, Martín", "20301234565", "96", "30123456", "2", "2", "1"},
                {"3", "Castro, Julieta", "27287654320", "96", "28765432", "1", "1", "2"},
                {"4", "Domínguez, Pablo", "20254321098", "", "0", "1", "2", "3"}});
    }
    // Stores the parameter before the window opens, because the picker reads its filter from
    // there. The empty string expected from set_parameter means the value was stored; a refusal
    // would otherwise show up later as a wrong list.
    static Outcome with_filter(const char* filter, const std::string& script) {
        EXPECT_EQ(core::set_parameter("Filtro_Profesores", filter), "");
        return run(SelectRecord, script, Profesores_Elegir);
    }
};

TEST_F(Teachers, TheParameterListsOnlyTheTypesItNamesEachBound) {
    // The empty filter lists all four types of employee. "(1)" keeps Laura and Martín, "(1, 3)  "
    // adds Pablo of type 3 and shows that inner and trailing blanks are accepted, and "(9)" is a
    // well-formed list that matches nobody, so it gives an empty list without a message.
    const struct {
        const char* filter;
        const char* listed;
    } cases[] = {
        {"", ">Álvarez, Laura|Benítez, Martín|Castro, Julieta|Domínguez, Pablo"},
        {"(1)", ">Álvarez, Laura|Benítez, Martín"},
        {"(1, 3)  ", ">Álvarez, Laura|Benítez, Martín|Domínguez, Pablo"},
        {"(9)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        Outcome r = with_filter(c.filter, "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 1), Shots{c.listed});
        // The statement text must not contain the ids themselves; if they were pasted in, "(1)"
        // and "(1, 3)" would both leave "IN (1" in the log.
        EXPECT_EQ(sent("IN (1"), 0) << "the ids are bound";
        EXPECT_TRUE(messages(r).empty());
    }
}

TEST_F(Teachers, AParameterThatIsNotAListOfTypesIsSaidAndListsNobody) {
    // The value starts as a valid list and goes on with other text. The whole value has to be
    // rejected: falling back to the valid part would list two people, and dropping the filter
    // would list four.
    Outcome r = with_filter("(1) OR 1=1", "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), Shots{""});
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_NE(messages(r)[0].find("Filtro_Profesores"), std::string::npos);
}

TEST_F(Teachers, TheRowShowsStateAndDocumentTypeAndTheBranchTabFollowsTheChosenBranch) {
    // Both start at branch 1, so the first view of the branch tab has a known content and the
    // later change to 2 can be told from the starting value.
    GLO.ID_SUCURSAL = 1;
    SUC.ID_SUCURSAL = 1;
    // The branch picker opens inside the teacher picker and the script runs through both. The
    // first "select ?List 2" and "&Elegir" choose Norte in the branch window; the second pair acts
    // on the teacher list, by then limited to Norte.
    Outcome r = with_filter("", "snapshot\ntab ?CurrentTab 2\nsnapshot\npress ?ElegirSucursal\nselect ?List 2\n"
                                "press \"&Elegir\"\nsnapshot\nselect ?List 2\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    // The fourth cell is empty for Pablo, so the string ends in a bare separator.
    EXPECT_EQ(listed(r, 4)[0], ">DNI|DNI|DNI|");
    EXPECT_EQ(listed(r, 6)[0], ">Activo|Licencia|Activo|Activo");
    EXPECT_EQ(listed(r, 1)[1], ">Álvarez, Laura|Castro, Julieta") << "the branch the buffer holds";
    EXPECT_EQ(listed(r, 1)[2], ">Benítez, Martín|Domínguez, Pablo");
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 2) << "the chosen branch is the working branch";
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Row 2 of the Norte list is Pablo, id 4. Row 2 of the full list would be Martín, id 2, so
    // this also shows that the row is counted in the filtered list.
    EXPECT_EQ(EMPL.ID_EMPLEADO.get().integer(), 4);
}

// ---- The groups of one contract type ----

class TypeGroupsOfAType : public ContractsTest {
protected:
    // Type 1 has two active groups and the inactive CER, type 2 has one active group. Cerrado in a
    // list of type 1 would mean the active condition was lost, Idiomas there that the type
    // condition was.
    void SetUp() override {
        ContractsTest::SetUp();
        insert("Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO"}, {{"1", "Cuota", "1"}, {"2", "Curso", "1"}});
        insert("CONTRATOS_TIPOS_GRUPOS", {"ID_GRUPO_CONT", "DESCRIPCION", "CANTIDAD_MAX", "ACTIVO", "ID_TIPO_CON"},
               {{"DEP", "Deportes", "100", "1", "1"}, {"ART", "Artes", "20", "1", "1"}, {"CER", "Cerrado", "5", "0", "1"},
                {"IDI", "Idiomas", "30", "1", "2"}});
    }
};

TEST_F(TypeGroupsOfAType, OnlyTheActiveGroupsOfTheTypeAreListedUnderItsDescription) {
    const struct {
        std::int16_t type;
        const char* listed;
        const char* shown;
    } cases[] = {{1, ">Artes|Deportes", "Cuota"}, {2, ">Idiomas", "Curso"}, {3, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Every listed description contains an "s", so the search on tab 2 must return the same
        // rows as tab 1. The script goes back to tab 1 before leaving because this picker reopens
        // on the tab last used, and the next case takes its first snapshot without choosing one.
        Outcome r = run(SelectRecord, "snapshot\ntab ?CurrentTab 2\ntype ?CONTG:DESCRIPCION:2 \"s\"\nsnapshot\ntab ?CurrentTab 1\npress ?Salir",
                        [&] { Cont_Tipos_Grupos_ElegirFiltrado(c.type); });
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 1), (Shots{c.listed, c.listed}));
        // For the missing type there is no description to compare, so the check is skipped.
        if (*c.shown) {
            EXPECT_EQ(std::string(rt::clip(scripted::control(scripted::of_kind(r.events, "snapshot")[0], "?CONTIP:DESCRIPCION")["text"].get<std::string>())), c.shown);
        }
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
}

TEST_F(TypeGroupsOfAType, ReopeningShowsTheTabLastUsedAndTheChoiceStaysInTheBuffer) {
    // This run is there just to leave tab 3 behind; its outcome is not looked at.
    run(SelectRecord, "tab ?CurrentTab 3\npress ?Salir", [] { Cont_Tipos_Grupos_ElegirFiltrado(1); });
    Outcome r = run(SelectRecord, "snapshot\nselect ?List 2\npress \"&Elegir\"", [] { Cont_Tipos_Grupos_ElegirFiltrado(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::control(last_snapshot(r), "?CurrentTab")["tab"].get<int>(), 3);
    // Column 0 holds the codes. Row 2 is DEP, which is the value the buffer must hold after the
    // choice.
    EXPECT_EQ(listed(r, 0), Shots{">ART|DEP"});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(text_of(CONTG.ID_GRUPO_CONT), "DEP");
}

// ---- Time units and resources ----

TEST_F(ContractsTest, TimeUnitsHaveOneListSearchedAnywhereInTheDescription) {
    // The three units differ in days, type and quantity, so the columns and the buffer can each be
    // tied to one row.
    insert("TAB_UNI_TIEMPO", {"ID_TIEMPO", "DESCRIPCION", "CANTIDAD_DIAS", "TIPO", "CANTIDAD"},
           {{"MES", "Mensual", "30", "M", "1"}, {"BIM", "Bimestral", "60", "M", "2"}, {"ANU", "Anual", "365", "A", "1"}});
    // "str" stands in the middle of "Bimestral" and in neither of the others, so a search by first
    // letters would find nothing. The search leaves one row, hence row 1 is Bimestral and its
    // CANTIDAD of 2 is expected below.
    Outcome r = run(SelectRecord, "snapshot\ntype ?TUNIT:DESCRIPCION \"str\"\nsnapshot\nselect ?List 1\npress \"&Elegir\"",
                    Tab_Uni_Tiempo_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">Anual|Bimestral|Mensual", ">Bimestral"}));
    EXPECT_EQ(listed(r, 3)[0], ">A|M|M");
    // A null control means the window has no tab sheet at all, unlike the other pickers tested
    // here.
    EXPECT_TRUE(scripted::control(last_snapshot(r), "?CurrentTab").is_null());
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(TUNIT.CANTIDAD.get().integer(), 2);
}

TEST_F(ContractsTest, TheSectorTabOfResourcesListsTheSectorLastChosen) {
    insert("EMPRESAS_SEDES_SECTORES", {"ID_SECTOR", "ID_SEDE", "DESCRIPCION"}, {{"1", "1", "Recepción"}, {"2", "1", "Salón"}});
    insert("EMPRESAS_SEDES_SEC_RECURSOS", {"ID_RECURSO", "ID_SECTOR", "DESCRIPCION"},
           {{"1", "2", "Escenario"}, {"2", "2", "Equipo de sonido"}, {"3", "1", "Mostrador"}});
    // Empties the sector buffer, so a sector left there by earlier code cannot decide what tab 4
    // shows.
    ESS.clear();
    // Sectors are listed as Recepción, Salón. Choosing row 1 leaves Mostrador on tab 4, choosing
    // row 2 replaces it with the two resources of Salón. The last step searches "so" on tab 2,
    // which "Equipo de sonido" alone contains.
    Outcome r = run(SelectRecord, "snapshot\ntab ?CurrentTab 4\npress ?ElegirunSector\nselect ?List 1\npress \"&Elegir\"\n"
                                  "snapshot\npress ?ElegirunSector\nselect ?List 2\n"
                                  "press \"&Elegir\"\nsnapshot\ntab ?CurrentTab 2\ntype ?ESSR:DESCRIPCION:2 \"so\"\nsnapshot\n"
                                  "press ?Cancelar",
                    Recursos_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">Equipo de sonido|Escenario|Mostrador", ">Mostrador", ">Equipo de sonido|Escenario", ">Equipo de sonido"}));
    // Column 2 is the sector's name looked up for each resource: the first two rows belong to
    // sector 2, Mostrador to sector 1.
    EXPECT_EQ(listed(r, 2)[0], ">Salón|Salón|Recepción");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
}

}  // namespace
