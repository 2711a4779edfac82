/*
 * Lists active clients in a window of six search tabs, under an SQL condition handed over by the
 * caller. Clientes_ElegirConFiltro passes the condition as argument 0 of the procedure; whenever
 * the view opens, the sql_filter in kConFiltro reads it back and has filtered_picker_condition
 * wrap it in parentheses and join it to the business-unit restriction. A condition that fails the
 * token check is reported and replaced by one that matches no client. FilteredClientPicker adds
 * only the F10 key and leaves the browsing to its base.
 */
#include "client_selection/pickers/filtered_picker.h"

#include <string>

#include "client_selection/restriction.h"
#include "clients/pickers/reference_pickers.h"
#include "outside/datos/tables/clients.h"
#include "outside/db/translator_tokens.h"
#include "outside/runtime/message.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// Written in the browse's field names, unlike the caller's SQL, which names the clients table A.
constexpr std::string_view kActive = "(CLI:Activo = 1)";

// The seven columns of the format follow the order of .columns in kConFiltro, and the six captions
// repeat those of its .tabs, so a change on one side needs the same change on the other.
const rt::Lazy<rt::WindowDecl> kWindow([] { return pickers::quick_window({
    .label = "CLIENTES$ELEGIRCONFILTRO",
    .title = "Elegir un Cliente",
    .format = "23R(2)|_M~Código~C(0)@n10@90L(2)|_M~Razón Social~S(400)@s100@56L(2)|_M~Código Anterior~@s14@"
              "50R(2)|_M~Cuit~C(0)@P##-########-#P@15C(2)|_M~Iva~C(0)@s3@54L(2)|_M~Dirección~@s100@"
              "45L(2)|_M~Teléfono~@s255@",
    .select_text = "&Elegir",
    .tabs = {
        on("Por Razón Social").prompt("Búsqueda Rápida:").entry("CLI:RAZON_SOCIAL", "@s100"),
        on("(+)").prompt("Búsqueda Rápida:").entry("CLI:RAZON_SOCIAL", "@s100"),
        on("Por Código").entry("CLI:ID_CLIENTE", "@n10"),
        on("Por Estado").button("?ElegirEstados", "Elegir Estados").shows("CLIEST:DESCRIPCION", "@s35"),
        on("Por Fecha Alta"),
        on("Por Código Anterior").entry("CLI:ID_CLIENTE_EXTERNO", "@s14"),
    },
}); });

// F10 chooses, as the "&Elegir" button does.
class FilteredClientPicker : public reference::FilteredSelectBrowse {
public:
    using FilteredSelectBrowse::FilteredSelectBrowse;

protected:
    int OwnInit() override {
        const int rc = FilteredSelectBrowse::OwnInit();
        // The key is registered only once the base has reported a good start; any other level goes
        // straight back.
        if (rc == classlib::kLevelBenign) procedure_window().alert(rt::F10Key);
        return rc;
    }
    int TakeWindowEvent() override {
        const rt::Event& e = event();
        if (e.event == rt::event::AlertKey && e.keycode == rt::F10Key) {
            // F10 becomes an Accepted event on the select button, so both ways of choosing run the
            // same code. Notify is returned even when no such button is found, so the base does
            // not see this key.
            if (const rt::Control* select = procedure_window().find(description().select))
                procedure_window().post(rt::event::Accepted, select->number);
            return classlib::kLevelNotify;
        }
        return FilteredSelectBrowse::TakeWindowEvent();
    }
};

const rt::Lazy<reference::FilteredSelectBrowseDesc> kConFiltro([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Clientes:ElegirConFiltro",
        .window = &kWindow,
        .table = &Clientes,
        .joins = {&CLIENTES_ESTADOS},
        .columns = {"CLI:ID_CLIENTE", "CLI:RAZON_SOCIAL", "CLI:ID_CLIENTE_EXTERNO", "CLI:CUIT", "CLI:ID_IVA",
                    "CLI:DIRECCION", "CLI:TELEFONO"},
        .hot_fields = {"CLI:ACTIVO", "CLI:ID_ESTADO_CLIENTE", "CLIEST:ID_ESTADO_CLIENTE"},
        .tabs = {
            tab("Por Razón Social").key(CLI_PORRAZON).incremental_locator("CLI:RAZON_SOCIAL").filter(kActive),
            tab("(+)").key(CLI_PORRAZON).filter_locator("CLI:RAZON_SOCIAL").contains().filter(kActive),
            tab("Por Código").key(CLI_PORID).incremental_locator("CLI:ID_CLIENTE").filter(kActive),
            tab("Por Estado")
                .key(CLI_PORESTADO_ID)
                .without_entry()
                .range("CLI:ID_ESTADO_CLIENTE", CLIENTES_ESTADOS, "?ElegirEstados", Clientes_Estados_Elegir)
                .filter(kActive),
            tab("Por Fecha Alta").key(CLI_PORFECHAALTA).without_entry().filter(kActive),
            tab("Por Código Anterior").key(CLI_PORIDEXT).filter_locator("CLI:ID_CLIENTE_EXTERNO").filter(kActive),
        },
        .remember_tab = true,
        // Rebuilt at every opening of the view: the unit globals may have changed, the caller's
        // condition has not.
        .sql_filter = {reference::SqlFilter::Open,
                       [](reference::SelectBrowse& browse) {
                           return client_selection::filtered_picker_condition(
                               reference::FilteredSelectBrowse::of(browse).argument(0).text());
                       }},
    },
}; });

// Why the caller's condition could reach past its parentheses: a parenthesis without its partner,
// an unterminated literal, a comment or a second statement. Empty when it cannot.
std::string escapes_parentheses(std::string_view condition) {
    try {
        // Working on tokens and not on characters lets a ";" or a ")" inside a quoted literal
        // pass, since it belongs to the literal.
        const db::sql::Tokens tokens = db::sql::tokenize(condition);
        for (const db::sql::Token& t : tokens) {
            // A line comment would swallow the closing parenthesis that filtered_picker_condition
            // appends.
            if (t.kind == db::sql::Tok::LineComment || t.kind == db::sql::Tok::BlockComment) return "tiene un comentario";
            if (db::sql::is_punct(t, ";")) return "tiene más de una sentencia";
        }
        // Called for its exception alone; the pairing is dropped. In "A.Activo = 1) OR (A.Activo =
        // 0" the counts match, yet the first ")" closes nothing.
        db::sql::partners(tokens);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

namespace client_selection {

reference::SqlCondition filtered_picker_condition(std::string_view caller) {
    reference::SqlCondition out = RestriccionClientes("A", Restriction::UnitOnly);
    std::string_view own = rt::trim_left(rt::clip(caller));
    // The "+" is a mark for the list and not SQL, so it comes off before the check and goes back
    // in front of the parentheses.
    const bool adds = !own.empty() && own.front() == '+';
    if (adds) own = rt::trim_left(own.substr(1));
    // An empty condition ends here as well as a lone "+". Without a restriction the result is
    // empty text.
    if (own.empty()) {
        // A lone "+" asks for nothing beyond the list's own conditions.
        if (!out.text.empty()) out.text = "+ " + out.text;
        return out;
    }
    if (const std::string why = escapes_parentheses(own); !why.empty()) {
        rt::message("La condición de la lista de clientes no es válida: " + why + ".|" + std::string(own), "Error",
                    rt::Icon::Stop, rt::kButtonOk);
        return {"1 = 0", {}};   // in place of every other condition: no client
    }
    // In parentheses, so that an OR of the caller's cannot reach past the restriction.
    reference::SqlCondition filter{std::string(adds ? "+ " : "") + "(" + std::string(own) + ")", {}};
    // Example: "+ A.Activo = 1 OR A.Activo = 0" has become "+ (A.Activo = 1 OR A.Activo = 0)" and
    // now gets the restriction's text and parameters.
    join_condition(filter, out);
    return filter;
}

}  // namespace client_selection

void Clientes_ElegirConFiltro(std::string_view condition) {
    core::run_window_procedure<FilteredClientPicker>(*kConFiltro, std::vector<rt::Value>{rt::Value(std::string(condition))});
}
