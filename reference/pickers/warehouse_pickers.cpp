/*
 * Describes the picker of physical warehouses on the second table set and the pickers of logical
 * warehouses on both sets. The two logical pickers come from one builder, logicos(), fed with a
 * Logicos record that names the tables, keys, field prefixes and tab titles of its set. Their
 * third tab lists the logical warehouses of one physical warehouse, which the user chooses through
 * the physical picker of the same set.
 */
#include "reference/pickers/warehouse_pickers.h"

#include "outside/datos/tables/second_sets.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"
#include "reference/pickers/warehouses.h"

namespace {

using pickers::on;
using reference::tab;

const rt::Lazy<rt::WindowDecl> kDepFisicos2Window([] { return pickers::quick_window({
    .label = "ELEGIR$DEP_FISICOS2",
    .title = "Elegir un Depósito Físico",
    .format = "[22L(2)|_M~Nro.~@s3@200L(2)|_M~Descripción~C@s50@](483)|_M~Depósito Físico~",
    .select_icon = "elegir.ico",
    .tabs = {
        on("Por Descripción ").entry("DEPFIS2:DESCRIPCION", "@s50"),
        on("(+)").entry("DEPFIS2:DESCRIPCION", "@s50"),
    },
}); });

// CLIP drops trailing blanks, so a code made up of spaces counts as empty and its row is left out,
// while "12 " stays.
constexpr std::string_view kWithCode2 = "(CLIP(DEPFIS2:Id_Deposito_Fisico) <> '')";

// Both tabs read the same key and leave out rows without a code; the second differs by searching
// inside the description.
const rt::Lazy<reference::SelectBrowseDesc> kDepFisicos2([] { return reference::SelectBrowseDesc{
    .procedure = "Dep_Fisico2:Elegir",
    .window = &kDepFisicos2Window,
    .table = &DEP_FISICOS2,
    .columns = {"DEPFIS2:ID_DEPOSITO_FISICO", "DEPFIS2:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción ").key(DEPFIS2_PORDESCRIP_ID).filter_locator("DEPFIS2:DESCRIPCION").ignore_case().filter(kWithCode2),
        tab("(+)").key(DEPFIS2_PORDESCRIP_ID).filter_locator("DEPFIS2:DESCRIPCION").ignore_case().contains().filter(kWithCode2),
    },
    .hide_select_when_not_picking = true,
}; });

// ---- Logical warehouses: the first set and the second ----

constexpr const char* kLogicosList = "[16L(2)|_M~Nro~@s3@200L(2)|_M~Descripción~C@s50@](149)|_M~Depósito Físico~"
                                     "[15L(2)|_M~Nro~@s3@140L(2)|_M~Descripción~C@s35@]|M~Depósito Lógico~";

// The range tab in logicos() refers to ?ElegirDepFisico by name, so the button must keep that name
// here. The read-only entry beside it shows the description of the physical warehouse.
const rt::Lazy<rt::WindowDecl> kDepLogicos2Window([] { return pickers::quick_window({
    .label = "ELEGIR$DEP_LOGICOS2",
    .title = "Elegir un Depósito Lógico",
    .format = kLogicosList,
    .select_icon = "elegir.ico",
    .tabs = {
        on("&1) Por Descripción").prompt("").entry("DEPLOG2:DESCRIPCION", "@s35"),
        on("&2) (*)").entry("DEPLOG2:DESCRIPCION", "@s35"),
        on("&3) Por Depósito Físico")
            .button("?ElegirDepFisico", "Elegir Depósito Físico")
            .control(rt::entry("?DEPFIS2:DESCRIPCION").with_use("DEPFIS2:DESCRIPCION").with_picture("@s50").as_read_only()
                         .at(94, 156, 120, 10)),
    },
}); });

// Holds what differs between the two table sets. The records below are filled by position, so a
// new or moved member means changing both of them. The tables and keys are references to the
// global definitions, not copies.
struct Logicos {
    const char* procedure;
    const char* prefix;      // the logical table's
    const char* physical;    // the physical table's
    const datos::TableDef& table;
    const datos::TableDef& parent;
    const datos::Key& by_id;
    const datos::Key& by_name;
    const char* tabs[3];
    const char* with_code;   // the filter of the two name orders
    void (*picker)();
};

// The range tab is restricted by its range alone; the name tabs list only rows with a physical code.
reference::SelectBrowseDesc logicos(const Logicos& l, const rt::WindowDecl& window) {
    using pickers::field;
    // One name serves the last column, both name locators and the bound control. The control's
    // name is joined in a temporary string, which is why it goes through keep() before the
    // description holds on to it.
    const std::string_view name = field(l.prefix, "DESCRIPCION");
    return {
        .procedure = l.procedure,
        .window = &window,
        .table = &l.table,
        .joins = {&l.parent},
        .columns = {field(l.prefix, "ID_DEPOSITO_FISICO"), field(l.physical, "DESCRIPCION"),
                    field(l.prefix, "ID_DEPOSITO_LOG"), name},
        .hot_fields = {field(l.physical, "ID_DEPOSITO_FISICO")},
        .tabs = {
            tab(l.tabs[0]).key(l.by_name).incremental_locator(name).ignore_case().filter(l.with_code),
            tab(l.tabs[1]).key(l.by_name).filter_locator(name).ignore_case().contains()
                .bound_to(pickers::keep("?" + std::string(name))).filter(l.with_code),
            tab(l.tabs[2])
                .key(l.by_id)
                .step_locator(field(l.prefix, "ID_DEPOSITO_LOG"))
                .without_entry()
                .range(field(l.prefix, "ID_DEPOSITO_FISICO"), l.parent, "?ElegirDepFisico", l.picker),
        },
        .hide_select_when_not_picking = true,
    };
}

// The titles are those of the tabs in resources::ELEGIR_DEP_LOGICOS, and the last member is the
// picker that the range tab's button opens.
const Logicos kLogicosOf{"Dep_Logico:Elegir", "DEPLOG", "DEPFIS", DEP_LOGICOS, DEP_FISICOS, DEPLOG_PORID,
                         DEPLOG_PORDESCRIP_ID, {"Por Descripción ", "(+)", "Por Dep.Físico"},
                         "(LEN(CLIP(DEPLOG:Id_Deposito_Fisico)) > 0)", Dep_Fisico_Elegir};
// Every table, key, prefix and picker here belongs to the second set; one left over from the first
// would mix two sets in a single list.
const Logicos kLogicos2Of{"Dep_Logico2:Elegir", "DEPLOG2", "DEPFIS2", DEP_LOGICOS2, DEP_FISICOS2, DEPLOG2_PORID,
                          DEPLOG2_PORDESCRIP_ID, {"&1) Por Descripción", "&2) (*)", "&3) Por Depósito Físico"},
                          "(LEN(CLIP(DEPLOG2:Id_Deposito_Fisico)) > 0)", Dep_Fisico2_Elegir};
// This window is also used by Dep_Logico_ElegirConFiltro, whereas the second set has its own,
// declared above.
const rt::Lazy<reference::SelectBrowseDesc> kLogicos([] { return logicos(kLogicosOf, resources::ELEGIR_DEP_LOGICOS); });
const rt::Lazy<reference::SelectBrowseDesc> kLogicos2([] { return logicos(kLogicos2Of, kDepLogicos2Window); });

}  // namespace

void Dep_Fisico2_Elegir() { reference::run_select_browse(kDepFisicos2); }
void Dep_Logico_Elegir() { reference::run_select_browse(kLogicos); }
void Dep_Logico2_Elegir() { reference::run_select_browse(kLogicos2); }
