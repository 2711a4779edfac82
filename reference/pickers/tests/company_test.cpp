/*
 * Runs the company pickers against small tables and compares the listed rows with the expected
 * order and filter. One fixture serves sellers, plans, printers and ports, the other the carriers,
 * which are suppliers narrowed by a parameter. A script moves between tabs, types searches and
 * opens nested pickers, and each snapshot in it yields one entry of the result. Pickers reopen on
 * the tab they were last closed on, so a test that runs one twice has to allow for the earlier
 * run.
 */
#include "reference/pickers/company.h"

#include <gtest/gtest.h>

#include "core/services/parameters.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/personal.h"
#include "outside/runtime/text.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// Sellers V01 Ana, V02 Beto (inactive), V03 Carla, C01 Cobranzas; plans of C01 and V01.
class CompanyTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("VENDEDORES", {"ID_VENDEDOR", "DESCRIPCION", "ACTIVO"},
               {{"V01", "Ana", "1"}, {"V02", "Beto", "0"}, {"V03", "Carla", "1"}, {"C01", "Cobranzas", "1"}});
        insert("TAB_PLANOS", {"PLANO_NRO", "PLANO_MATRIZ", "ID_COBRADOR"},
               {{"P1", "M1", "C01"}, {"P2", "M1", "V01"}, {"P3", "M2", "C01"}});
        insert("TAB_IMPRESORAS", {"ID_IMPRESORA", "DESCRIPCION", "NOMBRE_FISICO"},
               {{"0", "Predeterminada", ""}, {"1", "Facturación", "HP1"}, {"2", "Depósito", "HP2"}});
        insert("TAB_PUERTOS", {"ID_PUERTO", "DESCRIPCION"}, {{"BUE", "Buenos Aires"}, {"ROS", "Rosario"}});
    }
};

// One script serves the three seller pickers. By name the active sellers are Ana, Carla, Cobranzas
// (V01, V03, C01); by code C01 moves to the front, and typing "V" then drops it. Beto (V02) is
// inactive and absent from all four lists.
TEST_F(CompanyTest, AnInactiveSellerIsNeverListedAndTheCodeTabFilters) {
    const struct {
        void (*picker)();
        const char* prefix;
        const char* close;
    } cases[] = {{Vendedores_Elegir, "VEN", "?Salir"}, {Vendedores2_Elegir, "VEN2", "?Salir"},
                 {Vendedores3_Elegir, "VEN3", "?Cancelar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        // The prefix builds the name of the code entry, for example ?VEN2:ID_VENDEDOR, and the
        // closing button differs as well, so both come from the case table.
        Outcome r = run(c.picker, SelectRecord,
                        std::string("snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\n") + "type ?" +
                            c.prefix + ":ID_VENDEDOR \"V\"\nsnapshot\npress " + c.close);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), (Shots{">V01|V03|C01", ">V01|V03|C01", ">C01|V01|V03", ">V01|V03"}));
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        for (const Json& e : of_kind(r.events, "sql"))
            EXPECT_EQ(e["text"].get<std::string>().find("UPPER("), std::string::npos) << "the search keeps case";
    }
}

// The button opens the seller picker inside the plan picker. Typing "Cob" or "Carla" leaves the
// wanted seller as row 1, so the selection does not depend on the full order. Cobranzas (C01) owns
// P1 and P3; Carla owns none, so her list is empty.
TEST_F(CompanyTest, TheCollectorTabListsThePlansOfTheCollectorChosenWithItsButton) {
    Outcome r = run(Tab_Planos_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\npress ?ELEGIRCOB\ntype ?VEN3:DESCRIPCION \"Cob\"\n"
                    "select ?List 1\npress \"&Elegir\"\nsnapshot\npress ?ELEGIRCOB\ntype ?VEN3:DESCRIPCION \"Carla\"\n"
                    "select ?List 1\npress \"&Elegir\"\nsnapshot\ntab ?CurrentTab 1\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // The second list follows whatever collector the view last left in the buffer.
    const Shots plans = listed(r, 0);
    // Five snapshots were taken; index 1, the collector tab before its button was pressed, is left
    // out because its content is not fixed by this test.
    EXPECT_EQ((Shots{plans.at(0), plans.at(2), plans.at(3), plans.at(4)}), (Shots{">P1|P2|P3", ">P1|P3", "", ">P1|P2|P3"}))
        << "Carla has no plans";
    // Column 3 shows the collector's name beside each plan, once for P1 and once for P3.
    EXPECT_EQ(listed(r, 3).at(2), ">Cobranzas|Cobranzas");
}

// Column 0 shows the code with three digits, so printer 2 appears as 002. The first two tabs sort
// by name (Depósito, Facturación, Predeterminada) and the third by code; 000 is missing from the
// first alone.
TEST_F(CompanyTest, PrinterZeroIsHiddenOnTheFirstTabOnly) {
    Outcome r = run(Tab_Impresoras_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{">002|001", ">002|001|000", ">000|001|002"}));
}

// The tab is stored under the procedure's own section. The first picker is closed on tab 2 and
// reopens there, while its twin must not open on 2.
TEST_F(CompanyTest, ThePortPickersRememberTheirTabsApart) {
    ASSERT_EQ(run(Tab_Puertos_Elegir, SelectRecord, "tab ?CurrentTab 2\npress ?Cancelar").failure, "");
    Outcome again = run(Tab_Puertos_Elegir, SelectRecord, "snapshot\npress ?Cancelar");
    Outcome twin = run(Tab_Puertos2_Elegir, SelectRecord, "snapshot\nselect ?List 2\npress \"&Elegir\"");
    EXPECT_EQ(control(of_kind(again.events, "snapshot").at(0), "?CurrentTab")["tab"], 2);
    EXPECT_LE(control(of_kind(twin.events, "snapshot").at(0), "?CurrentTab")["tab"].get<int>(), 1);
    // The twin leaves its choice in the TTP2 buffer. Row 2 by name is Rosario, and clip removes
    // the trailing blanks before the comparison.
    EXPECT_EQ(std::string(rt::clip(TTP2.ID_PUERTO)), "ROS");
    EXPECT_EQ(ini.Fetch("Tab_Puertos:Elegir", "UltimaSeleccionTabHoja?CurrentTab"), "2");
    EXPECT_EQ(ini.Fetch("Tab_Puertos2:Elegir", "UltimaSeleccionTabHoja?CurrentTab"), "1");
}

}  // namespace

namespace {

using namespace pickers_test;

// Carriers are suppliers of type 3: 1 Andes (Mendoza), 2 Pampa (Buenos Aires, inactive), 3 Plata
// (Buenos Aires, VAT RI); 4 Mercado is of type 1.
class CarriersTest : public PickersTest {
protected:
    // Province code 06 exists in both Argentina and Uruguay, and Charrúa sits in the Uruguayan
    // one. A filter on the province code without the country would therefore list one carrier too
    // many.
    void SetUp() override {
        PickersTest::SetUp();
        insert("TAB_PAISES", {"ID_PAIS", "DESCRIPCION"}, {{"ARG", "Argentina"}, {"URY", "Uruguay"}});
        insert("Tab_Provincias", {"ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"},
               {{"ARG", "06", "Buenos Aires"}, {"ARG", "50", "Mendoza"}, {"URY", "06", "Durazno"}});
        insert("IVA", {"ID_IVA", "DESCRIPCION"}, {{"RI", "Responsable Inscripto"}, {"MT", "Monotributista"}});
        insert("PROVEEDORES_TIPOS", {"ID_TIPO_PRO", "DESCRIPCION"}, {{"1", "Mercaderías"}, {"3", "Transportes"}});
        insert("PROVEEDORES", {"ID_PROVEEDOR", "RAZON_SOCIAL", "ID_PAIS", "ID_PROVINCIA", "ID_IVA", "CUIT", "ID_TIPO_PRO", "ACTIVO"},
               {{"1", "Andes", "ARG", "50", "MT", "30-1", "3", "1"}, {"2", "Pampa", "ARG", "06", "RI", "30-2", "3", "0"},
                {"3", "Plata", "ARG", "06", "RI", "30-3", "3", "1"}, {"4", "Mercado", "ARG", "06", "RI", "30-4", "1", "1"},
                {"5", "Charrúa", "URY", "06", "RI", "30-5", "3", "1"}});
    }
};

// "3.7" must give the same lists as "3". Pampa is left out as inactive and Mercado as type 1. By
// name the rest are Andes, Charrúa, Plata; by code (1, 3, 5) Andes, Plata, Charrúa.
TEST_F(CarriersTest, OnlyActiveSuppliersOfTheCarriersTypeAreListedAndAFractionIsCutOff) {
    for (const char* type : {"3", "3.7"}) {
        ASSERT_EQ(core::set_parameter("Transporte_Id", type), "");
        // Each round closes on tab 3, so the stored tab is put back to 1; otherwise the next
        // round's first snapshot would show the code order.
        ini.Update("Transportes:Elegir", "UltimaSeleccionTabHoja?CurrentTab", rt::Value(1LL));
        Outcome r = run(Transportes_Elegir, SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r), (Shots{">Andes|Charrúa|Plata", ">Andes|Plata|Charrúa"}));
    }
    // An empty parameter matches no supplier type, so the list is empty rather than unfiltered.
    ASSERT_EQ(core::set_parameter("Transporte_Id", ""), "");
    EXPECT_EQ(listed(run(Transportes_Elegir, SelectRecord, "snapshot\npress ?Cancelar")), Shots{""});
}

// Each tab applies its own filter on top of the type and active rules. Buenos Aires leaves Plata,
// since Pampa is inactive and Mercado is of another type. On the VAT picker's second tab row 1 is
// MT, and Andes is the one carrier with it.
TEST_F(CarriersTest, TheProvinceAndVatTabsFollowWhatTheirButtonsPick) {
    ASSERT_EQ(core::set_parameter("Transporte_Id", "3"), "");
    Outcome r = run(Transportes_Elegir, SelectRecord,
                    "tab ?CurrentTab 4\npress ?ElegirProvincia\ntype ?PROV:DESCRIPCION \"Buenos\"\nselect ?List 1\n"
                    "press \"&Elegir\"\nsnapshot\ntab ?CurrentTab 5\npress ?ElegirIva\ntab ?CurrentTab 2\nselect ?List 1\n"
                    "press \"&Elegir\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // Buenos Aires of Argentina only, not Uruguay's province of the same code.
    EXPECT_EQ(listed(r), (Shots{">Plata", ">Andes"}));
    EXPECT_EQ(control(of_kind(r.events, "snapshot").at(0), "?PROV:DESCRIPCION")["text"], "Buenos Aires");
}

}  // namespace
