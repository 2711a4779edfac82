/*
 * Fills a database with generated clients, contracts and vouchers, then counts what came out, on
 * both databases. The two generate calls share one database, so the totals are sums over both, and
 * the second call has to number its rows past those of the first.
 */
#include "testing/data_generator.h"

#include <gtest/gtest.h>

#include "outside/datos/table.h"
#include "outside/datos/tests/backends_fixture.h"
#include "testing/temp_db.h"

namespace {

class Generator : public ::testing::Test {
protected:
    TempDb db{[](db::Connection& c) { datos::create_schema(c); }};
};
using GeneratorOn = OnBackends<Generator>;

long long count(db::Connection& c, const char* sql) { return c.first_row(sql).at(0).integer(); }

TEST_P(GeneratorOn, FillsTheVolumeAskedWithVouchersThatAddUp) {
    db::Connection& c = db::thread_connection();
    testing_data::Volume v = testing_data::proportions(7);
    v.items += 3;   // a few vouchers get one more
    testing_data::generate(c, v);
    testing_data::generate(c, testing_data::proportions(2));   // more rows after those
    // Both calls together: 7 + 2 = 9 clients, with 3 contracts and 10 vouchers a client.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Clientes"), 9);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Contratos"), 27);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Contratos_Prod"), 27);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Cbtes"), 90);
    // Nine clients at 50 items make 450, and the 3 added to v.items give 453.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Cbtes_Items"), 453);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Clientes_CtaCte"), 90);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM Cbtes C WHERE C.IMP_TOTAL <> "
                       "(SELECT ROUND(SUM(I.IMP_FINAL), 2) FROM Cbtes_Items I WHERE I.ID_TRANS = C.ID_TRANS) "
                       "OR C.IMP_IVA <> (SELECT ROUND(SUM(I.IMP_IVA), 2) FROM Cbtes_Items I WHERE I.ID_TRANS = C.ID_TRANS) "
                       "OR NOT EXISTS (SELECT 1 FROM Clientes K WHERE K.ID_CLIENTE = C.ID_CLIENTE)"),
              0);
    // A voucher number used by both calls would show up here as a group of two.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM (SELECT COMPROBANTE_NRO FROM Cbtes GROUP BY COMPROBANTE_NRO "
                       "HAVING COUNT(*) > 1) D"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Backends, GeneratorOn, ::testing::Bool(), backend_name);

}  // namespace
