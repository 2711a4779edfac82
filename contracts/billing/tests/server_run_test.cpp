// The text the server's billing procedure takes and the result list's filter.
#include <gtest/gtest.h>

#include "contracts/billing/run.h"
#include "contracts/billing/server_run.h"

namespace {

// The whole text is compared, so the order of the members and their form are fixed: dates as
// yyyymmdd, flags as "1" or "0", numbers in quotes.
TEST(ServerRunJson, CarriesEveryMemberAsAStringInItsOrderWithAnEmptyBatchAndTheDueDateOfTheItems) {
    contracts::billing::ServerRunRequest r;
    r.voucher_date = rt::date_of(2024, 6, 10);
    r.contract = 30;
    // This one date fills two members, Fecha_QA and Fecha_Venc, both 20240601.
    r.items_date = rt::date_of(2024, 6, 1);
    r.notes_from = rt::date_of(2024, 5, 1);
    r.notes_to = rt::date_of(2024, 5, 31);
    r.user = 7;
    r.rebill = true;
    r.voucher_type = "F\"A";   // escaped, never closing the string
    EXPECT_EQ(contracts::billing::server_run_json(r),
              R"({"Fecha":"20240610","Id_Contrato":"30","Lote":"","Fecha_QA":"20240601","Fecha_Venc":"20240601",)"
              R"("Fecha_Rem_Desde":"20240501","Fecha_Rem_Hasta":"20240531","Id_Usuario":"7","Refacturar":"1",)"
              R"("Incl_Cbtes_Cero":"0","Id_Tipo_Cbte":"F\"A","Flag_Tabla_Temp":"0","FlagUsarTrans":"0",)"
              R"("ModoDebug":"0","Omitir_Resultado_OK":"0"})");
    // Reading the text back must restore the values, including the quote that was escaped.
    contracts::billing::ServerRunRequest back;
    ASSERT_TRUE(contracts::billing::parse_server_run_json(contracts::billing::server_run_json(r), back));
    EXPECT_EQ(back.contract, 30);
    EXPECT_EQ(back.voucher_type, "F\"A");
    EXPECT_EQ(back.notes_to, r.notes_to);
    EXPECT_TRUE(back.rebill);
    // Among the refused texts are an array instead of an object, a contract number followed by
    // other words, which must not be read as 3, and a request without its date.
    for (const char* bad : {"", "[]", R"({"Fecha":"20240610","Id_Contrato":"3 OR 1"})", R"({"Id_Contrato":"30"})"})
        EXPECT_FALSE(contracts::billing::parse_server_run_json(bad, back)) << bad;
}

TEST(PostedFilter, NamesEveryPostedIdHoweverManyAndNothingWhenNoneWasPosted) {
    contracts::billing::Run run;
    // A condition that is never true makes the list empty instead of unfiltered.
    EXPECT_EQ(run.generated_filter(), "1=0");
    run.Trans_Generadas = {5, 6};
    EXPECT_EQ(run.generated_filter(), "Id_Trans IN (5,6)");
    run.Trans_Generadas.clear();
    for (int i = 0; i < 200; ++i) run.Trans_Generadas.push_back(1000000 + i);
    const std::string f = run.generated_filter();
    EXPECT_GT(f.size(), 500u) << "no cut at 500 characters";
    // Finding the last id together with the closing bracket shows that the list ends whole.
    EXPECT_NE(f.find("1000199)"), std::string::npos);
}

}  // namespace
