/*
 * Drives two supplier pickers and the supplier-type picker from scripts over four seeded
 * suppliers. Each run returns its snapshots, which the tests compare as lists of one column, while
 * the closing request and the e-mail text are read from globals after the run.
 */
#include "products/pickers/suppliers.h"

#include <gtest/gtest.h>

#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// Suppliers 1 Acme (type 1), 2 Beta (inactive), 3 Delta (type 2), 4 Gamma (type 1).
class Suppliers : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("PROVEEDORES_TIPOS", {"ID_TIPO_PRO", "DESCRIPCION"}, {{"1", "Insumos"}, {"2", "Servicios"}});
        // Beta shares type 1 with Acme and Gamma, so its ACTIVO of 0 is what sets it apart from
        // them.
        insert("PROVEEDORES", {"ID_PROVEEDOR", "RAZON_SOCIAL", "NOMBRE_FANTASIA", "EMAIL", "ID_TIPO_PRO", "ACTIVO"},
               {{"1", "Acme SA", "Acme", "ventas@acme.com", "1", "1"},
                {"2", "Beta SRL", "Beta", "beta@beta.com", "1", "0"},
                {"3", "Delta SA", "Delta Insumos", "delta@delta.com", "2", "1"},
                {"4", "Gamma SA", "Gama", "", "1", "1"}});
    }
};

TEST_F(Suppliers, AnInactiveSupplierIsListedOnNoTab) {
    std::string script = "snapshot\n";
    for (int t = 2; t <= 9; ++t) script += "tab ?CurrentTab " + std::to_string(t) + "\nsnapshot\n";
    Outcome r = run(Proveedores_Elegir, SelectRecord, script + "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // A tab with no rows passes this check too, so the one after it pins down the opening tab's
    // rows.
    for (const std::string& shot : listed(r, 2)) EXPECT_EQ(shot.find("Beta"), std::string::npos) << shot;
    EXPECT_EQ(listed(r, 2).at(0), ">Acme SA|Delta SA|Gamma SA");
    // Read before the second run, which reports in the same global.
    EXPECT_EQ(GlobalResponse, RequestCancelled);

    Outcome two = run(Proveedores2_Elegir, SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Salir");
    ASSERT_EQ(two.failure, "");
    EXPECT_EQ(listed(two, 2), (Shots{">Acme SA|Delta SA|Gamma SA", ">Acme SA|Delta SA|Gamma SA"}));
}

TEST_F(Suppliers, TheTypeTabListsTheTypeChosenWithItsButtonAndTheContainsTabFinds) {
    Outcome r = run(Proveedores_Elegir, SelectRecord,
                    "tab ?CurrentTab 6\npress ?ELEGIRTIPO\nselect ?List 2\npress ?Elegir\nsnapshot\n"
                    "tab ?CurrentTab 2\ntype ?PROVE:RAZON_SOCIAL:2 \"ma\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // Row 2 of the type picker is Servicios, type 2, which only Delta has; of the active names
    // only Gamma SA contains "ma".
    EXPECT_EQ(listed(r, 2), (Shots{">Delta SA", ">Gamma SA"}));
    EXPECT_EQ(listed(r, 4).at(0), ">Servicios");
}

TEST_F(Suppliers, TheAddresseeTextFollowsTheHighlightedSupplier) {
    // Going back to Acme between two visits to Delta shows that the text is replaced: were it
    // added to, acme would still be found.
    Outcome r = run(Proveedores_Elegir, SelectRecord, "select ?List 2\nselect ?List 1\nselect ?List 2\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_NE(GLO.EMAIL.get().find("delta@delta.com"), std::string::npos) << GLO.EMAIL.get();
    EXPECT_EQ(GLO.EMAIL.get().find("acme"), std::string::npos) << GLO.EMAIL.get();
}

TEST_F(Suppliers, EveryTypeIsListedInTheTypePicker) {
    Outcome r = run(Proveedores_Tipos_Elegir, SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">Insumos|Servicios", ">Insumos|Servicios"}));
}

}  // namespace
