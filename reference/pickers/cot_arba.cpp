/*
 * Lets the user pick a province code from AR_ARBA_COT_TAB_PROVINCIAS. The window declaration and
 * the browse description are separate rt::Lazy objects; run_select_browse receives the
 * description, which points at the window. Both give the tabs the same labels in the same order,
 * so a tab added, renamed or moved in one has to change in the other too.
 */
#include "reference/pickers/cot_arba.h"

#include "outside/datos/tables/reference.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace resources {

using pickers::on;

// The format's two list columns, 37 and 200 wide, line up with the two fields in the description's
// columns: code first, then name. Reordering one list without the other would put values under the
// wrong heading.
const rt::Lazy<rt::WindowDecl> ELEGIR_PROVINCIAS_COT_ARBA([] { return pickers::quick_window({
    .label = "ELEGIR$PROVINCIAS$COT",
    .title = "Elegir Provincia COT ARBA",
    .format = "37C(2)|_M~Cód.~C(0)@s2@200L(2)|_M~Descripción~C(0)@s100@",
    .close_text = "Salir",
    .close_icon = "salir.ico",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida:").entry("AACPROV:DESCRIPCION", "@s100"),
        on("(+)").prompt("Búsqueda Rápida:").entry("AACPROV:DESCRIPCION", "@s100"),
        on("Por Código").entry("AACPROV:ID_AR_ARBA_COT_TPROV", "@s2"),
    },
}); });

}  // namespace resources

namespace {

using reference::tab;

// Every tab filters as the user types, with the text as typed.
const rt::Lazy<reference::SelectBrowseDesc> kProvinciasCot([] { return reference::SelectBrowseDesc{
    .procedure = "Provincias_COT_ARBA:Elegir",
    .window = &resources::ELEGIR_PROVINCIAS_COT_ARBA,
    .table = &AR_ARBA_COT_TAB_PROVINCIAS,
    .columns = {"AACPROV:ID_AR_ARBA_COT_TPROV", "AACPROV:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(AACPROV_PORDESC).filter_locator("AACPROV:DESCRIPCION"),
        tab("(+)").key(AACPROV_PORDESC).filter_locator("AACPROV:DESCRIPCION").contains(),
        tab("Por Código").key(AACPROV_PORID).filter_locator("AACPROV:ID_AR_ARBA_COT_TPROV"),
    },
    .hide_select_when_not_picking = true,
    .close = "?Salir",
    .remember_tab = true,
}; });

}  // namespace

void Provincias_COT_ARBA_Elegir() { reference::run_select_browse(kProvinciasCot); }
