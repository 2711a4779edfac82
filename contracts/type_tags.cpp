// Contract types marked in tag set 280, active and inactive alike, for the suite's other modules.
#include "contracts/pickers.h"
#include "outside/datos/tables/contracts.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// The list has three columns: the mark, the code and the description. The browse below names only
// the last two, as the mark comes from the tag set. The button names must match those the browse
// refers to, "?Elegir" and "?Cancelar" among them.
const rt::Lazy<rt::WindowDecl> kTypeTagsWindow([] { return pickers::quick_window({
    .label = "CONTRATOS_TIPOS$ELEGIRCONTAG",
    .title = "Elegir un Tipo de Contrato",
    .format = "13R(2)|_MI@s1@32R(2)|_M~Código~C(0)@n-7@200L(2)|_M~Descripción~C(0)@s50@",
    .select_text = {},
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripción").entry("CONTIP:DESCRIPCION", "@s50"),
        on("(*)").entry("CONTIP:DESCRIPCION", "@s50"),
        on("Por Código").entry("CONTIP:ID_TIPO_CON", "@n-7", "Nro Concepto"),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?FlipOne", "&Invertir", "Flip this item"),
        pickers::tag_button("?TagAll", "Marcar  &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "D&esmarcar Todos", "Untag all items"),
        pickers::tag_button("?FlipAll", "I&nvertir Todos", "Flip all items"),
    },
    .before_select = {rt::button("?Elegir", "&Elegir").with_icon("select.ico")},
}); });

// The tabs stand in the same order as the window's, so the two lists must change together. No tab
// sets a row condition, which is why inactive types are listed. The question comes up only when
// the set already holds marks. Unmarking all walks the listed rows, so types filtered out by the
// text on "(*)" keep their marks.
const rt::Lazy<reference::TagBrowseDesc> kTypeTags([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Contratos_Tipos:ElegirConTag",
        .window = &kTypeTagsWindow,
        .table = &Contratos_Tipos,
        .columns = {"CONTIP:ID_TIPO_CON", "CONTIP:DESCRIPCION"},
        .tabs = {
            tab("Por Descripción").key(CONTIP_PORDES).incremental_locator("CONTIP:DESCRIPCION"),
            tab("(*)").key(CONTIP_PORDES).filter_locator("CONTIP:DESCRIPCION").contains(),
            tab("Por Código").key(CONTIP_PORID).incremental_locator("CONTIP:ID_TIPO_CON"),
        },
        .select = {},
        .close = "?Cancelar",
        .remember_tab = true,
    },
    .store = datos::TagStore::Ptrm,
    .set = 280,
    .key = "CONTIP:ID_TIPO_CON",
    .buttons = {.prev_tag = {}, .next_tag = {}, .done = "?Elegir"},
    .clear_question = "Desea bporra las marcas existentes?",
    .untag_all_walks_list = true,
}; });

}  // namespace

// Marks are stored as the user makes them, so cancelling does not undo them.
void Contratos_Tipos_ElegirConTag() { reference::run_tag_browse(kTypeTags); }
