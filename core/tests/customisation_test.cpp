/*
 * Lays stored settings for a window over an open window, registers a window's controls in those
 * tables, and loads translations, all against a temporary database. The first fixture opens a
 * small window under kId, inserts catalogue rows, calls xVentanas_Aplicar with a request code and
 * then reads the state of the controls. The current user, the record buffers, the statement log
 * and the list of editor starts live outside the fixture, so tests set or clear them around the
 * calls. The second fixture builds on the first and also resets the language state, because a
 * language is loaded once and then kept.
 */
#include "core/services/customisation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "core/tests/rows_text.h"
#include "core/tests/scripted_display.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/xventanas_editor.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"
#include "outside/runtime/window.h"
#include "testing/insert_row.h"
#include "testing/temp_db.h"

namespace {

// The quote breaks any statement that pastes the id instead of binding it.
constexpr const char* kId = "Tab_Zonas:D'Elegir";

// The order and the coordinates matter: registration numbers these controls 1, 2 and 3, and the
// registering test spells out both in its expected rows.
rt::WindowDecl zonas_window() {
    rt::WindowDecl w;
    w.label = "ZONAS";
    w.title = "Zonas";
    w.controls = {
        rt::prompt("?ZON:DESCRIPCION:Prompt", "Descripción:"),
        rt::entry("?ZON:DESCRIPCION").with_use("LOC:Descripcion").with_picture("@s30").at(40, 10, 120, 12),
        rt::button("?Cancelar", "Cancelar"),
    };
    return w;
}

// Members are destroyed in reverse order of declaration, so the window goes before descripcion_use
// and the string behind it, and the database goes last.
class Customisation : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};
    // Starting value of the entry's variable. A test that still finds "previo" knows that no
    // default value was written.
    std::string descripcion = "previo";
    rt::VarUse<std::string> descripcion_use{descripcion};
    std::unique_ptr<rt::Window> window;

    // User 7 is the starting user; the tests about groups and request flags switch to others.
    void SetUp() override {
        datos::clear_xventanas_editor_starts();
        SSEC::set_current_user(7);
    }
    void TearDown() override {
        window.reset();
        rt::join_all();   // the editor's thread uses this database
        SSEC::set_current_user(datos::kUnrestrictedUser);
        // These buffers outlive the fixture, so whatever a test left in them is emptied for the
        // next one.
        for (datos::Record* r : std::initializer_list<datos::Record*>{&XVN, &XVNI, &XVNIU, &SUIG, &TIDIT}) r->clear();
    }

    // A fresh window open on this thread: the one the calls act on.
    rt::Window& open() {
        // Dropping the old window first means that two are never alive together: the assignment
        // below builds the new one before it destroys the old. The variable goes back to its
        // starting value so that a default applied in an earlier case can't pass for a result of
        // this one.
        window.reset();
        descripcion = "previo";
        window = std::make_unique<rt::Window>(zonas_window(), kId);
        // The declaration names the variable only as text; this ties that name to descripcion
        // before the window opens.
        window->bind("LOC:Descripcion", &descripcion_use);
        window->open();
        return *window;
    }
    // Needs a window opened by open() that holds this label, since the result of find is
    // dereferenced directly.
    rt::Control& control(std::string_view label) { return *window->find(label); }
    // Passes the whole range of controls, first to last, so a row for any control of the window
    // can take effect. The request decides which request flags count.
    void apply(std::uint8_t request) {
        xVentanas_Aplicar(kId, request, window->first_control(), window->last_control());
    }

    static void add_window(std::string_view title) {
        insert_row<XVENTANAS_Record>(XVENTANAS, XVN, [&](auto& r) {
            r.Id_Ventana = kId;
            r.Titulo = title;
        });
    }
    static void add_global(std::string_view label, const std::function<void(XVENTANAS_ITEMS_Record&)>& fill) {
        insert_row<XVENTANAS_ITEMS_Record>(XVENTANAS_ITEMS, XVNI, [&](auto& r) {
            r.Id_Ventana = kId;
            r.Nombre = label;
            fill(r);
        });
    }
    // Users and groups share the Id_Usuario column, so one helper serves both. Number 10 is a
    // group only because a row from add_member names it as one. The column is 16 bits wide, so the
    // numbers have to fit in that.
    static void add_for(int user_or_group, std::string_view label,
                        const std::function<void(XVENTANAS_ITEMS_USERS_Record&)>& fill) {
        insert_row<XVENTANAS_ITEMS_USERS_Record>(XVENTANAS_ITEMS_USERS, XVNIU, [&](auto& r) {
            r.Id_Ventana = kId;
            r.Id_Usuario = static_cast<std::int16_t>(user_or_group);
            r.Nombre = label;
            fill(r);
        });
    }
    static void add_member(int user, int group) {
        insert_row<SEG_USERINGROUP_Record>(SEG_USERINGROUP, SUIG, [&](auto& r) {
            r.UserNo = user;
            r.UGrpNo = group;
        });
    }
    // Empties the tables between the cases of one test, which share a single database; otherwise a
    // row from one case would still act in the next.
    static void clear_catalogue() {
        for (const char* t : {"XVENTANAS", "xVentanas_Items", "xVentanas_Items_Users", "Seg_UserInGroup"})
            db::thread_connection().execute(std::string("DELETE FROM ") + t);
    }
};

// Runs the same control row twice. Without a window row the entry stays visible although the row
// says hidden; once the window row exists, the same row hides it.
TEST_F(Customisation, WithoutAWindowRowControlRowsChangeNothing) {
    add_global("?ZON:DESCRIPCION", [](auto& r) {
        r.Flag_Modif = 1;
        r.Flag_Req_Siempre = 1;
        r.Flag_Oculto = 1;
    });
    open();
    apply(ChangeRecord);
    EXPECT_EQ(window->title, "Zonas");
    EXPECT_FALSE(control("?ZON:DESCRIPCION").hidden);

    // The window row is what switches the catalogue on; its title holds even when blank.
    add_window("");
    open();
    apply(ChangeRecord);
    EXPECT_EQ(window->title, "");
    EXPECT_TRUE(control("?ZON:DESCRIPCION").hidden);
}

// Every opening asks for the window's row: the connection keeps it until the catalogue changes,
// through it or through another connection.
TEST_F(Customisation, TheWindowRowIsReadAgainOnlyAfterTheCatalogueChanged) {
    // Reports only the statements logged since its last call or the last clear, because it empties
    // the log after counting.
    auto reads = [] {
        int n = 0;
        for (const db::LoggedStatement& s : db::thread_statement_log()) n += s.sql.find("FROM XVENTANAS") != std::string::npos;
        db::thread_statement_log().clear();
        return n;
    };
    // The declared title is "Zonas", so that result means no stored title was applied, while
    // "Zonas A" can only come from the row.
    auto title_shown = [&] {
        open();
        apply(ChangeRecord);
        return window->title;
    };
    // Issues changes that this thread's own connection never sees as statements of its own, as
    // another program on the same database would.
    std::unique_ptr<db::Connection> other = db::open(db.settings());
    add_window("Zonas A");
    db::thread_statement_log().clear();
    // The steps run in order and each starts from what the one before left. "still gone" expects 0
    // reads because a missing row is remembered just as a found one is. The write to SEG_AUDITORIA
    // also expects 0: a change to some other table must not force a new read.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* title;
        int reads;
    } steps[] = {
        {"first opening", [] {}, "Zonas A", 1},
        {"nothing changed", [] {}, "Zonas A", 0},
        {"another table written",
         [&] { db.connection().execute("INSERT INTO SEG_AUDITORIA (ID_AUDITORIA) VALUES ('x')"); }, "Zonas A", 0},
        {"another connection's change",
         [&] { other->execute("UPDATE XVENTANAS SET Titulo = 'Zonas B' WHERE Id_Ventana = ?", {std::string(kId)}); },
         "Zonas B", 1},
        {"the row gone through this connection", [&] { db.connection().execute("DELETE FROM XVENTANAS"); }, "Zonas", 1},
        {"still gone", [] {}, "Zonas", 0},
        {"added back by another connection", [&] {
             other->execute("INSERT INTO XVENTANAS (Id_Ventana, Titulo) VALUES (?, 'Zonas C')", {std::string(kId)});
         }, "Zonas C", 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Cleared after the change, since the change's own statements must not count: "DELETE FROM
        // XVENTANAS" contains the very text that reads() searches for.
        db::thread_statement_log().clear();
        EXPECT_EQ(title_shown(), step.title);
        EXPECT_EQ(reads(), step.reads);
    }
}

// Dropping the table makes the load fail on both rounds. The scripted answers are used in turn:
// Ignore in the first round leaves the counter at 0, Abort in the second raises it to 1.
TEST_F(Customisation, AControlListThatCannotBeLoadedShowsTheStopBoxWhichMayEndTheProgram) {
    ScriptedDisplay screen;
    int ended = 0;
    // Puts a counter in place of the program's end, so that Abort can be observed while the test
    // goes on.
    rt::set_program_end([&] { ++ended; });
    add_window("Zonas");
    db.connection().execute("DROP TABLE xVentanas_Items_Users");
    screen.answer(rt::kButtonIgnore).answer(rt::kButtonAbort);
    for (int expected_ends : {0, 1}) {
        open();
        apply(2);
        EXPECT_EQ(ended, expected_ends);
    }
    // The handler refers to a local counter, so it must not stay installed after the test returns.
    rt::set_program_end({});
    ASSERT_EQ(screen.messages.size(), 2u);
    const rt::Message& m = screen.messages[0];
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the message and leaves the rest of it free.
    EXPECT_EQ(m.text.rfind("Error a cargar la lista de controles de la ventana. ", 0), 0u) << m.text;
    EXPECT_EQ(m.icon, rt::Icon::Stop);
    EXPECT_EQ(m.buttons, rt::kButtonAbort | rt::kButtonIgnore);
    EXPECT_EQ(window->title, "Zonas") << "Ignore goes on with the window as it was";
}

// User 6 has three candidate rows for the prompt, "Global:", "Grupo 10:" and "Grupo 20:", and the
// last is shown. User 7 belongs to the same groups, yet his own row wins. Here the last group is
// both the one inserted last and the one with the higher number.
TEST_F(Customisation, UserRowBeatsGroupsAndTheLastGroupBeatsTheGlobalRow) {
    add_window("Zonas a medida");
    add_global("?ZON:DESCRIPCION:Prompt", [](auto& r) {
        r.Flag_Modif = 1;
        r.Flag_Req_Siempre = 1;
        r.Texto = "Global:";
    });
    add_global("?ZON:DESCRIPCION", [](auto& r) {
        r.Flag_Modif = 1;
        r.Flag_Req_Siempre = 1;
        r.Flag_Oculto = 1;
        // For an entry Texto carries the picture and not a caption, so the rows repeat "@s30" to
        // keep the declared one.
        r.Texto = "@s30";
    });
    for (int group : {10, 20}) {
        add_for(group, "?ZON:DESCRIPCION:Prompt", [group](auto& r) {
            r.Flag_Modif = 1;
            r.Flag_Req_Siempre = 1;
            r.Texto = "Grupo " + std::to_string(group) + ":";
        });
    }
    // His own rows set no Flag_Req_ column and still apply under ChangeRecord, while the global
    // and group rows above need Flag_Req_Siempre.
    add_for(7, "?ZON:DESCRIPCION:Prompt", [](auto& r) {
        r.Flag_Modif = 1;
        r.Texto = "Usuario 7:";
    });
    add_for(7, "?ZON:DESCRIPCION", [](auto& r) {
        r.Flag_Modif = 1;
        r.Flag_Oculto = 0;
        r.Texto = "@s30";
    });
    for (int user : {6, 7}) {
        add_member(user, 10);
        add_member(user, 20);
    }
    add_member(8, 10);

    struct Case {
        int user;
        const char* prompt;
        bool entry_hidden;
    } cases[] = {
        {6, "Grupo 20:", true},     // both groups, no row of his own
        {7, "Usuario 7:", false},   // his own row unhides what the global row hides
        {8, "Grupo 10:", true},
        {9, "Global:", true},       // no group, no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user));
        SSEC::set_current_user(c.user);
        open();
        apply(ChangeRecord);
        EXPECT_EQ(window->title, "Zonas a medida");
        EXPECT_EQ(control("?ZON:DESCRIPCION:Prompt").text, c.prompt);
        EXPECT_EQ(control("?ZON:DESCRIPCION").hidden, c.entry_hidden);
        EXPECT_EQ(control("?ZON:DESCRIPCION").picture, "@s30");
    }
}

// Each case sets the disabled flag on one row and at most one request flag. A global row with
// Flag_Req_Alta disables the button for InsertRecord but not for ChangeRecord. A user's row with
// Flag_Req_Cambio disables it for InsertRecord as well, since the request isn't weighed for the
// user's own rows.
TEST_F(Customisation, RequestFlagsGateGlobalAndGroupRowsButNotTheUsersOwn) {
    struct Case {
        const char* row;    // "global", "grupo" (group 10, of user 8) or "usuario" (user 8)
        const char* flag;   // the only request flag set; "" none
        std::uint8_t request;
        bool disabled;
    } cases[] = {
        {"grupo", "Flag_Req_Cambio", ChangeRecord, true},
        {"grupo", "Flag_Req_Cambio", InsertRecord, false},
        {"usuario", "Flag_Req_Cambio", InsertRecord, true},
        {"usuario", "Flag_Req_Cambio", ChangeRecord, true},
        {"usuario", "", SelectRecord, true},
        {"global", "Flag_Req_Alta", InsertRecord, true},
        {"global", "Flag_Req_Alta", ChangeRecord, false},
        {"global", "Flag_Req_Baja", DeleteRecord, true},
        {"global", "Flag_Req_Ver", ViewRecord, true},
        {"global", "Flag_Req_Ver", SelectRecord, false},
        {"global", "Flag_Req_Siempre", SelectRecord, true},
        {"global", "", InsertRecord, false},
    };
    SSEC::set_current_user(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.flag + " request " + std::to_string(c.request));
        clear_catalogue();
        add_window("Zonas");
        add_member(8, 10);
        // Works on the base record and sets columns by name, so one lambda fits both add_global
        // and add_for, whose record types differ.
        auto fill = [&](datos::Record& r) {
            r.find("Flag_Modif")->set(rt::Value(1));
            r.find("Flag_Deshabilitado")->set(rt::Value(1));
            r.find("Texto")->set(rt::Value("Cancelar"));
            if (*c.flag) r.find(c.flag)->set(rt::Value(1));
        };
        if (std::string_view(c.row) == "global") add_global("?Cancelar", fill);
        else add_for(std::string_view(c.row) == "grupo" ? 10 : 8, "?Cancelar", fill);
        open();
        apply(c.request);
        EXPECT_EQ(control("?Cancelar").disabled, c.disabled);
    }
}

// The variable starts as "previo". "Norte" replaces it under InsertRecord, in the variable and on
// the screen alike; under ChangeRecord the record's own value has to survive. Three spaces count
// as blank, just as an empty text does.
TEST_F(Customisation, DefaultValueFillsControlAndFieldOnlyWhenAddingAndNotBlank) {
    struct Case {
        std::uint8_t request;
        const char* default_value;
        const char* field;
    } cases[] = {
        {InsertRecord, "Norte", "Norte"},
        {ChangeRecord, "Norte", "previo"},
        {InsertRecord, "", "previo"},
        {InsertRecord, "   ", "previo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.default_value + "' request " + std::to_string(c.request));
        clear_catalogue();
        add_window("Zonas");
        add_global("?ZON:DESCRIPCION", [&](auto& r) {
            r.Flag_Modif = 1;
            r.Flag_Req_Siempre = 1;
            r.Texto = "@s30";
            r.Valor_Defecto = c.default_value;
        });
        open();
        apply(c.request);
        EXPECT_EQ(descripcion, c.field);
        EXPECT_EQ(rt::clip(control("?ZON:DESCRIPCION").screen), c.field);
    }
}

// Position and justification hang on Flag_Modif_Pos, the attributes on Flag_Modif, and the two are
// independent. D, C and L are taken over; "X" and an empty text leave the justification as it was.
TEST_F(Customisation, PositionRowMovesAndJustifiesWithoutTouchingAttributes) {
    struct Case {
        const char* justification;
        char expected;
    } cases[] = {{"D", 'D'}, {"C", 'C'}, {"L", 'L'}, {"X", 'R'}, {"", 'R'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Justificacion '") + c.justification + "'");
        clear_catalogue();
        add_window("Zonas");
        add_global("?ZON:DESCRIPCION", [&](auto& r) {
            r.Flag_Modif_Pos = 1;
            r.Flag_Oculto = 1;   // not applied: Flag_Modif is 0
            r.Pos_X = 5;
            r.Alto = 7;          // Pos_Y and Ancho stay 0, and 0 is applied too
            r.Justificacion = c.justification;
        });
        open();
        // None of the accepted letters is R, so an ignored value shows up as an R that is still
        // there.
        control("?ZON:DESCRIPCION").justify = 'R';
        apply(SelectRecord);
        const rt::Control& e = control("?ZON:DESCRIPCION");
        EXPECT_EQ(e.justify, c.expected);
        // The entry was declared at 40, 10 with size 120 by 12. The row gives x 5 and height 7,
        // and its zeros replace the old y and width.
        EXPECT_EQ((std::vector<int>{e.x, e.y, e.width, e.height}), (std::vector<int>{5, 0, 0, 7}));
        EXPECT_FALSE(e.hidden);
    }
}

// The first call writes one window row and three control rows. The second finds them and leaves
// them alone, but the list of editor starts still grows from one entry to two.
TEST_F(Customisation, RegisteringTwiceWritesTheRowsOnceAndStartsTheEditorEachTime) {
    // Another thread's window set the shared procedure name last: the id passed in still rules.
    GlobalErrors->SetProcedureName("Otra:Ventana");
    open();
    // Changed on the open window and not in its declaration. The 1 under Flag_Deshabilitado in the
    // third expected row shows that registration records the present state of the controls.
    control("?Cancelar").disabled = true;

    xVentanas_Registrar(kId);
    // The editor runs on a thread of its own, so its start is certain to be in the list only after
    // the join.
    rt::join_all();
    EXPECT_EQ(rows_text("SELECT Id_Ventana, Titulo FROM XVENTANAS"), std::string(kId) + " Zonas");
    // Values are joined by spaces and rows by " | ". In the entry's row, Texto is the picture
    // "@s30", the next numbers are the type and 40 10 120 12, and Valor_Defecto is the variable's
    // current "previo". The double space after L in the other rows is an empty default. Both
    // Flag_Modif columns start at 0, so registering alone changes nothing on the window later.
    EXPECT_EQ(rows_text("SELECT Id_Ventana, Nro_Control, Nombre, Texto, Tipo, Pos_X, Pos_Y, Ancho, Alto, "
                        "Justificacion, Valor_Defecto, Flag_Oculto, Flag_Deshabilitado, Flag_Modif, Flag_Modif_Pos, "
                        "Flag_Req_Siempre FROM xVentanas_Items ORDER BY Nro_Control"),
              std::string(kId) + " 1 ?ZON:DESCRIPCION:Prompt Descripción: 10 0 0 0 0 L  0 0 0 0 0 | " + kId +
                  " 2 ?ZON:DESCRIPCION @s30 8 40 10 120 12 L previo 0 0 0 0 0 | " + kId +
                  " 3 ?Cancelar Cancelar 9 0 0 0 0 L  0 1 0 0 0");
    EXPECT_EQ(datos::xventanas_editor_starts(), std::vector<std::string>{kId});

    // Table and window now hold different texts, "Salir" and "Volver", so the check below can tell
    // a kept row from one written again.
    db::thread_connection().execute("UPDATE xVentanas_Items SET Texto = 'Salir' WHERE Nombre = '?Cancelar'");
    control("?Cancelar").text = "Volver";
    xVentanas_Registrar(kId);
    rt::join_all();
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM xVentanas_Items"), "3");
    EXPECT_EQ(rows_text("SELECT Texto FROM xVentanas_Items WHERE Nombre = '?Cancelar'"), "Salir");
    EXPECT_EQ(datos::xventanas_editor_starts(), (std::vector<std::string>{kId, kId}));
    // GlobalErrors outlives the test, so the name set at the top is not left in it.
    GlobalErrors->SetProcedureName();
}

// A trigger makes the database refuse chosen inserts. With "1 = 1" the window row is refused and
// no control row follows; with the condition on ?Cancelar two of the three control rows are
// written. The editor stays closed in both cases, even though the second leaves usable rows
// behind.
TEST_F(Customisation, AFailedInsertKeepsTheEditorClosed) {
    struct Case {
        const char* table;
        const char* refused;      // the rows the table refuses
        const char* registered;   // the control rows written
    } cases[] = {
        // Without the window row no control is registered.
        {"XVENTANAS", "1 = 1", ""},
        // One refused control does not stop the others.
        {"xVentanas_Items", "NEW.Nombre = '?Cancelar'", "?ZON:DESCRIPCION:Prompt | ?ZON:DESCRIPCION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        clear_catalogue();
        db::thread_connection().execute("DELETE FROM xVentanas_Items");
        // RAISE(ABORT) undoes only the statement that fired the trigger, so control rows inserted
        // before or after the refused one stay in the table.
        db::thread_connection().execute(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + c.table + " WHEN " +
                                        c.refused + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        open();
        xVentanas_Registrar(kId);
        rt::join_all();
        EXPECT_EQ(rows_text("SELECT Nombre FROM xVentanas_Items ORDER BY Nro_Control"), c.registered);
        EXPECT_TRUE(datos::xventanas_editor_starts().empty());
        // The next case creates a trigger of the same name, which would fail while this one
        // exists.
        db::thread_connection().execute("DROP TRIGGER refuse");
    }
}

// The loaded flag, GLO.ID_IDIOMA, Translator and XPARAM outlive a test, so they are reset on both
// sides of it. The flag has to be 0 before a test, because Idioma_Cargar does nothing once it is
// set.
class Translations : public Customisation {
protected:
    void SetUp() override {
        Customisation::SetUp();
        was_loaded_ = TraduccionesCargadas;
        TraduccionesCargadas = 0;
        // No test loads language 9, so a later 0 or 2 must have been written by Idioma_Cargar.
        GLO.ID_IDIOMA = 9;
        Translator.Kill();
        XPARAM.Load();
    }
    void TearDown() override {
        Translator.Kill();
        GLO.ID_IDIOMA = 0;
        TraduccionesCargadas = was_loaded_;
        // The rows go before the reload, so that XPARAM can't pick up again the language a test
        // stored.
        db::thread_connection().execute("DELETE FROM xParametros");
        XPARAM.Load();
        Customisation::TearDown();
    }
    static void add_translation(int language, const char* text, const char* translation) {
        insert_row<TAB_IDIOMAS_TRAD_Record>(TAB_IDIOMAS_TRAD, TIDIT, [&](auto& r) {
            r.Id_Idioma = static_cast<std::uint8_t>(language);
            r.Texto = text;
            r.Traduccion = translation;
        });
    }
    // Compares in upper case, so the spelling of the table's name in the statement doesn't matter.
    // Callers clear the log first, because the inserts of add_translation name the same table.
    static bool sent_to_translations() {
        for (const auto& s : db::thread_statement_log())
            if (rt::upper(s.sql).find("TAB_IDIOMAS_TRAD") != std::string::npos) return true;
        return false;
    }

private:
    std::uint8_t was_loaded_ = 0;
};

// A parameter of "0" and a blank one both mean language 0. The flag still becomes 1: having
// nothing to load counts as loaded.
TEST_F(Translations, LanguageZeroLoadsNothingAndNeverOpensTheTable) {
    for (const char* idioma : {"0", ""}) {
        SCOPED_TRACE(std::string("Idioma '") + idioma + "'");
        TraduccionesCargadas = 0;
        ASSERT_EQ(core::set_parameter("Idioma", idioma), "");
        db::thread_statement_log().clear();
        Idioma_Cargar();
        EXPECT_EQ(TraduccionesCargadas, 1);
        EXPECT_EQ(GLO.ID_IDIOMA, 0);
        EXPECT_FALSE(sent_to_translations());
    }
}

TEST_F(Translations, OneLanguageIsLoadedOncePerProcess) {
    add_translation(1, "Cancelar", "Annuler");
    add_translation(2, "Cancelar", "Cancel");
    // Both columns end in spaces, yet "Aceptar" is found and gives "OK" below, so padding must not
    // count on either side.
    add_translation(2, "Aceptar  ", "OK  ");
    add_translation(3, "Salir", "Exit");
    // The fraction is cut off and not rounded: 2.7 selects language 2. Rounded to 3, it would turn
    // "Salir" into "Exit", where the test expects the untranslated text back.
    ASSERT_EQ(core::set_parameter("Idioma", "2.7"), "");

    Idioma_Cargar();
    EXPECT_EQ(GLO.ID_IDIOMA, 2);
    EXPECT_EQ(Translator.Translate("Cancelar"), "Cancel");
    EXPECT_EQ(Translator.Translate("Aceptar"), "OK");
    EXPECT_EQ(Translator.Translate("Salir"), "Salir");

    // Changes take effect at the next start of the process only.
    add_translation(2, "Salir", "Quit");
    // Both the new row for language 2 and the switch to language 3 would change the answer for
    // "Salir". With the flag already set, neither is looked at.
    ASSERT_EQ(core::set_parameter("Idioma", "3"), "");
    db::thread_statement_log().clear();
    Idioma_Cargar();
    EXPECT_EQ(GLO.ID_IDIOMA, 2);
    EXPECT_EQ(Translator.Translate("Salir"), "Salir");
    EXPECT_FALSE(sent_to_translations());
}

}  // namespace
