// Cbte:Regenerar_SA and CBTE:SALDO_ANTERIOR.
#include <string>

#include "outside/datos/voucher_services.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// Each test runs the regeneration window from a script and then reads the tables. The rows are
// laid out so that each one except 500 must be left out of the sum for a different reason, and the
// stored previous balance starts at a value no correct run would give.
class PreviousBalance : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // Client 15: 500 owes 100.50, 550 is annulled, 600 is the one regenerated, 700 came after it;
        // 400 belongs to another client.
        const struct {
            std::int32_t id, client;
            std::int16_t state;
            const char* saldo;
        } rows[] = {{400, 16, 1, "1000.00"}, {500, 15, 1, "100.50"}, {550, 15, 3, "20.00"}, {600, 15, 1, "7.00"},
                    {700, 15, 1, "5.00"}};
        for (const auto& r : rows) {
            add_voucher({.id = r.id, .state = r.state});
            // The 1 marks a balance nobody has recomputed: 600 must lose it and 500 must keep it.
            execute("UPDATE Cbtes SET ID_CLIENTE = ?, SALDO_ANTERIOR = 1 WHERE ID_TRANS = ?",
                    {std::int64_t{r.client}, std::int64_t{r.id}});
            execute("UPDATE Clientes_CtaCte SET ID_CLIENTE = ?, SALDO = ? WHERE ID_TRANS = ?",
                    {std::int64_t{r.client}, money(r.saldo), std::int64_t{r.id}});
        }
    }
};

// Only 500 counts, so the result is 100.50. Adding 550 would give 120.50, 600 itself 107.50, 700
// 105.50 and voucher 400 1100.50.
TEST_F(PreviousBalance, TheWindowRecomputesWhatTheClientOwedBeforeTheVoucherAndShowsIt) {
    const Outcome r = scripted::run(0, "type ?LOC:ID_TRANS \"600\"\npress ?CAMBIAR\nanswer \"Yes\"\nsnapshot\npress ?CLOSE",
                                    Cbte_Regenerar_SA);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"¿Esta seguro que desea regenerar sl saldo anterior?", "Proceso terminado con éxito."}));
    EXPECT_EQ(amount_of("SELECT SALDO_ANTERIOR FROM Cbtes WHERE ID_TRANS = ?", 600), money("100.50"));
    EXPECT_EQ(shown_text(r, "?CBT:SALDO_ANTERIOR"), "100.50");
    EXPECT_EQ(amount_of("SELECT SALDO_ANTERIOR FROM Cbtes WHERE ID_TRANS = ?", 500), money("1.00")) << "only the voucher asked for";
    EXPECT_EQ(GlobalResponse, 1);
}

TEST_F(PreviousBalance, AFailedWriteKeepsTheBalanceAndSaysSo) {
    const auto before = dump();
    {
        // The block ends before the last call of the test, which runs the same work with no write
        // refused and must succeed: the failure may leave nothing behind that blocks a second try.
        FailingWrite failing(1);
        const Outcome r = scripted::run(0, "type ?LOC:ID_TRANS \"600\"\npress ?CAMBIAR\nanswer \"Yes\"\npress ?CLOSE",
                                        Cbte_Regenerar_SA);
        ASSERT_EQ(r.failure, "");
        ASSERT_EQ(messages(r).size(), 2u);
        EXPECT_EQ(messages(r)[1].rfind("Proceso terminado con errores.|", 0), 0u) << messages(r)[1];
    }
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(vouchers::regenerate_previous_balance(600).done);
}

}  // namespace
