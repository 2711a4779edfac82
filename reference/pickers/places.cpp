/*
 * Describes the lists from which countries, provinces and localities are picked, each as a window
 * plus a browse over its table. The pickers nest: a tab limited to one country or province has a
 * button that runs the picker of that table, and the record it leaves in the buffer sets the
 * range. Updates differ by list: countries are edited in place, localities and the
 * country-restricted provinces open the forms of place_forms.cpp, and the plain province list
 * offers none. Those forms call pickers from here for their lookups, so the two files depend on
 * each other.
 */
#include "reference/pickers/places.h"

#include <string>

#include "outside/datos/tables/reference.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/pickers/place_forms.h"
#include "reference/pickers/quick_window.h"

namespace resources {

using pickers::on;

namespace {

// The update buttons of a list: "&Agregar", "&Cambiar", "&Borrar".
std::vector<rt::ControlDecl> update_buttons(const char* change_icon, const char* delete_icon) {
    // The control names are the same in every list that has these buttons; only the last two icons
    // vary. No position is given here, as the result is handed to quick_window through
    // after_close.
    return {rt::button("?Agregar", "&Agregar").with_icon("a.ico"), rt::button("?Cambiar", "&Cambiar").with_icon(change_icon),
            rt::button("?Borrar", "&Borrar").with_icon(delete_icon)};
}

// Two columns, province name then country name, matching the column order of both province
// browses, which is why they can share it.
constexpr const char* kProvincesFormat = "100L(1)|_M~Provincia~C(2)@s50@100L(1)|_M~País~C(2)@s50@";

}  // namespace

// The list shows code and description, and kPaises makes both of them, columns 1 and 2, editable
// in place. The update buttons therefore belong to a list that has no form behind it.
const rt::Lazy<rt::WindowDecl> ELEGIR_PAISES([] { return pickers::quick_window({
    .label = "ELEGIR$PAISES",
    .title = "Elegir un Pais",
    .format = "34C(2)|_M~Cód.~@s3@80L(2)|_M~Descripcion~C(0)@s50@",
    .select_icon = "elegir.ico",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripción").entry("PAI:DESCRIPCION", "@s50"),
        on("(+)").entry("PAI:DESCRIPCION", "@s50"),
        on("Por Código").entry("PAI:ID_PAIS", "@s3", "Nro Pais"),
    },
    .after_close = update_buttons("c.ico", "b.ico"),
    .width = 260,
}); });

// There are no update buttons, in line with kProvincias, which names no form. The last tab has no
// entry, and its browse tab is marked without_entry() to match.
const rt::Lazy<rt::WindowDecl> ELEGIR_PROVINCIAS([] { return pickers::quick_window({
    .label = "ELEGIR$PROVINCIAS",
    .title = "Elegir una Provincia / Estado",
    .format = kProvincesFormat,
    .select_icon = "elegir.ico",
    .tabs = {
        on("Por Descripción ").entry("PROV:DESCRIPCION", "@s50"),
        on("(+)").entry("PROV:DESCRIPCION", "@s50"),
        on("Por País").button("?ElegirPais", "Elegir País").shows("PAI:DESCRIPCION", "@s50"),
        on("Por Código"),
    },
}); });

// The square brackets group code and description under one "Localidad" heading, 119 wide for
// columns of 36 and 75. With province and country that makes four columns, the number kLocalidades
// supplies.
const rt::Lazy<rt::WindowDecl> ELEGIR_LOCALIDADES([] { return pickers::quick_window({
    .label = "ELEGIR$LOCALIDADES",
    .title = "Elegir una Localidad",
    .format = "[36L(1)|_M~Cód.~C(2)@s10@75L(2)|_M~Descripcion~C@s80@](119)|_M~Localidad~"
              "100L(2)|_M~Provincia~C@s50@100L(1)|_M~País~C(2)@s50@",
    .select_icon = "elegir.ico",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Descripcion").entry("LOC:DESCRIPCION", "@s80"),
        on("(*)").entry("LOC:DESCRIPCION", "@s80"),
        on("Por Provincia").button("?ElegirProvincia", "Elegir Provincia").shows("PROV:DESCRIPCION", "@s50"),
        on("Por País").button("?ElegirPais", "Elegir País").shows("PAI:DESCRIPCION", "@s50"),
        on("Por Código"),
    },
    .after_close = update_buttons("c.ico", "b.ico"),
}); });

// The country tab shows the name in a read-only entry placed by hand, where the plain province
// window uses shows(). The button keeps the name "?ElegirPais" because province_by_country()
// refers to it in both windows.
const rt::Lazy<rt::WindowDecl> ELEGIR_PROVINCIAS_CON_PAIS([] { return pickers::quick_window({
    .label = "ELEGIR$PROVINCIAS$PAIS",
    .title = "Elegir una Provincia",
    .format = kProvincesFormat,
    .select_icon = "elegir.ico",
    .tabs = {
        on("Por Descripción ").entry("PROV:DESCRIPCION", "@s50"),
        on("(+)").entry("PROV:DESCRIPCION", "@s50"),
        on("Por País")
            .button("?ElegirPais", "Elegir País")
            .control(rt::entry("?PAI:DESCRIPCION")
                         .with_use("PAI:DESCRIPCION")
                         .with_picture("@s50")
                         .with_tip("Descripcion Pais")
                         .as_read_only()
                         .at(94, 156, 150, 10)),
    },
    .after_close = update_buttons("a.ico", "a.ico"),
    .width = 260,
}); });

}  // namespace resources

namespace {

using reference::tab;

// Countries, edited in the list itself by a user who holds right 4.
const rt::Lazy<reference::SelectBrowseDesc> kPaises([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Paises:Elegir",
    .window = &resources::ELEGIR_PAISES,
    .table = &TAB_PAISES,
    .columns = {"PAI:ID_PAIS", "PAI:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(PAI_PORDESCRIP).filter_locator("PAI:DESCRIPCION").ignore_case(),
        tab("(+)").key(PAI_PORDESCRIP).filter_locator("PAI:DESCRIPCION").ignore_case().contains(),
        tab("Por Código").key(PAI_PORID).entry_locator("PAI:ID_PAIS"),
    },
    .hide_select_when_not_picking = true,
    .remember_tab = true,
    .edit_in_place = reference::EditInPlaceUpdates{.columns = {1, 2}, .right = 4},
}; });

// The province list's tabs, shared by the plain picker and the one restricted to a country.
reference::TabDesc province_by_country() {
    // Returns a new tab for each description. Any window that uses it must have a "?ElegirPais"
    // button, which runs the country picker; the provinces listed are those of the country then in
    // the TAB_PAISES buffer. The locator steps on the province code, so the tab needs no entry.
    return tab("Por País")
        .key(PROV_PORPAIS_ID)
        .step_locator("PROV:ID_PROVINCIA")
        .without_entry()
        .range("PROV:ID_PAIS", TAB_PAISES, "?ElegirPais", Tab_Paises_Elegir);
}

// The visible columns hold names only. The hot fields add the country and province codes, which
// identify a row when two names are alike.
const rt::Lazy<reference::SelectBrowseDesc> kProvincias([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Provincias:Elegir",
    .window = &resources::ELEGIR_PROVINCIAS,
    .table = &TAB_PROVINCIAS,
    .joins = {&TAB_PAISES},
    .columns = {"PROV:DESCRIPCION", "PAI:DESCRIPCION"},
    .hot_fields = {"PROV:ID_PAIS", "PROV:ID_PROVINCIA", "PAI:ID_PAIS"},
    .tabs = {
        tab("Por Descripción ").key(PROV_PORDESCRIP).filter_locator("PROV:DESCRIPCION").ignore_case(),
        tab("(+)").key(PROV_PORDESCRIP).filter_locator("PROV:DESCRIPCION").ignore_case().contains(),
        province_by_country(),
        tab("Por Código").key(PROV_PORID).without_entry(),
    },
    .hide_select_when_not_picking = true,
    .remember_tab = true,
}; });

// Both joined tables supply a visible name, and the hot fields carry the codes behind those names.
// The two range tabs use different keys, by province and by country, and each names the picker
// that its button runs.
const rt::Lazy<reference::SelectBrowseDesc> kLocalidades([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Localidades:Elegir",
    .window = &resources::ELEGIR_LOCALIDADES,
    .table = &TAB_LOCALIDADES,
    .joins = {&TAB_PAISES, &TAB_PROVINCIAS},
    .columns = {"LOC:ID_LOCALIDAD", "LOC:DESCRIPCION", "PROV:DESCRIPCION", "PAI:DESCRIPCION"},
    .hot_fields = {"LOC:ID_PAIS", "LOC:ID_PROVINCIA", "PAI:ID_PAIS", "PROV:ID_PAIS", "PROV:ID_PROVINCIA"},
    .tabs = {
        tab("Por Descripcion").key(LOC_PORDESCRIP).filter_locator("LOC:DESCRIPCION").ignore_case(),
        tab("(*)").key(LOC_PORDESCRIP).filter_locator("LOC:DESCRIPCION").ignore_case().contains(),
        // The relation names the country and the province together: province codes repeat
        // across countries.
        tab("Por Provincia")
            .key(LOC_PORPROVINCIA_ID)
            .without_entry()
            .range("LOC:ID_PROVINCIA", TAB_PROVINCIAS, "?ElegirProvincia", Tab_Provincias_Elegir),
        tab("Por País")
            .key(LOC_PORPAIS_PROV_ID)
            .without_entry()
            .range("LOC:ID_PAIS", TAB_PAISES, "?ElegirPais", Tab_Paises_Elegir),
        tab("Por Código").key(LOC_PORID).without_entry(),
    },
    .hide_select_when_not_picking = true,
    .remember_tab = true,
    .form = {.form = Tab_Localidades_Ficha},
}; });

// The view's own search and range stay in force beside the country ("+"): the caller's country
// restricts every tab, and the typed search still narrows it.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kProvinciasConPais([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Tab_Provincias:ElegirConPais",
        .window = &resources::ELEGIR_PROVINCIAS_CON_PAIS,
        .table = &TAB_PROVINCIAS,
        .joins = {&TAB_PAISES},
        .columns = {"PROV:DESCRIPCION", "PAI:DESCRIPCION"},
        .hot_fields = {"PROV:ID_PAIS", "PROV:ID_PROVINCIA", "PAI:ID_PAIS"},
        .tabs = {
            tab("Por Descripción ").key(PROV_PORDESCRIP).filter_locator("PROV:DESCRIPCION").ignore_case(),
            tab("(+)").key(PROV_PORDESCRIP).filter_locator("PROV:DESCRIPCION").ignore_case().contains(),
            province_by_country(),
        },
        .hide_select_when_not_picking = true,
        .remember_tab = true,
        .sql_filter = reference::argument_equals("A.Id_Pais", 0),
        .form = {.form = Tab_Provincias_Ficha},
    },
}; });

}  // namespace

// The country and province pickers are also passed as plain function pointers to range(), so they
// must keep taking no arguments. Their result is the record left in the table's buffer.
void Tab_Paises_Elegir() { reference::run_select_browse(kPaises); }
void Tab_Provincias_Elegir() { reference::run_select_browse(kProvincias); }
void Tab_Localidades_Elegir() { reference::run_select_browse(kLocalidades); }

// The country goes in as argument 0, the index that argument_equals("A.Id_Pais", 0) reads: with
// "ARG", every tab lists only rows whose Id_Pais is ARG. The text is copied into a string first,
// so the filter does not depend on the caller's buffer while the picker runs.
void Tab_Provincias_ElegirConPais(std::string_view pais) {
    reference::run_filtered_select_browse(kProvinciasConPais, {rt::Value(std::string(pais))});
}
