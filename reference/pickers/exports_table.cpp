// Exports of the reference pickers, each under its procedure's name in capitals.
#include "core/exports/exports.h"
#include "reference/pickers/branch.h"
#include "reference/pickers/telephones.h"

namespace {

// A picker takes no arguments and answers through GlobalResponse and its table's buffer.
template <void (*Picker)()>
std::optional<rt::Value> picker(std::vector<rt::Value>&) {
    Picker();
    return std::nullopt;
}

[[maybe_unused]] const bool registered[] = {
    core::register_export({"TAB_TEL_TIPOS:ELEGIR@F", picker<Tab_Tel_Tipos_Elegir>, "reference"}),
    core::register_export({"SUC:ELEGIR:GLOBAL@F", picker<SUC_ELEGIR_GLOBAL>, "reference"}),
    core::register_export({"EMPRESAS_SUC:ELEGIR@F", picker<Empresas_Suc_Elegir>, "reference"}),
};

}  // namespace
