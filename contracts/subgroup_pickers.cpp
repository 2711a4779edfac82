/*
 * Offers two pickers of a contract sub-group, each made of a window declaration and a browse
 * description that reference::run_select_browse puts to work. The first joins the sub-groups to
 * their groups and can limit the list to one group; the second reads through the CONTSG2 buffer
 * and has no group columns. Both list only active rows and remember the tab last used. The code
 * here is nearly all data, so the care lies in keeping each window in step with its description.
 */
#include "contracts/subgroup_pickers.h"

#include <array>

#include "contracts/pickers.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "outside/datos/tables/contracts.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

constexpr const char* kTitle = "Elegir un SubGrupo";

// The tab captions and their order are those of kWithGroup, and the five format columns follow its
// .columns: the sub-group's code and description, the group's code and description, then the
// maximum. An edit on one side needs its match on the other.
const rt::Lazy<rt::WindowDecl> kWithGroupWindow([] { return pickers::quick_window({
    .label = "CONT_TIPOS_SUBGRUPOS$ELEGIR",
    .title = kTitle,
    .format = "[44L(2)|_M~Código~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@]|_M~SubGrupo~"
              "[44L(2)|_M~Código~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@]|_M~Grupo~"
              "56R(2)|_M~Cantidad Max.~C(0)@n-14@",
    .tabs = {
        on("&1) Por Descripción").entry("CONTSG:DESCRIPCION", "@s50"),
        on("&2) (*)").entry("CONTSG:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("CONTSG:ID_SUBGRUPO_CONT", "@s10", "Nro de Producto"),
        on("&4) Por Grupo").button("?ElegirGrupo", "Elegir Grupo").shows("CONTG:DESCRIPCION", "@s50"),
    },
}); });

// Pairs with kAlias in the same way, with three columns and three tabs: this browse joins no
// group, so it has nothing to show or choose for a fourth.
const rt::Lazy<rt::WindowDecl> kAliasWindow([] { return pickers::quick_window({
    .label = "CONT_TIPOS_SUBGRUPOS2$ELEGIR",
    .title = kTitle,
    .format = "[44L(2)|_M~Código~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@]|_M~SubGrupo~"
              "56R(2)|_M~Cantidad Max.~C(0)@n-14@",
    .tabs = {
        on("&1) Por Descripción").entry("CONTSG2:DESCRIPCION", "@s50"),
        on("&2) (*)").entry("CONTSG2:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("CONTSG2:ID_SUBGRUPO_CONT", "@s10", "Nro de Producto"),
    },
}); });

// The condition is spelled once for each buffer, because the field prefix in it must belong to the
// table that the browse reads.
constexpr std::string_view kActive = "(ConTSG:Activo = 1)";
constexpr std::string_view kActive2 = "(ConTSG2:Activo = 1)";

// The group picker's answer is not asked: the fourth tab follows whatever group the buffer holds.
const rt::Lazy<reference::SelectBrowseDesc> kWithGroup([] { return reference::SelectBrowseDesc{
    .procedure = "Cont_Tipos_SubGrupos:Elegir",
    .window = &kWithGroupWindow,
    .table = &CONTRATOS_TIPOS_SUBGRUPOS,
    .joins = {&CONTRATOS_TIPOS_GRUPOS},
    .columns = {"CONTSG:ID_SUBGRUPO_CONT", "CONTSG:DESCRIPCION", "CONTSG:ID_GRUPO_CONT", "CONTG:DESCRIPCION",
                "CONTSG:CANTIDAD_MAX"},
    .hot_fields = {"CONTSG:ACTIVO", "CONTG:ID_GRUPO_CONT"},
    .tabs = {
        tab("&1) Por Descripción").key(CONTSG_PORDESC).filter_locator("CONTSG:DESCRIPCION").filter(kActive),
        tab("&2) (*)").key(CONTSG_PORDESC).filter_locator("CONTSG:DESCRIPCION").contains().filter(kActive),
        tab("&3) Por Código").key(CONTSG_PORID).entry_locator("CONTSG:ID_SUBGRUPO_CONT").filter(kActive),
        tab("&4) Por Grupo")
            .key(CONTSG_PORGRUPO)
            .step_locator("CONTSG:DESCRIPCION")
            .without_entry()
            .filter(kActive)
            .range("CONTSG:ID_GRUPO_CONT", CONTRATOS_TIPOS_GRUPOS, "?ElegirGrupo", Contratos_Tipos_Grupos_Elegir),
    },
    .remember_tab = true,
}; });

// Every column, key, locator and filter here uses the CONTSG2 names; a CONTSG name would point at
// the other picker's buffer. The first two tabs share key and field, and contains() is all that
// sets the second apart.
const rt::Lazy<reference::SelectBrowseDesc> kAlias([] { return reference::SelectBrowseDesc{
    .procedure = "Cont_Tipos_SubGrupos2:Elegir",
    .window = &kAliasWindow,
    .table = &CONTRATOS_TIPOS_SUBGRUPOS2,
    .columns = {"CONTSG2:ID_SUBGRUPO_CONT", "CONTSG2:DESCRIPCION", "CONTSG2:CANTIDAD_MAX"},
    .hot_fields = {"CONTSG2:ACTIVO"},
    .tabs = {
        tab("&1) Por Descripción").key(CONTSG2_PORDESC).filter_locator("CONTSG2:DESCRIPCION").filter(kActive2),
        tab("&2) (*)").key(CONTSG2_PORDESC).filter_locator("CONTSG2:DESCRIPCION").contains().filter(kActive2),
        tab("&3) Por Código").key(CONTSG2_PORID).entry_locator("CONTSG2:ID_SUBGRUPO_CONT").filter(kActive2),
    },
    .remember_tab = true,
}; });

using core::adapt::plain;

// Both procedures take no arguments and return nothing, so plain<> adapts them without a wrapper
// written by hand. The object is never named again; constructing it is its whole use.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CONT_TIPOS_SUBGRUPOS:ELEGIR@F", plain<Cont_Tipos_SubGrupos_Elegir>, "contracts", kTitle}),
    core::register_export({"CONT_TIPOS_SUBGRUPOS2:ELEGIR@F", plain<Cont_Tipos_SubGrupos2_Elegir>, "contracts", kTitle}),
}; });

}  // namespace

// The chosen row is not returned: the caller finds it in the table's buffer, CONTSG here and
// CONTSG2 for the next function.
void Cont_Tipos_SubGrupos_Elegir() { reference::run_select_browse(kWithGroup); }
void Cont_Tipos_SubGrupos2_Elegir() { reference::run_select_browse(kAlias); }
