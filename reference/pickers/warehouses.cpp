/*
 * Defines the windows and browses for choosing a physical warehouse, and a logical one limited to
 * a physical warehouse given by the caller. The caller's code is bound to the name Loc:DepFis, and
 * a filter on all three tabs compares each row with it. The range tab opens the physical picker
 * defined here, but its choice can only narrow the list further, never widen it past the argument.
 */
#include "reference/pickers/warehouses.h"

#include <string>

#include "outside/datos/tables/reference.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/pickers/quick_window.h"

namespace resources {

using pickers::on;

const rt::Lazy<rt::WindowDecl> ELEGIR_DEP_FISICOS([] { return pickers::quick_window({
    .label = "ELEGIR$DEP_FISICOS",
    .title = "Elegir un Depósito Físico",
    .format = "[22L(2)|_M~Nro.~@s3@200L(2)|_M~Descripción~C@s50@](483)|_M~Depósito Físico~",
    .select_icon = "elegir.ico",
    .tabs = {
        on("Por Descripción ").prompt("Búsqueda Rápida :").entry("DEPFIS:DESCRIPCION", "@s50"),
        on("(+)").prompt("Búsqueda Rápida :").entry("DEPFIS:DESCRIPCION", "@s50"),
    },
}); });

// Two browses share this window: the filtered one below and the unfiltered Dep_Logico_Elegir. A
// change to the tabs, the four list columns or the name ?ElegirDepFisico has to suit both.
const rt::Lazy<rt::WindowDecl> ELEGIR_DEP_LOGICOS([] { return pickers::quick_window({
    .label = "ELEGIR$DEP_LOGICOS",
    .title = "Elegir un Depósito",
    .format = "[16L(2)|_M~Nro~@s3@200L(2)|_M~Descripción~C@s50@](149)|_M~Depósito Físico~"
              "[15L(2)|_M~Nro~@s3@140L(2)|_M~Descripción~C@s35@]|M~Depósito Lógico~",
    .select_icon = "elegir.ico",
    .tabs = {
        on("Por Descripción ").prompt("Búsqueda Rápida :").entry("DEPLOG:DESCRIPCION", "@s35"),
        on("(+)").prompt("Búsqueda Rápida :").entry("DEPLOG:DESCRIPCION", "@s35"),
        on("Por Dep.Físico").button("?ElegirDepFisico", "Elegir Dep.Físico"),
    },
}); });

}  // namespace resources

namespace {

using reference::tab;

// Both tabs leave out rows whose code is blank and follow the same key. They differ in the search:
// the first has an incremental locator, the second filters on text found anywhere in the
// description.
const rt::Lazy<reference::SelectBrowseDesc> kDepFisicos([] { return reference::SelectBrowseDesc{
    .procedure = "Dep_Fisico:Elegir",
    .window = &resources::ELEGIR_DEP_FISICOS,
    .table = &DEP_FISICOS,
    .columns = {"DEPFIS:ID_DEPOSITO_FISICO", "DEPFIS:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción ")
            .key(DEPFIS_PORDESCRIP_ID)
            .incremental_locator("DEPFIS:DESCRIPCION")
            .ignore_case()
            .filter("(LEN(CLIP(DEPFIS:Id_Deposito_Fisico)) > 0)"),
        tab("(+)")
            .key(DEPFIS_PORDESCRIP_ID)
            .filter_locator("DEPFIS:DESCRIPCION")
            .ignore_case()
            .contains()
            .bound_to("?DEPFIS:DESCRIPCION")
            .filter("(LEN(CLIP(DEPFIS:Id_Deposito_Fisico)) > 0)"),
    },
    .hide_select_when_not_picking = true,
}; });

// A row passes when its physical code, trailing blanks aside, is not empty and is the argument's.
constexpr std::string_view kOfTheArgument =
    "(LEN(CLIP(DEPLOG:Id_Deposito_Fisico)) > 0 AND CLIP(DEPLOG:Id_Deposito_Fisico) = CLIP(Loc:DepFis))";

// The argument restricts the range tab too: the caller's restriction is not bypassed by choosing
// another physical warehouse there.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kDepLogicosConFiltro([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Dep_Logico:ElegirConFiltro",
        .window = &resources::ELEGIR_DEP_LOGICOS,
        .table = &DEP_LOGICOS,
        .joins = {&DEP_FISICOS},
        .columns = {"DEPLOG:ID_DEPOSITO_FISICO", "DEPFIS:DESCRIPCION", "DEPLOG:ID_DEPOSITO_LOG", "DEPLOG:DESCRIPCION"},
        .hot_fields = {"DEPFIS:ID_DEPOSITO_FISICO"},
        .tabs = {
            tab("Por Descripción ")
                .key(DEPLOG_PORDESCRIP_ID)
                .incremental_locator("DEPLOG:DESCRIPCION")
                .ignore_case()
                .filter(kOfTheArgument),
            tab("(+)")
                .key(DEPLOG_PORDESCRIP_ID)
                .filter_locator("DEPLOG:DESCRIPCION")
                .ignore_case()
                .contains()
                .bound_to("?DEPLOG:DESCRIPCION")
                .filter(kOfTheArgument),
            tab("Por Dep.Físico")
                .key(DEPLOG_PORID)
                .step_locator("DEPLOG:ID_DEPOSITO_LOG")
                .without_entry()
                .range("DEPLOG:ID_DEPOSITO_FISICO", DEP_FISICOS, "?ElegirDepFisico", Dep_Fisico_Elegir)
                .filter(kOfTheArgument),
        },
        .hide_select_when_not_picking = true,
    },
    .bound = {{.name = "Loc:DepFis", .width = 5, .argument = 0}},
}; });

}  // namespace

void Dep_Fisico_Elegir() { reference::run_select_browse(kDepFisicos); }

// The argument is copied into a string of its own and passed as value 0, the index that the bound
// Loc:DepFis asks for. Trailing blanks don't matter, as both sides are clipped: "12 " finds rows
// with code "12". An empty argument lists nothing, because a row's code must be non-empty and also
// equal to it. With "12" given, choosing warehouse "07" on the range tab gives an empty list too.
void Dep_Logico_ElegirConFiltro(std::string_view fisico) {
    reference::run_filtered_select_browse(kDepLogicosConFiltro, {rt::Value(std::string(fisico))});
}
