// The sales ledger entry of a billed voucher.
#include <string>
#include <vector>

#include "contracts/billing/ledger_entry.h"
#include "contracts/tests/contracts_fixture.h"

namespace {

using contracts::billing::EntryLine;

// The text must be a valid number, because the parsed result is used without a check. It is meant
// for the literals of these tests.
rt::Decimal money(const char* t) { return *rt::Decimal::parse(t); }

// Holds the accounts, products and settings that build_entry reads, and builds vouchers and items
// in memory. The entry can so be tested without a billing run before it.
class LedgerEntry : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        // Accounts by alias: 1101 clients, 2101 VAT, 2105 VAT at 10.5, 4101 sales, 4102 sales ahead,
        // 4190 the installation's sales, 1190 cash_concept, 1150 product debtor, 5101 a result account
        // that needs a cost centre.
        insert("PLAN_CTAS_CUENTAS_CONTABLES", {"ID_CTA_CONTABLE", "ID_ALIAS", "FLAG_CC_REQ", "TIPO"},
               {{"11", "1101", "0", "A"}, {"21", "2101", "0", "P"}, {"25", "2105", "0", "P"}, {"41", "4101", "0", "P"},
                {"42", "4102", "0", "P"}, {"49", "4190", "0", "P"}, {"19", "1190", "0", "A"}, {"15", "1150", "0", "A"},
                {"51", "5101", "0", "+"}});
        // CUOTA has an account for each use, and LIBRE has 0 in all of them, which stands for no
        // account. RESUL sells on 5101, the account of type + that the cost centre case needs.
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION", "ID_ALIAS_CTA_CONT", "ID_ALIAS_CTA_CONT_ANTICIPO",
                             "ID_ALIAS_CTA_CONT_DEUDOR", "ID_ALIAS_CTA_CONT_DEBE", "ID_CENTRO_COSTO"},
               {{"CUOTA", "Cuota", "4101", "4102", "1150", "1101", ""},
                {"LIBRE", "Sin cuentas", "0", "0", "0", "0", ""},
                {"RESUL", "Resultado", "5101", "0", "0", "0", ""}});
        // The concept names its account by the alias 1190, not by the id 19. It takes the debit of
        // a client that has no account of its own.
        insert("Conceptos", {"ID_CONCEPTO", "ID_CTA_CONTABLE", "DESCRIPCION"}, {{"3", "1190", "Deudores"}});
        settings.vat_account = "2101";
        // This account receives the credit that the products leave open, as when a product has no
        // sales account.
        settings.sales_account = 4190;
    }

    contracts::billing::EntrySettings settings;
    contracts::billing::EntryBook book;

    // The total is worked out from the parts, so a voucher made here agrees with itself. An entry
    // that does not balance then comes from the accounts and not from the amounts. Transaction 1,
    // contract 30 and the date appear in the expected messages.
    static contracts::billing::EntryVoucher voucher(const char* net, const char* vat, const char* vat2 = "0") {
        contracts::billing::EntryVoucher v;
        v.trans = 1;
        v.contract = 30;
        v.date = rt::date_of(2024, 6, 10);
        v.vat[0] = money(vat);
        v.vat[1] = money(vat2);
        v.total = money(net) + money(vat) + money(vat2);
        v.exchange_rate = 1;
        return v;
    }
    // The default period is the month of the voucher's date. A later month makes the item a sale
    // billed ahead, which goes to the product's other sales account.
    static contracts::billing::EntryItem item(const char* product, const char* net, const char* final_amount,
                                   rt::Date period = rt::date_of(2024, 6, 1)) {
        return {product, money(net), money(final_amount), period};
    }
    // "account debit credit" per line.
    static std::vector<std::string> shown(const std::vector<EntryLine>& lines) {
        std::vector<std::string> out;
        // The cost centre is added as a fourth word when the line has one, so the expected lists
        // also show which lines must have none.
        for (const EntryLine& l : lines)
            out.push_back(l.alias + " " + l.debit.to_string() + " " + l.credit.to_string() + (l.cost_centre.empty() ? "" : " " + l.cost_centre));
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(LedgerEntry, EachWayOfBookingTheDebitAndTheCreditsBalancesTheVoucher) {
    const struct {
        const char* what;
        contracts::billing::EntryClient client;
        std::vector<contracts::billing::EntryItem> items;
        contracts::billing::EntryVoucher voucher;
        bool per_rate;
        bool per_product;
        Lines expected;
    } cases[] = {
        {"client's sales account", {7, "1101", 0, ""}, {item("CUOTA", "100", "121")}, voucher("100", "21"), false, false,
         {"1101 121.00 0.00", "2101 0.00 21.00", "4101 0.00 100.00"}},
        {"a product without sales account balances on the installation's", {7, "1101", 0, ""},
         {item("LIBRE", "100", "121")}, voucher("100", "21"), false, false,
         {"1101 121.00 0.00", "2101 0.00 21.00", "4190 0.00 100.00"}},
        {"VAT per rate", {7, "1101", 0, ""}, {item("CUOTA", "100", "121"), item("CUOTA", "100", "110.50")},
         voucher("200", "21", "10.50"), true, false,
         {"1101 231.50 0.00", "2101 0.00 21.00", "2105 0.00 10.50", "4101 0.00 100.00", "4101 0.00 100.00"}},
        {"billed ahead of its month", {7, "1101", 0, ""}, {item("CUOTA", "100", "121", rt::date_of(2024, 7, 1))},
         voucher("100", "21"), false, false, {"1101 121.00 0.00", "2101 0.00 21.00", "4102 0.00 100.00"}},
        {"product debtor and the client's cash_concept for the rest", {7, "", 3, ""}, {item("CUOTA", "100", "121")},
         voucher("100", "21"), false, false,
         {"1150 100.00 0.00", "1190 21.00 0.00", "2101 0.00 21.00", "4101 0.00 100.00"}},
        {"debit per product", {7, "1101", 0, ""}, {item("CUOTA", "100", "121")}, voucher("100", "21"), false, true,
         {"1101 121.00 0.00", "2101 0.00 21.00", "4101 0.00 100.00"}},
    };
    for (const auto& c : cases) {
        // The settings object is shared by the cases, so both switches are written each time and
        // none is inherited from the case before.
        settings.vat_per_rate = c.per_rate;
        settings.debit_per_product = c.per_product;
        settings.vat_rate_accounts[0] = "2101";
        // The position joins rate and account: the voucher's second VAT amount, 10.50, is booked
        // on the second account, 2105. Without VAT per rate the single VAT account is used
        // instead.
        settings.vat_rate_accounts[1] = "2105";
        std::vector<EntryLine> lines;
        std::string error;
        EXPECT_TRUE(contracts::billing::build_entry(c.voucher, c.items, c.client, settings, book, lines, error)) << c.what << ": " << error;
        EXPECT_EQ(shown(lines), c.expected) << c.what;
        // Entry lines are numbered from 1 without gaps, in the order in which they are built.
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].item, static_cast<std::int16_t>(i + 1));
    }
}

// An entry that cannot be completed must fail with its reason. A line left out in silence would
// store an entry whose debit and credit differ, or one that lacks an account.
TEST_F(LedgerEntry, AMissingAccountCostCentreOrParameterOrAnUnbalancedEntryFailsInsteadOfDroppingALine) {
    // No account asks for a cost centre by itself here, so in the RESUL case the demand comes from
    // the setting for result accounts.
    execute("UPDATE PLAN_CTAS_CUENTAS_CONTABLES SET FLAG_CC_REQ = 0");
    const struct {
        const char* what;
        contracts::billing::EntryClient client;
        const char* product;
        // The installation's account is checked even when the product has a sales account of its
        // own: CUOTA sells on 4101, yet 0 and 4999 both fail.
        long long sales_account;
        bool per_product;
        // When result accounts need a cost centre, it has to be the product's. The client's CC1 in
        // that case does not stand in for it.
        bool results_cc;
        const char* error;
    } cases[] = {
        {"client's account not in force", {7, "1199", 0, ""}, "CUOTA", 4190, false, false,
         "Error al agregar en la cola asientos. La cuenta 1199 no existe o no está vigente al 2024-06-10. Trans.: 1"},
        {"sales parameter unset", {7, "1101", 0, ""}, "CUOTA", 0, false, false,
         "Error al agregar en la cola asientos. Debe configurar el parametro, codigo: Cta_Cont_Ventas.: 0"},
        {"sales parameter names no account", {7, "1101", 0, ""}, "CUOTA", 4999, false, false,
         "Error al agregar en la cola asientos. el parametro Cta_Cont_Ventas tiene una cuenta inválida.0"},
        {"result account without the product's cost centre", {7, "1101", 0, "CC1"}, "RESUL", 4190, false, true,
         "ERROR: El Producto código: RESUL no tiene centro de costo cargado"},
        {"no debit account for the product: credits exceed debits", {7, "1101", 0, ""}, "LIBRE", 4190, true, false,
         "El asiento de la trans.: 1 no balancea: debe 0.00, haber 21.00"},
        {"unknown product", {7, "1101", 0, ""}, "NADA", 4190, false, false,
         "Error al leer el producto para el asiento. Producto: NADA Contrato: 30 - no existe el producto"},
    };
    for (const auto& c : cases) {
        settings.sales_account = c.sales_account;
        settings.debit_per_product = c.per_product;
        settings.results_need_cost_centre = c.results_cc;
        std::vector<EntryLine> lines;
        std::string error;
        // The voucher is the same in all the cases, 100 net and 21 VAT. With LIBRE and the debit
        // per product nothing is debited while the VAT is credited, and the balancing line does
        // not make up for a missing debit, so 0.00 stands against 21.00.
        EXPECT_FALSE(contracts::billing::build_entry(voucher("100", "21"), {item(c.product, "100", "121")}, c.client, settings, book,
                                          lines, error))
            << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// The client's cost centre goes on the line of the account that asks for one. The VAT and sales
// lines of the same entry stay without it.
TEST_F(LedgerEntry, AClientLineOnAnAccountThatNeedsACostCentreTakesTheClientsAndEachVoucherBalancesOnItsOwn) {
    execute("UPDATE PLAN_CTAS_CUENTAS_CONTABLES SET FLAG_CC_REQ = 1 WHERE ID_ALIAS = 1101");
    // The same list and error text go through three calls, one of which fails. The last check
    // finds just the three lines of its own voucher, so build_entry must not add to what the list
    // held.
    std::vector<EntryLine> lines;
    std::string error;
    ASSERT_TRUE(contracts::billing::build_entry(voucher("100", "21"), {item("CUOTA", "100", "121")}, {7, "1101", 0, "ADM"}, settings,
                                     book, lines, error))
        << error;
    EXPECT_EQ(shown(lines), (Lines{"1101 121.00 0.00 ADM", "2101 0.00 21.00", "4101 0.00 100.00"}));
    // The same voucher fails once the client has no cost centre, because account 1101 now requires
    // one.
    EXPECT_FALSE(contracts::billing::build_entry(voucher("100", "21"), {item("CUOTA", "100", "121")}, {7, "1101", 0, ""}, settings,
                                      book, lines, error));
    EXPECT_EQ(error, "Error: El cliente codigo: 7 no tiene centro de costo cargado");
    // A second voucher of the run after one whose products had no sales account: its balancing line
    // is its own difference, not the run's.
    ASSERT_TRUE(contracts::billing::build_entry(voucher("50", "10.50"), {item("LIBRE", "50", "60.50")}, {7, "1101", 0, "ADM"},
                                     settings, book, lines, error))
        << error;
    // The balancing credit is this voucher's 60.50 less its VAT of 10.50, which is 50.00 on the
    // installation's account.
    EXPECT_EQ(shown(lines), (Lines{"1101 60.50 0.00 ADM", "2101 0.00 10.50", "4190 0.00 50.00"}));
}

}  // namespace
