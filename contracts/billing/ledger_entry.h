#pragma once
// The sales ledger entry of a billed voucher: the debit from the client (its sales account, or
// its products' debit accounts and its concept's account, or each product's own debit account),
// the VAT and each product's net amount as credits, and the sales account of the installation for
// whatever credit is missing. Built in memory; the run posts it with its voucher.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "outside/datos/tables/products.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

namespace contracts::billing {

// Whether a parameter is set: a number that is not 0, a text that is neither empty nor "0" (a
// STRING parameter may hold a number).
bool parameter_set(std::string_view name);

// The parameters the entry follows, read once before the run opens its transaction.
struct EntrySettings {
    bool debit_per_product = false;       // "ASIENTO_VTAS_PTOS"
    bool vat_per_rate = false;            // "Desg_Iva_Deb_Fiscal"
    std::string vat_account;              // "Iva_Debito_Fiscal"
    std::string vat_rate_accounts[3];     // "Iva_Deb_Fiscal_T1" … "_T3"
    long long sales_account = 0;          // "Cta_Cont_Ventas"
    bool results_need_cost_centre = false;   // "Asi_CC_Req_Resul"

    static EntrySettings from_parameters();
};

struct EntryVoucher {
    std::int32_t trans = 0;
    std::int32_t contract = 0;
    rt::Date date = 0;
    rt::Decimal vat[3];
    rt::Decimal total;
    rt::Decimal exchange_rate;            // Cotizacion
    rt::Decimal discount_percent;         // Porc_Bonificacion
};

struct EntryItem {
    std::string product;
    rt::Decimal net;                      // Imp_Gravado
    rt::Decimal final_amount;             // Imp_Final
    rt::Date period = 0;                  // Fecha_QA
};

// Always the contract's own client, also when the voucher is billed to its reference client.
struct EntryClient {
    std::int32_t id = 0;
    std::string sales_alias;              // Id_Alias_Cta_Cont_Venta
    std::int32_t cash_concept = 0;
    std::string cost_centre;
};

struct EntryLine {
    std::int16_t item = 0;
    std::int32_t account = 0;
    std::string alias;
    rt::Date date = 0;
    rt::Decimal debit;
    rt::Decimal credit;
    std::string cost_centre;
};

// Accounts, products and concepts as the entries of one run read them: each once.
class EntryBook {
public:
    struct Account {
        std::int32_t id = 0;
        std::string alias;
        bool needs_cost_centre = false;
        bool result = false;
    };
    struct Product {
        std::int32_t sales = 0, advance = 0, debtor = 0, debit = 0;
        std::string cost_centre;
    };
    // The account of the alias in force on the date; nullopt when there is none.
    std::optional<Account> account(const std::string& alias, rt::Date at);
    // nullopt (and `error` set) when the product cannot be read.
    std::optional<Product> product(const std::string& code, std::string& error);
    // The product's accounts as its row read elsewhere in the run holds them: not read again.
    void know_product(const std::string& code, const Productos_Record& row);
    // The cash concept's account alias, 0 when it has none; nullopt when the concept cannot be read.
    std::optional<std::int32_t> concept_account(std::int32_t cash_concept, std::string& error);

private:
    std::map<std::string, std::optional<Account>> accounts_;
    std::map<std::string, Product> products_;
    std::map<std::int32_t, std::int32_t> concepts_;
};

// The voucher's entry in `lines` (numbered from 1). False with the first failure in `error`: an
// account that is named but not in force, a parameter a non-zero amount needs, a cost centre an
// account requires, a product that cannot be read, or an entry whose debits and credits differ.
bool build_entry(const EntryVoucher& voucher, const std::vector<EntryItem>& items, const EntryClient& client,
                 const EntrySettings& settings, EntryBook& book, std::vector<EntryLine>& lines, std::string& error);

}  // namespace contracts::billing
