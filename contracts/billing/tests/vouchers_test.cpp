// The voucher headers of a billing run and the earlier unpaid vouchers it annuls and bills again.
#include <gtest/gtest.h>

#include "contracts/billing/tests/billing_fixture.h"
#include "outside/db/server/number_cipher.h"

namespace {

using Shots = std::vector<std::string>;

TEST_F(BillingTest, TheHeaderTakesTheBilledClientAndThePaymentConditionByItsRule) {
    lines({{"CUOTA", "1", "100"}});
    const struct Case {
        const char* contract_condition;
        const char* batch_condition;     // "Lote_COND_PAGO"
        const char* replaces_one;        // "Cond_Pago_Lotes_Cont"
        std::int16_t voucher_condition;
    } cases[] = {
        {"0", "0", "0", 1},   // the billed client's
        {"0", "0", "7", 7},   // condition 1 replaced by the batches' one
        {"0", "2", "7", 2},   // the installation's for batches
        {"2", "0", "7", 2},   // the contract's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voucher_condition);
        execute("UPDATE Contratos SET ID_COND_PAGO = ?", {std::string(c.contract_condition)});
        ASSERT_EQ(core::set_parameter("Lote_COND_PAGO", c.batch_condition), "");
        ASSERT_EQ(core::set_parameter("Cond_Pago_Lotes_Cont", c.replaces_one), "");
        Run run;
        ASSERT_TRUE(billed(run)) << run.TransError;
        const Cbtes_Record& v = run.Q_Cbtes[0];
        EXPECT_EQ(v.ID_COND_PAGO, c.voucher_condition);
        // The due date follows the client's condition (10 days), whatever the voucher's is.
        EXPECT_EQ(rt::Date(v.FECHA_VENC_D), rt::date_of(2026, 11, 30));
    }
    Run run;
    prepare(run);
    build(run);
    const Cbtes_Record& v = run.Q_Cbtes[0];
    EXPECT_EQ(v.ID_CLIENTE, 10);
    EXPECT_EQ(v.ID_SUCURSAL, 2);
    EXPECT_EQ(std::string_view(v.ID_TIPO_CBTE), "FC");
    EXPECT_EQ(v.COMPROBANTE_NRO, 0);
    EXPECT_EQ(v.CBTE_GRUPO, 0);
    EXPECT_EQ(v.ID_CONTRATO, 100);
    EXPECT_EQ(std::string_view(v.ID_VENDEDOR), "V1");
    EXPECT_EQ(std::string_view(v.ID_COBRADOR), "C1");
    EXPECT_EQ(std::string_view(v.ID_MONEDA), "PES");
    EXPECT_EQ(v.PORC_IVA2.value().to_string(), "10.50");
    EXPECT_EQ(rt::Date(v.FECHA_D), rt::date_of(2026, 11, 20));
    EXPECT_EQ(rt::Date(v.PERIODO_IVA_D), rt::date_of(2026, 11, 20));
    EXPECT_EQ(std::string(rt::clip(std::string_view(v.DESTINATARIO))), "Titular");
    EXPECT_EQ(std::string_view(v.CUIT), "20-1");
}

// Under "Asig_Vend_Usuario" the voucher takes the seller of the user the run books: the first of his
// that is active and marked as a seller, never a collector; without one the client's stays.
TEST_F(BillingTest, TheSellerOfTheUserWhoBillsReplacesTheClientsWhenTheInstallationAsks) {
    lines({{"CUOTA", "1", "100"}});
    insert("VENDEDORES", {"ID_VENDEDOR", "DESCRIPCION", "ACTIVO", "FLAG_VENDEDOR"},
           {{"A1", "Cobrador", "1", "0"}, {"B1", "Vendedor de baja", "0", "1"}, {"V7", "Vendedora", "1", "1"}});
    insert("Vendedores_Usuarios", {"ID_USUARIO", "ID_VENDEDOR"},
           {{"7", "A1"}, {"7", "B1"}, {"7", "V7"}, {"8", "A1"}, {"8", "B1"}});
    const struct {
        const char* own_seller;   // "Asig_Vend_Usuario"
        std::int32_t user;
        const char* seller;
    } cases[] = {
        {"1", 7, "V7"},
        {"1", 8, "V1"},   // a collector and a seller no longer active
        {"1", 9, "V1"},   // no seller of his own
        {"0", 7, "V1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + " " + c.own_seller);
        ASSERT_EQ(core::set_parameter("Asig_Vend_Usuario", c.own_seller), "");
        Run run;
        prepare(run);
        run.LOC.Id_Usuario = c.user;
        build(run);
        ASSERT_FALSE(run.failed()) << run.TransError;
        EXPECT_EQ(std::string_view(run.Q_Cbtes[0].ID_VENDEDOR), c.seller);
        EXPECT_EQ(run.Q_Cbtes[0].ID_USUARIO, c.user);
    }
}

TEST_F(BillingTest, AContractBillingItsHolderBillsTheReferenceClient) {
    insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FECHA_DESDE", "ID_TIPO_CBTE",
                         "FLAG_FACT_TITULAR"},
           {{"101", "11", "1", "Hijo", "1", "2026-01-01", "FC", "1"}});
    execute("UPDATE Contratos SET FLAG_FACT_TITULAR = 1 WHERE ID_CONTRATO = 100");
    lines({{"CUOTA", "1", "100"}});
    lines({{"CUOTA", "1", "50"}}, 101);
    const struct {
        int contract, billed, item_client;
    } cases[] = {
        {101, 10, 11},   // client 11 names 10 as its reference: 10 is billed, the item stays 11's
        {100, 10, 10},   // client 10 has no reference: billed itself
    };
    for (const auto& c : cases) {
        Run run;
        prepare(run, c.contract);
        build(run);
        ASSERT_FALSE(run.failed()) << run.TransError;
        EXPECT_EQ(run.Q_Cbtes[0].ID_CLIENTE, c.billed);
        EXPECT_EQ(run.Q_Cbtes_Items[0].ID_CLIENTE, c.item_client);
    }
}

// Unpaid vouchers of client 10 for a run of June 2026 with a tolerance of 2 periods: the cut-off
// is 2026-06-15 less 90 days, 2026-03-17.
class UnpaidVouchers : public BillingTest {
protected:
    void SetUp() override {
        BillingTest::SetUp();
        execute("UPDATE Contratos_Tipos SET CANT_PER_IMPAGOS = 2");
        execute("UPDATE Productos SET PRECIO_GRAVADO = 7 WHERE ID_PRODUCTO = 'CUOTA'");
        insert("Cbtes", {"ID_TRANS", "ID_TIPO_CBTE", "ID_CONTRATO", "ID_CLIENTE", "ID_ESTADO_CBTE", "FECHA", "IMP_TOTAL", "SALDO"},
               {{"1", "FC", "100", "10", "1", "2026-03-05", "60.50", "60.50"},   // its period is before the cut-off
                {"2", "FC", "100", "10", "1", "2026-04-05", "121.00", "121.00"},
                {"3", "FC", "100", "10", "1", "2026-05-05", "47.10", "47.10"},   // bills three periods
                {"4", "FC", "100", "10", "1", "2026-05-06", "121.00", "21.00"},  // partly paid
                {"5", "FC", "100", "10", "3", "2026-05-07", "121.00", "121.00"}, // annulled
                {"6", "FC", "100", "11", "1", "2026-05-08", "121.00", "121.00"}, // another client's
                {"7", "FC", "100", "10", "1", "2026-06-20", "121.00", "121.00"}});   // on the voucher date
        insert("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO_GRAV", "FECHA_QA", "IMP_IVA"},
               {{"1", "1", "CUOTA", "1", "50", "2026-03-01", "10.50"},
                {"2", "1", "CUOTA", "2", "50", "2026-04-01", "10.50"},
                {"3", "1", "EXENTO", "1", "30", "2026-04-01", "0"},
                {"3", "2", "REDUC", "1", "10", "2026-05-01", "1.05"},
                {"3", "3", "CUOTA", "1", "5", "2026-06-01", "1.05"},
                {"4", "1", "CUOTA", "1", "100", "2026-05-01", "21"},
                {"5", "1", "CUOTA", "1", "100", "2026-05-01", "21"},
                {"6", "1", "CUOTA", "1", "100", "2026-05-01", "21"},
                {"7", "1", "CUOTA", "1", "100", "2026-06-01", "21"}});
        lines({{"CUOTA", "1", "10"}});
    }
    static void june_run(Run& run) {
        prepare(run);
        run.LOC.FechaCbte = rt::date_of(2026, 6, 20);
        run.LOC.FechaItems = rt::date_of(2026, 6, 1);
    }
    std::string states() {
        std::string out;
        auto cur = db.connection().query("SELECT ID_ESTADO_CBTE FROM Cbtes ORDER BY ID_TRANS");
        while (cur->next()) out += cur->column(0).text();
        return out;
    }
};

TEST_F(UnpaidVouchers, EveryUnpaidVoucherInsideTheToleranceIsAnnulledAndBilledAgainInOrder) {
    ASSERT_EQ(core::set_parameter("Cont_Prod_Rec", "CUOTA"), "");
    Run run;
    june_run(run);
    run.begin();
    ASSERT_EQ(TRANS_ABRIR(), 0);
    contracts::billing::Cargar(run);
    contracts::billing::Cbtes_Anular(run);
    const std::string annulled = states();
    TRANS_CERRAR(1);
    ASSERT_FALSE(run.failed()) << run.TransError;
    EXPECT_EQ(run.Q_CA, (std::vector<std::int32_t>{2, 3}));
    ASSERT_EQ(run.Q_Cont.size(), 1u);   // voucher 3 bills more periods than tolerated
    EXPECT_EQ(run.Q_Cont[0].Id_Contrato, 100);
    EXPECT_EQ(run.Q_Cont[0].Id_Cliente, 10);
    EXPECT_EQ(annulled, "1331311");
    EXPECT_EQ(states(), "1111311");   // the run's rollback undoes the annulments
    // The old items at their quantities with their VAT worked out again, the surcharge 120 above
    // the counter, then the contract's own line.
    EXPECT_EQ(items(run), (Shots{"1|CUOTA|2.0000|50.00000|100.00|21.00|121.00|21.00",
                                 "2|EXENTO|1.0000|30.00000|30.00|0.00|30.00|0.00",
                                 "3|REDUC|1.0000|10.00000|10.00|1.05|11.05|10.50",
                                 "4|CUOTA|1.0000|5.00000|5.00|1.05|6.05|21.00",
                                 "125|CUOTA|1.0000|7.00000|7.00|1.47|8.47|21.00",
                                 "6|CUOTA|1.0000|10.00000|10.00|2.10|12.10|21.00"}));
    EXPECT_EQ(run.Q_Cbtes[0].IMP_TOTAL.value().to_string(), "188.67");
    expect_sound(run);
}

// A client whose VAT category is not charged VAT is billed the old items at their net prices as
// they stand; the contract's own line keeps its product's rate.
TEST_F(UnpaidVouchers, AClientNotChargedVatIsBilledTheOldItemsWithoutIt) {
    execute("UPDATE IVA SET FLAG_COBRA_IVA = 0 WHERE ID_IVA = 'RI'");
    Run run;
    june_run(run);
    build(run);
    ASSERT_FALSE(run.failed()) << run.TransError;
    EXPECT_EQ(items(run), (Shots{"1|CUOTA|2.0000|50.00000|100.00|0.00|100.00|0.00",
                                 "2|EXENTO|1.0000|30.00000|30.00|0.00|30.00|0.00",
                                 "3|REDUC|1.0000|10.00000|10.00|0.00|10.00|0.00",
                                 "4|CUOTA|1.0000|5.00000|5.00|0.00|5.00|0.00",
                                 "5|CUOTA|1.0000|10.00000|10.00|2.10|12.10|21.00"}));
    // 100 + 30 + 10 + 5 without VAT, then 10 + 2.10.
    EXPECT_EQ(run.Q_Cbtes[0].IMP_TOTAL.value().to_string(), "157.10");
    expect_sound(run);
}

TEST_F(UnpaidVouchers, AnAutomaticDebitToleratesMorePeriodsAndShowsOnlyTheCardsLastDigits) {
    // Two more periods: the cut-off moves back to 2026-01-16 and voucher 1 is billed again too, and
    // voucher 3 no longer exceeds the tolerance.
    ASSERT_EQ(core::set_parameter("Cant_Per_Imp_Tar", "2"), "");
    std::string error;
    const std::string stored = db::server::convert_number("4509123412341234", error).value_or("");
    ASSERT_FALSE(stored.empty()) << error;
    execute("UPDATE Clientes SET ID_COND_PAGO = 2, ID_TARJETA = 'VISA', TAR_NRO = ? WHERE ID_CLIENTE = 10", {stored});
    insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION"}, {{"VISA", "Visa"}});
    Run run;
    june_run(run);
    build(run);
    ASSERT_FALSE(run.failed()) << run.TransError;
    EXPECT_EQ(run.Q_CA, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(run.Q_Cont.empty());
    EXPECT_EQ(std::string_view(run.Q_Cbtes[0].OBSERVACION),
              "Debito automatico Visa ****1234\r\nNota del contrato\r\nNota del titular");
}

}  // namespace
