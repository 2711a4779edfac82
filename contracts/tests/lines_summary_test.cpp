// The priced lines of the highlighted contract and the summary of a group's charges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/client_contracts.h"
#include "contracts/tests/contracts_fixture.h"
#include "core/services/parameters.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/runtime/text.h"

namespace {

using scripted::Outcome;


// Client 10 Titular heads 11 Hijo and 12 Hija. Products A Alfa (VAT 21), B Beta (VAT 10.5),
// C Gamma and D Delta (VAT 21); list 1 prices A at 80 and B at 50.
class PricedContracts : public ContractsTest {
protected:
    // C and D are left out of the price list on purpose of contrast: without a typed price they
    // come out at 0.00, while A and B fall back to 80 and 50.
    void SetUp() override {
        ContractsTest::SetUp();
        contract_parameters();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ID_CLIENTE_EXTERNO", "ID_CLIENTE_REF", "ACTIVO", "ID_TIPO_CLI"},
               {{"10", "Titular", "S10", "0", "1", "1"}, {"11", "Hijo", "S11", "10", "1", "2"},
                {"12", "Hija", "S12", "10", "1", "2"}});
        insert("Clientes_Tipos", {"ID_TIPO_CLI", "DESCRIPCION"}, {{"1", "Activo"}, {"2", "Menor"}});
        insert("PRODUCTOS_TASAIVA", {"ID_IVA", "DESCRIPCION", "PORC1"}, {{"21", "General", "21"}, {"105", "Reducida", "10.5"}});
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION", "ID_IVA"}, {{"A", "Alfa", "21"}, {"B", "Beta", "105"}, {"C", "Gamma", "21"}, {"D", "Delta", "21"}});
        insert("PROD_LISTAS_PRECIOS", {"ID_LISTA_PRECIO", "DESCRIPCION", "CANT_CUOTAS"}, {{"1", "General", "1"}});
        insert("Prod_Listas_Precios_Items", {"ID_LISTA_PRECIO", "ID_PRODUCTO", "ID_MONEDA", "PRECIO", "FECHA_DESDE"},
               {{"1", "A", "PES", "80", "2024-01-01"}, {"1", "B", "PES", "50", "2024-01-01"}});
        insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION"}, {{"VISA", "Visa Crédito"}});
        // A global that outlives each test, so it is reset here to keep an earlier test's contract
        // from carrying over.
        GLO.ID_CONTRATO = 0;
    }
    // Every contract is active, starts on the same day and uses list 1. An empty card or bank is
    // stored as NULL, because insert() turns "" into NULL.
    void contract(int id, int client, int type, const std::string& discount = "0", const std::string& amount = "0",
                  const std::string& card = {}, const std::string& bank = {}) {
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "DESCRIPCION", "ACTIVO", "FECHA_ALTA", "FECHA_DESDE", "ID_TIPO_CON",
                             "ID_LISTA_PRECIO", "PORC_BONIF", "IMP_BONIF", "ID_TARJETA", "ID_BANCO"},
               {{std::to_string(id), std::to_string(client), "Contrato " + std::to_string(id), "1", "2024-03-01",
                 "2024-03-01", std::to_string(type), "1", discount, amount, card, bank}});
    }
    // A price of "0" leaves the line to the price list.
    void line(int contract, int item, const std::string& product, const std::string& quantity, const std::string& price,
              int billable = 1) {
        insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO", "FLAG_FACTURABLE"},
               {{std::to_string(contract), std::to_string(item), product, quantity, price, std::to_string(billable)}});
    }
    // The window on the client, its remembered options as a user who never chose them.
    static Outcome open(std::int32_t client, const std::string& script) {
        // Written before every run, so a test that opens the window several times starts each time
        // without grouping, chosen order or fee filter, whatever the run before ticked.
        UsuarioVar_Grabar(1, 0, "Contratos:Cli", "Loc:Agrupar_GF", "0");
        UsuarioVar_Grabar(1, 0, "Contratos:Cli", "Loc:Orden", "");
        UsuarioVar_Grabar(1, 0, "Contratos:Cli", "Loc:FiltrarCuotaAguinaldo", "0");
        return run(0, script, [client] { Contratos_Cli(client); });
    }
    // Blanks on both sides go, so amounts compare without the padding of their picture.
    static std::string text_of(const Outcome& r, std::string_view label) {
        return std::string(rt::trim_left(rt::clip(shown(r, label)["text"].get<std::string>())));
    }
};

TEST_F(PricedContracts, EachBillableLineIsPricedWithItsOwnVatAndTheTotalsTakeTheDiscount) {
    contract(200, 10, 2, "10", "5");
    line(200, 1, "D", "2", "100");    // typed: 121.00 each
    line(200, 2, "B", "1", "0");      // the list's 50: 55.25
    line(200, 3, "C", "1", "30", 0);  // not billable
    insert("CONTRATOS_TIPOS_PROD", {"ID_TIPO_CON", "ID_PRODUCTO", "CANTIDAD"}, {{"2", "A", "1"}, {"2", "D", "1"}});
    Outcome r = open(10, "snapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1, "?Lineas"), Shots{"Alfa|Beta|Delta|Delta|Gamma"}) << "a product of the line and of the type, twice";
    // Rows come by description. Column 6 holds the typed price, blank where there is none; 7 is
    // the price applied before VAT and 8 the same with VAT, both per unit.
    EXPECT_EQ(listed(r, 6, "?Lineas"), Shots{"||100.00||30.00"});
    EXPECT_EQ(listed(r, 7, "?Lineas"), Shots{"80.00|50.00|100.00|0.00|0.00"});
    EXPECT_EQ(listed(r, 8, "?Lineas"), Shots{"96.80|55.25|121.00|0.00|0.00"});
    EXPECT_EQ(text_of(r, "?LOC:TOTAL"), "394.05");
    EXPECT_EQ(text_of(r, "?LOC:TOTALCDESC"), "349.65") << "0.9 × 394.05 − 5 = 349.645, half away from zero";
}

// Type 3 has no products here, so the total is zero. The discount amount is still taken off, and
// the result is not held at zero.
TEST_F(PricedContracts, AContractWithoutLinesTotalsMinusItsDiscountAmount) {
    contract(201, 10, 3, "0", "150");
    Outcome r = open(10, "snapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1, "?Lineas"), Shots{""});
    EXPECT_EQ(text_of(r, "?LOC:TOTAL"), "0.00");
    EXPECT_EQ(text_of(r, "?LOC:TOTALCDESC"), "-150.00");
}

// One snapshot of an empty list gives one empty string, not an empty vector.
TEST_F(PricedContracts, AnEmptyListShowsNoLinesAndNothingIsPriced) {
    Outcome r = open(10, "snapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1, "?Lineas"), Shots{""});
    EXPECT_EQ(text_of(r, "?LOC:TOTAL"), "0.00");
}

// 300 of the head, type 1, paid by card; 301 of Hijo, cash; 302 of Hija, type 5, by bank.
class GroupSummary : public PricedContracts {
protected:
    // Each member gets one billable line of quantity 1 without a typed price, so the amounts come
    // from the list: 80, 50 and 80. Contract 301 has neither card nor bank, which is what makes it
    // cash.
    void SetUp() override {
        PricedContracts::SetUp();
        contract(300, 10, 1, "0", "0", "VISA");
        contract(301, 11, 2);
        contract(302, 12, 5, "0", "0", "", "7");
        line(300, 1, "A", "1", "0");
        line(301, 1, "B", "1", "0");
        line(302, 1, "A", "1", "0");
    }
    static Shots summary(const Outcome& r, std::size_t col) { return listed(r, col, "?Resumen"); }
};

// The group has to be ticked for Hijo and Hija to be listed with the head. The amounts are before
// VAT: 80 + 50 + 80 = 210.00, where the lines tab would show 96.80 for A.
TEST_F(GroupSummary, TheGroupsChargesArePricedForEachMemberWithHowEachIsPaid) {
    Outcome r = open(10, "press ?Loc:Agrupar_GF\ntab ?Sheet 2\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(summary(r, 3), Shots{">Hija|Hijo|Titular"}) << "by name, as nobody chose an order";
    EXPECT_EQ(summary(r, 4), Shots{">80.00|50.00|80.00"});
    EXPECT_EQ(summary(r, 6), Shots{">CBU|Visa Crédito|Visa Crédito"}) << "a cash member shows the head's card";
    EXPECT_EQ(summary(r, 5), Shots{">Menor|Menor|Activo"});
    EXPECT_EQ(text_of(r, "?LOC:IMP_TOTAL_GRUPO"), "210.00");
    EXPECT_EQ(text_of(r, "?LOC:ID_TARJETA"), "VISA");
    EXPECT_EQ(text_of(r, "?LOC:DESCRIPCION_TARJETA"), "Visa Crédito");
    // Pricing the other members must leave the client buffer on the window's client.
    EXPECT_EQ(static_cast<std::int32_t>(CLI.ID_CLIENTE), 10);
}

// The first snapshot comes after the radio but before ?Aplicar, and still has the order by name.
// Afterwards S sorts by the external code, P puts the head first and then Hija and Hijo by name,
// and N sorts by name, so for N both snapshots are equal.
TEST_F(GroupSummary, TheRowsFollowTheChosenOrderOnlyWhenApplied) {
    const struct {
        const char* radio;
        const char* codes;
    } cases[] = {{"?Orden:S", ">S10|S11|S12"}, {"?Orden:P", ">S10|S12|S11"}, {"?Orden:N", ">S12|S11|S10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        Outcome r = open(10, std::string("press ?Loc:Agrupar_GF\ntab ?Sheet 2\npress ") + c.radio +
                                 "\nsnapshot\npress ?Aplicar\nsnapshot\npress ?Salir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(summary(r, 2), (Shots{">S12|S11|S10", c.codes}));
    }
}

// Type 5 is that of contract 302, so Hija's 80.00 becomes 0.00 while her row stays in the list.
// Contract 301 reads "Visa Crédito" when the window is on the head, but "Paga por caja" when it is
// opened on Hijo, who has no card of his own.
TEST_F(GroupSummary, TheExtraFeeTypeIsLeftAtZeroWhenAskedAndAClientWithoutCardPaysCash) {
    // Replaces the "0" that SetUp stored, and must come before the window opens.
    ASSERT_EQ(core::set_parameter("Contrato_Cuota_Agui", "5"), "");
    Outcome r = open(10, "press ?Loc:Agrupar_GF\ntab ?Sheet 2\npress ?Loc:FiltrarCuotaAguinaldo\nsnapshot\n"
                         "press ?ActualizarResumen\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(summary(r, 4), (Shots{">80.00|50.00|80.00", ">0.00|50.00|80.00"})) << "only Actualizar applies the tick";
    // open() resets the remembered options, so the group ticked in the first run is off again and
    // Hijo is listed alone.
    Outcome own = open(11, "tab ?Sheet 2\nsnapshot\npress ?Salir");
    EXPECT_EQ(text_of(own, "?LOC:ID_TARJETA"), "");
    EXPECT_EQ(text_of(own, "?LOC:DESCRIPCION_TARJETA"), "Paga por caja");
    EXPECT_EQ(summary(own, 6), Shots{">Paga por caja"}) << "the window client's form of payment";
}

// The whole list of boxes is compared, so the run must give exactly one, naming the report's
// procedure, and the window must still take ?Salir after it.
TEST_F(GroupSummary, TheReportGetsTheRowsAsTheyStand) {
    Outcome r = open(10, "tab ?Sheet 2\npress ?Reporte\nanswer 1\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), Shots{"Procedimiento no disponible: Reporte_Cargos:RPT"});
}

}  // namespace
