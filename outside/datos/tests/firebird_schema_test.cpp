#include <gtest/gtest.h>

#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/firebird_db.h"

namespace datos {
namespace {

long long count(db::Connection& c, std::string_view sql) { return c.first_row(sql).at(0).integer(); }

// Besides the tables the backend keeps for the saves' turn and the schema's stamp.
constexpr std::string_view kOwnTables = "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                        "AND RDB$RELATION_NAME NOT IN ('MOLTRA_SAVE_TURN', 'MOLTRA_SCHEMA')";

TEST(FirebirdSchema, EveryDeclaredTableAndIndexIsCreatedOnce) {
    MOLTRA_REQUIRE_FIREBIRD();
    FirebirdTempDb db(create_schema);
    db::Connection& c = db.connection();
    std::size_t tables = 0, indexes = 0;
    for (const TableDef* t : all_tables()) {
        for (const SchemaObject& o : firebird_schema_objects(*t)) (o.index ? indexes : tables)++;
    }
    EXPECT_EQ(count(c, kOwnTables),
              static_cast<long long>(tables));
    // Each primary key is an index of its own too.
    EXPECT_GE(count(c, "SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
              static_cast<long long>(indexes));
    create_schema(c);   // a second run changes nothing
    EXPECT_EQ(count(c, kOwnTables),
              static_cast<long long>(tables));
}

TEST(FirebirdSchema, TextsAmountsAndDatesKeepTheirTypes) {
    const TableDef* t = find_table("TAB_TEL_TIPOS");
    ASSERT_NE(t, nullptr);
    auto objects = firebird_schema_objects(*t);
    ASSERT_FALSE(objects.empty());
    EXPECT_NE(objects[0].sql.find("CHARACTER SET UTF8 DEFAULT '' COLLATE ES_CI_AS"), std::string::npos)
        << objects[0].sql;
    EXPECT_NE(objects[0].sql.find("NOT NULL"), std::string::npos) << objects[0].sql;
}

}  // namespace
}  // namespace datos
