/*
 * Runs the pickers of banks and of the company's own bank accounts, and defines two helpers that
 * account_tags.cpp uses as well. Each picker starts from a record of names, table and keys; one
 * function builds the window from it and another the browse description, so a table and its alias
 * differ in their records alone. While an account list is open, the row check leaves out accounts
 * of other business units, and AccountPicker handles the bank button and publishes the chosen id.
 * Window and browse must come from the same record, because their tabs and columns have to match.
 */
#include "treasury/pickers/banks.h"

#include <string>

#include "outside/datos/field_use.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/text.h"
#include "reference/pickers/quick_window.h"

namespace treasury {

// The rule captures the view and not a copy of the name, so the characters behind unit_field must
// live as long as the rule does. The check applies only while the clipped working unit is not
// empty.
reference::RowCheck working_unit_rule(std::string_view unit_field) {
    return {
        .applies = [](reference::SelectBrowse&) { return !rt::clip(std::string_view(GLO.ID_UNID_NEGOCIO.get())).empty(); },
        .verdict =
            [unit_field](reference::SelectBrowse& browse) {
                (void)browse;
                // The field is looked up by name at each row; a name that is not found reads as an
                // empty unit, which keeps the row.
                const datos::Field* f = datos::find_field(unit_field);
                const std::string row = f ? std::string(rt::clip(f->get().text())) : std::string();
                const std::string working(rt::clip(std::string_view(GLO.ID_UNID_NEGOCIO.get())));
                // With "02" as working unit, a row of "02" passes, a row of "03" is filtered and a
                // row with a blank unit passes. Both sides were clipped first, so padding does not
                // make equal units differ.
                return row.empty() || working.empty() || row == working ? datos::kRecordOK : datos::kRecordFiltered;
            },
        .fields = {unit_field},
    };
}

// Ids from -32768 to 32767 keep their value in the 16-bit global; callers hand over the 32-bit id
// and need no cast of their own.
void publish_account(std::int32_t id) { GLO.ID_CTA_BANCO = static_cast<std::int16_t>(id); }

}  // namespace treasury

namespace {

using pickers::field;
using pickers::on;
using reference::tab;

// ---- Banks: the table and its alias ----

struct Banks {
    const char* procedure;
    // Joined with a column name to form the field's full name: "BAN" and "ID_BANCO" stand for
    // BAN:ID_BANCO.
    const char* prefix;
    const char* label;
    // The table and its keys are held by reference and must belong together: BANCOS goes with the
    // BAN_ keys, BANCOS2 with the BAN2_ keys.
    const datos::TableDef& table;
    const datos::Key& by_id;
    const datos::Key& by_name;
};

rt::WindowDecl banks_window(const Banks& b) {
    return pickers::quick_window({
        .label = b.label,
        .title = "Elegir un Banco",
        .format = "40R(2)|M~Cód.~C(0)@n_8@200L(2)|M~Descripción~C(0)@s50@",
        .tabs = {
            on("Por Descripción").prompt("Búsqueda Rápida :").entry(field(b.prefix, "DESCRIPCION"), "@s50"),
            on("(+)").entry(field(b.prefix, "DESCRIPCION"), "@s50"),
            on("Por Código").prompt("Código:").entry(field(b.prefix, "ID_BANCO"), "@n_8", "Nro Banco"),
        },
    });
}

// The description keeps the addresses of the window and the table, so both must outlive it; the
// windows passed below are at namespace scope. The columns, id and then name, follow the order of
// the format in banks_window.
reference::SelectBrowseDesc banks(const Banks& b, const rt::WindowDecl& window) {
    const std::string_view id = field(b.prefix, "ID_BANCO"), name = field(b.prefix, "DESCRIPCION");
    return {
        .procedure = b.procedure,
        .window = &window,
        .table = &b.table,
        .columns = {id, name},
        .tabs = {
            tab("Por Descripción").key(b.by_name).filter_locator(name).ignore_case(),
            tab("(+)").key(b.by_name).filter_locator(name).ignore_case().contains(),
            tab("Por Código").key(b.by_id).entry_locator(id),
        },
        .remember_tab = true,
    };
}

const Banks kBanOf{"Bancos:Elegir", "BAN", "BANCOS$ELEGIR", BANCOS, BAN_PORID, BAN_PORDESCRIP};
const Banks kBan2Of{"Bancos2:Elegir", "BAN2", "BANCOS2$ELEGIR", BANCOS2, BAN2_PORID, BAN2_PORDESCRIP};
const rt::Lazy<rt::WindowDecl> kBanWindow([] { return banks_window(kBanOf); });
const rt::Lazy<rt::WindowDecl> kBan2Window([] { return banks_window(kBan2Of); });
const rt::Lazy<reference::SelectBrowseDesc> kBan([] { return banks(kBanOf, kBanWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kBan2([] { return banks(kBan2Of, kBan2Window); });

// ---- The company's bank accounts ----

// The id of the account in the buffer of the table with that prefix, into GLO:ID_CTA_BANCO.
void publish_chosen(std::string_view prefix) {
    // The prefix chooses between the table's buffer and its alias's. If the field is not found,
    // GLO:ID_CTA_BANCO keeps the value it had.
    if (const datos::Field* f = datos::find_field(field(prefix, "ID_CTA_BANCO")))
        treasury::publish_account(static_cast<std::int32_t>(f->get().integer()));
}

// One record feeds accounts_window, accounts and AccountPicker. The prefixes, tables, keys and the
// field names inside the filter text all have to speak of the same table or alias.
struct Accounts {
    const char* procedure;
    const char* label;
    const char* title;
    const char* account;   // prefixes of the account table and of its bank
    const char* bank;
    const datos::TableDef& table;
    const datos::TableDef& banks;
    const datos::Key& by_id;
    const datos::Key& by_name;
    const datos::Key& by_bank;
    const char* filter;
    // Must select in the table that `bank` names (Bancos_Elegir with BAN, Bancos2_Elegir with
    // BAN2), because the "Por Banco" tab shows the description from that buffer.
    void (*bank_picker)();
    bool filtered;         // Bancos_Ctas:ElegirConFiltro: code first, inactive accounts too
};

rt::WindowDecl accounts_window(const Accounts& a) {
    // The four columns common to the three pickers. The code goes before them when `filtered` is
    // set and after them otherwise, and accounts() places its id column by the same flag; if the
    // two disagreed, values would stand under the wrong headings.
    const std::string rest = "120L(2)|M~Número~C(0)@s30@160L(2)|M~Descripción~C(0)@s40@160L(2)|M~Banco~C(0)@s50@"
                             "24L(2)|M~Moneda~C(0)@s3@";
    const char* prompt = a.filtered ? "Búsqueda Rápida:" : "Búsqueda Rápida :";
    return pickers::quick_window({
        .label = a.label,
        .title = a.title,
        .format = a.filtered ? "40R(2)|M~Código~C(0)@n10@" + rest : rest + "30R(2)|M~Código~C(0)@n5@",
        .tabs = {
            on("Por Descripción").prompt(prompt).entry(field(a.account, "DESCRIPCION"), "@s40"),
            on("(+)").prompt(prompt).entry(field(a.account, "DESCRIPCION"), "@s40"),
            on("Por Banco")
                .button("?ElegirBanco", "Elegir Banco")
                .shows(field(a.bank, "DESCRIPCION"), "@s50"),
            on("Por Código").entry(field(a.account, "ID_CTA_BANCO"), a.filtered ? "@n10" : "@n5", "Nro Cuenta Banco"),
        },
    });
}

reference::SelectBrowseDesc accounts(const Accounts& a, const rt::WindowDecl& window) {
    const std::string_view id = field(a.account, "ID_CTA_BANCO"), name = field(a.account, "DESCRIPCION");
    // Built apart from the other tabs because its locator depends on the record: incremental for
    // the filtered picker, by entry for the other two. The filter is added when the tab goes into
    // the list.
    reference::TabDesc by_code = tab("Por Código").key(a.by_id);
    if (a.filtered) by_code.incremental_locator(id);
    else by_code.entry_locator(id);
    std::vector<std::string_view> columns{field(a.account, "CUENTA_NRO"), name, field(a.bank, "DESCRIPCION"),
                                          field(a.account, "ID_MONEDA")};
    if (a.filtered) columns.insert(columns.begin(), id);
    else columns.push_back(id);
    // Fields needed beside the visible columns: the client for the filter, the bank for the join
    // and the unit for the row check.
    std::vector<std::string_view> hot{field(a.account, "ID_CLIENTE"), field(a.account, "ID_BANCO"),
                                      field(a.account, "ID_UNID_NEGOCIO")};
    // Only the filters of the unfiltered pickers test ACTIVO, so the third picker does without the
    // field.
    if (!a.filtered) hot.push_back(field(a.account, "ACTIVO"));
    // on_choice captures the record by reference, which holds because the three records are
    // constants at namespace scope; a record local to a function would be gone by the time a row
    // is chosen.
    return {
        .procedure = a.procedure,
        .window = &window,
        .table = &a.table,
        .joins = {&a.banks},
        .columns = std::move(columns),
        .hot_fields = std::move(hot),
        .tabs = {
            tab("Por Descripción").key(a.by_name).filter_locator(name).filter(a.filter),
            tab("(+)").key(a.by_name).filter_locator(name).contains().filter(a.filter),
            tab("Por Banco").key(a.by_bank).without_entry().filter(a.filter),
            by_code.filter(a.filter),
        },
        .row_check = treasury::working_unit_rule(field(a.account, "ID_UNID_NEGOCIO")),
        .on_choice = [&a](reference::SelectBrowse&) { publish_chosen(a.account); },
    };
}

const Accounts kCtasOf{"Bancos_Ctas:Elegir", "BANCOS_CTAS$ELEGIR", "Elegir una Cuentas Bancarias", "BCTA", "BAN",
                       BANCOS_CTAS, BANCOS, BCTA_PORID, BCTA_PORDESCRIP, BCTA_PORBANCO_ID,
                       "((BCTA:Id_Cta_Banco <> 0) and BCTA:ID_CLIENTE < 1 AND BCTA:ACTIVO = 1)", Bancos_Elegir, false};
const Accounts kCtas2Of{"Bancos_Ctas2:Elegir", "BANCOS_CTAS2$ELEGIR", "Elegir una Cuentas Bancarias", "BCTA2", "BAN2",
                        BANCOS_CTAS2, BANCOS2, BCTA2_PORID, BCTA2_PORDESCRIP, BCTA2_PORBANCO_ID,
                        "((BCTA2:Id_Cta_Banco <> 0) and BCTA2:ID_CLIENTE < 1 AND BCTA2:ACTIVO = 1)", Bancos2_Elegir, false};
const Accounts kCtasFiltroOf{"Bancos_Ctas:ElegirConFiltro", "BANCOS_CTAS$ELEGIRCONFILTRO", "Elegir un Cuenta Bancaria",
                             "BCTA", "BAN", BANCOS_CTAS, BANCOS, BCTA_PORID, BCTA_PORDESCRIP, BCTA_PORBANCO_ID,
                             "((BCTA:Id_Cta_Banco <> 0) and BCTA:ID_CLIENTE < 1)", Bancos_Elegir, true};

// "Elegir Banco" shows the chosen bank's name (the list keeps its order by bank, unrestricted),
// and completing the window publishes the account in the buffer.
class AccountPicker final : public reference::SelectBrowse {
public:
    // `desc` and `of` must come from the same record: the class reads the prefix, the bank picker
    // and the flag from `of`, while the list itself runs on `desc`.
    AccountPicker(const reference::SelectBrowseDesc& desc, const Accounts& of) : SelectBrowse(desc), of_(of) {}

    int TakeAccepted() override {
        // The base class handles the event first, and its result is what is returned, whether or
        // not the bank button was pressed.
        const int rc = SelectBrowse::TakeAccepted();
        // find() is dereferenced without a test, which relies on the window having ?ElegirBanco;
        // accounts_window declares it for all three pickers. A field() of 0 means no control and
        // is ruled out first.
        if (field() != 0 && field() == procedure_window().find("?ElegirBanco")->number) {
            Update();
            // The bank picker is opened with a request to select, so the request has to be set
            // before the call. Reset follows it, once the bank buffer may hold another row.
            GlobalRequest = SelectRecord;
            of_.bank_picker();
            Reset(false);
        }
        return rc;
    }

    int TakeCompleted() override {
        // The two plain pickers publish on every completion; Bancos_Ctas:ElegirConFiltro does so
        // only when it was opened to select, so opened for another request it leaves the global
        // alone at this point.
        if (!of_.filtered || Request == SelectRecord)
            publish_chosen(of_.account);
        return SelectBrowse::TakeCompleted();
    }

private:
    const Accounts& of_;
};

const rt::Lazy<rt::WindowDecl> kCtasWindow([] { return accounts_window(kCtasOf); });
const rt::Lazy<rt::WindowDecl> kCtas2Window([] { return accounts_window(kCtas2Of); });
const rt::Lazy<rt::WindowDecl> kCtasFiltroWindow([] { return accounts_window(kCtasFiltroOf); });
const rt::Lazy<reference::SelectBrowseDesc> kCtas([] { return accounts(kCtasOf, kCtasWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kCtas2([] { return accounts(kCtas2Of, kCtas2Window); });
const rt::Lazy<reference::SelectBrowseDesc> kCtasFiltro([] { return accounts(kCtasFiltroOf, kCtasFiltroWindow); });

}  // namespace

void Bancos_Elegir() { reference::run_select_browse(kBan); }
void Bancos2_Elegir() { reference::run_select_browse(kBan2); }
// The second argument reaches the AccountPicker constructor and has to be the record that the
// description was built from.
void Bancos_Ctas_Elegir() { core::run_window_procedure<AccountPicker>(kCtas, kCtasOf); }
void Bancos_Ctas2_Elegir() { core::run_window_procedure<AccountPicker>(kCtas2, kCtas2Of); }
void Bancos_Ctas_ElegirConFiltro() { core::run_window_procedure<AccountPicker>(kCtasFiltro, kCtasFiltroOf); }
