#include "reference/pickers/places.h"

#include <string>

#include "outside/datos/tables/reference.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/pickers/place_forms.h"

namespace resources {

const rt::WindowDecl ELEGIR_PAISES{
    .label = "ELEGIR$PAISES",
    .title = "Elegir un Pais",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 260,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("34C(2)|_M~Cód.~@s3@80L(2)|_M~Descripcion~C(0)@s50@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 252, 128),
        rt::button("?Elegir", "&Elegir").with_icon("elegir.ico").at(156, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 252, 46).with({
            rt::tab("?Tab:1", "Por Descripción").with({
                rt::entry("?PAI:DESCRIPCION").with_use("PAI:DESCRIPCION").with_picture("@s50").at(10, 156, 200, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::entry("?PAI:DESCRIPCION:2").with_use("PAI:DESCRIPCION").with_picture("@s50").at(10, 156, 200, 10),
            }),
            rt::tab("?Tab:3", "Por Código").with({
                rt::entry("?PAI:ID_PAIS").with_use("PAI:ID_PAIS").with_picture("@s3").with_tip("Nro Pais").at(10, 156, 30, 10),
            }),
        }),
        rt::button("?Cancelar", "&Cancelar").with_icon("cancelar.ico").at(208, 186, 48, 14),
        rt::button("?Agregar", "&Agregar").with_icon("a.ico").at(4, 186, 48, 14),
        rt::button("?Cambiar", "&Cambiar").with_icon("c.ico").at(54, 186, 48, 14),
        rt::button("?Borrar", "&Borrar").with_icon("b.ico").at(104, 186, 48, 14),
    },
};

const rt::WindowDecl ELEGIR_PROVINCIAS{
    .label = "ELEGIR$PROVINCIAS",
    .title = "Elegir una Provincia / Estado",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 220,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("100L(1)|_M~Provincia~C(2)@s50@100L(1)|_M~País~C(2)@s50@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 212, 128),
        rt::button("?Elegir", "&Elegir").with_icon("elegir.ico").at(116, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 212, 46).with({
            rt::tab("?Tab:1", "Por Descripción ").with({
                rt::entry("?PROV:DESCRIPCION").with_use("PROV:DESCRIPCION").with_picture("@s50").at(10, 156, 200, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::entry("?PROV:DESCRIPCION:2").with_use("PROV:DESCRIPCION").with_picture("@s50").at(10, 156, 200, 10),
            }),
            rt::tab("?Tab:3", "Por País").with({
                rt::button("?ElegirPais", "Elegir País").with_icon("elegir.ico").at(10, 154, 60, 14),
                rt::string_ctl("?PAI:DESCRIPCION", "").with_use("PAI:DESCRIPCION").with_picture("@s50").at(74, 156, 136, 10),
            }),
            rt::tab("?Tab:4", "Por Código"),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(168, 186, 48, 14),
    },
};

const rt::WindowDecl ELEGIR_LOCALIDADES{
    .label = "ELEGIR$LOCALIDADES",
    .title = "Elegir una Localidad",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 330,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("[36L(1)|_M~Cód.~C(2)@s10@75L(2)|_M~Descripcion~C@s80@](119)|_M~Localidad~"
                         "100L(2)|_M~Provincia~C@s50@100L(1)|_M~País~C(2)@s50@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 322, 128),
        rt::button("?Elegir", "&Elegir").with_icon("elegir.ico").at(226, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 322, 46).with({
            rt::tab("?Tab:1", "Por Descripcion").with({
                rt::entry("?LOC:DESCRIPCION").with_use("LOC:DESCRIPCION").with_picture("@s80").at(10, 156, 300, 10),
            }),
            rt::tab("?Tab:2", "(*)").with({
                rt::entry("?LOC:DESCRIPCION:2").with_use("LOC:DESCRIPCION").with_picture("@s80").at(10, 156, 300, 10),
            }),
            rt::tab("?Tab:3", "Por Provincia").with({
                rt::button("?ElegirProvincia", "Elegir Provincia").with_icon("elegir.ico").at(10, 154, 70, 14),
                rt::string_ctl("?PROV:DESCRIPCION", "").with_use("PROV:DESCRIPCION").with_picture("@s50").at(84, 156, 200, 10),
            }),
            rt::tab("?Tab:4", "Por País").with({
                rt::button("?ElegirPais", "Elegir País").with_icon("elegir.ico").at(10, 154, 70, 14),
                rt::string_ctl("?PAI:DESCRIPCION", "").with_use("PAI:DESCRIPCION").with_picture("@s50").at(84, 156, 200, 10),
            }),
            rt::tab("?Tab:5", "Por Código"),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("Cancelar.ico").at(278, 186, 48, 14),
        rt::button("?Agregar", "&Agregar").with_icon("a.ico").at(4, 186, 48, 14),
        rt::button("?Cambiar", "&Cambiar").with_icon("c.ico").at(54, 186, 48, 14),
        rt::button("?Borrar", "&Borrar").with_icon("b.ico").at(104, 186, 48, 14),
    },
};

const rt::WindowDecl ELEGIR_PROVINCIAS_CON_PAIS{
    .label = "ELEGIR$PROVINCIAS$PAIS",
    .title = "Elegir una Provincia",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 260,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("100L(1)|_M~Provincia~C(2)@s50@100L(1)|_M~País~C(2)@s50@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 252, 128),
        rt::button("?Elegir", "&Elegir").with_icon("elegir.ico").at(156, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 252, 46).with({
            rt::tab("?Tab:1", "Por Descripción ").with({
                rt::entry("?PROV:DESCRIPCION").with_use("PROV:DESCRIPCION").with_picture("@s50").at(10, 156, 200, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::entry("?PROV:DESCRIPCION:2").with_use("PROV:DESCRIPCION").with_picture("@s50").at(10, 156, 200, 10),
            }),
            rt::tab("?Tab:3", "Por País").with({
                rt::button("?ElegirPais", "Elegir País").with_icon("elegir.ico").at(10, 154, 60, 14),
                rt::entry("?PAI:DESCRIPCION")
                    .with_use("PAI:DESCRIPCION")
                    .with_picture("@s50")
                    .with_tip("Descripcion Pais")
                    .as_read_only()
                    .at(74, 156, 170, 10),
            }),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(208, 186, 48, 14),
        rt::button("?Agregar", "&Agregar").with_icon("a.ico").at(4, 186, 48, 14),
        rt::button("?Cambiar", "&Cambiar").with_icon("a.ico").at(54, 186, 48, 14),
        rt::button("?Borrar", "&Borrar").with_icon("a.ico").at(104, 186, 48, 14),
    },
};

}  // namespace resources

namespace {

using reference::tab;

// Countries, edited in the list itself by a user who holds right 4.
const reference::SelectBrowseSpec kPaises{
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
};

// The province list's tabs, shared by the plain picker and the one restricted to a country.
reference::TabSpec province_by_country() {
    return tab("Por País")
        .key(PROV_PORPAIS_ID)
        .step_locator("PROV:ID_PROVINCIA")
        .without_entry()
        .range("PROV:ID_PAIS", TAB_PAISES, "?ElegirPais", Tab_Paises_Elegir);
}

const reference::SelectBrowseSpec kProvincias{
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
};

const reference::SelectBrowseSpec kLocalidades{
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
};

// The view's own search and range stay in force beside the country ("+"): the caller's country
// restricts every tab, and the typed search still narrows it.
const reference::FilteredSelectBrowseSpec kProvinciasConPais{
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
};

}  // namespace

void Tab_Paises_Elegir() { reference::run_select_browse(kPaises); }
void Tab_Provincias_Elegir() { reference::run_select_browse(kProvincias); }
void Tab_Localidades_Elegir() { reference::run_select_browse(kLocalidades); }

void Tab_Provincias_ElegirConPais(std::string_view pais) {
    reference::run_filtered_select_browse(kProvinciasConPais, {rt::Value(std::string(pais))});
}
