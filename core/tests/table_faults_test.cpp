// Table errors reach the person: once MOLTRA:INIT has run, every reporting table-manager call that
// fails shows a box with what could not be done, the table and the database's own words.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "core/startup/startup.h"
#include "core/tests/scripted_display.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/reference.h"
#include "outside/db/connection.h"
#include "testing/temp_db.h"

namespace {

class TableFaults : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};
    ScriptedDisplay screen;

    void SetUp() override {
        startup::reset_for_tests();
        MOLTRA_INIT(nullptr, nullptr);
    }
    void TearDown() override {
        while (Access_TAB_TEL_TIPOS.opened()) Access_TAB_TEL_TIPOS.Close();
        db::close_thread_connection();
        startup::reset_for_tests();
    }

    static int insert_type(const char* id) {
        if (Access_TAB_TEL_TIPOS.Open() != 0) return -1;
        TTEL.ID_TIPO_TEL = id;
        TTEL.DESCRIPCION = "Celular";
        return Access_TAB_TEL_TIPOS.Insert();
    }
};

// Another process's write transaction, held while the object lives.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(TableFaults, EachFaultShowsTheMessageTheTableAndTheDatabasesText) {
    struct Case {
        const char* name;
        std::function<void(TempDb&)> set_up;
        const char* message;     // what could not be done, with the table
        const char* database;    // part of the database's own text
    };
    const Case cases[] = {
        {"dropped table", [](TempDb& t) { t.connection().execute("DROP TABLE TAB_TEL_TIPOS"); },
         "No se pudo abrir la tabla TAB_TEL_TIPOS.", "no such table"},
        {"trigger refuses the insert",
         [](TempDb& t) {
             t.connection().execute(
                 "CREATE TRIGGER no_cel BEFORE INSERT ON TAB_TEL_TIPOS BEGIN SELECT RAISE(ABORT, 'tipo no permitido'); END");
         },
         "No se pudo agregar el registro a la tabla TAB_TEL_TIPOS.", "tipo no permitido"},
        {"read-only file",
         [](TempDb& t) {
             ::chmod(t.path().c_str(), 0444);
             db::close_thread_connection();
             // Root writes files whatever their mode: the connection is then told to only read.
             if (::geteuid() == 0) t.connection().execute("PRAGMA query_only = 1");
         },
         "No se pudo agregar el registro a la tabla TAB_TEL_TIPOS.", "readonly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb fresh{datos::create_schema};
        c.set_up(fresh);
        screen.messages.clear();
        EXPECT_NE(insert_type("CEL"), 0);
        ASSERT_EQ(screen.messages.size(), 1u);
        const rt::Message& m = screen.messages[0];
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.icon, rt::Icon::Stop);
        EXPECT_EQ(m.text.rfind(c.message, 0), 0u) << m.text;
        EXPECT_NE(m.text.find("|Base de datos: "), std::string::npos) << m.text;
        EXPECT_NE(m.text.find(c.database), std::string::npos) << m.text;
        while (Access_TAB_TEL_TIPOS.opened()) Access_TAB_TEL_TIPOS.Close();
        db::close_thread_connection();
    }
}

TEST_F(TableFaults, AWriteLockHeldPastTheTimeOutIsShown) {
    db.connection().execute("SET LOCK_TIMEOUT 100");
    WriteLock other(db.path());
    EXPECT_NE(insert_type("CEL"), 0);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_NE(screen.messages[0].text.find("No se pudo agregar el registro a la tabla TAB_TEL_TIPOS."), std::string::npos);
    EXPECT_NE(screen.messages[0].text.find("locked"), std::string::npos) << screen.messages[0].text;
}

TEST_F(TableFaults, SilentCallsStaySilentAndLeaveTheErrorForTheCaller) {
    db.connection().execute("DROP TABLE TAB_TEL_TIPOS");
    EXPECT_EQ(Access_TAB_TEL_TIPOS.TryOpen(), rt::kFileNotFound);
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(rt::error_state().file_name, "TAB_TEL_TIPOS");

    // The reporting form leaves the same error after its box.
    EXPECT_NE(Access_TAB_TEL_TIPOS.Open(), 0);
    EXPECT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    EXPECT_NE(rt::error_state().file_text.find("no such table"), std::string::npos);
}

// The host's error object, when MOLTRA:INIT is given one, shows the faults.
class HostErrors : public classlib::ErrorClass {
public:
    int ThrowFile(std::string_view operation, std::string_view table, const rt::ErrorState& error) override {
        seen.push_back(std::string(operation) + " " + std::string(table) + " " + std::to_string(error.code));
        return 3;
    }
    std::vector<std::string> seen;
};

TEST_F(TableFaults, TheHostsErrorObjectShowsThemOnEveryThread) {
    HostErrors host;
    startup::reset_for_tests();
    MOLTRA_INIT(&host, nullptr);
    db.connection().execute("DROP TABLE TAB_TEL_TIPOS");
    EXPECT_EQ(Access_TAB_TEL_TIPOS.Open(), 3);   // the host's level is the answer
    // A thread MOLTRA:INIT never reached has managers without an error object: the one in force.
    std::thread([] {
        EXPECT_EQ(Access_TAB_TEL_TIPOS.Open(), 3);
        db::close_thread_connection();
    }).join();
    EXPECT_EQ(host.seen, (std::vector<std::string>{"Open TAB_TEL_TIPOS 2", "Open TAB_TEL_TIPOS 2"}));
    EXPECT_TRUE(screen.messages.empty());
}

}  // namespace
