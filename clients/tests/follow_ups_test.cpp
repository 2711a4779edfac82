// After-commit actions of the client forms.
#include "clients/forms/follow_ups.h"

#include "clients/tests/clients_fixture.h"

namespace {

// Checks directly on the tables what ending a client's contracts changes, with no form or script
// involved.
class FollowUps : public ClientsTest {};

// The leaving date and reason come from the client's own row: contract 10 takes 2026-03-31 and
// reason 4, the date going into both FECHA_BAJA and FECHA_HASTA. Client 2 also has a leaving date,
// so contract 20 staying open shows that the client number limits the update, not the mere
// presence of a date.
TEST_F(FollowUps, EndingContractsChangesOnlyThatClientsActiveOnes) {
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, FECHA_BAJA, ID_MOTIVO_EST, ACTIVO) VALUES "
            "(1, 'Se va', '2026-03-31 00:00:00', 4, 0), (2, 'Se queda', '2026-01-15 00:00:00', 2, 1)");
    execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO, FECHA_BAJA, FECHA_HASTA, ID_MOTIVO_EST) VALUES "
            "(10, 1, 1, NULL, NULL, 0), (11, 1, 0, '2020-01-01 00:00:00', '2020-01-01 00:00:00', 1), "
            "(20, 2, 1, NULL, NULL, 0)");
    ASSERT_EQ(clients::end_active_contracts(1), 0);
    const auto row = [&](int id) {
        return db.connection().first_row(
            "SELECT ACTIVO, SUBSTRING(FECHA_BAJA, 1, 10), SUBSTRING(FECHA_HASTA, 1, 10), ID_MOTIVO_EST FROM Contratos "
            "WHERE ID_CONTRATO = ?",
            {std::int64_t{id}});
    };
    auto r = row(10);
    EXPECT_EQ(r[0].integer(), 0);
    EXPECT_EQ(r[1].text(), "2026-03-31");
    EXPECT_EQ(r[2].text(), "2026-03-31");
    EXPECT_EQ(r[3].integer(), 4);
    r = row(11);   // ended before: kept as it was
    EXPECT_EQ(r[1].text(), "2020-01-01");
    EXPECT_EQ(r[3].integer(), 1);
    r = row(20);   // the other client's contract
    EXPECT_EQ(r[0].integer(), 1);
    EXPECT_TRUE(r[1].is_null());
    EXPECT_EQ(r[3].integer(), 0);
}

}  // namespace
