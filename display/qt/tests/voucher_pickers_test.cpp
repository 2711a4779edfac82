// The voucher pickers and multi-selects on the desktop over the demo database: each opens with its
// rows (the batches have none there) and leaves a screenshot of itself in the artefacts.
#include <QTableWidget>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/datos/tags.h"
#include "outside/runtime/thread.h"

namespace {

using VoucherPickersOnTheDesktop = deskwin::DemoPickersTest;

// Starts each export as a pick, finds its window by title, checks the list, and cancels. One
// picker ends before the next starts, because titles such as "Elegir una Condicion de Pago" belong
// to several of them and the lookup could not tell two open ones apart.
TEST_F(VoucherPickersOnTheDesktop, EachPickerOpensOnTheDemoRowsAndCloses) {
    NEWTAG_PTRM(150);
    NEWTAG_(150);
    NEWTAG_POSM(120);
    NEWTAGPOS_(120);
    GLO.ID_EMPRESA = 1;   // the demo's company, named in two titles
    // The closing button is ?Cancelar in some windows and ?Salir in others, and either must answer
    // as cancelled. Setting rows to false only skips the row check; it does not require the list
    // to be empty.
    const struct {
        const char* export_name;
        const char* title;
        const char* close;
        const char* shot;
        bool rows = true;
    } pickers[] = {
        {"CBTES_TIPOS:ELEGIRCONFILTRO@FOsOsb", "Elegir un Tipo de Comprobante", "?Cancelar", "picker-voucher-types-filtered"},
        {"CBTES_TIPOS:EGRELEGIR@F", "Tipos de Comprobantes   Empresa Empresa Demostración S.A.", "?Salir",
         "picker-voucher-types-outgoing", false},
        {"CBTES_TIPOS:ELEGIR@FOsbOsOsOsbOUc", "Tipos de Comprobantes   Empresa Empresa Demostración S.A.", "?Cancelar",
         "picker-voucher-types", false},
        {"CBTES_TIPOS3:ELEGIRCONFILTRO@FOsOsb", "Elegir un Tipo de Comprobante", "?Cancelar", "picker-voucher-types-alias-filtered"},
        {"CBTES_TIPOS2:ELEGIR@F", "Elegir un Tipo de Comprobante", "?Cancelar", "picker-voucher-types-alias"},
        {"CBTES_TIPOS:ELEGIRCONTAG@FOsb", "Seleccionar los tipos de Comprobantes", "?Cancelar", "multi-select-voucher-types"},
        {"CBTES_TIPOS:ELEGIRCONTAGFILE@FOsb", "Seleccionar los tipos de Comprobantes", "?Cancelar",
         "multi-select-voucher-types-table"},
        {"CBTES_COND_PAGO:ELEGIR@F", "Elegir una Condicion de Pago", "?Cancelar", "picker-payment-conditions"},
        {"CBTES_COND_PAGO_ITEMS:ELEGIR@F", "Elegir una Condicion de Pago", "?Cancelar", "picker-payment-condition-items"},
        {"CBTES_COND_PAGO2:ELEGIR@F", "Elegir una Condicion de Pago", "?Cancelar", "picker-payment-conditions-alias"},
        {"CBTES_COND_PAGO:ELEGIRCONTAG@F", "Marcar las Condiciones de Pago", "?Cancelar", "multi-select-payment-conditions"},
        {"CBTES_COND_PAGO:ELEGIRCONTAGFILE@F", "Marcar las Condiciones de Pago", "?Cancelar",
         "multi-select-payment-conditions-table"},
        {"CBTES_COND_VTAS:ELEGIR@F", "Elegir una Condición de Venta", "?Cancelar", "picker-sales-conditions"},
        {"CBTES_ESTADOS:ELEGIR@F", "Estados de Comprobantes", "?Salir", "picker-voucher-states"},
        {"CBTES_ESTADOS2:ELEGIR@F", "Estados de Comprobantes", "?Salir", "picker-voucher-states-alias"},
        {"ESTADOS_MOT:ELEGIR@F", "Tabla de Estados_Motivos", "?Cancelar", "picker-state-reasons-voucher"},
        {"ESTADOS_MOTIVOS:ELEGIR@F", "Seleccionar un Estados_Motivos", "?Cancelar", "picker-state-reasons-simple"},
        {"CBTES_LOTES:ELEGIR@F", "Lotes de Comprobantes", "?Salir", "picker-voucher-batches", false},
        {"CBTES_LOTES2:ELEGIRCONFILTRO@FOsb", "Elegir un Lote de Comprobantes", "?Salir", "picker-voucher-batches-filtered",
         false},
        {"CBTES_LOTES_TIPOS:ELEGIR@F", "Elegir un Tipo de Lote de Comprobantes", "?Salir", "picker-voucher-batch-types",
         false},
    };
    for (const auto& p : pickers) {
        // Export names are unique here and titles are not, so a failure is traced by the export.
        SCOPED_TRACE(p.export_name);
        const core::ExportEntry* e = core::find_export(p.export_name);
        // Checked before the entry is dereferenced for pick(): a misspelt or unregistered name
        // fails here and not as a window that never shows.
        ASSERT_NE(e, nullptr);
        // pick() sets the select request on the new thread and returns at once; its value stays -1
        // while the window is open.
        auto done = pick(*e);
        desktop::WindowView* v = view(p.title);
        ASSERT_NE(v, nullptr);
        // The cast relies on ?List being a list control, for which the view makes a QTableWidget.
        // An unknown label gives control 0, which has no widget, so the assertion below catches
        // it.
        auto* list = static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), "?List")));
        ASSERT_NE(list, nullptr);
        if (p.rows) {
            EXPECT_GT(list->rowCount(), 0) << "the demo database has rows for it";
        }
        // The picture comes before the closing step, since the view goes away with its window.
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), p.shot).empty());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(std::string("press ") + p.close, why)) << why;
        // Runs the GUI's events until the export's thread has stored its answer; reading it right
        // after the press could still find -1.
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
        EXPECT_EQ(done->load(), RequestCancelled);
    }
}

}  // namespace
