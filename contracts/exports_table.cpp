// Exports of the contracts, each under its procedure's name in capitals; those the frame's menu
// offers name their window's title.
#include <array>

#include "contracts/client_contracts.h"
#include "contracts/pickers.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"

namespace {

using core::adapt::plain;
using core::adapt::with_text;
using core::adapt::with_id;

// Pairs each export name with the adapter that fits its procedure's parameters. The procedures
// without an argument go through `plain`, those taking a text through `with_text` and the one
// taking an id through `with_id`, so the adapter has to change together with the procedure's
// signature. Only the `plain` entries carry a window title; those that need an argument have none.
// Nothing reads `registered` by name, hence the attribute: it exists for its construction.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CONTRATOS:CLI@Fl", with_id<Contratos_Cli>, "contracts"}),
    core::register_export({"UNIDADES_TIEMPO:ELEGIR@F", plain<Unidades_Tiempo_Elegir>, "contracts", "Unidades de Tiempo"}),
    core::register_export({"CONTRATOS_TIPOS:ELEGIR@F", plain<Contratos_Tipos_Elegir>, "contracts", "Elegir un Tipo de Contrato"}),
    core::register_export({"CONTRATOS_TIPOS:ELEGIRCONFILTRO@Fsb", with_text<Contratos_Tipos_ElegirConFiltro>, "contracts"}),
    core::register_export({"CONTRATOS_TIPOS:ELEGIRCONTAG@F", plain<Contratos_Tipos_ElegirConTag>, "contracts",
                           "Elegir un Tipo de Contrato"}),
    core::register_export({"CONTRATOS_TIPOS_GRUPOS:ELEGIR@F", plain<Contratos_Tipos_Grupos_Elegir>, "contracts",
                           "Grupos de Tipos de Contratos"}),
    core::register_export({"CONT_TIPOS_SUBGRUPOS:ELEGIRFILTRADO@Fsb", with_text<Cont_Tipos_SubGrupos_ElegirFiltrado>,
                           "contracts"}),
}; });

}  // namespace
