/*
 * Exercises the shared XPARAM object against a temporary database and a scripted screen. SetUp
 * loads the rows of data set 1 into its list; Get answers from that list, while Insert, AskNew and
 * set_parameter also write to the table. Answers and key presses have to be queued on the screen
 * before the call, because boxes and windows run to their end inside it. The checks compare three
 * things: the value returned, the boxes shown, and which value columns of the row are filled.
 */
#include "core/services/parameters.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/tests/scripted_display.h"
#include "outside/datos/tables/core.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"
#include "testing/temp_db.h"

namespace {

// In interactive mode the box shows the name as the caller wrote it and no count of parameters.
// The plain mode shows it in capitals and adds the count, so the two texts cannot share a
// constant.
const char* const kMissingInteractive =
    "Ocurrio un error al recuperar el parametro.|El parametro Falta_Este no se ha podido encontrar en la "
    "base.||Error: (30) Entry Not Found.";

// The database member is built before SetUp runs, so its schema and rows are there when Load reads
// them. Each test gets its own, so changed rows and even a renamed column do not reach the next
// one.
class ParametersTest : public ::testing::Test {
protected:
    TempDb db{[](db::Connection& c) {
        datos::create_schema(c);
        // Each row fills at most the value column of its type and leaves the others NULL. Ten rows
        // belong to data set 1, the count the error box quotes. Vacio holds an empty string, which
        // is not NULL, and Raro has a type the object does not know.
        const char* rows[] = {
            "(1, 'LockTimeOut', 'INTEGER', NULL, 5, NULL, NULL, NULL, NULL)",
            "(1, 'Idioma', 'STRING', 'ES', NULL, NULL, NULL, NULL, NULL)",
            "(1, 'Fecha_Cierre', 'DATE', NULL, NULL, '2024-03-05', NULL, NULL, NULL)",
            "(1, 'Hora_Cierre', 'time', NULL, NULL, NULL, '17:41:07', NULL, NULL)",
            "(1, 'Recargo', 'DECIMAL', NULL, NULL, NULL, NULL, 12.3456, NULL)",
            "(1, 'Pie_Factura', 'MEMO', NULL, NULL, NULL, NULL, NULL, 'Gracias|por su compra')",
            "(1, 'Ventas', 'FOLDER', NULL, NULL, NULL, NULL, NULL, NULL)",
            "(1, 'Vacio', 'STRING', '', NULL, NULL, NULL, NULL, NULL)",
            "(1, 'Nombre_De_Veinte_Car', 'INTEGER', NULL, 20, NULL, NULL, NULL, NULL)",
            "(1, 'Raro', 'BLOB', 'x', NULL, NULL, NULL, NULL, NULL)",
            "(2, 'Idioma', 'STRING', 'PT', NULL, NULL, NULL, NULL, NULL)",   // another data set
        };
        for (const char* r : rows)
            c.execute(std::string("INSERT INTO xParametros (ID_SET_DATOS, ID_PARAMETRO, TIPO, VALOR_STRING, "
                                  "VALOR_INTEGER, VALOR_DATE, VALOR_TIME, VALOR_DECIMAL, VALOR_MEMO) VALUES ") + r);
    }};
    ScriptedDisplay screen;

    void SetUp() override {
        // The data set is chosen before Load, because it decides which rows enter the list: with
        // 1, Idioma is ES and not PT.
        XPARAM.set_data_set(1);
        XPARAM.set_interactive(false);
        ASSERT_EQ(XPARAM.Load(), 0);
    }
    // XPARAM outlives the test, and TearDown also runs after a failed ASSERT, so the interactive
    // mode does not leak out.
    void TearDown() override { XPARAM.set_interactive(false); }

    // Which value columns of the row hold something.
    std::string filled_columns(const std::string& id) {
        // The selected columns are in the same order as the names below; a change to one needs the
        // same change to the other.
        db::Row r = db.connection().first_row(
            "SELECT VALOR_STRING IS NOT NULL, VALOR_INTEGER IS NOT NULL, VALOR_DATE IS NOT NULL, "
            "VALOR_TIME IS NOT NULL, VALOR_DECIMAL IS NOT NULL, VALOR_MEMO IS NOT NULL FROM xParametros "
            "WHERE ID_SET_DATOS = 1 AND ID_PARAMETRO = ?",
            {id});
        // Kept apart from the empty result, which means that the row exists with all its value
        // columns NULL, as for a FOLDER.
        if (r.empty()) return "no row";
        const char* names[] = {"string", "integer", "date", "time", "decimal", "memo"};
        std::string out;
        // IS NOT NULL gives 1 or 0. A row that kept an old value beside a new one would read
        // "string,integer", so comparing with a single name also proves the other columns NULL.
        for (int i = 0; i < 6; ++i)
            if (r[static_cast<std::size_t>(i)].integer()) out += (out.empty() ? "" : ",") + std::string(names[i]);
        return out;
    }
};

TEST_F(ParametersTest, GetFindsTheEntryByNameInCapitalsAndAnswersItsTypedValue) {
    // The names differ from the stored ones in capitals, trailing spaces or length.
    // "Nombre_De_Veinte_Car_Y_Mas" is cut to its first 20 characters, "Nombre_De_Veinte_Car", and
    // so finds the row holding 20.
    const struct {
        const char* name;
        rt::Value expected;
    } cases[] = {
        {"lockTimeOut  ", 5},
        {"IDIOMA", "ES"},                                           // the data set's own row
        {"fecha_cierre", static_cast<long long>(rt::date_of(2024, 3, 5))},
        {"Hora_Cierre", static_cast<long long>(rt::time_of(17, 41, 7))},   // type in other capitals
        {"Recargo", *rt::Decimal::parse("12.3456")},
        {"Pie_Factura", "Gracias|por su compra"},
        {"Ventas", ""},                                             // a FOLDER has no value
        {"Vacio", ""},                                              // empty: not configured
        {"Nombre_De_Veinte_Car_Y_Mas", 20},                         // past the 20th character
    };
    for (const auto& c : cases) {
        rt::Value v = XPARAM.Get(c.name);
        EXPECT_EQ(v.text(), c.expected.text()) << c.name;
        // The texts alone would not tell the number 5 from the string "5", so the kind of value is
        // compared too.
        EXPECT_EQ(v.is_text(), c.expected.is_text()) << c.name;
    }
    EXPECT_TRUE(screen.messages.empty());
    // An empty text read as a number gives 0, so callers of a numeric parameter need no check for
    // it.
    EXPECT_EQ(XPARAM.Get("Vacio").integer(), 0);
}

TEST_F(ParametersTest, MissingNameOnAPlainObjectIsReportedOnceAndAnswersEmpty) {
    rt::Value v = XPARAM.Get("falta_este ");
    EXPECT_EQ(v.text(), "");
    EXPECT_EQ(v.integer(), 0);
    ASSERT_EQ(screen.messages.size(), 1u);
    // The name appears trimmed and in capitals, and the count is that of the loaded list.
    EXPECT_EQ(screen.messages[0].text,
              "Ocurrio un error al recuperar el parametro.|El parametro FALTA_ESTE no se ha podido encontrar en la "
              "base.||Error: (30) Entry Not Found.||Cantidad de Parametros: 10");
    EXPECT_EQ(screen.messages[0].caption, "ERROR! - Zorvo_Parametros");
    EXPECT_EQ(screen.messages[0].icon, rt::Icon::Stop);
    EXPECT_EQ(screen.beeps, 1);
    EXPECT_TRUE(screen.opened.empty());
}

TEST_F(ParametersTest, MissingNameOnAnInteractiveObjectOffersTheAskWindowAndCancelAnswersEmpty) {
    XPARAM.set_interactive(true);
    // One answer for each box, in the order they come up: OK closes the error, Yes accepts the
    // offer to add the parameter.
    screen.answer(rt::kButtonOk).answer(rt::kButtonYes);
    std::string id, description, type;
    int value_tab = 0, focus = 0, sheet_tabs = 0;
    // Runs while the window is open. The values are copied to locals because the checks come after
    // Get has returned, when the window is finished.
    screen.look([&](rt::Window& w) {
        id = w.find("?LOC:Id")->screen;
        description = w.find("?LOC:Descripcion")->screen;
        type = w.find("?LOC:Tipo")->screen;
        value_tab = w.find("?Sheet2")->choice;
        sheet_tabs = static_cast<int>(w.children(w.find("?Sheet2")->number).size());
        focus = w.focus();
        EXPECT_EQ(focus, w.find("?LOC:Descripcion")->number);
    });
    screen.press("?Cancelar");

    EXPECT_EQ(XPARAM.Get("Falta_Este").text(), "");
    ASSERT_EQ(screen.messages.size(), 2u);
    EXPECT_EQ(screen.messages[0].text, kMissingInteractive);
    EXPECT_EQ(screen.messages[1].text, "Quiere agregar este parametro?|Parametro:Falta_Este");
    EXPECT_EQ(screen.messages[1].caption, "xParametros Interactivo");
    EXPECT_EQ(screen.messages[1].icon, rt::Icon::Question);
    EXPECT_EQ(screen.messages[1].buttons, rt::kButtonYes | rt::kButtonNo);
    EXPECT_EQ(screen.messages[1].default_button, rt::kButtonYes);
    // One beep for the error and one for the question.
    EXPECT_EQ(screen.beeps, 2);
    EXPECT_EQ(screen.opened, std::vector<std::string>{"Actualizar la Tabla xParametros"});
    EXPECT_EQ(id, "Falta_Este");
    EXPECT_EQ(description, "Falta_Este");
    EXPECT_EQ(type, "STRING");
    // One tab for each value column. The tabs are not in the order of the type list: STRING is
    // choice 1 of ?LOC:Tipo but tab 2, and DECIMAL is choice 5 but tab 1.
    EXPECT_EQ(sheet_tabs, 6);
    EXPECT_EQ(value_tab, 2);   // Decimal, String, …
    // Cancelling leaves the table without the parameter, though the window already had its name
    // filled in.
    EXPECT_EQ(filled_columns("Falta_Este"), "no row");
}

TEST_F(ParametersTest, AnsweringNoSkipsTheWindow) {
    XPARAM.set_interactive(true);
    // With No as the second answer, Get returns empty without opening the window, so nothing is
    // scripted for one.
    screen.answer(rt::kButtonOk).answer(rt::kButtonNo);
    EXPECT_EQ(XPARAM.Get("Falta_Este").text(), "");
    EXPECT_TRUE(screen.opened.empty());
}

TEST_F(ParametersTest, AddingADecimalFromTheAskWindowStoresOnlyTheDecimalColumn) {
    XPARAM.set_interactive(true);
    screen.answer(rt::kButtonOk).answer(rt::kButtonYes);
    // F2 confirms the window as ?Aceptar does, from whichever entry has the focus. The ID is not
    // typed, since the window takes it from the name given to Get.
    screen.type("?LOC:Descripcion", "Descuento máximo")
        .choose("?LOC:Tipo", 5)   // DECIMAL
        .type("?LOC:ValorDecimal", "7.25")
        .key(rt::F2Key);

    // Get returns the value just entered, so the caller goes on as if the parameter had been
    // there.
    rt::Value v = XPARAM.Get("Desc_Max");
    EXPECT_EQ(v.decimal(), *rt::Decimal::parse("7.25"));
    EXPECT_EQ(screen.messages.size(), 2u);
    EXPECT_EQ(filled_columns("Desc_Max"), "decimal");
    // The name is searched in capitals and the row comes back as Desc_Max: the comparison in the
    // table ignores case, while the stored spelling is kept.
    db::Row r = db.connection().first_row(
        "SELECT ID_PARAMETRO, DESCRIPCION, TIPO, VALOR_DECIMAL FROM xParametros WHERE ID_PARAMETRO = 'DESC_MAX'");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text(), "Desc_Max");   // as typed
    EXPECT_EQ(r[1].text(), "Descuento máximo");
    EXPECT_EQ(r[2].text(), "DECIMAL");
    EXPECT_EQ(r[3].decimal(4), *rt::Decimal::parse("7.25"));

    // The list has it now: no more boxes.
    XPARAM.set_interactive(false);
    // With the interactive mode off, a name missing from the list would add a third message, so
    // the unchanged count shows that the entry was found.
    EXPECT_EQ(XPARAM.Get("DESC_MAX").decimal(), *rt::Decimal::parse("7.25"));
    EXPECT_EQ(screen.messages.size(), 2u);
}

TEST_F(ParametersTest, ChangingTheTypeEmptiesTheValueTypedUnderThePreviousOne) {
    std::string text_after, integer_after;
    int tab_after = 0;
    // Switches the type twice. "hola" must be gone after the change to INTEGER, and 42 after the
    // change back to STRING, so the window is accepted with no value left.
    screen.type("?LOC:ValorString", "hola")
        .type("?LOC:Tipo", "INTEGER")
        .look([&](rt::Window& w) {
            text_after = w.find("?LOC:ValorString")->screen;
            tab_after = w.find("?Sheet2")->choice;
        })
        .type("?LOC:ValorInteger", "42")
        .choose("?LOC:Tipo", 1)   // back to STRING
        .look([&](rt::Window& w) { integer_after = w.find("?LOC:ValorInteger")->screen; })
        .press("?Aceptar");

    // AskNew opens the window directly, without the two boxes Get shows first and without the
    // interactive mode.
    EXPECT_EQ(XPARAM.AskNew("Nuevo"), Zorvo_Parametros::kDone);
    EXPECT_EQ(text_after, "");
    EXPECT_EQ(tab_after, 3);   // Integer
    // The numeric entry shows its 0 with padding in front, hence the trim.
    EXPECT_EQ(rt::trim_left(integer_after), "0");
    // The cleared text is stored as an empty string and not as NULL, so the string column counts
    // as filled although Get answers "".
    EXPECT_EQ(filled_columns("Nuevo"), "string");
    EXPECT_EQ(XPARAM.Get("nuevo").text(), "");
}

TEST_F(ParametersTest, EnterMovesOnInEntriesAddsALineInTheMemoAndPressesButtons) {
    int focus_after_enter = 0, tipo = 0;
    std::string memo;
    // The same key is sent in three places: on the description it moves to the type, in the memo
    // it adds a line, and on ?Aceptar it closes the window with the row saved.
    screen.key(rt::EnterKey)   // on the description
        .look([&](rt::Window& w) {
            focus_after_enter = w.focus();
            tipo = w.find("?LOC:Tipo")->number;
        })
        .choose("?LOC:Tipo", 6)   // MEMO
        .type("?LOC:ValorMemo", "uno")
        .key(rt::EnterKey)
        .look([&](rt::Window& w) { memo = w.find("?LOC:ValorMemo")->screen; })
        .key(rt::EnterKey, "?Aceptar");

    EXPECT_EQ(XPARAM.AskNew("Con_Memo"), Zorvo_Parametros::kDone);
    EXPECT_EQ(focus_after_enter, tipo);
    // Had Enter left the memo as it leaves an entry, the text would still be "uno".
    EXPECT_EQ(memo, "uno\r\n");
    EXPECT_EQ(filled_columns("Con_Memo"), "memo");
}

TEST_F(ParametersTest, ClosingTheAskWindowOtherwiseCancels) {
    // Three ways out that all count as a cancel: closing the window, F10, and a script with no
    // steps left. None of them may write a row or hang.
    screen.type("?LOC:ValorString", "x").close();
    EXPECT_EQ(XPARAM.AskNew("Cerrada"), Zorvo_Parametros::kCancelled);
    screen.key(rt::F10Key);
    EXPECT_EQ(XPARAM.AskNew("Cerrada"), Zorvo_Parametros::kCancelled);
    EXPECT_EQ(XPARAM.AskNew("Sin_Guion"), Zorvo_Parametros::kCancelled);   // the script ran out
    EXPECT_EQ(filled_columns("Cerrada"), "no row");
}

TEST_F(ParametersTest, InsertRefusesDuplicatesAndUnknownTypesAndReportsTableFailures) {
    // "idioma " matches the loaded Idioma despite its trailing space and small letters, so it is
    // refused as a duplicate. "Texto" is refused for its type, and the box repeats it as given.
    const struct {
        const char* id;
        const char* type;
        const char* text;
        const char* caption;
    } cases[] = {
        {"idioma ", "STRING", "Ocurrio un error al insertar el registro de parametros.||Error: Registro ya existe.(2)",
         "ERROR! - Zorvo_Parametros (2)"},
        {"Nuevo", "Texto", "Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato no reconocido.Tipo de dato:Texto",
         "ERROR! - Zorvo_Parametros"},
    };
    for (const auto& c : cases) {
        // Starts each row with no messages, so the count of one holds for that row alone.
        screen.messages.clear();
        EXPECT_EQ(XPARAM.Insert(c.id, c.type, "d", rt::Value("x")), Zorvo_Parametros::kFailed) << c.id;
        ASSERT_EQ(screen.messages.size(), 1u) << c.id;
        EXPECT_EQ(screen.messages[0].text, c.text);
        EXPECT_EQ(screen.messages[0].caption, c.caption);
    }
    // A refused Insert must give back its use of the table too; a count above 0 would mean it
    // stayed open.
    EXPECT_EQ(Access_xParametros.use_count(), 0);

    // A row the table already holds, added by another workstation after the list was read: the
    // write is the last one, over it, and the list keeps the entry.
    db.connection().execute("INSERT INTO xParametros (ID_SET_DATOS, ID_PARAMETRO, TIPO, VALOR_STRING) "
                            "VALUES (1, 'Otro', 'STRING', 'suyo')");
    screen.messages.clear();
    // The duplicate check looks at the list, which does not have Otro since no Load followed the
    // direct INSERT. The call therefore reaches the write and changes the existing row from the
    // string 'suyo' to the integer 3.
    EXPECT_EQ(XPARAM.Insert("OTRO", "integer", "d", rt::Value(3)), Zorvo_Parametros::kDone);
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(XPARAM.Get("otro").integer(), 3);
    EXPECT_EQ(filled_columns("Otro"), "integer");   // its text is gone with its type

    // A table that refuses the row: the box, and the list keeps the entry.
    db.connection().execute("ALTER TABLE xParametros RENAME COLUMN VALOR_INTEGER TO VALOR_ENTERO");
    screen.messages.clear();
    // The entry is in the list although Insert reports failure, so Get answers 4 below. From the
    // rename on, filled_columns cannot be used in this test, because its query names
    // VALOR_INTEGER.
    EXPECT_EQ(XPARAM.Insert("Rechazado", "integer", "d", rt::Value(4)), Zorvo_Parametros::kFailed);
    ASSERT_EQ(screen.messages.size(), 1u);
    // Only the beginning is compared, because what follows the code 90 is the detail of the
    // failure.
    EXPECT_TRUE(screen.messages[0].text.starts_with(
        "Ocurrio un error al actualizar el registro de parametros.NO SE PUDO REALIZAR EL ADD DE PARAMETROS||Error: (90) "))
        << screen.messages[0].text;
    EXPECT_EQ(XPARAM.Get("rechazado").integer(), 4);
    EXPECT_EQ(Access_xParametros.use_count(), 0);
}

TEST_F(ParametersTest, AFolderIsStoredWithoutValueAndAnswersEmpty) {
    EXPECT_EQ(XPARAM.Insert("Compras", "FOLDER", "Compras", rt::Value("ignored")), Zorvo_Parametros::kDone);
    // The row exists with every value column NULL, so the value passed was dropped. A missing row
    // would read "no row".
    EXPECT_EQ(filled_columns("Compras"), "");
    EXPECT_EQ(XPARAM.Get("compras").text(), "");
    EXPECT_TRUE(screen.messages.empty());
}

TEST_F(ParametersTest, AnUnknownStoredTypeIsReportedAndTheStopPromptMayEndTheProgram) {
    int ended = 0;
    // Replaces the end of the program with a counter, so Abort can be tested without ending the
    // test run.
    rt::set_program_end([&] { ++ended; });
    // Each Get shows two boxes, the error and then the stop prompt. The first Get uses OK and
    // Ignore, the second OK and Abort, which gives four messages and one end.
    screen.answer(rt::kButtonOk).answer(rt::kButtonIgnore).answer(rt::kButtonOk).answer(rt::kButtonAbort);
    EXPECT_EQ(XPARAM.Get("Raro").text(), "");
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(XPARAM.Get("Raro").text(), "");
    EXPECT_EQ(ended, 1);
    // The hook refers to a local variable, so it must be removed before the function returns. Only
    // EXPECT checks come before this line, so a failed one does not skip it.
    rt::set_program_end({});
    ASSERT_EQ(screen.messages.size(), 4u);
    EXPECT_EQ(screen.messages[0].text, "Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato desconocido.");
    EXPECT_EQ(screen.messages[1].text, "XPARAMS : ERROR SERIO TIPO DE DATO NO RECONOCIDO = BLOB");
    EXPECT_EQ(screen.messages[1].buttons, rt::kButtonAbort | rt::kButtonIgnore);
}

TEST_F(ParametersTest, SetParameterWritesOrReplacesTheRowWithBoundValues) {
    // The rows run in order on the same list and table. The second LockTimeOut row depends on the
    // first: "treinta" is refused for an INTEGER, and the 30 written before must still be there.
    const struct {
        const char* name;
        const char* value;
        const char* error;      // empty: accepted
        std::string reads;      // Get's text afterwards
        const char* columns;
    } cases[] = {
        {"LockTimeOut", "30", "", "30", "integer"},            // keeps its type
        {"Recargo", "1.5", "", "1.5000", "decimal"},
        {"Fecha_Cierre", "2024-12-31", "", std::to_string(rt::date_of(2024, 12, 31)), "date"},
        {"Hora_Cierre", "", "", "0", ""},                       // cleared: not configured
        {"Nombre_O'Brien", "it's", "", "it's", "string"},       // new: a STRING
        {"LockTimeOut", "treinta", "parameter LOCKTIMEOUT of type \"INTEGER\" cannot take the value \"treinta\"",
         "30", "integer"},
        {"Ventas", "1", "parameter VENTAS is a FOLDER and holds no value", "", ""},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so only the statements of this call are searched for its name.
        db::thread_statement_log().clear();
        EXPECT_EQ(core::set_parameter(c.name, c.value), c.error) << c.name;
        // The name must not occur in the SQL text, since it travels as a bound value. That is also
        // what lets the quote in Nombre_O'Brien through without breaking the statement.
        for (const auto& s : db::thread_statement_log())
            EXPECT_EQ(s.sql.find(c.name), std::string::npos) << "pasted into: " << s.sql;
        // The value is read back as Get formats it: "1.5" comes out as "1.5000", a date as its day
        // number, and a cleared time as 0.
        EXPECT_EQ(XPARAM.Get(c.name).text(), c.reads) << c.name;
        // Clearing Hora_Cierre sets its column to NULL, unlike the stored Vacio, whose empty
        // string counts as filled.
        EXPECT_EQ(filled_columns(c.name), c.columns) << c.name;
    }
    // A new name gets its type from the value: the short "it's" became a STRING, while 41
    // characters go to the memo column and come back whole.
    EXPECT_EQ(core::set_parameter("Pie_Largo", std::string(41, 'x')), "");
    EXPECT_EQ(XPARAM.Get("Pie_Largo").text(), std::string(41, 'x'));
    EXPECT_EQ(filled_columns("Pie_Largo"), "memo");
    EXPECT_TRUE(screen.messages.empty());

    // A fresh read of the table sees the same.
    ASSERT_EQ(XPARAM.Load(), 0);
    // Loading again replaces what set_parameter left in memory, so this 30 comes from the table.
    EXPECT_EQ(XPARAM.Get("lockTimeOut").integer(), 30);
}

TEST_F(ParametersTest, ThreadsReadWhileAnotherAdds) {
    std::vector<std::thread> readers;
    // Atomic because four threads may add to it at once; they count here and leave the check to
    // the main thread.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            // LockTimeOut is not touched by the writer, so any answer other than 5 means that a
            // reader saw the list in the middle of a change.
            for (int i = 0; i < 200; ++i)
                if (XPARAM.Get("LockTimeOut").integer() != 5) ++wrong;
        });
    // The main thread adds entries while the readers run, so the list grows under their lookups.
    for (int i = 0; i < 20; ++i) XPARAM.Insert("Nuevo_" + std::to_string(i), "INTEGER", "n", rt::Value(i));
    // The readers hold references to locals of this test, and the count is final only when all of
    // them have ended.
    for (auto& t : readers) t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(XPARAM.Get("NUEVO_19").integer(), 19);
}

}  // namespace
