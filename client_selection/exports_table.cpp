// Exports of client selection, each under its procedure's name in capitals.
#include <array>

#include "client_selection/pickers/alias_pickers.h"
#include "client_selection/pickers/filtered_picker.h"
#include "client_selection/pickers/simple_picker.h"
#include "client_selection/pickers/tabbed_picker.h"
#include "core/exports/exports.h"

namespace {

// A procedure that takes one text.
template <void (*Procedure)(std::string_view)>
std::optional<rt::Value> with_text(std::vector<rt::Value>& args) {
    Procedure(args.empty() ? std::string() : args[0].text());
    return std::nullopt;
}

// A procedure without arguments answers through GlobalResponse and its table's buffer.
template <void (*Procedure)()>
std::optional<rt::Value> plain(std::vector<rt::Value>&) {
    Procedure();
    return std::nullopt;
}

[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CLIENTES:ELEGIRCONFILTRO@Fsb", with_text<Clientes_ElegirConFiltro>, "client_selection"}),
    core::register_export({"CLIENTES:ELEGIR:SIMPLE@F", plain<Clientes_Elegir_Simple>, "client_selection"}),
    core::register_export({"CLIENTES:ELEGIR@F", plain<CLIENTES_ELEGIR>, "client_selection"}),
    core::register_export({"CLIENTES:ELEGIR:TABS@F", plain<Clientes_Elegir_Tabs>, "client_selection", "Elegir un Cliente"}),
    core::register_export({"CLIENTES2:ELEGIR@F", plain<Clientes2_Elegir>, "client_selection", "Elegir un Cliente"}),
    core::register_export({"CLIENTES_TITULARES2:ELEGIR@F", plain<Clientes_Titulares2_Elegir>, "client_selection",
                           "Elegir un Cliente de Referencia"}),
    core::register_export({"CLIENTES3:ELEGIR@F", plain<Clientes3_Elegir>, "client_selection", "Elegir un Cliente"}),
}; });

}  // namespace
