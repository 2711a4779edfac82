// `moltra call` from the shell on a record the caller fetched: the picker gets the row in its
// buffer, and a fetch that cannot be made runs nothing and changes nothing.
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

class RecordCallFromTheShell : public ::testing::Test {
protected:
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (1, 'Particular'), (2, 'Celular'), "
                  "(3, 'Laboral')");
    }};
    std::filesystem::path script_;

    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        db_.connection();
        script_ = std::filesystem::temp_directory_path() / ("moltra_record_script_" + std::to_string(getpid()));
        std::ofstream(script_) << "close\n";
    }
    void TearDown() override { std::filesystem::remove(script_); }

    ShellRun pick(std::vector<std::string> options) {
        std::vector<std::string> words{"call",    "TAB_TEL_TIPOS:ELEGIR@F", "--db",        db_.path(),
                                       "--script", script_.string(),        "--request",   "4",
                                       "--param", "Idioma=0",              "--param",     "LockTimeOut=7",
                                       "--param", "Browse_Alto_Fila=0"};
        words.insert(words.end(), options.begin(), options.end());
        return run_moltra(words);
    }
    long long parameters() {
        return db_.connection().first_row("SELECT COUNT(*) FROM xParametros")[0].integer();
    }
};

TEST_F(RecordCallFromTheShell, ACancelledPickHandsTheFetchedRowBack) {
    ShellRun r = pick({"--fetch", "TTEL:ID_TIPO_TEL=3"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto transcript = nlohmann::json::parse(r.out);
    EXPECT_EQ(transcript.at("response"), 2);
    EXPECT_EQ(transcript.at("buffers").at("TTEL:ID_TIPO_TEL"), "3");
    EXPECT_EQ(transcript.at("buffers").at("TTEL:DESCRIPCION"), "Laboral");
    EXPECT_EQ(transcript.at("tags"), nlohmann::json::array());
}

TEST_F(RecordCallFromTheShell, AMissingRowOrABadLabelRunsNothingAndChangesNothing) {
    const struct {
        std::vector<std::string> options;
        const char* why;
    } cases[] = {
        {{"--fetch", "TTEL:ID_TIPO_TEL=9"}, "no row of TAB_TEL_TIPOS with TTEL:ID_TIPO_TEL = 9"},
        {{"--fetch", "TTEL:DESCRIPCION=Celular"}, "is not a field of the primary key TTEL:PorId"},
        {{"--fetch", "TTEL:ID_TIPO_TEL=2", "--set", "TTEL:DESCRIPCION=" + std::string(51, 'x')}, "50 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ShellRun r = pick(c.options);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "no transcript: nothing ran";
        EXPECT_EQ(parameters(), 0) << "the --param settings were not made";
    }
}

}  // namespace
