/*
 * Runs tag browses over a small zone table with scripted user actions, then compares the drawn
 * marks, the highlight, the messages and the marks left in the store. The five tests on
 * Tab_Zonas_ElegirConTag work with memory set 260, which the fixture empties before and after a
 * test because marks outlive the window that made them. The last two tests run browses described
 * here: one keeps set 120 in a table and hands back an IN list, the other hands back the order of
 * the current tab.
 */
#include "reference/pickers/zones.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

class ZoneTags : public PickersTest {
protected:
    // Sur is inserted before Quebrada, yet the expected rows end in Q'1 and S, and NE comes before
    // N: the picker opens in order of description, not of code or insertion. The quote in Q'1 is
    // there for the IN list test.
    void SetUp() override {
        PickersTest::SetUp();
        NEWTAG_POSM(260);
        insert("TAB_ZONAS", {"ID_ZONA", "DESCRIPCION"},
               {{"C", "Centro"}, {"E", "Este"}, {"NE", "Noreste"}, {"N", "Norte"}, {"O", "Oeste"}, {"S", "Sur"},
                {"Q'1", "Quebrada"}});
    }
    void TearDown() override {
        NEWTAG_POSM(260);
        PickersTest::TearDown();
    }
    static std::string marks() {
        std::string out;
        // An empty code ends the walk, so an empty set gives "". With C and S marked the result is
        // "C,S".
        for (std::string k = FSTTAG_POSM(260); !k.empty(); k = NXTTAG_POSM(260)) out += (out.empty() ? "" : ",") + k;
        return out;
    }
    // The mark column and the code of every row, "*C|E|>NE": the highlighted row marked ">".
    static Shots rows(const Outcome& r) {
        Shots out;
        for (const Json& s : of_kind(r.events, "snapshot")) {
            const Json& l = control(s, "?List");
            std::string text;
            // "selected" counts from 1 and i from 0, so selected 3 puts ">" before the row at i =
            // 2. The ">" comes before the mark, hence ">*NE" for a row that is both highlighted
            // and marked.
            for (std::size_t i = 0; i < l["rows"].size(); ++i)
                text += std::string(i ? "|" : "") + (l["selected"] == i + 1 ? ">" : "") + l["rows"][i][0].get<std::string>() +
                        l["rows"][i][1].get<std::string>();
            out.push_back(text);
        }
        return out;
    }
};

// ?TagOne on row 3 marks NE and moves to N. The click on row 3, column 1 takes the mark off again
// and leaves the highlight there; column 2 of row 2 only highlights E. ?FlipOne then marks E and
// moves on to NE.
TEST_F(ZoneTags, MarkingOneRowMovesOnAndAClickOnTheMarkColumnStays) {
    Outcome r = run(Tab_Zonas_ElegirConTag, SelectRecord,
                    "select ?List 3\npress ?TagOne\nsnapshot\nclick ?List 3 1\nsnapshot\nclick ?List 2 2\nsnapshot\n"
                    "press ?FlipOne\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows(r), (Shots{"C|E|*NE|>N|O|Q'1|S", "C|E|>NE|N|O|Q'1|S", "C|>E|NE|N|O|Q'1|S", "C|*E|>NE|N|O|Q'1|S"}))
        << "a click elsewhere in the row only moves the highlight";
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(marks(), "E") << "Cancelar keeps the marks";
}

// "No" leaves Noreste and Norte, so ?TagAll marks just those two, and they stay marked once the
// search is emptied. ?FlipAll then turns over all seven rows: NE and N lose their marks and the
// other five gain one.
TEST_F(ZoneTags, MarkAllTakesTheSearchAndUnmarkAllEmptiesTheWholeSet) {
    Outcome r = run(Tab_Zonas_ElegirConTag, SelectRecord,
                    "type ?TZON:DESCRIPCION \"No\"\npress ?TagAll\nsnapshot\ntype ?TZON:DESCRIPCION \"\"\nsnapshot\n"
                    "press ?FlipAll\nsnapshot\npress ?UntagAll\nsnapshot\npress ?Continuar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows(r), (Shots{">*NE|*N", ">C|E|*NE|*N|O|Q'1|S", ">*C|*E|NE|N|*O|*Q'1|*S", ">C|E|NE|N|O|Q'1|S"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(marks(), "");
}

// The three runs build on each other. "No" keeps C and S, and cancelling leaves them in the store,
// so the second run asks again. "Yes" empties the set, which is why the third run has no question
// to answer.
TEST_F(ZoneTags, MarksOfAnEarlierCallAreClearedOnlyOnYes) {
    SETTAG_POSM(260, "S");
    SETTAG_POSM(260, "C");
    Outcome no = run(Tab_Zonas_ElegirConTag, SelectRecord, "answer \"No\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(no.failure, "");
    EXPECT_EQ(messages(no), Shots{"¿Limpiar la seleccioón anterior?"});
    EXPECT_EQ(rows(no), Shots{">*C|E|NE|N|O|Q'1|*S"});
    Outcome yes = run(Tab_Zonas_ElegirConTag, SelectRecord, "answer \"Yes\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(yes.failure, "");
    EXPECT_EQ(rows(yes), Shots{">C|E|NE|N|O|Q'1|S"});
    EXPECT_EQ(marks(), "");
    Outcome empty = run(Tab_Zonas_ElegirConTag, SelectRecord, "press ?Cancelar");
    EXPECT_EQ(messages(empty), Shots{}) << "an empty set asks nothing";
}

// From C the jumps land on NE and then S. The third finds no further mark, beeps and leaves the
// highlight on S, so ?PrevTag starts from there and returns to NE.
TEST_F(ZoneTags, JumpsGoToTheNextOrPreviousMarkedRowAndBeepAtTheEnd) {
    SETTAG_POSM(260, "NE");
    SETTAG_POSM(260, "S");
    Outcome r = run(Tab_Zonas_ElegirConTag, SelectRecord,
                    "answer \"No\"\npress ?NextTag\nsnapshot\npress ?NextTag\nsnapshot\npress ?NextTag\nsnapshot\n"
                    "press ?PrevTag\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rows(r), (Shots{"C|E|>*NE|N|O|Q'1|*S", "C|E|*NE|N|O|Q'1|>*S", "C|E|*NE|N|O|Q'1|>*S", "C|E|>*NE|N|O|Q'1|*S"}));
    EXPECT_EQ(of_kind(r.events, "beep").size(), 1u) << "no marked row after the last one";
}

// No zone matches "Zzz", so there is no row for the tag buttons to act on. Continuar still
// completes, since this picker accepts an empty set.
TEST_F(ZoneTags, AnEmptyListDisablesTheTagButtonsButNotContinuar) {
    Outcome r = run(Tab_Zonas_ElegirConTag, SelectRecord, "type ?TZON:DESCRIPCION \"Zzz\"\nsnapshot\npress ?Continuar");
    ASSERT_EQ(r.failure, "");
    const Json shot = of_kind(r.events, "snapshot").at(0);
    for (const char* button : {"?TagOne", "?UntagOne", "?FlipOne", "?PrevTag", "?TagAll", "?UntagAll", "?FlipAll", "?NextTag"})
        EXPECT_TRUE(control(shot, button)["disabled"].get<bool>()) << button;
    EXPECT_FALSE(control(shot, "?Continuar")["disabled"].get<bool>());
    EXPECT_EQ(GlobalResponse, RequestCompleted);
}

// The family's options on the zones: a table store, a mark needed to go on, a message when no
// marked row lies further, and an IN list handed back.
const reference::TagBrowseDesc kZonasEnTabla{
    .browse = {
        .procedure = "Tst_Zonas:ElegirConTagFile",
        .window = &resources::P123_QUICKWINDOW,
        .table = &TAB_ZONAS,
        .columns = {"TZON:ID_ZONA", "TZON:DESCRIPCION"},
        .tabs = {reference::tab("&1) Por Descripción").key(TZON_PORDESCRIP).filter_locator("TZON:DESCRIPCION")},
        .select = {},
    },
    .store = datos::TagStore::FilePos,
    .set = 120,
    .key = "TZON:ID_ZONA",
    .none_further = "No hay más registros marcados !",
    .needs_mark = "Debe marcar por lo menos un tipo de comprobante !",
    .hand_back = reference::TagHandBack::InListFiltro,
};

// run() is handed a procedure without arguments, so the description is wrapped in one.
void Tst_Zonas_ElegirConTagFile() { reference::run_tag_browse(kZonasEnTabla); }

TEST_F(ZoneTags, ATableSetIsMarkedInOneTransactionAndHandedBackAsAnInList) {
    // The fixture's own clearing covers memory set 260, not this table set. It is emptied at the
    // start as well as at the end because a failed ASSERT leaves the test early.
    NEWTAGPOS_(120);
    // Each mark of the run is written inside the run's transaction, never committed alone.
    int marks_written = 0, outside_a_transaction = 0;
    // Counts only statements that begin with INSERT and name the tag table; the depth is read
    // while the statement is being reported, so 0 means that it ran on its own.
    const int listener = db::add_statement_listener([&](const db::LoggedStatement& s) {
        if (s.sql.find("TAGFILEPOS_") == std::string::npos || s.sql.rfind("INSERT", 0) != 0) return;
        ++marks_written;
        if (db::thread_connection().transaction_depth() == 0) ++outside_a_transaction;
    });
    // The first Continuar is refused for want of a mark, and ?NextTag finds none. ?TagAll under
    // the search "Q" then marks Q'1 within a transaction, and the click on row 1's mark column
    // adds C by itself, which makes two marks and a second Continuar that completes.
    Outcome r = run(Tst_Zonas_ElegirConTagFile, SelectRecord,
                    "press ?Continuar\npress ?NextTag\ntype ?TZON:DESCRIPCION \"Q\"\npress ?TagAll\n"
                    "type ?TZON:DESCRIPCION \"\"\nselect ?List 1\nclick ?List 1 1\npress ?Continuar");
    // The listener holds references to the local counters, so it is removed before the first
    // ASSERT, which could return from the test.
    db::remove_statement_listener(listener);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Debe marcar por lo menos un tipo de comprobante !", "No hay más registros marcados !"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(CNTTAGPOS_(120), 2);
    EXPECT_GE(marks_written, 1);
    EXPECT_EQ(outside_a_transaction, 1) << "only the single mark of the click";
    EXPECT_EQ(GLO.FILTRO.get(), "('C','Q''1')") << "a quote in a code is doubled";
    EXPECT_EQ(CNTTAG_POSM(120), 0) << "the memory store never sees the table's marks";
    NEWTAGPOS_(120);
}

// Members that let the caller process every row when nothing is marked hand back the list's order.
const reference::TagBrowseDesc kZonasConOrden{
    .browse = {
        .procedure = "Tst_Zonas:ElegirConOrden",
        .window = &resources::P123_QUICKWINDOW,
        .table = &TAB_ZONAS,
        .columns = {"TZON:ID_ZONA", "TZON:DESCRIPCION"},
        .tabs = {reference::tab("Por Descripción").key(TZON_PORDESCRIP), reference::tab("Por Código").key(TZON_PORZONA)},
        .select = {},
    },
    .store = datos::TagStore::Posm,
    .set = 121,
    .key = "TZON:ID_ZONA",
    .hand_back = reference::TagHandBack::Order,
};

void Tst_Zonas_ElegirConOrden() { reference::run_tag_browse(kZonasConOrden); }

TEST_F(ZoneTags, TheOrderOfTheTabInUseIsHandedBackEvenWithNothingMarked) {
    // Blanked first, so that a value left from before can't satisfy the check below.
    GLO.ORDEN = "";
    Outcome r = run(Tst_Zonas_ElegirConOrden, SelectRecord, "tab ?CurrentTab 2\npress ?Continuar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GLO.ORDEN.get(), "+TZON:ID_ZONA") << "tab 2 shows the first order, by code";
    EXPECT_EQ(CNTTAG_POSM(121), 0);
}

}  // namespace
