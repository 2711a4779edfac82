#include "reference/pickers/zones.h"

#include "outside/datos/tables/reference.h"
#include "reference/families/tag_browse.h"

namespace resources {

namespace {

rt::ControlDecl tag_button(const char* label, const char* text, const char* tip, int x, int y) {
    return rt::button(label, text).with_tip(tip).with_msg(tip).at(x, y, 70, 14);
}

}  // namespace

const rt::WindowDecl P123_QUICKWINDOW{
    .label = "P123$QUICKWINDOW",
    .title = "Elegir Zona",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 340,
    .height = 214,
    .controls = {
        rt::list("?List")
            .with_format("19C|_MI@s10@33L(1)|_M~Código~C@s5@200L(1)|_M~Zona~C@s50@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 256, 140),
        rt::control(rt::ctl::Panel, "?Panel1").at(264, 4, 72, 140),
        tag_button("?TagOne", "&Marcar", "Tag this item", 265, 6),
        tag_button("?UntagOne", "&Desmarcar", "Untag this item", 265, 22),
        tag_button("?FlipOne", "&Invertir", "Flip the tag on this item", 265, 38),
        tag_button("?PrevTag", "&Anteriro Marcado", "Go to previous tagged item", 265, 54),
        tag_button("?TagAll", "Marcar &Todos", "Tag all items", 265, 74),
        tag_button("?UntagAll", "D&esmarcar Todos", "Untag all items", 265, 90),
        tag_button("?FlipAll", "I&nvertir Todos", "Flip the tags on all items", 265, 106),
        tag_button("?NextTag", "&Próximo Marcado", "Go to next tagged item", 265, 126),
        rt::button("?Continuar", "C&ontinuar").with_icon("aceptar.ico").at(236, 194, 50, 14),
        rt::sheet("?CurrentTab").at(4, 148, 256, 42).with({
            rt::tab("?Tab:1", "&1) Por Descripción").with({
                rt::entry("?TZON:DESCRIPCION").with_use("TZON:DESCRIPCION").with_picture("@s50").at(10, 168, 200, 10),
            }),
            rt::tab("?Tab:2", "&2) (*)").with({
                rt::entry("?TZON:DESCRIPCION:2").with_use("TZON:DESCRIPCION").with_picture("@s50").at(10, 168, 200, 10),
            }),
            rt::tab("?Tab:3", "&3) Por Código").with({
                rt::entry("?TZON:ID_ZONA").with_use("TZON:ID_ZONA").with_picture("@s5").at(10, 168, 30, 10),
            }),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("Cancelar.ico").at(288, 194, 48, 14),
    },
};

}  // namespace resources

namespace {

using reference::tab;

const reference::TagBrowseSpec kZonas{
    .browse = {
        .procedure = "Tab_Zonas:ElegirConTag",
        .window = &resources::P123_QUICKWINDOW,
        .table = &TAB_ZONAS,
        .columns = {"TZON:ID_ZONA", "TZON:DESCRIPCION"},
        .tabs = {
            tab("&1) Por Descripción").key(TZON_PORDESCRIP).filter_locator("TZON:DESCRIPCION"),
            tab("&2) (*)").key(TZON_PORDESCRIP).filter_locator("TZON:DESCRIPCION").contains(),
            tab("&3) Por Código").key(TZON_PORZONA).filter_locator("TZON:ID_ZONA"),
        },
        .select = {},
        .remember_tab = true,
    },
    .store = datos::TagStore::Posm,
    .set = 260,
    .key = "TZON:ID_ZONA",
    .clear_question = "¿Limpiar la seleccioón anterior?",
};

}  // namespace

void Tab_Zonas_ElegirConTag() { reference::run_tag_browse(kZonas); }
