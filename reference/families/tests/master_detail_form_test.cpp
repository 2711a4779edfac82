// The master-detail family on a small member: a header of its own with two child lists (notes
// with a text column; tasks with a code looked up in a table of codes and a done check).
#include "reference/families/master_detail_form.h"

#include <memory>

#include "core/startup/startup.h"
#include "outside/db/connection.h"
#include "outside/datos/table.h"
#include "outside/runtime/keys.h"
#include "core/tests/rows_text.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

// The header record. NOMBRE is declared with 51 and its entry's picture, @s50, takes 50
// characters, one less.
struct TST_MDCAB_Record : datos::Record {
    using Record::Record;
    datos::Long ID{this, "ID"};
    datos::CString NOMBRE{this, "NOMBRE", 51};
};
MOLTRA_DECLARE_TABLE(TST_MDCAB, MDC, TST_MDCAB_Record)
struct TST_MDNOTAS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CAB{this, "ID_CAB"};
    // Numbered from the highest item of the whole table, not of one header, although the key
    // begins with ID_CAB. With items 1 and 2 under header 7 and item 3 under header 8, the next
    // note of header 7 is item 4.
    datos::Short ITEM{this, "ITEM"};
    datos::CString TEXTO{this, "TEXTO", 51};
};
MOLTRA_DECLARE_TABLE(TST_MDNOTAS, MDN, TST_MDNOTAS_Record)
struct TST_MDTAREAS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CAB{this, "ID_CAB"};
    // Together with ID_CAB this is the primary key of the tasks, so a header can hold a given code
    // once.
    datos::CString CODIGO{this, "CODIGO", 5};
    datos::Byte HECHA{this, "HECHA"};
};
MOLTRA_DECLARE_TABLE(TST_MDTAREAS, MDT, TST_MDTAREAS_Record)
struct TST_MDCODIGOS_Record : datos::Record {
    using Record::Record;
    datos::CString CODIGO{this, "CODIGO", 5};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 31};
};
MOLTRA_DECLARE_TABLE(TST_MDCODIGOS, MDK, TST_MDCODIGOS_Record)

MOLTRA_DEFINE_TABLE(TST_MDCAB, MDC, TST_MDCAB_Record, "TST_MDCAB")
MOLTRA_DEFINE_KEY(MDC_PORID, TST_MDCAB, "MDC:PorId", datos::kPrimary, "ID")
MOLTRA_DEFINE_TABLE(TST_MDNOTAS, MDN, TST_MDNOTAS_Record, "TST_MDNOTAS")
MOLTRA_DEFINE_KEY(MDN_PORCLAVE, TST_MDNOTAS, "MDN:PorClave", datos::kPrimary, "ID_CAB", "ITEM")
MOLTRA_DEFINE_TABLE(TST_MDTAREAS, MDT, TST_MDTAREAS_Record, "TST_MDTAREAS")
MOLTRA_DEFINE_KEY(MDT_PORCLAVE, TST_MDTAREAS, "MDT:PorClave", datos::kPrimary, "ID_CAB", "CODIGO")
MOLTRA_DEFINE_TABLE(TST_MDCODIGOS, MDK, TST_MDCODIGOS_Record, "TST_MDCODIGOS")
MOLTRA_DEFINE_KEY(MDK_PORID, TST_MDCODIGOS, "MDK:PorId", datos::kPrimary, "CODIGO")

namespace {

using reference::ChildColumnDesc;
using scripted::run;

// kForm and the scripts find these controls by label, so a label changed here must change there
// too. The two sets of buttons show the same texts; only the T at the end of the label tells those
// of ?Tareas from those of ?Notas.
const rt::WindowDecl kWindow = scripted::test_window("MD", "Ficha", {
    rt::entry("?MDC:ID").with_use("MDC:ID").with_picture("@n-7"),
    rt::entry("?MDC:NOMBRE").with_use("MDC:NOMBRE").with_picture("@s50"),
    rt::button("?Vecino", "Vecino"),
    rt::list("?Notas").with_format("120L(2)|M~Nota~@s50@").at(10, 40, 140, 60),
    rt::button("?Agregar", "Agregar"),
    rt::button("?Cambiar", "Cambiar"),
    rt::button("?Borrar", "Borrar"),
    rt::list("?Tareas").with_format("40L(2)|M~Código~@s5@20L(2)|M~Hecha~@n1@").at(160, 40, 120, 60),
    rt::button("?AgregarT", "Agregar"),
    rt::button("?CambiarT", "Cambiar"),
    rt::button("?BorrarT", "Borrar"),
    rt::button("?Aceptar", "Aceptar"),
    rt::button("?Cancelar", "Cancelar"),
});

// What the member's hooks saw.
struct Seen {
    // Raised once for each AfterCommit call, so a test can tell a save that was followed up from
    // one that was not.
    int after_commit = 0;
    bool refuse_opening = false;
    bool end_transaction_in_save = false;   // the server ends the transaction under the save
    std::function<void()> neighbour;        // "Vecino": what another user does meanwhile
};
// Shared by the tests and the form, because the form is built inside Tst_Ficha where a test can't
// reach it. A test sets the switches before the run and reads the counter after it. SetUp replaces
// the whole value; otherwise a neighbour lambda would still refer to the fixture of a finished
// test.
Seen seen;

// Takes the place of a picker window: it leaves the chosen row in the MDK buffer and answers
// completed, without showing anything. kForm registers it as number 7, the number that the lookup
// column of MDT:CODIGO names.
void pick_code() {
    MDK.CODIGO = "B";
    MDK.DESCRIPCION = "Segunda";
    GlobalResponse = RequestCompleted;
}

// The second list with a way to make the commit fail. The lines are written first, then a plain
// ROLLBACK ends the transaction on the same connection. The result returned is still that of the
// writes, so the save goes on and the trouble first appears at the commit.
class Tareas : public reference::ChildList {
public:
    using ChildList::ChildList;
    int Save() override {
        const int rc = ChildList::Save();
        if (seen.end_transaction_in_save) db::thread_connection().execute("ROLLBACK");
        return rc;
    }
};

// Describes the whole form to MasterDetailForm. In each child, parent ties the line's ID_CAB to
// the header's ID, which is how the lines follow a header whose id is settled late. The columns
// are edited in controls numbered from one, so in ?Tareas ?EIP:1 is the code and ?EIP:2 the check.
// The second child names its own buttons; the first goes without and is worked by ?Agregar,
// ?Cambiar and ?Borrar.
const reference::MasterDetailDesc kForm{
    .form = {.procedure = "Tst:Ficha",
             .window = &kWindow,
             .table = &TST_MDCAB,
             .ditto_record = reference::ditto_record<TST_MDCAB_Record>,
             .new_key = reference::NewKey{"MDC:ID", "SELECT MAX(Id) FROM TST_MDCAB"}},
    .pickers = {{.number = 7, .call = pick_code}},
    .history = {"?MDC:NOMBRE"},
    .children = {{.list = "?Notas",
                  .table = &TST_MDNOTAS,
                  .order = &MDN_PORCLAVE,
                  .parent = {{"MDN:ID_CAB", "MDC:ID"}},
                  .columns = {reference::column("MDN:TEXTO")},
                  .hidden = {"MDN:ITEM", "MDN:ID_CAB"},
                  .new_line_key = reference::NewKey{"MDN:ITEM", "SELECT MAX(Item) FROM TST_MDNOTAS"}},
                 {.list = "?Tareas",
                  .table = &TST_MDTAREAS,
                  .order = &MDT_PORCLAVE,
                  .parent = {{"MDT:ID_CAB", "MDC:ID"}},
                  .columns = {reference::lookup_column("MDT:CODIGO", {.key = &MDK_PORID, .key_field = "MDK:CODIGO", .picker = 7}),
                              reference::column("MDT:HECHA", ChildColumnDesc::Editor::Check)},
                  .hidden = {"MDT:ID_CAB"},
                  .insert = "?AgregarT",
                  .change = "?CambiarT",
                  .remove = "?BorrarT",
                  .make = [](reference::MasterDetailForm& f, const reference::ChildListDesc& d) {
                      // Puts a Tareas where the form would hold a plain ChildList. The conversion
                      // is written out so that the lambda returns a pointer to the base type.
                      return std::unique_ptr<reference::ChildList>(std::make_unique<Tareas>(f, d));
                  }}},
};

class Ficha : public reference::MasterDetailForm {
public:
    Ficha() : MasterDetailForm(kForm) {}
    // Runs the neighbour's action at the moment the button is pressed, with the form open and its
    // entries unsaved, then lets the form handle the event as usual. The test for an empty
    // function matters because calling an empty std::function throws.
    int TakeAccepted() override {
        if (field() == procedure_window().find("?Vecino")->number && seen.neighbour) seen.neighbour();
        return MasterDetailForm::TakeAccepted();
    }

protected:
    // The notify level makes the form give up before its window opens, and the benign one lets it
    // go on.
    int OpeningChecks() override { return seen.refuse_opening ? classlib::kLevelNotify : classlib::kLevelBenign; }
    void AfterCommit(int) override { ++seen.after_commit; }
};

// The procedure handed to scripted::run, which sets GlobalRequest just before calling it.
void Tst_Ficha() { core::run_window_procedure<Ficha>(); }

// Every test gets a new fixture, and with it a new database filled by SetUp, so a test may delete
// or change rows freely.
class MasterDetail : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override {
        scripted::quiet_parameters();
        seen = Seen{};
        // The highest numbers stored decide what the tests expect: header 8 makes 9 the next id,
        // and item 3, under the other header, makes 4 the next item. The note 'ajena' also shows
        // whether a save touches lines of a header it was not opened on.
        execute("INSERT INTO TST_MDCAB (ID, NOMBRE) VALUES (7, 'Siete'), (8, 'Ocho')");
        execute("INSERT INTO TST_MDNOTAS (ID_CAB, ITEM, TEXTO) VALUES (7, 1, 'uno'), (7, 2, 'dos'), (8, 3, 'ajena')");
        execute("INSERT INTO TST_MDTAREAS (ID_CAB, CODIGO, HECHA) VALUES (7, 'A', 0)");
        execute("INSERT INTO TST_MDCODIGOS (CODIGO, DESCRIPCION) VALUES ('A', 'Primera'), ('B', 'Segunda')");
    }
    // The record buffers and GlobalRequest are global and outlive the fixture, so they are emptied
    // for the next test. A table may have no buffer on this thread, hence the check.
    void TearDown() override {
        for (const datos::TableDef* t : datos::all_tables())
            if (datos::Record* b = t->thread_buffer()) b->clear();
        GlobalRequest = 0;
    }
    void execute(const std::string& sql) { db.connection().execute(sql); }
    // One string for the whole table, columns parted by a blank and rows by " | ", as in "7 1 uno
    // | 7 2 dos". The ORDER BY makes it fit for a direct comparison.
    std::string notes() { return rows_text("SELECT ID_CAB, ITEM, TEXTO FROM TST_MDNOTAS ORDER BY ID_CAB, ITEM"); }
    std::string tasks() { return rows_text("SELECT ID_CAB, CODIGO, HECHA FROM TST_MDTAREAS ORDER BY ID_CAB, CODIGO"); }
    // Puts a header in the MDC buffer, which is where the form finds the record to work on. The
    // buffer is cleared first so that only the key field is set for the fetch. A failed ASSERT
    // leaves this function but not the test that called it.
    static void fetch(int id) {
        MDC.clear();
        MDC.ID = id;
        ASSERT_EQ(Access_TST_MDCAB.Open(), 0);
        ASSERT_EQ(Access_TST_MDCAB.Fetch(MDC_PORID), 0);
        Access_TST_MDCAB.Close();
    }
    // The texts of the message boxes, in the order they were shown.
    static std::vector<std::string> messages(const scripted::Outcome& r) {
        std::vector<std::string> out;
        for (const core::Json& m : scripted::of_kind(r.events, "message")) out.push_back(m["text"].get<std::string>());
        return out;
    }
};

// Change the first note, remove the second, add two; the other header's note stays.
constexpr const char* kEditNotes =
    "select ?Notas 1\npress ?Cambiar\ntype ?EIP:1 \"uno bis\"\nkey Enter\n"
    "select ?Notas 2\npress ?Borrar\n"
    "press ?Agregar\ntype ?EIP:1 \"tres\"\nkey Enter\n"
    "press ?Agregar\ntype ?EIP:1 \"cuatro\"\nkey Enter\n";

// Goes through every kind of line edit in one save. Note 1 is rewritten, note 2 removed, and the
// two new ones become items 4 and 5 because item 3 belongs to header 8. In the tasks, pressing
// ?EIP:2 turns HECHA of code A from 0 to 1, and the unknown code X ends up as B through pick_code.
TEST_F(MasterDetail, AChangeWritesTheLinesAddedChangedAndRemovedWithTheHeader) {
    fetch(7);
    const auto r = run(ChangeRecord,
                       std::string(kEditNotes) +
                           "snapshot\n"
                           "select ?Tareas 1\npress ?CambiarT\npress ?EIP:2\nkey Enter\n"
                           "press ?AgregarT\ntype ?EIP:1 \"X\"\nkey Enter\n"   // no code X: the picker gives B
                           "type ?MDC:NOMBRE \"Siete bis\"\npress ?Aceptar\n",
                       Tst_Ficha);
    ASSERT_EQ(r.failure, "") << r.events.dump(1);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(scripted::column(scripted::of_kind(r.events, "snapshot").back(), 0, "?Notas"), "uno bis|tres|>cuatro")
        << "the list shows the lines as edited before anything is written";
    // New lines are numbered from the highest stored item, one apart.
    EXPECT_EQ(notes(), "7 1 uno bis | 7 4 tres | 7 5 cuatro | 8 3 ajena");
    EXPECT_EQ(tasks(), "7 A 1 | 7 B 0");
    EXPECT_EQ(rows_text("SELECT NOMBRE FROM TST_MDCAB WHERE ID = 7"), "Siete bis");
    EXPECT_EQ(seen.after_commit, 1);
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 2u) << "the saving window shows while the lines are written";
}

TEST_F(MasterDetail, ANewHeaderTakesItsIdInsideTheSaveAndItsLinesCarryIt) {
    // Another user stores header 9 while the form is open on the proposed id 9.
    seen.neighbour = [&] { execute("INSERT INTO TST_MDCAB (ID, NOMBRE) VALUES (9, 'Nueve')"); };
    MDC.clear();
    const auto r = run(InsertRecord,
                       "snapshot\ntype ?MDC:NOMBRE \"Diez\"\npress ?Agregar\ntype ?EIP:1 \"primera\"\nkey Enter\n"
                       "press ?Agregar\ntype ?EIP:1 \"segunda\"\nkey Enter\npress ?Vecino\npress ?Aceptar\n",
                       Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    // The id proposed on opening, 8 + 1, padded to the seven places of the picture @n-7.
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").front(), "?MDC:ID")["text"], "      9");
    // The save works the number out again and finds 9 stored, so the header gets 10. The lines
    // typed while the form showed 9 carry 10 as well.
    EXPECT_EQ(rows_text("SELECT ID, NOMBRE FROM TST_MDCAB WHERE ID > 8 ORDER BY ID"), "9 Nueve | 10 Diez");
    EXPECT_EQ(notes(), "7 1 uno | 7 2 dos | 8 3 ajena | 10 4 primera | 10 5 segunda");
}

// With no rows, MAX gives NULL, and the numbering must still begin at 1. Both tables are emptied
// because header and line are numbered separately, each from its own table.
TEST_F(MasterDetail, TheFirstHeaderAndLineEverStoredAreNumberedOne) {
    execute("DELETE FROM TST_MDCAB");
    execute("DELETE FROM TST_MDNOTAS");
    MDC.clear();
    const auto r = run(InsertRecord, "press ?Agregar\ntype ?EIP:1 \"a\"\nkey Enter\npress ?Aceptar\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(notes(), "1 1 a");
}

// Each write of the save refused in turn: nothing of the save stays, the form stays open with the
// error and the person's entries, and nothing of the after-commit runs.
TEST_F(MasterDetail, AFailureAtAnyWriteOfTheSaveLeavesNothingBehind) {
    struct Case {
        const char* write;
        const char* trigger;
    };
    // Each trigger text names the moment, the operation and the table to refuse. The script below
    // makes every one of these five writes, so each refusal is met in its round.
    const Case cases[] = {
        {"header", "BEFORE UPDATE ON TST_MDCAB"},
        {"removed line", "BEFORE DELETE ON TST_MDNOTAS"},
        {"changed line", "BEFORE UPDATE ON TST_MDNOTAS"},
        {"new line", "BEFORE INSERT ON TST_MDNOTAS"},
        {"line of the second list", "BEFORE INSERT ON TST_MDTAREAS"},
    };
    const std::string notes_before = notes(), tasks_before = tasks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        db.refuse_writes(c.trigger);
        // SetUp resets the counter once per test, not per round, so each round starts it from zero
        // here.
        seen.after_commit = 0;
        fetch(7);
        // ?Aceptar fails and leaves the form open, so the script can still take a snapshot of it.
        // It then has to leave by ?Cancelar and confirm that the changes are given up.
        const auto r = run(ChangeRecord,
                           std::string(kEditNotes) + "press ?AgregarT\ntype ?EIP:1 \"B\"\nkey Enter\n" +
                               "type ?MDC:NOMBRE \"Otro\"\npress ?Aceptar\nsnapshot\npress ?Cancelar\nanswer \"Sí\"\n",
                           Tst_Ficha);
        // Lifted before the first ASSERT, which could end the test, and before the next round sets
        // its own refusal.
        db.allow_writes();
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        // The error of the save and the question on cancelling. It is an ASSERT because the next
        // line reads the first message by index.
        ASSERT_EQ(messages(r).size(), 2u);
        EXPECT_NE(messages(r)[0].find("No se pudo grabar el registro."), std::string::npos) << messages(r)[0];
        EXPECT_EQ(scripted::column(scripted::of_kind(r.events, "snapshot").back(), 0, "?Notas"), "uno bis|tres|>cuatro")
            << "the lines stay as the person left them";
        EXPECT_EQ(notes(), notes_before);
        EXPECT_EQ(tasks(), tasks_before);
        EXPECT_EQ(rows_text("SELECT NOMBRE FROM TST_MDCAB WHERE ID = 7"), "Siete");
        EXPECT_EQ(seen.after_commit, 0);
        // A transaction left open would take in the writes of the next round.
        EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
    }
}

// The script edits only notes, yet the Save of the tasks list runs too and ends the transaction
// there. The note writes are undone by that ROLLBACK and the commit then fails. The form stays
// open as after a refused write, which is why the script goes on to cancel it.
TEST_F(MasterDetail, AFailedCommitIsAFailedSave) {
    seen.end_transaction_in_save = true;
    fetch(7);
    const auto r = run(ChangeRecord, std::string(kEditNotes) + "press ?Aceptar\npress ?Cancelar\nanswer \"Sí\"\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(seen.after_commit, 0) << "no follow-up after a commit that failed";
    EXPECT_EQ(notes(), "7 1 uno | 7 2 dos | 8 3 ajena");
    EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
}

// Three rounds on the same header: the person declines, the database refuses, and the delete goes
// through. The first two must leave all the rows in place, since the later rounds use them again.
TEST_F(MasterDetail, ADeleteTakesTheLinesWithTheHeaderAndLeavesNoTransactionOpen) {
    fetch(7);
    auto r = run(DeleteRecord, "answer \"No\"\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
    EXPECT_EQ(notes(), "7 1 uno | 7 2 dos | 8 3 ajena");

    // The refusal falls on a line of the second list. The header and its notes must still be there
    // afterwards, whichever of them had been deleted by then.
    db.refuse_writes("BEFORE DELETE ON TST_MDTAREAS");
    fetch(7);
    // The first answer confirms the delete and the second closes the box that the refused delete
    // brings up.
    r = run(DeleteRecord, "answer \"Sí\"\nanswer 1\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM TST_MDCAB WHERE ID = 7"), "1");
    EXPECT_EQ(notes(), "7 1 uno | 7 2 dos | 8 3 ajena");
    // Without this the third round would be refused as well.
    db.allow_writes();

    fetch(7);
    r = run(DeleteRecord, "answer \"Sí\"\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
    EXPECT_EQ(rows_text("SELECT ID FROM TST_MDCAB"), "8");
    EXPECT_EQ(notes(), "8 3 ajena");
    EXPECT_EQ(tasks(), "");
}

// What counts is whether the contents differ, not whether something was edited: the last case
// opens note 1, types the same "uno" again and is not asked.
TEST_F(MasterDetail, CancellingAsksOnlyWhenTheHeaderOrALineChanged) {
    struct Case {
        const char* name;
        const char* edits;
        bool asks;
    };
    const Case cases[] = {
        {"nothing changed", "", false},
        {"a line changed", "select ?Notas 1\npress ?Cambiar\ntype ?EIP:1 \"otra\"\nkey Enter\n", true},
        {"a line removed", "select ?Notas 2\npress ?Borrar\n", true},
        {"the header changed", "type ?MDC:NOMBRE \"Otro\"\n", true},
        {"a line edited back to what it was", "select ?Notas 1\npress ?Cambiar\ntype ?EIP:1 \"uno\"\nkey Enter\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fetch(7);
        // The first question is answered by staying, and the snapshot and second ?Cancelar need a
        // form that is still open. The second question is answered by leaving. That makes two
        // messages when the form asks and none when it doesn't.
        const std::string answer = c.asks ? "answer \"Cancelar\"\nsnapshot\npress ?Cancelar\nanswer \"Sí\"\n" : "";
        const auto r = run(ChangeRecord, std::string(c.edits) + "press ?Cancelar\n" + answer, Tst_Ficha);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(messages(r).size(), c.asks ? 2u : 0u);
        EXPECT_EQ(notes(), "7 1 uno | 7 2 dos | 8 3 ajena");
    }
}

// The Insert and Delete keys are tried as well as the button, since a disabled button alone
// wouldn't show that the list ignores its keys.
TEST_F(MasterDetail, AViewShowsTheLinesAndChangesNothing) {
    fetch(7);
    const auto r = run(ViewRecord, "snapshot\nselect ?Notas 1\nkey Insert\nkey Delete\npress ?Aceptar\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    const core::Json shot = scripted::of_kind(r.events, "snapshot").front();
    EXPECT_EQ(scripted::column(shot, 0, "?Notas"), ">uno|dos");
    EXPECT_EQ(scripted::control(shot, "?Agregar")["disabled"], true);
    // control() gives null JSON for a label that the snapshot lacks, so this says that no line
    // editor is present.
    EXPECT_TRUE(scripted::control(shot, "?EIP:1").is_null());
    EXPECT_EQ(notes(), "7 1 uno | 7 2 dos | 8 3 ajena");
    EXPECT_EQ(seen.after_commit, 0);
}

// The script is empty because no window is there to take a step, and the run must still end
// without a failure.
TEST_F(MasterDetail, ARefusedOpeningCheckClosesTheFormBeforeItShows) {
    seen.refuse_opening = true;
    fetch(7);
    const auto r = run(ChangeRecord, "", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_TRUE(scripted::of_kind(r.events, "open").empty());
}

// The value is saved on header 7 and called back on header 8, after its name has been blanked. The
// history therefore belongs to the field and outlives the form, whichever record is open.
TEST_F(MasterDetail, TheHistoryKeyGivesBackTheLastSavedValue) {
    fetch(7);
    auto r = run(ChangeRecord, "type ?MDC:NOMBRE \"Guardado\"\npress ?Aceptar\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    fetch(8);
    r = run(ChangeRecord, "type ?MDC:NOMBRE \"\"\nkey Ctrl+0xDE\npress ?Aceptar\n", Tst_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows_text("SELECT NOMBRE FROM TST_MDCAB WHERE ID = 8"), "Guardado");
}

}  // namespace
