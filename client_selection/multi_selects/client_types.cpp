/*
 * Shows the client types in a quick window and keeps the marked ones, by type id, in a memory tag
 * set. kWindow declares the controls, kTipos ties them to the table, the tabs and the store, and
 * the tag-browse family does the rest, so no class is needed here.
 */
#include "client_selection/multi_selects/client_types.h"

#include "outside/datos/tables/clients.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using pickers::tag_button;
using reference::tab;

// The three tabs must keep the order of those in kTipos. The format's first column holds the mark;
// the other two follow the columns listed there.
const rt::Lazy<rt::WindowDecl> kWindow([] { return pickers::quick_window({
    .label = "CLIENTES_TIPOS:ELEGIRCONTAG$QUICKWINDOW",
    .title = "Elegir el Tipo de Cliente",
    .format = "11L(4)|_MI@s1@28R(2)|_M~Código~C(0)@n-7@200L(1)|_M~Descripción~C(0)@s50@",
    .select_text = {},
    .tabs = {
        on("Por Descripción").entry("CLIT:DESCRIPCION", "@s50"),
        on("(+)").entry("CLIT:DESCRIPCION", "@s50"),
        on("Por Código").entry("CLIT:ID_TIPO_CLI", "@n-7"),
    },
    .side = {
        tag_button("?TagOne", "&Marcar", "Marcar este registro"),
        tag_button("?UntagOne", "&Desmarcar", "Desmarcar este registro"),
        tag_button("?TagAll", "Marcar &Todo", "Marcar todos los registros"),
        tag_button("?UntagAll", "Desmarcar Todo", "Desmarcar todos los registros"),
    },
    .before_select = {rt::button("?Continuar", "&Continuar").with_icon("aceptar.ico")},
}); });

// The four emptied button labels are those for which kWindow declares no control. A button added
// to the window needs its label given back here.
const rt::Lazy<reference::TagBrowseDesc> kTipos([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Clientes_Tipos:ElegirConTag",
        .window = &kWindow,
        .table = &Clientes_Tipos,
        .columns = {"CLIT:ID_TIPO_CLI", "CLIT:DESCRIPCION"},
        .tabs = {
            tab("Por Descripción").key(CLIT_PORDESCRIPCION).filter_locator("CLIT:DESCRIPCION").ignore_case(),
            tab("(+)").key(CLIT_PORDESCRIPCION).filter_locator("CLIT:DESCRIPCION").ignore_case().contains(),
            tab("Por Código").key(CLIT_PORID).entry_locator("CLIT:ID_TIPO_CLI"),
        },
        .select = {},
    },
    .store = datos::TagStore::Ptrm,
    .set = client_selection::kClientTypesSet,
    .key = "CLIT:ID_TIPO_CLI",
    .buttons = {.flip_one = {}, .prev_tag = {}, .flip_all = {}, .next_tag = {}},
    .clear_question = "Desea Borrar la selección anterior?",
    // Types the current filter hides keep their marks.
    .untag_all_walks_list = true,
}; });

}  // namespace

void Clientes_Tipos_ElegirConTag() { reference::run_tag_browse(kTipos); }
