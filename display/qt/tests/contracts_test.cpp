// The contracts' windows on the desktop over the demo database: each opens with its rows and leaves
// a screenshot of itself in the artefacts.
#include <QMessageBox>
#include <QTableWidget>

#include <atomic>
#include <memory>

#include "contracts/client_contracts.h"
#include "contracts/pickers.h"
#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/runtime/thread.h"

namespace {

using ContractsOnTheDesktop = deskwin::DemoPickersTest;

int rows_of(desktop::WindowView* v, const char* list) {
    auto* table = static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), list)));
    return table ? table->rowCount() : -1;
}

TEST_F(ContractsOnTheDesktop, EachPickerOpensOnTheDemoRowsAndCloses) {
    const Picker pickers[] = {
        {"UNIDADES_TIEMPO:ELEGIR@F", "Unidades de Tiempo", "?Salir", "picker-time-units"},
        {"CONTRATOS_TIPOS:ELEGIR@F", "Elegir un Tipo de Contrato", "?Cancelar", "picker-contract-types"},
        {"CONTRATOS_TIPOS_GRUPOS:ELEGIR@F", "Grupos de Tipos de Contratos", "?Cancelar", "picker-contract-type-groups"},
    };
    for (const auto& p : pickers) pick_and_close(p);
}

TEST_F(ContractsOnTheDesktop, TheSubGroupPickerListsTheSubGroupsOfTheGroupItIsGiven) {
    auto done = std::make_shared<std::atomic<int>>(-1);
    rt::start([done] {
        GlobalRequest = SelectRecord;
        Cont_Tipos_SubGrupos_ElegirFiltrado("DEP");
        *done = GlobalResponse;
    });
    desktop::WindowView* v = view("Contratos SubGrupos Elegir");
    ASSERT_NE(v, nullptr);
    EXPECT_GT(rows_of(v, "?List"), 0);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "picker-contract-sub-groups").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
}

TEST_F(ContractsOnTheDesktop, TheContractsOfAClientShowItsContractsLinesAndSummary) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    rt::start([done] {
        GlobalRequest = 0;
        Contratos_Cli(1);
        *done = true;
    });
    // Until the products' prices are built, their look-up says it is not available, once.
    deskwin::spin_until([] { return deskwin::shown_box() != nullptr; }, std::chrono::seconds(3));
    std::string why;
    if (deskwin::shown_box()) {
        ASSERT_TRUE(deskwin::Player(*display).play("answer 1", why)) << why;
    }
    desktop::WindowView* v = view("Contratos del Cliente");
    ASSERT_NE(v, nullptr);
    EXPECT_GT(rows_of(v, "?List"), 0);
    EXPECT_GT(rows_of(v, "?Lineas"), 0);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "client-contracts").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Salir", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
}

}  // namespace
