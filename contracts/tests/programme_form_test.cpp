/*
 * Runs the programme form Contratos_Horarios_Asignar from scripts and compares the programme and
 * line tables, read back as text, with what each save, cancel, delete or view should leave. New
 * programmes start from a cleared CONPP buffer, while existing ones are first fetched into it,
 * since the form works on the caller's record. Lines are edited in a list inside the form and
 * reach the table only when the programme is saved. A listener that makes the nth matching
 * statement fail checks that a save or delete is stored whole or not at all.
 */
#include "contracts/programme_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "contracts/tests/contracts_fixture.h"
#include "core/tests/rows_text.h"
#include "outside/datos/tables/contracts.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace {

using scripted::Outcome;

// Contract 5 holds programme 3 (product A, item 1) with lines 1 to 3; products A and B exist,
// technician V1 and month section 2.
class ProgrammeForm : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION_DETALLADA", "ACTIVO", "VENDIBLE"},
               {{"A", "Pileta libre", "1", "1"}, {"B", "Gimnasio", "1", "1"}});
        insert("VENDEDORES", {"ID_VENDEDOR", "DESCRIPCION"}, {{"V1", "Laura Técnica"}});
        insert("TAB_MES_TRAMOS", {"ID_MES_TRAMO", "DESCRIPCION"}, {{"2", "Segunda quincena"}});
        insert("Contratos_Prod_Programas", {"ID_CPP", "ID_CONTRATO", "ID_PRODUCTO", "ITEM", "TIPO"},
               {{"3", "5", "A", "1", "S"}});
        // The three lines differ by note, so a renumbered line can still be recognised, and by
        // technician: V1 exists, ZZ has no row and the last is blank.
        insert("Contratos_Prod_Programas_Hor", {"ID_CPP", "ITEM", "LUNES", "ID_VENDEDOR", "NOTA"},
               {{"3", "1", "1", "V1", "a"}, {"3", "2", "1", "ZZ", "b"}, {"3", "3", "1", "", "c"}});
    }
    void TearDown() override {
        if (failing_) db::remove_statement_listener(failing_);
        ContractsTest::TearDown();
    }
    static Outcome add(std::int32_t contract, const std::string& script) {
        CONPP.clear();
        return run(InsertRecord, script, [contract] { Contratos_Horarios_Asignar(contract); });
    }
    // The caller's programme, fetched into its buffer.
    static Outcome on_programme(std::uint8_t request, int programme, const std::string& script) {
        CONPP.clear();
        CONPP.ID_CPP = programme;
        EXPECT_EQ(Access_Contratos_Prod_Programas.Open(), 0);
        EXPECT_EQ(Access_Contratos_Prod_Programas.TryFetch(CONPP_PORID), 0);
        Access_Contratos_Prod_Programas.Close();
        return run(request, script, [] { Contratos_Horarios_Asignar(5); });
    }
    static std::string programmes() {
        return rows_text("SELECT ID_CPP, ID_CONTRATO, ID_PRODUCTO, ITEM FROM Contratos_Prod_Programas ORDER BY ID_CPP");
    }
    static std::string lines() {
        return rows_text("SELECT ID_CPP, ITEM, LUNES, MARTES, NOTA FROM Contratos_Prod_Programas_Hor ORDER BY ID_CPP, ITEM");
    }
    // The nth statement (from 1) that holds the text fails.
    void fail_at(const std::string& text, int nth) {
        failing_ = db::add_statement_listener([text, nth, seen = 0](const db::LoggedStatement& s) mutable {
            if (s.sql.find(text) == std::string::npos || ++seen != nth) return;
            throw db::Error("injected failure: " + text);
        });
    }
    int failing_ = 0;
};

// A line added through the row form: Monday or Tuesday and its note.
std::string add_line(const std::string& day, const std::string& note) {
    // ?BUTTON5 opens the row form and ?Aceptar puts the line in the list of the programme form;
    // nothing is stored until that form's ?OK.
    return "press ?BUTTON5\npress ?CPH:" + day + "\ntype ?CPH:NOTA \"" + note + "\"\npress ?Aceptar\n";
}

constexpr const char* kStored = "3 1 1 0 a | 3 2 1 0 b | 3 3 1 0 c";

TEST_F(ProgrammeForm, ANewProgrammeTakesTheNextIdAndItemOfItsContractAndProductWithItsLines) {
    // The cases build on each other and their order matters. The id grows over the whole table, 4
    // to 7, while the item is counted within one contract and product: the second programme of B
    // in contract 5 gets 2 only because the case before stored 1.
    const struct {
        std::int32_t contract;
        const char* product;
        const char* programme;   // the row written
    } cases[] = {
        {5, "A", "4 5 A 2"},   // contract 5 already holds item 1 of A
        {5, "B", "5 5 B 1"},
        {5, "B", "6 5 B 2"},
        {6, "A", "7 6 A 1"},   // the same product in another contract starts again
    };
    std::string expected = "3 5 A 1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programme);
        Outcome r = add(c.contract, std::string("type ?CONPP:ID_PRODUCTO \"") + c.product + "\"\n" + add_line("LUNES", "uno") +
                                        add_line("MARTES", "dos") + "press ?OK\n");
        ASSERT_EQ(r.failure, "");
        EXPECT_TRUE(messages(r).empty()) << messages(r)[0];
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        expected += std::string(" | ") + c.programme;
        EXPECT_EQ(programmes(), expected);
    }
    EXPECT_EQ(rows_text("SELECT ITEM, LUNES, MARTES, NOTA FROM Contratos_Prod_Programas_Hor WHERE ID_CPP = 7 ORDER BY ITEM"),
              "1 1 0 uno | 2 0 1 dos");
    // Lines are typed before the programme is stored, so none may end up under an id of 0.
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Contratos_Prod_Programas_Hor WHERE ID_CPP = 0"), "0");
}

TEST_F(ProgrammeForm, SavingRenumbersTheLinesInListOrder) {
    // The first line removed, the third changed, a fourth added.
    Outcome r = on_programme(ChangeRecord, 3,
                             "snapshot\nselect ?CHILDLIST 1\npress ?DELETECHILDBUTTON\nselect ?CHILDLIST 2\npress ?BUTTON6\n"
                             "press ?CPH:MARTES\npress ?Aceptar\n" +
                                 add_line("MARTES", "d") + "press ?OK\n");
    // Notes a, b, c become b, c once the first is deleted, so "select ?CHILDLIST 2" means c.
    // Tuesday is added to its Monday, giving 1 1, then d joins, and the save numbers the three
    // from 1 without a gap.
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty()) << messages(r)[0];
    EXPECT_EQ(lines(), "3 1 1 0 b | 3 2 1 1 c | 3 3 0 1 d");
    // A technician with no row shows no description; a known one shows its own.
    EXPECT_EQ(listed(r, 1, "?CHILDLIST"), (Shots{">Laura Técnica||"}));
}

TEST_F(ProgrammeForm, CancelledFormsWriteNoLineAndLeaveTheListAsItWas) {
    // The row form cancelled untouched, then a line taken and the programme abandoned.
    Outcome r = add(5, "type ?CONPP:ID_PRODUCTO \"B\"\npress ?BUTTON5\npress ?Cancelar\nsnapshot\n" +
                           add_line("LUNES", "huérfana") + "snapshot\npress ?CANCEL\nanswer \"Sí\"\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    // The first snapshot is empty because ?Cancelar in the row form must not leave a blank line
    // behind; the second shows the accepted line, which exists only in the list at that point.
    EXPECT_EQ(listed(r, 13, "?CHILDLIST"), (Shots{"", ">huérfana"}));
    EXPECT_EQ(programmes(), "3 5 A 1");
    EXPECT_EQ(lines(), kStored) << "the line of a programme never saved is never stored";
    // "Cambiar" with no line does nothing.
    Outcome none = add(5, "press ?BUTTON6\nsnapshot\npress ?CANCEL\n");
    ASSERT_EQ(none.failure, "");
    EXPECT_EQ(scripted::of_kind(none.events, "snapshot").size(), 1u);
}

// Each write of a save fails in turn: nothing of that save stays, the failure is told and the
// form stays open with what was typed.
TEST_F(ProgrammeForm, AFailureAtEachWriteOfTheSaveLeavesEveryTableAsItWas) {
    // The last insert of each request is among the cases: a new programme has two lines, and the
    // changed one keeps b and c and gains z, which makes three. Failing there shows that
    // everything written before it is undone too.
    const struct {
        std::uint8_t request;
        const char* statement;
        int nth;
    } cases[] = {
        {InsertRecord, "SELECT MAX(Id_Cpp)", 2},   // the first proposes the id as the form opens
        {InsertRecord, "SELECT MAX(Item) FROM Contratos_Prod_Programas ", 1},
        {InsertRecord, "INSERT INTO Contratos_Prod_Programas (", 1},
        {InsertRecord, "INSERT INTO Contratos_Prod_Programas_Hor", 1},
        {InsertRecord, "INSERT INTO Contratos_Prod_Programas_Hor", 2},
        {ChangeRecord, "UPDATE Contratos_Prod_Programas ", 1},
        {ChangeRecord, "DELETE FROM Contratos_Prod_Programas_Hor", 1},
        {ChangeRecord, "DELETE FROM Contratos_Prod_Programas_Hor", 2},
        {ChangeRecord, "INSERT INTO Contratos_Prod_Programas_Hor", 1},
        {ChangeRecord, "INSERT INTO Contratos_Prod_Programas_Hor", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.statement) + " #" + std::to_string(c.nth));
        fail_at(c.statement, c.nth);
        const std::string edit = c.request == InsertRecord
                                     ? "type ?CONPP:ID_PRODUCTO \"B\"\n" + add_line("LUNES", "x") + add_line("MARTES", "y")
                                     : "type ?CONPP:DURACION \"45\"\nselect ?CHILDLIST 1\npress ?DELETECHILDBUTTON\n" +
                                           add_line("MARTES", "z");
        // After a failed save the typed data is still there, so leaving takes ?CANCEL and a "Sí".
        // The snapshot can be taken only while the form is open.
        const std::string script = edit + "press ?OK\nsnapshot\npress ?CANCEL\nanswer \"Sí\"\n";
        Outcome r = c.request == InsertRecord ? add(5, script) : on_programme(ChangeRecord, 3, script);
        // Removed before the tables are read back and before the next case registers its own,
        // which would overwrite the id; zero keeps TearDown from removing it again.
        db::remove_statement_listener(failing_);
        failing_ = 0;
        ASSERT_EQ(r.failure, "");
        ASSERT_FALSE(messages(r).empty());
        EXPECT_EQ(messages(r)[0].rfind("No se pudo grabar el registro.|", 0), 0u) << messages(r)[0];
        EXPECT_EQ(scripted::of_kind(r.events, "snapshot").size(), 1u) << "the form stayed open";
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(programmes(), "3 5 A 1");
        // The change typed 45, so a 0 shows that the update of the programme itself was undone
        // when a later write of a line failed.
        EXPECT_EQ(rows_text("SELECT DURACION FROM Contratos_Prod_Programas WHERE ID_CPP = 3"), "0");
        EXPECT_EQ(lines(), kStored);
    }
}

TEST_F(ProgrammeForm, ADeleteTakesTheLinesAndAFailedOneIsRolledBack) {
    // The second delete of a line fails, when one line is already gone and has to come back.
    fail_at("DELETE FROM Contratos_Prod_Programas_Hor", 2);
    Outcome failed = on_programme(DeleteRecord, 3, "answer \"Sí\"\n");
    db::remove_statement_listener(failing_);
    failing_ = 0;
    ASSERT_EQ(failed.failure, "");
    // The confirmation question counts as a message too, so the failure is the second one.
    ASSERT_EQ(messages(failed).size(), 2u);
    EXPECT_EQ(messages(failed)[1].rfind("No se pudo borrar el registro.|", 0), 0u) << messages(failed)[1];
    EXPECT_NE(GlobalResponse, RequestCompleted);
    EXPECT_EQ(programmes(), "3 5 A 1");
    EXPECT_EQ(lines(), kStored);
    // A transaction left open would swallow the retry below, whose deletes would then wait for an
    // outer commit.
    EXPECT_FALSE(db::thread_connection().transaction_depth() != 0) << "nothing is left open";
    Outcome r = on_programme(DeleteRecord, 3, "answer \"Sí\"\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(programmes(), "");
    EXPECT_EQ(lines(), "");
}

TEST_F(ProgrammeForm, AViewShowsTheProgrammeAndItsLinesAndChangesNothing) {
    Outcome r = on_programme(ViewRecord, 3, "snapshot\npress ?CANCEL\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 13, "?CHILDLIST"), (Shots{">a|b|c"}));
    const core::Json shot = last_snapshot(r);
    for (const core::Json& c : shot["controls"]) {
        const std::string label = c["label"];
        if (label == "?BUTTON5" || label == "?BUTTON6" || label == "?DELETECHILDBUTTON") {
            // A control without the key reads as enabled, so the check fails with the label
            // instead of throwing.
            EXPECT_TRUE(c.value("disabled", false)) << label;
        }
        if (label == "?PRO:DESCRIPCION_DETALLADA") {
            // The programme stores only product A; the description has to be looked up in
            // Productos, in a view as well.
            EXPECT_EQ(rt::clip(c["text"].get<std::string>()), "Pileta libre");
        }
    }
    EXPECT_EQ(lines(), kStored);
}

}  // namespace
