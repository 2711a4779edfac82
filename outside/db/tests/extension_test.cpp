// The database file is usable by other SQLite tools once they load our extension.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "outside/db/connection.h"
#include "testing/temp_db.h"

namespace db {
namespace {

// Checks that the sqlite3 shell can write and read a database made by the library once it loads
// the extension, and that the library then finds the shell's row. The schema puts the ES_CI_AS
// collation on an indexed column, so an insert needs that collation to keep the index in order.
// The shell is tried first without the extension, then with it.
void create_schema(Connection& c) {
    c.execute("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOMBRE TEXT COLLATE ES_CI_AS, ALTA TEXT)");
    c.execute("CREATE INDEX CLI_NOMBRE ON CLIENTES (NOMBRE)");
    c.execute("INSERT INTO CLIENTES VALUES (1, 'Muñoz', '2024-01-31')");
}

// The sqlite3 shell on the file with the given dot-commands and statements, one argument each.
std::string shell(const std::string& file, const std::vector<std::string>& lines, int& status) {
    // The command goes through the system shell with each line in double quotes, so SQL in single
    // quotes passes intact but a line must not hold a double quote.
    std::string command = "sqlite3 -batch '" + file + "'";
    for (const std::string& l : lines) command += " \"" + l + "\"";
    command += " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // Leaves status untouched, which is why the caller starts it at -1.
    if (!pipe) return out;
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    int rc = pclose(pipe);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

TEST(SqliteExtension, TheShellWritesAndReadsByTheSameRules) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell";
    TempDb db(create_schema);
    db.connection();
    close_thread_connection();
    const std::string ext = sqlite_extension_path();
    ASSERT_TRUE(std::filesystem::exists(ext)) << ext;

    int status = -1;
    // Refused, so ID 2 stays free for the same insert below.
    std::string without = shell(db.path(), {"INSERT INTO CLIENTES VALUES (2, 'Pérez', NULL)"}, status);
    EXPECT_NE(status, 0);
    EXPECT_NE(without.find("no such collation sequence: ES_CI_AS"), std::string::npos) << without;

    std::string out = shell(db.path(),
                            {".load " + ext, "INSERT INTO CLIENTES VALUES (2, 'Pérez', '2024-03-01')",
                             "SELECT NOMBRE FROM CLIENTES WHERE NOMBRE = 'MUÑOZ  '",
                             "SELECT COUNT(*) FROM CLIENTES WHERE NOMBRE LIKE '%REZ'",
                             "SELECT dateadd('month', 1, ALTA), datediff('day', ALTA, '2024-02-02') FROM CLIENTES "
                             "WHERE ID = 1",
                             "PRAGMA integrity_check"},
                            status);
    EXPECT_EQ(status, 0) << out;
    // 31 January plus a month is clamped to 29 February in 2024, and from 31 January to 2 February
    // is 2 days.
    EXPECT_EQ(out, "Muñoz\n1\n2024-02-29|2\nok\n");
    EXPECT_EQ(db.connection().first_row("SELECT NOMBRE FROM CLIENTES WHERE NOMBRE = ?", {std::string("pérez")})
                  .at(0)
                  .text(),
              "Pérez")
        << "the row the shell wrote is found through the index by the library";
}

}  // namespace
}  // namespace db
