#include <gtest/gtest.h>

#include <cctype>

#include "outside/datos/table.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/products.h"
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
        for (const SchemaObject& o : firebird_schema_objects(*t, kFirebirdPageSize)) (o.index ? indexes : tables)++;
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
    auto objects = firebird_schema_objects(*t, kFirebirdPageSize);
    ASSERT_FALSE(objects.empty());
    EXPECT_NE(objects[0].sql.find("CHARACTER SET UTF8 DEFAULT '' COLLATE ES_CI_AS"), std::string::npos)
        << objects[0].sql;
    EXPECT_NE(objects[0].sql.find("NOT NULL"), std::string::npos) << objects[0].sql;
}

// The name the server keeps for the key's index, and for its table.
std::string upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}
std::string index_name(const Key& k) { return upper(k.index_name()); }

bool has_index(const Key& k, int page_size) {
    for (const SchemaObject& o : firebird_schema_objects(k.table(), page_size))
        if (o.index && o.name == index_name(k)) return true;
    return false;
}

// The product picker's description (255 characters and the code) needs pages of 16 KB; the
// phones' key (a list of numbers and the name) fits no page and is left out on every one.
TEST(FirebirdSchema, EveryIndexThatFitsTheDatabasesPagesIsMade) {
    struct Case {
        const Key& key;
        int page_size;
        bool made;
    } cases[] = {{PRO_PORDESCRIP, kFirebirdPageSize, true},
                 {PRO_PORDESCRIP, kFirebirdDefaultPageSize, false},
                 {CLI_PORTELRAZID, kFirebirdPageSize, false}};
    for (const Case& c : cases) EXPECT_EQ(has_index(c.key, c.page_size), c.made) << c.key.label() << " " << c.page_size;

    MOLTRA_REQUIRE_FIREBIRD();
    FirebirdTempDb db(create_schema);
    db::Connection& c = db.connection();
    EXPECT_EQ(c.first_row("SELECT MON$PAGE_SIZE FROM MON$DATABASE").at(0).integer(), kFirebirdPageSize);
    auto indexed = [&](const Key& k) {
        return count(c, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '" + index_name(k) +
                            "' AND RDB$RELATION_NAME = '" + upper(k.table().sql_name()) + "'") == 1;
    };
    EXPECT_TRUE(indexed(PRO_PORDESCRIP));
    EXPECT_FALSE(indexed(CLI_PORTELRAZID));
}

}  // namespace
}  // namespace datos
