// `moltra call` on a record: --fetch and --set make the buffers a caller would hand over, and the
// transcript shows what a caller reads afterwards (buffers, changed globals, tag sets left marked).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/exports/exports.h"
#include "core/exports/program.h"
#include "outside/classlib/window_manager.h"
#include "outside/datos/field_use.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "testing/temp_db.h"

// The table TST_SOCIOS and its alias TST_SOCIOS2 are both declared on this record type, so a field
// added here appears in the buffers TSTS and TSTS2 alike.
struct TST_SOCIOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_SOCIO{this, "ID_SOCIO"};
    datos::String NOMBRE{this, "NOMBRE", 20};
    // Seven digits with two decimals leave five before the point: 15.255 is kept as 15.26, while
    // 123456 has six whole digits and is refused.
    datos::Decimal CUOTA{this, "CUOTA", 7, 2};
    datos::Date ALTA{this, "ALTA"};
};
MOLTRA_DECLARE_TABLE(TST_SOCIOS, TSTS, TST_SOCIOS_Record)
MOLTRA_DECLARE_ALIAS(TST_SOCIOS2, TSTS2, TST_SOCIOS_Record)
MOLTRA_DEFINE_TABLE(TST_SOCIOS, TSTS, TST_SOCIOS_Record, "TST_SOCIOS")
MOLTRA_DEFINE_KEY(TSTS_PORID, TST_SOCIOS, "TSTS:PorId", datos::kPrimary, "ID_SOCIO")
MOLTRA_DEFINE_ALIAS(TST_SOCIOS2, TSTS2, TST_SOCIOS_Record, TST_SOCIOS)
MOLTRA_DEFINE_ALIAS_KEY(TSTS2_PORID, TST_SOCIOS2, "TSTS2:PorId", TSTS_PORID)

// A key of three fields.
struct TST_ZONAS_Record : datos::Record {
    using Record::Record;
    datos::String ID_PAIS{this, "ID_PAIS", 2};
    datos::String ID_ZONA{this, "ID_ZONA", 3};
    datos::Long NRO{this, "NRO"};
    datos::String NOMBRE{this, "NOMBRE", 30};
};
MOLTRA_DECLARE_TABLE(TST_ZONAS, TSTZ, TST_ZONAS_Record)
MOLTRA_DEFINE_TABLE(TST_ZONAS, TSTZ, TST_ZONAS_Record, "TST_ZONAS")
MOLTRA_DEFINE_KEY(TSTZ_PORID, TST_ZONAS, "TSTZ:PorId", datos::kPrimary, "ID_PAIS", "ID_ZONA", "NRO")

namespace {

constexpr int kNombre = 2, kAceptar = 3, kCancelar = 4;

// The record form of a member, as a caller runs it: on the record in the buffer, for the request
// in GlobalRequest.
class Ficha : public classlib::WindowManager {
public:
    explicit Ficha(rt::Window& w) : window_to_open_(w) {}
    // The order matters: the request, the primary file and the OK control are in place before
    // PrimeUpdate runs, and the window opens only if that reports kLevelBenign. Any other level
    // ends in kLevelNotify with no window opened, and a nonzero code from the base class is passed
    // on before anything is set.
    int Init() override {
        if (int rc = WindowManager::Init()) return rc;
        Request = GlobalRequest;
        Primary = &Relate_TST_SOCIOS;
        OkControl = kAceptar;
        AddItem(kCancelar, RequestCancelled);
        if (PrimeUpdate() != classlib::kLevelBenign) return classlib::kLevelNotify;
        Open(window_to_open_);
        return classlib::kLevelBenign;
    }

private:
    rt::Window& window_to_open_;
};

// Runs the form on whatever TSTS already holds; it fetches nothing itself, so the row has to be in
// the buffer before the call. The answer goes out through GlobalResponse and not through the
// return value, which stays empty.
std::optional<rt::Value> tst_socios_ficha(std::vector<rt::Value>&) {
    rt::WindowDecl d;
    d.title = "Socio";
    d.controls = {
        rt::entry("?TSTS:ID_SOCIO").with_use("TSTS:ID_SOCIO"),
        rt::entry("?TSTS:NOMBRE").with_use("TSTS:NOMBRE"),
        rt::button("?Aceptar", "Aceptar"),
        rt::button("?Cancelar", "Cancelar"),
    };
    rt::Window w{d, "Tst_Socios:Ficha"};
    // The window is given the addresses of these two, so they have to stay alive until form.Run()
    // has returned.
    datos::FieldUse id{TSTS.ID_SOCIO}, nombre{TSTS.NOMBRE};
    w.bind("TSTS:ID_SOCIO", &id);
    w.bind("TSTS:NOMBRE", &nombre);
    Access_TST_SOCIOS.Open();
    Ficha form{w};
    GlobalResponse = static_cast<std::uint8_t>(form.Run());
    Access_TST_SOCIOS.Close();
    return std::nullopt;
}

// Hands back what a multi-select does: marks, a filter and an order.
std::optional<rt::Value> tst_socios_marcar(std::vector<rt::Value>&) {
    // Marked as 3 and then 1, but the transcript is expected to list the keys as [1, 3], so the
    // order of marking does not show.
    SETTAG_PTRM(400, 3);
    SETTAG_PTRM(400, 1);
    // Set 401 is marked and emptied again on the next line, so it must be absent from the tag sets
    // reported as left marked.
    SETTAG_PTRM(401, 9);
    NEWTAG_PTRM(401);
    // The same set number 400 in a different store: the transcript has to report it as an entry of
    // its own, with count 1 beside the count 2 of :PTRM.
    SETTAG_(400, 2, "2");
    SETTAGPOS_(90, "AB-1", "AB-1");
    GLO.FILTRO = "IN (1,3)";
    GLO.ORDEN = GLO.ORDEN.get();   // written, but to the same value
    GLO.ID_SUCURSAL = 4;
    GlobalResponse = RequestCompleted;
    return std::nullopt;
}

// Registration happens while the program's statics are initialised, before any test body. The &&
// skips the second export if the first is refused, and SetUp then stops each test on the false
// value.
const bool registered = core::register_export({"TST_SOCIOS:FICHA@F", tst_socios_ficha, "tests"}) &&
                        core::register_export({"TST_SOCIOS:MARCAR@F", tst_socios_marcar, "tests"});

// The defaults mean "nothing happened": status is -1 until the program returns, and transcript
// stays null when the run wrote nothing to its output, which the refusal test checks.
struct Outcome {
    int status = -1;
    nlohmann::json transcript;
    std::string err;
};

class RecordCall : public ::testing::Test {
protected:
    // The schema comes first because the inserts need its tables. Carla has a zero CUOTA and a
    // NULL ALTA, so the rows also cover empty values.
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("INSERT INTO TST_SOCIOS (ID_SOCIO, NOMBRE, CUOTA, ALTA) VALUES (1, 'Ana', 10, '2020-03-01'), "
                  "(2, 'Bruno', 12.5, '2021-07-15'), (3, 'Carla', 0, NULL)");
        // The two AR rows differ only in NRO, and the UY row shares zone and number with the
        // first, so a fetch that dropped a key field could land on the wrong row.
        c.execute("INSERT INTO TST_ZONAS (ID_PAIS, ID_ZONA, NRO, NOMBRE) VALUES ('AR', 'B', 1, 'Gran Buenos Aires'), "
                  "('AR', 'B', 2, 'Interior'), ('UY', 'B', 1, 'Otra')");
    }};
    std::filesystem::path dir_;

    void SetUp() override {
        ASSERT_TRUE(registered);
        // The process id keeps two test processes running at once from sharing a script file.
        dir_ = std::filesystem::temp_directory_path() / ("moltra_record_call_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        db_.connection();   // the file and its rows exist before the program opens it
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // The buffers are globals and the command runs inside this process, so a row left in one
        // would still be there for the next test.
        for (datos::Record* r : {static_cast<datos::Record*>(&TSTS), static_cast<datos::Record*>(&TSTS2),
                                 static_cast<datos::Record*>(&TSTZ)})
            r->clear();
        GlobalRequest = 0;
    }

    // Runs the command as the program does, in this process; the script's lines as given.
    Outcome call(std::vector<std::string> words, const std::string& script = {}) {
        const std::string script_path = (dir_ / "script.txt").string();
        // The stream is a temporary that is destroyed at the end of this statement, so the script
        // is flushed and closed before run_program reads it.
        std::ofstream(script_path) << script;
        words.insert(words.end(), {"--db", db_.path(), "--script", script_path});
        // The run is pointed at the test database through --db, which works on process-wide
        // settings; the saved copy puts them back for the checks that follow.
        const db::Settings saved = db::settings();
        std::ostringstream out, err;
        Outcome o;
        o.status = core::run_program(core::parse_command_line(words), out, err);
        db::configure(saved);
        o.err = err.str();
        // Parsing an empty string would throw, so a run that printed nothing leaves the transcript
        // null.
        if (!out.str().empty()) o.transcript = nlohmann::json::parse(out.str());
        return o;
    }

    // Sorted by key so that the text can be compared whole. ALTA is left out, so a check on the
    // dates has to read the buffers instead.
    std::string socios() {
        std::string out;
        auto rows = db_.connection().query("SELECT ID_SOCIO, NOMBRE, CUOTA FROM TST_SOCIOS ORDER BY ID_SOCIO");
        while (rows->next())
            out += (out.empty() ? "" : " | ") + rows->column(0).text() + " " + rows->column(1).text() + " " +
                   rows->column(2).text();
        return out;
    }

    // Collects the writing statements of a run, one per line. The kind is tested before the text
    // is read, and statements that mention SEG_AUDITORIA are left out, so an empty result speaks
    // only for the other tables.
    static std::string writes(const nlohmann::json& transcript) {
        std::string out;
        for (const auto& e : transcript.at("events")) {
            if (e.at("kind") != "sql") continue;
            const std::string text = e.at("text");
            for (const char* verb : {"INSERT", "UPDATE", "DELETE"})
                if (text.starts_with(verb) && text.find("SEG_AUDITORIA") == std::string::npos) out += text + "\n";
        }
        return out;
    }
};

constexpr const char* kUnchanged = "1 Ana 10 | 2 Bruno 12.5 | 3 Carla 0";

TEST_F(RecordCall, AChangeRequestOnAFetchedRowChangesThatRowAndNoOther) {
    Outcome o = call({"call", "TST_SOCIOS:FICHA@F", "--fetch", "TSTS:ID_SOCIO=2", "--request", "2"},
                     "snapshot\ntype ?TSTS:NOMBRE \"Bruna\"\npress ?Aceptar\n");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(socios(), "1 Ana 10 | 2 Bruna 12.5 | 3 Carla 0");
    EXPECT_EQ(o.transcript.at("response"), 1);
    EXPECT_EQ(o.transcript.at("buffers").at("TSTS:NOMBRE"), "Bruna");
    EXPECT_EQ(o.transcript.at("buffers").at("TSTS:ALTA"), "2021-07-15") << "the whole row was fetched";
    for (const auto& e : o.transcript.at("events")) {
        if (e.at("kind") == "snapshot") {
            // Index 1 is the second control of the declaration, ?TSTS:NOMBRE. The script takes the
            // snapshot before it types, so the fetched name must still be there.
            EXPECT_EQ(e.at("controls").at(1).at("text"), "Bruno") << "the form opened on it";
        }
    }
}

TEST_F(RecordCall, AViewRequestWritesNothing) {
    // The options are joined with "=" here, so "--fetch=TSTS:ID_SOCIO=2" holds two of them and
    // only the first ends the option's name. The script types and presses Aceptar before it
    // cancels, so a form that saved on a view request would show in the rows and in the sql
    // events.
    Outcome o = call({"call", "TST_SOCIOS:FICHA@F", "--fetch=TSTS:ID_SOCIO=2", "--request=6"},
                     "type ?TSTS:NOMBRE \"Otro\"\npress ?Aceptar\npress ?Cancelar\n");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(socios(), kUnchanged);
    EXPECT_EQ(writes(o.transcript), "");
}

TEST_F(RecordCall, SetsComeAfterTheFetchesAndKeysOfSeveralFieldsAndAliasesFetch) {
    // The first --set stands before the --fetch of the same record, yet its value has to survive
    // the fetch. The three TSTZ fetches together form one key, AR + B + 2, which finds "Interior",
    // and the lower-case tstz:id_zona must count as the same field.
    Outcome o = call({"call", "TST_SOCIOS:FICHA@F", "--set", "TSTS:NOMBRE=Bruno José", "--fetch", "TSTS:ID_SOCIO=2",
                      "--set", "TSTS:CUOTA=15.255", "--fetch", "TSTZ:ID_PAIS=AR", "--fetch", "TSTZ:NRO=2", "--fetch",
                      "tstz:id_zona=B", "--fetch", "TSTS2:ID_SOCIO=3", "--request", "2"},
                     "press ?Aceptar\n");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(socios(), "1 Ana 10 | 2 Bruno José 15.26 | 3 Carla 0") << "set values are what the form saves";
    const auto& b = o.transcript.at("buffers");
    EXPECT_EQ(b.at("TSTZ:NOMBRE"), "Interior");
    EXPECT_EQ(b.at("TSTS2:NOMBRE"), "Carla") << "the alias has its own buffer";
    EXPECT_EQ(b.at("TSTS:ID_SOCIO"), "2");
}

TEST_F(RecordCall, RefusedFetchesAndSetsExitTwoAndChangeNothing) {
    const struct {
        std::vector<std::string> options;
        const char* why;   // part of the reason on standard error
    } cases[] = {
        {{"--fetch", "TSTS:ID_SOCIO=99"}, "no row of TST_SOCIOS with TSTS:ID_SOCIO = 99"},
        {{"--fetch", "TSTS:NADA=1"}, "TST_SOCIOS has no field NADA"},
        {{"--fetch", "TSTS:NOMBRE=Ana"}, "is not a field of the primary key TSTS:PorId"},
        {{"--fetch", "XYZ:ID=1"}, "no table or alias has the prefix XYZ"},
        {{"--fetch", "ID_SOCIO=1"}, "is not PREFIX:FIELD"},
        {{"--fetch", "TSTZ:ID_PAIS=AR", "--fetch", "TSTZ:NRO=1"}, "also needs TSTZ:ID_ZONA"},
        {{"--fetch", "TSTS:ID_SOCIO=1", "--fetch", "TSTS:ID_SOCIO=2"}, "given twice"},
        {{"--fetch", "TSTS:ID_SOCIO=uno"}, "is not a whole number"},
        {{"--fetch", "TSTZ:ID_PAIS=ARG", "--fetch", "TSTZ:ID_ZONA=B", "--fetch", "TSTZ:NRO=1"}, "longer than"},
        {{"--fetch", "TSTS:ID_SOCIO=2", "--set", "TSTS:CUOTA=123456"}, "does not fit DECIMAL(7,2)"},
        {{"--fetch", "TSTS:ID_SOCIO=2", "--set", "TSTS:ALTA=2024-02-30"}, "not a date"},
        {{"--fetch", "TSTS:ID_SOCIO=2", "--set", "TSTS:NOMBRE=" + std::string(21, 'x')}, "20 characters"},
        {{"--set", "GLO:FILTRO=x"}, "no table or alias has the prefix GLO"},
        {{"--fetch", "TSTS:ID_SOCIO"}, "needs NAME=VALUE"},
    };
    // A value that differs from the one given with --global below, so an assignment made before
    // the refusal would be noticed.
    GLO.FILTRO = "antes";
    for (const auto& c : cases) {
        // These settings are valid in every case. Only the options added from the table are at
        // fault, so the checks below show that the refusal comes before the global, the parameter
        // and the user take effect.
        std::vector<std::string> words{"call", "TST_SOCIOS:FICHA@F", "--request", "2", "--global", "GLO:FILTRO=después",
                                       "--param", "Prueba_Fetch=1", "--user", "5"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(c.why);
        Outcome o = call(words, "type ?TSTS:NOMBRE \"Otro\"\npress ?Aceptar\n");
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
        EXPECT_TRUE(o.transcript.is_null()) << "nothing ran";
        EXPECT_EQ(socios(), kUnchanged);
        EXPECT_EQ(GLO.FILTRO.get(), "antes") << "no other setting was made";
        EXPECT_EQ(datos::current_user(), datos::kUnrestrictedUser);
        EXPECT_EQ(db_.connection()
                      .first_row("SELECT COUNT(*) FROM xParametros WHERE ID_PARAMETRO LIKE 'Prueba%'")[0]
                      .integer(),
                  0);
    }
}

TEST_F(RecordCall, TheTranscriptShowsTheGlobalsTheRunChangedAndTheTagSetsItLeftMarked) {
    // Empties the set first, so that the expected count of 2 comes from this run's marks alone.
    NEWTAG_PTRM(400);
    Outcome o = call({"call", "TST_SOCIOS:MARCAR@F", "--global", "GLO:EMAIL=a@b.ar", "--global", "GLO:ORDEN=NOMBRE"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The delimiter j is needed because the text contains )" after "IN (1,3", which would end a
    // plain raw string early.
    const auto changed = nlohmann::json::parse(R"j({"GLO:FILTRO": "IN (1,3)", "GLO:ID_SUCURSAL": 4})j");
    EXPECT_EQ(o.transcript.at("globals"), changed)
        << "set before the call or written with the same value: not changed by the run";
    const auto marked = nlohmann::json::parse(R"([
        {"set": 400, "store": ":PTRM", "count": 2, "keys": [1, 3]},
        {"set": 400, "store": "TAGFILE_", "count": 1, "keys": [2]},
        {"set": 90, "store": "TAGFILEPOS_", "count": 1, "keys": ["AB-1"]}])");
    EXPECT_EQ(o.transcript.at("tags"), marked);
    // The run changed marks and globals of this very process; they are put back so that later
    // tests do not start from them.
    NEWTAG_PTRM(400);
    GLO.FILTRO = "";
    GLO.ORDEN = "";
    GLO.EMAIL = "";
    GLO.ID_SUCURSAL = 0;
}

}  // namespace
