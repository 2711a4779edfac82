/*
 * Drives the choice of the working branch through scripted windows, both as the start-up step on a
 * thread of its own and as a picker called directly. The fixture fills branches, units and users
 * and resets the globals. A test then sets the parameter, the settings entry or the current user,
 * and runs a script. Results are read from four places: the event trace, the GLO globals, the
 * settings file and the notices waiting for thread 1. Notices add up until they are drained, so a
 * test that counts them depends on the queue being empty when its run begins.
 */
#include "reference/pickers/branch.h"

#include <gtest/gtest.h>

#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/kits/security.h"
#include "outside/runtime/events.h"
#include "outside/runtime/ini.h"
#include "outside/runtime/thread.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// Branches 1 Central (unit U1), 2 Norte (U2, no fiscal printer), 3 Sur (U1, inactive); units U1
// and U2; user 7's fixed branch is 2, user 8 has none, user 9's is a branch that does not exist.
class WorkingBranchTest : public PickersTest {
protected:
    // The base fixture goes first, then the rows, then the globals. The globals start at values a
    // choice would visibly change: the period is 55, so a reset to 0 shows, and the fiscal flag is
    // 0, so the 1 of branch 3 shows.
    void SetUp() override {
        PickersTest::SetUp();
        ASSERT_EQ(rt::thread_number(), 1) << "the notices go to this thread";
        insert("Empresas_Suc", {"ID_SUCURSAL", "SUCURSAL_NRO", "DESCRIPCION", "ACTIVO", "FLAG_IMP_FISCAL", "ID_UNID_NEGOCIO"},
               {{"1", "101", "Central", "1", "1", "U1"}, {"2", "102", "Norte", "1", "0", "U2"}, {"3", "103", "Sur", "0", "1", "U1"}});
        insert("EMPRESAS_UNID_NEGOCIOS", {"ID_UNID_NEGOCIO", "DESCRIPCION", "ID_UNID_NEGOCIO_INC"},
               {{"U1", "Unidad uno", ""}, {"U2", "Unidad dos", "'U1'"}});
        insert("SEG_USUARIOS", {"USERNO", "LOGIN", "ACTIVO", "ID_SUCURSAL"},
               {{"7", "ana", "1", "2"}, {"8", "beto", "1", "0"}, {"9", "ciro", "1", "44"}});
        GLO.ID_SUCURSAL = 0;
        GLO.FLAG_IMP_FISCAL = 0;
        GLO.ID_UNID_NEGOCIO = "U1";
        GLO.ID_UNID_NEGOCIO_INC = "";
        GLO.ID_PERIODO_CAJA = 55;
        remember("0");
        // Last on purpose: it throws away whatever is already queued, so a test's first count
        // covers its own run only.
        drain();
    }

    // "1" turns remembering on and "0" turns it off. A failed ASSERT here returns from this helper
    // only; the test that called it goes on, marked as failed.
    static void remember(const char* value) { ASSERT_EQ(core::set_parameter("Recordar_Suc", value), ""); }
    static rt::IniFile settings() { return rt::IniFile(rt::window_settings_path()); }
    // Notices thread 1 got since the last call.
    static int drain() {
        // Empties the whole queue but counts Notify events alone. Other events are taken and
        // dropped, so a second call straight after returns 0.
        int n = 0;
        while (auto p = rt::take_posted())
            if (p->event == rt::event::Notify) ++n;
        return n;
    }
    // The start-up choice on a thread of its own, as the host runs it.
    static Outcome start_up(std::string_view script) {
        return PickersTest::run([] { rt::start(SUC_ELEGIR_GLOBAL); }, 0, script);
    }
    // Counts "open" events: 0 means the branch was settled without showing a window, 2 that the
    // window was shown a second time.
    static int opened(const Outcome& r) { return static_cast<int>(of_kind(r.events, "open").size()); }
};

// Branch 3 is in unit U1, already the working unit, so the period stays at 55. The fiscal flag
// goes from 0 to the 1 in the branch's row, and one notice is still posted.
TEST_F(WorkingBranchTest, ARememberedBranchIsTakenWithoutAWindowWhenTheUserMayWorkInIt) {
    remember("1");
    settings().put("Seteos_Pc", "Sucursal_Ult", "3");
    // The empty script has no step that could answer a window, so the run has to finish by itself.
    Outcome r = start_up("");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(opened(r), 0);
    EXPECT_TRUE(scripted::traced(r.events, "Leyo sucursarl 3"));
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 3) << "inactive, but it exists";
    EXPECT_EQ(GLO.FLAG_IMP_FISCAL.get(), 1);
    EXPECT_EQ(GLO.ID_PERIODO_CAJA.get(), 55) << "the unit is not touched";
    EXPECT_EQ(drain(), 1);
}

// The settings file says 3, but user 7 is fixed to branch 2. The remembered value is passed over,
// the window opens with Norte as its single row, and picking it overwrites the 3 in the file with
// 2.
TEST_F(WorkingBranchTest, ARememberedBranchThatIsNotTheUsersFixedOneIsNotTaken) {
    remember("1");
    settings().put("Seteos_Pc", "Sucursal_Ult", "3");
    SSEC::set_current_user(7);
    Outcome r = start_up("snapshot\nselect ?List 1\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), Shots{">Norte"}) << "the user's own branch alone";
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 2);
    EXPECT_EQ(settings().get("Seteos_Pc", "Sucursal_Ult"), "2");
}

TEST_F(WorkingBranchTest, WithoutARememberedBranchTheUserPicksAndTheChoiceIsRemembered) {
    remember("1");
    Outcome r = start_up("snapshot\nselect ?List 1\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    // With no entry in the settings file the value reads as 0, which counts as nothing remembered.
    // The trace text is matched exactly as the program spells it.
    EXPECT_TRUE(scripted::traced(r.events, "Leyo sucursarl 0"));
    EXPECT_EQ(listed(r), Shots{">Central|Norte"}) << "active branches on the first tab";
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 1);
    EXPECT_EQ(settings().get("Seteos_Pc", "Sucursal_Ult"), "1");
    EXPECT_EQ(drain(), 1) << "the unit is the working one already: the picker tells no one";

    // The next start takes it.
    Outcome again = start_up("");
    EXPECT_EQ(opened(again), 0);
    EXPECT_TRUE(scripted::traced(again.events, "Leyo sucursarl 1"));
}

// Cancel gives one beep and one message; "Aceptar" dismisses the message and the window opens
// again, hence two opens. In the second window the fourth tab lists 1, 2 and 3 by code, so row 3
// is Sur.
TEST_F(WorkingBranchTest, CancellingAtStartBeepsAsksAgainAndOnlyAChoiceEndsIt) {
    Outcome r = start_up("press ?Cancelar\nanswer \"Aceptar\"\ntab ?CurrentTab 4\nselect ?List 3\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(scripted::traced(r.events, "No se recuerda sucursal"));
    EXPECT_EQ(of_kind(r.events, "beep").size(), 1u);
    EXPECT_EQ(messages(r), Shots{"Debe elegir una sucursal / punto de venta."});
    EXPECT_EQ(opened(r), 2);
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 3) << "the code tab lists inactive branches too";
    EXPECT_EQ(settings().get("Seteos_Pc", "Sucursal_Ult"), "") << "nothing remembered without the parameter";
}

// Two runs on a shrinking table. With one row left, that branch is taken even though it is
// inactive; with none, a message ends the run.
TEST_F(WorkingBranchTest, TheOnlyBranchIsTakenAndAnEmptyTableEndsWithAMessage) {
    execute("DELETE FROM Empresas_Suc WHERE ID_SUCURSAL <> 3");
    remember("1");
    Outcome one = start_up("");
    ASSERT_EQ(one.failure, "");
    EXPECT_EQ(opened(one), 0);
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 3);
    // The single branch is taken without being written to the settings file, although remembering
    // is on.
    EXPECT_EQ(settings().get("Seteos_Pc", "Sucursal_Ult"), "");
    EXPECT_EQ(drain(), 1);

    // The global still holds 3 from the first half, which is what lets the check below show that
    // an empty table leaves it alone.
    execute("DELETE FROM Empresas_Suc");
    remember("0");
    Outcome none = start_up("");
    ASSERT_EQ(none.failure, "");
    EXPECT_EQ(messages(none), Shots{"No hay ninguna sucursal / punto de venta cargada."});
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 3) << "no branch chosen: the global keeps its value";
    // Thread 1 gets its notice even when the run ends with no branch.
    EXPECT_EQ(drain(), 1);
}

// User 9's fixed branch is 44, which matches no row, so the list is empty although the table has
// branches. Cancelling here ends with a different message; asking again could not succeed.
TEST_F(WorkingBranchTest, APickerWithNothingToOfferEndsTheChoiceInsteadOfLooping) {
    SSEC::set_current_user(9);
    Outcome r = start_up("snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), Shots{""});
    EXPECT_EQ(messages(r), Shots{"No hay ninguna sucursal / punto de venta que pueda elegir."});
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 0);
}

// The order of the cases matters. Central comes first, while U1 is still the working unit, so
// nothing changes; Norte then switches to U2. The other way round, Central would also be a change
// of unit, and its expected period of 55 and zero notices would not hold.
TEST_F(WorkingBranchTest, ABranchOfAnotherUnitMakesItTheWorkingUnit) {
    const struct {
        const char* why;
        int row;                  // on the code tab: 1 Central, 2 Norte
        const char* unit, *included;
        int period, notices;
    } cases[] = {
        {"same unit", 1, "U1", "", 55, 0},
        {"another unit", 2, "U2", "'U1'", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Set again for each case, so the 0 that a change of unit writes cannot carry over into
        // the next one.
        GLO.ID_PERIODO_CAJA = 55;
        Outcome r = run(Empresas_Suc_Elegir, SelectRecord,
                        "tab ?CurrentTab 4\nselect ?List " + std::to_string(c.row) + "\npress \"&Elegir\"");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        // The row number doubles as the branch id, because the code tab lists ids 1, 2 and 3 in
        // that order.
        EXPECT_EQ(GLO.ID_SUCURSAL.get(), c.row);
        EXPECT_EQ(GLO.ID_UNID_NEGOCIO.get(), c.unit);
        EXPECT_EQ(GLO.ID_UNID_NEGOCIO_INC.get(), c.included);
        EXPECT_EQ(GLO.ID_PERIODO_CAJA.get(), c.period);
        EXPECT_EQ(drain(), c.notices);
        EXPECT_TRUE(scripted::traced(r.events, "APP: MOLTRA.APP. Proc: Empresas_Suc:Elegir. Embed: Elegir(Accepted). "
                                               "Ingreso a Procedimiento"));
    }
}

// No unit row exists for U9. The branch itself is still taken, while the unit and the period keep
// their values, one message appears and no notice is posted: the unit's globals change together or
// not at all.
TEST_F(WorkingBranchTest, ABranchWhoseUnitCannotBeReadChangesNoneOfTheUnitsGlobals) {
    execute("UPDATE Empresas_Suc SET ID_UNID_NEGOCIO = 'U9' WHERE ID_SUCURSAL = 2");
    Outcome r = run(Empresas_Suc_Elegir, SelectRecord, "tab ?CurrentTab 4\nselect ?List 2\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 2);
    EXPECT_EQ(GLO.ID_UNID_NEGOCIO.get(), "U1");
    EXPECT_EQ(GLO.ID_PERIODO_CAJA.get(), 55);
    EXPECT_EQ(messages(r).size(), 1u);
    EXPECT_EQ(drain(), 0);
}

// User 7's fixed branch applies to all four tabs. User 8 has 0 there, which means no restriction:
// the first list shows the active branches and the third tab adds inactive Sur.
TEST_F(WorkingBranchTest, AUserWithAFixedBranchSeesItAloneOnEveryTab) {
    SSEC::set_current_user(7);
    Outcome r = run(Empresas_Suc_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\n"
                    "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), (Shots{">Norte", ">Norte", ">Norte", ">Norte"}));
    SSEC::set_current_user(8);
    Outcome all = run(Empresas_Suc_Elegir, SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
    EXPECT_EQ(listed(all), (Shots{">Central|Norte", ">Central|Norte|Sur"}));
    EXPECT_EQ(GlobalResponse, RequestCancelled);
}

}  // namespace
