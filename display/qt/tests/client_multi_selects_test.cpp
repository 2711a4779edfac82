// The client multi-selects, the client-type multi-select, the text-file markers, the mass
// selectors and the cost-centre picker on the desktop over the demo database, each photographed.
#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"

namespace {

using ClientMultiSelectsOnTheDesktop = deskwin::DemoPickersTest;

TEST_F(ClientMultiSelectsOnTheDesktop, EachListWindowOpensOnTheDemoRowsAndCloses) {
    // Two of the windows have the same title, so the picture's name is what tells their cases
    // apart.
    const Picker pickers[] = {
        {"CLIENTES:ELEGIRCONTAGFILE@F", "Selección de Clientes", "?Cancelar", "multi-select-clients-tagfile"},
        {"CLIENTES:ELEGIRCONTAG@F", "Selección de Clientes", "?Cancelar", "multi-select-clients"},
        {"CLIENTES_TIPOS:ELEGIRCONTAG@F", "Elegir el Tipo de Cliente", "?Cancelar", "multi-select-client-types"},
    };
    // One at a time: each window is closed before the next opens, which a search by title depends
    // on here.
    for (const auto& p : pickers) pick_and_close(p);
}

TEST_F(ClientMultiSelectsOnTheDesktop, TheMarkersTheMassSelectorsAndTheCostCentrePickerOpenAndClose) {
    // then holds steps to play before a second picture, or null for none. Only the mass selector
    // has them: it is photographed as mass-selector, then on its second tab as
    // mass-selector-contracts.
    const struct {
        const char* name;
        const char* title;
        const char* close;
        const char* shot;
        const char* then;
    } windows[] = {
        {"CLIENTES:MARCAR:TEXT@F", "Marcar Clientes desde Archivo de Texto", "?CLOSE", "marker-clients-text", nullptr},
        {"CLIENTES:MARCAR_TAGFILE:TEXT@F", "Marcar Clientes desde Archivo de Texto", "?CLOSE", "marker-clients-text-tagfile", nullptr},
        {"CLIENTES:SELECCIONADOR@F", "Seleccionador de Clientes y Contratos", "?Salir", "mass-selector", "tab ?CurrentTab 2"},
        {"CLIENTES:SELECCIONADOR_TAGFILE@F", "Seleccionador de Clientes y Contratos", "?Salir", "mass-selector-tagfile", nullptr},
        // The demo database keeps no cost centres: the picker opens on an empty list.
        {"CENTRO_COSTOS:ELEGIR@F", "Elegir un Centro de Costo / Beneficio", "?Cancelar", "picker-cost-centres", nullptr},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        // Looked up by its exported name, so a missing export fails here and is not dereferenced
        // below.
        const core::ExportEntry* e = core::find_export(w.name);
        ASSERT_NE(e, nullptr);
        auto done = pick(*e);
        desktop::WindowView* v = view(w.title);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), w.shot).empty());
        std::string why;
        if (w.then) {
            ASSERT_TRUE(deskwin::Player(*display).play(w.then, why)) << why;
            // Looked up afresh after the steps, and v then serves for the second picture.
            ASSERT_NE(v = view(w.title), nullptr);
            EXPECT_FALSE(deskwin::save_screenshot(v->top(), std::string(w.shot) + "-contracts").empty());
        }
        ASSERT_TRUE(deskwin::Player(*display).play(std::string("press ") + w.close, why)) << why;
        // Waits for the procedure itself to return, not just for its window to go, so the next
        // case starts with nothing running.
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    }
}

}  // namespace

namespace {

// One selector stays open throughout, while a range window and a seller picker open over it in
// turn. Each has to be closed before the next step can reach the selector's controls.
TEST_F(ClientMultiSelectsOnTheDesktop, TheMassSelectorSwitchesARowAndOpensItsRangeAndItsPicker) {
    constexpr const char* kTitle = "Seleccionador de Clientes y Contratos";
    const core::ExportEntry* e = core::find_export("CLIENTES:SELECCIONADOR@F");
    ASSERT_NE(e, nullptr);
    auto done = pick(*e);
    ASSERT_NE(view(kTitle), nullptr);
    std::string why;
    // Both rows are pressed first; the range and lookup buttons used below belong to these same
    // two rows.
    ASSERT_TRUE(deskwin::Player(*display).play("press ?LOC:MARCAR_COB_DESDE\npress ?LOC:FILTRAR_FECHA", why)) << why;
    desktop::WindowView* v = view(kTitle);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "mass-selector-rows-on").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Rango:LOC:FILTRAR_FECHA", why)) << why;
    ASSERT_NE(v = view("Rango de Fechas"), nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "mass-selector-range").empty());
    // One script spans two windows: ?CANCELAR is on the range window, ?Lookup on the selector
    // beneath it.
    ASSERT_TRUE(deskwin::Player(*display).play("press ?CANCELAR\npress ?Lookup:LOC:MARCAR_COB_DESDE", why)) << why;
    ASSERT_NE(v = view("Elegir Vendedor / Cobrador"), nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "mass-selector-seller-picker").empty());
    // close ends the seller picker without a choice. The two rows are then pressed a second time
    // before ?Salir, which undoes the first press of each.
    ASSERT_TRUE(deskwin::Player(*display).play("close\npress ?LOC:MARCAR_COB_DESDE\npress ?LOC:FILTRAR_FECHA\npress ?Salir", why))
        << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
}

}  // namespace
