/*
 * Lets the user mark several active bank accounts of one type in a browse window. The entry
 * function puts the wanted type in a per-thread variable and runs the window; a local of the
 * browse reads that variable, and the filter on the four tabs compares rows with it. The
 * working-unit rule from banks.cpp is the row check, and computed columns add the owner's name and
 * two ids. The account in BCTA's buffer is published both on a choice and on completion, so the
 * buffer has to hold the right row at those moments.
 */
#include "treasury/pickers/account_tags.h"

#include <string>

#include "outside/datos/field_use.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/treasury.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"
#include "reference/pickers/units.h"
#include "treasury/pickers/banks.h"

namespace {

using pickers::on;
using reference::tab;

// The account type the window was opened for, as the filter's LOC:TIPO reads it.
thread_local std::int16_t t_tipo = 0;

// The format has nine columns: the untitled first one, then the five of .columns and the three of
// .computed in kAccountTags, in that order (1 + 5 + 3). A column added here needs its field at the
// same place there.
const rt::Lazy<rt::WindowDecl> kAccountTagsWindow([] { return pickers::quick_window({
    .label = "BANCOS_CTAS_CLI$ELEGIRCONTAG",
    .title = "Elegir una Cuenta",
    .format = "13C(2)|_MI@s10@120L(2)|_M~Número~C(0)@s30@160L(2)|_M~Descripción~C(0)@s40@24L(2)|_M~Moneda~C(0)@s3@"
              "120L(2)|_M~Tipo Cuenta~C(0)@s100@40R(2)|_M~Cod.Cliente~C(0)@n-10@160L(2)|_M~Nombre~C(0)@s100@"
              "30R(2)|_M~Código~C(0)@n5@30R(2)|_M~Id Bco Cta Tipo~C(0)@n5@",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida :").entry("BCTA:DESCRIPCION", "@s40"),
        on("(+)").prompt("Búsqueda Rápida :").entry("BCTA:DESCRIPCION", "@s40"),
        on("Por Código").entry("BCTA:ID_CTA_BANCO", "@n5", "Nro Cuenta Banco"),
        on("Por Unid.Negocio").button("?SeleccionUnidNegocio", "Selección Unid.Negocio").shows("UN:DESCRIPCION", "@s50"),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?FlipOne", "&Invertir", "Flip the tag on this item"),
        pickers::tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "Desmarcar T&odos", "Untag all items"),
        pickers::tag_button("?FlipAll", "I&nvertir Todos", "Flip the tags on all items"),
    },
}); });

// Loc:Tipo is no table field but the user local declared in kAccountTags, filled from t_tipo.
// Opened for type 2, the list keeps active accounts whose Id_Bco_Cta_Tipo is 2.
constexpr std::string_view kOfTheType = "(BCTA:Id_Bco_Cta_Tipo = Loc:Tipo AND BCTA:ACTIVO = 1)";

// The owner's name (empty for the company's accounts and for a client that is not there).
rt::Value owner_name(reference::SelectBrowse&) {
    const std::int32_t owner = BCTA.ID_CLIENTE;
    // Ids below 1 have no row to look up, so the query is skipped for them.
    if (owner < 1) return rt::Value(std::string());
    // A query runs at every call for a client's account: owner 15 asks for the RAZON_SOCIAL of
    // client 15, with the id bound as a parameter.
    const db::Row row = db::thread_connection().first_row("SELECT RAZON_SOCIAL FROM Clientes WHERE ID_CLIENTE = ?",
                                                          {std::int64_t{owner}});
    // row[0] may be read only once the row is known to be there.
    return rt::Value(row.empty() ? std::string() : row[0].text());
}

// The hot fields carry what the filter, the row check and the computed columns read beyond the
// listed columns, such as BCTA:ACTIVO and BCTA:ID_UNID_NEGOCIO. The names for prev_tag and
// next_tag are blank, in line with the window, whose side buttons include neither.
const rt::Lazy<reference::TagBrowseDesc> kAccountTags([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Bancos_Ctas_CLI:ElegirConTag",
        .window = &kAccountTagsWindow,
        .table = &BANCOS_CTAS,
        .joins = {&BANCOS_CTAS_TIPO},
        .uses = {&Clientes, &EMPRESAS_UNID_NEGOCIOS, &BANCOS},
        .columns = {"BCTA:CUENTA_NRO", "BCTA:DESCRIPCION", "BCTA:ID_MONEDA", "BCT:DESCRIPCION", "BCTA:ID_CLIENTE"},
        .hot_fields = {"BCTA:ID_CTA_BANCO", "BCTA:ID_BCO_CTA_TIPO", "BCTA:ACTIVO", "BCTA:ID_UNID_NEGOCIO", "BCTA:ID_BANCO"},
        .tabs = {
            tab("Por Descripción").key(BCTA_PORDESCRIP).filter_locator("BCTA:DESCRIPCION").filter(kOfTheType),
            tab("(+)").key(BCTA_PORDESCRIP).filter_locator("BCTA:DESCRIPCION").contains().filter(kOfTheType),
            tab("Por Código").key(BCTA_PORID).entry_locator("BCTA:ID_CTA_BANCO").filter(kOfTheType),
            tab("Por Unid.Negocio").key(BCTA_PORUN).step_locator("BCTA:ID_CTA_BANCO").without_entry().filter(kOfTheType)
                .range("BCTA:ID_UNID_NEGOCIO", EMPRESAS_UNID_NEGOCIOS, "?SeleccionUnidNegocio", Emp_Unid_Negocios_Elegir),
        },
        .row_check = treasury::working_unit_rule("BCTA:ID_UNID_NEGOCIO"),
        .computed = {{"LOC:NOMBRE", owner_name},
                     {"LOC:ID_CTA_BANCO", [](reference::SelectBrowse&) { return rt::Value(static_cast<long long>(BCTA.ID_CTA_BANCO)); }},
                     {"LOC:ID_BCO_CTA_TIPO",
                      [](reference::SelectBrowse&) { return rt::Value(static_cast<long long>(BCTA.ID_BCO_CTA_TIPO)); }}},
        .on_choice = [](reference::SelectBrowse&) { treasury::publish_account(BCTA.ID_CTA_BANCO); },
        .user_locals = {{.name = "Loc:Tipo", .refresh = {}, .from = [] { return rt::Value(static_cast<long long>(t_tipo)); }}},
    },
    .store = datos::TagStore::Ptrm,
    .set = 702,
    .key = "BCTA:ID_CTA_BANCO",
    .buttons = {.prev_tag = {}, .next_tag = {}, .done = {}},
    .clear_question = "¿Desea limpiar la selección anterior?",
    .untag_all_walks_list = true,
}; });

// Completing the window publishes the account in the buffer, whatever the request.
class AccountTags final : public reference::TagBrowse {
public:
    using TagBrowse::TagBrowse;
    int TakeCompleted() override {
        // Publishing comes before the base call, so GLO:ID_CTA_BANCO already has the buffer's
        // account when the base class handles completion.
        treasury::publish_account(BCTA.ID_CTA_BANCO);
        return TagBrowse::TakeCompleted();
    }
};

}  // namespace

void Bancos_Ctas_CLI_ElegirConTag(std::int16_t tipo) {
    // Has to come before the run: the browse takes Loc:Tipo from here, and would otherwise filter
    // by the type of this thread's previous call, or by 0 on its first.
    t_tipo = tipo;
    core::run_window_procedure<AccountTags>(kAccountTags);
}
