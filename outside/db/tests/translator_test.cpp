/*
 * Checks the translator at two levels: as text, comparing the translated SQL or the parsed setting
 * or call with what is expected, and by running statements through a connection on a temporary
 * database and comparing the rows. The text cases need no database, but they depend on the amount
 * columns and procedures registered beforehand. Those registrations are made through free
 * functions and outlive the test that makes them, so the suites use table and procedure names of
 * their own. Refusals are checked by a part of the error message, and on the database also by the
 * data left behind.
 */
#include "outside/db/translator.h"

#include <gtest/gtest.h>

#include "outside/db/connection.h"
#include "outside/db/schema.h"
#include "outside/db/server/routines.h"
#include "testing/temp_db.h"

namespace db {
namespace {

// The pair is compared character for character, so blanks, letter case and comments in expected
// count as well. The EXEC test reuses it with expected as "name|args_select".
struct Case {
    const char* sql;
    const char* expected;
};

class Translates : public testing::TestWithParam<Case> {
protected:
    // Runs once before the first case. The spelling differs on purpose from that in the
    // statements, such as CBTES here and cbtes there, so the Amounts cases also show that the
    // lookup ignores case.
    static void SetUpTestSuite() {
        register_amount_column("Cbtes", "Saldo", 2);
        register_amount_column("CBTES", "IMP_TOTAL", 2);
        register_amount_column("Cbtes_Items", "Cantidad", 3);
    }
};

// Each case here is plain SQL, so besides the text it checks that no session setting and no
// procedure call came out; a caller would act on those instead of running sql.
TEST_P(Translates, IntoSqlite) {
    const Case& c = GetParam();
    Translation t = translate_to_sqlite(c.sql);
    EXPECT_EQ(t.sql, c.expected) << c.sql;
    EXPECT_FALSE(t.session);
    EXPECT_FALSE(t.procedure);
}

// The nested LEN shows that edits refer to the tokens as first read, so the inner and outer call
// do not shift each other. A date part is quoted only when it is a known name standing alone
// before the comma: mm becomes 'month', while month_col * 2 stays an expression.
INSTANTIATE_TEST_SUITE_P(Functions, Translates, testing::Values(
    Case{"SELECT ISNULL(C.Saldo,0) FROM Cbtes C", "SELECT IFNULL(C.Saldo,0) FROM Cbtes C"},
    Case{"select isnull (a, 0) from t", "select IFNULL (a, 0) from t"},
    Case{"SELECT x FROM t WHERE x ISNULL", "SELECT x FROM t WHERE x ISNULL"},   // no call: left alone
    Case{"SELECT LEN(Nombre) FROM t", "SELECT length(rtrim(Nombre)) FROM t"},
    Case{"SELECT LEN(LEN(a) + 1) FROM t", "SELECT length(rtrim(length(rtrim(a)) + 1)) FROM t"},
    Case{"SELECT N'Año' FROM t", "SELECT 'Año' FROM t"},
    Case{"SELECT dbo.CF_Cotiza(C.TAR_NRO) FROM CONTRATOS C", "SELECT CF_Cotiza(C.TAR_NRO) FROM CONTRATOS C"},
    Case{"SELECT [dbo].[CF_X](1)", "SELECT [CF_X](1)"},
    Case{"SELECT M.Dll FROM Ardano.dbo.Seg_Menu M", "SELECT M.Dll FROM Seg_Menu M"},
    Case{"SELECT 1 FROM [Ardano].[dbo].[Seg_Menu]", "SELECT 1 FROM [Seg_Menu]"},
    Case{"SELECT 1 FROM Ardano..Seg_Menu", "SELECT 1 FROM Seg_Menu"},
    Case{"SELECT dbo.Clientes.Id_Cliente FROM dbo.Clientes", "SELECT Clientes.Id_Cliente FROM Clientes"},
    Case{"SELECT DATEADD(month, 2, ?)", "SELECT DATEADD('month', 2, ?)"},
    Case{"SELECT dateadd(mm,1,f), datediff(dd, a, b), datepart(dw, f) FROM t",
         "SELECT dateadd('month',1,f), datediff('day', a, b), datepart('weekday', f) FROM t"},
    Case{"SELECT DATEPART(n, f), DATEADD(yyyy, 1, f), DATEADD(d, 1, f)",
         "SELECT DATEPART('minute', f), DATEADD('year', 1, f), DATEADD('day', 1, f)"},
    Case{"SELECT DATEADD('month', 1, f), DATEADD(month_col * 2, 1, f)",   // quoted or unknown: untouched
         "SELECT DATEADD('month', 1, f), DATEADD(month_col * 2, 1, f)"}));

// A number written in the statement is known to be days, so it goes straight to datetime_add. A
// marker, column or function result could also be a date, so it goes to minus(), which sees the
// value. The parentheses in -(-5) matter: without them the text would be --5, and SQL reads that
// as the start of a comment.
INSTANTIATE_TEST_SUITE_P(DateArithmetic, Translates, testing::Values(
    Case{"SELECT 1 FROM Cbtes C WHERE C.FECHA <= getdate() - 30",
         "SELECT 1 FROM Cbtes C WHERE C.FECHA <= datetime_add(getdate(), -30)"},
    Case{"SELECT GETDATE() + 1, getdate()", "SELECT datetime_add(GETDATE(), 1), getdate()"},
    Case{"SELECT getdate() - ? AND 1", "SELECT minus(getdate(), ?) AND 1"},
    Case{"SELECT getdate() - 2 * 7", "SELECT datetime_add(getdate(), -(2 * 7))"},
    Case{"SELECT getdate() - -5", "SELECT datetime_add(getdate(), -(-5))"},
    Case{"SELECT getdate()-1-T.Dias", "SELECT minus(datetime_add(getdate(), -1), T.Dias)"},
    Case{"SELECT getdate() - ISNULL(x, 0)", "SELECT minus(getdate(), IFNULL(x, 0))"},
    Case{"SELECT getdate() - (a + 1), getdate() - f(a)",
         "SELECT minus(getdate(), (plus(a, 1))), minus(getdate(), f(a))"}));

// LIMIT must land after ORDER BY but before a closing ")", ";" or trailing comment; written behind
// "-- last" it would be part of the comment. In a UNION the limited member is wrapped, so the
// LIMIT does not cut the whole result. Markers are numbered only where a TOP holds one: TOP ? is
// first in the text, so it stays ?1 at the end.
INSTANTIATE_TEST_SUITE_P(Top, Translates, testing::Values(
    Case{"SELECT TOP 1 Id_Producto FROM Contratos_Prod WHERE Id_Contrato = ?",
         "SELECT Id_Producto FROM Contratos_Prod WHERE Id_Contrato = ? LIMIT 1"},
    Case{"Select Top 5 a FROM t ORDER BY a DESC", "Select a FROM t ORDER BY a DESC LIMIT 5"},
    Case{"SELECT TOP (10) a FROM t;", "SELECT a FROM t LIMIT 10;"},
    Case{"SELECT DISTINCT TOP 5 a FROM t", "SELECT DISTINCT a FROM t LIMIT 5"},
    Case{"SELECT TOP 1 a FROM t -- last\n", "SELECT a FROM t LIMIT 1 -- last\n"},
    Case{"SELECT a FROM t WHERE b IN (SELECT TOP 3 b FROM u ORDER BY c) AND d = 1",
         "SELECT a FROM t WHERE b IN (SELECT b FROM u ORDER BY c LIMIT 3) AND d = 1"},
    Case{"SELECT TOP 2 a, (SELECT TOP 1 x FROM u WHERE u.k = t.k) FROM t",
         "SELECT a, (SELECT x FROM u WHERE u.k = t.k LIMIT 1) FROM t LIMIT 2"},
    Case{"SELECT TOP 2 a FROM t UNION SELECT b FROM u ORDER BY 1",
         "SELECT * FROM (SELECT a FROM t LIMIT 2) UNION SELECT b FROM u ORDER BY 1"},
    Case{"SELECT a FROM t UNION ALL SELECT TOP 3 b FROM u ORDER BY 1",
         "SELECT a FROM t UNION ALL SELECT * FROM (SELECT b FROM u LIMIT 3) ORDER BY 1"},
    Case{"SELECT 'SELECT TOP 1' FROM [TOP] /* SELECT TOP 2 */",   // literal, name and comment untouched
         "SELECT 'SELECT TOP 1' FROM [TOP] /* SELECT TOP 2 */"},
    Case{"SELECT TOP ? a FROM t WHERE b = ? AND c = ?",   // the marker keeps its parameter: the first
         "SELECT a FROM t WHERE b = ?2 AND c = ?3 LIMIT ?1"},
    Case{"SELECT a FROM t WHERE b = ? AND c IN (SELECT TOP (?) c FROM u WHERE d = ?)",
         "SELECT a FROM t WHERE b = ?1 AND c IN (SELECT c FROM u WHERE d = ?3 LIMIT ?2)"},
    Case{"select TOP 1 DATEADD(month,2,'20240115') from Empresas",
         "select DATEADD('month',2,'20240115') from Empresas LIMIT 1"}));

// FROM is added only where it is absent, and the rest of the text keeps its spacing, as the two
// blanks in the second case show. A FROM inside a sub-query does not count as a join.
INSTANTIATE_TEST_SUITE_P(Delete, Translates, testing::Values(
    Case{"DELETE Cbtes_Items WHERE Id_Trans = ?", "DELETE FROM Cbtes_Items WHERE Id_Trans = ?"},
    Case{"DELETE Cajas_Mov  WHERE Id_Trans = 5", "DELETE FROM Cajas_Mov  WHERE Id_Trans = 5"},
    Case{"delete dbo.Cbtes", "delete FROM Cbtes"},
    Case{"DELETE FROM t WHERE a IN (SELECT a FROM u)", "DELETE FROM t WHERE a IN (SELECT a FROM u)"},
    Case{"DELETE t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a)",
         "DELETE FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a)"}));

// Cbtes.Saldo and IMP_TOTAL have 2 decimals, Cbtes_Items.Cantidad 3 (see the suite's set-up).
INSTANTIATE_TEST_SUITE_P(Amounts, Translates, testing::Values(
    Case{"UPDATE Cbtes SET Id_Estado_Cbte = 1 ,Saldo = Imp_Total WHERE Id_Trans = ?",
         "UPDATE Cbtes SET Id_Estado_Cbte = 1 ,Saldo = ROUND(Imp_Total, 2) WHERE Id_Trans = ?"},
    Case{"UPDATE cbtes SET saldo = saldo + ?, [Imp_Total] = (SELECT SUM(x) FROM u WHERE u.a = cbtes.a)",
         "UPDATE cbtes SET saldo = ROUND(plus(saldo, ?), 2), [Imp_Total] = ROUND((SELECT SUM(x) FROM u WHERE u.a = cbtes.a), 2)"},
    // SQLite takes no qualified column in SET.
    Case{"UPDATE dbo.Cbtes SET Saldo = NULL, Cbtes.Imp_Total = 0 WHERE 1",
         "UPDATE Cbtes SET Saldo = NULL, Imp_Total = ROUND(0, 2) WHERE 1"},
    Case{"UPDATE Otra SET Saldo = 1.005", "UPDATE Otra SET Saldo = 1.005"},
    Case{"INSERT INTO Cbtes (Id_Trans, Saldo, Imp_Total) VALUES (?, ?, 10.0/3)",
         "INSERT INTO Cbtes (Id_Trans, Saldo, Imp_Total) VALUES (?, ROUND(?, 2), ROUND(10.0/3, 2))"},
    Case{"INSERT Cbtes (Saldo) VALUES (1), (NULL), (f(2, 3))",
         "INSERT INTO Cbtes (Saldo) VALUES (ROUND(1, 2)), (NULL), (ROUND(f(2, 3), 2))"},
    Case{"INSERT INTO Cbtes_Items (Id, Cantidad) SELECT TOP 2 i, q * 1.5 AS c FROM x ORDER BY i",
         "INSERT INTO Cbtes_Items (Id, Cantidad) SELECT i, ROUND(q * 1.5, 3) AS c FROM x ORDER BY i LIMIT 2"},
    Case{"INSERT INTO Cbtes (Saldo, Id) SELECT s q, 1 FROM x UNION SELECT CASE WHEN a THEN 1 ELSE 0 END, 2",
         "INSERT INTO Cbtes (Saldo, Id) SELECT ROUND(s, 2) q, 1 FROM x UNION SELECT ROUND(CASE WHEN a THEN 1 ELSE 0 END, 2), 2"},
    Case{"INSERT INTO Cbtes (Saldo) SELECT * FROM x", "INSERT INTO Cbtes (Saldo) SELECT * FROM x"},
    Case{"INSERT INTO Cbtes VALUES (1)", "INSERT INTO Cbtes VALUES (1)"}));

// The upsert: the row's key from ON, the source's columns in the update as what was inserted from
// them, the markers numbered as they were written.
INSTANTIATE_TEST_SUITE_P(Merge, Translates, testing::Values(
    Case{"MERGE INTO Cbtes AS T USING (SELECT ? AS Id) AS S ON T.Id_Trans = S.Id "
         "WHEN MATCHED THEN UPDATE SET T.Saldo = ?, Estado = S.Id WHEN NOT MATCHED THEN INSERT (Id_Trans, Saldo) VALUES (S.Id, ?);",
         "INSERT INTO Cbtes AS T (Id_Trans, Saldo) SELECT S.Id, ROUND(?3, 2) FROM (SELECT ?1 AS Id) AS S WHERE true "
         "ON CONFLICT (Id_Trans) DO UPDATE SET Saldo = ROUND(?2, 2), Estado = excluded.Id_Trans;"},
    Case{"merge Nums n using Otros o on o.a = n.a and n.b = o.b "
         "when not matched by target then insert (a, b) values (o.a, o.b + 1)",
         "INSERT INTO Nums AS n (a, b) SELECT o.a, plus(o.b, 1) FROM Otros AS o WHERE true ON CONFLICT (a, b) DO NOTHING"}));

// The two time-out spellings use different units: LOCK_TIMEOUT is in milliseconds and kept as
// written, while TRANSACTION LOCK TIMEOUT is in seconds, so 15 becomes 15000. The level comes out
// in capitals with single blanks, however it was spaced.
TEST(TranslatorSession, FrameStatementsBecomeSettings) {
    struct S {
        const char* sql;
        SessionSetting::Kind kind;
        long long ms;
        const char* isolation;
    };
    const S cases[] = {
        {"SET LOCK_TIMEOUT 15000", SessionSetting::LockTimeout, 15000, ""},
        {"set lock_timeout -1;", SessionSetting::LockTimeout, -1, ""},
        {"SET TRANSACTION LOCK TIMEOUT 15", SessionSetting::LockTimeout, 15000, ""},
        {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", SessionSetting::IsolationLevel, 0, "READ UNCOMMITTED"},
        {"set transaction isolation level  read\ncommitted", SessionSetting::IsolationLevel, 0, "READ COMMITTED"},
        {"SET TRANSACTION ISOLATION LEVEL SNAPSHOT", SessionSetting::IsolationLevel, 0, "SNAPSHOT"},
    };
    for (const auto& c : cases) {
        Translation t = translate_to_sqlite(c.sql);
        // An ASSERT and not an EXPECT, because the lines below read through the optional and must
        // not run when it is empty.
        ASSERT_TRUE(t.session) << c.sql;
        // A setting has no SQL to run; text left here would be sent to SQLite as a statement.
        EXPECT_TRUE(t.sql.empty());
        EXPECT_EQ(t.session->kind, c.kind) << c.sql;
        EXPECT_EQ(t.session->lock_timeout_ms, c.ms) << c.sql;
        EXPECT_EQ(t.session->isolation, c.isolation) << c.sql;
    }
}

// Arguments become a SELECT list so that the database can work them out: expressions are
// translated as elsewhere, a bare word such as Ardano becomes text, and @b = ? loses its name
// because arguments go by position. A call without arguments has an empty args_select, not a
// SELECT of nothing.
TEST(TranslatorProcedure, ExecBecomesACallWithItsArgumentsAsASelect) {
    const Case cases[] = {
        {"EXEC [dbo].[CPJ_Turnos_Generar] '{\"a\": 1}'", "CPJ_Turnos_Generar|SELECT '{\"a\": 1}'"},
        {"EXEC dbo.CP_MatarProcesosBloqueados Ardano", "CP_MatarProcesosBloqueados|SELECT 'Ardano'"},
        {"EXECUTE Base.dbo.CP_Calc ?, ISNULL(?, 0), @b = ?", "CP_Calc|SELECT ?, IFNULL(?, 0), ?"},
        {"exec CP_Post 42, NULL, N'x', getdate() - 1;",
         "CP_Post|SELECT 42, NULL, 'x', datetime_add(getdate(), -1)"},
        {"EXEC CP_Nada", "CP_Nada|"},
    };
    for (const auto& c : cases) {
        Translation t = translate_to_sqlite(c.sql);
        // Stops here if there is no call, since the comparison below reads through the optional.
        ASSERT_TRUE(t.procedure) << c.sql;
        EXPECT_TRUE(t.sql.empty());
        EXPECT_EQ(t.procedure->name + "|" + t.procedure->args_select, c.expected) << c.sql;
    }
}

// A SELECT of calls of one function the workstation computes: one call a column, the bound
// values taken as the arguments when every argument is a bare marker.
TEST(TranslatorProcedure, CallsOfAWorkstationFunctionSideBySideAreOneCallEach) {
    // Registered before translating, because the translator takes SELECT f(…) as a call only if a
    // procedure of that name is found. The body does not run in this test.
    server::add_procedure({"CFJ_Test_Doble", {"R"}, [](Connection&, const std::vector<Cell>& args) {
                               return server::ProcedureResult{Row{Cell(args.empty() ? std::string() : args[0].text() + "!")}};
                           }});
    // The last three parts of expected are the number of calls, the number of arguments over all
    // calls, and 1 if each argument is a bare marker. Two calls with one argument each, one of
    // them ISNULL(?, 'x'), give 2|2|0.
    struct Side {
        const char* sql;
        const char* expected;   // name|args_select|calls|arguments|bound; "" when no call
    };
    // The last three cases must stay ordinary SQL: the calls differ in their number of arguments,
    // the second function is another one, or a FROM follows, which would ask for an answer per row
    // of T.
    const Side cases[] = {
        {"SELECT dbo.CFJ_Test_Doble(?)", "CFJ_Test_Doble|SELECT ?|1|1|1"},
        {"SELECT dbo.CFJ_Test_Doble(?), CFJ_Test_Doble( ? ), dbo.CFJ_Test_Doble(?);", "CFJ_Test_Doble|SELECT ?, ?, ?|3|3|1"},
        {"SELECT CFJ_Test_Doble(?), CFJ_Test_Doble(ISNULL(?, 'x'))", "CFJ_Test_Doble|SELECT ?, IFNULL(?, 'x')|2|2|0"},
        {"SELECT CFJ_Test_Doble(?), CFJ_Test_Doble(?, ?)", ""},
        {"SELECT CFJ_Test_Doble(?), UPPER(?)", ""},
        {"SELECT CFJ_Test_Doble(?), CFJ_Test_Doble(?) FROM T", ""},
    };
    for (const auto& c : cases) {
        const Translation t = translate_to_sqlite(c.sql);
        // The optional is tested first, so a statement that is no call gives "" and is compared
        // like the others.
        const std::string got = !t.procedure ? std::string()
                                             : t.procedure->name + "|" + t.procedure->args_select + "|" +
                                                   std::to_string(t.procedure->calls) + "|" +
                                                   std::to_string(t.procedure->arguments) + "|" +
                                                   std::to_string(t.procedure->bound_args);
        EXPECT_EQ(got, c.expected) << c.sql;
    }
}

// Each of these must throw during translation, before any SQL reaches a database, and the message
// must name the construct so that the caller can find it.
TEST(TranslatorRefuses, ConstructsSqliteWouldReadDifferently) {
    struct R {
        const char* sql;
        const char* names;   // part of the message
    };
    // The groups are joined DELETE and UPDATE, SET, EXEC, TOP, unfinished text and MERGE. "SET
    // LOCK_TIMEOUT 10; SELECT 1" is refused for the second statement, as a setting comes back
    // without SQL and the SELECT would be lost.
    const R cases[] = {
        {"UPDATE CBTES_ITEMS SET ID_CLIENTE = C.ID_CLIENTE FROM CBTES C, CBTES_ITEMS I WHERE I.ID_TRANS = C.ID_TRANS",
         "UPDATE … FROM"},
        {"DELETE Cbtes_Items FROM Cbtes_Items I, Cbtes C WHERE I.Id_Trans = C.Id_Trans", "DELETE … FROM"},
        {"DELETE FROM t FROM t X, u WHERE X.a = u.a", "DELETE … FROM"},
        {"SET NOCOUNT ON", "SET statement not understood"},
        {"SET TRANSACTION ISOLATION LEVEL CHAOS", "isolation level"},
        {"SET LOCK_TIMEOUT ?", "whole number"},
        {"SET LOCK_TIMEOUT 10; SELECT 1", "must be sent alone"},
        {"EXEC ('SELECT 1')", "statement text"},
        {"EXEC owner.CP_X 1", "plain procedure name"},
        {"EXEC [CP X] 1", "plain procedure name"},
        {"EXEC CP_X 1, @r OUTPUT", "OUTPUT"},
        {"EXEC CP_X 1,, 2", "empty argument"},
        {"SELECT TOP 10 PERCENT a FROM t", "PERCENT"},
        {"SELECT TOP 1 WITH TIES a FROM t ORDER BY a", "WITH TIES"},
        {"SELECT TOP a FROM t", "SELECT TOP needs"},
        {"SELECT 'open", "unterminated text literal"},
        {"SELECT [open", "unterminated [name]"},
        {"SELECT 1 /* open", "unterminated comment"},
        {"SELECT (1", "unbalanced parentheses"},
        {"MERGE INTO T USING (SELECT ? AS K) AS S ON T.K > S.K WHEN NOT MATCHED THEN INSERT (K) VALUES (S.K)", "ON must compare"},
        {"MERGE INTO T USING (SELECT ? AS K) AS S ON T.K = S.K WHEN MATCHED THEN UPDATE SET V = 1", "WHEN NOT MATCHED"},
        {"MERGE INTO T USING (SELECT ? AS K) AS S ON T.K = S.K WHEN MATCHED AND T.V = 0 THEN UPDATE SET V = 1 "
         "WHEN NOT MATCHED THEN INSERT (K) VALUES (S.K)", "AND is not supported"},
        {"MERGE INTO T USING (SELECT ? AS K, 1 AS V) AS S ON T.K = S.K WHEN MATCHED THEN UPDATE SET V = S.V "
         "WHEN NOT MATCHED THEN INSERT (K) VALUES (S.K)", "which INSERT does not insert"},
        {"MERGE INTO T USING (SELECT ? AS K) AS S ON T.K = S.K WHEN MATCHED THEN DELETE "
         "WHEN NOT MATCHED THEN INSERT (K) VALUES (S.K)", "expected UPDATE"},
    };
    for (const auto& c : cases) {
        try {
            translate_to_sqlite(c.sql);
            // Reached only if nothing was thrown. It does not end the loop, so one run reports
            // each statement that slips through.
            ADD_FAILURE() << "not refused: " << c.sql;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}

// The search for a joining FROM looks at the top level of the statement only. A FROM inside the
// parentheses of a correlated sub-query is the form the refusal message itself recommends, so it
// has to pass.
TEST(TranslatorRefuses, SubQueryFromIsNotAnUpdateFrom) {
    const char* sql = "UPDATE Cbtes SET Saldo = (SELECT SUM(K.Saldo) FROM Clientes_CtaCte K WHERE K.Id_Trans = Cbtes.Id_Trans)";
    EXPECT_NO_THROW(translate_to_sqlite(sql));
}

// The tables named here appear in no other suite, so changing the scale from 2 to 4 does not alter
// what other tests round to.
TEST(AmountRegistry, NamesCompareWithoutCaseAndLastRegistrationWins) {
    register_amount_column("Tabla_Reg", "Importe", 2);
    EXPECT_EQ(amount_scale("TABLA_REG", "importe"), 2);
    EXPECT_EQ(amount_scale("Tabla_Reg", "Otro"), std::nullopt);
    // With table and column joined by a dot into one key, ("A.B", "C") and ("A", "B.C") would both
    // be A.B.C and the lookup below would find the wrong column.
    register_amount_column("A.B", "C", 2);
    EXPECT_EQ(amount_scale("A", "B.C"), std::nullopt);   // the table/column split matters
    register_amount_column("tabla_reg", "IMPORTE", 4);
    EXPECT_EQ(amount_scale("Tabla_Reg", "Importe"), 4);
}

// What the translated statements do on a real file: the meaning the server gave them.
class TranslatedOnSqlite : public testing::Test {
protected:
    // Needed for the ROUND that the amount test relies on; Nums has no registered column, so its
    // values pass through unrounded.
    static void SetUpTestSuite() { register_amount_column("Movs", "Importe", 2); }

    // A new database for each test: Nums holds a from 1 to 5 with b NULL for odd a and ten times a
    // for even a, and Movs holds one row with amount 0.
    TempDb db_{[](Connection& c) {
        c.execute("CREATE TABLE Nums (a INTEGER, b INTEGER)");
        // Both arms of the choice are built as Param, because ?: needs one common type for Null
        // and an integer.
        for (int a = 1; a <= 5; ++a)
            c.execute("INSERT INTO Nums (a, b) VALUES (?, ?)",
                      {std::int64_t{a}, a % 2 ? Param{Null{}} : Param{std::int64_t{a * 10}}});
        c.execute("CREATE TABLE Movs (Id INTEGER, Importe DECIMAL(12, 2))");
        c.execute("INSERT INTO Movs (Id, Importe) VALUES (1, 0)");
    }};
    // Declared after db_ because it refers into it and members are initialised in that order.
    Connection& c_ = db_.connection();

    // Joins the first column of each row with commas and ignores further columns, so a result can
    // be compared as one text; the statement needs an ORDER BY where the order matters.
    std::string column_of(std::string_view sql, const Params& params = {}) {
        std::string out;
        auto cursor = c_.query(sql, params);
        while (cursor->next()) out += (out.empty() ? "" : ",") + cursor->column(0).text();
        return out;
    }
};

TEST_F(TranslatedOnSqlite, TopKeepsTheRowsOfItsOwnSelect) {
    EXPECT_EQ(column_of("SELECT TOP 2 a FROM Nums ORDER BY a DESC"), "5,4");
    // TOP takes the first parameter, 2, and the condition the second, 1. If the values followed
    // the translated text, where LIMIT comes last, the result would be the single row 2 for a > 2
    // LIMIT 1, wrongly 3.
    EXPECT_EQ(column_of("SELECT TOP ? a FROM Nums WHERE a > ? ORDER BY a", {std::int64_t{2}, std::int64_t{1}}),
              "2,3");
    // The count shows where the limit sits: inside the sub-query it leaves two values of a to
    // match, while at the end of the outer SELECT the count would be 5.
    EXPECT_EQ(column_of("SELECT COUNT(*) FROM Nums WHERE a IN (SELECT TOP 2 a FROM Nums ORDER BY a DESC)"), "2");
    // TOP 1 limits the first member only, so 4 and 5 from the second survive. A LIMIT on the whole
    // UNION would leave just 1.
    EXPECT_EQ(column_of("SELECT TOP 1 a FROM Nums WHERE a < 2 UNION SELECT a FROM Nums WHERE a >= 4 ORDER BY 1"),
              "1,4,5");
}

// execute returns the number of rows changed, here those with a = 4 and a = 5. The check
// afterwards reads through dbo.Nums, so dropping the schema name is covered too.
TEST_F(TranslatedOnSqlite, DeleteWithoutFromDeletesTheMatchingRows) {
    EXPECT_EQ(c_.execute("DELETE Nums WHERE a > ?", {std::int64_t{3}}), 2);
    EXPECT_EQ(column_of("SELECT a FROM dbo.Nums ORDER BY a"), "1,2,3");
}

// LEN must ignore the two trailing blanks and count characters, since ñ takes two bytes in UTF-8.
// One month after 31 January is cut back to 29 February, the last day of that month in 2024.
TEST_F(TranslatedOnSqlite, FunctionsAnswerAsTheServerDoes) {
    EXPECT_EQ(column_of("SELECT ISNULL(b, -1) FROM Nums WHERE a IN (1, 2) ORDER BY a"), "-1,20");
    EXPECT_EQ(column_of("SELECT LEN(N'año  ')"), "3");
    EXPECT_EQ(column_of("SELECT DATEADD(mm, 1, '2024-01-31')"), "2024-02-29");
    EXPECT_EQ(column_of("SELECT DATEDIFF(day, getdate() - 3, getdate())"), "3");
    EXPECT_EQ(column_of("SELECT CASE WHEN getdate() - 1 < getdate() THEN 1 ELSE 0 END"), "1");
}

TEST_F(TranslatedOnSqlite, AmountAssignmentsAreStoredAtTheirScale) {
    c_.execute("UPDATE Movs SET Importe = 10.0/3 WHERE Id = 1");
    c_.execute("INSERT INTO Movs (Id, Importe) VALUES (2, 2.0/3)");
    // Built from the stored value, so the result is 3.33 * 3 = 9.99 and not 10, which an unrounded
    // 10.0/3 would give.
    c_.execute("INSERT INTO Movs (Id, Importe) SELECT 3, Importe * 3 FROM Movs WHERE Id = 1");
    EXPECT_EQ(column_of("SELECT Importe FROM Movs ORDER BY Id"), "3.33,0.67,9.99");
    // Stored amounts compare exactly.
    EXPECT_EQ(column_of("SELECT Id FROM Movs WHERE Importe = 3.33"), "1");
}

// The statements are chosen so that running them in some other sense would show: the UPDATE would
// write 5 and the DELETE would take the only row away. Afterwards the amount must still be 0.
TEST_F(TranslatedOnSqlite, RefusedStatementsChangeNothing) {
    EXPECT_THROW(c_.execute("UPDATE Movs SET Importe = 5 FROM Movs M, Nums N WHERE M.Id = N.a"), Error);
    EXPECT_THROW(c_.execute("DELETE Movs FROM Movs M, Nums N WHERE M.Id = N.a"), Error);
    EXPECT_EQ(column_of("SELECT Importe FROM Movs"), "0");
}

TEST_F(TranslatedOnSqlite, SessionStatementsAndProceduresRun) {
    // There is nothing to compare here; the point is that the connection accepts the setting and
    // does not pass SET on to SQLite, which has no such statement.
    EXPECT_NO_THROW(c_.execute("SET LOCK_TIMEOUT 2000"));
    EXPECT_NO_THROW(c_.execute("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    // A static local, so the procedure is registered once in the process even if the test is
    // repeated.
    static const bool added = server::add_procedure(
        {"CP_Test_Eco", {"Args"}, [](Connection&, const std::vector<Cell>& args) {
             std::string joined;
             for (const auto& a : args) joined += (joined.empty() ? "" : "|") + a.text();
             return server::ProcedureResult{Row{Cell(joined)}};
         }});
    ASSERT_TRUE(added);
    // Three kinds of argument in one call: a bound value, a bare word taken as text, and a named
    // expression which the database works out to 7. The procedure returns them joined, which also
    // shows their order.
    EXPECT_EQ(column_of("EXEC dbo.CP_Test_Eco ?, Base, @n = ISNULL(NULL, 7)", {std::string("x")}), "x|Base|7");
}

TEST_F(TranslatedOnSqlite, CallsOfAProcedureSideBySideAnswerOneRowAColumnEach) {
    // Uses args.at, so a call that arrives with fewer than two arguments throws and fails the
    // test.
    server::add_procedure({"CP_Test_Marca", {"R"}, [](Connection&, const std::vector<Cell>& args) {
                               return server::ProcedureResult{Row{Cell(args.at(0).text() + "/" + args.at(1).text())}};
                           }});
    // The three parameters are shared out in order: the first call gets a and 1, the second gets b
    // and the computed 2 + 3. Not every argument is a bare marker, so the values must come from
    // the argument SELECT.
    const Row row = c_.first_row("SELECT dbo.CP_Test_Marca(?, ?), dbo.CP_Test_Marca(?, 2 + 3)",
                                 {std::string("a"), std::int64_t{1}, std::string("b")});
    // The size is asserted before the row is indexed: two calls must give one row of two columns,
    // not two rows.
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].text(), "a/1");
    EXPECT_EQ(row[1].text(), "b/5");
}

}  // namespace
}  // namespace db
