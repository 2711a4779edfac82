// The billing run's model: its queues keep each transaction's rows together across runs, its
// first failure is the one told, and its list of posted ids is never cut.
#include <gtest/gtest.h>

#include "contracts/billing/run.h"

namespace {

using BillingRun = contracts::billing::Run;

// Appends `items` items to a new local transaction of the run.
std::int32_t add_transaction(BillingRun& run, int items) {
    ++run.Trans_Nro;
    run.trans.clear();
    run.trans.ID_TRANS = run.Trans_Nro;
    run.Q_Trans.append(run.trans);
    for (int i = 1; i <= items; ++i) {
        run.item.clear();
        run.item.ID_TRANS = run.Trans_Nro;
        run.item.ITEM = static_cast<std::int16_t>(i);
        run.Q_Cbtes_Items.append(run.item);
    }
    return run.Trans_Nro;
}

TEST(BillingRun, ASecondRunNumbersAfterTheFirstAndNeverMixesItsRows) {
    BillingRun run;
    run.begin();
    add_transaction(run, 2);
    run.Trans_Generadas = {7};
    run.fail("primero");
    run.begin();
    EXPECT_TRUE(run.Q_Trans.empty());
    EXPECT_TRUE(run.Q_Cbtes_Items.empty());
    EXPECT_FALSE(run.failed());
    EXPECT_EQ(run.generated_filter(), "1=0");
    const std::int32_t second = add_transaction(run, 3);
    const std::int32_t third = add_transaction(run, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(run.Q_Cbtes_Items.first_of(second), 0u);
    EXPECT_EQ(run.Q_Cbtes_Items.first_of(third), 3u);
    EXPECT_EQ(run.Q_Cbtes_Items.of(second).size(), 3u);
    EXPECT_EQ(run.Q_Cbtes_Items.first_of(1), run.Q_Cbtes_Items.size());
    // The row appended is a copy: the buffer changing afterwards leaves it as it was.
    run.item.ITEM = 99;
    EXPECT_EQ(run.Q_Cbtes_Items[3].ITEM, 1);
}

TEST(BillingRun, KeepsTheFirstFailureAndEveryPostedId) {
    BillingRun run;
    run.begin();
    run.fail("Error al leer el producto X");
    run.fail("Error al agregar en transacciones 5");
    EXPECT_EQ(run.TransError, "Error al leer el producto X");
    for (int id = 100000; id < 100200; ++id) run.Trans_Generadas.push_back(id);   // far over 500 characters
    const std::string filter = run.generated_filter();
    EXPECT_EQ(filter.rfind("Id_Trans IN (100000,100001,", 0), 0u);
    EXPECT_NE(filter.find(",100199)"), std::string::npos);
}

TEST(BillingRun, InitialOptionsFollowTheContractsStart) {
    Contratos_Record contract{"CONT"};
    contract.ID_CONTRATO = 12;
    contract.ID_TIPO_CBTE = "FB  ";
    const rt::Date today = rt::date_of(2026, 6, 20);
    struct Case {
        rt::Date start, items;
    } cases[] = {
        {rt::date_of(2026, 8, 3), rt::date_of(2026, 8, 3)},   // starts later: its start
        {rt::date_of(2025, 1, 9), rt::date_of(2026, 6, 1)},   // started earlier: first of this month
        {today, rt::date_of(2026, 6, 1)},
    };
    for (const Case& c : cases) {
        contract.FECHA_DESDE_D = c.start;
        const auto o = contracts::billing::initial_options(contract, today, 1, "L1");
        EXPECT_EQ(o.FechaItems, c.items);
        EXPECT_EQ(o.FechaCbte, today);
        EXPECT_EQ(o.RemFDesde, rt::date_of(2026, 6, 1));
        EXPECT_EQ(o.RemFHasta, rt::date_of(2026, 6, 30));
        EXPECT_EQ(o.Id_Tipo_Cbte2, "FB");
        EXPECT_TRUE(o.RefacturarContrato);
        EXPECT_EQ(o.Lote, "L1");
    }
}

}  // namespace
