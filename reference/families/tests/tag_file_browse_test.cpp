/*
 * Runs a marking browse over TAB_ZONAS from scripts and checks that its marks are rows of
 * TAGFILEPOS_, kept apart from the in-memory set. The fixture supplies a temporary database with
 * five zones and empties both sets before a test. A test may seed marks directly, then runs a
 * description and compares the recorded events with the table rows and globals left behind. The
 * memory description exists to derive the table one through table_twin and to be refused when run
 * itself.
 */
#include "reference/families/tag_file_browse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/startup/startup.h"
#include "outside/classlib/ini_class.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "reference/families/tests/scripted_run.h"
#include "reference/pickers/zones.h"
#include "testing/temp_db.h"

namespace {

using core::Json;
using scripted::column;
using scripted::of_kind;
using scripted::Outcome;
using Shots = std::vector<std::string>;

// Both stores use this one number, so a mark put in one would show up in the other if the two were
// ever mixed.
constexpr std::int32_t kSet = 265;

// A memory multi-select of zones and its table twin, the way members are made.
const rt::Lazy<reference::TagBrowseDesc> kEnMemoria([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Tst_Zonas:ElegirConTag",
        .window = &resources::P123_QUICKWINDOW,
        .table = &TAB_ZONAS,
        .columns = {"TZON:ID_ZONA", "TZON:DESCRIPCION"},
        .tabs = {
            reference::tab("&1) Por Descripción").key(TZON_PORDESCRIP).filter_locator("TZON:DESCRIPCION"),
            reference::tab("&2) (*)").key(TZON_PORDESCRIP).filter_locator("TZON:DESCRIPCION").contains(),
            reference::tab("&3) Por Código").key(TZON_PORZONA).filter_locator("TZON:ID_ZONA"),
        },
        .select = {},
    },
    .store = datos::TagStore::Posm,
    .set = kSet,
    .key = "TZON:ID_ZONA",
    .clear_question = "¿Limpiar la selección anterior?",
    .needs_mark = "Debe marcar por lo menos una zona !",
    .hand_back = reference::TagHandBack::InListFiltro,
}; });

const rt::Lazy<reference::TagBrowseDesc> kEnTabla(
    [] { return reference::table_twin(kEnMemoria, "Tst_Zonas:ElegirConTagFile"); });

class TagFileBrowseTest : public ::testing::Test {
protected:
    // Declared before ini, so it is destroyed after it; the settings file lives in this database's
    // directory.
    TempDb db{datos::create_schema};
    classlib::INIClass ini;
    classlib::INIClass* previous_ini = nullptr;

    void SetUp() override {
        scripted::quiet_parameters();
        previous_ini = INIMgr.get();
        ini.Init((std::filesystem::path(db.dir()) / "Ventanas.cfg").string());
        INIMgr.set(&ini);
        // Written in description order, the order of the first two tabs. That is why snapshots
        // read C|E|NE|N|O: "Noreste" sorts before "Norte", although the code N sorts before NE.
        const char* zonas[][2] = {{"C", "Centro"}, {"E", "Este"}, {"NE", "Noreste"}, {"N", "Norte"}, {"O", "Oeste"}};
        for (const auto& z : zonas)
            db.connection().execute("INSERT INTO TAB_ZONAS (ID_ZONA, DESCRIPCION) VALUES (?, ?)", {z[0], z[1]});
        NEWTAG_POSM(kSet);
        NEWTAGPOS_(kSet);
    }
    void TearDown() override {
        NEWTAG_POSM(kSet);
        NEWTAGPOS_(kSet);
        // Put back before Kill, so INIMgr never points at a closed object that dies with the
        // fixture.
        INIMgr.set(previous_ini);
        ini.Kill();
        TAB_ZONAS.buffer().clear();
        GlobalRequest = 0;
    }

    static Outcome run(const reference::TagBrowseDesc& desc, std::string_view script) {
        return scripted::run(SelectRecord, script, [&] { reference::run_tag_file_browse(desc); });
    }
    // Gives one string per snapshot: the mark cells, a space, then the zone codes, with ">" on the
    // selected row. In "*||>*|| C|E|>NE|N|O" rows 1 and 3 are marked and row 3 is selected.
    static Shots marks_shown(const Outcome& r) {
        Shots out;
        for (const Json& s : of_kind(r.events, "snapshot")) out.push_back(column(s, 0) + " " + column(s, 1));
        return out;
    }
    static Shots messages(const Outcome& r) {
        Shots out;
        for (const Json& m : of_kind(r.events, "message")) out.push_back(m["text"].get<std::string>());
        return out;
    }
    // The set's rows in the tag table, "key=text|…".
    std::string table_rows() {
        std::string out;
        // Sorted by key, so the expected text doesn't depend on the order in which the marks were
        // made.
        auto cursor = db.connection().query("SELECT CLAVE, TEXTO FROM TAGFILEPOS_ WHERE NRO_TAG = ? ORDER BY CLAVE",
                                            {std::int64_t{kSet}});
        while (cursor->next())
            out += (out.empty() ? "" : "|") + std::string(rt::clip(cursor->column(0).text())) + "=" +
                   std::string(rt::clip(cursor->column(1).text()));
        return out;
    }
};

TEST_F(TagFileBrowseTest, MarksAreRowsOfTheTagTableWithTheirTextAndTheMemorySetNeverSeesThem) {
    SETTAG_POSM(kSet, "N");   // the memory twin's mark
    // ?TagOne marks C on row 1, and the click on the mark column of row 3 marks NE, so the filter
    // becomes ('C','NE').
    Outcome r = run(kEnTabla, "select ?List 1\npress ?TagOne\nclick ?List 3 1\nsnapshot\npress ?Continuar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(marks_shown(r), Shots{"*||>*|| C|E|>NE|N|O"}) << "Norte's memory mark is not shown";
    EXPECT_EQ(table_rows(), "C=C|NE=NE");
    EXPECT_EQ(GLO.FILTRO.get(), "('C','NE')");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(CNTTAG_POSM(kSet), 1) << "the memory set is untouched";
    EXPECT_FALSE(TAGFILEPOS_.relate().opened()) << "the tag table closes with the window";
}

TEST_F(TagFileBrowseTest, MarksOfAnEarlierRunAreAskedAboutAndKeptOnNo) {
    SETTAGPOS_(kSet, "O", "O");
    Outcome no = run(kEnTabla, "answer \"No\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(no.failure, "");
    EXPECT_EQ(messages(no), Shots{"¿Limpiar la selección anterior?"});
    EXPECT_EQ(marks_shown(no), Shots{">||||* >C|E|NE|N|O"});
    EXPECT_EQ(table_rows(), "O=O") << "Cancelar keeps the marks";
    // After "Yes" nothing is marked, so ?Continuar only brings the needs_mark message and the
    // window stays open for ?Cancelar.
    Outcome yes = run(kEnTabla, "answer \"Yes\"\nsnapshot\npress ?Continuar\npress ?Cancelar");
    ASSERT_EQ(yes.failure, "");
    EXPECT_EQ(marks_shown(yes), Shots{">|||| >C|E|NE|N|O"}) << "emptied before the list fills";
    // The extra parentheses stop the macro from splitting the braced list at its comma.
    EXPECT_EQ(messages(yes), (Shots{"¿Limpiar la selección anterior?", "Debe marcar por lo menos una zona !"}));
    EXPECT_EQ(table_rows(), "");
}

TEST_F(TagFileBrowseTest, MarkAllIsOneTransactionOverTheListedRowsAndUnmarkAllEmptiesTheWholeSet) {
    SETTAGPOS_(kSet, "C", "C");
    int marks_written = 0, outside_a_transaction = 0;
    const int listener = db::add_statement_listener([&](const db::LoggedStatement& s) {
        // Counts only statements that begin with INSERT and name the tag table; rfind with
        // position 0 is a prefix test.
        if (s.sql.find("TAGFILEPOS_") == std::string::npos || s.sql.rfind("INSERT", 0) != 0) return;
        ++marks_written;
        if (db::thread_connection().transaction_depth() == 0) ++outside_a_transaction;
    });
    // Typing "No" on the second tab leaves Noreste and Norte. ?TagAll marks both and ?FlipAll
    // clears both, while C, marked but hidden, keeps its row.
    Outcome r = run(kEnTabla,
                    "answer \"No\"\ntab ?CurrentTab 2\ntype ?TZON:DESCRIPCION:2 \"No\"\npress ?TagAll\nsnapshot\n"
                    "press ?FlipAll\nsnapshot\npress ?Cancelar");
    // Removed before the ASSERT, which leaves the test on failure; the listener refers to counters
    // local to this test.
    db::remove_statement_listener(listener);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(marks_shown(r), (Shots{">*|* >NE|N", ">| >NE|N"}));
    EXPECT_EQ(table_rows(), "C=C") << "only the rows the search leaves were marked and flipped";
    // At least one insert for each of NE and N; without this, the zero expected below would also
    // hold if nothing had been written.
    EXPECT_GE(marks_written, 2);
    EXPECT_EQ(outside_a_transaction, 0);
    Outcome all = run(kEnTabla, "answer \"No\"\ntype ?TZON:DESCRIPCION \"Este\"\npress ?UntagAll\npress ?Cancelar");
    ASSERT_EQ(all.failure, "");
    EXPECT_EQ(table_rows(), "") << "marks the search hides go too";
}

TEST_F(TagFileBrowseTest, AMemoryStoreIsRefusedBeforeTheWindowOpens) {
    Outcome r = run(kEnMemoria, "");
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_TRUE(of_kind(r.events, "open").empty());
    bool told = false;
    // The refusal is reported in the trace and not as a script failure, so the trace is searched
    // for it.
    for (const Json& t : of_kind(r.events, "trace"))
        told = told || t["text"].get<std::string>().find("is not a tag table") != std::string::npos;
    EXPECT_TRUE(told);
}

}  // namespace
