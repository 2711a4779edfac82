/*
 * Describes five pickers as data and hands each to the shared browse runner. Every picker pairs a
 * window, which holds the list format and the tab entries, with a browse description, which holds
 * the table, columns, keys and locators. The two halves repeat the same tab captions in the same
 * order, so a tab added to one needs its counterpart in the other. Where a table has an alias, one
 * pair of builder functions serves both, fed by a small struct of their differences.
 */
#include "reference/pickers/personal_data.h"

#include "outside/datos/tables/personal.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::field;
using pickers::on;
using reference::tab;

// ---- Nationalities ----

const rt::Lazy<rt::WindowDecl> kNacionalidadesWindow([] { return pickers::quick_window({
    .label = "TAB_NACIONALIDADES$BROWSE",
    .title = "Elegir una Nacionalidad",
    .format = "34C(2)|_M~Cód.~@s3@80L(2)|_M~Descripcion~C@s50@",
    .select_icon = "elegir.ico",
    .close_text = "&Cancelar",
    .tabs = {
        on("&1) Por Descripción").entry("NAC:DESCRIPCION", "@s50"),
        on("&2) (+)").entry("NAC:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("NAC:ID_PAIS", "@s3", "Nro Pais"),
    },
}); });

// The first two tabs share the description key and differ by contains(); the third switches to the
// code key with an entry locator. The columns follow the window's format: code first, then
// description.
const rt::Lazy<reference::SelectBrowseDesc> kNacionalidades([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Nacionalidades",
    .window = &kNacionalidadesWindow,
    .table = &TAB_NACIONALIDADES,
    .columns = {"NAC:ID_PAIS", "NAC:DESCRIPCION"},
    .tabs = {
        tab("&1) Por Descripción").key(NAC_PORDESCRIP).filter_locator("NAC:DESCRIPCION").ignore_case(),
        tab("&2) (+)").key(NAC_PORDESCRIP).filter_locator("NAC:DESCRIPCION").ignore_case().contains(),
        tab("&3) Por Código").key(NAC_PORID).entry_locator("NAC:ID_PAIS"),
    },
    .hide_select_when_not_picking = true,
}; });

// ---- Document types: the table and its alias differ in their lists only ----

struct DocTipos {
    const char* procedure;
    const char* prefix;
    // The table and keys are held by reference, so they must outlive this struct, and the
    // descriptions built from it point at the same table.
    const datos::TableDef& table;
    const datos::Key& by_id;
    const datos::Key& by_name;
    const char* format;
    // Has to agree with format: true goes with a four-column format, false with a two-column one.
    bool all_columns;   // the code, name, tax authority's code and the code again
};

// Builds the window for either table. The prefix gives each its own label, "DOCTIP$BROWSE" or
// "DOCTIP2$BROWSE", and selects the fields that the tab entries edit.
rt::WindowDecl doc_tipos_window(const DocTipos& d) {
    return pickers::quick_window({
        .label = std::string(d.prefix) + "$BROWSE",
        .title = "Elegir un Tipo de Documento",
        .format = d.format,
        .tabs = {
            on("Por Descripción").entry(field(d.prefix, "DESCRIPCION"), "@s50"),
            on("(+)").entry(field(d.prefix, "DESCRIPCION"), "@s50"),
            on("Por Código").entry(field(d.prefix, "ID_TIPO_DOC"), "@n_5", "Nro Tipo Documento"),
        },
    });
}

// Stores the address of the window, not a copy, so the window must outlive the description; the
// callers pass the namespace-scope ones below.
reference::SelectBrowseDesc doc_tipos(const DocTipos& d, const rt::WindowDecl& window) {
    // These are views that own no text, so what field() returns has to stay alive while they are
    // used.
    const std::string_view id = field(d.prefix, "ID_TIPO_DOC"), name = field(d.prefix, "DESCRIPCION");
    reference::SelectBrowseDesc s{
        .procedure = d.procedure,
        .window = &window,
        .table = &d.table,
        .columns = {id, name},
        .tabs = {
            tab("Por Descripción").key(d.by_name).incremental_locator(name).ignore_case(),
            tab("(+)").key(d.by_name).filter_locator(name).ignore_case().contains(),
            tab("Por Código").key(d.by_id).entry_locator(id),
        },
        .hide_select_when_not_picking = true,
    };
    // Replaces the two default columns with four, in the order of the format's headings: Cód.,
    // Descripción, Id Tributario, Tipo Doc. The code therefore feeds both the first and the last
    // column.
    if (d.all_columns) s.columns = {id, name, field(d.prefix, "ID_TRIBUTARIO"), id};
    return s;
}

// Four column groups in the format, of widths 20, 167, 42 and 12, hence the final true.
const DocTipos kDocTiposOf{"Documentos_Tipos:Elegir", "DOCTIP", DOCUMENTOS_TIPOS, DOCTIP_PORID, DOCTIP_PORDESCRIP,
                           "20L(2)|_M~Cód.~C(0)@s4@167L(2)|_M~Descripción~C(2)@s50@42L(2)|_M~Id Tributario~C(0)@s2@"
                           "12L(2)|_M~Tipo Doc~C(0)@s3@",
                           true};
// Only code and description here, so the final false keeps the default pair of columns.
const DocTipos kDocTipos2Of{"Documentos_Tipos2:Elegir", "DOCTIP2", DOCUMENTOS_TIPOS2, DOCTIP2_PORID, DOCTIP2_PORDESCRIP,
                            "20R(2)|_M~Cód.~C(0)@s4@80L(2)|_M~Descripción~C@s50@", false};
const rt::Lazy<rt::WindowDecl> kDocTiposWindow([] { return doc_tipos_window(kDocTiposOf); });
const rt::Lazy<rt::WindowDecl> kDocTipos2Window([] { return doc_tipos_window(kDocTipos2Of); });
// The builder gets the window that was made from the same struct; mixing the two sets would show
// one table's rows with the other's entries and format.
const rt::Lazy<reference::SelectBrowseDesc> kDocTipos([] { return doc_tipos(kDocTiposOf, kDocTiposWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kDocTipos2([] { return doc_tipos(kDocTipos2Of, kDocTipos2Window); });

// ---- Relationships: the table and its alias differ in their list format only ----

struct Relaciones {
    const char* procedure;
    const char* prefix;
    const datos::TableDef& table;
    const datos::Key& by_id;
    const datos::Key& by_name;
    // Both formats have two columns, code then description, so no column flag is needed as in
    // DocTipos.
    const char* format;
};

// The code entry uses "@n-7", the same picture as the code column in both formats, so a number
// reads alike in the list and in the entry.
rt::WindowDecl relaciones_window(const Relaciones& r) {
    return pickers::quick_window({
        .label = std::string(r.prefix) + "$BROWSE",
        .title = "Elegir la Relaciones / Parentescos",
        .format = r.format,
        .select_icon = "Elegir.ico",
        .close_icon = "Cancelar.ico",
        .tabs = {
            on("Por Descripción").entry(field(r.prefix, "DESCRIPCION"), "@s50"),
            on("(+)").entry(field(r.prefix, "DESCRIPCION"), "@s50"),
            on("Por Código").entry(field(r.prefix, "ID_CLI_RELAC"), "@n-7"),
        },
    });
}

// The descriptions keep case, the code moves as digits are typed, "&Elegir" is only disabled.
reference::SelectBrowseDesc relaciones(const Relaciones& r, const rt::WindowDecl& window) {
    // The same two fields supply the columns and the locators, so the text typed in a tab is
    // matched against a column the user can see.
    const std::string_view id = field(r.prefix, "ID_CLI_RELAC"), name = field(r.prefix, "DESCRIPCION");
    return {
        .procedure = r.procedure,
        .window = &window,
        .table = &r.table,
        .columns = {id, name},
        .tabs = {
            tab("Por Descripción").key(r.by_name).filter_locator(name),
            tab("(+)").key(r.by_name).filter_locator(name).contains(),
            tab("Por Código").key(r.by_id).incremental_locator(id),
        },
    };
}

const Relaciones kRelacionesOf{"Clientes_Relaciones:Elegir", "CREL", Clientes_Relaciones, CREL_PORID, CREL_PORDESCRIP,
                               "28R(2)|_M~Código~C(0)@n-7@200L(1)|_M~Descripción~C(0)@s50@"};
// The description column is right-justified here (200R), against 200L in the first format.
const Relaciones kRelaciones2Of{"Clientes_Relaciones2:Elegir", "CREL2", CLIENTES_RELACIONES2, CREL2_PORID,
                                CREL2_PORDESCRIP, "28R(2)|_M~Código~C(1)@n-7@200R(1)|_M~Descripción~C(0)@s50@"};
const rt::Lazy<rt::WindowDecl> kRelacionesWindow([] { return relaciones_window(kRelacionesOf); });
const rt::Lazy<rt::WindowDecl> kRelaciones2Window([] { return relaciones_window(kRelaciones2Of); });
const rt::Lazy<reference::SelectBrowseDesc> kRelaciones([] { return relaciones(kRelacionesOf, kRelacionesWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kRelaciones2([] { return relaciones(kRelaciones2Of, kRelaciones2Window); });

}  // namespace

// These entry points only pass on a description, so a change to one picker's behaviour belongs in
// its description or builder. A change in the builders reaches the table and its alias together.
void Tab_Nacionalidades() { reference::run_select_browse(kNacionalidades); }
void Documentos_Tipos_Elegir() { reference::run_select_browse(kDocTipos); }
void Documentos_Tipos2_Elegir() { reference::run_select_browse(kDocTipos2); }
void Clientes_Relaciones_Elegir() { reference::run_select_browse(kRelaciones); }
void Clientes_Relaciones2_Elegir() { reference::run_select_browse(kRelaciones2); }
