// The items and amounts a billing run builds for a contract, against amounts worked out by hand.
#include <gtest/gtest.h>

#include "contracts/billing/tests/billing_fixture.h"

namespace {

using Shots = std::vector<std::string>;

// Each VAT rate has its own net and VAT pair in the voucher, and exempt amounts have a separate
// bucket. Here 200.00 + 42.00 at 21 %, 30.00 + 3.15 at 10.5 % and 99.00 exempt make the total of
// 374.15.
TEST_F(BillingTest, LinesLandInTheVoucherBucketOfTheirRate) {
    // The rounding step must be set before the run. It turns the exempt 99.40 into 99.00, while
    // the reduced-rate line keeps its cents and ends at 33.15.
    ASSERT_EQ(core::set_parameter("Lote_Desc_Redon", "1"), "");
    lines({{"CUOTA", "2", "100"},      // 200 net, 42 VAT at 21 %
           {"EXENTO", "1", "99.40"},   // no VAT: the final price, rounded to the step of 1
           {"RARO", "0", "0"}});
    // The third line goes in as a placeholder and becomes a 10.5 % product here, with 3 units at
    // 10: 30.00 net and 3.15 VAT.
    execute("UPDATE Contratos_Prod SET ID_PRODUCTO = 'REDUC', CANTIDAD = 3, PRECIO = 10 WHERE ITEM = 3");
    Run run;
    ASSERT_TRUE(billed(run)) << run.TransError;
    EXPECT_EQ(items(run), (Shots{"1|CUOTA|2.0000|100.00000|200.00|42.00|242.00|21.00",
                                 "2|EXENTO|1.0000|99.00000|99.00|0.00|99.00|0.00",
                                 "3|REDUC|3.0000|10.00000|30.00|3.15|33.15|10.50"}));
    ASSERT_EQ(run.Q_Cbtes.size(), 1u);
    // The buckets read as net and VAT per rate, and the last figure is the sum of those before it.
    // An amount put in the wrong bucket would leave the total right, so the whole string is
    // compared.
    EXPECT_EQ(totals(run.Q_Cbtes[0]), "200.00|42.00|30.00|3.15|0.00|0.00|99.00|0.00|374.15");
    expect_sound(run);
}

// A voucher has room for a fixed set of rates. An item at another rate has no bucket to go to, so
// the run fails and names the item, its product and the rate instead of billing it without VAT.
TEST_F(BillingTest, AnItemWhoseRateIsNoneOfTheVouchersIsRefused) {
    lines({{"CUOTA", "1", "100"}, {"RARO", "1", "50"}});
    Run run;
    prepare(run);
    build(run);
    ASSERT_TRUE(run.failed());
    EXPECT_EQ(run.TransError, "El item 2 (producto RARO) tiene una tasa de iva de 5.00 que no es ninguna de las del comprobante.");
    // With 5 % as the voucher's third rate it is billed with its VAT.
    ASSERT_EQ(core::set_parameter("Tasa_Iva_3", "5"), "");
    // A new run picks up the changed parameter. The 5 % item now fills the third pair with 50.00
    // and 2.50, and 121.00 + 52.50 gives 173.50.
    Run again;
        prepare(again);
    build(again);
    ASSERT_FALSE(again.failed()) << again.TransError;
    EXPECT_EQ(totals(again.Q_Cbtes[0]), "100.00|21.00|0.00|0.00|50.00|2.50|0.00|0.00|173.50");
}

// A discount is a final amount with VAT inside. 10 % of the net 1000 is 100.00, which divided by
// 1.21 gives a net of 82.64463 and leaves 17.36 as VAT. The discount item's number is the next
// counter value plus an offset that tells its kind: after two lines the counter is 3, so 113 is a
// percentage, 103 an amount and 213 an amount on the first line's product.
TEST_F(BillingTest, TheContractsDiscountsBecomeDiscountItemsOrLowerThePrice) {
    lines({{"CUOTA", "1", "1000"}, {"EXENTO", "1", "100"}});
    // The exempt line is closed to discounts. Were it open, the percentage would be taken on 1100
    // instead of 1000 and all the figures of the percentage cases would change.
    execute("UPDATE Contratos_Prod SET FLAG_NO_BONIFICABLE = 1 WHERE ITEM = 2");
    const struct Case {
        const char* percent;
        const char* amount;
        const char* product;
        Shots items;
        const char* total;
    } cases[] = {
        // 10 % of the discountable 1000 as one item at 21 %, the exempt line left out of the base.
        {"10", "0", "BONIF",
         {"1|CUOTA|1.0000|1000.00000|1000.00|210.00|1210.00|21.00", "2|EXENTO|1.0000|100.00000|100.00|0.00|100.00|0.00",
          "113|BONIF|1.0000|-82.64463|-82.64|-17.36|-100.00|21.00"},
         "1210.00"},
        // Without a discount product the percentage comes off the discountable line's price.
        {"10", "0", "",
         {"1|CUOTA|1.0000|900.00000|900.00|189.00|1089.00|21.00", "2|EXENTO|1.0000|100.00000|100.00|0.00|100.00|0.00"},
         "1189.00"},
        // An amount of 50 as the discount product's item, 100 above the counter.
        {"0", "50", "BONIF",
         {"1|CUOTA|1.0000|1000.00000|1000.00|210.00|1210.00|21.00", "2|EXENTO|1.0000|100.00000|100.00|0.00|100.00|0.00",
          "103|BONIF|1.0000|-41.32231|-41.32|-8.68|-50.00|21.00"},
         "1260.00"},
        // Without a discount product, as the contract's first line's product, 210 above the counter.
        {"0", "50", "",
         {"1|CUOTA|1.0000|1000.00000|1000.00|210.00|1210.00|21.00", "2|EXENTO|1.0000|100.00000|100.00|0.00|100.00|0.00",
          "213|CUOTA|1.0000|-41.32231|-41.32|-8.68|-50.00|21.00"},
         "1260.00"},
        // An amount beyond the voucher's total takes it to 0, never below.
        {"0", "5000", "BONIF",
         {"1|CUOTA|1.0000|1000.00000|1000.00|210.00|1210.00|21.00", "2|EXENTO|1.0000|100.00000|100.00|0.00|100.00|0.00",
          "103|BONIF|1.0000|-1082.64463|-1082.64|-227.36|-1310.00|21.00"},
         "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.percent) + " " + c.amount + " " + c.product);
        // Both discounts are written in each pass, so the percentage of one case does not linger
        // in the next one, which tests an amount.
        execute("UPDATE Contratos SET PORC_BONIF = ?, IMP_BONIF = ? WHERE ID_CONTRATO = 100",
                {std::string(c.percent), std::string(c.amount)});
        ASSERT_EQ(core::set_parameter("Lote_Bonif_Prod", c.product), "");
        Run run;
        ASSERT_TRUE(billed(run)) << run.TransError;
        EXPECT_EQ(items(run), c.items);
        // The total is the 1310.00 of the undiscounted lines less the discount with its VAT:
        // 1210.00 after 100.00, 1260.00 after 50.00. Taken off the price, 10 % also lowers the
        // VAT, so 1089.00 + 100.00 gives 1189.00.
        EXPECT_EQ(run.Q_Cbtes[0].IMP_TOTAL.value().to_string(), c.total);
        expect_sound(run);
        // The stored contract keeps its discounts: a second run bills them again.
        const db::Row stored = db.connection().first_row("SELECT PORC_BONIF, IMP_BONIF FROM Contratos WHERE ID_CONTRATO = 100");
        // The run moves the discount off its own copy of the contract. If that change reached the
        // table, the next bill would go out without the discount. Both sides are brought to two
        // decimals because the case holds plain text such as 10.
        EXPECT_EQ(stored[0].decimal(2).to_string(), rt::Decimal::parse(c.percent)->rounded(2).to_string());
    }
}

// The load changes the contract held in the run, so a retry that kept that copy would find no
// discount left and bill the full 1210.00.
TEST_F(BillingTest, ARunAfterAFailedOneStartsFromTheStoredContractAndBillsItsDiscount) {
    lines({{"CUOTA", "1", "1000"}});
    execute("UPDATE Contratos SET PORC_BONIF = 10");
    ASSERT_EQ(core::set_parameter("Lote_Bonif_Prod", "BONIF"), "");
    Run run;
    prepare(run);
    run.LOC.Id_Tipo_Cbte2 = "XX";   // fails after the discount was moved off the contract
    build(run);
    ASSERT_TRUE(run.failed());
    // The same run is built again without a new prepare. The second build therefore has to clear
    // the error and read the contract again by itself.
    run.LOC.Id_Tipo_Cbte2 = "FC";
    build(run);
    ASSERT_FALSE(run.failed()) << run.TransError;
    EXPECT_EQ(items(run), (Shots{"1|CUOTA|1.0000|1000.00000|1000.00|210.00|1210.00|21.00",
                                 "112|BONIF|1.0000|-82.64463|-82.64|-17.36|-100.00|21.00"}));
    EXPECT_EQ(run.Q_Trans[0].ID_TRANS, 2);   // numbered after the failed run's transaction
}

// Without a discount item the percentage lowers the price, and 100 % takes it to 0. Such a
// contract is refused unless the run accepts vouchers of zero.
TEST_F(BillingTest, AContractDiscountedByAHundredPercentIsBilledOnlyWhenZeroTotalsAre) {
    lines({{"CUOTA", "1", "1000"}});
    execute("UPDATE Contratos SET PORC_BONIF = 100 WHERE ID_CONTRATO = 100");
    Run run;
    prepare(run);
    build(run);
    EXPECT_EQ(run.TransError, "Contrato Bonificado en un 100 % - No se Factura.");
    // The refusal must also leave no items behind, since a later step could otherwise bill them.
    EXPECT_TRUE(run.Q_Cbtes_Items.empty());

    Run zero;
        prepare(zero);
    // With this option the line is kept at price 0 and its rate of 21 %, and the voucher is made
    // with a total of 0.00.
    zero.LOC.IncCbtesCero = true;
    build(zero);
    ASSERT_FALSE(zero.failed()) << zero.TransError;
    EXPECT_EQ(items(zero), Shots{"1|CUOTA|1.0000|0.00000|0.00|0.00|0.00|21.00"});
    EXPECT_EQ(zero.Q_Cbtes[0].IMP_TOTAL.value().to_string(), "0.00");

    // Moved to a discount item, the percentage no longer refuses: the discount bills the whole net.
    ASSERT_EQ(core::set_parameter("Lote_Bonif_Prod", "BONIF"), "");
    Run moved;
        prepare(moved);
    build(moved);
    ASSERT_FALSE(moved.failed()) << moved.TransError;
    // The discount equals the net of 1000.00 but counts as a final amount, so it splits into
    // 826.45 and 173.55. The voucher still owes 1210.00 - 1000.00 = 210.00, which is why the
    // zero-total refusal does not apply.
    EXPECT_EQ(items(moved), (Shots{"1|CUOTA|1.0000|1000.00000|1000.00|210.00|1210.00|21.00",
                                   "112|BONIF|1.0000|-826.44628|-826.45|-173.55|-1000.00|21.00"}));
}

// A product billed by months gives one item of quantity 1 per month instead of one item of
// quantity 3. The next contract line continues the count at 4, so item numbers stay unique in the
// voucher.
TEST_F(BillingTest, AQuantityOfMonthsSplitsIntoOneItemPerMonthNumberedOn) {
    lines({{"MESES", "3", "100"}, {"CUOTA", "0", "10"}});
    Run run;
    ASSERT_TRUE(billed(run)) << run.TransError;
    EXPECT_EQ(items(run), (Shots{"1|MESES|1.0000|100.00000|100.00|21.00|121.00|21.00",
                                 "2|MESES|1.0000|100.00000|100.00|21.00|121.00|21.00",
                                 "3|MESES|1.0000|100.00000|100.00|21.00|121.00|21.00",
                                 // quantity 0 bills 1
                                 "4|CUOTA|1.0000|10.00000|10.00|2.10|12.10|21.00"}));
    // The periods are whole calendar months and follow each other from the billed one. Three
    // months from November cross the year end, and each last day fits its month: 30, 31 and 31.
    const struct {
        rt::Date from, to;
    } months[] = {{rt::date_of(2026, 11, 1), rt::date_of(2026, 11, 30)},
                  {rt::date_of(2026, 12, 1), rt::date_of(2026, 12, 31)},
                  {rt::date_of(2027, 1, 1), rt::date_of(2027, 1, 31)}};
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_EQ(rt::Date(run.Q_Cbtes_Items[m].FECHA_QA_D), months[m].from);
        EXPECT_EQ(rt::Date(run.Q_Cbtes_Items[m].FECHA_VENC_D), months[m].to);
        EXPECT_EQ(std::string_view(run.Q_Cbtes_Items[m].DESCRIPCION_PRODUCTO), "Abono mensual");
    }
    // Net 3 x 100.00 + 10.00 = 310.00 and VAT 3 x 21.00 + 2.10 = 65.10, all in the 21 % bucket.
    EXPECT_EQ(totals(run.Q_Cbtes[0]), "310.00|65.10|0.00|0.00|0.00|0.00|0.00|0.00|375.10");
    expect_sound(run);
}

// The instalment to bill is found by counting the contract's earlier vouchers that hold the
// product, plus one. Nothing on the contract line itself stores how many were billed.
TEST_F(BillingTest, AnInstalmentLineBillsItsShareAndStopsWhenAllAreBilled) {
    lines({{"CUOTA", "1", "300"}});
    execute("UPDATE Contratos_Prod SET CANT_CUOTAS = 3");
    // Earlier vouchers of the contract: 1 numbered in October, 2 unnumbered in November, 3 annulled.
    insert("Cbtes", {"ID_TRANS", "ID_TIPO_CBTE", "ID_CONTRATO", "ID_CLIENTE", "ID_ESTADO_CBTE", "COMPROBANTE_NRO", "FECHA"},
           {{"1", "FC", "100", "10", "1", "5", "2026-10-20"}, {"2", "FC", "100", "10", "1", "0", "2026-11-02"},
            {"3", "FC", "100", "10", "3", "6", "2026-10-21"}});
    // The count needs the product in the voucher's items, so each earlier voucher gets a CUOTA
    // item. Voucher 3 has one too, which shows that it is left out for being annulled.
    insert("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_PRODUCTO"}, {{"1", "1", "CUOTA"}, {"2", "1", "CUOTA"}, {"3", "1", "CUOTA"}});
    const struct Case {
        std::uint8_t before_date_only;
        const char* description;
    } cases[] = {
        {0, "Cuota social - Cuota 3 de 3"},   // vouchers 1 and 2 count
        {1, "Cuota social - Cuota 2 de 3"},   // only voucher 1: numbered and before the voucher date
    };
    for (const Case& c : cases) {
        Run run;
        prepare(run);
        // This switch narrows the count to numbered vouchers dated before the one being made.
        // Voucher 2 has number 0 and drops out, so the same contract gives instalment 2 instead of
        // 3.
        run.LOC.Refacturar_Arg = c.before_date_only;
        build(run);
        ASSERT_FALSE(run.failed()) << run.TransError;
        ASSERT_EQ(run.Q_Cbtes_Items.size(), 1u);
        EXPECT_EQ(std::string(rt::clip(std::string_view(run.Q_Cbtes_Items[0].DESCRIPCION_PRODUCTO))), c.description);
        EXPECT_EQ(item(run.Q_Cbtes_Items[0]), "1|CUOTA|1.0000|100.00000|100.00|21.00|121.00|21.00");
        // The item bills a third of the price, 100.00, but its list price still shows the whole
        // 300.
        EXPECT_EQ(run.Q_Cbtes_Items[0].PRECIO.value().to_string(), "300.00000");
    }
    // A third instalment billed: the line gives no item and says why after the run.
    insert("Cbtes", {"ID_TRANS", "ID_TIPO_CBTE", "ID_CONTRATO", "ID_CLIENTE", "ID_ESTADO_CBTE", "COMPROBANTE_NRO", "FECHA"},
           {{"4", "FC", "100", "10", "2", "7", "2026-09-20"}});
    // Voucher 4 is the third that counts, with 1 and 2. Its state is 2 and its date is the
    // earliest, and neither keeps it out of the count.
    insert("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_PRODUCTO"}, {{"4", "1", "CUOTA"}});
    Run all;
        prepare(all);
    build(all);
    ASSERT_FALSE(all.failed()) << all.TransError;
    // A contract with nothing left to bill is not a failure: the run ends without error and
    // without a voucher. The reason is told in the notices, first for the line and then for the
    // contract left without items.
    EXPECT_TRUE(all.Q_Cbtes.empty());
    ASSERT_EQ(all.notices.size(), 2u);
    EXPECT_EQ(all.notices[0].text, "Se encontro el producto CUOTA que ya tiene todas sus cuotas generadas.");
    EXPECT_EQ(all.notices[1].text, "No hay items para facturar del  contrato: 100");
}

// The number of instalments comes from the contract's price list and multiplies a quantity of 1.
// The result is one item of 6 units, 6 x 10 = 60.00 net, not six items as with a product billed by
// months.
TEST_F(BillingTest, ASingleUnitOnAListOfInstalmentsBillsThatMany) {
    insert("PROD_LISTAS_PRECIOS", {"ID_LISTA_PRECIO", "DESCRIPCION", "CANT_CUOTAS"}, {{"3", "Seis cuotas", "6"}});
    execute("UPDATE Contratos SET ID_LISTA_PRECIO = 3");
    lines({{"CUOTA", "1", "10"}});
    Run run;
    ASSERT_TRUE(billed(run)) << run.TransError;
    EXPECT_EQ(items(run), Shots{"1|CUOTA|6.0000|10.00000|60.00|12.60|72.60|21.00"});
}

TEST_F(BillingTest, AFormulaPricesItsLineAndAFailingOneNamesIt) {
    lines({{"CUOTA", "1", "999"}, {"EXENTO", "1", "0"}});
    // The formula wins over the stored price: the line says 999 and is billed at 2 * 60 = 120.
    execute("UPDATE Contratos_Prod SET PRECIO_FORMULA = '2 * 60' WHERE ITEM = 1");
    Run run;
    ASSERT_TRUE(billed(run)) << run.TransError;
    EXPECT_EQ(run.Q_Cbtes_Items[0].PRECIO_GRAV.value().to_string(), "120.00000");
    execute("UPDATE Contratos_Prod SET PRECIO_FORMULA = 'NoExiste:Campo + 1' WHERE ITEM = 2");
    Run broken;
        prepare(broken);
    build(broken);
    ASSERT_TRUE(broken.failed());
    // Finding the text at position 0 checks how the message starts. What follows the colon is the
    // detail of the formula's failure and is not fixed here.
    EXPECT_EQ(broken.TransError.rfind("Error en la fórmula de precio de la línea 2 (producto EXENTO) del contrato 100: ", 0), 0u)
        << broken.TransError;
}

// With this flag on the contract type, the contracts of the clients that refer to the holder are
// billed together with the holder's own. Each one must still be in force and unpaid at the voucher
// date, as an own contract would.
TEST_F(BillingTest, ReferencedClientsContractsBillInTheHoldersVoucher) {
    execute("UPDATE Contratos_Tipos SET FLAG_CLI_REF = 1");
    insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FECHA_DESDE", "FECHA_HASTA",
                         "FECHA_COB_HASTA", "ID_TIPO_CBTE"},
           {{"101", "11", "1", "Hijo", "1", "2026-01-01", "", "", "FC"},
            // ended before the voucher date: not included
            {"102", "12", "1", "Hija", "1", "2026-01-01", "2026-11-19", "", "FC"},
            // paid up to the voucher date: not included
            {"103", "12", "1", "Hija", "1", "2026-01-01", "", "2026-11-20", "FC"}});
    lines({{"CUOTA", "1", "100"}});
    lines({{"CUOTA", "1", "50"}}, 101);
    lines({{"CUOTA", "1", "70"}}, 102);
    lines({{"CUOTA", "1", "80"}}, 103);
    Run run;
    ASSERT_TRUE(billed(run)) << run.TransError;
    EXPECT_EQ(items(run), (Shots{"1|CUOTA|1.0000|100.00000|100.00|21.00|121.00|21.00",
                                 "2|CUOTA|1.0000|50.00000|50.00|10.50|60.50|21.00"}));
    // The item keeps the client it was billed for, while the voucher is made out to the holder.
    // This is how a line can be traced back to the referenced client.
    EXPECT_EQ(run.Q_Cbtes_Items[1].ID_CLIENTE, 11);
    EXPECT_EQ(run.Q_Cbtes[0].ID_CLIENTE, 10);
    EXPECT_EQ(std::string_view(run.Q_Cbtes[0].OBSERVACION), "Nota del contrato\r\nNota del titular\r\nIncluye Cliente:11");
    // Loading the other contracts passes through the run, so the holder's contract must be the
    // current one again when it ends.
    EXPECT_EQ(run.contract.ID_CONTRATO, 100);
    expect_sound(run);
}

// Each contract line gets its own voucher and transaction, and its discount is worked out on that
// line alone: 10.00 on 100 and 30.00 on 300. The item counter runs on across the vouchers and
// counts the discount items too, hence 1, 112, 3 and 114.
TEST_F(BillingTest, PerItemModeBillsAVoucherForEachItemWithItsOwnDiscount) {
    execute("UPDATE Contratos_Tipos SET FLAG_CBTE_X_PROD = 1");
    execute("UPDATE Contratos SET PORC_BONIF = 10");
    ASSERT_EQ(core::set_parameter("Lote_Bonif_Prod", "BONIF"), "");
    ASSERT_EQ(core::set_parameter("Cont_Prod_Red", "RED"), "");
    lines({{"CUOTA", "1", "100"}, {"CUOTA", "1", "300"}});
    Run run;
    ASSERT_TRUE(billed(run)) << run.TransError;
    ASSERT_EQ(run.Q_Cbtes.size(), 2u);
    ASSERT_EQ(run.Q_Trans.size(), 2u);
    EXPECT_EQ(items(run), (Shots{"1|CUOTA|1.0000|100.00000|100.00|21.00|121.00|21.00",
                                 "112|BONIF|1.0000|-8.26446|-8.26|-1.74|-10.00|21.00",
                                 "3|CUOTA|1.0000|300.00000|300.00|63.00|363.00|21.00",
                                 "114|BONIF|1.0000|-24.79339|-24.79|-5.21|-30.00|21.00"}));
    // The third item opens the second voucher, so it must carry that voucher's transaction and not
    // the first one's.
    EXPECT_EQ(run.Q_Cbtes_Items[2].ID_TRANS, run.Q_Cbtes[1].ID_TRANS);
    expect_sound(run);

    // A fixed amount belongs to the contract as a whole and cannot be shared out among several
    // vouchers, so the run refuses it in this mode.
    execute("UPDATE Contratos SET IMP_BONIF = 5");
    Run amount;
        prepare(amount);
    build(amount);
    EXPECT_EQ(amount.TransError, "Error: No se pueden realizar descuentos por importes en contratos cuando esta configurado "
                                 "un cbte. por item. Contrato: 100");
}

// Rounding is done with an extra item and leaves the billed lines as they are. The total of
// 1234.56 goes to 1235.00 at a step of 1 through an item of 0.44; at 0.01 it is already on the
// step and no item is added.
TEST_F(BillingTest, TheRoundingItemBringsTheTotalToTheStep) {
    ASSERT_EQ(core::set_parameter("Cont_Prod_Red", "RED"), "");
    lines({{"CUOTA", "1", "1000"}, {"CUOTA", "1", "20.30"}});   // 1210.00 + 24.56
    const struct {
        const char* step;
        std::size_t items;
        const char* total;
    } cases[] = {{"1", 3, "1235.00"}, {"0.01", 2, "1234.56"}, {"", 2, "1234.56"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(core::set_parameter("Lote_Desc_Redon", c.step), "");
        Run run;
        ASSERT_TRUE(billed(run)) << run.TransError;
        // This stops the test on a wrong count, so that the third item below is not read when it
        // does not exist.
        ASSERT_EQ(run.Q_Cbtes_Items.size(), c.items);
        if (c.items == 3) {
            // The rounding item has no VAT. With VAT, its 0.44 would move the total by more than
            // the difference.
            EXPECT_EQ(item(run.Q_Cbtes_Items[2]), "3|RED|1.0000|0.44000|0.44|0.00|0.44|0.00");
        }
        EXPECT_EQ(run.Q_Cbtes[0].IMP_TOTAL.value().to_string(), c.total);
        expect_sound(run);
    }
}

TEST_F(BillingTest, AReadThatFailsStopsTheRunWithItsOwnMessage) {
    lines({{"CUOTA", "1", "100"}});
    // A product of the type too: the contract's products and rates are read ahead together, and
    // one missing there is still told by its own read.
    insert("CONTRATOS_TIPOS_PROD", {"ID_TIPO_CON", "ID_PRODUCTO", "CANTIDAD"}, {{"1", "EXENTO", "1"}});
    const struct Case {
        const char* change;   // what breaks the read
        const char* message;  // how the run's failure starts
    } cases[] = {
        {"UPDATE Contratos_Prod SET ID_PRODUCTO = 'NOPE'", "Error al leer el producto NOPE - "},
        {"UPDATE Productos SET ID_IVA = '9' WHERE ID_PRODUCTO = 'CUOTA'", "Error al leer la tasa de iva. - "},
        {"UPDATE Contratos SET ID_TIPO_CBTE = 'XX'", "Error al leer el tipo de Cbte del contrato: 100 - "},
        {"UPDATE Clientes SET ID_COND_PAGO = 9 WHERE ID_CLIENTE = 10", "Error al leer la condicion de pago del contrato: 100 - "},
        {"UPDATE Clientes SET ID_IVA = 'ZZ' WHERE ID_CLIENTE = 10", "Error al leer el iva del cliente: 10 - "},
        {"UPDATE Contratos SET ID_TIPO_CON = 9", "Error al leer el tipo de contrato del contrato: 100 - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The change that breaks the data is made inside a transaction that is undone after the
        // load, so the cases do not pile up. A product left as NOPE would hide the rate error that
        // the next case expects.
        ASSERT_EQ(TRANS_ABRIR(), 0);
        execute(c.change);
        Run run;
        prepare(run);
        // The voucher type is also given to the run, so the case that breaks it has to pass XX
        // here as well. The quotes in the search keep it to that exact value.
        run.LOC.Id_Tipo_Cbte2 = std::string(c.change).find("'XX'") != std::string::npos ? "XX" : "FC";
        run.begin();
        contracts::billing::Cargar(run);
        // The transaction is closed before the checks. A failed assertion leaves the test at once
        // and would otherwise leave it open.
        TRANS_CERRAR(1);
        ASSERT_TRUE(run.failed());
        EXPECT_EQ(run.TransError.rfind(c.message, 0), 0u) << run.TransError;
        EXPECT_TRUE(run.Q_Cbtes.empty());
    }
}

// The price comes back with five decimals whether or not the server could split it. For contract
// 999 the function falls back to the given price, rounded the same way: 1234.567891 to 1234.56789.
TEST_F(BillingTest, ThePriceSplitAnswersThePriceToFivePlaces) {
    const struct {
        std::int32_t contract;
        const char* price;
        const char* split;
    } cases[] = {
        {100, "100", "100.00000"},
        {100, "0.5", "0.50000"},                 // below 1: still a number the server takes
        {100, "1234.567891", "1234.56789"},
        {999, "1234.567891", "1234.56789"},      // the server cannot split it: the price itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(CONTRATO_FRACCIONAR_PRECIO(c.contract, *rt::Decimal::parse(c.price), rt::date_of(2026, 11, 1)).to_string(),
                  c.split);
}

}  // namespace

namespace {

// The contract lines are marked as not billable and just set the included quantity per product.
// What is billed is the sum of the period's delivery notes above it: 4 + 3 - 5 = 2 units at the
// note's price of 10.
TEST_F(BillingTest, DeliveryNotesBillWhatWentBeyondTheIncludedQuantity) {
    execute("UPDATE Contratos_Tipos SET FLAG_REMITOS = 1");
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "CANT_INCLUD", "FLAG_FACTURABLE"},
           {{"100", "1", "CUOTA", "1", "5", "0"}, {"100", "2", "EXENTO", "1", "5", "0"}});
    // Two delivery notes of November (a third, of October, is outside the period).
    insert("Cbtes", {"ID_TRANS", "ID_TIPO_CBTE", "ID_CLIENTE", "ID_ESTADO_CBTE", "FECHA"},
           {{"1", "RE", "10", "1", "2026-11-03"}, {"2", "RE", "10", "1", "2026-11-30"}, {"3", "RE", "10", "1", "2026-10-30"}});
    insert("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_PRODUCTO", "DESCRIPCION_PRODUCTO", "CANTIDAD", "PRECIO_GRAV"},
           {{"1", "1", "CUOTA", "Cuota social", "4", "10"}, {"2", "1", "CUOTA", "Cuota social", "3", "10"},
            {"1", "2", "EXENTO", "Curso exento", "5", "8"}, {"3", "1", "CUOTA", "Cuota social", "9", "10"}});
    BillingTest::Run run;
    prepare(run);
    build(run);
    ASSERT_FALSE(run.failed()) << run.TransError;
    // 7 delivered against 5 included bills 2; 5 against 5 bills nothing.
    EXPECT_EQ(items(run), std::vector<std::string>{"1|CUOTA|2.0000|10.00000|20.00|4.20|24.20|21.00"});
    EXPECT_EQ(std::string_view(run.Q_Cbtes_Items[0].OBSERVACION), "Adicionales a lo Contratado.");
    // The run keeps the delivery notes it took into account, each once even though note 1 has two
    // items. Note 2 is dated on the last day of the month and still belongs to the period.
    EXPECT_EQ(run.Q_Rem, (std::vector<std::int32_t>{1, 2}));
    expect_sound(run);
}

}  // namespace
