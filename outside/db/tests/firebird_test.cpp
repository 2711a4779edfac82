#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "outside/db/connection.h"
#include "outside/db/firebird_settings.h"
#include "outside/db/translator.h"
#include "testing/firebird_db.h"
#include "testing/self_processes.h"

namespace db {
namespace {

// ---- The translation, without a server.

struct Case {
    const char* sql;
    const char* expected;
};

class ToFirebird : public testing::TestWithParam<Case> {};

TEST_P(ToFirebird, Translates) {
    Translation t = translate_to_firebird(GetParam().sql);
    EXPECT_EQ(t.sql, GetParam().expected) << GetParam().sql;
}

INSTANTIATE_TEST_SUITE_P(Statements, ToFirebird, testing::Values(
    Case{"SELECT TOP 2 ID FROM dbo.N ORDER BY ID", "SELECT FIRST 2 ID FROM N ORDER BY ID"},
    Case{"SELECT DISTINCT TOP (?) a FROM t", "SELECT FIRST (?) DISTINCT a FROM t"},
    Case{"SELECT a FROM t WHERE b IN (SELECT TOP 3 b FROM u ORDER BY c)",
         "SELECT a FROM t WHERE b IN (SELECT FIRST 3 b FROM u ORDER BY c)"},
    Case{"SELECT ISNULL(NULL, 'nada')", "SELECT COALESCE(NULL, 'nada') FROM RDB$DATABASE"},
    Case{"SELECT MAX(ID) + 1 FROM T", "SELECT MAX(ID) + 1 FROM T"},
    Case{"SELECT 1 UNION SELECT 2", "SELECT 1 FROM RDB$DATABASE UNION SELECT 2 FROM RDB$DATABASE"},
    Case{"WITH w (id) AS (SELECT a FROM t UNION ALL SELECT t.a FROM t INNER JOIN w ON t.b = w.id) SELECT id FROM w",
         "WITH RECURSIVE w (id) AS (SELECT a FROM t UNION ALL SELECT t.a FROM t INNER JOIN w ON t.b = w.id) SELECT id FROM w"},
    Case{"SELECT LEN(Nombre) FROM t", "SELECT CHAR_LENGTH(TRIM(TRAILING FROM Nombre)) FROM t"},
    Case{"SELECT a FROM t WHERE RTRIM(a) = ? AND LTRIM(RTRIM(b)) <> ''",
         "SELECT a FROM t WHERE TRIM(TRAILING FROM a) = ? AND TRIM(LEADING FROM TRIM(TRAILING FROM b)) <> ''"},
    Case{"SELECT SUBSTRING(UPPER(a), 2, LEN(b)) FROM t",
         "SELECT SUBSTRING(UPPER(a) FROM 2 FOR CHAR_LENGTH(TRIM(TRAILING FROM b))) FROM t"},
    Case{"SELECT SUBSTRING(a FROM 2 FOR 3) FROM t", "SELECT SUBSTRING(a FROM 2 FOR 3) FROM t"},
    Case{"SELECT getdate() - 30", "SELECT CURRENT_TIMESTAMP - 30 FROM RDB$DATABASE"},
    Case{"SELECT YEAR(f) FROM t", "SELECT EXTRACT(YEAR FROM CAST(f AS DATE)) FROM t"},
    Case{"SELECT DATEADD(mm, 1, f) FROM t", "SELECT DATEADD(MONTH, 1, f) FROM t"},
    Case{"SELECT DATEADD(qq, n + 1, f) FROM t", "SELECT DATEADD(MONTH, 3 * (n + 1), f) FROM t"},
    Case{"SELECT DATEDIFF(dd, a, b) FROM t", "SELECT MOLTRA_DATEDIFF('day', a, b) FROM t"},
    Case{"SELECT DATEPART(dw, f) FROM t", "SELECT MOLTRA_DATEPART('weekday', f) FROM t"},
    Case{"SELECT CAST(x AS DATETIME) FROM t", "SELECT CAST(x AS TIMESTAMP) FROM t"},
    Case{"SELECT 'Nro: ' + a + b FROM t", "SELECT 'Nro: ' || a || b FROM t"},
    Case{"SELECT a + b, c FROM t WHERE d = N'Año'", "SELECT a + b, c FROM t WHERE d = 'Año'"},
    Case{"SELECT [Nombre], \"Variable\", Admin FROM [dbo].[T]",
         "SELECT \"NOMBRE\", \"VARIABLE\", \"ADMIN\" FROM \"T\""},
    Case{"DELETE N WHERE ID = ?", "DELETE FROM N WHERE ID = ?"},
    Case{"INSERT N (ID) VALUES (1)", "INSERT INTO N (ID) VALUES (1)"},
    Case{"SELECT a FROM t WHERE a LIKE 'x[%]%'", "SELECT a FROM t WHERE a LIKE 'x\\%%' ESCAPE '\\'"},
    Case{"SELECT a FROM t WHERE a LIKE '%' + ? + '%' AND b = 1",
         "SELECT a FROM t WHERE a LIKE MOLTRA_LIKE('%' || ? || '%') ESCAPE '\\' AND b = 1"},
    Case{"SELECT a FROM t WHERE a LIKE ? ESCAPE '!'", "SELECT a FROM t WHERE a LIKE ? ESCAPE '!'"}));

TEST(ToFirebird, ABoundLikePatternIsNamedForTheBackend) {
    Translation t = translate_to_firebird("SELECT a FROM t WHERE b = ? AND a LIKE ?; SELECT 1 FROM u WHERE c LIKE ?");
    EXPECT_EQ(t.like_params, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(firebird_like_pattern("50[%] de [_]x\\"), "50\\% de \\_x\\\\");
    EXPECT_EQ(firebird_like_pattern("[a-c]%"), "[a-c]%");   // a class is not Firebird's: kept as written
}

TEST(ToFirebird, RefusesWhatSqliteRefuses) {
    for (const char* sql : {"UPDATE t SET a = 1 FROM t X, u WHERE X.k = u.k", "DELETE t FROM t JOIN u ON t.k = u.k",
                            "SELECT TOP 10 PERCENT a FROM t", "SET ANSI_NULLS ON"})
        EXPECT_THROW(translate_to_firebird(sql), Error) << sql;
    Translation session = translate_to_firebird("SET TRANSACTION LOCK TIMEOUT 15");
    ASSERT_TRUE(session.session);
    EXPECT_EQ(session.session->lock_timeout_ms, 15000);
    Translation exec = translate_to_firebird("EXEC dbo.CP_X ?, 'dos'");
    ASSERT_TRUE(exec.procedure);
    EXPECT_EQ(exec.procedure->args_select, "SELECT ?, 'dos' FROM RDB$DATABASE");
}

// ---- The setting and the login.

TEST(FirebirdSetting, ReadsTheServerPortAndPath) {
    struct Url {
        const char* text;
        const char* database;   // "" when refused
    };
    const Url cases[] = {
        {"firebird://127.0.0.1:3050/var/lib/moltra/moltra.fdb", "127.0.0.1/3050:/var/lib/moltra/moltra.fdb"},
        {"firebird://servidor/datos/moltra.fdb", "servidor/3050:/datos/moltra.fdb"},
        {"FIREBIRD://[::1]:3051/d.fdb", "::1/3051:/d.fdb"},
        {"firebird://servidor:0/d.fdb", ""},
        {"firebird://servidor:70000/d.fdb", ""},
        {"firebird://servidor:x/d.fdb", ""},
        {"firebird://servidor:/d.fdb", ""},
        {"firebird://servidor", ""},
        {"firebird:///d.fdb", ""},
        {"firebird://servidor/", ""},
        {"sqlite.db", ""},
    };
    for (const Url& u : cases) {
        SCOPED_TRACE(u.text);
        if (*u.database) {
            EXPECT_EQ(parse_firebird_url(u.text).database(), u.database);
        } else {
            EXPECT_THROW(parse_firebird_url(u.text), Error);
        }
    }
}

TEST(FirebirdSetting, ALoginInTheSettingIsRefusedWithoutRepeatingIt) {
    try {
        parse_firebird_url("firebird://SYSDBA:clave-secreta@servidor/d.fdb");
        FAIL() << "a login in the setting was taken";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).find("clave-secreta"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("MOLTRA_FIREBIRD_USER"), std::string::npos) << e.what();
    }
}

// Sets environment variables for one test and puts them back.
class Environment {
public:
    void set(const char* name, const char* value) {
        const char* was = std::getenv(name);
        saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class SettingsFile : public testing::Test {
protected:
    std::string path = (std::filesystem::temp_directory_path() / ("moltra-fb-login-" + std::to_string(getpid()))).string();
    void write(const std::string& text, mode_t mode) {
        std::filesystem::remove(path);
        std::ofstream(path) << text;
        chmod(path.c_str(), mode);
    }
    ~SettingsFile() override { std::filesystem::remove(path); }
};

TEST_F(SettingsFile, IsReadOnlyWhenNobodyElseCanReadIt) {
    write("# servidor de la oficina\nuser = MOLTRA\npassword = s3creta\n", 0600);
    FirebirdLogin login = read_firebird_settings_file(path);
    EXPECT_EQ(login.user, "MOLTRA");
    EXPECT_EQ(login.password, "s3creta");
    for (mode_t open_mode : {0640, 0604, 0620}) {
        SCOPED_TRACE(open_mode);
        chmod(path.c_str(), open_mode);
        try {
            read_firebird_settings_file(path);
            FAIL() << "a file others can reach was read";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("chmod 600"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("s3creta"), std::string::npos);
        }
    }
}

TEST_F(SettingsFile, WrongLinesAreNamedButNeverShown) {
    const char* bad[] = {"user = MOLTRA\ns3creta\n", "user = MOLTRA\n", "usuario = MOLTRA\npassword = s3creta\n"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        write(text, 0600);
        try {
            read_firebird_settings_file(path);
            FAIL() << "taken";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).find("s3creta"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(read_firebird_settings_file(path + ".no-existe"), Error);
}

TEST_F(SettingsFile, TheEnvironmentComesFirst) {
    write("user = DESDE_ARCHIVO\npassword = x\n", 0600);
    Environment env;
    env.set("MOLTRA_FIREBIRD_SETTINGS", path.c_str());
    env.set("MOLTRA_FIREBIRD_USER", "DESDE_ENTORNO");
    env.set("MOLTRA_FIREBIRD_PASSWORD", "y");
    EXPECT_EQ(firebird_login().user, "DESDE_ENTORNO");
    env.set("MOLTRA_FIREBIRD_PASSWORD", nullptr);
    EXPECT_THROW(firebird_login(), Error);   // half a login is a mistake, not a reason to read the file
    env.set("MOLTRA_FIREBIRD_USER", nullptr);
    EXPECT_EQ(firebird_login().user, "DESDE_ARCHIVO");
}

// ---- On the server.

class Firebird : public testing::Test {
protected:
    void SetUp() override {
        MOLTRA_REQUIRE_FIREBIRD();
        fb.emplace([](Connection& c) {
            c.execute("CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, NOMBRE VARCHAR(60) CHARACTER SET UTF8 "
                      "COLLATE ES_CI_AS, ALTA DATE)");
            c.execute("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, QUIEN INTEGER)");
        });
        c = open(fb->settings());
    }
    std::vector<std::string> texts(std::string_view sql, const Params& params = {}) {
        std::vector<std::string> out;
        auto cursor = c->query(sql, params);
        while (cursor->next()) out.push_back(cursor->column(0).text());
        return out;
    }
    void people(std::initializer_list<const char*> names) {
        int id = 0;
        for (const char* n : names) c->execute("INSERT INTO P (ID, NOMBRE) VALUES (?, ?)", {std::int64_t{++id}, std::string(n)});
    }

    std::optional<FirebirdTempDb> fb;
    std::unique_ptr<Connection> c;
};

TEST_F(Firebird, TextsCompareAndSortAsTheServerDoes) {
    people({"Ñandú", "nube", "MUÑOZ", "munoz", "oso", "nz"});
    EXPECT_EQ(texts("SELECT ID FROM P WHERE NOMBRE = ?", {std::string("ñandú  ")}), std::vector<std::string>{"1"});
    EXPECT_EQ(texts("SELECT ID FROM P WHERE NOMBRE = ?", {std::string("muñoz")}), std::vector<std::string>{"3"});
    EXPECT_EQ(texts("SELECT ID FROM P WHERE NOMBRE LIKE ?", {std::string("ñan%")}), std::vector<std::string>{"1"});
    // Spanish order, as on the embedded database: ñ is a letter after n.
    EXPECT_EQ(texts("SELECT NOMBRE FROM P ORDER BY NOMBRE"),
              (std::vector<std::string>{"munoz", "MUÑOZ", "nube", "nz", "Ñandú", "oso"}));
}

TEST_F(Firebird, LikeTakesTheServersBracketsLiterally) {
    people({"50% off", "500 off", "a_b", "axb"});
    EXPECT_EQ(texts("SELECT NOMBRE FROM P WHERE NOMBRE LIKE ?", {std::string("50[%]%")}), std::vector<std::string>{"50% off"});
    EXPECT_EQ(texts("SELECT NOMBRE FROM P WHERE NOMBRE LIKE 'a[_]b'"), std::vector<std::string>{"a_b"});
    EXPECT_EQ(texts("SELECT NOMBRE FROM P WHERE NOMBRE LIKE '%' + ? + '%' ORDER BY ID", {std::string("[_]")}),
              std::vector<std::string>{"a_b"});
}

TEST_F(Firebird, DatesAnswerAsOnTheServer) {
    const Param leap = DateParam{rt::date_of(2024, 2, 29)};
    struct DateCase {
        const char* expr;
        const char* expected;
    };
    const DateCase cases[] = {
        // A bound date is taken as a date-time, as a DATETIME parameter on the server.
        {"DATEADD(month, 1, ?)", "2024-03-29 00:00:00"},
        {"DATEADD(year, 1, ?)", "2025-02-28 00:00:00"},
        {"DATEADD(qq, 1, ?)", "2024-05-29 00:00:00"},
        {"DATEPART(dw, ?)", "5"},       // a Thursday, Sunday being 1
        {"DATEPART(dy, ?)", "60"},
        {"DATEPART(wk, ?)", "9"},
        {"DATEDIFF(month, ?, CAST('2024-03-01' AS DATE))", "1"},
        {"DATEDIFF(week, ?, CAST('2024-03-03' AS DATE))", "1"},   // a Sunday crossed
        {"DATEDIFF(hh, CAST('2024-01-01 10:59:00' AS DATETIME), CAST('2024-01-01 11:00:00' AS DATETIME))", "1"},
        {"YEAR(?)", "2024"},
    };
    for (const DateCase& k : cases) {
        const std::string sql = std::string("SELECT ") + k.expr;
        const bool bound = sql.find('?') != std::string::npos;
        EXPECT_EQ(c->first_row(sql, bound ? Params{leap} : Params{}).at(0).text(), k.expected) << k.expr;
    }
}

TEST_F(Firebird, ServerFunctionStandInsAnswerAsOnTheEmbeddedDatabase) {
    EXPECT_EQ(c->first_row("SELECT dbo.SF_Cli_Tipo_Camb(?, ?)", {std::int64_t{3}, std::int64_t{40}}).at(0).text(),
              "03-000040");
    EXPECT_TRUE(c->first_row("SELECT SF_Cli_Tipo_Camb(NULL, 1)").at(0).is_null());
}

// A text goes into a text blob as a text where it fits one (the server makes the blob) and as a
// blob written from here where it does not; every length reads back whole. Statements that change
// no rows count none; one whose count is not asked for is still run.
TEST_F(Firebird, TextsOfEveryLengthGoIntoATextBlobAndReadBackWhole) {
    c->execute("CREATE TABLE B (ID INTEGER NOT NULL PRIMARY KEY, T BLOB SUB_TYPE TEXT CHARACTER SET UTF8 DEFAULT '')");
    int id = 0;
    for (const std::string& t : {std::string(), std::string("ñandú"), std::string(8191, 'x'), std::string(32765, 'y'),
                                 std::string(32766, 'z'), std::string(100000, 'w') + "ñ"}) {
        SCOPED_TRACE(t.size());
        EXPECT_EQ(c->execute("INSERT INTO B (ID, T) VALUES (?, ?)", {std::int64_t{++id}, t}), 1);
        EXPECT_EQ(c->execute("UPDATE B SET T = ? WHERE ID = ?", {t + "!", std::int64_t{id}}), 1);
        EXPECT_EQ(c->first_row("SELECT T FROM B WHERE ID = ?", {std::int64_t{id}}).at(0).text(), t + "!");
    }
    c->begin();
    c->begin();
    EXPECT_EQ(c->execute("UPDATE B SET T = 'x' WHERE ID > 100"), 0);
    c->commit();
    EXPECT_EQ(c->execute("DELETE FROM B WHERE ID <= 2"), 2);
    c->execute_uncounted("UPDATE B SET T = ? WHERE ID = 3", {std::string("sin contar")});
    c->commit();
    EXPECT_EQ(c->first_row("SELECT T FROM B WHERE ID = 3").at(0).text(), "sin contar");
}

// Firebird 3 inserts one row a statement: the backend sends one a row, all of them or none, and
// counts the rows as the server would.
TEST_F(Firebird, AnInsertOfSeveralRowsStoresThemAllOrNone) {
    EXPECT_EQ(c->execute("INSERT INTO P (ID, NOMBRE) VALUES (1, 'a, (b)'), (?, ?), (3, LEN(?))",
                         {std::int64_t{2}, std::string("dos"), std::string("xy  ")}),
              3);
    EXPECT_EQ(texts("SELECT ID || ' ' || NOMBRE FROM P ORDER BY ID"), (std::vector<std::string>{"1 a, (b)", "2 dos", "3 2"}));
    EXPECT_THROW(c->execute("INSERT INTO P (ID, NOMBRE) VALUES (4, 'cuatro'), (1, 'repetido')"), Error);
    EXPECT_EQ(texts("SELECT COUNT(*) FROM P"), std::vector<std::string>{"3"}) << "the first row went with the second";
    EXPECT_EQ(c->execute("INSERT INTO K (ID, QUIEN) SELECT ID, ID FROM P WHERE ID IN (1, 2)"), 2);
    EXPECT_EQ(c->execute("INSERT INTO K (ID, QUIEN) SELECT 9, 9 FROM RDB$DATABASE WHERE 1 = 0"), 0);
    EXPECT_EQ(texts("SELECT COUNT(*) FROM K"), std::vector<std::string>{"2"});
}

TEST_F(Firebird, ACursorKeepsItsRowsWhenItsTransactionEnds) {
    people({"a", "b", "c"});
    c->begin();
    auto cursor = c->query("SELECT NOMBRE FROM P ORDER BY ID");
    ASSERT_TRUE(cursor->next());
    c->commit();
    std::vector<std::string> rest;
    while (cursor->next()) rest.push_back(cursor->column(0).text());
    EXPECT_EQ(rest, (std::vector<std::string>{"b", "c"}));
}

// Saves take turns, as on the embedded database: one that starts while another workstation's
// runs waits for it and then reads what it wrote, so a MAX+1 key it reads is still free.
TEST_F(Firebird, ASaveWaitsForAnotherSavesTurnAndThenSeesItsRows) {
    people({"a"});
    std::unique_ptr<Connection> other = open(fb->settings());
    other->begin();
    other->execute("INSERT INTO P (ID, NOMBRE) VALUES (2, 'del otro')");
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->commit();
    });
    c->execute("SET TRANSACTION LOCK TIMEOUT 10");
    c->begin();
    EXPECT_EQ(c->first_row("SELECT MAX(ID) + 1 FROM P").at(0).integer(), 3);
    c->commit();
    later.join();
}

TEST_F(Firebird, ASaveThatMeetsAnotherWaitsItsTimeOutThenFailsBeforeDoingAnything) {
    people({"a"});
    std::unique_ptr<Connection> other = open(fb->settings());
    other->begin();
    other->execute("UPDATE P SET NOMBRE = 'del otro' WHERE ID = 1");

    c->execute("SET TRANSACTION LOCK TIMEOUT 1");
    try {
        c->begin();
        ADD_FAILURE() << "two saves ran at once";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("lock"), std::string::npos) << e.what();
        EXPECT_FALSE(e.conflict()) << "a wait for the turn that ran out is not made again";
    }
    EXPECT_EQ(c->transaction_depth(), 0);
    // A write outside any save meets the row's lock the same way.
    try {
        c->execute("UPDATE P SET NOMBRE = 'mío' WHERE ID = 1");
        ADD_FAILURE() << "the locked row was written";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("lock"), std::string::npos) << e.what();
    }
    other->commit();
    EXPECT_EQ(texts("SELECT NOMBRE FROM P ORDER BY ID"), std::vector<std::string>{"del otro"});
}

// A write that waited for another transaction's write of the same row, or that meets the key it
// wrote, is a conflict: made again, it may go through.
TEST_F(Firebird, AWriteThatMeetsAnotherOfTheSameRowOrKeyIsAConflict) {
    people({"a"});
    std::unique_ptr<Connection> other = open(fb->settings());
    other->begin();
    other->execute("UPDATE P SET NOMBRE = 'del otro' WHERE ID = 1");
    other->execute("INSERT INTO P (ID, NOMBRE) VALUES (2, 'nuevo del otro')");
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->commit();
    });
    c->execute("SET TRANSACTION LOCK TIMEOUT 10");
    for (const char* sql : {"UPDATE P SET NOMBRE = 'mío' WHERE ID = 1", "INSERT INTO P (ID, NOMBRE) VALUES (2, 'mío')"}) {
        try {
            c->execute(sql);
            ADD_FAILURE() << "written over the other's write: " << sql;
        } catch (const Error& e) {
            EXPECT_TRUE(e.conflict()) << e.what();
        }
    }
    later.join();
    EXPECT_EQ(texts("SELECT NOMBRE FROM P ORDER BY ID"), (std::vector<std::string>{"del otro", "nuevo del otro"}));
}

// Workstations taking MAX+1 keys at once: each save that meets a taken key starts again, so every
// save lands once and no key is given twice.
TEST_F(Firebird, MaxPlusOneKeysFromManyConnectionsAtOnce) {
    constexpr int kWriters = 6, kSaves = 8;
    std::atomic<int> retries{0};
    std::vector<std::thread> writers;
    for (int w = 1; w <= kWriters; ++w) {
        writers.emplace_back([&, w] {
            std::unique_ptr<Connection> mine = open(fb->settings());
            for (int s = 0; s < kSaves; ++s) {
                for (;;) {
                    mine->begin();
                    try {
                        long long next = mine->first_row("SELECT ISNULL(MAX(ID), 0) + 1 FROM K").at(0).integer();
                        mine->execute("INSERT INTO K (ID, QUIEN) VALUES (?, ?)", {std::int64_t{next}, std::int64_t{w}});
                        mine->commit();
                        break;
                    } catch (const Error&) {
                        mine->rollback();
                        ++retries;
                    }
                }
            }
        });
    }
    for (auto& t : writers) t.join();
    auto rows = texts("SELECT ID FROM K ORDER BY ID");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kWriters * kSaves));
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], std::to_string(i + 1));
    for (int w = 1; w <= kWriters; ++w)
        EXPECT_EQ(c->first_row("SELECT COUNT(*) FROM K WHERE QUIEN = ?", {std::int64_t{w}}).at(0).integer(), kSaves);
}

TEST_F(Firebird, TheLoginNeverAppearsInErrorsOrTheStatementLog) {
    Settings wrong = fb->settings();
    wrong.firebird_password = "no-es-la-clave-123";
    try {
        open(wrong);
        FAIL() << "a wrong password was let in";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).find("no-es-la-clave-123"), std::string::npos) << e.what();
    }
    const std::string real = fb->settings().firebird_password;
    thread_statement_log().clear();
    EXPECT_THROW(c->execute("SELECT * FROM NO_EXISTE"), Error);
    for (const LoggedStatement& s : thread_statement_log()) EXPECT_EQ(s.sql.find(real), std::string::npos);
}

// ---- Many workstations on one database.

namespace workstations {

constexpr int kStations = 8, kSaves = 6, kLines = 3, kTagKeys = 4, kTries = 200;

void create(Connection& c) {
    c.execute("CREATE TABLE CAB (ID INTEGER NOT NULL PRIMARY KEY, PUESTO INTEGER)");
    c.execute("CREATE TABLE DET (CAB_ID INTEGER NOT NULL, LINEA INTEGER NOT NULL, PRIMARY KEY (CAB_ID, LINEA))");
    c.execute("CREATE TABLE MARCAS (NRO INTEGER NOT NULL, CLAVE INTEGER NOT NULL, PRIMARY KEY (NRO, CLAVE))");
}

// One save as a record form makes it: the header under MAX+1, its lines, and a mark in tag set
// 400, all or nothing. A save that meets another's key or lock starts again.
int save(Connection& c, int station) {
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        c.begin();
        try {
            long long id = c.first_row("SELECT ISNULL(MAX(ID), 0) + 1 FROM CAB").at(0).integer();
            c.execute("INSERT INTO CAB (ID, PUESTO) VALUES (?, ?)", {std::int64_t{id}, std::int64_t{station}});
            for (int line = 1; line <= kLines; ++line)
                c.execute("INSERT INTO DET (CAB_ID, LINEA) VALUES (?, ?)", {std::int64_t{id}, std::int64_t{line}});
            c.execute("INSERT INTO MARCAS (NRO, CLAVE) SELECT 400, ? WHERE NOT EXISTS "
                      "(SELECT 1 FROM MARCAS WHERE NRO = 400 AND CLAVE = ?)",
                      {std::int64_t{id % kTagKeys}, std::int64_t{id % kTagKeys}});
            c.commit();
            return attempt;
        } catch (const Error&) {
            c.rollback();
        }
    }
    return 0;
}

}  // namespace workstations

// Run by MaxPlusOneSavesFromEightProcesses in each of its processes, never on its own.
TEST(FirebirdWorkstation, DISABLED_OneStation) {
    const char* station = std::getenv("MOLTRA_FB_STATION");
    const char* database = std::getenv("MOLTRA_FB_STATION_DB");
    ASSERT_TRUE(station && database);
    Settings s;
    s.backend = Backend::Firebird;
    s.firebird_database = database;
    FirebirdLogin login = firebird_login();
    s.firebird_user = login.user;
    s.firebird_password = login.password;
    std::unique_ptr<Connection> c = open(s);
    c->execute("SET TRANSACTION LOCK TIMEOUT 2");   // as a window's frame sets it
    for (int i = 0; i < workstations::kSaves; ++i) ASSERT_GT(workstations::save(*c, std::atoi(station)), 0);
}

TEST_F(Firebird, MaxPlusOneSavesFromEightProcesses) {
    FirebirdTempDb shared(workstations::create);
    shared.connection();   // its schema
    db::close_thread_connection();
    // Everything the child needs is made before fork: it only execs (the client library keeps
    // threads of its own in this process).
    std::vector<std::vector<std::string>> environments;
    for (int station = 1; station <= workstations::kStations; ++station) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string_view v(*e);
            if (!v.starts_with("MOLTRA_FIREBIRD_USER=") && !v.starts_with("MOLTRA_FIREBIRD_PASSWORD=")) env.emplace_back(v);
        }
        env.push_back("MOLTRA_FB_STATION=" + std::to_string(station));
        env.push_back("MOLTRA_FB_STATION_DB=" + shared.settings().firebird_database);
        env.push_back("MOLTRA_FIREBIRD_SETTINGS=" + FirebirdTempDb::login_file());
        environments.push_back(std::move(env));
    }
    for (int status : run_self_in_processes("FirebirdWorkstation.DISABLED_OneStation", std::move(environments)))
        EXPECT_EQ(status, 0) << "a workstation failed: status " << status;
    db::Connection& c2 = shared.connection();
    auto count = [&](std::string_view sql) { return c2.first_row(sql).at(0).integer(); };
    constexpr long long kHeaders = workstations::kStations * workstations::kSaves;
    EXPECT_EQ(count("SELECT COUNT(*) FROM CAB"), kHeaders);
    EXPECT_EQ(count("SELECT MAX(ID) FROM CAB"), kHeaders);   // 1 … n, none given twice, none lost
    EXPECT_EQ(count("SELECT COUNT(*) FROM DET"), kHeaders * workstations::kLines);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CAB C WHERE (SELECT COUNT(*) FROM DET D WHERE D.CAB_ID = C.ID) <> 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MARCAS"), workstations::kTagKeys);
    for (int station = 1; station <= workstations::kStations; ++station)
        EXPECT_EQ(c2.first_row("SELECT COUNT(*) FROM CAB WHERE PUESTO = ?", {std::int64_t{station}}).at(0).integer(),
                  workstations::kSaves);
}

}  // namespace
}  // namespace db
