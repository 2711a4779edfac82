/*
 * Checks the demo rows a new database receives, on the default database and on Firebird, by
 * comparing row counts with host::demo_data(). The same helper serves both, so they are held to
 * the same expectations. Further cases cover an older file, which must gain the current schema but
 * no demo rows, and the demo data itself: its column names and its list of provinces.
 */
#include "host/seed.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/host.h"
#include "outside/datos/table.h"
#include "testing/firebird_db.h"
#include "testing/temp_db.h"

namespace {

// The table name is joined into the SQL because a name cannot be a bound parameter, so pass only
// names that come from the code. COUNT gives one row even for an empty table.
long long count(db::Connection& c, const std::string& table) {
    return c.first_row("SELECT COUNT(*) FROM " + table).at(0).integer();
}

void expect_every_demo_row(db::Connection& c) {
    int declared = 0;
    for (const host::SeedTable& t : host::demo_data()) {
        SCOPED_TRACE(t.table);
        const datos::TableDef* def = datos::find_table(t.table);
        // Demo data may name a table that has no declaration yet; it is passed over, and the count
        // of declared ones below keeps the check from passing on none.
        if (!def) continue;
        ++declared;
        EXPECT_EQ(count(c, def->sql_name()), static_cast<long long>(t.rows.size()));
    }
    EXPECT_GE(declared, 1) << "the telephone types are declared";
    db::Row celular = c.first_row("SELECT DESCRIPCION FROM TAB_TEL_TIPOS WHERE ID_TIPO_TEL = ?", {std::int64_t{2}});
    // Stops the helper before column 0 of a missing row is read.
    ASSERT_FALSE(celular.empty());
    EXPECT_EQ(celular[0].text(), "Celular");
}

TEST(DemoData, ANewDatabaseGetsTheRowsOfEveryDeclaredTable) {
    TempDb temp(host::create_demo_database);
    expect_every_demo_row(temp.connection());
}

TEST(DemoData, AnEmptyFirebirdDatabaseGetsThemToo) {
    MOLTRA_REQUIRE_FIREBIRD();
    FirebirdTempDb temp(host::create_demo_database);
    expect_every_demo_row(temp.connection());
}

// The host brings a file of an earlier release up to the schema as it opens it, adding no demo row.
TEST(DemoData, AnEarlierReleasesFileIsUpgradedWithoutDemoRows) {
    // Builds the older file by hand: the table has its key column and one row, but no DESCRIPCION.
    TempDb temp([](db::Connection& c) {
        c.execute("CREATE TABLE TAB_TEL_TIPOS (ID_TIPO_TEL TEXT COLLATE ES_CI_AS DEFAULT '', PRIMARY KEY (ID_TIPO_TEL))");
        c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL) VALUES ('9')");
    });
    temp.connection();
    // Closes this thread's connection to the file so that the host opens it itself, which is when
    // the upgrade happens.
    db::close_thread_connection();
    host::use_demo_database(temp.path());
    db::Connection& c = db::thread_connection();
    EXPECT_EQ(c.schema_generation(), datos::kSchemaGeneration);
    // The size is the number of columns in the row, not of rows: the query works only once
    // DESCRIPCION has been added.
    EXPECT_EQ(c.first_row("SELECT ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS").size(), 2u);
    // Only the row with '9' may remain, and the provinces table must exist but be empty.
    EXPECT_EQ(count(c, "TAB_TEL_TIPOS"), 1);
    EXPECT_EQ(count(c, "Tab_Provincias"), 0);
}

TEST(DemoData, EveryColumnItNamesIsAColumnOfItsDeclaredTable) {
    // A later declaration that names a field otherwise must bring its demo rows along.
    TempDb temp([](db::Connection& c) { datos::create_schema(c); });
    // create_schema alone leaves the tables without demo rows, so the seeding is called here and
    // its outcome can be examined.
    host::SeedOutcome out = host::seed_demo_data(temp.connection());
    EXPECT_EQ(out.mismatched, std::vector<std::string>{});
    EXPECT_NE(std::find(out.seeded.begin(), out.seeded.end(), "TAB_TEL_TIPOS"), out.seeded.end());
}

TEST(DemoData, TheArgentineProvincesAreAllThere) {
    const host::SeedTable* provinces = nullptr;
    for (const host::SeedTable& t : host::demo_data())
        if (t.table == "Tab_Provincias") provinces = &t;
    ASSERT_NE(provinces, nullptr);
    // 23 provinces and the autonomous city.
    EXPECT_EQ(provinces->rows.size(), 24u);
    // Each row needs one value for each named column.
    for (const auto& row : provinces->rows) EXPECT_EQ(row.size(), provinces->columns.size());
}

}  // namespace
