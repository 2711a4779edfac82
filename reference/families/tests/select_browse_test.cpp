/*
 * Runs select browses, windows that list a table in tabs and hand back the chosen row, on a
 * temporary database with a script. Apart from the one on provinces, the tests start from
 * fixture::tipos(), change the part of the description they are about and check the transcript,
 * the tables or the record buffers. Snapshots in a script become events, and listed() turns each
 * into one string of rows. Hooks in a description read the current row from the global SBT buffer.
 * That buffer, INIMgr and the current user are shared state, which the fixture sets up or puts
 * back around each test.
 */
#include "reference/families/select_browse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/services/user_vars.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "reference/families/tests/fixture_members.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

using core::Json;
using reference::SelectBrowseDesc;
using scripted::column;
using scripted::control;
using scripted::of_kind;
using scripted::Outcome;

// Types by description: Celular, Fax, Laboral, Mensajes, Particular; Fax and Laboral inactive.
class SelectBrowseTest : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};
    // Stands behind INIMgr during the test, so that remembered tabs go to a file in the temporary
    // directory. previous_ini keeps the pointer that was there before.
    classlib::INIClass ini;
    classlib::INIClass* previous_ini = nullptr;

    void SetUp() override {
        scripted::quiet_parameters();
        previous_ini = INIMgr.get();
        ini.Init((std::filesystem::path(db.dir()) / "Ventanas.cfg").string());
        INIMgr.set(&ini);
        // Chosen so that the orders and filters give different lists. By description the codes run
        // 2, 4, 3, 5, 1 and by code 1 to 5. Types 3 and 4 are inactive, and unit U2 has types 2
        // and 4.
        const struct {
            const char *id, *descripcion;
            int activo;
            const char* unidad;
        } tipos[] = {{"1", "Particular", 1, "U1"}, {"2", "Celular", 1, "U2"}, {"3", "Laboral", 0, "U1"},
                     {"4", "Fax", 0, "U2"},        {"5", "Mensajes", 1, "U1"}};
        for (const auto& t : tipos)
            execute("INSERT INTO TST_SBTIPOS (ID, DESCRIPCION, ACTIVO, UNIDAD) VALUES (?, ?, ?, ?)",
                    {t.id, t.descripcion, std::int64_t{t.activo}, t.unidad});
    }
    void TearDown() override {
        // INIMgr gets its old pointer back before ini is shut down, so that it doesn't point at a
        // closed or destroyed object.
        INIMgr.set(previous_ini);
        ini.Kill();
        for (const datos::TableDef* t : {&TST_SBTIPOS, &TST_SBPAISES, &TST_SBPROVINCIAS}) t->buffer().clear();
        // A test may have set a user with few rights, and the setting would carry over to the next
        // one.
        SSEC::set_current_user(datos::kUnrestrictedUser);
        GlobalRequest = 0;
    }

    void execute(const std::string& sql, const db::Params& params = {}) { db.connection().execute(sql, params); }
    // The first column of the query, clipped and joined with "|" as column() does for lists, so
    // table and list can be compared in the same form.
    std::string table_rows(const std::string& sql) {
        std::string out;
        auto cursor = db.connection().query(sql);
        while (cursor->next()) out += (out.empty() ? "" : "|") + std::string(rt::clip(cursor->column(0).text()));
        return out;
    }

    // Opens the browse for the description through scripted::run. The lambda holds the description
    // by reference, which is enough because the run ends before this returns.
    static Outcome run(const SelectBrowseDesc& desc, std::uint8_t request, std::string_view script) {
        return scripted::run(request, script, [&] { reference::run_select_browse(desc); });
    }
    // The descriptions each snapshot's list shows.
    static std::vector<std::string> listed(const Outcome& r, std::size_t col = 1) {
        std::vector<std::string> out;
        for (const Json& s : of_kind(r.events, "snapshot")) out.push_back(column(s, col));
        return out;
    }
};

using Shots = std::vector<std::string>;

// Tabs 1 and 2 both list by description and tab 3 by code. Visiting them as 1, 3, 2 makes the list
// change its order on each step.
TEST_F(SelectBrowseTest, EachTabListsInItsOwnOrder) {
    Outcome r = run(fixture::tipos(), SelectRecord,
                    "snapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 2\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{">2|4|3|5|1", ">1|2|3|4|5", ">2|4|3|5|1"}));
}

TEST_F(SelectBrowseTest, LastTabIsReadWhenTheWindowOpensAndWrittenWhenItCloses) {
    SelectBrowseDesc desc = fixture::tipos();
    desc.remember_tab = true;
    const char* key = "UltimaSeleccionTabHoja?CurrentTab";
    const struct {
        std::optional<std::string> stored;
        const char* codes;   // the list as it opens
    } cases[] = {
        {std::nullopt, ">2|4|3|5|1"},
        {"0", ">2|4|3|5|1"},
        {"3", ">1|2|3|4|5"},
        {"7", ">2|4|3|5|1"},   // no such tab: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        // Written before each run because the run before it stored its own tab on closing. The
        // case without a stored tab is made by an empty value.
        ini.Update("Tst_Tipos:Elegir", key, rt::Value(c.stored.value_or("")));
        Outcome r = run(desc, SelectRecord, "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), Shots{c.codes});
    }
    // Whatever the answer, the tab the window closes on is the one it opens on next time.
    ASSERT_EQ(run(desc, SelectRecord, "tab ?CurrentTab 3\npress ?Cancelar").failure, "");
    EXPECT_EQ(ini.Fetch("Tst_Tipos:Elegir", key), "3");
    ASSERT_EQ(run(desc, SelectRecord, "tab ?CurrentTab 2\nselect ?List 1\npress \"&Elegir\"").failure, "");
    EXPECT_EQ(ini.Fetch("Tst_Tipos:Elegir", key), "2");
    Outcome again = run(desc, SelectRecord, "snapshot\npress ?Cancelar");
    // Tabs 1 and 2 list the rows in the same order, so the rows couldn't tell which one is open.
    // The tab number of the sheet is checked instead.
    EXPECT_EQ(control(of_kind(again.events, "snapshot").at(0), "?CurrentTab")["tab"], 2);
}

TEST_F(SelectBrowseTest, FixedFilterHidesRowsOnlyOnTheOrdersThatCarryIt) {
    SelectBrowseDesc desc = fixture::tipos();
    // The vector counts from 0 and the script's tabs from 1, so this is tab 1. Tab 2 has the same
    // order without the filter and still shows Fax and Laboral.
    desc.tabs[0].filter("(SBT:ACTIVO = 1)");
    Outcome r = run(desc, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), (Shots{">Celular|Mensajes|Particular", ">Celular|Fax|Laboral|Mensajes|Particular",
                                ">Particular|Celular|Laboral|Fax|Mensajes"}));
}

// A leading "+" adds the condition to the tab's own filter; without it the condition replaces that
// filter. Unit U1 has types 1, 3 and 5, and 3 (Laboral) is inactive. Joined, tab 1 loses Laboral;
// replaced, Laboral comes back. Tab 3 has no filter of its own, so both ways give 1|3|5.
TEST_F(SelectBrowseTest, SqlFilterJoinsTheViewsConditionOrTakesItsPlace) {
    const struct {
        reference::SqlFilter::When when;
        const char* condition;
        Shots lists;   // tab 1 (active only), tab 3
    } cases[] = {
        {reference::SqlFilter::Open, "+ A.UNIDAD = ?", {">Mensajes|Particular", ">1|3|5"}},
        {reference::SqlFilter::Next, "+ A.UNIDAD = ?", {">Mensajes|Particular", ">1|3|5"}},
        {reference::SqlFilter::Open, "A.UNIDAD = ?", {">Laboral|Mensajes|Particular", ">1|3|5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        SelectBrowseDesc desc = fixture::tipos();
        desc.tabs[0].filter("(SBT:ACTIVO = 1)");
        // Counts the calls of the hook, which tells the two moments apart even where the lists are
        // the same.
        int asked = 0;
        desc.sql_filter = {c.when, [&](reference::SelectBrowse&) {
                               ++asked;
                               // The value travels beside the condition and fills its "?"; it is
                               // not written into the SQL text.
                               return reference::SqlCondition{c.condition, {std::string("U1")}};
                           }};
        Outcome r = run(desc, SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        const auto shots = of_kind(r.events, "snapshot");
        // Tab 1 is read by description and tab 3 by code, to match the lists in the cases.
        EXPECT_EQ((Shots{column(shots.at(0), 1), column(shots.at(1), 0)}), c.lists);
        if (c.when == reference::SqlFilter::Open) EXPECT_EQ(asked, 1) << "the view opens once";
        else EXPECT_GT(asked, 3) << "asked before every row";
    }
}

// A user with units sees only rows of those units, and a user with none sees every row. User 7 has
// U2 and gets Celular and Fax. User 8 has no entry, so the check lets everything through. If the
// units can't be counted, the list stays empty instead of showing all.
TEST_F(SelectBrowseTest, UnitRightsShowOnlyTheUnitsOfAUserWhoHasSome) {
    execute("INSERT INTO Seg_Usuarios_UN (ID_USUARIO, ID_UNID_NEGOCIO) VALUES (7, 'U2')");
    SelectBrowseDesc desc = fixture::tipos();
    desc.row_check = reference::user_unit_rights("SBT:UNIDAD");
    const struct {
        std::int32_t user;
        bool broken_count;
        const char* rows;
    } cases[] = {
        {7, false, ">Celular|Fax"},
        {8, false, ">Celular|Fax|Laboral|Mensajes|Particular"},    // no units: every one
        {datos::kUnrestrictedUser, false, ">Celular|Fax|Laboral|Mensajes|Particular"},
        {7, true, ""},     // the count fails: shown, and no unit passes the check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user) + (c.broken_count ? ", no units table" : ""));
        // Makes the count fail for real. This case has to be the last one, because the table made
        // again below is empty and user 7 would then count as having no units.
        if (c.broken_count) execute("DROP TABLE Seg_Usuarios_UN");
        SSEC::set_current_user(c.user);
        Outcome r = run(desc, SelectRecord, "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r), Shots{c.rows});
        EXPECT_EQ(of_kind(r.events, "message").size(), c.broken_count ? 1u : 0u);
        // The count must be in the SQL trace with the user's number as its parameter. That holds
        // in each case, also for the unrestricted user and for the count that fails.
        bool counted = false;
        for (const Json& e : of_kind(r.events, "sql"))
            counted |= e["text"] == "SELECT COUNT(*) FROM Seg_Usuarios_UN WHERE Id_Usuario = ?" &&
                       e["params"] == Json::array({std::to_string(c.user)});
        EXPECT_TRUE(counted);
        if (c.broken_count) datos::create_schema(db.connection());   // the table again, empty
    }
}

TEST_F(SelectBrowseTest, ComputedColumnIsWorkedOutForEachRow) {
    SelectBrowseDesc desc = fixture::tipos();
    // No column shows ACTIVO, so it is named as a hot field to have its value in the SBT buffer
    // when the computed column reads it.
    desc.hot_fields = {"SBT:ACTIVO"};
    desc.computed = {{"LOC:ESTADO", [](reference::SelectBrowse&) {
                          return rt::Value(SBT.ACTIVO ? "Activo" : "Inactivo");
                      }}};
    Outcome r = run(desc, SelectRecord, "snapshot\ntype ?SBT:DESCRIPCION \"f\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // The first string follows the description order: Celular active, Fax and Laboral inactive,
    // then two active. Typing "f" narrows the list to Fax, and its value is still its own.
    EXPECT_EQ(listed(r, 2), (Shots{">Activo|Inactivo|Inactivo|Activo|Activo", ">Inactivo"}));
}

// Only the first call and the last two are compared, so extra calls in between do no harm. The
// size is asserted first because end() - 2 needs at least two elements.
TEST_F(SelectBrowseTest, RowChangeHookSeesTheNewRowInTheBuffer) {
    SelectBrowseDesc desc = fixture::tipos();
    std::vector<std::string> seen;
    desc.on_new_selection = [&](reference::SelectBrowse&) { seen.emplace_back(rt::clip(SBT.DESCRIPCION)); };
    ASSERT_EQ(run(desc, SelectRecord, "select ?List 2\nselect ?List 4\npress ?Cancelar").failure, "");
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "Celular") << "the first row, as the list opens";
    EXPECT_EQ((Shots{seen.end() - 2, seen.end()}), (Shots{"Fax", "Mensajes"}));
}

TEST_F(SelectBrowseTest, ChoiceVetoShowsItsBoxAndKeepsTheWindowOpen) {
    SelectBrowseDesc desc = fixture::tipos();
    // The veto reads ACTIVO from the buffer, so the field must be loaded with the row.
    desc.hot_fields = {"SBT:ACTIVO"};
    desc.veto = {[](reference::SelectBrowse&) { return SBT.ACTIVO == 0; },
                 "Usuario no autorizado para asignar este Tipo de Contrato.", "ATENCIÓN", rt::Icon::Stop};
    // Rows 2 and 3 are Fax and Laboral, both inactive, and are refused. The steps after each
    // refusal can run only if the window is still open. Row 4, Mensajes, is active and ends the
    // run.
    Outcome r = run(desc, SelectRecord, "select ?List 2\npress \"&Elegir\"\nchoose ?List 3\nchoose ?List 4");
    ASSERT_EQ(r.failure, "");
    const auto boxes = of_kind(r.events, "message");
    ASSERT_EQ(boxes.size(), 2u) << "Fax with the button, Laboral with a double click";
    EXPECT_EQ(boxes[0]["text"], "Usuario no autorizado para asignar este Tipo de Contrato.");
    EXPECT_EQ(boxes[0]["caption"], "ATENCIÓN");
    EXPECT_EQ(boxes[0]["icon"], "stop");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // The caller finds the chosen row in the record buffer, so it must hold the accepted row and
    // not one of the refused.
    EXPECT_EQ(std::string_view(SBT.DESCRIPCION), "Mensajes");
}

TEST_F(SelectBrowseTest, FirstFocusOnTheListHighlightsRowOneOnce) {
    // A window whose first control is an entry, so that the list is not selected as it opens.
    static const rt::WindowDecl window = [] {
        // Works on a copy of the shared window. The rotate brings ?LOC:ACTIVO to the front and
        // keeps the other controls in their order.
        rt::WindowDecl w = fixture::kTiposWindow;
        auto local = std::find_if(w.controls.begin(), w.controls.end(), [](const rt::ControlDecl& c) { return c.label == "?LOC:ACTIVO"; });
        std::rotate(w.controls.begin(), local, local + 1);
        return w;
    }();
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "with the option" : "without it");
        SelectBrowseDesc desc = fixture::tipos();
        desc.window = &window;
        desc.first_field = "?LOC:ACTIVO";
        desc.first_focus_on_row_one = option;
        // Row 3 is selected twice, with a Tab away from the list in between. With the option the
        // first selection ends on row 1, because the list then gets the focus for the first time;
        // the second stays on row 3. Without it both stay on row 3.
        Outcome r = run(desc, SelectRecord,
                        "select ?List 3\nsnapshot\nkey Tab\nselect ?List 3\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r), (Shots{option ? ">Celular|Fax|Laboral|Mensajes|Particular"
                                           : "Celular|Fax|>Laboral|Mensajes|Particular",
                                    "Celular|Fax|>Laboral|Mensajes|Particular"}));
    }
}

// ---- Updates through the record form ----

struct FormCalls {
    static inline std::vector<std::string> calls;   // "request id"
    static void form() {
        calls.push_back(std::to_string(GlobalRequest) + " " + std::string(rt::clip(SBT.ID)));
        GlobalResponse = RequestCompleted;
    }
};

// In description order row 2 is Fax, code 4, and row 1 is Celular, code 2, which gives "2 4" for
// the change and "3 2" for the delete. The two inserts come with an empty code, although a row is
// highlighted. Under ViewRecord the same script never reaches the form.
TEST_F(SelectBrowseTest, RecordFormButtonsCallTheFormWithTheirRequestUnlessViewing) {
    SelectBrowseDesc desc = fixture::tipos();
    desc.form.form = FormCalls::form;
    const struct {
        std::uint8_t request;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {"2 4", "3 2", "1 ", "1 "}},   // change and delete get the row, a new record comes primed
        {ViewRecord, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("request " + std::to_string(c.request));
        FormCalls::calls.clear();
        Outcome r = run(desc, c.request,
                        "select ?List 2\npress ?Cambiar\nselect ?List 1\npress ?Borrar\npress ?Agregar\n"
                        "select ?List 1\nkey Insert\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(FormCalls::calls, c.calls) << "the last by the Insert key of the list";
    }
}

// Calls Run on a browse that was never opened, so Request is set by hand where opening the window
// would do it. The refusal is thus shown to lie in Run itself and not only in the buttons.
TEST_F(SelectBrowseTest, FormCallOfAViewingWindowAnswersCancelledWithoutTheForm) {
    SelectBrowseDesc desc = fixture::tipos();
    desc.form.form = FormCalls::form;
    FormCalls::calls.clear();
    reference::SelectBrowse window(desc);
    window.Request = ViewRecord;
    EXPECT_EQ(window.Run(1, InsertRecord), RequestCancelled);
    EXPECT_TRUE(FormCalls::calls.empty());
    window.Request = 0;
    // Cleared so that the completed answer checked next can come only from the form.
    GlobalResponse = 0;
    EXPECT_EQ(window.Run(1, ChangeRecord), RequestCompleted) << "the form's answer";
    EXPECT_EQ(FormCalls::calls.size(), 1u);
}

// ---- Updates in place ----

TEST_F(SelectBrowseTest, UpdateInPlaceButtonsAndKeysNeedTheRight) {
    // A user who is no administrator, so that the row in SEG_USUARIOS_DERECHOS is what makes the
    // difference between the cases.
    execute("INSERT INTO SEG_USUARIOS (USERNO, LOGIN, NOMBRE, ACTIVO, ADMIN) VALUES (42, 'ana', 'Ana', 1, 0)");
    SelectBrowseDesc desc = fixture::tipos();
    // The right asked for, 4, is the ID_DERECHO granted below; the two numbers must agree.
    desc.edit_in_place = reference::EditInPlaceUpdates{.columns = {1, 2}, .right = 4};
    const struct {
        bool granted;
        std::uint8_t request;
        const char* script;
        const char* left;   // the codes in the table afterwards
    } cases[] = {
        {false, SelectRecord, "snapshot\nkey Delete\nkey Insert\nsnapshot\npress ?Cancelar", "1|2|3|4|5"},
        {true, ViewRecord, "snapshot\nkey Delete\nsnapshot\npress ?Cancelar", "1|2|3|4|5"},   // viewing: no updates
        {true, SelectRecord, "snapshot\nkey Delete\nanswer \"Sí\"\nsnapshot\npress ?Cancelar", "1|3|4|5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.granted ? "granted" : "refused") + ", request " + std::to_string(c.request));
        // Every round starts without the right, so the order of the cases doesn't matter.
        execute("DELETE FROM SEG_USUARIOS_DERECHOS");
        if (c.granted) execute("INSERT INTO SEG_USUARIOS_DERECHOS (ID_USUARIO, ID_DERECHO) VALUES (42, 4)");
        SSEC::set_current_user(42);
        Outcome r = run(desc, c.request, c.script);
        ASSERT_EQ(r.failure, "");
        // The buttons follow the right alone. A viewing window of a user who has it still shows
        // them, and only the Delete key is checked there to do nothing.
        for (const Json& shot : of_kind(r.events, "snapshot"))
            for (const char* button : {"?Agregar", "?Cambiar", "?Borrar"})
                EXPECT_EQ(control(shot, button)["hidden"], !c.granted) << button;
        // Worked out from the expected codes. Only a real delete asks for confirmation, so there
        // is one message then and none otherwise. The row deleted is the highlighted first one,
        // Celular, code 2.
        const bool deleted = std::string(c.left) != "1|2|3|4|5";
        EXPECT_EQ(of_kind(r.events, "message").size(), deleted ? 1u : 0u);
        EXPECT_EQ(table_rows("SELECT ID FROM TST_SBTIPOS ORDER BY ID"), c.left);
        if (!c.granted) {
            // The Insert key would open a new line in the list before anything is stored, which
            // the codes in the table wouldn't show.
            EXPECT_EQ(listed(r).back(), ">Celular|Fax|Laboral|Mensajes|Particular") << "no row added";
        }
    }
}

// ---- Per-user locals ----

TEST_F(SelectBrowseTest, UserLocalFiltersTheListAndIsKeptForTheUser) {
    SelectBrowseDesc desc = fixture::tipos();
    // Ties the local to the button that applies it: the list is read again on ?Refrescar, not
    // while the value is being typed.
    desc.user_locals = {{"LOC:ACTIVO", "?Refrescar"}};
    desc.tabs[0].filter("(SBT:ACTIVO = LOC:ACTIVO)");
    // Stored before the window opens, so the first list must be that of the inactive types, Fax
    // and Laboral. After "1" and ?Refrescar the three active ones show, and "1" is the value kept.
    UsuarioVar_Grabar(1, 0, "Tst_Tipos:Elegir", "LOC:ACTIVO", "0");
    Outcome r = run(desc, SelectRecord,
                    "snapshot\ntype ?LOC:ACTIVO \"1\"\npress ?Refrescar\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    EXPECT_EQ(control(shots.at(0), "?LOC:ACTIVO")["text"], "0");
    EXPECT_EQ(listed(r), (Shots{">Fax|Laboral", ">Celular|Mensajes|Particular"}));
    EXPECT_EQ(rt::clip(UsuarioVar_Leer(1, 0, "Tst_Tipos:Elegir", "LOC:ACTIVO")), "1");
}

// ---- Range tab with the parent's picker ----

TEST_F(SelectBrowseTest, RangeTabFollowsTheParentChosenWithItsPicker) {
    for (const char* row : {"'ARG', 'Argentina'", "'CHL', 'Chile'", "'URY', 'Uruguay'"})
        execute(std::string("INSERT INTO TST_SBPAISES (ID_PAIS, DESCRIPCION) VALUES (") + row + ")");
    // Within a country the codes run against the descriptions, as with Argentina's 02 Ciudad
    // Autónoma and 06 Buenos Aires. This shows that the range tab goes by code and the first tab
    // by description.
    for (const char* row : {"'ARG', '02', 'Ciudad Autónoma'", "'ARG', '06', 'Buenos Aires'",
                            "'URY', '01', 'Montevideo'", "'URY', '02', 'Canelones'", "'CHL', '01', 'Santiago'"})
        execute(std::string("INSERT INTO TST_SBPROVINCIAS (ID_PAIS, ID_PROVINCIA, DESCRIPCION) VALUES (") + row + ")");
    // The range tab takes its country from the SBP buffer, so the parent has to be there before
    // the window opens.
    SBP.ID_PAIS = "ARG";
    SBP.DESCRIPCION = "Argentina";
    // The third country in the picker's list is Uruguay. The second visit to the picker is
    // cancelled, and the snapshot after it must equal the one before. The last one, on tab 1,
    // lists the provinces of all countries.
    Outcome r = run(fixture::kProvincias, SelectRecord,
                    "tab ?CurrentTab 2\nsnapshot\n"
                    "press ?ElegirPais\nselect ?List 3\npress \"&Elegir\"\nsnapshot\n"   // Uruguay
                    "press ?ElegirPais\npress ?Cancelar\nsnapshot\n"
                    "tab ?CurrentTab 1\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), (Shots{">Ciudad Autónoma|Buenos Aires", ">Montevideo|Canelones", ">Montevideo|Canelones",
                                ">Buenos Aires|Canelones|Ciudad Autónoma|Montevideo|Santiago"}));
    const auto shots = of_kind(r.events, "snapshot");
    EXPECT_EQ(control(shots.at(1), "?SBP:DESCRIPCION")["text"], "Uruguay");
    EXPECT_EQ(control(shots.at(2), "?SBP:DESCRIPCION")["text"], "Uruguay") << "a cancelled picker changes nothing";
    // Shows that both presses really opened the picker; otherwise the unchanged list after the
    // cancelled one would prove nothing.
    int countries = 0;
    for (const Json& e : of_kind(r.events, "open")) countries += e["procedure"] == "Tst_Paises:Elegir";
    EXPECT_EQ(countries, 2);
}

// ---- Descriptions that do not fit the window ----

TEST_F(SelectBrowseTest, DescriptionNamingWhatIsNotThereStopsBeforeTheWindowOpens) {
    // Each case spoils a good description in one place, with a field or a control that doesn't
    // exist, and gives the text the trace must contain.
    const struct {
        const char* why;
        void (*spoil)(SelectBrowseDesc&);
    } cases[] = {
        {"select browse Tst_Tipos:Elegir: no field SBT:NADA", [](SelectBrowseDesc& s) { s.columns.push_back("SBT:NADA"); }},
        {"select browse Tst_Tipos:Elegir: the window has no control ?Aceptar", [](SelectBrowseDesc& s) { s.select = "?Aceptar"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SelectBrowseDesc desc = fixture::tipos();
        c.spoil(desc);
        // The script is empty because the window must not open. The procedure still returns in
        // order, answers cancelled and leaves its reason in the trace.
        Outcome r = run(desc, SelectRecord, "");
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_TRUE(of_kind(r.events, "open").empty());
        bool told = false;
        // Looks for the text inside the trace line, so the line may say more around it.
        for (const Json& e : of_kind(r.events, "trace"))
            told |= e["text"].get<std::string>().find(c.why) != std::string::npos;
        EXPECT_TRUE(told) << r.events.dump(1);
    }
}

}  // namespace
