// The formula form of a contract line edits the line's buffer for the contract form and never
// writes the table.
#include "contracts/line_formula.h"

#include <string>

#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/tables/contracts.h"
#include "outside/kits/security.h"

namespace {

// Drives the formula form through scripted key presses and checks what it leaves in the shared
// CONTP buffer. SetUp stores one line in the table, line() then fills the buffer with a different
// price and note, and run() opens the form on that buffer. The tests read the answer from
// GlobalResponse and the texts from CONTP, so line() has to come before each run. Because stored
// and buffered values differ (50 against 80.5, "guardada" against "nota"), nothing_written() can
// tell an edited buffer from a written row.
class LineFormula : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "PRECIO", "PRECIO_FORMULA", "OBSERVA_FACT"},
               {{"1", "1", "CUOTA", "50", "", "guardada"}});
    }
    // The line as the contract form holds it.
    static void line(const std::string& formula, const char* price = "80.5") {
        // Cleared first because the buffer is global and keeps what the previous case of a loop
        // left in it.
        CONTP.clear();
        CONTP.ID_CONTRATO = 1;
        CONTP.ITEM = 1;
        CONTP.ID_PRODUCTO = std::string("CUOTA");
        CONTP.PRECIO = rt::Decimal::parse(price).value();
        CONTP.PRECIO_FORMULA = formula;
        CONTP.OBSERVA_FACT = std::string("nota");
    }
    // Rounding to two decimals gives one spelling to compare: 80.5 reads "80.50" and a cleared
    // price "0.00".
    static std::string price() { return CONTP.PRECIO.value().rounded(2).to_string(); }
    // With the count at one, each MAX is the value of the single row, so an insert, a deletion or
    // an update of the price or note would all show.
    void nothing_written() {
        const db::Row row = db.connection().first_row(
            "SELECT COUNT(*), MAX(PRECIO), MAX(OBSERVA_FACT) FROM Contratos_Prod");
        EXPECT_EQ(row[0].integer(), 1);
        EXPECT_EQ(row[1].decimal(2).to_string(), "50.00");
        EXPECT_EQ(row[2].text(), "guardada");
    }
};

// A formula that is not blank sets the price to zero on Aceptar, even when only the note was
// touched; three blanks count as no formula but stay in the buffer as typed. OK followed by
// Cancelar brings back formula, price and note as they were before the form opened. In a view,
// Aceptar still answers 1 although the buffer keeps its price.
TEST_F(LineFormula, AcceptTakesTheTextsAndAFormulaClearsTheTypedPriceInEveryRequest) {
    const struct {
        const char* what;
        std::uint8_t request;
        std::string formula;
        std::string script;
        int answer;
        const char* formula_after;
        const char* price;
        const char* note;
    } cases[] = {
        {"a blank formula keeps the price", ChangeRecord, "", "type ?CONTP:PRECIO_FORMULA \"   \"\npress ?Aceptar\n",
         1, "   ", "80.50", "nota"},
        {"an untouched formula clears the price", ChangeRecord, "CLI:BONIF * 2",
         "type ?CONTP:OBSERVA_FACT \"otra\"\npress ?Aceptar\n", 1, "CLI:BONIF * 2", "0.00", "otra"},
        {"a new line", InsertRecord, "", "type ?CONTP:PRECIO_FORMULA \"10\"\npress ?Aceptar\n", 1, "10", "0.00", "nota"},
        {"a line to delete is not deleted", DeleteRecord, "5", "press ?Aceptar\n", 1, "5", "0.00", "nota"},
        {"OK stores, cancel undoes", ChangeRecord, "",
         "type ?CONTP:PRECIO_FORMULA \"7\"\npress ?OK\nsnapshot\npress ?Cancelar\n", 2, "", "80.50", "nota"},
        {"cancel of a deletion", DeleteRecord, "5", "type ?CONTP:OBSERVA_FACT \"otra\"\npress ?OK\npress ?Cancelar\n",
         2, "5", "80.50", "nota"},
        {"view: Aceptar changes nothing", ViewRecord, "CLI:BONIF", "press ?Aceptar\n", 1, "CLI:BONIF", "80.50", "nota"},
        {"view: OK closes", ViewRecord, "CLI:BONIF", "press ?OK\n", 2, "CLI:BONIF", "80.50", "nota"},
    };
    // The stored row is inserted once for the whole table of cases, while the buffer is refilled
    // for each one.
    for (const auto& k : cases) {
        line(k.formula);
        const auto r = run(k.request, k.script, Contratos_Prod_Formula);
        ASSERT_EQ(r.failure, "") << k.what;
        EXPECT_EQ(GlobalResponse, k.answer) << k.what;
        EXPECT_EQ(CONTP.PRECIO_FORMULA.get().text(), k.formula_after) << k.what;
        EXPECT_EQ(price(), k.price) << k.what;
        EXPECT_EQ(CONTP.OBSERVA_FACT.get().text(), k.note) << k.what;
        EXPECT_TRUE(scripted::of_kind(r.events, "message").empty()) << k.what;
        nothing_written();
    }
}

// The request is ChangeRecord, so the read-only state comes from the SSEC flag alone. The price
// stays at 80.50 despite the formula, as in a view request.
TEST_F(LineFormula, ViewOnlyShowsTheTextsReadOnlyAndOffersNoEditor) {
    line("CLI:BONIF");
    SSEC::ViewRecord = 1;
    const auto r = run(ChangeRecord, "snapshot\npress ?Aceptar\n", Contratos_Prod_Formula);
    ASSERT_EQ(r.failure, "");
    const auto shot = scripted::of_kind(r.events, "snapshot").at(0);
    EXPECT_TRUE(scripted::control(shot, "?CONTP:PRECIO_FORMULA")["read_only"].get<bool>());
    EXPECT_TRUE(scripted::control(shot, "?Formulador")["disabled"].get<bool>());
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(price(), "80.50");
    EXPECT_EQ(SSEC::ViewRecord, 0) << "the flag served this form only";
}

// The two buttons differ by case: ?ACEPTAR and ?CLOSE belong to the editor, ?Aceptar and ?Cancelar
// to the form. The first visit is closed, so "viejo" stays; the second is accepted and its text
// reaches the form's field.
TEST_F(LineFormula, TheEditorHandsTheFormulaBackOnlyWhenAcceptedThere) {
    line("viejo");
    auto r = run(ChangeRecord,
                 "press ?Formulador\ntype ?LOC:DETALLE \"otro\"\npress ?CLOSE\nsnapshot\n"
                 "press ?Formulador\ntype ?LOC:DETALLE \"PRO:PRECIO_FINAL * 2\"\npress ?ACEPTAR\nsnapshot\n"
                 "press ?Cancelar\n",
                 Contratos_Prod_Formula);
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    // Asserted before the indexing below, which would otherwise read past the end.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(scripted::control(shots[0], "?CONTP:PRECIO_FORMULA")["text"], "viejo");
    EXPECT_EQ(scripted::control(shots[1], "?CONTP:PRECIO_FORMULA")["text"], "PRO:PRECIO_FINAL * 2");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(CONTP.PRECIO_FORMULA.get().text(), "viejo") << "cancelled here, the editor's answer goes too";
    nothing_written();
}

TEST_F(LineFormula, ATenThousandCharacterFormulaGoesToTheEditorAndBackWhole) {
    // The last character is outside ASCII, so in UTF-8 the text has 10,000 characters but 10,001
    // bytes; a cut by bytes would damage exactly that character.
    const std::string formula = std::string(9999, 'a') + "ñ";
    line(formula);
    const auto r = run(ChangeRecord, "press ?Formulador\npress ?ACEPTAR\npress ?Aceptar\n", Contratos_Prod_Formula);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(CONTP.PRECIO_FORMULA.get().text(), formula);
    EXPECT_EQ(price(), "0.00");
    nothing_written();
}

}  // namespace
