// The price formula editor edits a copy of its caller's formula, inserts at the caret, checks the
// formula against the client in the buffer without writing, and hands it back only on "Aceptar".
#include "products/forms/formula_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/tables/clients.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/text.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;
using scripted::Json;

class FormulaEditor : public PickersTest {
protected:
    // The table holds client 5's name, while the buffer gets only the key after being cleared. The
    // "Socio!" expected by the check test therefore has to come from the row that the key points
    // to.
    void SetUp() override {
        PickersTest::SetUp();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL"}, {{"5", "Socio"}});
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION"}, {{"P1", "Cuota"}});
        CLI.clear();
        CLI.ID_CLIENTE = 5;
    }

    std::string formula;

    // Runs the editor on the member formula under a script, so a test sets formula first and reads
    // it again afterwards. The capacity counts the terminator: 6 leaves room for five characters,
    // and the default 10001 for 10000.
    scripted::Outcome edit(std::string_view script, std::size_t capacity = 10001) {
        return scripted::run(0, script, [this, capacity] { Precio_Formulador(formula, capacity); });
    }
    static const Json& first_shot(const scripted::Outcome& r) { return scripted::of_kind(r.events, "snapshot").at(0); }
};

TEST_F(FormulaEditor, ListsTheFunctionsAndTablesSortedAndTheFieldsOfTheHighlightedTable) {
    // Takes three snapshots: the first at opening, then one with Globales highlighted (row 4) and
    // one with Clientes (row 2).
    const auto r = edit("snapshot\nselect ?TABLAS 4\nsnapshot\nselect ?TABLAS 2\nsnapshot\npress ?CLOSE\n");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    const Json& functions = scripted::control(shots[0], "?FUNCIONES")["rows"];
    ASSERT_EQ(functions.size(), 27u);
    EXPECT_EQ(functions[0][0], "ABS( campo_o_valor_numérico )");
    EXPECT_EQ(functions[26][0], "YEAR( campo_o_fecha )");
    // The > marks the highlighted row and | separates rows, so the opening highlight is on
    // Cbtes_Lotes and the field list must show its CBTL: names.
    EXPECT_EQ(scripted::column(shots[0], 0, "?TABLAS"),
              ">Cbtes_Lotes|Clientes|Comprobantes|Globales|Productos|Productos_Comp|xParametros");
    EXPECT_NE(scripted::column(shots[0], 0, "?CAMPOS").find("CBTL:"), std::string::npos);
    EXPECT_EQ(scripted::column(shots[1], 0, "?CAMPOS"), ">GLO:Usuario_Actual");
    const std::string clients = scripted::column(shots[2], 0, "?CAMPOS");
    // The bars on both sides match the whole field name, not a longer name that contains it.
    EXPECT_NE(clients.find("|CLI:RAZON_SOCIAL|"), std::string::npos);
    EXPECT_EQ(clients.find("CLI:FECHA_NAC_GRP"), std::string::npos) << "a group has no value of its own";
}

TEST_F(FormulaEditor, InsertsAtTheCaretThroughTheClipboardAndHandsTheFormulaBackOnAccept) {
    formula = "1 + 2";
    // The caret before the fourth character, then "ABS(" from the list and a field by a double click.
    const auto r = edit("select ?LOC:DETALLE 4\nselect ?FUNCIONES 1\npress ?APFUNCION\nselect ?TABLAS 2\n"
                        "choose ?CAMPOS 1\nsnapshot\npress ?ACEPTAR\n");
    ASSERT_EQ(r.failure, "");
    // Three characters, "1 +", stand before the caret. Each insertion brings its own leading
    // blank, so the text grows from "1 +" to "1 + ABS( ... )", then takes the field, and the old "
    // 2" stays at the end.
    EXPECT_TRUE(scripted::traced(r.events, "LOC:Pos: 3"));
    EXPECT_EQ(rt::clipboard().substr(0, 5), " CLI:");
    // The field name is taken from the clipboard, so the test does not depend on which client
    // field is listed first.
    EXPECT_EQ(formula, "1 + ABS( campo_o_valor_numérico )" + rt::clipboard() + " 2");
}

TEST_F(FormulaEditor, CancelLeavesTheCallersFormulaAndAcceptCutsItToItsSize) {
    formula = "viejo";
    auto r = edit("type ?LOC:DETALLE \"nuevo\"\npress ?CLOSE\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(formula, "viejo");
    // The cut applies to what is handed back, not to the editing copy: ?COPIAR still puts the
    // whole text on the clipboard. The accented letters show that characters are counted, not
    // bytes.
    r = edit("type ?LOC:DETALLE \"ñandú y más\"\npress ?COPIAR\npress ?ACEPTAR\n", 6);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(formula, "ñandú") << "five characters and the terminator";
    EXPECT_EQ(rt::clipboard(), "ñandú y más");
}

TEST_F(FormulaEditor, TheCheckTellsTheValueOrTheErrorAndNeverWrites) {
    // Inside a formula's quoted text a quote is written twice. The UPDATE counts as correct
    // syntax, which is why the stored description has to be checked separately after the loop.
    const struct {
        const char* formula;
        const char* caption;
        const char* text;
    } cases[] = {
        {"CLI:RAZON_SOCIAL & '!'", "Éxito en al comprobación", "Sintaxis correcta. |Resultado provisorio: Socio!"},
        {"Sql('UPDATE Productos SET DESCRIPCION = ''X''')", "Éxito en al comprobación",
         "Sintaxis correcta. |Resultado provisorio: "},
        {"1 +", "Error", "Sintaxis erronea. "},
        {"NADA:NADA", "Error", "Sintaxis erronea. "},
    };
    for (const auto& k : cases) {
        formula = k.formula;
        const auto r = edit("press ?VERIFICAR\nanswer \"Ok\"\npress ?CLOSE\n");
        ASSERT_EQ(r.failure, "") << k.formula;
        const auto boxes = scripted::of_kind(r.events, "message");
        ASSERT_EQ(boxes.size(), 1u) << k.formula;
        EXPECT_EQ(boxes[0]["caption"], k.caption) << k.formula;
        // Compares only the start of the message, so whatever detail follows the fixed wording is
        // left open.
        EXPECT_EQ(boxes[0]["text"].get<std::string>().substr(0, std::string(k.text).size()), k.text) << k.formula;
    }
    EXPECT_EQ(db.connection().first_row("SELECT DESCRIPCION FROM Productos")[0].text(), "Cuota");
    // Each run ends with ?CLOSE, so the caller's text is still the last case's, untouched by the
    // check.
    EXPECT_EQ(formula, "NADA:NADA");
}

}  // namespace
