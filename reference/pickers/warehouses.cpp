#include "reference/pickers/warehouses.h"

#include <string>

#include "outside/datos/tables/reference.h"
#include "reference/families/filtered_select_browse.h"

namespace resources {

const rt::WindowDecl ELEGIR_DEP_FISICOS{
    .label = "ELEGIR$DEP_FISICOS",
    .title = "Elegir un Depósito Físico",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 260,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("[22L(2)|_M~Nro.~@s3@200L(2)|_M~Descripción~C@s50@](483)|_M~Depósito Físico~")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 252, 128),
        rt::button("?Elegir", "&Elegir").with_icon("elegir.ico").at(156, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 252, 46).with({
            rt::tab("?Tab:1", "Por Descripción ").with({
                rt::prompt("?Prompt:1", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?DEPFIS:DESCRIPCION").with_use("DEPFIS:DESCRIPCION").with_picture("@s50").at(74, 156, 176, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::prompt("?Prompt:2", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?DEPFIS:DESCRIPCION:2").with_use("DEPFIS:DESCRIPCION").with_picture("@s50").at(74, 156, 176, 10),
            }),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(208, 186, 48, 14),
    },
};

const rt::WindowDecl ELEGIR_DEP_LOGICOS{
    .label = "ELEGIR$DEP_LOGICOS",
    .title = "Elegir un Depósito",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 390,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("[16L(2)|_M~Nro~@s3@200L(2)|_M~Descripción~C@s50@](149)|_M~Depósito Físico~"
                         "[15L(2)|_M~Nro~@s3@140L(2)|_M~Descripción~C@s35@]|M~Depósito Lógico~")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 382, 128),
        rt::button("?Elegir", "&Elegir").with_icon("elegir.ico").at(286, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 382, 46).with({
            rt::tab("?Tab:1", "Por Descripción ").with({
                rt::prompt("?Prompt:1", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?DEPLOG:DESCRIPCION").with_use("DEPLOG:DESCRIPCION").with_picture("@s35").at(74, 156, 140, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::prompt("?Prompt:2", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?DEPLOG:DESCRIPCION:2").with_use("DEPLOG:DESCRIPCION").with_picture("@s35").at(74, 156, 140, 10),
            }),
            rt::tab("?Tab:3", "Por Dep.Físico").with({
                rt::button("?ElegirDepFisico", "Elegir Dep.Físico").with_icon("elegir.ico").at(10, 154, 70, 14),
            }),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(338, 186, 48, 14),
    },
};

}  // namespace resources

namespace {

using reference::tab;

const reference::SelectBrowseSpec kDepFisicos{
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
};

// A row passes when its physical code, trailing blanks aside, is not empty and is the argument's.
constexpr std::string_view kOfTheArgument =
    "(LEN(CLIP(DEPLOG:Id_Deposito_Fisico)) > 0 AND CLIP(DEPLOG:Id_Deposito_Fisico) = CLIP(Loc:DepFis))";

// The argument restricts the range tab too: the caller's restriction is not bypassed by choosing
// another physical warehouse there.
const reference::FilteredSelectBrowseSpec kDepLogicosConFiltro{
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
};

}  // namespace

void Dep_Fisico_Elegir() { reference::run_select_browse(kDepFisicos); }

void Dep_Logico_ElegirConFiltro(std::string_view fisico) {
    reference::run_filtered_select_browse(kDepLogicosConFiltro, {rt::Value(std::string(fisico))});
}
