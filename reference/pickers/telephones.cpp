/*
 * Declares the window of the telephone type picker, describes the browse that fills it and runs
 * the two together. The window is written out control by control, without the quick_window
 * builder, so labels and positions are kept in step by hand. Each tab text appears once in the
 * window and once in the description, in the same order.
 */
#include "reference/pickers/telephones.h"

#include "outside/datos/tables/reference.h"
#include "reference/families/select_browse.h"

namespace resources {

// The second entry on TTEL:DESCRIPCION has ":2" in its label to keep the two apart, though both
// use the same field. The entries end at 74 + 136 = 210, inside the sheet, which ends at 4 + 212 =
// 216, as do the list and the closing button. Changes to the shared layout don't reach these
// numbers.
const rt::Lazy<rt::WindowDecl> P31_QUICKWINDOW([] { return rt::WindowDecl{
    .label = "P31$QUICKWINDOW",
    .title = "Elegir tipo telefono",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 220,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("49C(2)|_M~Cód.~@s10@80L(2)|_M~Descripcion~C(0)@s50@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 212, 128),
        rt::button("?Elegir", "&Elegir").with_icon("select.ico").at(116, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 212, 46).with({
            rt::tab("?Tab:1", "Por Descripción").with({
                rt::prompt("?Prompt:1", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?TTEL:DESCRIPCION").with_use("TTEL:DESCRIPCION").with_picture("@s50").at(74, 156, 136, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::prompt("?Prompt:2", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?TTEL:DESCRIPCION:2").with_use("TTEL:DESCRIPCION").with_picture("@s50").at(74, 156, 136, 10),
            }),
            rt::tab("?Tab:3", "Por Código").with({
                rt::entry("?TTEL:ID_TIPO_TEL")
                    .with_use("TTEL:ID_TIPO_TEL")
                    .with_picture("@s10")
                    .with_tip("Nro Tipo Telefono")
                    .at(74, 156, 44, 10),
            }),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(168, 186, 48, 14),
    },
}; });

}  // namespace resources

namespace {

using reference::tab;

// Picker of telephone types.
const rt::Lazy<reference::SelectBrowseDesc> kTelTipos([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Tel_Tipos:Elegir",
    .window = &resources::P31_QUICKWINDOW,
    .table = &TAB_TEL_TIPOS,
    .columns = {"TTEL:ID_TIPO_TEL", "TTEL:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(TTEL_PORDESCRIP).filter_locator("TTEL:DESCRIPCION").ignore_case(),
        tab("(+)").key(TTEL_PORDESCRIP).filter_locator("TTEL:DESCRIPCION").ignore_case().contains(),
        tab("Por Código").key(TTEL_PORID).entry_locator("TTEL:ID_TIPO_TEL"),
    },
    .hide_select_when_not_picking = true,
}; });

}  // namespace

// No tab has a filter or a range, so every type in the table can be picked.
void Tab_Tel_Tipos_Elegir() { reference::run_select_browse(kTelTipos); }
