/*
 * Offers the means of payment and their brands for choosing or marking. The single-choice card
 * pickers share two builders, card_tabs for the window and cards for the browse, and differ in
 * filters, columns and texts; the functions at the end run each description with its browse class.
 * One picker takes a text of quoted codes from its caller, parses it and turns it into an SQL
 * condition with parameters. The two marking pickers work from one description. Throughout, a
 * window and its browse must agree in the number and order of tabs and columns.
 */
#include "treasury/pickers/cards.h"

#include <string>

#include "core/services/trace.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/treasury.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/families/select_browse.h"
#include "reference/families/tag_browse.h"
#include "reference/families/tag_file_browse.h"
#include "reference/pickers/quick_window.h"

namespace treasury {

// Reads a list of quoted codes separated by commas. The text 'VI', 'O''K' gives the two codes VI
// and O'K. Blank text gives an empty vector, while text that breaks the form gives nullopt, so a
// caller can tell "no codes" from "not readable".
std::optional<std::vector<std::string>> in_list_codes(std::string_view list) {
    std::vector<std::string> codes;
    std::size_t i = 0;
    // Moves i past spaces, tabs and line ends. It is called before and after each code and after
    // each comma, so blanks count only inside quotes.
    auto blanks = [&] {
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t' || list[i] == '\r' || list[i] == '\n')) ++i;
    };
    blanks();
    while (i < list.size()) {
        // A code must open with a quote; bare words and numbers make the whole list unreadable,
        // not just that item.
        if (list[i] != '\'') return std::nullopt;
        std::string code;
        for (++i;; ++i) {
            // The text ended before the closing quote.
            if (i >= list.size()) return std::nullopt;
            // Inside the quotes, other characters are copied as they are. For a doubled quote one
            // quote is added and i moves to the second, which the loop's own step then passes; a
            // single quote ends the code.
            if (list[i] != '\'') code += list[i];
            else if (i + 1 < list.size() && list[i + 1] == '\'') code += list[i++];
            else break;
        }
        // The loop stopped on the closing quote, so this steps over it. An empty pair of quotes
        // also counts and adds one empty code.
        ++i;
        codes.push_back(std::move(code));
        blanks();
        if (i == list.size()) break;
        // Two codes with only blanks between them, as in 'VI' 'MC', are refused.
        if (list[i] != ',') return std::nullopt;
        ++i;
        blanks();
        if (i == list.size()) return std::nullopt;   // a comma with no code after it
    }
    return codes;
}

}  // namespace treasury

namespace {

using pickers::on;
using reference::tab;

// The column order here is that of kCardColumns: code, description, observation, merchant and
// type. Pickers that use this format pass that list.
const char* const kCardsFormat =
    "40C(2)|M~Cód.~C(0)@s10@150L(2)|M~Descripción~C(0)@s50@120L(2)|M~Observación~C(0)@s50@"
    "100L(2)|M~Comercio~C(0)@s50@20C(2)|M~Tipo~C(0)@s1@";

// The description, contains and code tabs (and "(+) Incluye inactivos" for four-tab pickers),
// each with its entry.
std::vector<pickers::Tab> card_tabs(bool inactive_tab, std::string_view first_prompt = {},
                                    std::string_view second_prompt = {}) {
    // An empty prompt argument leaves prompt() uncalled for its tab. inactive_tab must have the
    // same value here as in the matching call of cards(), since each function adds the fourth tab
    // on its own side.
    std::vector<pickers::Tab> tabs;
    pickers::Tab first = on("Por Descripción");
    if (!first_prompt.empty()) first.prompt(first_prompt);
    tabs.push_back(first.entry("TAR:DESCRIPCION", "@s50"));
    pickers::Tab second = on("(+)");
    if (!second_prompt.empty()) second.prompt(second_prompt);
    tabs.push_back(second.entry("TAR:DESCRIPCION", "@s50"));
    tabs.push_back(on("Por Código").entry("TAR:ID_TARJETA", "@s10", "Nro Tarjeta"));
    if (inactive_tab) tabs.push_back(on("(+) Incluye inactivos").entry("TAR:DESCRIPCION", "@s50"));
    return tabs;
}

rt::WindowDecl cards_window(const char* label, const char* title, const char* format, std::vector<pickers::Tab> tabs) {
    return pickers::quick_window({.label = label, .title = title, .format = format, .tabs = std::move(tabs)});
}

// Filters per tab, in the tabs' order; an empty one is no filter.
struct CardFilters {
    // Views, not copies: the texts must live until cards() has built its tabs. Three-tab pickers
    // leave `inactive` empty, as no tab reads it.
    std::string_view by_description, contains, by_code, inactive;
};

reference::SelectBrowseDesc cards(std::string_view procedure, const rt::WindowDecl& window,
                                  std::vector<std::string_view> columns, const CardFilters& f, bool inactive_tab) {
    // Takes the tab by value, adds the filter if there is one and hands the tab back, so a tab
    // with an empty filter stays exactly as it was built.
    auto filtered = [](reference::TabDesc t, std::string_view filter) {
        if (!filter.empty()) t.filter(filter);
        return t;
    };
    std::vector<reference::TabDesc> tabs{
        filtered(tab("Por Descripción").key(TAR_PORDESCRIP).filter_locator("TAR:DESCRIPCION").ignore_case(), f.by_description),
        filtered(tab("(+)").key(TAR_PORDESCRIP).filter_locator("TAR:DESCRIPCION").ignore_case().contains(), f.contains),
        filtered(tab("Por Código").key(TAR_PORID).entry_locator("TAR:ID_TARJETA"), f.by_code),
    };
    if (inactive_tab)
        tabs.push_back(filtered(tab("(+) Incluye inactivos").key(TAR_PORDESCRIP).filter_locator("TAR:DESCRIPCION")
                                    .ignore_case().contains(), f.inactive));
    // The hot fields cover the three columns that the filters test, so a picker may filter by
    // TAR:ACTIVO or TAR:TIPO without listing it.
    return {
        .procedure = procedure,
        .window = &window,
        .table = &VALORES_TARJETAS_CRED,
        .columns = std::move(columns),
        .hot_fields = {"TAR:ACTIVO", "TAR:FLAG_DEB_AUTO", "TAR:TIPO"},
        .tabs = std::move(tabs),
        .remember_tab = true,
    };
}

const std::vector<std::string_view> kCardColumns{"TAR:ID_TARJETA", "TAR:DESCRIPCION", "TAR:OBSERVACION", "TAR:COMERCIO_NRO",
                                                 "TAR:TIPO"};

const rt::Lazy<rt::WindowDecl> kCardsWindow(
    [] { return cards_window("VALORES_TARJETAS_CRED$ELEGIR", "Tarjetas Crédito / Débito", kCardsFormat, card_tabs(true)); });
// The first tab takes types C, D and B, the other three C and D; the fourth alone drops the test
// on Activo. An inactive card of type D is therefore found under "(+) Incluye inactivos" and on no
// other tab.
const rt::Lazy<reference::SelectBrowseDesc> kCards([] {
    return cards("Valores_Tarjetas_Cred:elegir", kCardsWindow, kCardColumns,
                 {"((Tar:Tipo = 'C' OR Tar:Tipo = 'D' OR Tar:Tipo = 'B') And Tar:Activo = 1)",
                  "((Tar:Tipo = 'C' OR Tar:Tipo = 'D') And Tar:Activo = 1)",
                  "((Tar:Tipo = 'C' OR Tar:Tipo = 'D') And Tar:Activo = 1)", "((Tar:Tipo = 'C' OR Tar:Tipo = 'D'))"},
                 true);
});

// ---- Means of automatic debit ----

constexpr std::string_view kDebits =
    "((Tar:Tipo = 'C' OR Tar:Tipo = 'D' OR Tar:Tipo = 'B') And Tar:Activo = 1 And Tar:Flag_Deb_Auto = 1)";

const rt::Lazy<rt::WindowDecl> kDebitsWindow([] {
    return cards_window("VALORES_TARJETAS_DEBITOS$ELEGIR", "Medio de Pago para Débitos Automáticos",
                        "40C(2)|M~Cód.~C(0)@s10@150L(2)|M~Descripción~C(0)@s50@120L(2)|M~Observación~C(0)@s50@"
                        "100L(2)|M~Comercio~C(0)@s50@20C(2)|M~Tipo~C(0)@s1@20R(2)|M~Flag_Deb~C(0)@n3@",
                        card_tabs(true));
});
const rt::Lazy<reference::SelectBrowseDesc> kDebitsDesc([] {
    // The sixth column, TAR:FLAG_DEB_AUTO, pairs with the Flag_Deb column that this window's
    // format adds at its end. The fourth tab lifts the test on Activo but keeps the one on
    // Flag_Deb_Auto, so means without automatic debit stay out of every tab.
    reference::SelectBrowseDesc d = cards(
        "Valores_Tarjetas_Debitos:Elegir", kDebitsWindow,
        {"TAR:ID_TARJETA", "TAR:DESCRIPCION", "TAR:OBSERVACION", "TAR:COMERCIO_NRO", "TAR:TIPO", "TAR:FLAG_DEB_AUTO"},
        {kDebits, kDebits, kDebits, "((Tar:Tipo = 'C' OR Tar:Tipo = 'D' OR Tar:Tipo = 'B') And Tar:Flag_Deb_Auto = 1)"}, true);
    // Set afterwards because cards() has no parameter for further tables.
    d.uses = {&XRESPUESTA};
    return d;
});

// The audit id of the window goes to the trace as it closes.
class DebitsPicker final : public reference::SelectBrowse {
public:
    using SelectBrowse::SelectBrowse;

protected:
    void BeforeKill() override {
        // The base class does its own work first; the trace is written after it.
        SelectBrowse::BeforeKill();
        Dbg_Traza("Loc:Id_Audit:" + audit_id());
    }
};

// ---- Finance companies and coupon types: every row of their kinds, active or not ----

const rt::Lazy<rt::WindowDecl> kFinancierasWindow([] {
    return cards_window("VALORES_FINANCIERAS$ELEGIR", "Tabla de Financieras",
                        "40C(2)|M~Cód.~C(0)@s10@150L(2)|M~Descripción~C(0)@s50@120L(2)|M~Observación~C(0)@s50@"
                        "20C(2)|M~Tipo~C(0)@s1@",
                        card_tabs(false, "Búsqueda Rápida :", "Búsqueda Rápida"));
});
const rt::Lazy<reference::SelectBrowseDesc> kFinancieras([] {
    // No merchant column, in step with the four-column format above. The three tabs share the test
    // on type F, and the last filter is empty because there is no fourth tab.
    return cards("Valores_Financieras:Elegir", kFinancierasWindow,
                 {"TAR:ID_TARJETA", "TAR:DESCRIPCION", "TAR:OBSERVACION", "TAR:TIPO"},
                 {"(Tar:Tipo = 'F')", "(Tar:Tipo = 'F')", "(Tar:Tipo = 'F')", {}}, false);
});

const rt::Lazy<rt::WindowDecl> kCuponesWindow([] {
    return cards_window("VALORES_CUP_DESCUENTOS$ELEGIR", "Tipos de Cupones de Descuentos", kCardsFormat, card_tabs(false));
});
const rt::Lazy<reference::SelectBrowseDesc> kCupones([] {
    // Types I, R and P on all three tabs, without a test on Activo. The list uses the common
    // format, and so the common columns.
    return cards("Valores_Cup_Descuentos:elegir", kCuponesWindow, kCardColumns,
                 {"(Tar:Tipo = 'I' OR Tar:Tipo = 'R' OR Tar:Tipo = 'P')", "(Tar:Tipo = 'I' OR Tar:Tipo = 'R' OR Tar:Tipo = 'P' )",
                  "(Tar:Tipo = 'I' OR Tar:Tipo = 'R' OR Tar:Tipo = 'P' )", {}},
                 false);
});

// ---- Cards of a caller's list ----

const rt::Lazy<rt::WindowDecl> kConFiltroWindow([] {
    // Here the merchant comes before the observation, so kConFiltro spells out its columns in that
    // order in place of kCardColumns.
    return cards_window("VALORES_TARJETAS_CRED$ELEGIRCONFILTRO", "Tarjetas Crédito / Débito",
                        "40C(2)|M~Cód.~C(0)@s10@150L(2)|M~Descripción~C(0)@s50@100L(2)|M~Comercio~C(0)@s50@"
                        "120L(2)|M~Observación~C(0)@s50@20C(2)|M~Tipo~C(0)@s1@",
                        card_tabs(true));
});

// The listed codes as "+ A.Id_Tarjeta IN (?, …)", before every row read; a list that cannot be
// read, or names no code, offers nothing.
reference::SqlCondition listed_cards(reference::SelectBrowse& browse) {
    // Argument 0 is the text that Valores_Tarjetas_Cred_ElegirconFiltro passed to the run. It is
    // parsed again at each call.
    const std::optional<std::vector<std::string>> codes =
        treasury::in_list_codes(reference::FilteredSelectBrowse::of(browse).argument(0).text());
    // An empty list has to stop here, since IN () with nothing inside is not valid standard SQL.
    // Only the unreadable list leaves a trace; an empty one is quiet.
    if (!codes || codes->empty()) {
        if (!codes) Dbg_Traza("Valores_Tarjetas_Cred:ElegirconFiltro: la lista de tarjetas no se puede leer.");
        // 1 = 0 is true for no row, so the window opens with an empty list.
        return {"+ 1 = 0", {}};
    }
    reference::SqlCondition c{"+ A.Id_Tarjeta IN (", {}};
    for (const std::string& code : *codes) {
        // The parameters collected so far decide the separator, so the text has to grow before the
        // code is added. Three codes give "+ A.Id_Tarjeta IN (?, ?, ?)" with three parameters, in
        // the order of the list.
        c.text += c.params.empty() ? "?" : ", ?";
        c.params.emplace_back(code);
    }
    c.text += ")";
    return c;
}

const rt::Lazy<reference::FilteredSelectBrowseDesc> kConFiltro([] {
    // The tab filters test only Activo, and the fourth tab has none, so it also shows inactive
    // cards. The types are not restricted here: which cards may appear is up to the caller's list.
    reference::FilteredSelectBrowseDesc d{
        .browse = cards("Valores_Tarjetas_Cred:ElegirconFiltro", kConFiltroWindow,
                        {"TAR:ID_TARJETA", "TAR:DESCRIPCION", "TAR:COMERCIO_NRO", "TAR:OBSERVACION", "TAR:TIPO"},
                        {"(Tar:Activo = 1)", "(Tar:Activo = 1)", "(Tar:Activo = 1)", {}}, true),
    };
    // The condition belongs to the browse and not to a tab, so the caller's list also holds on the
    // tab without a filter.
    d.browse.sql_filter = {reference::SqlFilter::Next, listed_cards};
    return d;
});

// ---- Card brands ----

const rt::Lazy<rt::WindowDecl> kMarcasWindow([] {
    return pickers::quick_window({
        .label = "VALORES_TARJETAS_MARCAS$ELEGIR",
        .title = "Elegir una Marca Agrupadora",
        .format = "50L(2)|M~Código~C(0)@s15@200L(2)|M~Descripción~C(0)@s100@120L(2)|M~Descripción Corta~C(0)@s50@",
        .tabs = {
            on("Por Descripción").entry("VTMA:DESCRIPCION", "@s100"),
            on("(+)").entry("VTMA:DESCRIPCION", "@s100"),
            on("Por Código").entry("VTMA:ID_TAR_MARCA", "@s15"),
        },
    });
});
// Works on the brand table with its own keys, so it does not go through cards(), which is tied to
// VALORES_TARJETAS_CRED. The description searches ignore case, and the code tab uses an entry
// locator.
const rt::Lazy<reference::SelectBrowseDesc> kMarcas([] { return reference::SelectBrowseDesc{
    .procedure = "Valores_Tarjetas_Marcas:Elegir",
    .window = &kMarcasWindow,
    .table = &VALORES_TARJETAS_MARCAS,
    .columns = {"VTMA:ID_TAR_MARCA", "VTMA:DESCRIPCION", "VTMA:DESCRIP_CORTA"},
    .tabs = {
        tab("Por Descripción").key(VTMA_PORDESCRIP).filter_locator("VTMA:DESCRIPCION").ignore_case(),
        tab("(+)").key(VTMA_PORDESCRIP).filter_locator("VTMA:DESCRIPCION").ignore_case().contains(),
        tab("Por Código").key(VTMA_PORID).entry_locator("VTMA:ID_TAR_MARCA"),
    },
    .remember_tab = true,
}; });

// ---- Cards marked in tag set 210: in memory, and its twin in the tag table ----

const rt::Lazy<rt::WindowDecl> kCardTagsWindow([] { return pickers::quick_window({
    .label = "VALORES_TARJETAS_CRED$ELEGIRCONTAG",
    .title = "Marcar las Tarjetas Crédito / Débito",
    .format = "17C(2)|_MI@s10@36C(2)|_M~Cód.~C(0)@s10@150L(2)|_M~Descripción~C(0)@s50@80L(2)|_M~Observación~C(0)@s50@"
              "100L(2)|_M~Comercio~C(0)@s50@",
    .select_text = {},
    .tabs = {
        on("&1) Por Descripción").entry("TAR:DESCRIPCION", "@s50"),
        on("&2) (+)").entry("TAR:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("TAR:ID_TARJETA", "@s10", "Nro Tarjeta"),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?FlipOne", "&Invertir", "Flip the tag on this item"),
        pickers::tag_button("?PrevTag", "&Anterior", "Go to previous tagged item"),
        pickers::tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "Desmarcar T&odos", "Untag all items"),
        pickers::tag_button("?FlipAll", "In&vertir Todos", "Flip the tags on all items"),
        pickers::tag_button("?NextTag", "&Próximo", "Go to next tagged item"),
    },
    .before_select = {rt::button("?Continuar", "Continuar").with_icon("aceptar.ico")},
}); });

// The first tab lists active cards of the three kinds, the others credit cards only, active or
// not; the searches keep case.
const rt::Lazy<reference::TagBrowseDesc> kCardTags([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Valores_Tarjetas_Cred:ElegirConTag",
        .window = &kCardTagsWindow,
        .table = &VALORES_TARJETAS_CRED,
        .columns = {"TAR:ID_TARJETA", "TAR:DESCRIPCION", "TAR:OBSERVACION", "TAR:COMERCIO_NRO"},
        .hot_fields = {"TAR:TIPO", "TAR:ACTIVO"},
        .tabs = {
            tab("&1) Por Descripción").key(TAR_PORDESCRIP).filter_locator("TAR:DESCRIPCION")
                .filter("((Tar:Tipo = 'C' OR Tar:Tipo = 'D' OR Tar:Tipo = 'B') And Tar:Activo = 1)"),
            tab("&2) (+)").key(TAR_PORDESCRIP).filter_locator("TAR:DESCRIPCION").contains().filter("(Tar:Tipo = 'C')"),
            tab("&3) Por Código").key(TAR_PORID).entry_locator("TAR:ID_TARJETA").filter("(Tar:Tipo = 'C')"),
        },
        .select = {},
        .remember_tab = true,
    },
    .store = datos::TagStore::Posm,
    .set = 210,
    .key = "TAR:ID_TARJETA",
    .none_further = "No hay mas registros marcados!",
    .needs_mark = "Debe macar algún registro.",
}; });

// Derived from kCardTags under its own procedure name, so tabs, filters and columns are written
// once, and a change to them there has to suit both pickers.
const rt::Lazy<reference::TagBrowseDesc> kCardTagsInTable(
    [] { return reference::table_twin(kCardTags, "Valores_Tarjetas_Cred:ElegirConTagFile"); });

}  // namespace

void Valores_Tarjetas_Cred_elegir() { reference::run_select_browse(kCards); }
// Run with its own class, whose BeforeKill writes the trace; run_select_browse is not given that
// class and would leave the trace out.
void Valores_Tarjetas_Debitos_Elegir() { core::run_window_procedure<DebitsPicker>(kDebitsDesc); }
void Valores_Financieras_Elegir() { reference::run_select_browse(kFinancieras); }
void Valores_Cup_Descuentos_elegir() { reference::run_select_browse(kCupones); }
// The codes are copied into a string for the run's argument list, where listed_cards finds them as
// argument 0.
void Valores_Tarjetas_Cred_ElegirconFiltro(std::string_view codes) {
    reference::run_filtered_select_browse(kConFiltro, {rt::Value(std::string(codes))});
}
void Valores_Tarjetas_Marcas_Elegir() { reference::run_select_browse(kMarcas); }
void Valores_Tarjetas_Cred_ElegirConTag() { reference::run_tag_browse(kCardTags); }
// Needs the table twin together with the tag-file run; the description in memory goes with
// run_tag_browse.
void Valores_Tarjetas_Cred_ElegirConTagFile() { reference::run_tag_file_browse(kCardTagsInTable); }
