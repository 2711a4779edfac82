/*
 * Evaluates price formulas as text against the fields, globals and functions bound to the current
 * thread. SetUp fills a temporary database and the record buffers and then binds; TearDown
 * releases that binding, so each test must end with exactly one still held. Values come from two
 * places: field names read the buffers, while the counting functions and Sql query the database.
 * The remaining tests check that a formula leaves the database unchanged and that bindings are
 * counted.
 */
#include "products/services/formulas.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/expression.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

// Builds a timestamp parameter for the given day with a time part of 0.
db::Param at(int year, int month, int day) { return db::DateTimeParam{rt::date_of(year, month, day), 0}; }

// Client 1 refers clients 2 (alive), 3 (left before the day) and 4 (added after it); adherents:
// two of client 1 alive and one gone, one of client 2 and one of client 3.
class Formulas : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override {
        scripted::quiet_parameters();
        auto& c = db.connection();
        // The second argument goes to ID_CLIENTE_REF. Client 1 refers to itself, and the expected
        // count of 1 shows that this row is not counted as a referred person.
        auto client = [&](int id, int ref, db::Param from, db::Param to) {
            c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_REF, FECHA_ALTA, FECHA_BAJA)"
                      " VALUES (?, 'Socio', ?, ?, ?)", {std::int64_t{id}, std::int64_t{ref}, from, to});
        };
        client(1, 1, at(2020, 1, 1), db::Null{});
        client(2, 1, at(2020, 1, 1), db::Null{});
        // Leaves on the very day the formulas ask about. The leaving date itself already counts as
        // gone, so neither this client nor its adherent is counted on June 15.
        client(3, 1, at(2020, 1, 1), at(2026, 6, 15));
        client(4, 1, at(2026, 6, 16), db::Null{});
        auto adherent = [&](int client, int id, db::Param to) {
            c.execute("INSERT INTO CLIENTES_ADHERENTES (ID_CLIENTE, ID_ADHERENTE, FECHA_ALTA, FECHA_BAJA)"
                      " VALUES (?, ?, ?, ?)", {std::int64_t{client}, std::int64_t{id}, at(2020, 1, 1), to});
        };
        adherent(1, 1, db::Null{});
        adherent(1, 2, at(2026, 6, 16));   // leaves the day after
        adherent(1, 3, at(2026, 6, 1));
        adherent(2, 1, db::Null{});
        adherent(3, 1, db::Null{});
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, PRECIO_FINAL) VALUES ('P1', 'Cuota', 121)");
        CLI.clear();
        CLI.ID_CLIENTE = 1;
        CLI.RAZON_SOCIAL = std::string("Socio");
        PRO.clear();
        // Differs on purpose from the 121 stored in the table: doubling it must give 243, which
        // proves that the formula reads the buffer and not the row.
        PRO.PRECIO_FINAL = rt::Decimal::parse("121.5").value();
        CBT.clear();
        CBT.FECHA_D = rt::date_of(2026, 6, 15);
        FORMULAS_BINDEAR();
    }
    void TearDown() override { FORMULAS_DESBINDEAR(); }

    // Folds both outcomes into one string, so a table of cases can expect a value or an error in
    // the same column.
    std::string eval(const std::string& formula) {
        std::string error;
        const auto v = rt::evaluate(formula, rt::thread_bindings(), &error);
        return v ? v->text() : "error: " + error;
    }
};

TEST_F(Formulas, FieldsFunctionsAndTheUserAreKnownByTheirNames) {
    GLO.Usuario_Actual.set("ana");
    // Dates take part in formulas as day numbers, so the number can be pasted into the text and "+
    // 1" means the next day.
    const std::string day = std::to_string(rt::date_of(2026, 6, 15));
    // On June 15 the referred count is 1 (client 2) and the adherents are 3: two of client 1 and
    // one of client 2, so the persons are 1 + 3 = 4. A day later clients 2 and 4 count, with one
    // adherent each for clients 1 and 2, again 4. DATE takes month, day, year; an age rises on the
    // birthday itself, and someone born on February 29 is still 0 on February 28 a year later.
    const struct {
        std::string formula, value;
    } cases[] = {
        {"CLI:RAZON_SOCIAL & '-' & GLO:Usuario_Actual", "Socio-ana"},
        {"Si(PRO:PRECIO_FINAL > 100, PRO:PRECIO_FINAL * 2, 0)", "243.00000"},
        {"si(PRO:PRECIO_FINAL > 200, 1, 2)", "2"},
        {"Cant_PersonasRef(CBT:FECHA_D)", "1"},
        {"Cant_Adherentes(CBT:FECHA_D)", "3"},
        {"Cant_Personas(" + day + ")", "4"},
        {"Cant_Personas(" + day + " + 1)", "4"},   // client 4 joins as adherent 2 leaves
        {"Edad(DATE(6, 15, 2000), " + day + ")", "26"},
        {"Edad(DATE(6, 16, 2000), " + day + ")", "25"},
        {"Edad(DATE(2, 29, 2000), DATE(2, 28, 2001))", "0"},
        {"Edad(0)", "0"},
        {"Sql('SELECT DESCRIPCION FROM Productos WHERE ID_PRODUCTO = ''P1''')", "Cuota"},
        {"Sql('SELECT COUNT(*) FROM Clientes') + 1", "5"},
        {"Edad()", "error: expression \"Edad()\": Edad: 0 arguments, expects 1 to 2"},
        {"Si(1, 2)", "error: expression \"Si(1, 2)\": Si: 2 arguments, expects 3"},
    };
    for (const auto& k : cases) EXPECT_EQ(eval(k.formula), k.value) << k.formula;
    // A statement that fails becomes an evaluation error like any other, not an empty value.
    EXPECT_NE(eval("Sql('SELECT NADA FROM NINGUNA')").find("error: "), std::string::npos);
}

TEST_F(Formulas, AFormulaNeverWrites) {
    // The results are ignored here; only the state of the tables afterwards matters.
    for (const char* formula : {"Sql('UPDATE Productos SET DESCRIPCION = ''X''')",
                                "Sql('DELETE FROM Clientes')"})
        eval(formula);
    auto& c = db.connection();
    EXPECT_EQ(c.first_row("SELECT DESCRIPCION FROM Productos")[0].text(), "Cuota");
    EXPECT_EQ(c.first_row("SELECT COUNT(*) FROM Clientes")[0].integer(), 4);
    // Inside the caller's transaction the formula's savepoint goes, the caller's work stays.
    c.begin();
    // Still uncommitted when the formula runs. Rolling back the whole transaction would lose
    // "Mía", and keeping the formula's update would leave "X".
    c.execute("UPDATE Productos SET DESCRIPCION = 'Mía'");
    eval("Sql('UPDATE Productos SET DESCRIPCION = ''X''')");
    c.commit();
    EXPECT_EQ(c.first_row("SELECT DESCRIPCION FROM Productos")[0].text(), "Mía");
}

TEST_F(Formulas, BindingsNestAndTheOutermostReleaseUnbinds) {
    // SetUp already holds one binding, so this makes two and the next release brings it back to
    // one.
    FORMULAS_BINDEAR();
    FORMULAS_DESBINDEAR();
    EXPECT_EQ(eval("CLI:ID_CLIENTE"), "1") << "an inner release keeps the outer binding";
    FORMULAS_DESBINDEAR();
    EXPECT_NE(eval("CLI:ID_CLIENTE").find("error: "), std::string::npos);
    // Functions go with the last release just as fields do.
    EXPECT_NE(eval("Si(1, 2, 3)").find("error: "), std::string::npos);
    FORMULAS_DESBINDEAR();   // one too many changes nothing
    // If the extra release had taken the count below zero, this call would only bring it back to
    // zero and the names would stay unknown.
    FORMULAS_BINDEAR();      // for TearDown
    EXPECT_EQ(eval("Si(1, 2, 3)"), "2");
}

}  // namespace
