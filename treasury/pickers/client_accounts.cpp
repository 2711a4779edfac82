/*
 * Builds and runs six list windows over the bank-account tables from one shared description. A
 * ClientAccounts constant names the table, keys, prefix and column layout; accounts_window and
 * columns_of turn it into the window and its fields, and client_accounts joins these with row
 * filters and an SQL condition into a descriptor. The entry points at the end hand the descriptor,
 * the same constant and their arguments to run, which opens a ClientAccountPicker. The SQL
 * conditions read the arguments back by position: 0 is the client, 1 the account to leave out. The
 * chosen id is read from the table's buffer and published.
 */
#include "treasury/pickers/client_accounts.h"

#include <string>

#include "outside/datos/field_use.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/treasury.h"
#include "outside/runtime/date_time.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/pickers/quick_window.h"
#include "treasury/pickers/banks.h"

namespace {

using pickers::field;
using pickers::on;
using reference::tab;

// What sets the six apart.
struct ClientAccounts {
    const char* procedure;
    const char* label;
    // Passed to field() with a column name, so the alias pickers read BCTA2 or BCTA3 fields and
    // share the rest of the code. It must belong to `table`, or the id would be published from
    // another table's buffer.
    const char* prefix;        // of the accounts table
    const char* type_prefix;   // of its account-type table
    const datos::TableDef& table;
    const datos::TableDef& types;
    const datos::Key& by_id;
    const datos::Key& by_name;
    // Off for the savings picker, which is run without arguments; turning it on there would ask
    // for an argument 0 that was not passed.
    bool reads_client;         // the client argument is read into the Clientes buffer
    // Adds working_unit_rule on the account's ID_UNID_NEGOCIO as a row check. The constants below
    // set this flag and the one before it by position: `true, false` reads the client and applies
    // no unit rule.
    bool unit_rule;
    // Picks a case in both accounts_window and columns_of. The two switches must name the same
    // columns in the same order, since headings and values meet only by position.
    enum Columns { General, Loans, Deposits } columns = General;
};

// The account's owner or one of its holders is the client (bound); with `company`, an account of
// no client too. The holders are asked with EXISTS, so an account comes once however many of its
// holders are the client.
std::string belongs(bool company = false) {
    // Holds two placeholders, so the client is bound twice. The outer parentheses keep the OR
    // together: without them an appended " AND ..." would bind only to the last arm, and accounts
    // matched by the owner test would escape it.
    return std::string("(A.Id_Cliente = ? OR EXISTS (SELECT 1 FROM BANCOS_CTAS_TITULARES T WHERE T.Id_Cta_Banco = "
                       "A.Id_Cta_Banco AND T.Id_Cliente = ?)") +
           (company ? " OR A.Id_Cliente = 0)" : ")");
}

// The descriptors' lambdas receive the base SelectBrowse, so the arguments are reached through its
// FilteredSelectBrowse. `n` counts from 0 in the order given to run.
std::int64_t argument(reference::SelectBrowse& b, std::size_t n) {
    return reference::FilteredSelectBrowse::of(b).argument(n).integer();
}

// `extra` is either empty or starts with " AND". Placeholders inside it come after the two for the
// client, and the caller must append their values to params in that same order.
reference::SqlCondition of_client(reference::SelectBrowse& b, std::string extra, bool company = false) {
    const std::int64_t client = argument(b, 0);
    return {"+" + belongs(company) + extra, {client, client}};
}

// The tabs pair by position with those of client_accounts, so `savings` has to be true exactly
// when that function receives a by_number key; both then add "Nro.Cuenta" as the fourth tab.
rt::WindowDecl accounts_window(const ClientAccounts& a, bool savings) {
    const std::string p = a.prefix;
    std::string format;
    switch (a.columns) {
        case ClientAccounts::General:
            format = "120L(2)|M~Número~C(0)@s30@160L(2)|M~Descripción~C(0)@s40@24L(2)|M~Moneda~C(0)@s3@"
                     "120L(2)|M~Tipo Cuenta~C(0)@s100@30R(2)|M~Código~C(0)@n5@50R(2)|M~Id Cliente~C(0)@n-14@";
            break;
        case ClientAccounts::Loans:
            format = "34R(2)|M~Cod~C(0)@n-7@120L(2)|M~Número~C(0)@s30@160L(2)|M~Descripción~C(0)@s40@"
                     "40R(2)|M~Imposición~C(0)@d6@60R(2)|M~Monto~C(0)@n-14.2@20L(2)|M~Mon.~C(0)@s3@"
                     "30R(2)|M~Cod.Tipo~C(0)@n5@120L(2)|M~Tipo Cuenta~C(0)@s100@30R(2)|M~Código~C(0)@n5@"
                     "50R(2)|M~Id Cliente~C(0)@n-14@";
            break;
        case ClientAccounts::Deposits:
            format = "120L(2)|M~Número~C(0)@s30@160L(2)|M~Descripción~C(0)@s40@40R(2)|M~Imposición~C(0)@d6@"
                     "40R(2)|M~Vencimiento~C(0)@d6@20L(2)|M~Mon.~C(0)@s3@60R(2)|M~Monto~C(0)@n-14.2@"
                     "30R(2)|M~Cod.Tipo~C(0)@n5@120L(2)|M~Tipo Cuenta~C(0)@s100@30R(2)|M~Código~C(0)@n5@"
                     "50R(2)|M~Id Cliente~C(0)@n-14@";
            break;
    }
    std::vector<pickers::Tab> tabs{
        on("Por Descripción").prompt("Búsqueda Rápida :").entry(field(p, "DESCRIPCION"), "@s40"),
        on("(+)").prompt("Búsqueda Rápida :").entry(field(p, "DESCRIPCION"), "@s40"),
        on("Por Código").entry(field(p, "ID_CTA_BANCO"), "@n5", "Nro Cuenta Banco"),
    };
    if (savings) tabs.push_back(on("Nro.Cuenta").entry(field(p, "CUENTA_NRO"), "@s30", "Nro Cuenta"));
    return pickers::quick_window({
        .label = a.label,
        .title = "Elegir una Cuenta",
        .format = format,
        .tabs = std::move(tabs),
        .before_select = {rt::string_ctl("?CLI:RAZON_SOCIAL", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s100")
                              .with_tip("Nombre del Cliente").at(4, 188, 160, 10)},
    });
}

std::vector<std::string_view> columns_of(const ClientAccounts& a) {
    const std::string_view p = a.prefix;
    const std::string_view number = field(p, "CUENTA_NRO"), name = field(p, "DESCRIPCION"), money = field(p, "ID_MONEDA"),
                           type = field(a.type_prefix, "DESCRIPCION"), id = field(p, "ID_CTA_BANCO"),
                           client = field(p, "ID_CLIENTE"), since = field(p, "FECHA_DESDE_D"),
                           until = field(p, "FECHA_HASTA_D"), amount = field(p, "IMP_CAPITAL"),
                           type_id = field(p, "ID_BCO_CTA_TIPO");
    switch (a.columns) {
        // The id comes twice because the Loans format has "Cod" at the front and "Código" near the
        // end; dropping either would shift the values after it under the wrong headings.
        case ClientAccounts::Loans: return {id, number, name, since, amount, money, type_id, type, id, client};
        // Currency stands before the amount here, the reverse of Loans, to follow "Mon." and
        // "Monto" in the Deposits format.
        case ClientAccounts::Deposits: return {number, name, since, until, money, amount, type_id, type, id, client};
        default: return {number, name, money, type, id, client};
    }
}

// The descriptor keeps the address of `window`, so the window must outlive it; the callers pass
// static ones. `filters` goes by tab position, while `sql` serves the whole browse.
reference::FilteredSelectBrowseDesc client_accounts(const ClientAccounts& a, const rt::WindowDecl& window,
                                                    std::vector<std::string_view> filters, reference::SqlFilter sql,
                                                    const datos::Key* by_number = nullptr) {
    const std::string_view name = field(a.prefix, "DESCRIPCION");
    auto filtered = [&](reference::TabDesc t, std::size_t n) {
        // The last filter also serves the tabs beyond it: with one filter, tabs 0, 1 and 2 take
        // filters[0]; with the savings picker's four, tab 3 takes filters[3]. The list must not be
        // empty, because size() - 1 would wrap round and the index would fall outside it.
        const std::string_view f = filters[std::min(n, filters.size() - 1)];
        if (!f.empty()) t.filter(f);
        return t;
    };
    std::vector<reference::TabDesc> tabs{
        filtered(tab("Por Descripción").key(a.by_name).filter_locator(name), 0),
        filtered(tab("(+)").key(a.by_name).filter_locator(name).contains(), 1),
        filtered(tab("Por Código").key(a.by_id).entry_locator(field(a.prefix, "ID_CTA_BANCO")), 2),
    };
    if (by_number)
        tabs.push_back(filtered(tab("Nro.Cuenta").key(*by_number).entry_locator(field(a.prefix, "CUENTA_NRO")).ignore_case(), 3));
    // Needed with each row even where the layout does not show them: the filters test ACTIVO and
    // the account type, and the unit rule reads ID_UNID_NEGOCIO.
    std::vector<std::string_view> hot{field(a.prefix, "ACTIVO"), field(a.prefix, "ID_BCO_CTA_TIPO"),
                                      field(a.prefix, "ID_UNID_NEGOCIO"), field(a.prefix, "ID_CLIENTE"),
                                      field(a.prefix, "FECHA_HASTA_D")};
    reference::SelectBrowseDesc d{
        .procedure = a.procedure,
        .window = &window,
        .table = &a.table,
        .joins = {&a.types},
        .uses = {&BANCOS, &Clientes, &XRESPUESTA},
        .columns = columns_of(a),
        .hot_fields = std::move(hot),
        .tabs = std::move(tabs),
        .sql_filter = std::move(sql),
        .on_choice = [prefix = a.prefix](reference::SelectBrowse&) {
            // Looked up by name because the prefix decides which buffer holds the chosen row. If
            // no such field is found, nothing is published.
            if (const datos::Field* f = datos::find_field(field(prefix, "ID_CTA_BANCO")))
                treasury::publish_account(static_cast<std::int32_t>(f->get().integer()));
        },
    };
    if (a.unit_rule) d.row_check = treasury::working_unit_rule(field(a.prefix, "ID_UNID_NEGOCIO"));
    return {.browse = std::move(d)};
}

// The client named above the list, read as the window sets up its list; the choice is published
// again as the window completes.
class ClientAccountPicker final : public reference::FilteredSelectBrowse {
public:
    // Only a reference to `of` is kept, which suits the static constants below. It has to be the
    // constant `desc` was built from, since its prefix selects the buffer TakeCompleted reads.
    ClientAccountPicker(const reference::FilteredSelectBrowseDesc& desc, const ClientAccounts& of, std::vector<rt::Value> args)
        : FilteredSelectBrowse(desc, std::move(args)), of_(of) {}

    int TakeCompleted() override {
        if (const datos::Field* f = datos::find_field(pickers::field(of_.prefix, "ID_CTA_BANCO")))
            treasury::publish_account(static_cast<std::int32_t>(f->get().integer()));
        return FilteredSelectBrowse::TakeCompleted();
    }

protected:
    void ConfigureBrowse() override {
        if (of_.reads_client) {
            // Clearing first keeps an earlier client's name off the window when the argument is 0,
            // the case in which nothing is fetched.
            CLI.clear();
            if (const std::int64_t client = argument(0).integer(); client != 0) {
                // CLI_PORID searches by the id held in the buffer, so the id is set before the
                // fetch. The result is not tested: the list opens even if the client is not found.
                CLI.ID_CLIENTE = static_cast<std::int32_t>(client);
                Access_Clientes.TryFetch(CLI_PORID);
            }
            // Redraws the window so that ?CLI:RAZON_SOCIAL shows the name just read.
            procedure_window().display();
        }
        FilteredSelectBrowse::ConfigureBrowse();
    }

private:
    const ClientAccounts& of_;
};

// This picker and those for savings, loans and deposits share BANCOS_CTAS and its BCTA buffer, so
// a choice in one replaces the record left by another.
const ClientAccounts kCliOf{"Bancos_Ctas_CLI:Elegir", "BANCOS_CTAS_CLI$ELEGIR", "BCTA", "BCT", BANCOS_CTAS,
                            BANCOS_CTAS_TIPO, BCTA_PORID, BCTA_PORDESCRIP, true, false};
// Works on an alias with its own buffer, so a choice here leaves the BCTA record alone; a caller
// can hold one account in each.
const ClientAccounts kCli2Of{"Bancos_Ctas_CLI2:Elegir", "BANCOS_CTAS_CLI2$ELEGIR", "BCTA2", "BCT2", BANCOS_CTAS2,
                             BANCOS_CTAS_TIPO2, BCTA2_PORID, BCTA2_PORDESCRIP, true, true};
const ClientAccounts kCli3Of{"Bancos_Ctas_CLI3:Elegir", "BANCOS_CTAS_CLI3$ELEGIR", "BCTA3", "BCT3", BANCOS_CTAS3,
                             BANCOS_CTAS_TIPO3, BCTA3_PORID, BCTA3_PORDESCRIP, true, true};
const ClientAccounts kAhorroOf{"Bancos_Ctas_Ahorro:Elegir", "BANCOS_CTAS_AHORRO$ELEGIR", "BCTA", "BCT", BANCOS_CTAS,
                               BANCOS_CTAS_TIPO, BCTA_PORID, BCTA_PORDESCRIP, false, false};
const ClientAccounts kPrestamosOf{"PrestamosActivos_CLI:Elegir", "PRESTAMOSACTIVOS_CLI$ELEGIR", "BCTA", "BCT",
                                  BANCOS_CTAS, BANCOS_CTAS_TIPO, BCTA_PORID, BCTA_PORDESCRIP, true, true,
                                  ClientAccounts::Loans};
const ClientAccounts kPlazosOf{"PlazosFijosActivos_CLI:Elegir", "PLAZOSFIJOSACTIVOS_CLI$ELEGIR", "BCTA", "BCT",
                               BANCOS_CTAS, BANCOS_CTAS_TIPO, BCTA_PORID, BCTA_PORDESCRIP, true, true,
                               ClientAccounts::Deposits};

const rt::Lazy<rt::WindowDecl> kCliWindow([] { return accounts_window(kCliOf, false); });
const rt::Lazy<rt::WindowDecl> kCli2Window([] { return accounts_window(kCli2Of, false); });
const rt::Lazy<rt::WindowDecl> kCli3Window([] { return accounts_window(kCli3Of, false); });
const rt::Lazy<rt::WindowDecl> kAhorroWindow([] { return accounts_window(kAhorroOf, true); });
const rt::Lazy<rt::WindowDecl> kPrestamosWindow([] { return accounts_window(kPrestamosOf, false); });
const rt::Lazy<rt::WindowDecl> kPlazosWindow([] { return accounts_window(kPlazosOf, false); });

// Begins with " AND" because it is appended straight after the closing parenthesis of belongs().
constexpr std::string_view kNotTypes84 = " AND A.Id_Bco_Cta_Tipo NOT IN (8, 4)";

const rt::Lazy<reference::FilteredSelectBrowseDesc> kCli([] {
    return client_accounts(kCliOf, kCliWindow, {"(BCTA:ACTIVO = 1 AND BCTA:Id_Bco_Cta_Tipo <> 8)"},
                           {reference::SqlFilter::Next, [](reference::SelectBrowse& b) {
                                return of_client(b, std::string(kNotTypes84));
                            }});
});

// The account left out is bound too.
reference::SqlCondition except_account(reference::SelectBrowse& b, std::string extra, bool company) {
    // For client 12 without account 5 the values are 12, 12, 5: owner test, holder test, then `<>
    // ?`. `extra` lands after that placeholder, so any value of its own would have to be added
    // after this function returns.
    reference::SqlCondition c = of_client(b, " AND A.Id_Cta_Banco <> ?" + extra, company);
    c.params.emplace_back(argument(b, 1));
    return c;
}

const rt::Lazy<reference::FilteredSelectBrowseDesc> kCli2([] {
    return client_accounts(kCli2Of, kCli2Window, {"(BCTA2:ACTIVO = 1)"},
                           {reference::SqlFilter::Next, [](reference::SelectBrowse& b) {
                                return except_account(b, std::string(kNotTypes84), false);
                            }});
});

// The first tab offers the accounts of no client as well.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kCli3([] {
    return client_accounts(kCli3Of, kCli3Window, {"(BCTA3:ACTIVO = 1)"},
                           {reference::SqlFilter::Next, [](reference::SelectBrowse& b) {
                                // Evaluated when the condition is asked for, so it depends on the
                                // tab current at that time: tab 1 adds the accounts with
                                // Id_Cliente 0, tabs 2 and 3 keep to the client's. The empty
                                // `extra` leaves the account types unrestricted, unlike in kCli
                                // and kCli2.
                                return except_account(b, "", b.current_tab() <= 1);
                            }});
});

const rt::Lazy<reference::FilteredSelectBrowseDesc> kAhorro([] {
    // Names the same two types as the SQL condition below; a change to one has to be made in the
    // other.
    constexpr std::string_view savings = "(BCTA:ACTIVO = 1 AND (BCTA:Id_Bco_Cta_Tipo = 2 or BCTA:Id_Bco_Cta_Tipo = 3))";
    return client_accounts(kAhorroOf, kAhorroWindow, {"(BCTA:ACTIVO = 1 AND BCTA:Id_Bco_Cta_Tipo <> 8)", savings, savings, savings},
                           {reference::SqlFilter::Next,
                            [](reference::SelectBrowse&) { return reference::SqlCondition{"+A.Id_Bco_Cta_Tipo IN (2, 3)", {}}; }},
                           &BCTA_PORNROCUENTA);
});

const rt::Lazy<reference::FilteredSelectBrowseDesc> kPrestamos([] {
    // The SQL condition carries only the client; type 6 and the active flag are tested by this
    // single filter, which serves all three tabs.
    return client_accounts(kPrestamosOf, kPrestamosWindow, {"(BCTA:Id_Bco_Cta_Tipo = 6 AND BCTA:Activo = 1)"},
                           {reference::SqlFilter::Next, [](reference::SelectBrowse& b) { return of_client(b, ""); }});
});

// A deposit is live while its maturity is today or later; one without a maturity is not.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kPlazos([] {
    return client_accounts(kPlazosOf, kPlazosWindow,
                           {"((BCTA:Id_Bco_Cta_Tipo = 4 or BCTA:Id_Bco_Cta_Tipo = 5) AND BCTA:Activo = 1)"},
                           {reference::SqlFilter::Next, [](reference::SelectBrowse& b) {
                                // The date is the third placeholder, so it follows the two client
                                // ids. It is taken inside the lambda, not when the descriptor is
                                // built, so a program left running past midnight does not keep the
                                // old day. If today is 10 March, a maturity of 10 March stays, 9
                                // March drops out, and a NULL fails the comparison.
                                reference::SqlCondition c = of_client(b, " AND A.Fecha_Hasta >= ?");
                                c.params.emplace_back(db::DateParam{rt::today()});
                                return c;
                            }});
});

// `desc` and `of` must belong to the same picker, and `args` must be in the order the SQL
// conditions expect: client first, then the account to leave out.
void run(const reference::FilteredSelectBrowseDesc& desc, const ClientAccounts& of, std::vector<rt::Value> args) {
    core::run_window_procedure<ClientAccountPicker>(desc, of, std::move(args));
}

}  // namespace

void Bancos_Ctas_CLI_Elegir(std::int32_t client) { run(kCli, kCliOf, {rt::Value(static_cast<long long>(client))}); }
// An `except` of 0 still binds a value, but `<> 0` then leaves out no account with a nonzero id.
void Bancos_Ctas_CLI2_Elegir(std::int32_t client, std::int32_t except) {
    run(kCli2, kCli2Of, {rt::Value(static_cast<long long>(client)), rt::Value(static_cast<long long>(except))});
}
void Bancos_Ctas_CLI3_Elegir(std::int32_t client, std::int32_t except) {
    run(kCli3, kCli3Of, {rt::Value(static_cast<long long>(client)), rt::Value(static_cast<long long>(except))});
}
// Can run without arguments because kAhorroOf does not read a client and its SQL condition binds
// nothing.
void Bancos_Ctas_Ahorro_Elegir() { run(kAhorro, kAhorroOf, {}); }
void PrestamosActivos_CLI_Elegir(std::int32_t client) { run(kPrestamos, kPrestamosOf, {rt::Value(static_cast<long long>(client))}); }
void PlazosFijosActivos_CLI_Elegir(std::int32_t client) { run(kPlazos, kPlazosOf, {rt::Value(static_cast<long long>(client))}); }
