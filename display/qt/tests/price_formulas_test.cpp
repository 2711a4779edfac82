// The price formula editor and the formula form of a contract line on the desktop: each opens,
// leaves a screenshot of itself in the artefacts and closes as it was asked.
#include <QPlainTextEdit>

#include "contracts/line_formula.h"
#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/runtime/thread.h"

namespace {

using PriceFormulasOnTheDesktop = deskwin::DemoPickersTest;

TEST_F(PriceFormulasOnTheDesktop, TheEditorOpensOnTheCallersFormulaAndCancelLeavesIt) {
    const core::ExportEntry* e = core::find_export("PRECIO:FORMULADOR@FRsc");
    ASSERT_NE(e, nullptr);
    // Here -1 means still running, and the wait below ends at 0 or more. The formula is stored
    // before done, so the test may read it once the wait is over.
    auto done = std::make_shared<std::atomic<int>>(-1);
    auto formula = std::make_shared<std::string>();
    rt::start([e, done, formula] {
        // The formula is read back from args[0] after the call, since that is where a change made
        // by the editor would reach the caller. Closing with ?CLOSE must leave it exactly as
        // passed.
        std::vector<rt::Value> args{rt::Value(std::string("Si(CLI:BONIF > 0, 10, 20)"))};
        core::run_export(*e, args);
        *formula = args[0].text();
        *done = 1;
    });
    desktop::WindowView* v = view("Editor de Fórmulas");
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "price-formula-editor").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?CLOSE", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(*formula, "Si(CLI:BONIF > 0, 10, 20)");
}

TEST_F(PriceFormulasOnTheDesktop, TheLineFormulaFormOpensTheEditorOnItsFormula) {
    auto done = std::make_shared<std::atomic<int>>(-1);
    rt::start([done] {
        // The form takes no arguments: it works on the line in the record buffer CONTP, which is
        // cleared and filled on the thread that then runs the form.
        CONTP.clear();
        CONTP.PRECIO_FORMULA = std::string("PRO:PRECIO_FINAL * 2");
        CONTP.OBSERVA_FACT = std::string("Cuota de marzo");
        GlobalRequest = ChangeRecord;
        Contratos_Prod_Formula();
        *done = GlobalResponse;
    });
    desktop::WindowView* v = view("Fórmula");
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "contract-line-formula").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Formulador", why)) << why;
    desktop::WindowView* editor = view("Editor de Fórmulas");
    ASSERT_NE(editor, nullptr);
    // The editor opened from the form must show the text put in CONTP.PRECIO_FORMULA above, which
    // proves the way from the buffer through the form to the editor.
    auto* text = qobject_cast<QPlainTextEdit*>(editor->widget(deskwin::find_control(editor->shown(), "?LOC:DETALLE")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText().toStdString(), "PRO:PRECIO_FINAL * 2");
    // Two windows are open, so two closings are needed: ?CLOSE ends the editor and brings back the
    // form, and ?Cancelar ends the form. Only then does the thread store the response in done.
    ASSERT_TRUE(deskwin::Player(*display).play("press ?CLOSE", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return view("Fórmula") != nullptr; }));
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), RequestCancelled);
}

}  // namespace
