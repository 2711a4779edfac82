// The window manager's record protocol on a real table: priming for the request, writing on
// completion, undoing a cancelled edit in the caller's buffer.
#include <gtest/gtest.h>

#include "outside/classlib/tests/probe.h"
#include "outside/classlib/tests/script_display.h"
#include "outside/datos/field_use.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/temp_db.h"

// The key defined on ID below is the primary one. One case relies on it: adding a second row with
// ID 3 has to be refused.
struct TST_FICHAS_Record : datos::Record {
    using Record::Record;
    datos::Long ID{this, "ID"};
    datos::String NOMBRE{this, "NOMBRE", 20};
};
MOLTRA_DECLARE_TABLE(TST_FICHAS, TFIC, TST_FICHAS_Record)
MOLTRA_DEFINE_TABLE(TST_FICHAS, TFIC, TST_FICHAS_Record, "TST_FICHAS")
MOLTRA_DEFINE_KEY(TFIC_PORID, TST_FICHAS, "TFIC:PorId", datos::kPrimary, "ID")

namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;

// The numbers follow the order of the controls in ficha(), starting at 1. Inserting a control
// there shifts them, and the scripts then act on the wrong controls.
constexpr int kId = 1, kNombre = 2, kAceptar = 3, kCancelar = 4;

// The names given to with_use are the ones the tests pass to bind, so the two places have to
// change together. NOMBRE is required, so a script that completes the form needs it filled, either
// by priming or by typing.
rt::WindowDecl ficha() {
    rt::WindowDecl d;
    d.title = "Ficha";
    d.controls = {
        rt::entry("?TFIC:ID").with_use("TFIC:ID"),
        rt::entry("?TFIC:NOMBRE").with_use("TFIC:NOMBRE").as_required(),
        rt::button("?Aceptar", "Aceptar"),
        rt::button("?Cancelar", "Cancelar"),
    };
    return d;
}

// A form as the record family sets it up: the file it writes, its buttons, the record primed for
// the request before the window opens.
class Form : public Probe {
public:
    using Probe::Probe;
    // Gives a new record its NOMBRE, which is why a script that types just ID 5 still stores "5
    // Nuevo".
    void PrimeFields() override { TFIC.NOMBRE = "Nuevo"; }
};

class RecordProtocolTest : public ::testing::Test {
protected:
    // Builds the schema and one known row while the fixture is constructed, before SetUp opens the
    // table.
    TempDb db{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("INSERT INTO TST_FICHAS (ID, NOMBRE) VALUES (3, 'Tres')");
    }};

    void SetUp() override { ASSERT_EQ(Access_TST_FICHAS.Open(), kLevelBenign); }
    // The access object and TFIC are globals that outlive the fixture. Closing until nothing is
    // open and clearing the buffer keeps one test's state out of the next.
    void TearDown() override {
        while (Access_TST_FICHAS.opened()) Access_TST_FICHAS.Close();
        TFIC.clear();
    }

    // Reads the table with a query of its own instead of through TFIC, so stored rows are checked
    // apart from the buffer. Two rows give "3 Tres | 5 Nuevo"; an empty table gives an empty
    // string.
    std::string rows() {
        std::string out;
        auto cursor = db.connection().query("SELECT ID, NOMBRE FROM TST_FICHAS ORDER BY ID");
        while (cursor->next()) out += (out.empty() ? "" : " | ") + cursor->column(0).text() + " " + cursor->column(1).text();
        return out;
    }
};

TEST_F(RecordProtocolTest, RequestsPrimeTheRecordAndCompletionWritesIt) {
    const struct {
        const char* what;
        int request;
        bool batch;
        std::function<void(ScriptDisplay&)> script;
        int answer;
        const char* table;
        const char* buffer;     // the caller's buffer afterwards
        bool window_opened;
    } cases[] = {
        {"add: a fresh record, primed", InsertRecord, false,
         [](ScriptDisplay& d) { d.type(kId, "5").press(kAceptar); }, RequestCompleted, "3 Tres | 5 Nuevo", "5 Nuevo", true},
        {"change", ChangeRecord, false, [](ScriptDisplay& d) { d.type(kNombre, "Otro").press(kAceptar); },
         RequestCompleted, "3 Otro", "3 Otro", true},
        {"cancelled change: nothing written, the buffer as handed over", ChangeRecord, false,
         [](ScriptDisplay& d) { d.type(kNombre, "Otro").press(kCancelar); }, RequestCancelled, "3 Tres", "3 Tres", true},
        {"cancelled add", InsertRecord, false, [](ScriptDisplay& d) { d.type(kId, "6").close_box(); }, RequestCancelled,
         "3 Tres", "3 Tres", true},
        {"refused add (the key is taken): the form stays open", InsertRecord, false,
         [](ScriptDisplay& d) { d.type(kId, "3").press(kAceptar); }, RequestCancelled, "3 Tres", "3 Tres", true},
        {"batch add: each save primes the next record", InsertRecord, true,
         [](ScriptDisplay& d) {
             // The first save leaves the form open on a newly primed record: NOMBRE is "Nuevo"
             // again and ID is back to 0. The step checks this on the screen, then hands over a
             // Wake so that the script goes on.
             d.type(kId, "7").press(kAceptar).then([](rt::Window& w) {
                 EXPECT_EQ(w.control(kNombre)->screen, "Nuevo");
                 EXPECT_EQ(w.control(kId)->screen, "0");
                 return ScriptDisplay::input(rt::Input::Wake);
             });
             // After 8 is saved a third record is primed and then cancelled. That leaves "0 Nuevo"
             // in the buffer, while the answer is still RequestCompleted.
             d.type(kId, "8").type(kNombre, "Ocho").press(kAceptar).press(kCancelar);
         },
         RequestCompleted, "3 Tres | 7 Nuevo | 8 Ocho", "0 Nuevo", true},
        {"delete: no window", DeleteRecord, false, [](ScriptDisplay& d) { d.press(kCancelar); }, RequestCompleted, "",
         "3 Tres", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so extra rows are removed and row 3 gets its name back.
        // Neither statement can bring row 3 back once it is deleted, so the delete case has to
        // stay last.
        db.connection().execute("DELETE FROM TST_FICHAS WHERE ID <> 3");
        db.connection().execute("UPDATE TST_FICHAS SET NOMBRE = 'Tres'");
        // Loads the buffer as a caller would hand it over. The cancelled cases expect exactly "3
        // Tres" in it afterwards.
        TFIC.ID = 3;
        TFIC.NOMBRE = "Tres";
        ScriptDisplay display;
        c.script(display);
        rt::Window w{ficha(), "Ficha:Prueba"};
        datos::FieldUse id{TFIC.ID}, nombre{TFIC.NOMBRE};
        w.bind("TFIC:ID", &id);
        w.bind("TFIC:NOMBRE", &nombre);
        Form form{w};
        form.Request = c.request;
        form.BatchMode = c.batch;
        // Primary has to be set before PrimeUpdate, which needs to know the file it works on. A
        // non-zero result is turned into Notify, so the start of the form does not answer Benign;
        // the delete case expects no window at all.
        form.after_init = [](Probe& p) {
            p.Primary = &Relate_TST_FICHAS;
            p.AddItem(kCancelar, RequestCancelled);
            p.OkControl = kAceptar;
            return p.PrimeUpdate() ? kLevelNotify : kLevelBenign;
        };
        // In the refused add the queue is empty after the one press, so the display answers Stop
        // and the form ends as cancelled.
        EXPECT_EQ(form.Run(), c.answer);
        EXPECT_EQ(rows(), c.table);
        EXPECT_EQ(TFIC.ID.text() + " " + TFIC.NOMBRE.text(), c.buffer);
        EXPECT_EQ(display.opened.size(), c.window_opened ? 1u : 0u);
    }
}

// Uses the plain Probe, without the priming of NOMBRE, so the script types both fields. The saved
// values are expected in a second record of the same type, not just in TFIC.
TEST_F(RecordProtocolTest, SavedRecordsBecomeTheHistory) {
    TST_FICHAS_Record history{"TFIC"};
    ScriptDisplay display;
    display.type(kId, "5").type(kNombre, "Cinco").press(kAceptar);
    rt::Window w{ficha(), "Ficha:Prueba"};
    datos::FieldUse id{TFIC.ID}, nombre{TFIC.NOMBRE};
    w.bind("TFIC:ID", &id);
    w.bind("TFIC:NOMBRE", &nombre);
    Probe form{w};
    form.Request = InsertRecord;
    // Names the file through AddUpdateFile instead of Primary, and pairs the history record with
    // the live buffer before PrimeUpdate runs.
    form.after_init = [&](Probe& p) {
        p.AddUpdateFile(Access_TST_FICHAS);
        p.AddHistoryFile(history, TFIC);
        p.OkControl = kAceptar;
        return p.PrimeUpdate();
    };
    EXPECT_EQ(form.Run(), RequestCompleted);
    EXPECT_EQ(history.ID.text() + " " + history.NOMBRE.text(), "5 Cinco");
}

}  // namespace
