/*
 * Tests the command line at three depths: the parser on its own, run_program inside the test
 * process, and the built program started through the shell. For the last, run_moltra collects exit
 * status, output and errors, and the Program fixture supplies a folder and a database path that
 * vanish after each test. The statuses checked are 0 for success, 2 for a refused command or a
 * missing display, 3 for a window left without input and 4 for an end at a stop box.
 */
#include "core/exports/program.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "outside/db/connection.h"

namespace {

using core::Command;

// When bad is set, only the presence of an error is checked; the kind and the other expected
// fields of that row are not compared.
struct ParseCase {
    std::vector<std::string> words;
    Command::Kind kind;
    std::string export_name;
    std::vector<std::string> args;
    std::string db_path;
    bool bad = false;
};

TEST(CommandLine, ReadsCommandsOptionsAndArguments) {
    // No words at all ask for the usage without an error, while an unknown word gives one. A dash
    // starts an option only if it is not alone and not the start of a number: "-2.5" stays an
    // argument and "--verbose" is refused. Options such as --script belong to call, so exports
    // rejects them.
    const ParseCase cases[] = {
        {{}, Command::Usage, "", {}, ""},
        {{"exports"}, Command::Exports, "", {}, ""},
        {{"call", "IGUALAR:SIGNO@Fsd", "2", "-3"}, Command::Call, "IGUALAR:SIGNO@Fsd", {"2", "-3"}, ""},
        // Negative numbers and a lone dash are arguments, wherever the options are.
        {{"call", "X@Fsd", "--db", "/tmp/a.db", "-1", "-2.5"}, Command::Call, "X@Fsd", {"-1", "-2.5"}, "/tmp/a.db"},
        {{"--db=/tmp/b.db", "call", "X@Fsb", "-"}, Command::Call, "X@Fsb", {"-"}, "/tmp/b.db"},
        {{"call", "X@F", "--db"}, Command::Call, "", {}, "", true},
        {{"call"}, Command::Call, "", {}, "", true},
        {{"exports", "extra"}, Command::Exports, "", {}, "", true},
        {{"frobnicate"}, Command::Usage, "", {}, "", true},
        {{"call", "X@F", "--verbose"}, Command::Call, "", {}, "", true},
        {{"exports", "--script", "s.txt"}, Command::Exports, "", {}, "", true},
    };
    for (const ParseCase& c : cases) {
        Command got = core::parse_command_line(c.words);
        std::string shown;
        for (auto& w : c.words) shown += " " + w;
        if (c.bad) {
            EXPECT_FALSE(got.error.empty()) << shown;
            // After an error the remaining fields have no agreed content, so they are not
            // compared.
            continue;
        }
        EXPECT_EQ(got.error, "") << shown;
        EXPECT_EQ(got.kind, c.kind) << shown;
        EXPECT_EQ(got.export_name, c.export_name) << shown;
        EXPECT_EQ(got.args, c.args) << shown;
        EXPECT_EQ(got.db_path, c.db_path) << shown;
    }
}

TEST(CommandLine, ReadsTheSessionOptionsOfACall) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Mixes the two spellings of an option, with a space and with an equals sign. A pair is split
    // at its first equals sign: GLO:FILTRO=a=b gives the value "a=b", and Vacio= gives an empty
    // one. The 5 belongs to no option and is left as an argument.
    Command got = core::parse_command_line(
        {"call", "X@F", "--script", "s.txt", "--request=4", "--user", "-1", "--param", "LockTimeOut=7",
         "--global", "GLO:MOTORDB=FIREBIRD", "--param=Vacio=", "--global", "GLO:FILTRO=a=b", "5"});
    ASSERT_EQ(got.error, "");
    EXPECT_EQ(got.script_path, "s.txt");
    EXPECT_EQ(got.request, 4);
    EXPECT_EQ(got.user, -1) << "a negative number after --user is its value";
    EXPECT_EQ(got.params, (Pairs{{"LockTimeOut", "7"}, {"Vacio", ""}}));
    EXPECT_EQ(got.globals, (Pairs{{"GLO:MOTORDB", "FIREBIRD"}, {"GLO:FILTRO", "a=b"}}));
    EXPECT_EQ(got.args, std::vector<std::string>{"5"});

    // A request of 256 is over the limit, and a user must be a whole number. A pair needs a name
    // and an equals sign. An empty value is accepted in a pair, as with Vacio= above, but not as
    // the path of a script.
    const std::vector<std::string> bad[] = {
        {"call", "X@F", "--request", "256"},  {"call", "X@F", "--request", "x"},
        {"call", "X@F", "--user", "1.5"},     {"call", "X@F", "--param", "=7"},
        {"call", "X@F", "--global", "GLO:X"}, {"call", "X@F", "--script"},
        {"call", "X@F", "--script="},
    };
    for (const auto& words : bad) {
        std::string shown;
        for (auto& w : words) shown += " " + w;
        EXPECT_NE(core::parse_command_line(words).error, "") << shown;
    }
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may stop being valid when the
        // variable is set again.
        if (const char* old = std::getenv(name)) saved_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that did not exist is removed again and not left empty, since programs can
        // treat the two differently.
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(CommandLine, DefaultDatabaseFollowsDataHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        // The inner block ends the first value before the next one is set, so each destructor puts
        // back what its own constructor found.
        ScopedEnv data("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(core::default_database_path(), "/data/home/moltra/moltra.db");
    }
    // An empty XDG_DATA_HOME counts as not set, and the path is then built from HOME.
    ScopedEnv empty("XDG_DATA_HOME", "");
    EXPECT_EQ(core::default_database_path(), "/home/someone/.local/share/moltra/moltra.db");
}

TEST(RunProgram, ChosenDatabaseIsCreatedWithTheSchemaOnFirstUse) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test processes running at the same time out of each
    // other's folders.
    fs::path dir = fs::temp_directory_path() / ("moltra_run_" + std::to_string(getpid()));
    // Neither folder exists yet, so the run has to create the path as well as the file.
    fs::path file = dir / "nested" / "moltra.db";
    // run_program changes the settings of this process, so they are kept here and put back at the
    // end for the tests that follow.
    db::Settings saved = db::settings();

    Command c = core::parse_command_line({"exports", "--db", file.string()});
    std::ostringstream out, err;
    EXPECT_EQ(core::run_program(c, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // Asks through the connection of this thread, which the run has left pointing at the chosen
    // file.
    auto row = db::thread_connection().first_row(
        "SELECT COUNT(*) FROM sqlite_master WHERE name = ?", {std::string("TAB_TEL_TIPOS")});
    EXPECT_TRUE(fs::exists(file));
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row[0].integer(), 1) << "the declared tables exist";

    // The connection is closed first, so the file is no longer in use when the folder goes and the
    // next use opens with the restored settings.
    db::close_thread_connection();
    db::configure(saved);
    fs::remove_all(dir);
}

// The built program, run from the shell as a person would.
struct ProgramRun {
    // Stays -1 when the program was not started or was ended by a signal, so it cannot be taken
    // for an exit status.
    int status = -1;
    std::string out, err;
};

// `environment` goes in front of the program, as `env` takes it ("-u DISPLAY QT_QPA_PLATFORM=xcb").
ProgramRun run_moltra(const std::string& arguments, const std::string& environment = {}) {
    const char* bin = std::getenv("MOLTRA_BIN");
    ProgramRun r;
    if (!bin) return r;
    // popen hands back only one stream, so the errors go to a file that is read afterwards.
    const std::string err_file =
        (std::filesystem::temp_directory_path() / ("moltra_err_" + std::to_string(getpid()))).string();
    // The shell splits this line, so callers put their own quotes around paths in arguments and
    // environment. With an empty environment, env just starts the program.
    std::string command = "env " + environment + " '" + bin + "' " + arguments + " 2>'" + err_file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) r.out.append(chunk.data(), n);
    // Reached after the output has been read to its end, so the program is not left blocked on a
    // full pipe. pclose also waits for it to finish, which makes the error file complete before it
    // is opened.
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(err_file);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::filesystem::remove(err_file);
    return r;
}

// Removes the variables that name a display, so the result does not depend on the desktop the
// tests are started from.
constexpr const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the path of the program there is nothing to start, so the tests are skipped and
        // not failed. The skip also leaves SetUp before any folder is made.
        if (!std::getenv("MOLTRA_BIN")) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        dir_ = std::filesystem::temp_directory_path() / ("moltra_program_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        db_ = (dir_ / "test.db").string();
    }
    // Runs after a skip too, with dir_ still empty and nothing to remove.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string db_;
};

TEST_F(Program, CallPrintsTranscriptOfTheProcedure) {
    ProgramRun r = run_moltra("call IGUALAR:SIGNO@Fsd 2 -3 --db '" + db_ + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("result"), 6);
    // The library compares 6 and 6.0 as equal, so the line above would not notice a result printed
    // with decimals.
    EXPECT_TRUE(j.at("result").is_number_integer()) << "a whole REAL prints as 6";
    EXPECT_TRUE(j.contains("response"));
    EXPECT_TRUE(j.at("buffers").is_object());
    // The trace may stand anywhere among the events, so one match is enough.
    bool traced = false;
    for (auto& e : j.at("events"))
        traced |= e.at("kind") == "trace" &&
                  e.at("text").get<std::string>().starts_with("Ingreso al Procedimiento: ");
    EXPECT_TRUE(traced) << r.out;
}

TEST_F(Program, ProcedureWithoutResultHasNoResult) {
    ProgramRun r = run_moltra("call MOLTRA:KILL@F --db '" + db_ + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    // The key has to be absent; a result of null would fail here.
    EXPECT_FALSE(nlohmann::json::parse(r.out).contains("result")) << r.out;
}

TEST_F(Program, ExportsListsEveryExportOneALine) {
    ProgramRun r = run_moltra("exports --db '" + db_ + "'");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    for (const char* name : {"IGUALAR:SIGNO@Fsd", "MOLTRA:INIT@F10ERRORCLASS8INICLASS", "MOLTRA:KILL@F"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // Sorted by character code, the order std::string compares in.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(Program, RefusesUnknownExportsAndBadArguments) {
    // The three calls fail for different reasons: an unknown name, an argument that is not a
    // number, and one argument where two are needed.
    EXPECT_EQ(run_moltra("call NO:SUCH@F --db '" + db_ + "'").status, 2);
    EXPECT_EQ(run_moltra("call IGUALAR:SIGNO@Fsd x 1 --db '" + db_ + "'").status, 2);
    EXPECT_EQ(run_moltra("call IGUALAR:SIGNO@Fsd 1 --db '" + db_ + "'").status, 2);
}

TEST_F(Program, WindowSettingsGoToTheUsersSettingsFolderNotTheFolderItRunsIn) {
    namespace fs = std::filesystem;
    const fs::path work = dir_ / "trabajo", config = dir_ / "config";
    fs::create_directories(work);
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before the program starts. It changes the tab and then cancels, which lets the window
    // close and save its settings without further input.
    std::ofstream(dir_ / "tab.txt") << "tab ?CurrentTab 2\npress ?Cancelar\n";
    // The -C option of env changes the folder before the program starts, so a file written under a
    // relative path would land in work. That is why an empty work proves that the settings went
    // elsewhere.
    ProgramRun r = run_moltra("call TAB_PUERTOS:ELEGIR@F --db '" + db_ + "' --script '" + (dir_ / "tab.txt").string() +
                                  "' --param Idioma=0 --param LockTimeOut=0 --param Browse_Alto_Fila=0",
                              std::string(kNoDisplay) + " -C '" + work.string() + "' XDG_CONFIG_HOME='" + config.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::ifstream settings(config / "moltra" / "Ventanas.cfg");
    const std::string text{std::istreambuf_iterator<char>(settings), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("[Tab_Puertos:Elegir]"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_empty(work)) << "nothing is written where the program was started";
}

TEST_F(Program, HelpAndVersionAnswerWithoutMakingADatabase) {
    // The default database would be created under this folder as moltra/moltra.db, so a missing
    // moltra folder shows that none was made.
    const std::string data_home = "XDG_DATA_HOME='" + dir_.string() + "'";
    // In the last entry --help follows a call to an export that does not exist; the help is still
    // given, with status 0, before the name is looked up.
    for (const char* words : {"-h", "--help", "help", "--version", "call X@F --help"}) {
        SCOPED_TRACE(words);
        ProgramRun r = run_moltra(words, data_home);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string(words) == "--version" ? "moltra 0." : "usage: moltra"), std::string::npos)
            << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "moltra")) << "nothing was created";
    }
}

TEST_F(Program, WithoutADisplayTheFrameSaysWhatItNeedsAndHowToRunHeadless) {
    // No arguments means starting the frame, which needs a display. The explanation goes to the
    // error stream and the usage to the normal output, so both are checked.
    ProgramRun r = run_moltra("", std::string(kNoDisplay) + " XDG_DATA_HOME='" + dir_.string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the frame needs a display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("moltra call EXPORT"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("usage"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "moltra"));
}

TEST_F(Program, ADisplayThatCannotBeUsedFallsBackToHeadlessWithOneLineWhy) {
    // The first two rows name a display that is expected not to answer; the last two choose Qt
    // platforms that draw on no screen and so need no explanation.
    const struct {
        const char* environment;
        const char* why;   // empty: no line, the platform is simply no display
    } cases[] = {
        {"-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97", "moltra: the display DISPLAY=:97 cannot be used"},
        {"-u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=nadie", "moltra: the display WAYLAND_DISPLAY=nadie cannot be used"},
        {"-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen", ""},
        {"-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=minimal", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        ProgramRun r = run_moltra("call IGUALAR:SIGNO@Fsd 2 -3 --db '" + db_ + "'", c.environment);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out).at("result"), 6);
        // The whole error stream is compared, so a second line of warning fails the test. An empty
        // why expects no output there at all.
        EXPECT_EQ(r.err, *c.why ? std::string(c.why) + "; running without windows\n" : "");
        // A window without a script ends the run at once instead of waiting unseen.
        ProgramRun window = run_moltra("call TAB_TEL_TIPOS:ELEGIR@F --db '" + db_ + "'", c.environment);
        EXPECT_EQ(window.status, 3) << window.err;
        EXPECT_NE(window.err.find("waits for input the script does not have"), std::string::npos) << window.err;
    }
}

TEST_F(Program, AbortAtAStopBoxEndsTheCallWithStatus4AndIgnoreGoesOn) {
    // Each call overwrites the same script file. That works because run_moltra returns only after
    // the program has ended, so no earlier run is still reading it.
    auto script = [&](const std::string& text) {
        std::string path = (dir_ / "script.txt").string();
        std::ofstream(path) << text;
        return " --script '" + path + "'";
    };
    const std::string picker = "call TAB_TEL_TIPOS:ELEGIR@F --db '" + db_ + "'";
    // This first run has to succeed because it prepares the rest: it creates the database and
    // passes a value for Idioma, whose row the UPDATE below changes. The later runs pass no
    // --param, so they do not set Idioma again.
    ASSERT_EQ(run_moltra(picker + script("press ?Cancelar\n") +
                         " --param Idioma=0 --param LockTimeOut= --param Browse_Alto_Fila=")
                  .status,
              0);
    // A parameter of a type the system does not know brings the stop box up as the window opens.
    db::Settings saved = db::settings(), file;
    file.backend = db::Backend::Sqlite;
    file.sqlite_path = db_;
    // Points this process at the program's database just for the UPDATE. The connection is closed
    // before the settings are restored and before the next run opens the same file.
    db::configure(file);
    db::thread_connection().execute("UPDATE xParametros SET TIPO = 'BLOB' WHERE ID_PARAMETRO = 'Idioma'");
    db::close_thread_connection();
    db::configure(saved);

    // OK answers the error box and Abort the stop box that follows. The press after them is not
    // reached, since the program ends first.
    ProgramRun ended = run_moltra(picker + script("answer \"OK\"\nanswer \"Abort\"\npress ?Cancelar\n"));
    EXPECT_EQ(ended.status, 4) << ended.err;
    EXPECT_NE(ended.err.find("the program was ended at a stop box"), std::string::npos) << ended.err;
    auto events = nlohmann::json::parse(ended.out).at("events");
    ASSERT_FALSE(events.empty());
    // The transcript is still printed in full after an abort, with the end as its last event.
    EXPECT_EQ(events.back().at("kind"), "end");
    for (auto& e : events) EXPECT_NE(e.at("kind"), "close") << "nothing ran after the stop box";

    // The same script with Ignore: the window opens in spite of the unknown type, ?Cancelar closes
    // it and the call ends normally.
    ProgramRun went_on = run_moltra(picker + script("answer \"OK\"\nanswer \"Ignore\"\npress ?Cancelar\n"));
    EXPECT_EQ(went_on.status, 0) << went_on.err;
}

}  // namespace
