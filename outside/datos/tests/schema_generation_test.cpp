// The schema's generation: a database of an older one (or of an earlier release, unstamped) is
// brought up to the declarations as it opens, once, and a change of the declarations raises it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "outside/datos/table.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tests/backends_fixture.h"
#include "outside/datos/tests/statement_listeners.h"
#include "outside/db/connection.h"
#include "testing/firebird_db.h"
#include "testing/temp_db.h"

namespace {

// The digest of the schema of kSchemaGeneration. A change of the declarations changes it: raise
// the generation with it and record the digest the test names.
constexpr int kRecordedGeneration = 13;
constexpr const char* kRecordedDigest = "17ebf98db6f7a9d5";

// The tables the library declares (a test program's own are no part of a release's schema), by
// name, each with its statements on both databases.
std::string schema_digest() {
    Dl_info library{};
    dladdr(datos::find_table("TAB_TEL_TIPOS"), &library);
    std::vector<std::string> tables;
    for (const datos::TableDef* t : datos::all_tables()) {
        Dl_info where{};
        if (t->alias_of() || !dladdr(t, &where) || where.dli_fbase != library.dli_fbase) continue;
        std::string text = t->sql_name() + "\n";
        for (const std::string& sql : datos::schema_statements(*t)) text += sql + "\n";
        // At the server's own page size: which indexes fit our larger pages is no change of the declarations.
        for (const datos::SchemaObject& o : datos::firebird_schema_objects(*t, datos::kFirebirdDefaultPageSize)) text += o.sql + "\n";
        tables.push_back(std::move(text));
    }
    std::sort(tables.begin(), tables.end());
    std::uint64_t h = 14695981039346656037ull;   // FNV-1a: the same on every build
    for (const std::string& text : tables)
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

TEST(SchemaGeneration, IsRaisedWithEveryChangeOfTheDeclarations) {
    const std::string digest = schema_digest();
    EXPECT_TRUE(datos::kSchemaGeneration == kRecordedGeneration && digest == kRecordedDigest)
        << "the declared schema (digest " << digest << ") is not the one recorded with generation "
        << kRecordedGeneration << ": raise datos::kSchemaGeneration above " << kRecordedGeneration
        << ", so that older databases are upgraded as they open, and record here kRecordedGeneration = "
        << "datos::kSchemaGeneration and kRecordedDigest = \"" << digest << "\"";
}

// A database of an earlier release: the telephone types as declared but without DESCRIPCION, with
// two rows, and no other table; never stamped.
class EarlierRelease : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (firebird()) MOLTRA_REQUIRE_FIREBIRD();
        const std::string declared = firebird() ? datos::firebird_schema_objects(TAB_TEL_TIPOS, datos::kFirebirdPageSize).at(0).sql
                                                : datos::schema_statements(TAB_TEL_TIPOS).at(0);
        const std::string table = std::regex_replace(declared, std::regex("DESCRIPCION [^,]*, "), "");
        auto fill = [table](db::Connection& c) {
            c.execute(table);
            c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL) VALUES ('1')");
            c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL) VALUES ('2')");
        };
        made_.emplace(firebird(), fill);
        db::thread_connection();
        program_ = made_->program();
    }
    void TearDown() override { db::close_thread_connection(); }

    bool firebird() const { return GetParam(); }
    // The calling thread's connection, opened anew as the program opens it.
    db::Connection& open_as_the_program() { return open(program_); }
    // The same without the schema step, to look at the database as it is.
    db::Connection& open_as_it_is() { return open(made_->made()); }
    bool answers(db::Connection& c, const std::string& sql) {
        try {
            c.query(sql)->next();
            return true;
        } catch (const db::Error&) {
            return false;
        }
    }
    std::string telephone_types(db::Connection& c) {
        std::string out;
        for (auto cur = c.query("SELECT ID_TIPO_TEL FROM TAB_TEL_TIPOS ORDER BY ID_TIPO_TEL"); cur->next();)
            out += cur->column(0).text() + ";";
        return out;
    }

private:
    db::Connection& open(const db::Settings& s) {
        db::close_thread_connection();
        db::configure(s);
        return db::thread_connection();
    }

    std::optional<MadeDatabase> made_;

protected:
    db::Settings program_;   // as the program opens a database
};

TEST_P(EarlierRelease, GainsTheDeclaredTablesAndColumnsAsItOpensOnceKeepingItsRows) {
    db::Connection& c = open_as_the_program();
    EXPECT_EQ(c.schema_generation(), datos::kSchemaGeneration);
    EXPECT_EQ(telephone_types(c), "1;2;");
    EXPECT_TRUE(answers(c, "SELECT DESCRIPCION FROM TAB_TEL_TIPOS"));
    EXPECT_TRUE(answers(c, "SELECT COUNT(*) FROM Contratos_Prod"));

    // A current database opens without the step; one of a later generation is left as it is.
    for (int stamp : {datos::kSchemaGeneration, datos::kSchemaGeneration + 1}) {
        SCOPED_TRACE(stamp);
        db::thread_connection().set_schema_generation(stamp);
        CountedStatements sent;
        EXPECT_EQ(open_as_the_program().schema_generation(), stamp);
        EXPECT_EQ(sent.count(), 0);
    }
}

// A server routine mended in a later release reaches the database as it is upgraded; an
// opening of a current database leaves the routines as they are.
TEST_P(EarlierRelease, TakesTheReleasesServerRoutinesAsItIsUpgraded) {
    if (!firebird()) GTEST_SKIP() << "the embedded database's functions live in the program";
    const char* older = "CREATE OR ALTER FUNCTION SF_CBU_VALIDAR (N VARCHAR(100)) RETURNS INTEGER AS BEGIN RETURN 42; END";
    const char* ask = "SELECT SF_CBU_VALIDAR('x') FROM RDB$DATABASE";
    open_as_it_is().execute(older);
    ASSERT_EQ(open_as_it_is().first_row(ask).at(0).integer(), 42);
    EXPECT_NE(open_as_the_program().first_row(ask).at(0).integer(), 42);

    open_as_it_is().execute(older);
    EXPECT_EQ(open_as_the_program().first_row(ask).at(0).integer(), 42) << "a current database is not upgraded";
}

// Threads that open it together upgrade it once: the others wait and find it current.
TEST_P(EarlierRelease, OpeningsAtOnceUpgradeItOnce) {
    db::close_thread_connection();
    db::configure(program_);
    const CountedStatements added("ALTER TABLE TAB_TEL_TIPOS ADD");
    std::vector<std::thread> threads;
    std::vector<std::string> found(4);
    for (std::string& f : found) {
        threads.emplace_back([&f] {
            try {
                f = std::to_string(db::thread_connection().schema_generation());
            } catch (const db::Error& e) {
                f = e.what();
            }
            db::close_thread_connection();
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(found, std::vector<std::string>(4, std::to_string(datos::kSchemaGeneration)));
    EXPECT_EQ(added.count(), 1);
}

// A failure in the step fails the opening with its reason; the database stays as it was, and
// the next opening upgrades it.
TEST_P(EarlierRelease, AFailedUpgradeFailsTheOpeningAndLeavesTheDatabaseAsItWas) {
    {
        const FailingStatements failing("ALTER TABLE TAB_TEL_TIPOS ADD");
        try {
            open_as_the_program();
            ADD_FAILURE() << "the opening went through";
        } catch (const db::Error& e) {
            EXPECT_NE(std::string(e.what()).find("upgrading the database"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("injected failure of ALTER TABLE TAB_TEL_TIPOS ADD"), std::string::npos)
                << e.what();
        }
    }
    db::Connection& c = open_as_it_is();
    EXPECT_EQ(c.schema_generation(), 0);
    EXPECT_EQ(telephone_types(c), "1;2;");
    EXPECT_FALSE(answers(c, "SELECT DESCRIPCION FROM TAB_TEL_TIPOS"));
    EXPECT_FALSE(answers(c, "SELECT COUNT(*) FROM Contratos_Prod"));

    EXPECT_EQ(open_as_the_program().schema_generation(), datos::kSchemaGeneration);
}

INSTANTIATE_TEST_SUITE_P(Backends, EarlierRelease, ::testing::Bool(), backend_name);

}  // namespace
