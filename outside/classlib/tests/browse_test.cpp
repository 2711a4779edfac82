// The browse on a picker window: what the user sees page by page, what a caller gets back, and
// what the database is asked.
#include "outside/classlib/browse.h"

#include <gtest/gtest.h>

#include "outside/classlib/tests/browse_fixture.h"
#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "outside/runtime/events.h"
#include "outside/runtime/expression.h"
#include "outside/runtime/keys.h"

namespace {

using Strings = std::vector<std::string>;

// The picker shows five rows by default, so these seven make one full page and two rows beyond it.
// Codes run in a different order from descriptions, which lets a test tell from the page alone
// which order is in use.
class BrowseList : public BrowseTest {
protected:
    void SetUp() override {
        // By description: Beeper, Celular, Comercial, Fax, Fijo | Radio, Satelital.
        add_tipo("1", "Celular");
        add_tipo("2", "Fax");
        // Codes 3 and 4 are the inactive rows. A filter on ACTIVO = 1 drops Fijo and Comercial and
        // leaves five rows, exactly one page.
        add_tipo("3", "Fijo", 0);
        add_tipo("4", "Comercial", 0);
        add_tipo("5", "Radio");
        add_tipo("6", "Satelital");
        add_tipo("7", "Beeper");
    }
};

// The page opens as Beeper|Celular|Comercial|Fax|Fijo, so row 4 is Fax, code 2. After a page down
// it reads Comercial|Fax|Fijo|Radio|Satelital, so row 5 is Satelital, code 6.
TEST_F(BrowseList, PickingAnswersTheHighlightedRowWhichStaysInTheBuffer) {
    const struct {
        const char* how;
        std::function<void(BrowseDisplay&)> script;
        int response;
        const char* id;
    } cases[] = {
        {"Elegir on row 4", [](BrowseDisplay& d) { d.select(4).press(picker::Elegir); }, RequestCompleted, "2"},
        {"double-click on row 4", [](BrowseDisplay& d) { d.choose(4); }, RequestCompleted, "2"},
        {"Enter on the list", [](BrowseDisplay& d) { d.select(2).key(rt::EnterKey); }, RequestCompleted, "1"},
        {"row 5 of the next page", [](BrowseDisplay& d) { d.key(rt::PgDnKey).select(5).press(picker::Elegir); },
         RequestCompleted, "6"},
        {"Cancelar: the caller's buffer as it was", [](BrowseDisplay& d) { d.select(4).press(picker::Cancelar); },
         RequestCancelled, "9"},
    };
    // The cases share one display but have a picker each. The count of steps left must be 0 at the
    // end of a case, or its unplayed steps would run into the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        BTIP.clear();
        // Code 9 is in no row of the table. Finding it after Cancelar means the buffer was put
        // back, since moving to row 4 had loaded another record into it.
        BTIP.ID = "9";
        GlobalRequest = SelectRecord;
        TestPicker p;
        c.script(display);
        EXPECT_EQ(p.Run(), c.response);
        EXPECT_EQ(std::string(BTIP.ID), c.id);
        EXPECT_EQ(display.script.steps_left(), 0u);
    }
}

TEST_F(BrowseList, EmptyListPicksNothing) {
    // SetUp has already added the seven rows, so they must go before the picker reads its first
    // page.
    db::thread_connection().execute("DELETE FROM TST_BTIPOS");
    GlobalRequest = SelectRecord;
    TestPicker p;
    Strings seen;
    // Elegir and Enter are both tried with no row to pick. The answer must still be
    // RequestCancelled, which comes from the Cancelar at the end of the script.
    display.look(seen).press(picker::Elegir).key(rt::EnterKey).press(picker::Cancelar);
    EXPECT_EQ(p.Run(), RequestCancelled);
    EXPECT_EQ(seen, Strings{""});
    EXPECT_TRUE(p.window.control(picker::Elegir)->disabled);
}

TEST_F(BrowseList, NotPickingTheSelectControlIsHiddenOrDisabledAndCancelAnswersOne) {
    // In each pass exactly one of the two flags may be set: a hidden control is not also disabled,
    // and a disabled one stays visible.
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hide select" : "disable select");
        GlobalRequest = 0;
        TestPicker p;
        p.hide_select = hide;
        bool hidden = false, disabled = false;
        // The flags are copied while the script runs, with the window open, and compared after Run
        // returns.
        display.at([&](rt::Window& w) {
            hidden = w.control(picker::Elegir)->hidden;
            disabled = w.control(picker::Elegir)->disabled;
        });
        display.choose(2).press(picker::Cancelar);
        EXPECT_EQ(p.Run(), RequestCompleted);
        EXPECT_EQ(hidden, hide);
        EXPECT_EQ(disabled, !hide);
    }
}

// The script only queues steps here; nothing moves until Run. One look before the keys, one after
// each of the twelve and one after the toolbar event give the fourteen expected pages.
TEST_F(BrowseList, ScrollingMovesTheHighlightAndReadsAcrossPageEnds) {
    GlobalRequest = SelectRecord;
    TestPicker p;
    Strings seen;
    display.look(seen);
    const int keys[] = {rt::UpKey, rt::DownKey, rt::DownKey, rt::DownKey, rt::DownKey, rt::DownKey, rt::PgDnKey,
                        rt::PgDnKey, rt::HomeKey, rt::EndKey, rt::PgUpKey, rt::ctrl(rt::PgDnKey)};
    for (int k : keys) display.key(k).look(seen);
    // The toolbar's button is sent as an Accepted event carrying its own number, since it is not
    // one of the picker window's controls. The key before it leaves the highlight on Satelital, so
    // the jump to Beeper shows.
    display.script.post(rt::event::Accepted, classlib::toolbar::Top);
    display.look(seen).press(picker::Cancelar);
    p.Run();
    const Strings expected = {
        ">Beeper|Celular|Comercial|Fax|Fijo",
        ">Beeper|Celular|Comercial|Fax|Fijo",        // Up at the top of the table
        "Beeper|>Celular|Comercial|Fax|Fijo",
        "Beeper|Celular|>Comercial|Fax|Fijo",
        "Beeper|Celular|Comercial|>Fax|Fijo",
        "Beeper|Celular|Comercial|Fax|>Fijo",
        "Celular|Comercial|Fax|Fijo|>Radio",        // one row beyond the page
        "Comercial|Fax|Fijo|Radio|>Satelital",      // a page on: what is left of the table
        "Comercial|Fax|Fijo|Radio|>Satelital",      // nothing after the last row
        ">Beeper|Celular|Comercial|Fax|Fijo",
        "Comercial|Fax|Fijo|Radio|>Satelital",
        "Beeper|Celular|Comercial|Fax|>Fijo",        // a page back, the highlight on its line
        "Comercial|Fax|Fijo|Radio|>Satelital",
        ">Beeper|Celular|Comercial|Fax|Fijo",        // the toolbar's first-row button
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(BrowseList, TheHighlightedRowStandsInTheRecordBuffer) {
    GlobalRequest = SelectRecord;
    TestPicker p;
    Strings buffer;
    // This reads the global record buffer and not the window's rows, because callers and forms
    // work from that buffer. It has to follow the highlight even when no row has been picked.
    auto note = [&](rt::Window&) { buffer.push_back(std::string(BTIP.ID) + " " + std::string(BTIP.DESCRIPCION)); };
    display.at(note).select(3).at(note).key(rt::PgDnKey).at(note).key(rt::UpKey).at(note).press(picker::Cancelar);
    p.Run();
    EXPECT_EQ(buffer, (Strings{"7 Beeper", "4 Comercial", "3 Fijo", "2 Fax"}));
}

TEST_F(BrowseList, ThePageSizeComesFromTheListUnlessGiven) {
    for (int lines : {0, 3}) {
        GlobalRequest = SelectRecord;
        TestPicker p;
        // With 0 the size is worked out from the list control: 100 / 10 gives ten lines, and the
        // table fills seven of them. With 3 the page stops at three rows although the control has
        // room for more.
        p.lines = lines;
        int shown = 0;
        display.at([&](rt::Window& w) { shown = static_cast<int>(w.control(picker::List)->rows.size()); }).press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(shown, lines ? 3 : 7) << "list of height 100, rows of 10: room for 10";
    }
}

TEST_F(BrowseList, FilterLocatorsBeginOrContainIgnoringCaseAndShareTheirText) {
    add_tipo("8", "CELESTE");
    add_tipo("9", "Teléfono celular");
    // Typing "muñoz" must find this row, so ignoring case has to cover ñ and Ñ as well as the
    // plain letters. Muñeca, which shares the first three letters, must stay out.
    add_tipo("10", "MUÑOZ");
    add_tipo("11", "Muñeca");
    GlobalRequest = SelectRecord;
    TestPicker p;
    Strings seen, entry;
    // Both entries are read whichever tab is showing. Text typed in one has to appear in the
    // other, so the tab changes below filter by the same text without typing it again.
    auto entries = [&](rt::Window& w) { entry.push_back(w.control(picker::DescEntry)->screen + "/" + w.control(picker::PlusEntry)->screen); };
    display.type(picker::DescEntry, "cel").look(seen).at(entries);
    display.tab(2).look(seen).at(entries);
    display.type(picker::PlusEntry, "muñoz").look(seen);
    display.tab(1).look(seen).at(entries);
    // Emptying the entry removes the filter: the page goes back to the first five of the eleven
    // rows.
    display.type(picker::DescEntry, "").look(seen).press(picker::Cancelar);
    p.Run();
    EXPECT_EQ(seen, (Strings{
                        ">CELESTE|Celular",
                        ">CELESTE|Celular|Teléfono celular",   // "(+)": anywhere, the same text
                        ">MUÑOZ",
                        ">MUÑOZ",
                        ">Beeper|CELESTE|Celular|Comercial|Fax",
                    }));
    EXPECT_EQ(entry, (Strings{"cel/cel", "cel/cel", "muñoz/muñoz"}));
}

// Three rows contain "cel" in some case: CELESTE, Celular and Teléfono celular. With case kept,
// "cel" anywhere finds just the last, because the other two have a capital C. "ELU" without case
// finds two, as CELESTE has no "elu".
TEST_F(BrowseList, FilterLocatorThatKeepsCaseLeavesOutRowsOfOtherCase) {
    add_tipo("8", "CELESTE");
    add_tipo("9", "Teléfono celular");
    const struct {
        bool no_case, contains;
        const char* text;
        const char* page;
    } cases[] = {
        {true, false, "cel", ">CELESTE|Celular"},
        {false, false, "Cel", ">Celular"},
        {false, false, "CEL", ">CELESTE"},
        {false, true, "cel", ">Teléfono celular"},
        {true, true, "ELU", ">Celular|Teléfono celular"},
        {true, false, "%", ""},   // the server's wildcards are taken literally
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GlobalRequest = SelectRecord;
        TestPicker p;
        classlib::FilterLocatorClass locator;
        // A configure of its own takes the place of the picker's three standard orders. With a
        // single order, tab 1, which shows the last order, shows this one. The locator is captured
        // by reference and has to live until Run returns.
        p.configure = [&](TestPicker& t) {
            t.list.AddSortOrder(nullptr, BTIP_PORDESCRIP);
            t.list.AddLocator(locator);
            locator.Init(picker::DescEntry, BTIP.DESCRIPCION, c.no_case, t.list);
            locator.Contains = c.contains;
            t.tipos_fields();
        };
        Strings seen;
        display.type(picker::DescEntry, c.text).look(seen).press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(seen, Strings{c.page});
    }
}

TEST_F(BrowseList, EntryLocatorMovesToTheFirstRowAtOrAfterTheValueWhenAccepted) {
    db::thread_connection().execute("DELETE FROM TST_BTIPOS");
    // The codes mix cases on purpose: the expected pages put b3 between B2 and C4, so the order of
    // the rows ignores case although the locator keeps it.
    for (const char* id : {"A1", "B2", "b3", "C4", "D5", "E6", "F7", "G8"}) add_tipo(id, std::string("Tipo ") + id);
    GlobalRequest = SelectRecord;
    TestPicker p;
    Strings seen;
    display.tab(3).look(seen);
    display.type(picker::CodeEntry, "B").look(seen);
    display.type(picker::CodeEntry, "E").look(seen);     // near the end: the rows before fill the page
    display.type(picker::CodeEntry, "Z").look(seen);     // after every row: the last one
    display.press(picker::Cancelar);
    p.Run();
    EXPECT_EQ(seen, (Strings{
                        ">Tipo A1|Tipo B2|Tipo b3|Tipo C4|Tipo D5",
                        ">Tipo B2|Tipo b3|Tipo C4|Tipo D5|Tipo E6",
                        "Tipo C4|Tipo D5|>Tipo E6|Tipo F7|Tipo G8",
                        "Tipo C4|Tipo D5|Tipo E6|Tipo F7|>Tipo G8",
                    }));
}

// The incremental locator builds up a text: F finds Fax, FI finds Fijo, and each backspace
// searches again with one letter less until the empty text returns to Beeper. The step locator
// uses one letter at a time, and repeating C goes Celular, Comercial and round to Celular.
TEST_F(BrowseList, KeysTypedInTheListMoveByLocatorKind) {
    enum Kind { Incremental, Step };
    const struct {
        Kind kind;
        std::vector<int> keys;
        Strings highlighted;   // after each key
    } cases[] = {
        {Incremental, {rt::FKey, rt::IKey, rt::BSKey, rt::BSKey}, {"Fax", "Fijo", "Fax", "Beeper"}},
        {Incremental, {rt::shift(rt::SKey), rt::AKey, rt::ZKey}, {"Satelital", "Satelital", "Satelital"}},
        {Step, {rt::CKey, rt::CKey, rt::CKey, rt::FKey, rt::ZKey}, {"Celular", "Comercial", "Celular", "Fax", "Satelital"}},
    };
    for (const auto& c : cases) {
        GlobalRequest = SelectRecord;
        TestPicker p;
        classlib::IncrementalLocatorClass incremental;
        classlib::StepLocatorClass step;
        // Both locators exist in each pass and only one is attached. The cast gives the two
        // branches a common type, so the reference binds to the chosen object itself and not to a
        // copy.
        classlib::LocatorClass& locator = c.kind == Incremental ? static_cast<classlib::LocatorClass&>(incremental) : step;
        p.configure = [&](TestPicker& t) {
            t.list.AddSortOrder(nullptr, BTIP_PORDESCRIP);
            t.list.AddLocator(locator);
            // Control 0 means there is no entry field; the letters come from keys pressed in the
            // list itself.
            locator.Init(0, BTIP.DESCRIPCION, true, t.list);
            t.tipos_fields();
        };
        Strings highlighted;
        for (int k : c.keys)
            display.key(k).at([&](rt::Window&) { highlighted.push_back(std::string(BTIP.DESCRIPCION)); });
        display.press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(highlighted, c.highlighted);
    }
}

TEST_F(BrowseList, AnOrderTextReplacesTheOrderOfTheTabUntilItIsEmpty) {
    GlobalRequest = SelectRecord;
    TestPicker p;
    Strings seen;
    // This makes a script step and does not change the order at once. The picker is captured by
    // reference and the text pointer by value, so the literals passed below stay valid until the
    // step runs.
    auto replace = [&](const char* order) { return [&p, order](rt::Window&) { p.list.ReplaceSort(order); }; };
    display.at(replace("-BTIP:DESCRIPCION")).look(seen);
    // ACTIVO comes first, so the inactive Comercial and Fijo lead and the active rows follow by
    // name. The page down then has to continue from Fax within this order and not within the tab's
    // own.
    display.at(replace("+BTIP:ACTIVO,+UPPER(BTIP:DESCRIPCION)")).look(seen).key(rt::PgDnKey).look(seen);
    display.at(replace("")).look(seen).press(picker::Cancelar);
    p.Run();
    EXPECT_EQ(seen, (Strings{
                        ">Satelital|Radio|Fijo|Fax|Comercial",
                        ">Comercial|Fijo|Beeper|Celular|Fax",
                        ">Beeper|Celular|Fax|Radio|Satelital",   // the next page, in the same order
                        ">Beeper|Celular|Comercial|Fax|Fijo",
                    }));
}

TEST_F(BrowseList, FixedFilterBelongsToItsOrderTranslatedWhereTheServerCan) {
    const struct {
        const char* filter;
        bool in_sql;
    } cases[] = {
        {"BTIP:ACTIVO = 1", true},
        {"BTIP:ACTIVO % 2 = 1", false},   // no SQL form: checked row by row
        {"(BTIP:ACTIVO = 1 AND LEN(CLIP(BTIP:DESCRIPCION)) > 0)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        GlobalRequest = SelectRecord;
        TestPicker p;
        p.configure = [&](TestPicker& t) {
            t.list.AddSortOrder(nullptr, BTIP_PORID);
            t.list.AddSortOrder(nullptr, BTIP_PORDESCRIP);
            // The filter goes to the order added just before it, by description, which tab 1 shows
            // as the last order. Tab 2 shows the order by code, where the inactive Fijo and
            // Comercial still appear.
            t.list.SetFilter(c.filter);
            t.tipos_fields();
        };
        Strings seen, statements;
        // The statements are taken before the tab changes, so the last one belongs to the filtered
        // order.
        display.look(seen).at([&](rt::Window&) { statements = selects(); });
        display.tab(2).look(seen).press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(seen, (Strings{">Beeper|Celular|Fax|Radio|Satelital", ">Celular|Fax|Fijo|Comercial|Radio"}));
        ASSERT_FALSE(statements.empty());
        const std::string& page = statements.back();
        // ACTIVO is looked for only after WHERE, as a column name can also stand in the select
        // list. The visible rows must be the same in the three cases, even when the condition is
        // not in the SQL.
        const auto where = page.find(" WHERE ");
        EXPECT_EQ(where != std::string::npos && page.find("ACTIVO", where) != std::string::npos, c.in_sql) << page;
    }
}

TEST_F(BrowseList, FixedFilterReadsBoundLocalsEachTimeTheListIsRead) {
    long long wanted = 0;
    // The name is bound to the variable itself. The step below changes it to 1 and resets the
    // list, and the same filter text then gives the active rows in place of Comercial and Fijo.
    rt::thread_bindings().bind_ref("Loc:Activo", wanted);
    GlobalRequest = SelectRecord;
    TestPicker p;
    p.configure = [](TestPicker& t) {
        t.list.AddSortOrder(nullptr, BTIP_PORDESCRIP);
        t.list.SetFilter("BTIP:ACTIVO = Loc:Activo");
        t.tipos_fields();
    };
    Strings seen;
    display.look(seen).at([&](rt::Window&) {
        wanted = 1;
        p.Reset(true);
    });
    display.look(seen).press(picker::Cancelar);
    p.Run();
    // The bindings belong to the thread and outlive this test, while the variable does not; left
    // bound, the name would refer to a dead local.
    rt::thread_bindings().unbind("Loc:Activo");
    EXPECT_EQ(seen, (Strings{">Comercial|Fijo", ">Beeper|Celular|Fax|Radio|Satelital"}));
}

TEST_F(BrowseList, RowsTheProcedureLeavesOutNeverReachThePage) {
    // Of codes 10 to 29, those divisible by 3 are active: 12, 15, 18, 21, 24 and 27. With the five
    // active rows from SetUp, 11 of the 27 rows can be shown.
    for (int i = 10; i < 30; ++i) add_tipo(std::to_string(i), "Zona " + std::to_string(i), i % 3 == 0);
    GlobalRequest = SelectRecord;
    TestPicker p;
    // The check reads the record buffer, so the row must be loaded there first. Rejected rows may
    // not use up lines: going back from Zona 15 has to skip Comercial, Fijo and the inactive zones
    // and still fill five lines.
    p.validate = [] { return BTIP.ACTIVO ? datos::kRecordOK : datos::kRecordFiltered; };
    p.configure = [](TestPicker& t) {
        t.list.AddSortOrder(nullptr, BTIP_PORDESCRIP);
        t.tipos_fields();
    };
    Strings seen;
    display.key(rt::EndKey).look(seen).key(rt::PgUpKey).look(seen).press(picker::Cancelar);
    p.Run();
    EXPECT_EQ(seen, (Strings{"Zona 15|Zona 18|Zona 21|Zona 24|>Zona 27", "Celular|Fax|Radio|Satelital|>Zona 12"}));
}

TEST_F(BrowseList, ComputedColumnsComeFromLocalsSetBeforeEachRowIsCopied) {
    GlobalRequest = SelectRecord;
    TestPicker p(TST_BTIPOS, Relate_TST_BTIPOS, picker_window("40L|~Cód.~@s10@40L|~Letras~@n3@80L|~Marca~@s10@"));
    std::string marca;
    long long letras = 0;
    // The columns below read these two locals by reference as a row is copied. They must be set
    // anew for each row beforehand, or a row would show the figures of the one before it.
    p.queue_record = [&] {
        letras = static_cast<long long>(rt::clip(std::string_view(BTIP.DESCRIPCION)).size());
        marca = BTIP.ACTIVO ? "activo" : "-";
    };
    p.configure = [&](TestPicker& t) {
        t.list.AddSortOrder(nullptr, BTIP_PORID);
        t.list.AddField(BTIP.ID);
        t.list.AddField("LOC:Letras", [&] { return rt::Value(letras); });
        t.list.AddField("LOC:Marca", [&] { return rt::Value(marca); });
    };
    std::vector<std::vector<std::string>> shown;
    display.at([&](rt::Window& w) { shown = w.control(picker::List)->rows; }).press(picker::Cancelar);
    p.Run();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"1", "  7", "activo"}));
    EXPECT_EQ(shown[2], (std::vector<std::string>{"3", "  4", "-"}));
    // Who counts fields from 1, in the order they were added.
    EXPECT_EQ(p.queue.Who(2), "LOC:Letras");
    EXPECT_EQ(p.queue.Who(1), "BTIP:ID");
}

TEST_F(BrowseList, UpdateButtonsAskTheFormByNumberAndTheListFollows) {
    GlobalRequest = 0;
    TestPicker p;
    p.update_buttons = true;
    // The form works on the record buffer: change and delete act on the highlighted row there,
    // while insert sets its own code and description. Its answer tells the browse whether the
    // record was really written.
    p.form = [](int request) {
        switch (request) {
            case InsertRecord:
                BTIP.ID = "8";
                BTIP.DESCRIPCION = "Dúplex";
                return Access_TST_BTIPOS.Insert() == 0 ? RequestCompleted : RequestCancelled;
            case ChangeRecord:
                BTIP.DESCRIPCION = "Facsímil";
                return Access_TST_BTIPOS.Update() == 0 ? RequestCompleted : RequestCancelled;
            default:
                return Access_TST_BTIPOS.Delete() == 0 ? RequestCompleted : RequestCancelled;
        }
    };
    Strings seen;
    display.press(picker::Agregar).look(seen);
    display.select(2).press(picker::Cambiar).look(seen);
    // Row 1 is Dúplex, so this deletes the row just added. Only four rows follow it, so Comercial
    // comes in from above to fill the page.
    display.select(1).key(rt::DeleteKey).look(seen);
    // The Insert key goes through the same form as the button and adds Dúplex again, which is why
    // code 8 is in the table at the end.
    display.key(rt::InsertKey).press(picker::Cancelar);
    p.Run();
    EXPECT_EQ(p.runs, (Strings{"1 1", "1 2", "1 3", "1 1"}));
    EXPECT_EQ(seen, (Strings{
                        ">Dúplex|Fax|Fijo|Radio|Satelital",       // the new row where the highlight stood
                        "Dúplex|>Facsímil|Fijo|Radio|Satelital",
                        ">Comercial|Facsímil|Fijo|Radio|Satelital",
                    }));
    EXPECT_EQ(rows("SELECT ID, DESCRIPCION FROM TST_BTIPOS WHERE ID IN ('2', '8') ORDER BY ID"), "2 Facsímil | 8 Dúplex");
}

// Buttons and a form are supplied as in an updating list, so the request alone is what must switch
// them off, for the keys as well as for the buttons.
TEST_F(BrowseList, ViewRequestHasNoUpdateControls) {
    GlobalRequest = ViewRecord;
    TestPicker p;
    p.update_buttons = true;
    p.form = [](int) { return RequestCompleted; };
    display.press(picker::Agregar).key(rt::InsertKey).key(rt::DeleteKey).press(picker::Cancelar);
    p.Run();
    EXPECT_TRUE(p.runs.empty());
    EXPECT_EQ(p.list.InsertControl, 0);
}

TEST_F(BrowseList, DeleteWithoutAFormAsksFirst) {
    // No has to come first: row 2 is Celular, code 1, and the second pass needs it still in the
    // table to delete it.
    for (int answer : {rt::kButtonNo, rt::kButtonYes}) {
        GlobalRequest = 0;
        TestPicker p;
        p.update_buttons = true;
        display.answers = {answer};
        display.select(2).press(picker::Borrar).press(picker::Cancelar);
        p.Run();
        // The check must stop the test here, because the next line takes the last message, which
        // an empty list does not have.
        ASSERT_FALSE(display.script.messages.empty());
        EXPECT_EQ(display.script.messages.back().icon, rt::Icon::Question);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM TST_BTIPOS WHERE ID = '1'"), answer == rt::kButtonYes ? "0" : "1");
    }
}

// ---- Ranges and SQL filters ----

class ProvinceList : public BrowseTest {
protected:
    // Codes B and M occur in both countries, so a range that missed the country would show. Each
    // country also has one province whose name begins with B, for the SQL filter cases.
    void SetUp() override {
        add_pais("AR", "Argentina");
        add_pais("UY", "Uruguay");
        add_provincia("AR", "B", "Buenos Aires");
        add_provincia("AR", "C", "Córdoba");
        add_provincia("AR", "M", "Mendoza");
        add_provincia("UY", "M", "Montevideo");
        add_provincia("UY", "B", "Bella Unión");
        Relate_TST_BPAISES.Open();
    }
    // TearDown runs before the fixture's members are destroyed, so the table is closed while the
    // temporary database still exists.
    void TearDown() override { Relate_TST_BPAISES.Close(); }

    // The provinces of the country in the parent's buffer, by code, after the country's name.
    static void by_country(TestPicker& t) {
        t.view.Join(TST_BPAISES);
        t.list.AddSortOrder(nullptr, BPRO_PORPAIS_ID);
        // The range holds ID_PAIS to the country now in the parent's buffer, through the relation
        // between the two tables. The key starts with the country, so the rows within the range
        // come out by province code.
        t.list.AddRange(BPRO.ID_PAIS, Relate_TST_BPROVINCIAS, Relate_TST_BPAISES);
        t.list.AddField(BPAI.DESCRIPCION);
        t.list.AddField(BPRO.DESCRIPCION);
    }
};

// The entries must name fields of the provinces table here, because the defaults of picker_window
// are those of TST_BTIPOS.
rt::WindowDecl provinces_window() {
    return picker_window("100L(1)|M~País~@s50@100L(1)|M~Provincia~@s50@", "BPRO:DESCRIPCION", "BPRO:ID_PROVINCIA");
}

TEST_F(ProvinceList, RangeByRelationListsTheRowsOfTheParentInItsBuffer) {
    BPAI.ID_PAIS = "AR";
    GlobalRequest = SelectRecord;
    TestPicker p(TST_BPROVINCIAS, Relate_TST_BPROVINCIAS, provinces_window());
    p.configure = by_country;
    Strings seen;
    std::vector<std::string> first_row;
    display.look(seen).at([&](rt::Window& w) {
        first_row = w.control(picker::List)->rows.front();
        BPAI.ID_PAIS = "UY";   // what a parent picker leaves
        // Reset without force is enough because the country in the parent's buffer has changed.
        // The later Reset finds the same country and must leave the same page.
        p.Reset(false);
    });
    display.look(seen).at([&](rt::Window&) { p.Reset(false); });   // a cancelled one leaves it as it was
    display.look(seen).select(2).press(picker::Elegir);
    EXPECT_EQ(p.Run(), RequestCompleted);
    EXPECT_EQ(seen, (Strings{">Buenos Aires|Córdoba|Mendoza", ">Bella Unión|Montevideo", ">Bella Unión|Montevideo"}));
    EXPECT_EQ(first_row, (std::vector<std::string>{"Argentina", "Buenos Aires"}));
    // The fields have fixed width, so the trailing blanks are cut before joining. Row 2 for UY is
    // Montevideo, code M, which gives "UYM".
    EXPECT_EQ(std::string(BPRO.ID_PAIS.clipped()) + std::string(BPRO.ID_PROVINCIA.clipped()), "UYM");
}

// With "+" the condition is added to the range, so only AR rows beginning with B remain. Without
// it the range is dropped and UY's Bella Unión joins, after Buenos Aires because the order is by
// country first. An empty condition leaves the range alone.
TEST_F(ProvinceList, SqlFilterJoinsTheRangeWithPlusOrReplacesIt) {
    const struct {
        const char* condition;
        const char* page;
    } cases[] = {
        {"+ A.DESCRIPCION LIKE ?", ">Buenos Aires"},
        {"A.DESCRIPCION LIKE ?", ">Buenos Aires|Bella Unión"},   // every country
        {"", ">Buenos Aires|Córdoba|Mendoza"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        BPAI.ID_PAIS = "AR";
        GlobalRequest = SelectRecord;
        TestPicker p(TST_BPROVINCIAS, Relate_TST_BPROVINCIAS, provinces_window());
        p.configure = by_country;
        // The filter is set before the view opens, so the first page is already read with it. The
        // pattern travels as a parameter, apart from the condition's text.
        p.on_open = [&](TestPicker& t) { t.view.SetSQLFilter(c.condition, {std::string("B%")}); };
        Strings seen;
        display.look(seen).press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(seen, Strings{c.page});
    }
}

// ---- Cost ----

TEST(BrowseCost, OpeningChangingOrderAndLocatingEachReadOnePage) {
    TempDb db([](db::Connection& c) {
        datos::create_schema(c);
        c.begin();
        for (int i = 0; i < 20000; ++i) {
            char id[8], name[24];
            std::snprintf(id, sizeof id, "%05d", i);
            // 7919 and 20000 have no common factor, so each number from 0 to 19999 is used once
            // and the names are unique, in an order unlike that of the codes. Code 12345 gets
            // 12345 * 7919 mod 20000 = 55, hence "Tipo 00055".
            std::snprintf(name, sizeof name, "Tipo %05d", (i * 7919) % 20000);
            c.execute("INSERT INTO TST_BTIPOS (ID, DESCRIPCION, ACTIVO) VALUES (?, ?, 1)", {std::string(id), std::string(name)});
        }
        c.commit();
    });
    BrowseDisplay display;
    GlobalRequest = SelectRecord;
    TestPicker p;
    p.lines = 12;
    std::vector<std::vector<std::string>> sent;
    // Each call keeps the page reads, the SELECTs that name the table with alias A, and then
    // empties the log. An entry in sent therefore holds just what was asked since the previous
    // call.
    auto take = [&](rt::Window&) {
        std::vector<std::string> pages;
        for (const auto& s : db::thread_statement_log())
            if (s.sql.rfind("SELECT", 0) == 0 && s.sql.find("TST_BTIPOS A") != std::string::npos) pages.push_back(s.sql);
        sent.push_back(std::move(pages));
        db::thread_statement_log().clear();
    };
    Strings seen;
    display.at(take);                                              // the list is open
    display.tab(3).at(take);                                       // another order
    display.type(picker::CodeEntry, "12345").at(take).look(seen);  // the entry locator
    display.key(rt::PgDnKey).at(take);
    display.tab(1).at(take);
    // Ten names begin with this text, 19990 to 19999, fewer than the twelve lines of the page. The
    // short result must not lead to a second read.
    display.type(picker::DescEntry, "tipo 1999").at(take).look(seen);   // the filter locator
    display.press(picker::Cancelar);
    // Clears what was logged before Run, so the first count covers the opening alone.
    db::thread_statement_log().clear();
    p.Run();
    // A page down goes on reading the same view and reads the page it shows.
    const std::pair<const char*, const char*> what[] = {
        {"opening", "SELECT TOP 12 "},        {"changing the tab", "SELECT TOP 12 "},
        {"the entry locator", "SELECT TOP 12 "}, {"a page down", "SELECT TOP 12 "},
        {"back to tab 1", "SELECT TOP 12 "},  {"the filter locator", "SELECT TOP 12 "}};
    ASSERT_EQ(sent.size(), std::size(what));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(what[i].first);
        // Exactly one read per step is the rule being kept, and stopping here also protects the
        // access to the first statement below.
        ASSERT_EQ(sent[i].size(), 1u);
        EXPECT_EQ(sent[i][0].rfind(what[i].second, 0), 0u) << sent[i][0];
    }
    EXPECT_EQ(seen.front().substr(0, 11), ">Tipo 00055") << "the row of code 12345";
    EXPECT_EQ(seen.back().substr(0, 11), ">Tipo 19990");
    while (Access_TST_BTIPOS.opened()) Access_TST_BTIPOS.Close();
    // The request is global, so it is put back to 0 and does not carry SelectRecord into a test
    // that runs later.
    GlobalRequest = 0;
}

}  // namespace
