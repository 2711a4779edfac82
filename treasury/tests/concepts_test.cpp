// The concept pickers.
#include "treasury/pickers/concepts.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/tables/treasury.h"
#include "treasury/tests/treasury_fixture.h"

namespace {

class ConceptPickers : public TreasuryTest {
protected:
    void SetUp() override {
        TreasuryTest::SetUp();
        insert("CONCEPTOS", {"ID_CONCEPTO", "DESCRIPCION", "ACTIVO", "ID_CTA_CONTABLE"},
               {{"0", "Cero", "1", "0"}, {"1", "Caja", "1", "411"}, {"2", "Bancos", "0", "0"}, {"70000", "Grande", "1", "0"}});
        insert("PLAN_CTAS_CUENTAS_CONTABLES", {"ID_CTA_CONTABLE", "ID_ALIAS", "DESCRIPCION"}, {{"5", "411", "Caja General"}});
    }
};

TEST_F(ConceptPickers, ThePickersListTheirConceptsAndNameTheLedgerAccount) {
    const scripted::Outcome r =
        scripted::run(SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\npress ?Cancelar", Conceptos_Elegir);
    ASSERT_EQ(r.failure, "");
    // Id 0 is listed while active; the inactive one only on the last tab.
    EXPECT_EQ(unmarked(listed(r, 1)), (Shots{"Caja|Cero|Grande", "Cero|Caja|Grande", "Bancos|Caja|Cero|Grande"}));
    EXPECT_EQ(unmarked(listed(r, 3)).at(0), "CajaGeneral||");
    const scripted::Outcome parents = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", Conceptos2_Elegir);
    EXPECT_EQ(unmarked(listed(parents, 1)), Shots{"Bancos|Caja|Grande"}) << "never 0, inactive ones too";
}

TEST_F(ConceptPickers, TheChoiceLeavesTheLow16BitsOfItsIdInTheAccountGlobal) {
    ASSERT_EQ(scripted::run(SelectRecord, "select ?List 3\npress ?Elegir", Conceptos_Elegir).failure, "");
    EXPECT_EQ(static_cast<std::int32_t>(CON.ID_CONCEPTO), 70000);
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 70000 - 65536);
    ASSERT_EQ(scripted::run(SelectRecord, "select ?List 2\npress ?Elegir", Conceptos2_Elegir).failure, "");
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 1);
}

}  // namespace
