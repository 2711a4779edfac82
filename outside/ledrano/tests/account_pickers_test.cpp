// The ledger-account pickers the client form opens.
#include "outside/ledrano/account_pickers.h"

#include <gtest/gtest.h>

#include "core/exports/transcript.h"
#include "display/headless/headless.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/ledrano/accounts.h"
#include "testing/temp_db.h"

namespace {

class AccountPickers : public ::testing::Test {
protected:
    // Each test gets its own fixture, and with it a new database holding the schema.
    TempDb db{datos::create_schema};
    void SetUp() override {
        // Account 7 is inserted before account 3 although its number sorts later, so the expected
        // lists prove the order by number. Only account 9 belongs to chart 2.
        db.connection().execute(
            "INSERT INTO PLAN_CTAS_CUENTAS_CONTABLES (ID_CTA_CONTABLE, ID_PLAN_CTAS, ID_ALIAS, NRO_CTA_CONTABLE, "
            "DESCRIPCION) VALUES (7, 1, 110301, '1.1.03.01', 'Deudores por Ventas'), (3, 1, 110101, '1.1.01.01', 'Caja'), "
            "(9, 2, 110302, '1.1.03.02', 'Deudores en Dólares')");
    }
    // The picker run on its script: the rows it listed and what it answered.
    std::vector<std::string> run(std::string_view script, void (*picker)()) {
        std::string error;
        auto steps = headless::parse_script(script, error);
        EXPECT_TRUE(steps) << error;
        core::Transcript transcript;
        {
            // The picker runs while this display is alive and following the script; the transcript
            // is declared outside the block so that its events can be read afterwards.
            headless::HeadlessDisplay display(std::move(*steps));
            picker();
            EXPECT_EQ(display.finish(), "");
        }
        std::vector<std::string> numbers;
        // Rows are gathered only from snapshot events, and cell 1 of a row is the account number.
        // A script without a snapshot therefore gives an empty list, whatever the window showed.
        for (const core::Json& e : transcript.events())
            if (e["kind"] == "snapshot")
                for (const core::Json& c : e["controls"])
                    if (c["label"] == "?List")
                        for (const core::Json& row : c["rows"]) numbers.push_back(row[1].get<std::string>());
        return numbers;
    }
};

// run() takes a function without arguments, so the chart is fixed here.
void second_chart() { PLAN_CTAS_CTAS_CONT2_ELEGIR(2); }

TEST_F(AccountPickers, APickedAccountIsLeftInItsBufferByNumber) {
    EXPECT_EQ(run("snapshot\nchoose ?List 2\n", PLAN_CTAS_CTAS_CONT_ELEGIR),
              (std::vector<std::string>{"1.1.01.01", "1.1.03.01", "1.1.03.02"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::int32_t{CTACONT.ID_ALIAS}, 110301);
    EXPECT_EQ(std::string(CTACONT.DESCRIPCION), "Deudores por Ventas");
}

TEST_F(AccountPickers, TheSecondPickerListsOneChartAndCancelAnswers2) {
    EXPECT_EQ(run("snapshot\npress ?Cancelar\n", second_chart), std::vector<std::string>{"1.1.03.02"});
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    // No row is chosen in the script: the picker selects the first one itself, and the button
    // takes it. The empty result only means that no snapshot was asked for.
    EXPECT_EQ(run("press ?Elegir\n", second_chart), std::vector<std::string>{});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::int32_t{CTACONT2.ID_ALIAS}, 110302);
}

// A ledger line names the account by the id the look-up answers; an unknown alias answers 0 and
// leaves nothing of the last account in the buffer.
TEST_F(AccountPickers, TheLookUpByAliasAnswersTheAccountsId) {
    EXPECT_EQ(CTACONT_BUSCARID("110301", rt::today()), 7);
    EXPECT_EQ(std::string(CTACONT.NRO_CTA_CONTABLE), "1.1.03.01");
    // Follows a successful look-up on purpose: the empty description below shows that the account
    // found before is gone from the buffer.
    EXPECT_EQ(CTACONT_BUSCARID("110399", rt::today()), 0);
    EXPECT_EQ(std::string(CTACONT.DESCRIPCION), "");
    // The second look-up fills CTACONT2 and takes no chart, so it finds account 9 by alias alone.
    EXPECT_EQ(CTACONT2_BUSCARID("110302", rt::today()), 9);
}

}  // namespace
