/*
 * Four selection lists for the contract forms: teachers, the groups of one contract type, time
 * units and resources. Each pairs a window with a description of its table, columns and tabs, and
 * a short public function hands that description to the shared browse code, which runs the list.
 * Two lists narrow their rows with more than a tab: teachers by a parameter read in
 * teacher_types(), and groups by the contract type the caller passes. The same functions are
 * registered as exports, so they can be reached by name as well as by direct call.
 */
#include "contracts/lookup_pickers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "contracts/pickers.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/staff.h"
#include "core/services/parameters.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/branch.h"
#include "reference/pickers/quick_window.h"
#include "reference/pickers/sites.h"

namespace {

using pickers::on;
using reference::tab;

// ---- Teachers ----

const rt::Lazy<rt::WindowDecl> kTeachersWindow([] { return pickers::quick_window({
    .label = "PROFESORES$ELEGIR",
    .title = "Elección de Profesores",
    .format = "44R(2)|_M~Código~C(0)@n14@160L(2)|_M~Apellido y Nombre~C(0)@s100@60R(2)|_M~Cuil~C(0)@n18@"
              "48R(2)|_M~Fecha Nacimiento~C(0)@d6@80L(2)|_M~Tipo de Documento~C(0)@s50@48R(2)|_M~Dcoumento Nro~C(0)@n10@"
              "80L(2)|_M~Estado~C(0)@s50@",
    .close_text = "Cancelar",
    .tabs = {
        on("Por Apellido Nombre").prompt("Búsqueda Rápida :").entry("EMPL:APELLIDO_NOMBRE", "@s100"),
        on("Por Sucursal").button("?ElegirSucursal", "Elegir Sucursal").shows("SUC:DESCRIPCION", "@s50"),
        on("Por Código").entry("EMPL:ID_EMPLEADO", "@n14"),
    },
}); });

// "Filtro_Profesores" holds employee types as "(1,2)": only those types are listed, each id bound.
// A list that is not one of whole numbers is said and lists nobody, so that a broken setting
// never shows every employee.
reference::SqlCondition teacher_types(reference::SelectBrowse&) {
    std::string list(rt::clip(XPARAM.Get("Filtro_Profesores").text()));
    list = std::string(rt::trim_left(list));
    if (list.empty()) return {};   // in place of "1=1", which would also lift the branch tab's range
    // The parentheses are optional but must come as a pair: "1,2" reads like "(1,2)", while "(1,2"
    // keeps its bracket and is refused at the item "(1".
    if (list.front() == '(' && list.back() == ')') list = list.substr(1, list.size() - 2);
    reference::SqlCondition out{"+ A.Id_Tipo_Empleado IN (", {}};
    std::size_t start = 0;
    // The `<=` lets an empty last item be seen. "(1,)" and "()" therefore reach the digit check
    // with an empty item and are refused, where `<` would let "(1,)" pass as "(1)" and turn "()"
    // into an empty IN list.
    while (start <= list.size()) {
        // After the last comma find() gives npos, which min() brings down to the end of the text,
        // so the last item is cut like the others.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string item(rt::clip(rt::trim_left(std::string_view(list).substr(start, comma - start))));
        // Nine digits at most keeps std::stoll from throwing on an overlong number, and the
        // digits-only test rules out signs, inner blanks and letters. Blanks around an item were
        // already removed, so "(1, 2)" is accepted.
        const bool digits = !item.empty() && item.size() <= 9 && item.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) {
            rt::message("El parámetro Filtro_Profesores no es una lista de tipos de empleado entre paréntesis: " +
                            std::string(rt::clip(XPARAM.Get("Filtro_Profesores").text())),
                        "Error", rt::Icon::Stop, rt::kButtonOk);
            // Returns a fresh condition that is false for every row, dropping whatever was built
            // from the items before the bad one.
            return {"+ 1 = 0", {}};
        }
        // The separator depends on `params` being empty, so the mark is added before its value.
        // "(1,2)" ends as "+ A.Id_Tipo_Empleado IN (?, ?)" with 1 and 2 bound.
        out.text += std::string(out.params.empty() ? "" : ", ") + "?";
        const std::int64_t id = std::stoll(item);
        out.params.emplace_back(id);
        // For the last item `comma` is the length of the text, so `start` goes one past it and the
        // loop ends: "1,2" has length 3 and leaves with start at 4.
        start = comma + 1;
    }
    out.text += ")";
    return out;
}

// The tabs repeat, in the same order, those of kTeachersWindow, and the columns follow its list
// format one for one; a column added or moved in one place must be added or moved in the other.
// The branch tab has no entry field: its range comes from the branch chosen with
// "?ElegirSucursal". teacher_types() supplies the SQL condition.
const rt::Lazy<reference::SelectBrowseDesc> kTeachers([] { return reference::SelectBrowseDesc{
    .procedure = "Profesores:Elegir",
    .window = &kTeachersWindow,
    .table = &EMPLEADOS,
    .joins = {&EMPLEADOS_ESTADOS, &Empresas_Suc, &DOCUMENTOS_TIPOS},
    .columns = {"EMPL:ID_EMPLEADO", "EMPL:APELLIDO_NOMBRE", "EMPL:CUIL", "EMPL:FECHA_NACIMIENTO", "DOCTIP:DESCRIPCION",
                "EMPL:DOCUMENTO_NRO", "EMPLEST:DESCRIPCION"},
    .hot_fields = {"EMPL:ID_SUCURSAL", "EMPL:ID_ESTADO", "SUC:ID_SUCURSAL"},
    .tabs = {
        tab("Por Apellido Nombre").key(EMPL_PORAPELLIDO_NOM).filter_locator("EMPL:APELLIDO_NOMBRE").ignore_case(),
        tab("Por Sucursal")
            .key(EMPL_PORSUC_ID)
            .without_entry()
            .range("EMPL:ID_SUCURSAL", Empresas_Suc, "?ElegirSucursal", Empresas_Suc_Elegir),
        tab("Por Código").key(EMPL_PORID).entry_locator("EMPL:ID_EMPLEADO"),
    },
    .close = "?Cancelar",
    .sql_filter = {reference::SqlFilter::Open, teacher_types},
}; });

// ---- The groups of one contract type ----

const rt::Lazy<rt::WindowDecl> kTypeGroupsWindow([] { return contracts::with_shown_above(pickers::quick_window({
    .label = "CONT_TIPOS_GRUPOS$ELEGIRFILTRADO",
    .title = "Elegir un Grupo",
    .format = "44L(2)|_M~Grupo~C(0)@s10@200L(2)|_M~Descripcin~C(0)@s50@56R(2)|_M~Cantidad Max.~C(0)@n-14@",
    .close_text = "Salir",
    .tabs = {
        on("Por Descripción").entry("CONTG:DESCRIPCION", "@s50"),
        on("(+)").entry("CONTG:DESCRIPCION", "@s50"),
        on("Por Código").entry("CONTG:ID_GRUPO_CONT", "@s10"),
    },
}), "CONTIP:DESCRIPCION"); });

// Shared by the three tabs of the list, so that changing tab never shows another type's groups or
// an inactive one. Loc:Id_Tipo_Con is not a table field but the name bound in the description
// below.
constexpr std::string_view kOfTheType = "(ConTG:Id_Tipo_Con = Loc:Id_Tipo_Con And ConTG:Activo = 1)";

// `argument = 0` ties Loc:Id_Tipo_Con to the first value of the vector that
// Cont_Tipos_Grupos_ElegirFiltrado builds, so the name here, the one in kOfTheType and the
// position in that vector must agree. The first two tabs use the same key and differ in the
// search: "(+)" finds the text anywhere in the description. Contratos_Tipos is joined for the
// type's description, which the window shows above the list.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kTypeGroups([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Cont_Tipos_Grupos:ElegirFiltrado",
        .window = &kTypeGroupsWindow,
        .table = &CONTRATOS_TIPOS_GRUPOS,
        .joins = {&Contratos_Tipos},
        .columns = {"CONTG:ID_GRUPO_CONT", "CONTG:DESCRIPCION", "CONTG:CANTIDAD_MAX"},
        .hot_fields = {"CONTIP:DESCRIPCION", "CONTG:ACTIVO", "CONTG:ID_TIPO_CON"},
        .tabs = {
            tab("Por Descripción").key(CONTG_PORDESC).filter_locator("CONTG:DESCRIPCION").filter(kOfTheType),
            tab("(+)").key(CONTG_PORDESC).filter_locator("CONTG:DESCRIPCION").contains().filter(kOfTheType),
            tab("Por Código").key(CONTG_PORID).entry_locator("CONTG:ID_GRUPO_CONT").filter(kOfTheType),
        },
        .close = "?Salir",
        .remember_tab = true,
    },
    .bound = {{.name = "Loc:Id_Tipo_Con", .width = 7, .argument = 0}},
}; });

// ---- Time units with their kind and quantity: one list, searched anywhere in the description ----

const rt::Lazy<rt::WindowDecl> kTimeUnitsWindow([] { return rt::WindowDecl{
    .label = "TAB_UNI_TIEMPO$ELEGIR",
    .title = "Elegir una Unidad de Tiempo",
    .icon = {},
    .width = 330,
    .height = 190,
    .controls = {
        rt::entry("?TUNIT:DESCRIPCION").with_use("TUNIT:DESCRIPCION").with_picture("@s60").at(4, 4, 200, 10),
        rt::list("?List")
            .with_format("28L(2)|_M~Código~C(0)@s3@140L(2)|_M~Descripcion~C(0)@s60@40R(2)|_M~Cantidad Dias~C(0)@n5@"
                         "20C(2)|_M~Tipo~C(0)@s1@48R(2)|_M~Cantidad~C(0)@n-14@")
            .at(4, 18, 322, 148),
        rt::button("?Elegir", "&Elegir").with_icon("select.ico").at(220, 170, 50, 16),
        rt::button("?Cancelar", "&Cancelar").with_icon("cancelar.ico").at(276, 170, 50, 16),
    },
}; });

// The window has no tab sheet, so `sheet` is empty and the single tab carries no title; it only
// supplies the key and the search. The five columns follow the order of the window's list format.
const rt::Lazy<reference::SelectBrowseDesc> kTimeUnits([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Uni_Tiempo:Elegir",
    .window = &kTimeUnitsWindow,
    .table = &TAB_UNI_TIEMPO,
    .columns = {"TUNIT:ID_TIEMPO", "TUNIT:DESCRIPCION", "TUNIT:CANTIDAD_DIAS", "TUNIT:TIPO", "TUNIT:CANTIDAD"},
    .tabs = {tab("").key(TUNIT_PORDESCRIP_UNID_TIEMPO).filter_locator("TUNIT:DESCRIPCION").contains()},
    .close = "?Cancelar",
    .sheet = {},
}; });

// ---- Resources of the sectors ----

const rt::Lazy<rt::WindowDecl> kResourcesWindow([] { return pickers::quick_window({
    .label = "RECURSOS$ELEGIR",
    .title = "Elegir un Recurso",
    .format = "36R(2)|_M~Recurso~C(0)@n8@200L(2)|_M~Descripción~C(0)@s255@100L(2)|_M~Sector~C(0)@s50@",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripción").entry("ESSR:DESCRIPCION", "@s255"),
        on("(+)").entry("ESSR:DESCRIPCION", "@s255"),
        on("Por Código").entry("ESSR:ID_RECURSO", "@n8"),
        on("Por Sector").button("?ElegirunSector", "Elegir un Sector").shows("ESS:DESCRIPCION", "@s50"),
    },
}); });

// The sector tab shows the resources of the sector chosen with its button. The window gives that
// tab no entry of its own, so its locator is tied explicitly to the "?ESSR:DESCRIPCION" control.
// The sectors table is joined both for its description column and for that range.
const rt::Lazy<reference::SelectBrowseDesc> kResources([] { return reference::SelectBrowseDesc{
    .procedure = "Recursos:Elegir",
    .window = &kResourcesWindow,
    .table = &EMPRESAS_SEDES_SEC_RECURSOS,
    .joins = {&EMPRESAS_SEDES_SECTORES},
    .columns = {"ESSR:ID_RECURSO", "ESSR:DESCRIPCION", "ESS:DESCRIPCION"},
    .hot_fields = {"ESSR:ID_SECTOR", "ESS:ID_SECTOR"},
    .tabs = {
        tab("Por Descripción").key(ESSR_PORDESCRIP).filter_locator("ESSR:DESCRIPCION"),
        tab("(+)").key(ESSR_PORDESCRIP).filter_locator("ESSR:DESCRIPCION").contains(),
        tab("Por Código").key(ESSR_PORID).incremental_locator("ESSR:ID_RECURSO"),
        tab("Por Sector")
            .key(ESSR_PORSECTOR)
            .entry_locator("ESSR:DESCRIPCION")
            .bound_to("?ESSR:DESCRIPCION")
            .range("ESSR:ID_SECTOR", EMPRESAS_SEDES_SECTORES, "?ElegirunSector", Empresas_Sedes_Sectores_Elegir),
    },
}; });

using core::adapt::plain;

// Adapter for a procedure that takes a 16-bit type and answers nothing, hence the empty optional.
// A call without arguments passes type 0 instead of reading past the end of `args`, and the filter
// then looks for groups whose type is 0.
std::optional<rt::Value> with_type(std::vector<rt::Value>& args) {
    Cont_Tipos_Grupos_ElegirFiltrado(args.empty() ? 0 : static_cast<std::int16_t>(args[0].integer()));
    return std::nullopt;
}

// Three of the pickers take no argument and go through `plain`; the groups need their contract
// type and use with_type(), and that entry carries no window title. Nothing refers to the table by
// name afterwards.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"PROFESORES:ELEGIR@F", plain<Profesores_Elegir>, "contracts", "Elección de Profesores"}),
    core::register_export({"CONT_TIPOS_GRUPOS:ELEGIRFILTRADO@Fs", with_type,
                           "contracts"}),
    core::register_export({"TAB_UNI_TIEMPO:ELEGIR@F", plain<Tab_Uni_Tiempo_Elegir>, "contracts", "Elegir una Unidad de Tiempo"}),
    core::register_export({"RECURSOS:ELEGIR@F", plain<Recursos_Elegir>, "contracts", "Elegir un Recurso"}),
}; });

}  // namespace

void Profesores_Elegir() { reference::run_select_browse(kTeachers); }
// The type travels as the only element of the vector, at the position 0 that kTypeGroups binds; a
// further argument would have to go after it. It is widened to long long to build the rt::Value.
void Cont_Tipos_Grupos_ElegirFiltrado(std::int16_t type) {
    std::vector<rt::Value> arguments;
    arguments.emplace_back(static_cast<long long>(type));
    reference::run_filtered_select_browse(kTypeGroups, std::move(arguments));
}
void Tab_Uni_Tiempo_Elegir() { reference::run_select_browse(kTimeUnits); }
void Recursos_Elegir() { reference::run_select_browse(kResources); }
