// `moltra call` from the shell on a record the caller fetched: the form or picker gets the row in
// its buffer, and a fetch that cannot be made runs nothing and changes nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/shell_run.h"
#include "testing/temp_db.h"

namespace {

// Each test gets its own seeded database file and its own script file, and the program runs as a
// separate process that knows both only by path. The tests therefore judge a run by its exit
// status, its two output streams and the rows left in the database.
class RecordCallFromTheShell : public ::testing::Test {
protected:
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        // Province code B exists under both AR and UY. A fetch or an update that used the province
        // code alone would hit the wrong row or two rows, and the tests that compare the whole
        // table would show it.
        c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (1, 'Particular'), (2, 'Celular'), "
                  "(3, 'Laboral')");
        c.execute("INSERT INTO Tab_Paises (ID_PAIS, DESCRIPCION) VALUES ('AR', 'Argentina'), ('UY', 'Uruguay')");
        c.execute("INSERT INTO Tab_Provincias (ID_PAIS, ID_PROVINCIA, DESCRIPCION) VALUES ('AR', 'B', 'Bs. As.'), "
                  "('AR', 'X', 'Córdoba'), ('UY', 'B', 'Otra B')");
    }};
    std::filesystem::path script_;

    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        // Called for its effect: the file has to exist with its rows before the other process
        // opens it by path.
        db_.connection();
        // The process id keeps test processes that run at the same time from overwriting each
        // other's script.
        script_ = std::filesystem::temp_directory_path() / ("moltra_record_script_" + std::to_string(getpid()));
    }
    void TearDown() override { std::filesystem::remove(script_); }

    ShellRun call(const std::string& name, std::vector<std::string> options, const std::string& script) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(script_) << script;
        std::vector<std::string> words{"call",    name,        "--db",    db_.path(),      "--script",
                                       script_.string(), "--param", "Idioma=0", "--param", "LockTimeOut=7",
                                       "--param", "Browse_Alto_Fila=0"};
        words.insert(words.end(), options.begin(), options.end());
        return run_moltra(words);
    }
    // The script does nothing but close the window, so what the transcript shows in the buffers
    // comes from the options and not from a choice in the list.
    ShellRun pick(std::vector<std::string> options) {
        options.insert(options.end(), {"--request", "4"});
        return call("TAB_TEL_TIPOS:ELEGIR@F", options, "close\n");
    }
    // Counts the stored settings. Zero after a refused call shows that the --param words, which go
    // with each call, were not written either.
    long long parameters() {
        return db_.connection().first_row("SELECT COUNT(*) FROM xParametros")[0].integer();
    }
    // Flattens the whole table into one string, ordered by both key columns so that the result
    // does not depend on storage order. A row changed, added or lost makes the comparison fail.
    std::string provinces() {
        std::string out;
        auto rows = db_.connection().query("SELECT ID_PAIS, ID_PROVINCIA, DESCRIPCION FROM Tab_Provincias "
                                           "ORDER BY ID_PAIS, ID_PROVINCIA");
        while (rows->next())
            out += (out.empty() ? "" : " | ") + rows->column(0).text() + " " + rows->column(1).text() + " " +
                   rows->column(2).text();
        return out;
    }
};

constexpr const char* kProvinces = "AR B Bs. As. | AR X Córdoba | UY B Otra B";

TEST_F(RecordCallFromTheShell, AProvinceFormOnTheFetchedRowChangesThatRowAndNoOther) {
    ShellRun r = call("TAB_PROVINCIAS:FICHA@F",
                      {"--fetch", "PROV:ID_PAIS=AR", "--fetch", "PROV:ID_PROVINCIA=B", "--request", "2"},
                      "type ?PROV:DESCRIPCION \"Buenos Aires\"\npress ?Aceptar\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // UY B keeps its text although it shares the province code, so the update was keyed on country
    // and province together.
    EXPECT_EQ(provinces(), "AR B Buenos Aires | AR X Córdoba | UY B Otra B");
    const auto transcript = nlohmann::json::parse(r.out);
    EXPECT_EQ(transcript.at("response"), 1);
    EXPECT_EQ(transcript.at("buffers").at("PROV:DESCRIPCION"), "Buenos Aires");
}

TEST_F(RecordCallFromTheShell, AViewOfTheFetchedProvinceWritesNothing) {
    ShellRun r = call("TAB_PROVINCIAS:FICHA@F",
                      {"--fetch", "PROV:ID_PAIS=UY", "--fetch", "PROV:ID_PROVINCIA=B", "--request", "6"},
                      "snapshot\npress ?Cancelar\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(provinces(), kProvinces);
    const auto transcript = nlohmann::json::parse(r.out);
    // Starts false, so a transcript without a snapshot or without that entry fails at the end
    // instead of passing unnoticed.
    bool shown = false;
    for (const auto& e : transcript.at("events")) {
        // Reading Tab_Provincias is allowed; only statements that both name the table and begin
        // with a writing verb fail. Writes to other tables are not judged here.
        if (e.at("kind") == "sql") {
            const std::string text = e.at("text");
            EXPECT_FALSE(text.find("Tab_Provincias") != std::string::npos &&
                         (text.starts_with("UPDATE") || text.starts_with("INSERT") || text.starts_with("DELETE")))
                << text;
        }
        if (e.at("kind") != "snapshot") continue;
        for (const auto& c : e.at("controls"))
            if (c.at("label") == "?PROV:DESCRIPCION") shown = c.at("text") == "Otra B";
    }
    EXPECT_TRUE(shown) << "the form opened on the fetched row";
}

TEST_F(RecordCallFromTheShell, ACancelledPickHandsTheFetchedRowBack) {
    ShellRun r = pick({"--fetch", "TTEL:ID_TIPO_TEL=3"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto transcript = nlohmann::json::parse(r.out);
    EXPECT_EQ(transcript.at("response"), 2);
    EXPECT_EQ(transcript.at("buffers").at("TTEL:ID_TIPO_TEL"), "3");
    // The command line gave the code 3 alone, so this text can only have been read from the table.
    EXPECT_EQ(transcript.at("buffers").at("TTEL:DESCRIPCION"), "Laboral");
    EXPECT_EQ(transcript.at("tags"), nlohmann::json::array());
}

TEST_F(RecordCallFromTheShell, AMissingRowOrABadLabelRunsNothingAndChangesNothing) {
    // Each case is refused for its own reason: half of a two-part key, a whole key with no row
    // (once for the form, once for the picker), a field outside the primary key, and a
    // 51-character value for a 50-character field. In the last one code 2 does exist, so the
    // refusal comes from the --set.
    const struct {
        std::vector<std::string> options;
        // A fragment looked for in the error stream, not the whole message.
        const char* why;
        // Cases that leave this out go to the telephone type picker; the true ones go to the
        // province form.
        bool form = false;
    } cases[] = {
        {{"--fetch", "PROV:ID_PROVINCIA=B", "--request", "2"}, "the key PROV:PorPais_Id also needs PROV:ID_PAIS", true},
        {{"--fetch", "PROV:ID_PAIS=BR", "--fetch", "PROV:ID_PROVINCIA=B", "--request", "2"}, "no row of TAB_PROVINCIAS",
         true},
        {{"--fetch", "TTEL:ID_TIPO_TEL=9"}, "no row of TAB_TEL_TIPOS with TTEL:ID_TIPO_TEL = 9"},
        {{"--fetch", "TTEL:DESCRIPCION=Celular"}, "is not a field of the primary key TTEL:PorId"},
        {{"--fetch", "TTEL:ID_TIPO_TEL=2", "--set", "TTEL:DESCRIPCION=" + std::string(51, 'x')}, "50 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The form's script would store "Z" if the window ever opened, so unchanged provinces show
        // that the script did not get that far.
        ShellRun r = c.form ? call("TAB_PROVINCIAS:FICHA@F", c.options, "type ?PROV:DESCRIPCION \"Z\"\npress ?Aceptar\n")
                            : pick(c.options);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "no transcript: nothing ran";
        EXPECT_EQ(parameters(), 0) << "the --param settings were not made";
        EXPECT_EQ(provinces(), kProvinces);
    }
}

}  // namespace
