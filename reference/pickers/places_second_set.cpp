/*
 * Describes the country, province and locality pickers of the second table set and runs them. Each
 * picker is a pair: a window, whose tabs say what stands on them, and a browse description, which
 * points to that window and gives each tab its key and locator. Both halves repeat the tab texts
 * in the same order, so a tab is added, moved or renamed in both. The range tabs run another
 * picker from a button: localities call the province and country pickers, and provinces call the
 * country picker, so up to three can be open one over another.
 */
#include "reference/pickers/places_second_set.h"

#include "outside/datos/tables/second_sets.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// No width is given, so quick_window takes it from the columns: 34 + 80, plus 20 for margins and
// scroll bar, is 134, which is raised to the least width of 220. Both description tabs have an
// entry on the same field; the second becomes "?PAI2:DESCRIPCION:2".
const rt::Lazy<rt::WindowDecl> kPaises2Window([] { return pickers::quick_window({
    .label = "ELEGIR$PAISES2",
    .title = "Elegir un Pais",
    .format = "34C(2)|_M~Cód.~@s3@80L(2)|_M~Descripcion~C(0)@s50@",
    .select_icon = "elegir.ico",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida :").entry("PAI2:DESCRIPCION", "@s50"),
        on("(+)").prompt("Búsqueda Rápida :").entry("PAI2:DESCRIPCION", "@s50"),
        on("Por Código").entry("PAI2:ID_PAIS", "@s3", "Nro Pais"),
    },
}); });

// The columns follow the order of the window's format, code first and then description. The first
// two tabs read by the same key and differ only in contains(); the code tab uses an entry locator
// instead of a filter.
const rt::Lazy<reference::SelectBrowseDesc> kPaises2([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Paises2:Elegir",
    .window = &kPaises2Window,
    .table = &TAB_PAISES2,
    .columns = {"PAI2:ID_PAIS", "PAI2:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(PAI2_PORDESCRIP).filter_locator("PAI2:DESCRIPCION").ignore_case(),
        tab("(+)").key(PAI2_PORDESCRIP).filter_locator("PAI2:DESCRIPCION").ignore_case().contains(),
        tab("Por Código").key(PAI2_PORID).entry_locator("PAI2:ID_PAIS"),
    },
    .hide_select_when_not_picking = true,
}; });

// The country tab has no entry: its button opens the country picker and the text beside it shows
// the country. The label "?ElegirPais" is repeated in the range of the description below, so the
// two must stay equal. The columns give 100 + 100 + 12 + 20 = 232, within the limits and used as
// it is.
const rt::Lazy<rt::WindowDecl> kProvincias2Window([] { return pickers::quick_window({
    .label = "ELEGIR$PROVINCIAS2",
    .title = "Elegir una Provincia / Estado",
    .format = "100L(1)|_M~Provincia~C(2)@s50@100L(1)|_M~País~C(2)@s50@12L(2)|_M~Código~C@s3@",
    .select_icon = "elegir.ico",
    .tabs = {
        on("Por Descripción ").entry("TPROV2:DESCRIPCION", "@s50"),
        on("(+)").entry("TPROV2:DESCRIPCION", "@s50"),
        on("Por País").button("?ElegirPais", "Elegir País").shows("PAI2:DESCRIPCION", "@s50"),
        on("Por Código"),
    },
}); });

// The third column is the province's own country code.
const rt::Lazy<reference::SelectBrowseDesc> kProvincias2([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Provincias2:Elegir",
    .window = &kProvincias2Window,
    .table = &TAB_PROVINCIAS2,
    .joins = {&TAB_PAISES2},
    .columns = {"TPROV2:DESCRIPCION", "PAI2:DESCRIPCION", "TPROV2:ID_PAIS"},
    .hot_fields = {"TPROV2:ID_PROVINCIA", "PAI2:ID_PAIS"},
    .tabs = {
        tab("Por Descripción ").key(TPROV2_PORDESCRIP).filter_locator("TPROV2:DESCRIPCION").ignore_case(),
        tab("(+)").key(TPROV2_PORDESCRIP).filter_locator("TPROV2:DESCRIPCION").ignore_case().contains(),
        tab("Por País")
            .key(TPROV2_PORPAIS_ID)
            .step_locator("TPROV2:ID_PROVINCIA")
            .without_entry()
            .range("TPROV2:ID_PAIS", TAB_PAISES2, "?ElegirPais", Tab_Paises2_Elegir),
        tab("Por Código").key(TPROV2_PORID).without_entry(),
    },
    .hide_select_when_not_picking = true,
}; });

// The brackets in the format group the first two columns under the heading "Localidad", yet each
// still takes its own field. Five fields are therefore listed below, with LOC2:ID_LOCALIDAD both
// first, inside the group, and last, under "Código" with a numeric picture.
const rt::Lazy<rt::WindowDecl> kLocalidades2Window([] { return pickers::quick_window({
    .label = "ELEGIR$LOCALIDADES2",
    .title = "Elegir una Localidad",
    .format = "[36L(1)|_M~Cód.~C(2)@s10@75L(2)|_M~Descripción~C(2)@s80@](232)|_M~Localidad~"
              "100L(2)|_M~Provincia~C(2)@s50@100L(1)|_M~País~C(2)@s50@20R(1)|_M~Código~C(2)@n_5@",
    .select_icon = "elegir.ico",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Descripción").entry("LOC2:DESCRIPCION", "@s80"),
        on("(+)").entry("LOC2:DESCRIPCION", "@s80"),
        on("Por Provincia").button("?ElegirProvincia", "Elegir Provincia").shows("TPROV2:DESCRIPCION", "@s50"),
        on("Por País").button("?ElegirPais", "Elegir País").shows("PAI2:DESCRIPCION", "@s50"),
        on("Por Código"),
    },
}); });

// Province ranges take the country and the province together: province codes repeat across
// countries.
const rt::Lazy<reference::SelectBrowseDesc> kLocalidades2([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Localidades2:Elegir",
    .window = &kLocalidades2Window,
    .table = &TAB_LOCALIDADES2,
    .joins = {&TAB_PROVINCIAS2, &TAB_PAISES2},
    .columns = {"LOC2:ID_LOCALIDAD", "LOC2:DESCRIPCION", "TPROV2:DESCRIPCION", "PAI2:DESCRIPCION", "LOC2:ID_LOCALIDAD"},
    .hot_fields = {"LOC2:ID_PAIS", "LOC2:ID_PROVINCIA", "PAI2:ID_PAIS", "TPROV2:ID_PAIS", "TPROV2:ID_PROVINCIA"},
    .tabs = {
        tab("Por Descripción").key(LOC2_PORDESCRIP).filter_locator("LOC2:DESCRIPCION").ignore_case(),
        tab("(+)").key(LOC2_PORDESCRIP).filter_locator("LOC2:DESCRIPCION").ignore_case().contains(),
        tab("Por Provincia")
            .key(LOC2_PORPAIS_PROV_ID)
            .without_entry()
            .range("LOC2:ID_PROVINCIA", TAB_PROVINCIAS2, "?ElegirProvincia", Tab_Provincias2_Elegir),
        tab("Por País")
            .key(LOC2_PORPAIS_PROV_ID)
            .without_entry()
            .range("LOC2:ID_PAIS", TAB_PAISES2, "?ElegirPais", Tab_Paises2_Elegir),
        tab("Por Código").key(LOC2_PORID).without_entry(),
    },
    .hide_select_when_not_picking = true,
}; });

}  // namespace

// The range tabs above name this function before its definition, through the declaration in the
// header.
void Tab_Paises2_Elegir() { reference::run_select_browse(kPaises2); }
void Tab_Provincias2_Elegir() { reference::run_select_browse(kProvincias2); }
void Tab_Localidades2_Elegir() { reference::run_select_browse(kLocalidades2); }
