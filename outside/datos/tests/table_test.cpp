/*
 * Checks the table declarations and the SQL built from them. Most tests look only at the
 * registered TableDef objects, found by name or prefix, with their keys, relations and aliases.
 * The schema tests compare the generated statements word for word, so a change in column order,
 * defaults or collation shows up here, and the last one runs them on a temporary database.
 * TST_PAISES2 is an alias of TST_PAISES and serves to show what the two share.
 */
#include "outside/datos/table.h"

#include <gtest/gtest.h>

#include "outside/datos/tables/reference.h"
#include "outside/datos/tests/fixture_tables.h"
#include "outside/db/schema.h"
#include "testing/temp_db.h"

namespace {

TEST(TableDeclarations, EveryDeclaredTableIsSound) {
    // With an empty registry the loop below would pass without checking a single table.
    ASSERT_FALSE(datos::all_tables().empty());
    for (const datos::TableDef* t : datos::all_tables()) EXPECT_EQ(t->check(), "") << t->name();
}

TEST(TableDeclarations, RegistryFindsByNameOrPrefixWithoutCase) {
    EXPECT_EQ(datos::find_table("tab_tel_tipos"), &TAB_TEL_TIPOS);
    // "TTEL" and "tpai2" are prefixes, the other names are full table names. One lookup serves
    // both, and an unknown name gives null.
    EXPECT_EQ(datos::find_table("TTEL"), &TAB_TEL_TIPOS);
    EXPECT_EQ(datos::find_table("tpai2"), &TST_PAISES2);
    EXPECT_EQ(datos::find_table("NO_EXISTE"), nullptr);
    EXPECT_EQ(TAB_TEL_TIPOS.find_key("ttel:pordescrip"), &TTEL_PORDESCRIP);
    EXPECT_EQ(TAB_TEL_TIPOS.primary_key(), &TTEL_PORID);
    EXPECT_TRUE(TTEL_PORDESCRIP.nocase());
    EXPECT_FALSE(TTEL_PORDESCRIP.unique());
    EXPECT_TRUE(TCIU_PORHABITANTES.parts()[0].descending);
}

TEST(TableDeclarations, AliasSharesTheSqlTableAndKeysButNotTheBuffer) {
    EXPECT_EQ(TST_PAISES2.sql_name(), "TST_PAISES");
    EXPECT_EQ(TST_PAISES2.alias_of(), &TST_PAISES);
    EXPECT_EQ(TST_PAISES2.prefix(), "TPAI2");
    EXPECT_EQ(TPAI2_PORNOMBRE.parts()[0].field, "NOMBRE");
    EXPECT_TRUE(TPAI2_PORID.primary());
    // A separate buffer lets the alias hold one row while the original holds another.
    EXPECT_NE(&TST_PAISES2.buffer(), &TST_PAISES.buffer());
    EXPECT_EQ(TPAI2.NOMBRE.label(), "TPAI2:NOMBRE");
    // The original already creates the SQL table, so the alias adds no statements of its own.
    EXPECT_TRUE(datos::schema_statements(TST_PAISES2).empty());
}

TEST(TableDeclarations, RelationsAreFoundFromEitherSide) {
    // The order of the arguments matters: the child comes first and the parent second, so the
    // swapped call below finds nothing.
    const datos::Relation* r = datos::find_relation(TST_CIUDADES, TST_PAISES);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(&r->parent_key(), &TPAI_PORID);
    EXPECT_EQ(r->child_indexes(), std::vector<int>{1});
    EXPECT_EQ(datos::find_relation(TST_PAISES, TST_CIUDADES), nullptr);
    EXPECT_EQ(datos::relations_of(TST_PAISES).size(), 1u);
    EXPECT_EQ(datos::find_relation(TST_CIUDADES, TST_PAISES2), r);   // an alias has its original's
    EXPECT_EQ(datos::relations_of(TST_PAISES2).size(), 1u);
}

TEST(Schema, ColumnsAndIndexesComeFromTheDeclaration) {
    const auto mov = datos::schema_statements(TST_MOVIMIENTOS);
    // One statement creates the table and one creates the index of its other key. The primary key
    // has no index statement, as it stands inside the table.
    ASSERT_EQ(mov.size(), 2u);
    // Numbers default to 0 and texts to blank, but FECHA, VENCE and HORA have no default, so a row
    // inserted without them holds null there.
    EXPECT_EQ(mov[0],
              "CREATE TABLE IF NOT EXISTS TST_MOVIMIENTOS (ID INTEGER DEFAULT 0, FECHA TEXT, "
              "IMPORTE NUMERIC(12,2) DEFAULT 0, NOTA TEXT COLLATE ES_CI_AS DEFAULT '', FLAG INTEGER DEFAULT 0, "
              "NIVEL INTEGER DEFAULT 0, TASA REAL DEFAULT 0, VENCE TEXT, HORA TEXT, PRIMARY KEY (ID))");
    // Non-unique keys carry the primary key so the index gives the full reading order.
    EXPECT_EQ(mov[1], "CREATE INDEX IF NOT EXISTS TMOV_PorFecha ON TST_MOVIMIENTOS (FECHA DESC, ID DESC)");

    const auto tel = datos::schema_statements(TAB_TEL_TIPOS);
    ASSERT_EQ(tel.size(), 2u);
    EXPECT_EQ(tel[0],
              "CREATE TABLE IF NOT EXISTS TAB_TEL_TIPOS (ID_TIPO_TEL TEXT COLLATE ES_CI_AS DEFAULT '', "
              "DESCRIPCION TEXT COLLATE ES_CI_AS DEFAULT '', PRIMARY KEY (ID_TIPO_TEL))");
    EXPECT_EQ(tel[1], "CREATE INDEX IF NOT EXISTS TTEL_PorDescrip ON TAB_TEL_TIPOS (DESCRIPCION, ID_TIPO_TEL)");
}

TEST(Schema, CreatesEveryTableOnceAndRegistersAmounts) {
    TempDb db([](db::Connection& c) { datos::create_schema(c); });
    db::Connection& c = db.connection();
    datos::create_schema(c);   // a second run changes nothing
    for (const datos::TableDef* t : datos::all_tables()) {
        // The false condition reads no rows, so the query only proves that the table exists and
        // can be read.
        EXPECT_NO_THROW(c.query("SELECT * FROM " + t->sql_name() + " WHERE 1 = 0")->next()) << t->name();
    }
    // The scale 2 comes from NUMERIC(12,2), and the lower-case names show that the lookup ignores
    // case. TASA is REAL and has no scale.
    EXPECT_EQ(db::amount_scale("tst_movimientos", "importe"), 2);
    EXPECT_EQ(db::amount_scale("TST_MOVIMIENTOS", "TASA"), std::nullopt);
}

}  // namespace
