/*
 * Lets the user mark several zones in a list. The window declaration and the browse description
 * are two halves of one screen: the first gives the layout, entries and tag buttons, the second
 * the table, the key each tab reads by and the tag set the marks go to. The description points at
 * the window, and the one function runs it.
 */
#include "reference/pickers/zones.h"

#include "outside/datos/tables/reference.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"

namespace resources {

using pickers::on;
using pickers::tag_button;

// The tabs repeat the labels and order of those in kZonas, and the entry on each is the field that
// tab's locator filters by, so a tab changed here has to change there too.
const rt::Lazy<rt::WindowDecl> P123_QUICKWINDOW([] { return pickers::quick_window({
    .label = "P123$QUICKWINDOW",
    .title = "Elegir Zona",
    .format = "19C|_MI@s10@33L(1)|_M~Código~C@s5@200L(1)|_M~Zona~C@s50@",
    .select_text = {},
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("&1) Por Descripción").entry("TZON:DESCRIPCION", "@s50"),
        on("&2) (*)").entry("TZON:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("TZON:ID_ZONA", "@s5"),
    },
    .side = {
        tag_button("?TagOne", "&Marcar", "Tag this item"),
        tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        tag_button("?FlipOne", "&Invertir", "Flip the tag on this item"),
        tag_button("?PrevTag", "&Anteriro Marcado", "Go to previous tagged item"),
        tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        tag_button("?UntagAll", "D&esmarcar Todos", "Untag all items"),
        tag_button("?FlipAll", "I&nvertir Todos", "Flip the tags on all items"),
        tag_button("?NextTag", "&Próximo Marcado", "Go to next tagged item"),
    },
    .before_select = {rt::button("?Continuar", "C&ontinuar").with_icon("aceptar.ico").at(244, 186, 48, 14)},
}); });

}  // namespace resources

namespace {

using reference::tab;

// The second tab uses the first one's key and field and differs only by contains(). The set number
// and the key field are what callers depend on to find the marks.
const rt::Lazy<reference::TagBrowseDesc> kZonas([] { return reference::TagBrowseDesc{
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
}; });

}  // namespace

void Tab_Zonas_ElegirConTag() { reference::run_tag_browse(kZonas); }
