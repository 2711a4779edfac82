/*
 * Builds the WHERE condition that limits clients by working unit and by the sellers of the current
 * user, then checks both its text and what it selects from a real table. The rule takes its inputs
 * from shared state: the two unit globals, the current user and the "Vend_Filtrar_Cli" parameter.
 * A test therefore sets all four before calling RestriccionClientes. The resulting text and bound
 * values go together into a query over Clientes, so a marker out of step with its value shows up
 * as wrong clients.
 */
#include "client_selection/restriction.h"

#include "client_selection/tests/selection_fixture.h"

namespace {

using client_selection::Restriction;
using client_selection::RestriccionClientes;

class RestrictionTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        client(1, "UNO", "U1", "V1");
        client(2, "DOS", "U2", "V2");
        client(3, "TRES", "U3", "V3");
        client(4, "CUATRO", "", "V1");   // no unit: reads as the empty code
        client(5, "CINCO", "U4", "");    // no seller
        // Shares unit U1 with client 1 but has no seller, so it passes the unit clause and drops
        // out as soon as the seller clause joins in.
        client(6, "SEIS", "U1", "");
        seller_of(5, "V1");
        seller_of(5, "V3");
        seller_of(8, "V2");
    }
    // The assertion leaves only this helper when it fails; the calling test goes on.
    void sellers_on(const char* value) { ASSERT_EQ(core::set_parameter("Vend_Filtrar_Cli", value), ""); }
};

TEST_F(RestrictionTest, TheUnitsAndSellersOfTheUserDecideWhichClientsPass) {
    struct Case {
        const char* unit;
        const char* included;
        int user;
        const char* sellers;      // "Vend_Filtrar_Cli"
        std::vector<std::string> units_bound;
        const char* passing;
    } cases[] = {
        {"", "", 5, "1", {}, "1,3,4"},                           // no unit: sellers only
        {"", "", 5, "0", {}, "1,2,3,4,5,6"},                     // nothing restricts
        {"", "'U2'", 5, "0", {}, "1,2,3,4,5,6"},                 // included units without a working unit count for nothing
        {"U1  ", "", 5, "0", {"U1"}, "1,6"},                     // the null unit does not pass
        {"U1", "'U2', 'U3'", 5, "0", {"U1", "U2", "U3"}, "1,2,3,6"},
        {"U1", " U3 ,'U2',", 5, "0", {"U1", "U3", "U2"}, "1,2,3,6"},   // codes without quotes, in their order
        {"U1", "", -1, "1", {"U1"}, "1,6"},                      // the unrestricted user has no seller clause
        {"", "", 7, "1", {}, "1,2,3,4,5,6"},                     // a user without sellers sees all sellers' clients
        {"U1", "'U3'", 5, "1", {"U1", "U3"}, "1,3"},             // both clauses: client 6 has no seller
        {"", "", 8, "1", {}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " / " + c.included + " / user " + std::to_string(c.user) + " / " + c.sellers);
        GLO.ID_UNID_NEGOCIO = c.unit;
        GLO.ID_UNID_NEGOCIO_INC = c.included;
        SSEC::set_current_user(c.user);
        sellers_on(c.sellers);
        const reference::SqlCondition cond = RestriccionClientes("A");
        EXPECT_EQ(passing(cond), c.passing);
        std::string want;
        for (const std::string& u : c.units_bound) want += (want.empty() ? "'" : ", '") + u + "'";
        // The user's id is expected only if the text holds the seller subquery. Whether that
        // clause belongs there is decided by the passing column: user 7 has no sellers and must
        // still get all six clients.
        if (cond.text.find("Vendedores_Usuarios") != std::string::npos)
            want += (want.empty() ? "" : ", ") + std::to_string(c.user);
        EXPECT_EQ(bound(cond.params), want);
        // Nothing the rule reads is pasted into the statement.
        EXPECT_EQ(cond.text.find("U1"), std::string::npos) << cond.text;
        // Works because the condition's fixed text has no digits, so a "5" found there could only
        // be the user's id.
        EXPECT_EQ(cond.text.find(std::to_string(c.user)), std::string::npos) << cond.text;
    }
}

TEST_F(RestrictionTest, EachCallerVariantJoinsItsClausesInItsOrder) {
    GLO.ID_UNID_NEGOCIO = "U1";
    GLO.ID_UNID_NEGOCIO_INC = "'U3'";
    SSEC::set_current_user(5);
    sellers_on("1");
    EXPECT_EQ(RestriccionClientes("A").text,
              "ISNULL(A.Id_Unid_Negocio,'') IN (?, ?) AND "
              "(A.Id_Vendedor IN (SELECT Id_Vendedor FROM Vendedores_Usuarios WHERE Id_Usuario = ?))");
    EXPECT_EQ(RestriccionClientes("A", Restriction::UnitOnly).text, "ISNULL(A.Id_Unid_Negocio,'') IN (?, ?)");
    EXPECT_EQ(RestriccionClientes("Clientes", Restriction::TagMarking).text,
              "ISNULL(Clientes.Id_Unid_Negocio,'') IN (?, ?) AND (Clientes.Id_Vendedor IN "
              "(SELECT v.Id_Vendedor FROM Vendedores_Usuarios v WHERE v.Id_Usuario = ?))");
    // This variant puts the seller clause first, so the user's id is bound before the unit. It
    // also compares with the working unit alone: the included U3 adds no marker and no value.
    const reference::SqlCondition mass = RestriccionClientes("cli", Restriction::MassSelector);
    EXPECT_EQ(mass.text,
              "(cli.Id_Vendedor IN (SELECT Id_Vendedor FROM Vendedores_Usuarios WHERE Id_Usuario = ?)) AND "
              "cli.Id_Unid_Negocio = ?");
    EXPECT_EQ(bound(mass.params), "5, 'U1'");

    // Each statement runs as its caller writes it.
    struct Statement {
        const char* alias;
        Restriction variant;
        long long count;
    };
    // With units U1 and U3 and sellers V1 and V3, tag marking counts clients 1 and 3. The mass
    // selector drops U3 and counts client 1 only.
    for (const Statement& s : {Statement{"Clientes", Restriction::TagMarking, 2}, Statement{"cli", Restriction::MassSelector, 1}}) {
        const std::string alias = s.alias;
        const reference::SqlCondition c = RestriccionClientes(alias, s.variant);
        // "Clientes" is the table's own name and needs no alias after it, while "cli" has to be
        // declared in FROM for the condition to resolve.
        const std::string sql = "SELECT COUNT(*) FROM Clientes " + (alias == "cli" ? alias : "") + " WHERE " + c.text;
        EXPECT_EQ(db.connection().first_row(sql, c.params)[0].integer(), s.count) << sql;
    }
}

TEST_F(RestrictionTest, ASellerCountThatFailsIsShownAndKeepsTheSellerClause) {
    GLO.ID_UNID_NEGOCIO = "U1";
    SSEC::set_current_user(5);
    sellers_on("1");
    // Without this table the sellers can't be counted. The failure must not be taken for a user
    // without sellers, who would see the clients of every seller.
    execute("DROP TABLE Vendedores_Usuarios");
    reference::SqlCondition cond;
    const scripted::Outcome r = scripted::run(0, "", [&] { cond = RestriccionClientes("A"); });
    EXPECT_EQ(r.failure, "");
    const std::vector<std::string> shown = messages(r);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("No se pudieron leer los vendedores del usuario.\n", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("Vendedores_Usuarios"), std::string::npos) << shown[0];
    EXPECT_EQ(bound(cond.params), "'U1', 5");
    EXPECT_NE(cond.text.find("A.Id_Vendedor IN (SELECT"), std::string::npos) << cond.text;
    // The list itself then fails rather than showing every seller's clients.
    EXPECT_THROW(passing(cond), db::Error);
}

}  // namespace
