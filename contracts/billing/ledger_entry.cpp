/*
 * Builds in memory the sales ledger entry of one voucher and refuses one that does not balance.
 * build_entry drives the order: debit lines first, then VAT credits, then product credits, and
 * last a line on the installation's sales account for the credit still missing. The helpers share
 * one Entry, whose running totals make that last step possible and whose error text doubles as the
 * failure flag. Accounts, products and concepts come through EntryBook, which keeps what it has
 * read for the later vouchers of the run. After a false return the lines may be half built and are
 * not to be used.
 */
#include "contracts/billing/ledger_entry.h"

#include <exception>

#include "core/services/parameters.h"
#include "outside/db/connection.h"
#include "outside/ledrano/accounts.h"
#include "outside/runtime/text.h"

namespace contracts::billing {

namespace {

std::string text_parameter(std::string_view name) { return std::string(rt::clip(XPARAM.Get(name).text())); }

// A whole number of an alias given as text ("2101"); 0 for none.
long long alias_number(const std::string& alias) {
    // Text that is not a number gives 0, the same as a stored "0", and the callers take both as no
    // account configured.
    const auto n = rt::Decimal::parse(rt::clip(alias));
    return n ? n->to_integer() : 0;
}

// One entry being built: its lines, its own running totals and the first failure.
class Entry {
public:
    Entry(const EntryVoucher& v, const EntryClient& c, const EntrySettings& s, EntryBook& b, std::vector<EntryLine>& l,
          std::string& e)
        : voucher(v), client(c), settings(s), book(b), lines(l), error(e) {}

    // References to the arguments of build_entry: an Entry must not outlive that call, and lines
    // and error are written straight into the caller's objects.
    const EntryVoucher& voucher;
    const EntryClient& client;
    const EntrySettings& settings;
    EntryBook& book;
    std::vector<EntryLine>& lines;
    std::string& error;
    rt::Decimal debits = rt::Decimal::from_units(0, 2), credits = rt::Decimal::from_units(0, 2);

    bool failed() const { return !error.empty(); }
    // Keeps the first message when a later step fails too, and returns false so that a caller can
    // fail and leave in one statement.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // A line on the account of the alias; a named account that is not in force fails the entry.
    // `product_cc` is the product's cost centre for a product line, nullptr for a client line.
    bool line(const std::string& alias, const rt::Decimal& debit, const rt::Decimal& credit,
              const std::string* product_cc, const std::string& product = {}) {
        if (failed()) return false;
        const std::optional<EntryBook::Account> a = book.account(alias, voucher.date);
        if (!a)
            return fail("Error al agregar en la cola asientos. La cuenta " + std::string(rt::clip(alias)) +
                        " no existe o no está vigente al " + rt::date_to_iso(voucher.date) + ". Trans.: " +
                        std::to_string(voucher.trans));
        EntryLine l;
        // Numbered from the lines already stored, so the first is 1; a line refused further down
        // takes no number.
        l.item = static_cast<std::int16_t>(lines.size() + 1);
        l.account = a->id;
        l.alias = a->alias;
        l.date = voucher.date;
        // Rounded before it is added to the totals, so that the balance check compares what the
        // lines really hold. Three debits of 33.333 count as 99.99, not as 100.00.
        l.debit = debit.rounded(2);
        l.credit = credit.rounded(2);
        if (product_cc) l.cost_centre = *product_cc;
        debits += l.debit;
        credits += l.credit;
        // A cost centre is required when the account asks for one, or when it is a result account
        // and the setting extends the rule to those. A product line already carries its product's
        // centre either way; a client line gets the client's just in this case.
        if (a->needs_cost_centre || (settings.results_need_cost_centre && a->result)) {
            if (product_cc && rt::clip(*product_cc).empty())
                return fail("ERROR: El Producto código: " + product + " no tiene centro de costo cargado");
            if (!product_cc) {
                if (rt::clip(client.cost_centre).empty())
                    return fail("Error: El cliente codigo: " + std::to_string(client.id) +
                                " no tiene centro de costo cargado");
                l.cost_centre = client.cost_centre;
            }
        }
        lines.push_back(std::move(l));
        return true;
    }

    rt::Decimal discounted(const rt::Decimal& amount) const {
        // Applies the voucher's percentage to an item amount: 200 with a discount of 10 gives 0.90
        // * 200 = 180.00.
        return ((rt::Decimal(1) - voucher.discount_percent / rt::Decimal(100)) * amount).rounded(2);
    }
};

constexpr const char* kDebitProduct = "Error al leer el producto para el asiento en el debe. Producto: ";
constexpr const char* kCreditProduct = "Error al leer el producto para el asiento. Producto: ";

// The item's product, or nullopt with the entry failed under `head`.
std::optional<EntryBook::Product> product_of(Entry& e, const EntryItem& item, const char* head) {
    std::string why;
    auto p = e.book.product(item.product, why);
    if (!p) e.fail(std::string(head) + item.product + " Contrato: " + std::to_string(e.voucher.contract) + " - " + why);
    return p;
}

// The debit side: the client's sales account for the whole total, or each product's debtor account
// and the client's cash concept for the rest.
bool debit_from_client(Entry& e, const std::vector<EntryItem>& items) {
    // With a sales account on the client one line takes the whole total, and the products are not
    // looked at for the debit.
    if (alias_number(e.client.sales_alias) != 0) return e.line(e.client.sales_alias, e.voucher.total, {}, nullptr);
    // What the client still owes after the product lines. With a total of 121 and one product
    // whose discounted net is 90, that product's debtor account takes 90 and the concept's account
    // the remaining 31.
    rt::Decimal rest = e.voucher.total.abs();
    for (const EntryItem& item : items) {
        const auto p = product_of(e, item, kDebitProduct);
        if (!p) return false;
        // A product without a debtor account adds no line, so its amount stays in the rest.
        if (p->debtor == 0) continue;
        const rt::Decimal amount = e.discounted(item.net);
        if (!e.line(std::to_string(p->debtor), amount, {}, &p->cost_centre, item.product)) return false;
        rest -= amount;
    }
    // Returning true here does not mean the debit is complete: without a concept the rest stays
    // undebited, and the balance check of build_entry decides.
    if (e.client.cash_concept == 0 || rest.is_zero()) return true;
    std::string why;
    const auto account = e.book.concept_account(e.client.cash_concept, why);
    if (!account) return e.fail("Error al leer el concepto " + std::to_string(e.client.cash_concept) + " - " + why);
    if (*account == 0) return true;   // the entry then does not balance and is refused below
    return e.line(std::to_string(*account), rest, {}, nullptr);
}

bool debit_per_product(Entry& e, const std::vector<EntryItem>& items) {
    for (const EntryItem& item : items) {
        const auto p = product_of(e, item, kDebitProduct);
        if (!p) return false;
        if (p->debit == 0) continue;
        // Uses the item's final amount, VAT included, because no other debit line follows in this
        // mode.
        if (!e.line(std::to_string(p->debit), e.discounted(item.final_amount), {}, &p->cost_centre, item.product))
            return false;
    }
    return true;
}

bool vat_credits(Entry& e) {
    const rt::Decimal total = e.voucher.vat[0] + e.voucher.vat[1] + e.voucher.vat[2];
    // A sum of zero also goes rate by rate: with no VAT at all the loop adds nothing and needs no
    // account parameter, and amounts that cancel out, such as 10 and -10, still get their own
    // lines.
    if (e.settings.vat_per_rate || total.is_zero()) {
        for (int i = 0; i < 3; ++i) {
            if (e.voucher.vat[i].is_zero()) continue;
            // Checked after the zero test, so a rate the voucher does not use may be left without
            // an account.
            if (alias_number(e.settings.vat_rate_accounts[i]) == 0)
                return e.fail("Error al agregar en la cola asientos. Debe configurar el parametro, codigo: "
                              "Iva_Deb_Fiscal_T" + std::to_string(i + 1) + ".");
            if (!e.line(e.settings.vat_rate_accounts[i], {}, e.voucher.vat[i] * e.voucher.exchange_rate, nullptr))
                return false;
        }
        return true;
    }
    if (alias_number(e.settings.vat_account) == 0)
        return e.fail("Error al agregar en la cola asientos. Debe configurar el parametro, codigo: Iva_Debito_Fiscal.");
    return e.line(e.settings.vat_account, {}, total, nullptr);
}

bool product_credits(Entry& e, const std::vector<EntryItem>& items) {
    const rt::Ymd voucher_month = rt::ymd_of(e.voucher.date);
    for (const EntryItem& item : items) {
        const auto p = product_of(e, item, kCreditProduct);
        if (!p) return false;
        if (p->sales == 0) continue;   // its net amount falls to the installation's sales account
        const rt::Ymd month = rt::ymd_of(item.period);
        // Compares months as running numbers, so that a change of year works: December 2024 is
        // 24300 and January 2025 is 24301, hence ahead. An item of the voucher's own month or an
        // earlier one is not ahead.
        const bool ahead = month.year * 12 + month.month > voucher_month.year * 12 + voucher_month.month;
        // A product without an advance account credits its sales account even for a later month.
        const std::int32_t account = ahead && p->advance != 0 ? p->advance : p->sales;
        if (!e.line(std::to_string(account), {}, e.discounted(item.net), &p->cost_centre, item.product)) return false;
    }
    return true;
}

}  // namespace

bool parameter_set(std::string_view name) {
    const rt::Value v = XPARAM.Get(name);
    if (!v.is_text()) return v.truth();
    const std::string text(rt::clip(v.text()));
    const auto n = rt::Decimal::parse(text);
    // Text is tried as a number first, so "0.00" counts as not set, while a word such as "S"
    // counts as set.
    return n ? !n->is_zero() : !text.empty();
}

EntrySettings EntrySettings::from_parameters() {
    EntrySettings s;
    s.debit_per_product = parameter_set("ASIENTO_VTAS_PTOS");
    s.vat_per_rate = parameter_set("Desg_Iva_Deb_Fiscal");
    s.vat_account = text_parameter("Iva_Debito_Fiscal");
    s.vat_rate_accounts[0] = text_parameter("Iva_Deb_Fiscal_T1");
    s.vat_rate_accounts[1] = text_parameter("Iva_Deb_Fiscal_T2");
    s.vat_rate_accounts[2] = text_parameter("Iva_Deb_Fiscal_T3");
    s.sales_account = alias_number(text_parameter("Cta_Cont_Ventas"));
    s.results_need_cost_centre = parameter_set("Asi_CC_Req_Resul");
    return s;
}

std::optional<EntryBook::Account> EntryBook::account(const std::string& alias, rt::Date at) {
    // The date is part of the key because an account is looked up as in force on a date, so one
    // alias may give different answers for two vouchers.
    const std::string key = std::string(rt::clip(alias)) + "@" + rt::date_to_iso(at);
    if (auto it = accounts_.find(key); it != accounts_.end()) return it->second;
    std::optional<Account> found;
    if (const int id = CTACONT_BUSCARID(alias, at); id != 0) {
        // The search returns the id alone; the other details are taken from the CTACONT record
        // right after it, before another search can replace them.
        const std::string type(rt::clip(std::string_view(CTACONT.TIPO)));
        found = Account{id, std::to_string(static_cast<std::int32_t>(CTACONT.ID_ALIAS)), CTACONT.FLAG_CC_REQ != 0,
                        type == "+" || type == "-"};
    }
    // A missing account is kept as well, so repeated lines on it do not search again.
    accounts_.emplace(key, found);
    return found;
}

std::optional<EntryBook::Product> EntryBook::product(const std::string& code, std::string& error) {
    const std::string key(rt::clip(code));
    if (auto it = products_.find(key); it != products_.end()) return it->second;
    try {
        const db::Row r = db::thread_connection().first_row(
            "SELECT Id_Alias_Cta_Cont, Id_Alias_Cta_Cont_Anticipo, Id_Alias_Cta_Cont_Deudor, Id_Alias_Cta_Cont_Debe, "
            "Id_Centro_Costo FROM Productos WHERE Id_Producto = ?",
            {key});
        if (r.empty()) {
            // Neither a missing product nor a failed read is kept, so the next call tries again.
            error = "no existe el producto";
            return std::nullopt;
        }
        Product p{static_cast<std::int32_t>(r[0].integer()), static_cast<std::int32_t>(r[1].integer()),
                  static_cast<std::int32_t>(r[2].integer()), static_cast<std::int32_t>(r[3].integer()),
                  std::string(rt::clip(r[4].text()))};
        return products_.emplace(key, p).first->second;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

void EntryBook::know_product(const std::string& code, const Productos_Record& row) {
    // emplace leaves an entry that is already there, so the first reading of a product holds for
    // the life of the book.
    products_.emplace(std::string(rt::clip(code)),
                      Product{row.ID_ALIAS_CTA_CONT, row.ID_ALIAS_CTA_CONT_ANTICIPO, row.ID_ALIAS_CTA_CONT_DEUDOR,
                              row.ID_ALIAS_CTA_CONT_DEBE, std::string(rt::clip(std::string_view(row.ID_CENTRO_COSTO)))});
}

std::optional<std::int32_t> EntryBook::concept_account(std::int32_t cash_concept, std::string& error) {
    if (auto it = concepts_.find(cash_concept); it != concepts_.end()) return it->second;
    try {
        const db::Row r = db::thread_connection().first_row(
            "SELECT Id_Cta_Contable FROM Conceptos WHERE Id_Concepto = ?", {std::int64_t{cash_concept}});
        if (r.empty()) {
            error = "no existe el concepto";
            return std::nullopt;
        }
        // A concept whose account is 0 is kept and returned as 0; the caller must tell that apart
        // from nullopt, which is a failed read.
        return concepts_.emplace(cash_concept, static_cast<std::int32_t>(r[0].integer())).first->second;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool build_entry(const EntryVoucher& voucher, const std::vector<EntryItem>& items, const EntryClient& client,
                 const EntrySettings& settings, EntryBook& book, std::vector<EntryLine>& lines, std::string& error) {
    // Both must be emptied before the Entry exists: a leftover error would make its first line
    // fail, and leftover lines would shift the numbering.
    lines.clear();
    error.clear();
    Entry e(voucher, client, settings, book, lines, error);
    if (!(settings.debit_per_product ? debit_per_product(e, items) : debit_from_client(e, items))) return false;
    if (!vat_credits(e) || !product_credits(e, items)) return false;
    if (settings.sales_account == 0)
        return e.fail("Error al agregar en la cola asientos. Debe configurar el parametro, codigo: Cta_Cont_Ventas.: 0");
    const std::string sales = std::to_string(settings.sales_account);
    // Checked even when no credit is missing, so a wrong parameter shows on the first voucher and
    // not just on one that needs the line.
    if (!book.account(sales, voucher.date))
        return e.fail("Error al agregar en la cola asientos. el parametro Cta_Cont_Ventas tiene una cuenta inválida.0");
    // The missing credit goes to the sales account: debits of 121 against 21 of VAT and 80 of
    // products give a line of 20. Credits above the debits are not evened out and fail the
    // comparison that follows.
    if (e.credits < e.debits && !e.line(sales, {}, e.debits - e.credits, nullptr)) return false;
    if (e.debits != e.credits)
        return e.fail("El asiento de la trans.: " + std::to_string(voucher.trans) + " no balancea: debe " +
                      e.debits.to_string() + ", haber " + e.credits.to_string());
    return true;
}

}  // namespace contracts::billing
