#include "reference/pickers/cot_arba.h"

#include "outside/datos/tables/reference.h"
#include "reference/families/select_browse.h"

namespace resources {

const rt::WindowDecl ELEGIR_PROVINCIAS_COT_ARBA{
    .label = "ELEGIR$PROVINCIAS$COT",
    .title = "Elegir Provincia COT ARBA",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 260,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("37C(2)|_M~Cód.~C(0)@s2@200L(2)|_M~Descripción~C(0)@s100@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 252, 128),
        rt::button("?Elegir", "&Elegir").with_icon("select.ico").at(156, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 252, 46).with({
            rt::tab("?Tab:1", "Por Descripción").with({
                rt::prompt("?Prompt:1", "Búsqueda Rápida:").at(10, 156, 62, 10),
                rt::entry("?AACPROV:DESCRIPCION")
                    .with_use("AACPROV:DESCRIPCION")
                    .with_picture("@s100")
                    .at(74, 156, 176, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::prompt("?Prompt:2", "Búsqueda Rápida:").at(10, 156, 62, 10),
                rt::entry("?AACPROV:DESCRIPCION:2")
                    .with_use("AACPROV:DESCRIPCION")
                    .with_picture("@s100")
                    .at(74, 156, 176, 10),
            }),
            rt::tab("?Tab:3", "Por Código").with({
                rt::entry("?AACPROV:ID_AR_ARBA_COT_TPROV")
                    .with_use("AACPROV:ID_AR_ARBA_COT_TPROV")
                    .with_picture("@s2")
                    .at(74, 156, 20, 10),
            }),
        }),
        rt::button("?Salir", "Salir").with_icon("salir.ico").at(208, 186, 48, 14),
    },
};

}  // namespace resources

namespace {

using reference::tab;

// Every tab filters as the user types, with the text as typed.
const reference::SelectBrowseSpec kProvinciasCot{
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
};

}  // namespace

void Provincias_COT_ARBA_Elegir() { reference::run_select_browse(kProvinciasCot); }
