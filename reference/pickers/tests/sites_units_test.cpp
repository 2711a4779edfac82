/*
 * Opens the site, sector and business unit pickers under a script and checks which rows each tab
 * lists and what a choice leaves behind. The fixtures insert the rows, run drives one picker with
 * a request and a script, and listed turns each snapshot into a string of one column, with >
 * before the highlighted row and | between rows. Columns count from 0. Record buffers, the GLO
 * settings and the current user are globals that outlive a run, so a test sets those it depends on
 * before opening the picker.
 */
#include <gtest/gtest.h>

#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/kits/security.h"
#include "outside/runtime/text.h"
#include "reference/pickers/sites.h"
#include "reference/pickers/tests/pickers_fixture.h"
#include "reference/pickers/units.h"

namespace {

using namespace pickers_test;

// Sites 0, 1 Central, 2 Norte, 3 Cerrada (inactive); sectors 0 (site 1), 1 Caja (1), 2 Salón (1),
// 3 Depósito (3).
class SitesTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        // Site 0 is active on purpose: its absence from the lists must then come from its number,
        // while site 3 is absent for being inactive.
        insert("EMPRESAS_SEDES", {"ID_SEDE", "SEDE_NRO", "DESCRIPCION", "ACTIVO"},
               {{"0", "0", "Ninguna", "1"}, {"1", "10", "Central", "1"}, {"2", "20", "Norte", "1"}, {"3", "30", "Cerrada", "0"}});
        insert("EMPRESAS_SEDES_SECTORES", {"ID_SECTOR", "ID_SEDE", "DESCRIPCION"},
               {{"0", "1", "Sin sector"}, {"1", "1", "Caja"}, {"2", "1", "Salón"}, {"3", "3", "Depósito"}});
    }
};

TEST_F(SitesTest, SiteZeroAndInactiveSitesAreNeverListed) {
    Outcome r = run(Empresas_Sedes_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\n"
                    "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 2), (Shots{">Central|Norte", ">Central|Norte", ">Central|Norte", ">Central|Norte"}));
}

TEST_F(SitesTest, SectorZeroIsHiddenOnTheFirstTabAndPlusSearchesWithItsText) {
    Outcome r = run(Sede_Secotres_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\n"
                    "tab ?CurrentTab 1\ntype ?ESS:DESCRIPCION \"S\"\nsnapshot\ntab ?CurrentTab 2\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // The first tab leaves out sector 0, the second adds it, and the third lists by sector number,
    // 0 to 3. The S typed on the first tab still applies on the second, where Sin sector joins
    // Salón; Depósito, with a small s inside, appears on neither.
    EXPECT_EQ(listed(r, 2), (Shots{">Caja|Depósito|Salón", ">Caja|Depósito|Salón|Sin sector",
                                   ">Sin sector|Caja|Salón|Depósito", ">Salón", ">Salón|Sin sector"}));
}

TEST_F(SitesTest, TheSiteTabListsTheSectorsOfTheSiteChosenWithItsButtonInactiveOnesToo) {
    // The site picker lists active sites only, so site 3 must be active before the script can
    // choose it. It is then the third row of that picker's tab 4.
    execute("UPDATE EMPRESAS_SEDES SET ACTIVO = 1 WHERE ID_SEDE = 3");
    // The script drives two windows: after "press ?ElegirSede" the commands go to the site picker
    // until Elegir or Cancelar closes it, and then to the sector picker again.
    Outcome r = run(Empresas_Sedes_Sectores_Elegir, SelectRecord,
                    "tab ?CurrentTab 4\npress ?ElegirSede\ntab ?CurrentTab 4\nselect ?List 3\npress \"&Elegir\"\n"
                    "snapshot\npress ?ElegirSede\npress ?Cancelar\nsnapshot\ntab ?CurrentTab 1\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">Depósito", ">Depósito", ">Caja|Depósito|Salón|Sin sector"}))
        << "a cancelled site picker leaves the range as it was";
    // The last snapshot lists all four sectors by description, so the site names follow that
    // order: Caja Central, Depósito Cerrada, Salón Central, Sin sector Central.
    EXPECT_EQ(listed(r, 3).back(), ">Central|Cerrada|Central|Central");
}

// Units U1, U2, U3; user 7 may use U2 only.
class UnitsTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("EMPRESAS_UNID_NEGOCIOS", {"ID_UNID_NEGOCIO", "DESCRIPCION", "ID_UNID_NEGOCIO_INC"},
               {{"U1", "Uno", ""}, {"U2", "Dos", "'U1','U3'"}, {"U3", "Tres", ""}});
        insert("Seg_Usuarios_UN", {"ID_USUARIO", "ID_UNID_NEGOCIO"}, {{"7", "U2"}});
        GLO.ID_UNID_NEGOCIO = "U1";
        GLO.ID_UNID_NEGOCIO_INC = "";
        // Any value but 0 would do: the tests need to tell a period that was reset to 0 from one
        // that was left alone.
        GLO.ID_PERIODO_CAJA = 9;
    }
};

TEST_F(UnitsTest, AUserWithAssignedUnitsSeesOnlyThoseInBothPickers) {
    // User 8 has no row in Seg_Usuarios_UN and sees all the units: having no assignment means no
    // limit, not an empty list.
    for (void (*picker)() : {Emp_Unid_Negocios_Elegir, Emp_Unid_Negocios_Elegir_NoMdi}) {
        SSEC::set_current_user(7);
        Outcome mine = run(picker, SelectRecord, "snapshot\npress ?Cancelar");
        SSEC::set_current_user(8);
        Outcome all = run(picker, SelectRecord, "snapshot\npress ?Cancelar");
        EXPECT_EQ(listed(mine), Shots{">Dos"});
        EXPECT_EQ(listed(all), Shots{">Dos|Tres|Uno"});
    }
}

TEST_F(UnitsTest, TheChosenUnitIsTheWorkingOneWithANewCashPeriodEvenWhenItWasAlready) {
    // Units are listed by description (Dos, Tres, Uno), so row 3 is U1, already the working unit,
    // and row 1 is U2, which brings its list of included units with it.
    for (auto [row, unit, included] : {std::tuple{3, "U1", ""}, {1, "U2", "'U1','U3'"}}) {
        // The pass before left the period at 0; without this line the second pass would succeed
        // even if nothing were reset.
        GLO.ID_PERIODO_CAJA = 9;
        Outcome r = run(Emp_Unid_Negocios_Elegir, SelectRecord, "select ?List " + std::to_string(row) + "\npress \"&Elegir\"");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GLO.ID_UNID_NEGOCIO.get(), unit);
        EXPECT_EQ(GLO.ID_UNID_NEGOCIO_INC.get(), included);
        EXPECT_EQ(GLO.ID_PERIODO_CAJA.get(), 0);
    }
}

TEST_F(UnitsTest, PickingARecordsUnitLeavesTheWorkingUnitAlone) {
    Outcome r = run(pickers::pick_unit_for_record, SelectRecord, "select ?List 1\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(rt::clip(UN.ID_UNID_NEGOCIO)), "U2");
    // The choice went to the UN buffer alone. The working unit and its period keep the values from
    // SetUp, unlike a choice in Emp_Unid_Negocios_Elegir, which sets the period to 0.
    EXPECT_EQ(GLO.ID_UNID_NEGOCIO.get(), "U1");
    EXPECT_EQ(GLO.ID_PERIODO_CAJA.get(), 9);
}

TEST_F(UnitsTest, ARightsCountThatFailsIsShownAndHidesEveryUnit) {
    execute("DROP TABLE Seg_Usuarios_UN");
    // User 8 has no assignments and would normally see every unit, so the empty list below is due
    // to the failed count and not to the user's rights.
    SSEC::set_current_user(8);
    Outcome r = run(Emp_Unid_Negocios_Elegir, SelectRecord, "snapshot\npress ?Cancelar");
    // Comes before the first assertion because a failed ASSERT leaves the test at once and would
    // skip it.
    datos::create_schema(db.connection());   // the table again, empty
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), Shots{""});
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_NE(messages(r)[0].find("No se pudieron leer las unidades de negocio"), std::string::npos);
}

}  // namespace
