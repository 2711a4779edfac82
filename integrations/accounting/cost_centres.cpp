/*
 * Shows a browse over CENTRO_COSTOS from which a cost centre is picked. The window and the browse
 * description are built lazily, and the description points at the window, the table and two of its
 * columns. The exported name and the plain function lead to the same run of that description.
 */
#include "integrations/accounting/cost_centres.h"

#include <array>

#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "outside/datos/tables/commercial.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

const rt::Lazy<rt::WindowDecl> kWindow([] { return pickers::quick_window({
    .label = "CENTRO_COSTOS$BROWSE",
    .title = "Elegir un Centro de Costo / Beneficio",
    .format = "50L(2)|_M~Código~C(0)@s10@200L(2)|_M~Descripción~C(0)@s100@",
    .tabs = {
        on("Por Descripción").entry("CCOS:DESCRIPCION", "@s100"),
        on("(+)").entry("CCOS:DESCRIPCION", "@s100"),
        on("Por Código").entry("CCOS:ID_CENTRO_COSTO", "@s10"),
    },
}); });

// The tabs repeat the headings of kWindow in the same order, so a change to one list needs its
// counterpart in the other. The first two share key and locator field; contains() is what sets
// "(+)" apart.
const rt::Lazy<reference::SelectBrowseDesc> kCentros([] { return reference::SelectBrowseDesc{
    .procedure = "Centro_Costos:Elegir",
    .window = &kWindow,
    .table = &CENTRO_COSTOS,
    .columns = {"CCOS:ID_CENTRO_COSTO", "CCOS:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(CCOS_PORDESCRIP).filter_locator("CCOS:DESCRIPCION").ignore_case(),
        tab("(+)").key(CCOS_PORDESCRIP).filter_locator("CCOS:DESCRIPCION").ignore_case().contains(),
        tab("Por Código").key(CCOS_PORID).entry_locator("CCOS:ID_CENTRO_COSTO"),
    },
    .hide_select_when_not_picking = true,
    .remember_tab = true,
}; });

[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CENTRO_COSTOS:ELEGIR@F", core::adapt::plain<CENTRO_COSTOS_ELEGIR>, "accounting",
                           "Elegir un Centro de Costo / Beneficio"}),
}; });

}  // namespace

void CENTRO_COSTOS_ELEGIR() { reference::run_select_browse(kCentros); }
