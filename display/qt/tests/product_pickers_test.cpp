// The product, price-list, family, presentation and supplier pickers on the desktop over the demo
// database: each opens and leaves a screenshot of itself in the artefacts.
#include <QMessageBox>
#include <QTableWidget>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/runtime/thread.h"

namespace {

using ProductPickersOnTheDesktop = deskwin::DemoPickersTest;

TEST_F(ProductPickersOnTheDesktop, EachPickerOpensAndCloses) {
    // One row for each picker: the export to run, the title to wait for, the button that closes it
    // and the name of its screenshot. Some pickers close with ?Salir instead of ?Cancelar, so a
    // wrong button here would leave the window open.
    const struct {
        const char* export_name;
        const char* title;
        const char* close;
        const char* shot;
        bool rows;   // the demo database has rows for it
    } pickers[] = {
        {"PRODUCTOS:ELEGIR@F", "Elegir un Producto", "?Cancelar", "picker-products", true},
        {"PRODUCTOS2:ELEGIR@F", "Elegir un Producto", "?Cancelar", "picker-products-second-set", true},
        {"PRODUCTOS:VEND:ELEGIRCONTAG@F", "Selección los Productos", "?Cancelar", "multi-select-saleable-products", true},
        {"PROD_PRESENT:ELEGIR@F", "Elegir una Forma de Presentacion", "?Cancelar", "picker-presentations", true},
        {"PROD_LISTAS_PRECIOS:ELEGIR@F", "Elegir una Lista de Precios", "?Cancelar", "picker-price-lists", true},
        {"PROD_LISTAS_PRECIOS2:ELEGIR@F", "Elegir una Lista de Precios", "?Cancelar", "picker-price-lists-second", true},
        {"PROD_LISTAS_PRECIOS:ELEGIR:EVENTO@F", "Elegir un Evento", "?Cancelar", "picker-price-lists-events", false},
        {"PROD_LISTAS_PRECIOS:ELEGIR:ESPEC@F", "Elegir un Evento", "?Cancelar", "picker-price-lists-specials", false},
        {"PROD_LISTAS_PRECIOS:ELEGIR:PADRON@F", "Elegir un Evento", "?Cancelar", "picker-price-lists-padron", false},
        {"PROD_FAMILIAS:ELEGIR@F", "Elegir una Familia de Producto", "?Cancelar", "picker-product-families", true},
        {"PROVEEDORES:ELEGIR@F", "Elegir un Proveedor", "?Cancelar", "picker-suppliers", true},
        {"PROVEEDORES2:ELEGIR@F", "Elegir un Proveedor", "?Salir", "picker-suppliers-second-set", true},
        {"PROVEEDORES_TIPOS:ELEGIR@F", "Elegir Tipos de Proveedores", "?Salir", "picker-supplier-types", true},
    };
    for (const auto& p : pickers) {
        // All pickers share the checks below, so the trace adds the export's name to a failure.
        SCOPED_TRACE(p.export_name);
        const core::ExportEntry* e = core::find_export(p.export_name);
        ASSERT_NE(e, nullptr);
        auto done = pick(*e);
        // Several pickers have the same title, such as the two called "Elegir un Producto". The
        // window is found by title alone, so each picker must have ended before the next one
        // starts.
        desktop::WindowView* v = view(p.title);
        // If a box came up instead of the picker, its text goes into the failure message, where it
        // can tell why the window didn't open.
        ASSERT_NE(v, nullptr) << (deskwin::shown_box() ? deskwin::shown_box()->text().toStdString() : "no box");
        auto* list = static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), "?List")));
        ASSERT_NE(list, nullptr);
        // A false value only drops this check; it doesn't demand an empty list. The list itself
        // must exist either way.
        if (p.rows) {
            EXPECT_GT(list->rowCount(), 0);
        }
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), p.shot).empty());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(std::string("press ") + p.close, why)) << why;
        // The done value starts below 0 and takes the picker's response at its end, so one
        // variable serves both the wait and the check that closing counts as cancelled.
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
        EXPECT_EQ(done->load(), RequestCancelled);
    }
}

// This picker needs arguments, so it is started by hand here and not through pick() as in the loop
// above.
TEST_F(ProductPickersOnTheDesktop, TheRoomPickerOpensOnItsFamilyAndProduct) {
    const core::ExportEntry* e = core::find_export("PROD_FAMILIAS_SALAS:ELEGIR@Flsb");
    ASSERT_NE(e, nullptr);
    // Shared with the thread, so it stays valid even if a failed ASSERT ends the test before the
    // picker has closed.
    auto done = std::make_shared<std::atomic<int>>(-1);
    rt::start([e, done] {
        GlobalRequest = SelectRecord;
        // The order matters: the family's number first, here 2, then the product's code, here
        // FUTBOL.
        std::vector<rt::Value> args{rt::Value(2LL), rt::Value(std::string("FUTBOL"))};
        core::run_export(*e, args);
        *done = GlobalResponse;
    });
    desktop::WindowView* v = view("Selección de Salas");
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "picker-family-rooms").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), RequestCancelled);
}

}  // namespace
