// The demo business year adds up: each query names what would be wrong and must find nothing.
#include <gtest/gtest.h>

#include <string>

#include "host/seed.h"
#include "outside/db/server/number_cipher.h"
#include "testing/temp_db.h"

namespace {

// One rule about the seeded data, put the other way round: the query selects the rows that violate
// it, so an empty result means the rule holds. A new rule needs only another entry in the array
// below, since the test loops over whatever is there.
struct Invariant {
    // Names the violation rather than the rule, because it is printed only when the query has
    // found rows.
    const char* what;
    // The test reads column 0 alone, so the id that helps to find the bad row must be selected
    // first. Where UNION ALL joins several tables, the ids come out in one list without their
    // table.
    const char* sql;   // the rows that break it
};

// Amounts are compared after ROUND to 2 decimals, so tiny remainders of a sum do not count as
// differences. SIGNO_CTACTE splits vouchers into debts (1), matched to applications by ID_TRANS_D,
// and payments (-1), matched by ID_TRANS; ISNULL makes a voucher without applications count 0, so
// its SALDO must equal IMP_TOTAL. State follows balance: for a total of 100, SALDO 0 is state 2,
// 100 is 1 and 40 is 4. The client account check sums signed balances against debts alone, so a
// payment with 20 unapplied beside an open debt of 100 gives 80 against 100 and is reported.
constexpr Invariant kInvariants[] = {
    {"items that do not add to their voucher",
     "SELECT C.ID_TRANS FROM Cbtes C INNER JOIN Cbtes_Tipos T ON T.ID_TIPO_CBTE = C.ID_TIPO_CBTE "
     "WHERE T.COMPROMETE_FACTURA <> 0 AND (C.IMP_TOTAL <> (SELECT ROUND(SUM(I.IMP_FINAL), 2) FROM Cbtes_Items I WHERE I.ID_TRANS = C.ID_TRANS) "
     "OR ROUND(C.IMP_GRAVADO + C.IMP_GRAVADO2 + C.IMP_GRAVADO3, 2) <> (SELECT ROUND(SUM(I.IMP_GRAVADO), 2) FROM Cbtes_Items I WHERE I.ID_TRANS = C.ID_TRANS) "
     "OR ROUND(C.IMP_IVA + C.IMP_IVA2 + C.IMP_IVA3, 2) <> (SELECT ROUND(SUM(I.IMP_IVA), 2) FROM Cbtes_Items I WHERE I.ID_TRANS = C.ID_TRANS) "
     "OR C.IMP_TOTAL <> ROUND(C.IMP_GRAVADO + C.IMP_GRAVADO2 + C.IMP_GRAVADO3 + C.IMP_IVA + C.IMP_IVA2 + C.IMP_IVA3, 2))"},
    {"an item whose amounts do not add up",
     "SELECT ID_TRANS FROM Cbtes_Items WHERE IMP_GRAVADO <> ROUND(CANTIDAD * PRECIO_GRAV, 2) "
     "OR IMP_FINAL <> ROUND(IMP_GRAVADO + IMP_IVA, 2) OR IMP_IVA <> ROUND(IMP_GRAVADO * PORC_IVA / 100, 2)"},
    {"applications beyond a balance: a debt's applications and balance are not its total",
     "SELECT C.ID_TRANS FROM Cbtes C INNER JOIN Cbtes_Tipos T ON T.ID_TIPO_CBTE = C.ID_TIPO_CBTE "
     "WHERE T.SIGNO_CTACTE = 1 AND C.IMP_TOTAL <> ROUND(C.SALDO + "
     "ISNULL((SELECT SUM(A.IMPORTE) FROM Cbtes_Aplica A WHERE A.ID_TRANS_D = C.ID_TRANS), 0), 2)"},
    {"applications beyond a balance: a payment applied beyond its total",
     "SELECT C.ID_TRANS FROM Cbtes C INNER JOIN Cbtes_Tipos T ON T.ID_TIPO_CBTE = C.ID_TIPO_CBTE "
     "WHERE T.SIGNO_CTACTE = -1 AND C.IMP_TOTAL <> ROUND(C.SALDO + "
     "ISNULL((SELECT SUM(A.IMPORTE) FROM Cbtes_Aplica A WHERE A.ID_TRANS = C.ID_TRANS), 0), 2)"},
    {"a negative balance", "SELECT ID_TRANS FROM Cbtes WHERE SALDO < 0 OR SALDO > IMP_TOTAL"},
    {"a state that is not the balance's",
     "SELECT ID_TRANS FROM Cbtes WHERE ID_ESTADO_CBTE <> CASE WHEN SALDO = 0 THEN 2 WHEN SALDO = IMP_TOTAL THEN 1 ELSE 4 END"},
    {"a current-account row that is not its voucher's",
     "SELECT R.ID_TRANS FROM Clientes_CtaCte R INNER JOIN Cbtes C ON C.ID_TRANS = R.ID_TRANS "
     "INNER JOIN Cbtes_Tipos T ON T.ID_TIPO_CBTE = C.ID_TIPO_CBTE "
     "WHERE R.IMPORTE <> T.SIGNO_CTACTE * C.IMP_TOTAL OR R.SALDO <> T.SIGNO_CTACTE * C.SALDO "
     "OR R.ID_CLIENTE <> C.ID_CLIENTE OR R.ID_ESTADO_CBTE <> C.ID_ESTADO_CBTE"},
    {"a client whose account does not add to its open vouchers",
     "SELECT R.ID_CLIENTE FROM Clientes_CtaCte R GROUP BY R.ID_CLIENTE HAVING ROUND(SUM(R.SALDO), 2) <> "
     "(SELECT ROUND(SUM(C.SALDO), 2) FROM Cbtes C INNER JOIN Cbtes_Tipos T ON T.ID_TIPO_CBTE = C.ID_TIPO_CBTE "
     "WHERE C.ID_CLIENTE = R.ID_CLIENTE AND T.SIGNO_CTACTE = 1)"},
    {"unbalanced ledger entries",
     "SELECT ID_TRANS FROM Cbtes_Ctas_Contables GROUP BY ID_TRANS HAVING ROUND(SUM(DEBE) - SUM(HABER), 2) <> 0"},
    {"ledger lines whose account does not exist",
     "SELECT L.ID_TRANS FROM Cbtes_Ctas_Contables L WHERE NOT EXISTS (SELECT 1 FROM PLAN_CTAS_CUENTAS_CONTABLES A "
     "WHERE A.ID_CTA_CONTABLE = L.ID_CTA_CONTABLE AND CAST(A.ID_ALIAS AS VARCHAR(20)) = L.ALIAS)"},
    {"concepts whose account alias does not exist",
     "SELECT C.ID_CONCEPTO FROM CONCEPTOS C WHERE C.ID_CTA_CONTABLE <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM PLAN_CTAS_CUENTAS_CONTABLES A WHERE A.ID_ALIAS = C.ID_CTA_CONTABLE)"},
    {"products whose account alias does not exist",
     "SELECT P.ID_PRODUCTO FROM Productos P WHERE EXISTS (SELECT 1 FROM (SELECT P.ID_ALIAS_CTA_CONT AS ALIAS "
     "UNION ALL SELECT P.ID_ALIAS_CTA_CONT_ANTICIPO UNION ALL SELECT P.ID_ALIAS_CTA_CONT_DEUDOR "
     "UNION ALL SELECT P.ID_ALIAS_CTA_CONT_DEBE) N WHERE N.ALIAS <> 0 "
     "AND NOT EXISTS (SELECT 1 FROM PLAN_CTAS_CUENTAS_CONTABLES A WHERE A.ID_ALIAS = N.ALIAS))"},
    {"clients whose account alias does not exist",
     "SELECT K.ID_CLIENTE FROM Clientes K WHERE (K.ID_ALIAS_CTA_CONT_VENTA NOT IN ('', '0') AND NOT EXISTS "
     "(SELECT 1 FROM PLAN_CTAS_CUENTAS_CONTABLES A WHERE CAST(A.ID_ALIAS AS VARCHAR(20)) = K.ID_ALIAS_CTA_CONT_VENTA)) "
     "OR (K.ID_ALIAS_CTA_CONT_VENTA_DOL NOT IN ('', '0') AND NOT EXISTS "
     "(SELECT 1 FROM PLAN_CTAS_CUENTAS_CONTABLES A WHERE CAST(A.ID_ALIAS AS VARCHAR(20)) = K.ID_ALIAS_CTA_CONT_VENTA_DOL))"},
    {"an account that no ledger line, concept, product or client names",
     "SELECT A.ID_CTA_CONTABLE FROM PLAN_CTAS_CUENTAS_CONTABLES A "
     "WHERE NOT EXISTS (SELECT 1 FROM Cbtes_Ctas_Contables L WHERE L.ID_CTA_CONTABLE = A.ID_CTA_CONTABLE) "
     "AND NOT EXISTS (SELECT 1 FROM CONCEPTOS C WHERE C.ID_CTA_CONTABLE = A.ID_ALIAS) "
     "AND NOT EXISTS (SELECT 1 FROM Productos P WHERE A.ID_ALIAS IN (P.ID_ALIAS_CTA_CONT, P.ID_ALIAS_CTA_CONT_ANTICIPO, "
     "P.ID_ALIAS_CTA_CONT_DEUDOR, P.ID_ALIAS_CTA_CONT_DEBE)) "
     "AND NOT EXISTS (SELECT 1 FROM Clientes K WHERE K.ID_ALIAS_CTA_CONT_VENTA = CAST(A.ID_ALIAS AS VARCHAR(20)))"},
    {"a voucher without its ledger entry or current-account row",
     "SELECT C.ID_TRANS FROM Cbtes C WHERE NOT EXISTS (SELECT 1 FROM Cbtes_Ctas_Contables L WHERE L.ID_TRANS = C.ID_TRANS) "
     "OR NOT EXISTS (SELECT 1 FROM Clientes_CtaCte R WHERE R.ID_TRANS = C.ID_TRANS) "
     "OR NOT EXISTS (SELECT 1 FROM Transacciones X WHERE X.ID_TRANS = C.ID_TRANS)"},
    {"orphan items", "SELECT I.ID_TRANS FROM Cbtes_Items I WHERE NOT EXISTS (SELECT 1 FROM Cbtes C WHERE C.ID_TRANS = I.ID_TRANS) "
                     "OR NOT EXISTS (SELECT 1 FROM Productos P WHERE P.ID_PRODUCTO = I.ID_PRODUCTO)"},
    {"orphan applications",
     "SELECT A.ID_TRANS FROM Cbtes_Aplica A WHERE NOT EXISTS (SELECT 1 FROM Cbtes C WHERE C.ID_TRANS = A.ID_TRANS) "
     "OR NOT EXISTS (SELECT 1 FROM Cbtes C WHERE C.ID_TRANS = A.ID_TRANS_D)"},
    {"orphan current-account and ledger rows",
     "SELECT R.ID_TRANS FROM Clientes_CtaCte R WHERE NOT EXISTS (SELECT 1 FROM Cbtes C WHERE C.ID_TRANS = R.ID_TRANS) "
     "UNION ALL SELECT L.ID_TRANS FROM Cbtes_Ctas_Contables L WHERE NOT EXISTS (SELECT 1 FROM Cbtes C WHERE C.ID_TRANS = L.ID_TRANS)"},
    {"vouchers of an unknown client, type or state",
     "SELECT C.ID_TRANS FROM Cbtes C WHERE NOT EXISTS (SELECT 1 FROM Clientes K WHERE K.ID_CLIENTE = C.ID_CLIENTE) "
     "OR NOT EXISTS (SELECT 1 FROM Cbtes_Tipos T WHERE T.ID_TIPO_CBTE = C.ID_TIPO_CBTE) "
     "OR NOT EXISTS (SELECT 1 FROM Cbtes_Estados E WHERE E.ID_ESTADO_CBTE = C.ID_ESTADO_CBTE)"},
    {"orphan contracts and contract lines",
     "SELECT O.ID_CONTRATO FROM Contratos O WHERE NOT EXISTS (SELECT 1 FROM Clientes K WHERE K.ID_CLIENTE = O.ID_CLIENTE) "
     "OR NOT EXISTS (SELECT 1 FROM Contratos_Tipos T WHERE T.ID_TIPO_CON = O.ID_TIPO_CON) "
     "UNION ALL SELECT P.ID_CONTRATO FROM Contratos_Prod P WHERE NOT EXISTS (SELECT 1 FROM Contratos O WHERE O.ID_CONTRATO = P.ID_CONTRATO) "
     "OR NOT EXISTS (SELECT 1 FROM Productos R WHERE R.ID_PRODUCTO = P.ID_PRODUCTO)"},
    {"orphan products, prices and sub-groups",
     "SELECT P.ID_PRODUCTO FROM Productos P WHERE NOT EXISTS (SELECT 1 FROM Prod_Familias F WHERE F.ID_FAMILIA = P.ID_FAMILIA) "
     "OR NOT EXISTS (SELECT 1 FROM PROD_PRESENT R WHERE R.ID_PRESENT = P.ID_PRESENT) "
     "OR NOT EXISTS (SELECT 1 FROM PRODUCTOS_TASAIVA V WHERE V.ID_IVA = P.ID_IVA) "
     "UNION ALL SELECT I.ID_PRODUCTO FROM Prod_Listas_Precios_Items I WHERE NOT EXISTS (SELECT 1 FROM Productos P WHERE P.ID_PRODUCTO = I.ID_PRODUCTO) "
     "OR NOT EXISTS (SELECT 1 FROM PROD_LISTAS_PRECIOS L WHERE L.ID_LISTA_PRECIO = I.ID_LISTA_PRECIO) "
     "UNION ALL SELECT S.ID_SUBGRUPO_CONT FROM CONTRATOS_TIPOS_SUBGRUPOS S WHERE NOT EXISTS "
     "(SELECT 1 FROM CONTRATOS_TIPOS_GRUPOS G WHERE G.ID_GRUPO_CONT = S.ID_GRUPO_CONT)"},
    {"duplicate voucher numbers of a type",
     "SELECT ID_TIPO_CBTE FROM Cbtes GROUP BY ID_TIPO_CBTE, ID_SUCURSAL, COMPROBANTE_NRO HAVING COUNT(*) > 1"},
    {"a type whose next number was already given",
     "SELECT T.ID_TIPO_CBTE FROM Cbtes_Tipos T WHERE T.PROX_NRO <= "
     "ISNULL((SELECT MAX(C.COMPROBANTE_NRO) FROM Cbtes C WHERE C.ID_TIPO_CBTE = T.ID_TIPO_CBTE), 0)"},
    {"bank accounts of unknown clients, banks or types, and holders of no account",
     "SELECT B.ID_CTA_BANCO FROM BANCOS_CTAS B WHERE (B.ID_CLIENTE > 0 AND NOT EXISTS "
     "(SELECT 1 FROM Clientes K WHERE K.ID_CLIENTE = B.ID_CLIENTE)) "
     "OR NOT EXISTS (SELECT 1 FROM BANCOS N WHERE N.ID_BANCO = B.ID_BANCO) "
     "OR NOT EXISTS (SELECT 1 FROM BANCOS_CTAS_TIPO T WHERE T.ID_BCO_CTA_TIPO = B.ID_BCO_CTA_TIPO) "
     "UNION ALL SELECT H.ID_CTA_BANCO FROM BANCOS_CTAS_TITULARES H WHERE NOT EXISTS "
     "(SELECT 1 FROM BANCOS_CTAS B WHERE B.ID_CTA_BANCO = H.ID_CTA_BANCO AND B.ID_CLIENTE = H.ID_CLIENTE)"},
};

// GoogleTest builds a new fixture object for every TEST_F, so each test has its own TempDb and
// does not depend on the order in which the tests run.
class DemoYear : public ::testing::Test {
protected:
    // Built from host::create_demo_database, so the queries below judge what that function seeds
    // and the tests insert nothing themselves.
    TempDb db{host::create_demo_database};
};

TEST_F(DemoYear, EveryAmountAddsUp) {
    db::Connection& c = db.connection();
    // EXPECT_EQ does not leave the loop, so one run reports every broken rule and not just the
    // first.
    for (const Invariant& i : kInvariants) {
        std::string found;
        // Gathers the ids of all offending rows, each after a space: rows 12 and 15 give " 12 15".
        // The cursor has to be advanced with next() before its first row is read.
        for (auto cur = c.query(i.sql); cur->next();) found += " " + cur->column(0).text();
        // Comparing the text with an empty one, instead of counting rows, puts the offending ids
        // in the failure message next to the description.
        EXPECT_EQ(found, "") << i.what;
    }
}

TEST_F(DemoYear, IsAYearOfEveryMonthWithTheFewTypesItNeeds) {
    db::Connection& c = db.connection();
    // Takes the first column of the first row, which suits these queries because a COUNT without
    // GROUP BY yields one row even over an empty table.
    auto count = [&](const std::string& sql) { return c.first_row(sql).at(0).integer(); };
    // The first seven characters of a date written like 2024-03-15 are year and month, so the same
    // month in two different years would count twice.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT SUBSTRING(FECHA, 1, 7)) FROM Cbtes"), 12);
    // Counts the types that vouchers really use, not the rows of Cbtes_Tipos.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT ID_TIPO_CBTE) FROM Cbtes"), 4);
    const long long products = count("SELECT COUNT(*) FROM Productos");
    EXPECT_GE(products, 40);
    EXPECT_LE(products, 60);
    // Ties the number of prices to the number of products instead of a fixed figure: 45 products
    // need 90 price rows. Adding a product to the seed therefore means adding two price rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Prod_Listas_Precios_Items"), 2 * products);
    EXPECT_GT(count("SELECT COUNT(*) FROM Cbtes WHERE SALDO > 0"), 0);   // some members owe
}

// A stored card or account number reads back, through the security object, as a number that passes
// its check digits.
TEST_F(DemoYear, CardAndAccountNumbersPassTheirCheckDigits) {
    db::Connection& c = db.connection();
    // Luhn check, walking from the right so that the check digit is at i = 0 and is not doubled.
    // For "18" the 8 counts as it is and the 1 becomes 2, making 10, which passes. An empty string
    // sums to 0 and passes too, so the length needs its own check.
    auto luhn = [](const std::string& n) {
        int sum = 0;
        for (std::size_t i = 0; i < n.size(); ++i) {
            int d = n[n.size() - 1 - i] - '0';
            // Subtracting 9 from a doubled value above 9 equals adding its two digits: 7 becomes
            // 14, then 5.
            if (i % 2 == 1) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
            sum += d;
        }
        return sum % 10 == 0;
    };
    // Checks one block whose last digit is the check digit of those before it. The block must not
    // be empty, and weights must hold at least one entry for each digit but the last.
    auto cbu_block = [](const std::string& n, const int* weights) {
        int sum = 0;
        for (std::size_t i = 0; i + 1 < n.size(); ++i) sum += (n[i] - '0') * weights[i];
        // The outer % 10 matters when the sum ends in 0, where 10 - 0 would give 10 instead of the
        // digit 0. With the first weights, 10000003 sums to 7 and needs a 3, so it passes.
        return (10 - sum % 10) % 10 == n.back() - '0';
    };
    // Seven and thirteen weights, one for each digit before the check digit in blocks of 8 and 14.
    static const int kFirst[] = {7, 1, 3, 9, 7, 1, 3}, kSecond[] = {3, 9, 7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};
    int cards = 0, accounts = 0;
    // The counter goes up after each row's checks and is tested at the end, so an empty result
    // cannot pass unnoticed.
    for (auto cur = c.query("SELECT TAR_NRO FROM Contratos WHERE TAR_NRO <> ''"); cur->next(); ++cards) {
        const std::string stored = cur->column(0).text();
        std::string error;
        // When the conversion gives no value, the error text takes the number's place, so the
        // checks below fail and print the reason.
        const std::string number = db::server::convert_number(stored, error).value_or(error);
        // EXPECT is enough here, since luhn accepts a string of any length.
        EXPECT_EQ(number.size(), 16u) << number;
        EXPECT_TRUE(luhn(number)) << number;
        EXPECT_NE(stored, number);   // never kept as typed
    }
    // Limited to accounts that belong to a client, the same ID_CLIENTE > 0 condition under which
    // the invariants require the client to exist.
    for (auto cur = c.query("SELECT CUENTA_NRO FROM BANCOS_CTAS WHERE ID_CLIENTE > 0"); cur->next(); ++accounts) {
        const std::string stored = cur->column(0).text();
        std::string error;
        const std::string number = db::server::convert_number(stored, error).value_or(error);
        // ASSERT ends the test at a wrong length, because substr(8) throws on a string shorter
        // than 8 and a longer one would make cbu_block read past its weights.
        ASSERT_EQ(number.size(), 22u) << number;
        // The 22 digits are two blocks checked separately: the first 8, then the remaining 14,
        // each ending in its own check digit.
        EXPECT_TRUE(cbu_block(number.substr(0, 8), kFirst)) << number;
        EXPECT_TRUE(cbu_block(number.substr(8), kSecond)) << number;
    }
    // Without these two counts the test would succeed on a seed that has no cards or client
    // accounts at all.
    EXPECT_GT(cards, 0);
    EXPECT_GT(accounts, 0);
}

}  // namespace
