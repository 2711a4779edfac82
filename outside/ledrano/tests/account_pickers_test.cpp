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
    TempDb db{datos::create_schema};
    void SetUp() override {
        db.connection().execute(
            "INSERT INTO PLAN_CTAS_CUENTAS_CONTABLES (ID_PLAN_CTAS, ID_ALIAS, NUMERO, DESCRIPCION) VALUES "
            "(1, 110301, '1.1.03.01', 'Deudores por Ventas'), (1, 110101, '1.1.01.01', 'Caja'), "
            "(2, 110302, '1.1.03.02', 'Deudores en Dólares')");
    }
    // The picker run on its script: the rows it listed and what it answered.
    std::vector<std::string> run(std::string_view script, void (*picker)()) {
        std::string error;
        auto steps = headless::parse_script(script, error);
        EXPECT_TRUE(steps) << error;
        core::Transcript transcript;
        {
            headless::HeadlessDisplay display(std::move(*steps));
            picker();
            EXPECT_EQ(display.finish(), "");
        }
        std::vector<std::string> numbers;
        for (const core::Json& e : transcript.events())
            if (e["kind"] == "snapshot")
                for (const core::Json& c : e["controls"])
                    if (c["label"] == "?List")
                        for (const core::Json& row : c["rows"]) numbers.push_back(row[1].get<std::string>());
        return numbers;
    }
};

void second_chart() { PLAN_CTAS_CTAS_CONT2_ELEGIR(2); }

TEST_F(AccountPickers, APickedAccountIsLeftInItsBufferByNumber) {
    EXPECT_EQ(run("snapshot\nchoose ?List 2\n", PLAN_CTAS_CTAS_CONT_ELEGIR),
              (std::vector<std::string>{"1.1.01.01", "1.1.03.01", "1.1.03.02"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::int32_t{CTA.ID_ALIAS}, 110301);
    EXPECT_EQ(std::string(CTA.DESCRIPCION), "Deudores por Ventas");
}

TEST_F(AccountPickers, TheSecondPickerListsOneChartAndCancelAnswers2) {
    EXPECT_EQ(run("snapshot\npress ?Cancelar\n", second_chart), std::vector<std::string>{"1.1.03.02"});
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(run("press ?Elegir\n", second_chart), std::vector<std::string>{});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::int32_t{CTA2.ID_ALIAS}, 110302);
}

}  // namespace
