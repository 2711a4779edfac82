// Exports of client selection, each under its procedure's name in capitals.
#include <array>

#include "client_selection/mass/selector.h"
#include "client_selection/mass/text_marking.h"
#include "client_selection/multi_selects/client_multi_select.h"
#include "client_selection/multi_selects/client_types.h"
#include "client_selection/pickers/alias_pickers.h"
#include "client_selection/pickers/filtered_picker.h"
#include "client_selection/pickers/simple_picker.h"
#include "client_selection/pickers/tabbed_picker.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"

namespace {

using core::adapt::plain;
using core::adapt::with_text;

// A namespace-scope object, so it is built during static initialisation; no code in this file
// refers to it afterwards, hence maybe_unused. std::array deduces its type and length from the
// entries, so the register_export calls must all yield the same type, and a new entry needs no
// count changed. Clientes_ElegirConFiltro is the one procedure wrapped by with_text; the others go
// through plain, and the adapter chosen has to suit the procedure's signature. The first three
// entries give no fourth string, the rest do. The header declaring a procedure must be included
// above before it can be listed.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CLIENTES:ELEGIRCONFILTRO@Fsb", with_text<Clientes_ElegirConFiltro>, "client_selection"}),
    core::register_export({"CLIENTES:ELEGIR:SIMPLE@F", plain<Clientes_Elegir_Simple>, "client_selection"}),
    core::register_export({"CLIENTES:ELEGIR@F", plain<CLIENTES_ELEGIR>, "client_selection"}),
    core::register_export({"CLIENTES:ELEGIR:TABS@F", plain<Clientes_Elegir_Tabs>, "client_selection", "Elegir un Cliente"}),
    core::register_export({"CLIENTES2:ELEGIR@F", plain<Clientes2_Elegir>, "client_selection", "Elegir un Cliente"}),
    core::register_export({"CLIENTES_TITULARES2:ELEGIR@F", plain<Clientes_Titulares2_Elegir>, "client_selection",
                           "Elegir un Cliente de Referencia"}),
    core::register_export({"CLIENTES3:ELEGIR@F", plain<Clientes3_Elegir>, "client_selection", "Elegir un Cliente"}),
    core::register_export({"CLIENTES:ELEGIRCONTAGFILE@F", plain<Clientes_ElegirConTagFile>, "client_selection",
                           "Selección de Clientes"}),
    core::register_export({"CLIENTES:ELEGIRCONTAG@F", plain<Clientes_ElegirConTag>, "client_selection", "Selección de Clientes"}),
    core::register_export({"CLIENTES:MARCAR:TEXT@F", plain<Clientes_Marcar_Text>, "client_selection",
                           "Marcar Clientes desde Archivo de Texto"}),
    core::register_export({"CLIENTES:MARCAR_TAGFILE:TEXT@F", plain<Clientes_Marcar_TagFile_Text>, "client_selection",
                           "Marcar Clientes desde Archivo de Texto"}),
    core::register_export({"CLIENTES:SELECCIONADOR@F", plain<Clientes_Seleccionador>, "client_selection",
                           "Seleccionador de Clientes y Contratos"}),
    core::register_export({"CLIENTES:SELECCIONADOR_TAGFILE@F", plain<Clientes_Seleccionador_TagFile>, "client_selection",
                           "Seleccionador de Clientes y Contratos"}),
    core::register_export({"CLIENTES_TIPOS:ELEGIRCONTAG@F", plain<Clientes_Tipos_ElegirConTag>, "client_selection",
                           "Elegir el Tipo de Cliente"}),
}; });

}  // namespace
