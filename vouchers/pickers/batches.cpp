/*
 * Lets the user choose a voucher batch, or a batch type, from a list window. Each choice is
 * described in two halves: the window (captions, entries, column format) and the list over the
 * table (keys, locators, filters), which points to its window. The entry functions at the end hand
 * the list to the shared browse runner. Both halves build captions through numbered_caption and
 * name fields by alias prefix, so the numbering flag, prefix, tab order and column order have to
 * change together.
 */
#include "vouchers/pickers/batches.h"

#include <string>
#include <vector>

#include "core/frame/frame.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/text.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace resources {

// "&2) Por Descripción" on the windows whose tabs have hot keys, else the caption alone.
std::string numbered_caption(bool numbered, const char* n, const char* text) {
    return numbered ? std::string("&") + n + ") " + text : std::string(text);
}

namespace {

using pickers::field;
using pickers::on;

// Builds the window of a batch list on one alias pair. The prefix names the batch fields behind
// the entries, type_prefix the type whose description the fourth tab shows; "CBTL2" goes with
// "CBTLT2".
rt::WindowDecl batches(std::string_view label, std::string_view title, std::string_view prefix,
                       std::string_view type_prefix, bool numbered, std::string_view close) {
    const auto caption = [numbered](const char* n, const char* text) { return numbered_caption(numbered, n, text); };
    // The nine columns follow the order of the fields in batch_picker. A bracketed group is as
    // wide as its columns together, 40 + 40 = 80 under Período and 28 + 200 = 228 under Tipo, so
    // changing a column's width means changing its group's too.
    return pickers::quick_window({
        .label = std::string(label),
        .title = std::string(title),
        .format = "59L(2)|_M~Lote~C(0)@s15@41R(2)|_M~Fecha~C(0)@d6@87L(2)|_M~Descripción~C(0)@s50@"
                  "[40R(2)|_M~Desde~C(0)@d6@40R(2)|_M~Hasta~C(0)@d6@](80)|_M~Período~52R(2)|_M~Cantidad~C(0)@n-13.2@"
                  "56R(2)|_M~Importe~C(0)@n-17.2@[28R(2)|_M~Código~C(0)@n-7@200L(2)|_M~Descripción~C(0)@s50@](228)|_M~Tipo~",
        .select_icon = "elegir.ico",
        .close_text = std::string(close),
        .close_icon = "salir.ico",
        .tabs = {
            on(caption("1", "Por Código")).entry(field(prefix, "LOTE"), "@s15"),
            on(caption("2", "Por Descripción")).entry(field(prefix, "DESCRIPCION"), "@s50"),
            on(caption("3", "(*)")).entry(field(prefix, "DESCRIPCION"), "@s50"),
            on(caption("4", "Por Tipo"))
                .button("?ElegirTipo", "Elegir Tipo", "elegir.ico")
                .shows(field(type_prefix, "DESCRIPCION"), "@s50"),
            on(caption("5", "Por Fecha")).entry(field(prefix, "FECHA_D"), "@d6", "Fecha del Comprobante"),
        },
    });
}

// Two columns, code then description, in the order type_picker lists them. The first two tabs
// enter the same description field; how each one searches is decided in type_picker.
rt::WindowDecl types(std::string_view label, std::string_view prefix, bool numbered, std::string_view close) {
    const auto caption = [numbered](const char* n, const char* text) { return numbered_caption(numbered, n, text); };
    return pickers::quick_window({
        .label = std::string(label),
        .title = "Elegir un Tipo de Lote de Comprobantes",
        .format = "28R(2)|_M~Código~C(0)@n-7@200L(2)|_M~Descripción~C(0)@s50@",
        .select_icon = "elegir.ico",
        .close_text = std::string(close),
        .close_icon = "salir.ico",
        .tabs = {
            on(caption("1", "Por Descripción")).entry(field(prefix, "DESCRIPCION"), "@s50"),
            on(caption("2", "(*)")).entry(field(prefix, "DESCRIPCION"), "@s50"),
            on(caption("3", "Por Código")).entry(field(prefix, "ID_LOTE_TIPO"), "@n-7"),
        },
    });
}

}  // namespace

// The prefixes must be those of the Pair the list uses: kLotes joins this window to kPair1, also
// on CBTL and CBTLT. With others, the entries would name fields of a different alias from the one
// the list searches.
const rt::Lazy<rt::WindowDecl> P120_QUICKWINDOW(
    [] { return batches("P120$QUICKWINDOW", "Lotes de Comprobantes", "CBTL", "CBTLT", false, "Salir"); });
const rt::Lazy<rt::WindowDecl> P1_QUICKWINDOW(
    [] { return batches("P1$QUICKWINDOW", "Lotes de Comprobantes", "CBTL2", "CBTLT2", false, "Salir"); });
// On the same aliases as P1, but with numbered tabs, so kLotes2ConFiltro passes true as well.
const rt::Lazy<rt::WindowDecl> P18_QUICKWINDOW(
    [] { return batches("P18$QUICKWINDOW", "Elegir un Lote de Comprobantes", "CBTL2", "CBTLT2", true, "&Salir"); });
const rt::Lazy<rt::WindowDecl> P50_QUICKWINDOW(
    [] { return batches("P50$QUICKWINDOW", "Elegir un Lote de Comprobantes", "CBTL3", "CBTLT3", true, "Salir"); });
const rt::Lazy<rt::WindowDecl> P107_QUICKWINDOW([] { return types("P107$QUICKWINDOW", "CBTLT", false, "Salir"); });
const rt::Lazy<rt::WindowDecl> P134_QUICKWINDOW([] { return types("P134$QUICKWINDOW", "CBTLT2", true, "&Salir"); });
const rt::Lazy<rt::WindowDecl> P35_QUICKWINDOW([] { return types("P35$QUICKWINDOW", "CBTLT3", true, "&Salir"); });

}  // namespace resources

namespace {

using pickers::field;
using reference::SelectBrowse;
using reference::tab;

// One alias pair: the batch table with its keys and the type table with its picker.
struct Pair {
    const datos::TableDef& batches;
    std::string_view prefix;
    // The description key serves both the second and the third tab. These are references, so the
    // tables and keys must outlive the Pair.
    const datos::Key &by_code, &by_date, &by_description, &by_type;
    const datos::TableDef& types;
    std::string_view type_prefix;
    // Must open the type list of this same pair, because the type tab takes its range from this
    // pair's type table.
    void (*type_picker)();
};

reference::SelectBrowseDesc batch_picker(std::string_view procedure, rt::LazyPtr<rt::WindowDecl> window, const Pair& p,
                                         bool numbered) {
    // numbered_caption returns a temporary string, so the caption goes through keep to last beyond
    // this call, for as long as the description is used.
    const auto caption = [numbered](const char* n, const char* text) {
        return pickers::keep(resources::numbered_caption(numbered, n, text));
    };
    const std::string_view description = field(p.prefix, "DESCRIPCION");
    // The last two columns come from the joined type table. The batch's own ID_LOTE_TIPO is not
    // shown, but is listed as a hot field because the fourth tab ranges on it. That tab has no
    // typed entry: the type is chosen through ?ElegirTipo, which must match the button's name in
    // the window.
    return {
        .procedure = procedure,
        .window = window,
        .table = &p.batches,
        .joins = {&p.types},
        .columns = {field(p.prefix, "LOTE"), field(p.prefix, "FECHA_D"), description, field(p.prefix, "FECHA_DESDE_D"),
                    field(p.prefix, "FECHA_HASTA_D"), field(p.prefix, "CANTIDAD"), field(p.prefix, "IMPORTE"),
                    field(p.type_prefix, "ID_LOTE_TIPO"), field(p.type_prefix, "DESCRIPCION")},
        .hot_fields = {field(p.prefix, "ID_LOTE_TIPO")},
        .tabs = {
            tab(caption("1", "Por Código")).key(p.by_code).incremental_locator(field(p.prefix, "LOTE")),
            tab(caption("2", "Por Descripción")).key(p.by_description).filter_locator(description).contains(),
            tab(caption("3", "(*)")).key(p.by_description).filter_locator(description).contains(),
            tab(caption("4", "Por Tipo"))
                .key(p.by_type)
                .range(field(p.prefix, "ID_LOTE_TIPO"), p.types, "?ElegirTipo", p.type_picker)
                .without_entry(),
            tab(caption("5", "Por Fecha")).key(p.by_date).entry_locator(field(p.prefix, "FECHA_D")),
        },
        .close = "?Salir",
        .remember_tab = true,
    };
}

// Filled by position, with the keys in the order code, date, description, type. All four have the
// same C++ type, so two swapped keys would still compile and leave tabs sorted by the wrong one.
const Pair kPair1{CBTES_LOTES, "CBTL", CBTL_PORLOTE, CBTL_PORFEC, CBTL_PORDESFECLOT, CBTL_PORTIPFECLOT,
                  CBTES_LOTES_TIPOS, "CBTLT", Cbtes_Lotes_Tipos_Elegir};
const Pair kPair2{CBTES_LOTES2, "CBTL2", CBTL2_PORLOTE, CBTL2_PORFEC, CBTL2_PORDESFECLOT, CBTL2_PORTIPFECLOT,
                  CBTES_LOTES_TIPOS2, "CBTLT2", Cbtes_Lotes_Tipos2_Elegir};
const Pair kPair3{CBTES_LOTES3, "CBTL3", CBTL3_PORLOTE, CBTL3_PORFEC, CBTL3_PORDESFECLOT, CBTL3_PORTIPFECLOT,
                  CBTES_LOTES_TIPOS3, "CBTLT3", Cbtes_Lotes_Tipos3_Elegir};

// The caller's condition joins the list's own order, range and search, in brackets.
reference::FilteredSelectBrowseDesc with_condition(reference::SelectBrowseDesc browse, const datos::Key& tie) {
    browse.header_sort = &tie;
    browse.sql_filter = {reference::SqlFilter::Open, [](SelectBrowse& b) {
                             // The condition is read from the running procedure's first argument
                             // and not captured, since one description serves every call and each
                             // call may bring another condition.
                             const std::string c(rt::clip(reference::FilteredSelectBrowse::of(b).argument(0).text()));
                             // The brackets hold an OR together: "A.Lote = 1 OR A.Lote = 2"
                             // becomes "+ (A.Lote = 1 OR A.Lote = 2)". A condition left empty by
                             // clip gives empty text, not a bare "+ ()".
                             return reference::SqlCondition{c.empty() ? std::string() : "+ (" + c + ")", {}};
                         }};
    return {.browse = std::move(browse)};
}

const rt::Lazy<reference::SelectBrowseDesc> kLotes(
    [] { return batch_picker("Cbtes_Lotes:Elegir", &resources::P120_QUICKWINDOW, kPair1, false); });
const rt::Lazy<reference::SelectBrowseDesc> kLotes2(
    [] { return batch_picker("Cbtes_Lotes2:Elegir", &resources::P1_QUICKWINDOW, kPair2, false); });
const rt::Lazy<reference::FilteredSelectBrowseDesc> kLotes2ConFiltro([] {
    return with_condition(batch_picker("Cbtes_Lotes2:ElegirConFiltro", &resources::P18_QUICKWINDOW, kPair2, true), kPair2.by_code);
});
const rt::Lazy<reference::FilteredSelectBrowseDesc> kLotes3ConFiltro([] {
    return with_condition(batch_picker("Cbtes_Lotes3:ElegirConFiltro", &resources::P50_QUICKWINDOW, kPair3, true), kPair3.by_code);
});

// Type pickers: `every_tab` hides the type 0 on all three tabs, else on the first only.
reference::SelectBrowseDesc type_picker(std::string_view procedure, rt::LazyPtr<rt::WindowDecl> window,
                                        const datos::TableDef& table, std::string_view prefix, const datos::Key& by_id,
                                        const datos::Key& by_description, bool numbered, bool every_tab) {
    const auto caption = [numbered](const char* n, const char* text) {
        return pickers::keep(resources::numbered_caption(numbered, n, text));
    };
    const std::string_view description = field(prefix, "DESCRIPCION");
    const std::string_view id = field(prefix, "ID_LOTE_TIPO");
    // For the prefix "CBTLT2" this is "(CBTLT2:Id_Lote_Tipo <> 0)". It is put together at run
    // time, so it too is stored with keep before the tabs refer to it.
    const std::string_view not_zero = pickers::keep("(" + std::string(prefix) + ":Id_Lote_Tipo <> 0)");
    reference::TabDesc first = tab(caption("1", "Por Descripción"));
    first.key(by_description).incremental_locator(description).filter(not_zero);
    reference::TabDesc second = tab(caption("2", "(*)"));
    second.key(by_description).filter_locator(description).contains();
    reference::TabDesc third = tab(caption("3", "Por Código"));
    third.key(by_id).incremental_locator(id);
    // Without the flag, type 0 can still be found and picked on the contains and code tabs.
    if (every_tab) {
        second.filter(not_zero);
        third.filter(not_zero);
    }
    return {
        .procedure = procedure,
        .window = window,
        .table = &table,
        .columns = {id, description},
        .tabs = {first, second, third},
        .close = "?Salir",
        .header_sort = every_tab ? &by_id : nullptr,
    };
}

// The two closing flags are numbered and every_tab; the first is false to agree with
// P107_QUICKWINDOW.
const rt::Lazy<reference::SelectBrowseDesc> kTipos([] {
    return type_picker("Cbtes_Lotes_Tipos:Elegir", &resources::P107_QUICKWINDOW, CBTES_LOTES_TIPOS, "CBTLT", CBTLT_PORID,
                       CBTLT_PORDES, false, false);
});
const rt::Lazy<reference::SelectBrowseDesc> kTipos2([] {
    return type_picker("Cbtes_Lotes_Tipos2:Elegir", &resources::P134_QUICKWINDOW, CBTES_LOTES_TIPOS2, "CBTLT2",
                       CBTLT2_PORID, CBTLT2_PORDES, true, true);
});
const rt::Lazy<reference::SelectBrowseDesc> kTipos3([] {
    return type_picker("Cbtes_Lotes_Tipos3:Elegir", &resources::P35_QUICKWINDOW, CBTES_LOTES_TIPOS3, "CBTLT3",
                       CBTLT3_PORID, CBTLT3_PORDES, true, true);
});

}  // namespace

void Cbtes_Lotes_Elegir() { reference::run_select_browse(kLotes); }
void Cbtes_Lotes2_Elegir() { reference::run_select_browse(kLotes2); }
void Cbtes_Lotes2_ElegirConFiltro(std::string_view condition) {
    // The condition is copied into a string and travels as argument 0, where the filter of
    // with_condition reads it. The default empty view becomes an empty string and adds no
    // condition.
    reference::run_filtered_select_browse(kLotes2ConFiltro, {rt::Value(std::string(condition))});
}
void Cbtes_Lotes3_ElegirConFiltro(std::string_view condition) {
    reference::run_filtered_select_browse(kLotes3ConFiltro, {rt::Value(std::string(condition))});
}
// Also the type picker of kPair1, called from the type tab of the batch list, so its signature
// must stay without arguments or result.
void Cbtes_Lotes_Tipos_Elegir() { reference::run_select_browse(kTipos); }
void Cbtes_Lotes_Tipos2_Elegir() { reference::run_select_browse(kTipos2); }
void Cbtes_Lotes_Tipos3_Elegir() { reference::run_select_browse(kTipos3); }
