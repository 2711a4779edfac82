/*
 * Checks the expression language from text to result and from text to SQL. An expression is
 * compiled once, then either evaluated against a Bindings set, which supplies variables and
 * functions by name, or translated by to_sql, which asks the set's resolver what each name is.
 * Names with a column stay in the SQL, and other values are worked out on the spot and sent as
 * parameters. Translation may decline, and what it declines is left to evaluation, so both routes
 * must agree on what a filter means.
 */
#include "outside/runtime/expression.h"

#include <gtest/gtest.h>

#include "outside/runtime/date_time.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace rt {
namespace {

// A record and a window's locals, bound as a list's filter sees them.
class ExpressionTest : public ::testing::Test {
protected:
    // The variables are bound by reference, so a test that assigns to one of these members changes
    // what the next evaluation reads.
    ExpressionTest() {
        b.bind_ref("DEPLOG:Id_Deposito_Fisico", deposito);
        b.bind_ref("Loc:DepFis", dep_fis);
        b.bind_ref("CLI:Activo", activo);
        b.bind_ref("CLI:Nombre", nombre);
        b.bind_ref("CLI:Codigo", codigo);
        b.bind_ref("PRO:Precio", precio);
        b.bind_ref("Tag", tag);
        // Si receives values, so both branches have been worked out before it picks one. A bound
        // function fails by filling error and returning nullopt.
        b.bind_function("Si", [](std::span<const Value> a, std::string& error) -> std::optional<Value> {
            if (a.size() != 3) {
                error = "Si takes 3 arguments";
                return std::nullopt;
            }
            return a[0].truth() ? a[1] : a[2];
        });
    }

    // A failure comes back as text starting with "error: ", so a table row that fails unexpectedly
    // shows the reason in its mismatch instead of just an empty result.
    std::string eval_text(std::string_view text) {
        std::string error;
        auto v = evaluate(text, b, &error);
        return v ? v->text() : "error: " + error;
    }

    // This value ends in a blank, so the row comparing it with '01' without CLIP holds only
    // because trailing blanks do not count.
    CString deposito{4, "01 "};
    String dep_fis{5, "01"};
    int activo = 1;
    std::string nombre = "muñoz";
    std::string codigo = "10";
    Decimal precio = *Decimal::parse("100.50");
    String tag{10, "*"};
    // Declared after the variables it refers to, and so destroyed before them; no binding outlives
    // its variable.
    Bindings b;
};

TEST_F(ExpressionTest, EvaluatesAsTheRuntime) {
    // The day is read before the table is evaluated, and the TODAY() row also accepts the
    // following day, so a run that crosses midnight still passes.
    const Date march1 = date_of(2024, 3, 1), before = today();
    // Rows that show the order of operators: in 'a' & 1 + 1 & 'b' the sum goes first, giving a2b;
    // in NOT 1 = 2 the comparison goes first, so the result is 1; in 1 OR 0 AND 0 the AND goes
    // first. A product keeps its trailing zeros (100.50 * 1.21 is 121.6050), but a quotient drops
    // them (100.50 / 4 is 25.125). A date is a plain day number, which is why DATE is compared
    // with a number's text.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        // the bound filter of a filtered picker: trailing blanks never count
        {"(LEN(CLIP(DEPLOG:Id_Deposito_Fisico)) > 0 AND CLIP(DEPLOG:Id_Deposito_Fisico) = CLIP(Loc:DepFis))", "1"},
        {"deplog:ID_DEPOSITO_FISICO = '01' and LOC:DEPFIS = '01'", "1"},
        {"Tag = '*'", "1"},
        {"'abc   ' = 'abc'", "1"},
        {"' abc' = 'abc'", "0"},   // leading blanks do
        {"'abc' = 'ABC'", "0"},    // case counts
        {"UPPER(CLI:Nombre) = 'MUÑOZ'", "1"},
        {"'b' > 'a' AND 'a' <= 'a' AND 'a' < 'ab'", "1"},
        // numbers against texts
        {"CLI:Codigo = 10", "1"},
        {"'010' = 10", "1"},
        {"'010' = '10'", "0"},   // two texts compare as texts
        {"' 7 ' = 7.0", "1"},
        {"'abc' = 0", "0"},
        {"'' = 0", "1"},
        {"'abc' > 5", "1"},      // not a number: compared as texts
        {"CLI:Activo = '1'", "1"},
        // precedence and truth values
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 - 4 - 3", "3"},
        {"2 ^ 3 * 2", "16"},
        {"-2 + 5", "3"},
        {"- -2", "2"},
        {"1 + 2 = 3", "1"},
        {"'a' & 1 + 1 & 'b'", "a2b"},
        {"1 OR 0 AND 0", "1"},
        {"(1 OR 0) AND 0", "0"},
        {"NOT 1 = 2", "1"},
        {"not CLI:Activo = 1 or CLI:Activo = 1", "1"},
        {"~(1 = 1)", "0"},
        {"1 ~= 2", "1"},
        {"1 XOR 1", "0"},
        {"NOT 'x'", "0"},
        {"NOT ''", "1"},
        // exact arithmetic
        {"PRO:Precio * 1.21", "121.6050"},
        {"0.1 + 0.2 = 0.3", "1"},
        {"7 / 2", "3.5"},
        {"6 / 2", "3"},
        {"1 / 3", "0.333333"},
        {"PRO:Precio / 4", "25.125"},
        {"5 / 0", "0"},
        {"7 % 3", "1"},
        {"'12' + 1", "13"},
        {"'abc' + 1", "1"},
        {"9223372036854775807 + 1", "9223372036854775808"},
        {"'a' & 1 & CLIP('b  ')", "a1b"},
        // functions
        {"SUB('abcdef', 2, 3)", "bcd"},
        {"SUB('abcdef', -2, 2)", "ef"},
        {"SUB('ñandú', 2, 10)", "andú"},
        {"INSTRING('c', 'abcabc', 1, 1)", "3"},
        {"INSTRING('c', 'abcabc', 1, 4)", "6"},
        {"INSTRING('bc', 'abcabc')", "3"},   // steps of the sub-text's length: found at 5, step 3
        {"INSTRING('x', 'abc', 1, 1)", "0"},
        {"LEN('ab  ')", "4"},
        {"LEN(CLIP('ab  '))", "2"},
        {"LOWER('ÁRBOL')", "árbol"},
        {"INT(-3.7)", "-3"},
        {"INT('12.9')", "12"},
        // a whole part beyond 64 bits is kept whole, never wrapped
        {"INT(123456789012345678901234.5)", "123456789012345678901234"},
        {"123456789012345678901234 % 10", "4"},
        {"ABS(-2.5)", "2.5"},
        {"ROUND(2.675, .01)", "2.68"},
        {"ROUND(1250, 100)", "1300"},
        {"SQRT(16)", "4"},
        {"CHOOSE(2, 'a', 'b', 'c')", "b"},
        {"CHOOSE(5, 'a', 'b')", "b"},
        {"CHOOSE(1 = 2, 'si', 'no')", "no"},
        {"CHOOSE(1 = 1)", "1"},
        {"INLIST('b', 'a', 'b')", "2"},
        {"INLIST('z', 'a', 'b')", "0"},
        {"INRANGE(5, 1, 10) AND NOT INRANGE(11, 1, 10)", "1"},
        {"NUMERIC('12.5') AND NOT NUMERIC('12a') AND NOT NUMERIC('')", "1"},
        {"CHR(65) & CHR(241)", "Añ"},
        {"VAL('A')", "65"},
        {"DATE(3, 1, 2024)", std::to_string(march1)},
        {"DAY(DATE(3, 1, 2024)) & '/' & MONTH(DATE(3, 1, 2024)) & '/' & YEAR(DATE(3, 1, 2024))", "1/3/2024"},
        {"TODAY() >= " + std::to_string(before) + " AND TODAY() <= " + std::to_string(before + 1), "1"},
        {"FORMAT(DATE(3, 1, 2024), @d6)", format(Value(march1), "@d6")},
        {"Si(CLI:Activo = 1, 'activo', 'baja')", "activo"},
    };
    // Results are compared as text, so the number of places counts as well as the value. Text
    // functions work in characters: SUB('ñandú', 2, 10) starts at the a and stops at the end of
    // the text. A CHOOSE index outside the list gives the last choice, and a false condition
    // counts as index 0, so CHOOSE(1 = 2, 'si', 'no') gives no.
    for (const Case& c : cases) EXPECT_EQ(eval_text(c.text), c.expected) << c.text;
}

TEST_F(ExpressionTest, ReadsBoundVariablesWhenEvaluated) {
    // Compiling stores names and not values, which is why one compiled expression can follow every
    // change made below without being compiled again.
    auto e = Expression::compile("CLIP(DEPLOG:Id_Deposito_Fisico) = CLIP(Loc:DepFis)", nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->eval(b).text(), "1");
    dep_fis = "02";
    EXPECT_EQ(e->eval(b).text(), "0");
    deposito = "02";
    EXPECT_EQ(e->eval(b).text(), "1");

    b.bind("Loc:DepFis", [] { return Value("99"); });   // rebinding replaces
    EXPECT_EQ(e->eval(b).text(), "0");
    // Unbinding ignores case, as lookup does. The error then quotes the name as the expression
    // spells it, not as it was unbound.
    b.unbind("LOC:DEPFIS");
    std::string error;
    EXPECT_FALSE(e->evaluate(b, &error));
    EXPECT_NE(error.find("unknown name \"Loc:DepFis\""), std::string::npos) << error;
}

TEST_F(ExpressionTest, FallsBackToAnotherSet) {
    // The window's own set is searched first and the other set only for names missing there.
    // GLO:Usuario_Actual is found in the second set and gives 5 * 2 = 10, while Tag exists in
    // both.
    Bindings thread_set;
    thread_set.bind("GLO:Usuario_Actual", [] { return Value(5); });
    thread_set.bind("Tag", [] { return Value("shadowed"); });
    b.set_fallback(&thread_set);
    EXPECT_EQ(eval_text("GLO:Usuario_Actual * 2"), "10");
    // Comparing with tag.value() instead of "*" keeps the check right whatever blanks the
    // fixed-length text holds.
    EXPECT_EQ(eval_text("Tag"), tag.value());   // the window's own name wins
}

TEST(Expression, EmptyExpressionsHoldNoCondition) {
    Bindings none;
    for (const char* text : {"", "   ", "( )", " (( )) "}) {
        auto e = Expression::compile(text, nullptr);
        ASSERT_TRUE(e) << text;
        EXPECT_TRUE(e->empty()) << text;
        EXPECT_EQ(e->eval(none).text(), "") << text;
        // No condition is a successful translation with empty SQL. It must stay distinct from
        // nullopt, which means that the filter has no SQL form and has to be evaluated here.
        auto sql = to_sql(*e, none.sql_resolver());
        ASSERT_TRUE(sql) << text;
        EXPECT_EQ(sql->sql, "") << text;
    }
    EXPECT_FALSE(Expression::compile("1", nullptr)->empty());
}

TEST(Expression, ListsItsNamesOnce) {
    auto e = Expression::compile("(PRO:Activo = 1 AND pro:activo <> Loc:Tipo) OR Si(Tag = '*', 1, 0)", nullptr);
    ASSERT_TRUE(e);
    // Names keep the order and spelling of their first use, and later uses match without regard to
    // case, so pro:activo adds nothing. The function name Si is not listed.
    EXPECT_EQ(e->names(), (std::vector<std::string>{"PRO:Activo", "Loc:Tipo", "Tag"}));
}

TEST(Expression, ReportsSyntaxErrors) {
    // Positions start at 1, and the end of the text counts as one past the last character: "(A =
    // 1" has six, so the error is at 7. In the row with ñ the # is the fifth character, although ñ
    // takes two bytes in UTF-8.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"(A = 1", "expected \")\" but found end of text at position 7"},
        {"A =", "expected an operand but found end of text at position 4"},
        {"A AND", "expected an operand"},
        {"AND = 1", "expected an operand but found \"AND\" at position 1"},
        {"'abc", "unterminated text literal at position 1"},
        {"1 2", "unexpected \"2\" at position 3"},
        {"A # 1", "unexpected character \"#\" at position 3"},
        {"12abc", "bad number at position 1"},
        {"LEN(1, 2)", "LEN takes 1 argument, not 2"},
        {"SUB('a')", "SUB takes 3 arguments, not 1"},
        {"INSTRING('a')", "INSTRING takes 2 to 4 arguments, not 1"},
        {"LEN(())", "empty parentheses at position 5"},
        {"F(1,", "expected an operand"},
        {"(1))", "unexpected \")\""},
        {"'ñ' # 1", "unexpected character \"#\" at position 5"},   // positions count characters
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Expression::compile(c.text, &error)) << c.text;
        // The expected texts are fragments, since the full message also carries the expression
        // itself, as the next check demands.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.text), std::string::npos) << "the error names the expression: " << error;
    }
}

TEST(Expression, RefusesNestingThatWouldExhaustTheStack) {
    // Depth 200 must still work while 100000 must be refused during compilation, with an ordinary
    // error and not a crash.
    auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    Bindings none;
    std::string error;
    auto v = evaluate(nested(200), none, &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->text(), "1");
    EXPECT_FALSE(Expression::compile(nested(100000), &error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    // Repeated minus signs nest as parentheses do, so they need the same limit even though no
    // bracket is open.
    EXPECT_FALSE(Expression::compile(std::string(100000, '-') + "1", &error));
}

TEST_F(ExpressionTest, ReportsUnknownNamesAndFailingFunctions) {
    // The function's own message must reach the caller with the function's name in front: "Sql: no
    // connection".
    b.bind_function("Sql", [](std::span<const Value>, std::string& error) -> std::optional<Value> {
        error = "no connection";
        return std::nullopt;
    });
    // A function name without parentheses is read as a variable, which is why TODAY alone is an
    // unknown name. Functions are looked up separately and have their own message.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"(LOC:X = 1)", "unknown name \"LOC:X\""},
        {"0 AND LOC:X", "unknown name \"LOC:X\""},   // even where evaluation would not reach it
        {"TODAY", "unknown name \"TODAY\""},
        {"Foo(1) = 1", "unknown function \"Foo\""},
        {"Sql('SELECT 1') + 1", "Sql: no connection"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(evaluate(c.text, b, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    auto e = Expression::compile("LOC:X", nullptr);
    // Empty text is also a valid result, so a caller that must tell failure from emptiness needs
    // evaluate, which returns nullopt and fills the error.
    EXPECT_EQ(e->eval(b).text(), "");   // the plain form gives empty text
}

// Columns of a view over DEP_LOGICOS (A) joined to DEP_FISICOS (B), and a few locals.
class ToSqlTest : public ::testing::Test {
protected:
    ToSqlTest() {
        // Columns have no value while a filter is translated, so their getter returns an empty
        // Value; the column text is what matters. A column type, where given, decides how a
        // constant compared with the column is sent. The Loc: names have no column and therefore
        // count as values.
        auto none = [] { return Value(); };
        view.bind("DEPLOG:Id_Deposito_Fisico", none, "A.Id_Deposito_Fisico", SqlType::Text);
        view.bind("DEPLOG:Descripcion", none, "A.DESCRIPCION");
        view.bind("DEPFIS:Descripcion", none, "B.DESCRIPCION");
        view.bind("DEPLOG:Activo", none, "A.Activo", SqlType::Number);
        view.bind("DEPLOG:Saldo", none, "A.Saldo");
        view.bind("DEPLOG:Fecha", none, "A.Fecha", SqlType::Date);
        view.bind("DEPLOG:Fecha_Baja", none, "A.Fecha_Baja", SqlType::Date);
        view.bind_ref("Loc:DepFis", dep_fis);
        view.bind_ref("Loc:Id", id);
        view.bind_ref("Loc:Desde", desde);
    }

    String dep_fis{5, "01"};
    int id = 7;
    Date desde = date_of(2024, 3, 1);
    Bindings view;
};

TEST_F(ToSqlTest, TranslatesFilters) {
    const std::string today_iso = date_to_iso(today());
    // The last field lists the indexes, from 0, of the parameters that are dates. In DEPLOG:Fecha
    // <= Loc:Desde + 30 the right side is worked out first, 1 March plus 30 days, and sent as
    // 2024-03-31 with index 0. Likewise Loc:Id * 2 + 1 becomes the single parameter 15. An OR at
    // the top is put in parentheses, so the text can be joined to another condition with AND
    // without changing its meaning.
    struct Case {
        const char* text;
        const char* sql;
        std::vector<std::string> params;
        std::vector<std::size_t> dates = {};
    } cases[] = {
        {"(DEPLOG:Activo = 1)", "A.Activo = 1", {}},
        {"(LEN(CLIP(DEPLOG:Id_Deposito_Fisico)) > 0 AND CLIP(DEPLOG:Id_Deposito_Fisico) = CLIP(Loc:DepFis))",
         "LEN(A.Id_Deposito_Fisico) > 0 AND RTRIM(A.Id_Deposito_Fisico) = ?", {"01"}},
        {"(DEPLOG:Descripcion <> 'NO DEFINIDO')", "A.DESCRIPCION <> ?", {"NO DEFINIDO"}},
        {"deplog:descripcion = 'O''Brien'", "A.DESCRIPCION = ?", {"O'Brien"}},   // never pasted
        {"DEPLOG:Descripcion = DEPFIS:Descripcion", "A.DESCRIPCION = B.DESCRIPCION", {}},
        {"(DEPLOG:Activo = 1 AND (DEPLOG:Saldo = 2 or DEPLOG:Saldo = 3))",
         "A.Activo = 1 AND (A.Saldo = 2 OR A.Saldo = 3)", {}},
        {"DEPLOG:Activo = 1 OR DEPLOG:Activo =  -1", "(A.Activo = 1 OR A.Activo = -1)", {}},
        {"DEPLOG:Activo = 1 AND DEPLOG:Saldo > 0 OR DEPLOG:Saldo < -5",
         "(A.Activo = 1 AND A.Saldo > 0 OR A.Saldo < -5)", {}},
        {"NOT (DEPLOG:Activo = 1 OR DEPLOG:Saldo = 0)", "NOT (A.Activo = 1 OR A.Saldo = 0)", {}},
        {"NOT DEPLOG:Activo = 1", "NOT A.Activo = 1", {}},
        {"(DEPLOG:Saldo = Loc:Id)", "A.Saldo = ?", {"7"}},
        {"Loc:Id = DEPLOG:Saldo", "? = A.Saldo", {"7"}},
        // parts without columns are worked out here
        {"(Loc:Id = 0 OR DEPLOG:Saldo = Loc:Id)", "(1 = 0 OR A.Saldo = ?)", {"7"}},
        {"DEPLOG:Saldo > Loc:Id * 2 + 1", "A.Saldo > ?", {"15"}},
        {"DEPLOG:Saldo * 2 + 1 > 10", "(A.Saldo * 2) + 1 > 10", {}},
        {"-DEPLOG:Saldo < 1.5", "-(A.Saldo) < 1.5", {}},
        {"UPPER(DEPLOG:Descripcion) = UPPER('cel')", "UPPER(A.DESCRIPCION) = ?", {"CEL"}},
        {"LOWER(DEPLOG:Descripcion) = 'x' AND ABS(DEPLOG:Saldo) > 1", "LOWER(A.DESCRIPCION) = ? AND ABS(A.Saldo) > 1", {"x"}},
        {"SUB(DEPLOG:Descripcion, 1, 3) = 'ABC'", "SUBSTRING(A.DESCRIPCION, 1, 3) = ?", {"ABC"}},
        {"SUB(DEPLOG:Descripcion, Loc:Id, 2) = 'AB'", "SUBSTRING(A.DESCRIPCION, ?, 2) = ?", {"7", "AB"}},
        {"INRANGE(DEPLOG:Saldo, 1, Loc:Id)", "(A.Saldo >= 1 AND A.Saldo <= ?)", {"7"}},
        {"INLIST(DEPLOG:Descripcion, 'A', 'B') AND DEPLOG:Activo = 1",
         "(A.DESCRIPCION = ? OR A.DESCRIPCION = ?) AND A.Activo = 1", {"A", "B"}},
        // typed columns: what a constant binds as follows the column
        {"DEPLOG:Activo = '1'", "A.Activo = 1", {}},
        {"DEPLOG:Activo <> ''", "A.Activo <> 0", {}},
        {"DEPLOG:Id_Deposito_Fisico = '01'", "A.Id_Deposito_Fisico = ?", {"01"}},
        // dates: day numbers here, ISO texts in the database
        {"DEPLOG:Fecha >= Loc:Desde", "A.Fecha >= ?", {"2024-03-01"}, {0}},
        {"DEPLOG:Activo = 1 AND TODAY() < DEPLOG:Fecha", "A.Activo = 1 AND ? < A.Fecha", {today_iso}, {0}},
        {"DEPLOG:Fecha <= Loc:Desde + 30", "A.Fecha <= ?", {"2024-03-31"}, {0}},
        {"DEPLOG:Fecha < DEPLOG:Fecha_Baja", "A.Fecha < A.Fecha_Baja", {}},
    };
    for (const Case& c : cases) {
        auto e = Expression::compile(c.text, nullptr);
        ASSERT_TRUE(e) << c.text;
        auto sql = to_sql(*e, view.sql_resolver());
        ASSERT_TRUE(sql) << c.text;
        EXPECT_EQ(sql->sql, c.sql) << c.text;
        // Parameters are compared through their text, in the order of the question marks; the date
        // indexes are checked separately because a date's ISO text looks like any other text.
        std::vector<std::string> params;
        for (const Value& p : sql->params) params.push_back(p.text());
        EXPECT_EQ(params, c.params) << c.text;
        EXPECT_EQ(sql->date_params, c.dates) << c.text;
    }
}

TEST_F(ToSqlTest, LeavesToTheRuntimeWhatTheServerWouldReadOtherwise) {
    // Si is bound and would evaluate without trouble, so its rows are refused because a bound
    // function has no SQL form and not because the name is unknown.
    view.bind_function("Si", [](std::span<const Value>, std::string&) { return std::optional<Value>(Value(1)); });
    // Each row would select other records on the server or has no counterpart there. With a
    // whole-number Saldo of 3, Saldo / 2 is 1 on a server that divides integers whole but 1.5
    // here, so the filter Saldo / 2 = 1 would wrongly match.
    const char* cases[] = {
        "DEPLOG:Descripcion & 'x' = 'ax'",             // text joining
        "DEPLOG:Saldo / 2 = 1",                         // the server divides integers whole
        "DEPLOG:Saldo % 2 = 1",
        "INSTRING('a', DEPLOG:Descripcion, 1, 1) > 0",  // no SQL form
        "Si(DEPLOG:Activo = 1, 1, 0) = 1",              // bound function
        "Si(1, 1, 0) = DEPLOG:Saldo",
        "LOC:Unknown = DEPLOG:Saldo",                    // nothing the resolver knows
        "DEPLOG:Activo",                                 // a bare value as a condition
        "DEPLOG:Activo = 1 XOR DEPLOG:Saldo = 2",
        "LEN(DEPLOG:Descripcion) > 0",                   // the runtime counts trailing blanks
        "SUB(DEPLOG:Descripcion, -2, 2) = 'AB'",          // from the end
        "SUB(DEPLOG:Descripcion, DEPLOG:Saldo, 2) = 'AB'",
        "DEPLOG:Fecha + 1 > TODAY()",                    // dates only in comparisons
        "DEPLOG:Fecha = 0",                              // no date is NULL in the database
        "DEPLOG:Fecha = 'mañana'",
        "DEPLOG:Fecha = DEPLOG:Descripcion",
        "DEPLOG:Id_Deposito_Fisico = 5",                 // the server would read the text as a number
        "DEPLOG:Activo = 'abc'",
        "(DEPLOG:Saldo = 1) + 1 = 2",
    };
    for (const char* text : cases) {
        auto e = Expression::compile(text, nullptr);
        // All rows must compile, so that the refusal below comes from the translation and not from
        // a syntax error.
        ASSERT_TRUE(e) << text;
        EXPECT_FALSE(to_sql(*e, view.sql_resolver())) << text;
    }
}

TEST_F(ToSqlTest, ResolvesThroughTheFallbackAndAtTranslation) {
    Bindings window;
    window.set_fallback(&view);
    // Loc:Id is bound in both sets, and the window's 9 must win over the view's 7. The columns
    // come from the fallback alone.
    window.bind("Loc:Id", [] { return Value(9); });
    auto e = Expression::compile("DEPLOG:Saldo = Loc:Id AND Loc:DepFis = DEPLOG:Descripcion", nullptr);
    auto sql = to_sql(*e, window.sql_resolver());
    ASSERT_TRUE(sql);
    EXPECT_EQ(sql->sql, "A.Saldo = ? AND ? = A.DESCRIPCION");
    // Stops the test here if the count is wrong, as the next lines index into the vector.
    ASSERT_EQ(sql->params.size(), 2u);
    EXPECT_EQ(sql->params[0].text(), "9");
    EXPECT_EQ(sql->params[1].text(), dep_fis.value());   // as it stands now, blanks and all
}

}  // namespace
}  // namespace rt
