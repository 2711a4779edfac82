/*
 * Describes and runs three pickers: sites, sectors with their measures, and sectors together with
 * their site. Each pairs a quick_window layout with a browse description that points to it and
 * repeats its tab texts in the same order. The pickers meet in the last tab of the third, whose
 * button runs the site picker to set the site that limits the rows. Filters belong to single tabs,
 * so the same table can show different rows from one tab to the next.
 */
#include "reference/pickers/sites.h"

#include "outside/datos/tables/company.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// Status text for the lists of the site picker and of the picker of sectors with their site; the
// remaining window keeps quick_window's default.
constexpr const char* kBrowsing = "Recorriendo Empresas_Sedes";

// Sites: active ones other than site 0, on every tab. Every locator of these pickers keeps case.
const rt::Lazy<rt::WindowDecl> kSedesWindow([] { return pickers::quick_window({
    .label = "EMPRESAS_SEDES$ELEGIR",
    .title = "Elegir una Sede",
    .format = "33R(2)|_M~Código~C(0)@n-7@43R(2)|_M~N°~C(0)@n_14@96L(2)|_M~Descripcion~C(2)@s50@"
              "63L(2)|_M~Domicilio~C(2)@s100@80L(2)|_M~Telefono~C(2)@s100@28R(2)|_M~Activo~C(0)@n3B@",
    .list_msg = kBrowsing,
    .select_icon = "elegir.ico",
    .select_tip = "Elegir un Registro",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .close_tip = "Cerrar Ventana",
    .tabs = {
        on("&1) Por Descripción").entry("ESE:DESCRIPCION", "@s50"),
        on("&2) (*)").entry("ESE:DESCRIPCION", "@s50"),
        on("&3) Por N°").entry("ESE:SEDE_NRO", "@n-14", "Nro Sucursal"),
        on("&4) Por Código").entry("ESE:ID_SEDE", "@n_5", "Nro Sucursal"),
    },
}); });

// Both conditions must hold: site 5 with Activo 1 is listed, site 5 with Activo 0 is not, and site
// 0 is left out even when its Activo is 1. A new tab has to name this filter itself, or it would
// list all the sites.
constexpr std::string_view kActiveSites = "(ESE:Id_Sede <> 0 and ESE:Activo =1)";

// The six columns stand in the order of the window's format, whose widths add up to 343 and make a
// window of 363. The value of .close is the label quick_window derives from "&Cancelar", by
// dropping the "&" and putting "?" in front; a new close text needs a new label here.
const rt::Lazy<reference::SelectBrowseDesc> kSedes([] { return reference::SelectBrowseDesc{
    .procedure = "Empresas_Sedes:Elegir",
    .window = &kSedesWindow,
    .table = &EMPRESAS_SEDES,
    .columns = {"ESE:ID_SEDE", "ESE:SEDE_NRO", "ESE:DESCRIPCION", "ESE:DOMICILIO", "ESE:TELEFONO", "ESE:ACTIVO"},
    .tabs = {
        tab("&1) Por Descripción").key(ESE_PORDESCRIP).filter_locator("ESE:DESCRIPCION").filter(kActiveSites),
        tab("&2) (*)").key(ESE_PORDESCRIP).filter_locator("ESE:DESCRIPCION").contains().filter(kActiveSites),
        tab("&3) Por N°").key(ESE_PORNRO_SEDE).entry_locator("ESE:SEDE_NRO").filter(kActiveSites),
        tab("&4) Por Código").key(ESE_PORID).entry_locator("ESE:ID_SEDE").filter(kActiveSites),
    },
    .hide_select_when_not_picking = true,
    .close = "?Cancelar",
    .resize_max = false,
}; });

// Sectors of every site, with their place on the floor plan; sector 0 is hidden on the first tab.
const rt::Lazy<rt::WindowDecl> kSectoresWindow([] { return pickers::quick_window({
    .label = "SEDE_SECOTRES$ELEGIR",
    .title = "Elegir una Sede Sector",
    .format = "20R(1)|_M~Código~C(2)@n_5@28R(1)|_M~Sede~C(2)@n-7@200L(1)|_M~Descripcion~C(2)@s50@"
              "40L(1)|_M~Codigo~C(2)@s10@56R(1)|_M~Pos x~C(2)@n-14@56R(1)|_M~Pos y~C(2)@n-14@"
              "56R(1)|_M~Ancho~C(2)@n-14@56R(1)|_M~Alto~C(2)@n-14@",
    .tabs = {
        on("Por Descripción").prompt("Descripcion :").entry("ESS:DESCRIPCION", "@s50", "Descripcion Sucursal"),
        on("(+)").control(rt::string_ctl("?Busqueda", "Búsqueda Rápida :").at(10, 156, 62, 10)),
        on("Por Sector"),
    },
}); });

// Eight fields match the eight columns of the format. Their widths add up to 512, and with the 20
// for margins and scroll bar that makes 532, so the window is held at 480 and the list is narrower
// than its columns. Only the first tab has a filter, so a sector numbered 0 is missing there and
// appears on the other two.
const rt::Lazy<reference::SelectBrowseDesc> kSectores([] { return reference::SelectBrowseDesc{
    .procedure = "Sede_Secotres:Elegir",
    .window = &kSectoresWindow,
    .table = &EMPRESAS_SEDES_SECTORES,
    .columns = {"ESS:ID_SECTOR", "ESS:ID_SEDE", "ESS:DESCRIPCION", "ESS:CODIGO", "ESS:POS_X", "ESS:POS_Y", "ESS:ANCHO",
                "ESS:ALTO"},
    .tabs = {
        tab("Por Descripción").key(ESS_PORDESCRIP).filter_locator("ESS:DESCRIPCION").filter("((ESS:Id_Sector <> 0))"),
        tab("(+)").key(ESS_PORDESCRIP).filter_locator("ESS:DESCRIPCION").contains(),
        tab("Por Sector").key(ESS_PORID),
    },
    .hide_select_when_not_picking = true,
}; });

// Sectors with their site, the last tab the sectors of the site chosen with its button.
const rt::Lazy<rt::WindowDecl> kSedesSectoresWindow([] { return pickers::quick_window({
    .label = "EMPRESAS_SEDES_SECTORES$ELEGIR",
    .title = "Elegir una Sector",
    .format = "[20L(2)|_M@n_5@200L(2)|_M@s50@]|~Sector~[32R(2)|_M@n-7@108L(2)|_M@s50@]|~Sede~",
    .list_msg = kBrowsing,
    .select_icon = "elegir.ico",
    .select_tip = "Elegir un Registro",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ICO",
    .close_tip = "Cerrar Ventana",
    .tabs = {
        on("&1) Por Descripción").entry("ESS:DESCRIPCION", "@s50"),
        on("&2) (*)").entry("ESS:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("ESS:ID_SECTOR", "@n_5", "Nro Sucursal"),
        on("4) Por Sede").button("?ElegirSede", "Elegir una Sede"),
    },
}); });

// The first two fields fill the "Sector" group of the format and the last two the "Sede" group;
// the site's description is why its table is joined. The first three tabs have no filter and list
// the sectors of inactive sites as well. The button of the last tab runs Empresas_Sedes_Elegir,
// which offers active sites only, so it can't choose an inactive one. Its label "?ElegirSede" must
// equal the one in the window.
const rt::Lazy<reference::SelectBrowseDesc> kSedesSectores([] { return reference::SelectBrowseDesc{
    .procedure = "Empresas_Sedes_Sectores:Elegir",
    .window = &kSedesSectoresWindow,
    .table = &EMPRESAS_SEDES_SECTORES,
    .joins = {&EMPRESAS_SEDES},
    .columns = {"ESS:ID_SECTOR", "ESS:DESCRIPCION", "ESS:ID_SEDE", "ESE:DESCRIPCION"},
    .hot_fields = {"ESE:ID_SEDE"},
    .tabs = {
        tab("&1) Por Descripción").key(ESS_PORDESCRIP).filter_locator("ESS:DESCRIPCION"),
        tab("&2) (*)").key(ESS_PORDESCRIP).filter_locator("ESS:DESCRIPCION").contains(),
        tab("&3) Por Código").key(ESS_PORID).entry_locator("ESS:ID_SECTOR"),
        tab("4) Por Sede")
            .key(ESS_PORSEDE)
            .step_locator("ESS:DESCRIPCION")
            .without_entry()
            .range("ESS:ID_SEDE", EMPRESAS_SEDES, "?ElegirSede", Empresas_Sedes_Elegir),
    },
    .hide_select_when_not_picking = true,
    .close = "?Cancelar",
    .resize_max = false,
}; });

}  // namespace

// Run from the button of the sector picker's last tab as well as directly, so a change to its
// filter also changes which sites that tab can be set to.
void Empresas_Sedes_Elegir() { reference::run_select_browse(kSedes); }
void Sede_Secotres_Elegir() { reference::run_select_browse(kSectores); }
void Empresas_Sedes_Sectores_Elegir() { reference::run_select_browse(kSedesSectores); }
