// Exports of the reference pickers and forms, each under its procedure's name in capitals.
#include "core/exports/exports.h"
#include "reference/pickers/branch.h"
#include "reference/pickers/cot_arba.h"
#include "reference/pickers/place_forms.h"
#include "reference/pickers/places.h"
#include "reference/pickers/telephones.h"
#include "reference/pickers/warehouses.h"

namespace {

// A procedure without arguments answers through GlobalResponse and its table's buffer.
template <void (*Procedure)()>
std::optional<rt::Value> plain(std::vector<rt::Value>&) {
    Procedure();
    return std::nullopt;
}

// A filtered picker takes one text, the value its rows are restricted to.
template <void (*Picker)(std::string_view)>
std::optional<rt::Value> with_text(std::vector<rt::Value>& args) {
    Picker(args.empty() ? std::string() : args[0].text());
    return std::nullopt;
}

[[maybe_unused]] const bool registered[] = {
    core::register_export({"TAB_TEL_TIPOS:ELEGIR@F", plain<Tab_Tel_Tipos_Elegir>, "reference"}),
    core::register_export({"SUC:ELEGIR:GLOBAL@F", plain<SUC_ELEGIR_GLOBAL>, "reference"}),
    core::register_export({"EMPRESAS_SUC:ELEGIR@F", plain<Empresas_Suc_Elegir>, "reference"}),
    core::register_export({"TAB_PAISES:ELEGIR@F", plain<Tab_Paises_Elegir>, "reference"}),
    core::register_export({"TAB_PROVINCIAS:ELEGIR@F", plain<Tab_Provincias_Elegir>, "reference"}),
    core::register_export({"TAB_LOCALIDADES:ELEGIR@F", plain<Tab_Localidades_Elegir>, "reference"}),
    core::register_export({"TAB_PROVINCIAS:ELEGIRCONPAIS@Fsb", with_text<Tab_Provincias_ElegirConPais>, "reference"}),
    core::register_export({"TAB_LOCALIDADES:FICHA@F", plain<Tab_Localidades_Ficha>, "reference"}),
    core::register_export({"TAB_PROVINCIAS:FICHA@F", plain<Tab_Provincias_Ficha>, "reference"}),
    core::register_export({"PROVINCIAS_COT_ARBA:ELEGIR@F", plain<Provincias_COT_ARBA_Elegir>, "reference"}),
    core::register_export({"DEP_FISICO:ELEGIR@F", plain<Dep_Fisico_Elegir>, "reference"}),
    core::register_export({"DEP_LOGICO:ELEGIRCONFILTRO@Fsb", with_text<Dep_Logico_ElegirConFiltro>, "reference"}),
};

}  // namespace
