// `moltra call` on the headless display: in this process, with a window procedure exported by the
// test, and through the built program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/exports/exports.h"
#include "core/exports/program.h"
#include "core/startup/startup.h"
#include "display/headless/tests/test_window.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/db/checkpoints.h"
#include "outside/db/connection.h"

namespace {

using core::Json;
namespace fs = std::filesystem;

// A window procedure as the library exports them; its title tells the request and the engine.
std::optional<rt::Value> prueba_ventana(std::vector<rt::Value>&) {
    // The title is built when the procedure runs, not when it is registered, so a test can read in
    // it whether --request and --global were applied before the call.
    testwin::Run run;
    run.title = "Pedido " + std::to_string(GlobalRequest) + " en " + GLO.MOTORDB.get();
    testwin::run_window(run);
    return std::nullopt;
}
// Initializing this constant is what registers the export, before main runs. The name given here
// is the one the tests pass to `call`.
const bool registered = core::register_export({"PRUEBA:VENTANA@F", prueba_ventana, "tests"});

class Call : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: a pid may come again, and a failed test may leave its folder.
        std::string folder = (fs::temp_directory_path() / "moltra_call_XXXXXX").string();
        // mkdtemp writes the final name over the X's, which is why folder is a modifiable string
        // and dir_ is set only afterwards. A failed assertion in SetUp keeps the test body from
        // running.
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        dir_ = folder;
        db_ = (dir_ / "call.db").string();
        // Calls with --db change the settings of this whole process, so the earlier ones are kept
        // for TearDown.
        saved_ = db::settings();
    }
    // The tests run in one process and share these globals. The connection is closed before the
    // settings are put back and before its file is deleted.
    void TearDown() override {
        db::close_thread_connection();
        db::configure(saved_);
        GLO.MOTORDB = "";
        GlobalRequest = 0;
        GlobalResponse = 0;
        datos::set_current_user(-1);
        startup::reset_for_tests();
        // The library's checkpoint thread may still be leaving a file there; a folder left
        // behind in the temporary folder is no fault of the test's.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Each call writes over the same file, so a script must have been used before the next one is
    // written. The temporary stream is destroyed at the end of its statement, which closes the
    // file before the path is returned.
    std::string write_script(const std::string& text) {
        std::string path = (dir_ / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    // Runs `moltra WORDS…` here; the transcript when one was printed.
    int call(const std::vector<std::string>& words) {
        testwin::Watchdog guard;
        std::ostringstream out, err;
        int status = core::run_program(core::parse_command_line(words), out, err);
        error_ = err.str();
        // A run that printed nothing leaves a null transcript; the tests use this to tell a
        // refused command line from a procedure that ran. Both members are replaced on every call.
        transcript_ = out.str().empty() ? Json() : Json::parse(out.str());
        return status;
    }

    // Gives only the first event of a kind. The pointer leads into transcript_, so it must not be
    // kept across another call().
    const Json* event(std::string_view kind) const {
        for (const Json& e : transcript_["events"])
            if (e["kind"] == kind) return &e;
        return nullptr;
    }

    fs::path dir_;
    std::string db_;
    db::Settings saved_;
    std::string error_;
    Json transcript_;
};

// The title proves that the request and the global reached the procedure, and the snapshot, taken
// between typing and closing, that the typed text reached the control. The words after "#" must be
// ignored: if they were read, type would have five words instead of two and the script would be
// refused.
TEST_F(Call, RunsTheProcedureOnItsScriptWithTheSessionSettings) {
    std::string script = write_script("type ?LOC:Nombre \"Ana\"  # the name\nsnapshot\npress \"&Cerrar\"\n");
    ASSERT_EQ(call({"call", "PRUEBA:VENTANA@F", "--db", db_, "--script", script, "--global",
                    "GLO:MOTORDB=FIREBIRD", "--request", "4", "--user", "3"}),
              0)
        << error_;
    EXPECT_EQ(error_, "");
    ASSERT_NE(event("open"), nullptr) << transcript_.dump(1);
    EXPECT_EQ((*event("open"))["title"], "Pedido 4 en FIREBIRD");
    EXPECT_EQ((*event("snapshot"))["controls"][1]["text"], "Ana");
    EXPECT_EQ((*event("close"))["response"], 1);
    EXPECT_EQ(transcript_["response"], 1);
    EXPECT_EQ(datos::current_user(), 3);
}

TEST_F(Call, ARunThatGoesOffItsScriptPrintsTheTranscriptAndExits3) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"", "the window \"Pedido 0 en \" (Prueba:Ventana) waits for input the script does not have"},
        {"press ?Nada\n", "has no control ?Nada"},
        {"press ?Cerrar\npress ?Cerrar\n", "1 script steps were not used, from line 2 (press ?Cerrar)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> words{"call", "PRUEBA:VENTANA@F", "--db", db_};
        // The empty case passes no --script at all instead of an empty file.
        if (*c.script) words.insert(words.end(), {"--script", write_script(c.script)});
        EXPECT_EQ(call(words), 3);
        EXPECT_NE(error_.find(c.error), std::string::npos) << error_;
        ASSERT_NE(event("error"), nullptr) << transcript_.dump(1);
        EXPECT_NE((*event("error"))["text"].get<std::string>().find(c.error), std::string::npos);
        // The loop makes several program runs in one process, so the startup state is reset
        // between them.
        startup::reset_for_tests();
    }
}

TEST_F(Call, SettingsThatCannotBeMadeRunNothing) {
    const struct {
        std::vector<std::string> options;
        const char* error;
    } cases[] = {
        {{"--script", "/no/such/script"}, "cannot read the script /no/such/script"},
        {{"--script", "SCRIPT"}, "line 2: unknown step \"pulsar\""},
        {{"--global", "GLO:NO_EXISTE=1"}, "no process global named \"GLO:NO_EXISTE\""},
    };
    std::string script = write_script("press ?Cerrar\npulsar ?Cerrar\n");
    for (const auto& c : cases) {
        std::vector<std::string> words{"call", "PRUEBA:VENTANA@F", "--db", db_};
        // The table is built before the script file exists, so "SCRIPT" stands in it for the path.
        for (const std::string& o : c.options) words.push_back(o == "SCRIPT" ? script : o);
        EXPECT_EQ(call(words), 2) << c.error;
        EXPECT_NE(error_.find(c.error), std::string::npos) << error_;
        EXPECT_TRUE(transcript_.is_null()) << "nothing ran";
        startup::reset_for_tests();
    }
}

// Every refused command line exits 2 and changes nothing: no global, no parameter, no audit row.
TEST_F(Call, RefusedCommandLinesChangeNothing) {
    // The database exists, with one typed parameter, before any of the calls.
    db::Settings file;
    file.backend = db::Backend::Sqlite;
    file.sqlite_path = db_;
    file.on_create = datos::create_schema;
    db::configure(file);
    // The INTEGER type lets "Dias=tres" fail for its value, not for an unknown parameter, while
    // "Dias=3" would be stored if a refused call went too far.
    db::thread_connection().execute("INSERT INTO xParametros (ID_SET_DATOS, ID_PARAMETRO, DESCRIPCION, TIPO) "
                                    "VALUES (1, 'DIAS', 'Días', 'INTEGER')");
    // Puts into one string what a refused call could have changed: the number of audit rows, the
    // parameters with their values, and four globals. It sets the database again each time because
    // the calls configure their own, and closes its connection so that the next call does not find
    // it open.
    auto state = [&] {
        db::configure(file);
        auto& c = db::thread_connection();
        std::string s = c.first_row("SELECT COUNT(*) FROM SEG_AUDITORIA")[0].text() + "|";
        auto rows = c.query("SELECT ID_PARAMETRO, VALOR_STRING, VALOR_INTEGER FROM xParametros ORDER BY 1");
        while (rows->next()) s += rows->column(0).text() + "=" + rows->column(1).text() + rows->column(2).text() + ",";
        db::close_thread_connection();
        return s + "|" + GLO.MOTORDB.get() + "|" + std::to_string(GLO.ID_IDIOMA.get()) + "|" +
               std::to_string(GLO.ID_EMPRESA.get()) + "|" + std::to_string(GLO.FECHA_DESDE.get());
    };
    const std::string before = state();
    const std::string folder = dir_.string();
    const std::string good = "--global=GLO:MOTORDB=FIREBIRD";   // would be stored if the call went on
    // The good global stands before the bad option in some rows and after it in others, so a
    // program that applied options one by one as it read them would be caught. Likewise
    // LockTimeOut=9 is valid but must not be stored when the parameter after it is refused.
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"NO:EXISTE@F", good, "--param", "Dias=3"}, "no export named \"NO:EXISTE@F\""},
        {{"IGUALAR:SIGNO@Fsd", "x", "1", good, "--param", "Dias=3"}, "argument 1 (SHORT): \"x\" is not a whole number"},
        {{"IGUALAR:SIGNO@Fsd", "1", good}, "argument 2 (REAL) is missing"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", "3", good}, "takes 2 arguments, 3 given"},
        {{"IGUALAR:SIGNO@Fsd", "1", "nan", good}, "\"nan\" is not a finite number"},
        {{"IGUALAR:SIGNO@Fsd", "1", "-inf", good}, "\"-inf\" is not a finite number"},
        {{"IGUALAR:SIGNO@Fsd", "1", "1e999", good}, "\"1e999\" is not a finite number"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", good, "--global", "GLO:ID_IDIOMA=300"},
         "--global GLO:ID_IDIOMA: 300 is out of range: it must be a whole number from 0 to 255"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", "--global", "GLO:ID_EMPRESA=70000", good},
         "--global GLO:ID_EMPRESA: 70000 is out of range: it must be a whole number from -32768 to 32767"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", "--global", "GLO:ID_EMPRESA=7.5"}, "\"7.5\" is not a whole number"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", "--global", "GLO:FECHA_DESDE=2024-02-30", good},
         "--global GLO:FECHA_DESDE: \"2024-02-30\" is not a date (YYYY-MM-DD)"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", good, "--global", "GLO:NO_EXISTE=1"}, "no process global named"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", good, "--param", "LockTimeOut=9", "--param", "Dias=tres"},
         "--param Dias: parameter DIAS of type \"INTEGER\" cannot take the value \"tres\""},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", good, "--param", "Dias=3", "--script", folder},
         "cannot read the script " + folder + ": it is a folder"},
        {{"IGUALAR:SIGNO@Fsd", "1", "2", good, "--script", folder + "/no-such-script"}, "cannot read the script"},
    };
    db::close_thread_connection();
    for (const auto& c : cases) {
        std::vector<std::string> words{"call"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--db", db_});
        SCOPED_TRACE(words[1] + " " + words[2]);
        // Status 2 and a null transcript show that the call was refused; only the comparison with
        // the earlier state shows that nothing was stored on the way.
        EXPECT_EQ(call(words), 2);
        EXPECT_NE(error_.find(c.error), std::string::npos) << error_;
        EXPECT_TRUE(transcript_.is_null()) << "nothing ran";
        startup::reset_for_tests();
        EXPECT_EQ(state(), before);
    }
    // The same settings that fit are made: the table above fails for the reason it names.
    EXPECT_EQ(call({"call", "IGUALAR:SIGNO@Fsd", "1", "2", good, "--param", "Dias=3", "--global", "GLO:ID_IDIOMA=255",
                    "--global", "GLO:FECHA_DESDE=2024-02-29", "--db", db_}),
              0)
        << error_;
    // The values sit just inside the limits the table crosses: 255 where 300 was refused, and
    // February 29 of a leap year where the 30th was.
    EXPECT_EQ(GLO.MOTORDB.get(), "FIREBIRD");
    EXPECT_EQ(GLO.ID_IDIOMA.get(), 255);
    // TearDown does not reset these two globals, so they are put back here for the tests that
    // follow.
    GLO.ID_IDIOMA = 0;
    GLO.FECHA_DESDE = 0;
}

// Both arguments are finite and pass the check on input, but 2 times 1e308 is above the largest
// double, about 1.8e308, so the result is infinite. JSON has no number for that, hence the text.
TEST_F(Call, AResultThatIsNoFiniteNumberPrintsAsText) {
    for (auto [sign, shown] : {std::pair{"2", "inf"}, std::pair{"-2", "-inf"}}) {
        ASSERT_EQ(call({"call", "IGUALAR:SIGNO@Fsd", sign, "1e308", "--db", db_}), 0) << error_;
        EXPECT_EQ(transcript_["result"], shown);
        startup::reset_for_tests();
    }
}

// ---- Database faults ----------------------------------------------------------------------------

std::string bytes_of(const fs::path& p) {
    // Read in binary and whole, for comparing byte by byte. A file that cannot be opened gives an
    // empty string, the same as an empty file.
    std::ostringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// A database file with the schema and nothing else, made once for the cases that need one.
const std::string& schema_bytes() {
    // The static is initialized on first use, so the schema is created once per process and the
    // cases copy its bytes. The process id in the folder name keeps test processes running side by
    // side apart.
    static const std::string bytes = [] {
        fs::path dir = fs::temp_directory_path() / ("moltra_schema_" + std::to_string(getpid()));
        fs::create_directories(dir);
        db::Settings s;
        s.backend = db::Backend::Sqlite;
        s.sqlite_path = (dir / "schema.db").string();
        s.on_create = datos::create_schema;
        // Opening is enough to create the schema; the connection is dropped at once, before the
        // file is read and its folder removed.
        db::open(s).reset();
        std::string out = bytes_of(dir / "schema.db");
        fs::remove_all(dir);
        return out;
    }();
    return bytes;
}

// A tmpfs of `bytes` at `at`; why it cannot be mounted, or empty.
std::string mount_small(const fs::path& at, std::size_t bytes) {
    fs::create_directories(at);
    std::string command = "mount -t tmpfs -o size=" + std::to_string(bytes) + " tmpfs '" + at.string() + "' 2>/dev/null";
    // A failed mount is returned as a reason and not reported as a test failure, so that the case
    // is skipped where mounting is not allowed.
    return std::system(command.c_str()) == 0 ? "" : "cannot mount a small tmpfs here (needs root and mount rights)";
}

// When skip is not empty, db is not used.
struct Prepared {
    std::string db;     // what --db gets
    std::string skip;   // why the case cannot be set up here
};

struct FaultCase {
    const char* name;
    // A plain function pointer: the lambdas in kFaults capture nothing and get the test's folder
    // as an argument, because the table is built before any such folder exists.
    Prepared (*make)(const fs::path& dir);
    const char* shown;   // part of what the person is told, besides the file
    // Found by the first statement that reads the file, not by its opening (which reads only
    // the header): the call reads a table.
    bool found_when_read = false;
};

// GoogleTest finds this by its name and argument type and prints the case's name; without it, a
// parameter shows as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

const FaultCase kFaults[] = {
    {"random bytes",
     [](const fs::path& dir) {
         std::string noise(8192, '\0');
         // The bytes are computed, not random, so each run tests the same file. Byte 0 comes out
         // as 0, while a SQLite file starts with "S", so the header is refused on opening.
         for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
         write_file(dir / "ruido.db", noise);
         return Prepared{(dir / "ruido.db").string(), ""};
     },
     "file is not a database"},
    {"damaged pages",
     [](const fs::path& dir) {
         std::string bytes = schema_bytes();
         // With its first 4096 bytes intact the file opens, and the damage shows only when a table
         // is read; that is why this case sets found_when_read.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = 'Z';   // all but the header page
         write_file(dir / "dañada.db", bytes);
         return Prepared{(dir / "dañada.db").string(), ""};
     },
     "database disk image is malformed", true},
    {"a folder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "carpeta.db");
         return Prepared{(dir / "carpeta.db").string(), ""};
     },
     "is a folder, not a file"},
    {"/dev/null", [](const fs::path&) { return Prepared{"/dev/null", ""}; }, "is not a file"},
    {"a path under /proc", [](const fs::path&) { return Prepared{"/proc/self/moltra.db", ""}; },
     "unable to open database file"},
    {"a folder the user cannot write",
     [](const fs::path& dir) {
         // Permission bits do not hold root back, so the fault would not occur.
         if (geteuid() == 0) return Prepared{"", "root writes any folder: needs a non-root user"};
         fs::create_directories(dir / "solo_lectura");
         fs::permissions(dir / "solo_lectura", fs::perms::owner_read | fs::perms::owner_exec);
         return Prepared{(dir / "solo_lectura" / "moltra.db").string(), ""};
     },
     "unable to open database file"},
    {"no room for the -shm file",
     [](const fs::path& dir) {
         const std::string& bytes = schema_bytes();
         // The mount has room for the database and 4096 bytes more. SQLite's -shm index takes at
         // least 32 KB, so the file itself fits and the index does not.
         if (std::string why = mount_small(dir / "chico", bytes.size() + 4096); !why.empty()) return Prepared{"", why};
         write_file(dir / "chico" / "moltra.db", bytes);
         return Prepared{(dir / "chico" / "moltra.db").string(), ""};
     },
     "cannot be used"},
};

class DatabaseFaults : public Call, public testing::WithParamInterface<FaultCase> {
protected:
    // The base class deletes the folder, so the mount has to come off first and the write
    // permission has to return. For a case that mounted nothing umount just fails, and its result
    // is ignored.
    void TearDown() override {
        std::system(("umount '" + (dir_ / "chico").string() + "' 2>/dev/null").c_str());
        if (fs::exists(dir_ / "solo_lectura")) fs::permissions(dir_ / "solo_lectura", fs::perms::owner_all);
        Call::TearDown();
    }
};

// The person is told what is wrong (the database's own words and the file), the call fails with
// status 1, and nothing is written: the file, or whatever the path names, is as it was.
TEST_P(DatabaseFaults, AreReportedAndLeaveTheFileAsItWas) {
    const FaultCase& c = GetParam();
    const Prepared setup = c.make(dir_);
    if (!setup.skip.empty()) GTEST_SKIP() << setup.skip;
    // False for the folder, /dev/null and the paths where no file could be made; for those there
    // are no bytes to compare and the checks further down apply.
    const bool file = fs::is_regular_file(setup.db);
    const std::string before = file ? bytes_of(setup.db) : "";
    if (c.found_when_read) {
        // This procedure opens a window that reads a table. The script closes the window if it
        // does appear, and the transcript is not required to be null, since the procedure has
        // begun by the time the fault is found.
        const std::string script = write_script("press ?Cancelar\n");
        EXPECT_EQ(call({"call", "TAB_TEL_TIPOS:ELEGIR@F", "--request", "4", "--script", script, "--db", setup.db}), 1);
    } else {
        EXPECT_EQ(call({"call", "IGUALAR:SIGNO@Fsd", "1", "2", "--db", setup.db}), 1);
        EXPECT_TRUE(transcript_.is_null()) << "nothing ran";
    }
    EXPECT_NE(error_.find(c.shown), std::string::npos) << error_;
    EXPECT_NE(error_.find(setup.db), std::string::npos) << "names the file: " << error_;
    if (file) {
        EXPECT_EQ(bytes_of(setup.db), before) << "the file was written";
    }
    // No log holds a change (the -shm index SQLite may have begun holds no data).
    for (const char* tail : {"-wal", "-journal"})
        EXPECT_FALSE(fs::is_regular_file(setup.db + tail) && fs::file_size(setup.db + tail) > 0) << setup.db + tail;
    // The folder given as a database must not have gained a file.
    if (fs::is_directory(setup.db)) {
        EXPECT_TRUE(fs::is_empty(setup.db));
    }
}

INSTANTIATE_TEST_SUITE_P(Call, DatabaseFaults, testing::ValuesIn(kFaults));

// A window whose audit row cannot be written still works (the frame does not look at the answer),
// but the person and the transcript are told that its use was not recorded, and the call fails.
class UnrecordedWindow : public Call {
protected:
    void SetUp() override {
        Call::SetUp();
        file_.backend = db::Backend::Sqlite;
        file_.sqlite_path = db_;
        file_.on_create = datos::create_schema;
        // The frame waits one second for a lock, not the customary fifteen.
        db::open(file_)->execute("INSERT INTO xParametros (ID_SET_DATOS, ID_PARAMETRO, DESCRIPCION, TIPO, "
                                 "VALOR_INTEGER) VALUES (1, 'LOCKTIMEOUT', 'Espera', 'INTEGER', 1)");
    }
    void TearDown() override {
        // The lock is released and the immutable flag taken off before the base class deletes the
        // folder. Doing it here covers a test that failed or was skipped halfway; chattr fails
        // without harm when the flag is not set.
        holder_.reset();
        std::system(("chattr -i '" + db_ + "' 2>/dev/null").c_str());
        Call::TearDown();
    }

    // Uses a connection of its own, closed on return, so that counting leaves nothing open for the
    // call under test to share.
    long long audit_rows() {
        auto c = db::open(file_);
        return c->first_row("SELECT COUNT(*) FROM SEG_AUDITORIA")[0].integer();
    }

    // The same failure has to show in three places: the error output, a message box and a trace
    // event. The status is 1 although the window closed normally with response 2.
    void expect_told_and_failed() {
        const std::string script = write_script("press ?Cancelar\n");
        EXPECT_EQ(call({"call", "TAB_TEL_TIPOS:ELEGIR@F", "--request", "4", "--script", script, "--db", db_}), 1);
        EXPECT_NE(error_.find("SEG_AUDITORIA"), std::string::npos) << error_;
        bool boxed = false, traced = false;
        for (const Json& e : transcript_["events"]) {
            // The empty default covers events that carry no text.
            const std::string text = e.value("text", "");
            boxed |= e["kind"] == "message" && text.starts_with("No se pudo agregar el registro a la tabla SEG_AUDITORIA");
            traced |= e["kind"] == "trace" && text.starts_with("No se registró el ingreso a la ventana Tab_Tel_Tipos:Elegir");
        }
        EXPECT_TRUE(boxed) << transcript_.dump(1);
        EXPECT_TRUE(traced) << transcript_.dump(1);
        EXPECT_EQ((*event("close"))["response"], 2) << "the window itself worked";
    }

    db::Settings file_;
    std::unique_ptr<db::Connection> holder_;
};

TEST_F(UnrecordedWindow, WhenTheDatabaseIsLockedPastTheTimeOut) {
    // Counted before the lock is taken, and again only after it is released, so the count itself
    // never competes with the held transaction.
    const long long before = audit_rows();
    holder_ = db::open(file_);
    holder_->begin();   // takes the write lock and keeps it
    expect_told_and_failed();
    holder_.reset();
    EXPECT_EQ(audit_rows(), before);
}

TEST_F(UnrecordedWindow, WhenTheFileIsImmutable) {
    const long long before = audit_rows();
    db::close_thread_connection();
    // A checkpoint still holding the file open would lend the call its writable descriptor.
    db::detail::settle_background_checkpoints();
    // The order matters: connections and checkpoints are finished first, then the flag is set,
    // because the flag should meet a call that has to open the file anew.
    if (std::system(("chattr +i '" + db_ + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "chattr +i needs root and a file system that keeps the flag";
    expect_told_and_failed();
    std::system(("chattr -i '" + db_ + "' 2>/dev/null").c_str());
    EXPECT_EQ(audit_rows(), before);
}

// The built program, as a person runs it from the shell: its status, output and errors.
struct Shell {
    // Stays -1 unless the program exits by itself; a run ended by a signal has no exit status.
    int status = -1;
    std::string out, err;
};

Shell moltra(const std::string& arguments, const fs::path& dir) {
    Shell r;
    fs::path out = dir / "out.txt", err = dir / "err.txt";
    // The arguments go to the shell as written, so callers quote their own paths. MOLTRA_BIN must
    // be set, since a std::string cannot be made from a null pointer; Program::SetUp skips the
    // test when it is not.
    std::string command = "'" + std::string(std::getenv("MOLTRA_BIN")) + "' " + arguments + " >'" +
                          out.string() + "' 2>'" + err.string() + "'";
    // system returns a wait status, not the exit code, so it is unpacked on the next line.
    int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const fs::path& p) {
        std::ostringstream s;
        s << std::ifstream(p).rdbuf();
        return s.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

class Program : public Call {
protected:
    void SetUp() override {
        // The skip returns at once, before a folder is made, and the test body does not run.
        if (!std::getenv("MOLTRA_BIN")) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        Call::SetUp();
    }
};

TEST_F(Program, CallTakesTheScriptAndTheSessionOptions) {
    // The leading -1 also checks that a negative number is taken as an argument and not as an
    // option; with 2 it gives the -2 expected below.
    std::string base = "call IGUALAR:SIGNO@Fsd -1 2 --db '" + db_ + "'";

    // A script holding only a comment has no steps, so none can be left over and the status is 0.
    // Options are written both as "--request=4" and as "--user 7" to try the two forms.
    Shell ran = moltra(base + " --script '" + write_script("# nothing to answer\n") +
                           "' --global GLO:MOTORDB=FIREBIRD --request=4 --user 7 --param LockTimeOut=9",
                       dir_);
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(Json::parse(ran.out)["result"], -2);
    db::Settings file;
    file.backend = db::Backend::Sqlite;
    file.sqlite_path = db_;
    db::configure(file);
    // The option was spelled LockTimeOut and the row is looked up as LOCKTIMEOUT, so this also
    // checks that the parameter is stored under its upper-case name.
    auto row = db::thread_connection().first_row(
        "SELECT VALOR_STRING FROM xParametros WHERE ID_PARAMETRO = ?", {std::string("LOCKTIMEOUT")});
    ASSERT_FALSE(row.empty()) << "the parameter was written";
    EXPECT_EQ(row[0].text(), "9");
    // Closed so that this process does not hold the database open while the program runs again on
    // it.
    db::close_thread_connection();

    // The procedure asks for no input, so its one step is left over: the status is 3, yet a
    // transcript is still printed, with the error as its last event.
    Shell leftover = moltra(base + " --script '" + write_script("press ?Aceptar\n") + "'", dir_);
    EXPECT_EQ(leftover.status, 3);
    EXPECT_NE(leftover.err.find("1 script steps were not used, from line 1 (press ?Aceptar)"), std::string::npos)
        << leftover.err;
    EXPECT_EQ(Json::parse(leftover.out)["events"].back()["kind"], "error");

    // Unlike the leftover step, these three are found before the procedure runs: an unknown
    // global, a refused request number and a verb that does not exist each give status 2.
    EXPECT_EQ(moltra(base + " --global GLO:NADA=1", dir_).status, 2);
    EXPECT_EQ(moltra(base + " --request 300", dir_).status, 2);
    EXPECT_EQ(moltra(base + " --script '" + write_script("pulsar\n") + "'", dir_).status, 2);
}

}  // namespace
