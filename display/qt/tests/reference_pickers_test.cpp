// The reference-table pickers on the desktop over the demo database: each opens with its rows and
// leaves a screenshot of itself in the artefacts.
#include <QTableWidget>

#include "core/exports/exports.h"
#include <filesystem>

#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "outside/classlib/ini_class.h"
#include "display/qt/tests/support.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

using ReferencePickersOnTheDesktop = deskwin::DemoPickersTest;

TEST_F(ReferencePickersOnTheDesktop, EachPickerOpensOnTheDemoRowsAndCloses) {
    // Each row gives the export to run, the window title to wait for, the label of the button that
    // closes it, the name of the screenshot and, if wanted, a script to play afterwards. The
    // titles are looked up as the windows show them, so a title changed in a picker must be
    // changed here too. The row with "tab ?CurrentTab 4" leaves two images, picker-retention-types
    // and picker-retention-types-then; the rows without a script leave one.
    const Picker pickers[] = {
        {"EMPRESAS_SUC:ELEGIR@F", "Elegir un Sucursal / Punto de Venta", "?Cancelar", "picker-branches"},
        {"TAB_LOCALIDADES2:ELEGIR@F", "Elegir una Localidad", "?Cancelar", "picker-localities-second-set"},
        {"TAB_CALLES:ELEGIR@F", "Elegir una Calle", "?Cancelar", "picker-streets"},
        {"DOCUMENTOS_TIPOS:ELEGIR@F", "Elegir un Tipo de Documento", "?Cancelar", "picker-document-types"},
        {"TAB_PLANOS:ELEGIR@F", "Elegir un Plano", "?Cancelar", "picker-plans"},
        {"VENDEDORES:ELEGIR@F", "Elegir Vendedor / Cobrador", "?Salir", "picker-sellers"},
        {"TRANSPORTES:ELEGIR@F", "Elegir un Transportista", "?Cancelar", "picker-carriers"},
        {"DEP_LOGICO:ELEGIR@F", "Elegir un Depósito", "?Cancelar", "picker-logical-warehouses"},
        {"EMPRESAS_SEDES_SECTORES:ELEGIR@F", "Elegir una Sector", "?Cancelar", "picker-sectors"},
        {"IVAS:ELEGIR@F", "Selección del Tipo de Iva", "?Salir", "picker-vat"},
        {"RETENCIONES_TIPOS:ELEGIR@F", "Elegir Tipos de Retenciones", "?Salir", "picker-retention-types",
         "tab ?CurrentTab 4"},
        {"TIPO_DOMICILIO_COT_ARBA:ELEGIR@F", "Tipos de Domicilios COT ARBA", "?Salir", "picker-cot-address-types"},
        {"EMP_UNID_NEGOCIOS:ELEGIR@F", "Elegir una Unidad de Negocio", "?Cancelar", "picker-business-units"},
        {"CLIENTES_ESTADOS:ELEGIR@F", "Elegir Estados de Clientes", "?Salir", "picker-client-states"},
        {"TAB_MOTIVOS_EST:ELEGIR@F", "Elegir el Motivo por Cambio de Estado", "?Cancelar", "picker-state-reasons"},
        {"CLIENTES_TIPOS:ELEGIR@F", "Elegir el Tipo de Cliente", "?Cancelar", "picker-client-types"},
        {"CLIENTES_VENC_TIPOS:ELEGIR@F", "Tipos de Vencimientos", "?Cancelar", "picker-due-date-types"},
        {"CLIENTES_PROMOTORES:ELEGIR@F", "Elegir un Promotor / Promoción", "?Cancelar", "picker-promoters"},
        {"TAB_FORMULARIOS_TIPOS:ELEGIR@F", "Elegor un Tipo de Formulario", "?Cancelar", "picker-form-types"},
        {"CAMPANAS:ELEGIR@F", "Elegir Campaña", "?Salir", "picker-campaigns"},
        {"CLIENTE:FORMULARIOS:ELEGIR@F", "Formularios", "?Salir", "picker-product-form-types"},
        {"TAB_MES_TRAMOS:ELEGIR@F", "Elegir un Tramo del Mes", "?Cancelar", "picker-month-sections"},
    };
    // The pickers run one after another on the same display and database, and each has returned
    // its response before the next one starts. A fatal failure ends only the call for that picker,
    // so the remaining ones are still tried, and the trace set in pick_and_close tells which
    // export failed.
    for (const auto& p : pickers) pick_and_close(p);
}

}  // namespace
