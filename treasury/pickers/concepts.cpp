/*
 * Defines three list windows over the concepts table: one picks a concept, one does the same on
 * the alias CONCEPTOS2, and one marks several concepts in a tag set. The first two publish the
 * chosen id through treasury::publish_account; the third leaves its answer as marks. Its "Por
 * Padre" tab calls the alias picker and lists the children of the parent left in the CON2 buffer.
 * Ledger account and parent name are not stored in the concept's row, so ledger_account and
 * parent_name compute them from the ids it holds.
 */
#include "treasury/pickers/concepts.h"

#include <string>

#include "outside/datos/tables/treasury.h"
#include "outside/db/connection.h"
#include "outside/ledrano/accounts.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/text.h"
#include "reference/families/select_browse.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"
#include "treasury/pickers/banks.h"

namespace {

using pickers::on;
using reference::tab;

// Tabs pair by position with those of kConceptos. The format has three table fields followed by
// the computed ledger account, so a new field column belongs before "Cuenta Contable".
const rt::Lazy<rt::WindowDecl> kConceptosWindow([] { return pickers::quick_window({
    .label = "CONCEPTOS$ELEGIR",
    .title = "Elegir un Concepto",
    .format = "26R(2)|M~Código~C(0)@n5@121L(2)|M~Descripción~C(0)@s25@41R(2)|M~Alias Cta Cont~C(0)@n_8@"
              "200L(2)|M~Cuenta Contable~C(0)@s80@",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Decripción").prompt("Búsqueda Rápida :").entry("CON:DESCRIPCION", "@s25"),
        on("(+)").prompt("Búsqueda Rápida :").entry("CON:DESCRIPCION", "@s25"),
        on("Por Código").entry("CON:ID_CONCEPTO", "@n5"),
        on("(+) Incluye Inactivos").entry("CON:DESCRIPCION", "@s25"),
    },
}); });

// The concept keeps its ledger account's alias; the column names the account it stands for today
// (empty when none does).
rt::Value ledger_account(reference::SelectBrowse&) {
    const std::int32_t alias = CON.ID_CTA_CONTABLE;
    // Alias 0 means no account and skips the search. Otherwise the alias goes in as text together
    // with today's date, and a result of 0 gives an empty cell.
    if (alias == 0 || CTACONT_BUSCARID(std::to_string(alias), rt::today()) == 0) return rt::Value(std::string());
    // The search leaves the account it found in the CTACONT buffer, so filling the list also
    // changes that record; code that needs its own CTACONT record must read it again afterwards.
    return rt::Value(std::string(rt::clip(std::string_view(CTACONT.DESCRIPCION))));
}

// "(+) Incluye Inactivos" is the one tab without a filter, so an inactive concept can be chosen
// there. ACTIVO is a hot field because the other three filters test it and no column shows it.
const rt::Lazy<reference::SelectBrowseDesc> kConceptos([] { return reference::SelectBrowseDesc{
    .procedure = "Conceptos:Elegir",
    .window = &kConceptosWindow,
    .table = &CONCEPTOS,
    .uses = {&PLAN_CTAS_CUENTAS_CONTABLES},
    .columns = {"CON:ID_CONCEPTO", "CON:DESCRIPCION", "CON:ID_CTA_CONTABLE"},
    .hot_fields = {"CON:ACTIVO"},
    .tabs = {
        tab("Por Decripción").key(CON_PORDESCRIPCION).filter_locator("CON:DESCRIPCION").ignore_case().filter("(CON:Activo = 1)"),
        tab("(+)").key(CON_PORDESCRIPCION).filter_locator("CON:DESCRIPCION").ignore_case().contains().filter("(CON:Activo = 1)"),
        tab("Por Código").key(CON_PORID).entry_locator("CON:ID_CONCEPTO").filter("(CON:Activo = 1)"),
        tab("(+) Incluye Inactivos").key(CON_PORDESCRIPCION).filter_locator("CON:DESCRIPCION").ignore_case().contains(),
    },
    .close = "?Cancelar",
    .remember_tab = true,
    .computed = {{"LOC:CTA_CONTABLE", ledger_account}},
    .on_choice = [](reference::SelectBrowse&) { treasury::publish_account(CON.ID_CONCEPTO); },
}; });

const rt::Lazy<rt::WindowDecl> kConceptos2Window([] { return pickers::quick_window({
    .label = "CONCEPTOS2$ELEGIR",
    .title = "Elegir un Concepto",
    .format = "41L(2)|M~Cod.~C(0)@n14@100L(2)|M~Descripción~C(0)@s25@",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Decripción").prompt("Búsqueda Rápida :").entry("CON2:DESCRIPCION", "@s25"),
        on("(+)").prompt("Búsqueda Rápida :").entry("CON2:DESCRIPCION", "@s25"),
        on("Por Código").entry("CON2:ID_CONCEPTO", "@n14"),
    },
}); });

// Keeps out the record with id 0, because ID_CONCEPTO_PADRE uses 0 for a concept without a parent,
// as parent_name does below.
constexpr std::string_view kNotZero = "(CON2:Id_Concepto <> 0)";

// Uses the alias throughout, so it can open over a list of CONCEPTOS without moving the CON
// record. Its tabs do not test an active flag, so inactive concepts can be chosen as well.
const rt::Lazy<reference::SelectBrowseDesc> kConceptos2([] { return reference::SelectBrowseDesc{
    .procedure = "Conceptos2:Elegir",
    .window = &kConceptos2Window,
    .table = &CONCEPTOS2,
    .columns = {"CON2:ID_CONCEPTO", "CON2:DESCRIPCION"},
    .tabs = {
        tab("Por Decripción").key(CON2_PORDESCRIPCION).filter_locator("CON2:DESCRIPCION").ignore_case().filter(kNotZero),
        tab("(+)").key(CON2_PORDESCRIPCION).filter_locator("CON2:DESCRIPCION").ignore_case().contains().filter(kNotZero),
        tab("Por Código").key(CON2_PORID).entry_locator("CON2:ID_CONCEPTO").filter(kNotZero),
    },
    .close = "?Cancelar",
    .remember_tab = true,
    .on_choice = [](reference::SelectBrowse&) { treasury::publish_account(CON2.ID_CONCEPTO); },
}; });

// ---- Concepts marked in tag set 130 ----

const rt::Lazy<rt::WindowDecl> kConceptTagsWindow([] { return pickers::quick_window({
    .label = "CONCEPTOS$ELEGIRCONTAG",
    .title = "Marcar los Conceptos",
    .format = "13R(2)|_MI@s10@26R(2)|_M~Código~C(0)@n5@93L(2)|_M~Descripción~C(0)@s25@87L(2)|_M~Cuenta Contable~C(0)@s80@"
              "34L(2)|_M~Cod.~C(0)@n14B@100L(2)|_M~Descripcion~C(0)@s25@",
    .select_text = {},
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Decripción").prompt("Búsqueda Rápida :").entry("CON:DESCRIPCION", "@s25"),
        on("(+)").prompt("Búsqueda Rápida :").entry("CON:DESCRIPCION", "@s25"),
        on("Por Código").entry("CON:ID_CONCEPTO", "@n5"),
        on("Por Padre").button("?ElegirPadre", "Elegir Padre").shows("CON2:DESCRIPCION", "@s25"),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "D&esmarcar Todos", "Untag all items"),
    },
    .before_select = {rt::button("?Continuar", "C&ontirnuar").with_icon("aceptar.ico")},
}); });

// The parent's description, read on its own so that the parent buffer keeps the chosen parent
// that "Por Padre" ranges on.
rt::Value parent_name(reference::SelectBrowse&) {
    // A concept without a parent gets an empty name at no cost, as no query is sent.
    const std::int32_t parent = CON.ID_CONCEPTO_PADRE;
    if (parent == 0) return rt::Value(std::string());
    // Runs once for each computed row that has a parent, with the id bound. Fetching through CON2
    // instead would replace the chosen parent, and "Por Padre" would range on the wrong one.
    const db::Row row = db::thread_connection().first_row("SELECT DESCRIPCION FROM CONCEPTOS WHERE ID_CONCEPTO = ?",
                                                          {std::int64_t{parent}});
    // A parent id that matches no row gives an empty name, not an error.
    return rt::Value(row.empty() ? std::string() : row[0].text());
}

// The format's six columns are the mark, the two table fields and the three computed values in the
// order of .computed; reordering those would put them under the wrong headings. Parent id 0 shows
// as blank because of the B in @n14B. No tab filters on the active flag, so inactive concepts can
// be marked too. "Por Padre" has no entry field: its range comes from the record ?ElegirPadre
// leaves in CONCEPTOS2. The empty button names stand for tag actions this window does not offer.
const rt::Lazy<reference::TagBrowseDesc> kConceptTags([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Conceptos:ElegirConTag",
        .window = &kConceptTagsWindow,
        .table = &CONCEPTOS,
        .uses = {&CONCEPTOS2, &PLAN_CTAS_CUENTAS_CONTABLES},
        .columns = {"CON:ID_CONCEPTO", "CON:DESCRIPCION"},
        .hot_fields = {"CON:ID_CONCEPTO_PADRE", "CON:ID_CTA_CONTABLE"},
        .tabs = {
            tab("Por Decripción").key(CON_PORDESCRIPCION).filter_locator("CON:DESCRIPCION").ignore_case(),
            tab("(+)").key(CON_PORDESCRIPCION).filter_locator("CON:DESCRIPCION").ignore_case().contains(),
            tab("Por Código").key(CON_PORID).entry_locator("CON:ID_CONCEPTO"),
            tab("Por Padre").key(CON_PORPADDES).step_locator("CON:DESCRIPCION").without_entry()
                .range("CON:ID_CONCEPTO_PADRE", CONCEPTOS2, "?ElegirPadre", Conceptos2_Elegir),
        },
        .select = {},
        .close = "?Cancelar",
        .remember_tab = true,
        .computed = {{"LOC:CTA_CONTABLE", ledger_account},
                     {"LOC:ID_PADRE", [](reference::SelectBrowse&) { return rt::Value(static_cast<long long>(CON.ID_CONCEPTO_PADRE)); }},
                     {"LOC:PADRE", parent_name}},
    },
    .store = datos::TagStore::Ptrm,
    .set = 130,
    .key = "CON:ID_CONCEPTO",
    .buttons = {.flip_one = {}, .prev_tag = {}, .flip_all = {}, .next_tag = {}},
    .clear_question = "Limpiar Selección Anterior?",
    .untag_all_walks_list = true,
}; });

}  // namespace

void Conceptos_Elegir() { reference::run_select_browse(kConceptos); }
// Also runs from inside the marking window, as the action of ?ElegirPadre, so it must go on
// leaving the chosen record in the CON2 buffer. It publishes the parent's id there too.
void Conceptos2_Elegir() { reference::run_select_browse(kConceptos2); }
// Publishes no id: callers find the result in tag set 130, keyed by concept id, and must read it
// from the same tag store.
void Conceptos_ElegirConTag() { reference::run_tag_browse(kConceptTags); }
