// A business year of the demo club: products and prices, contracts of the demo clients, twelve
// months of invoices with their receipts, credit notes, current-account rows and ledger entries,
// and the cards and bank accounts some members pay with. Amounts are worked out in cents, so that
// every total is the exact sum of its parts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/seed.h"
#include "outside/db/server/number_cipher.h"

namespace host {
namespace {

using Row = std::vector<std::string>;
using Cents = std::int64_t;

// The sign is taken off first and printed on its own, because integer division would lose it for
// small amounts: -5 cents gives -5 / 100 = 0, yet has to read "-0.05". 1633500 becomes "16335.00".
// The balance pass at the end of add_contracts_and_vouchers() depends on this exact form: a
// leading "-" for negative amounts and "0.00" for zero.
std::string money(Cents c) {
    const bool negative = c < 0;
    if (negative) c = -c;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", negative ? "-" : "", static_cast<long long>(c / 100),
                  static_cast<long long>(c % 100));
    return text;
}

// VAT of a net amount at a rate in tenths of a percent, rounded half away from zero.
Cents vat(Cents net, int rate_tenths) {
    // A rate of 210 stands for 21 %, hence the division by 1000. 50 cents at 210 give 10500, half
    // a cent above 10; adding 500 makes 11000 and the result 11. For -50 the 500 is subtracted and
    // the result is -11, so a reversed amount matches its original exactly.
    const Cents scaled = net * rate_tenths;
    return (scaled >= 0 ? scaled + 500 : scaled - 500) / 1000;
}

// The year is fixed, so this and last_day() have to change together. Month and day are printed as
// given, without a check, and padded to two digits: date(3, 1) is "2025-03-01 00:00:00".
std::string date(int month, int day) {
    char text[24];
    std::snprintf(text, sizeof text, "2025-%02d-%02d 00:00:00", month, day);
    return text;
}

// February has 28 days here because 2025, the year in date(), is not a leap year.
int last_day(int month) { return month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31; }

// The digit that makes a card number pass its check.
char luhn_digit(const std::string& digits) {
    // The digits are walked from the right. The check digit will later stand to the right of them,
    // so the last digit given here is the first to be doubled. For "18" the 8 doubles to 16, which
    // counts as 7, and the 1 makes 8, so the digit is 2.
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        int d = digits[digits.size() - 1 - i] - '0';
        if (i % 2 == 0) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
    }
    // The outer remainder covers a sum that is already a multiple of ten: "123" adds up to 6 + 2 +
    // 2 = 10, and 10 - 0 has to become the digit 0, not 10.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// A CBU: bank and branch with their check digit, then the account with its own.
std::string cbu(const std::string& bank_branch, const std::string& account) {
    // Each digit is multiplied by its weight, and the check digit fills the sum up to the next
    // ten. For "0140023" the sum is 1 + 12 + 2 + 9 = 24, giving 6; for "0200312" it is 30, giving
    // 0. The loop runs over the weights, so the text must have at least as many digits as there
    // are weights.
    auto check = [](const std::string& digits, std::initializer_list<int> weights) {
        int sum = 0, i = 0;
        for (int w : weights) sum += (digits[static_cast<std::size_t>(i++)] - '0') * w;
        return static_cast<char>('0' + (10 - sum % 10) % 10);
    };
    // The result has 22 digits: 7 for bank and branch, 1 check digit, 13 for the account, 1 check
    // digit. The caller has to pass parts of exactly 7 and 13 digits, as nothing here pads them.
    return bank_branch + check(bank_branch, {7, 1, 3, 9, 7, 1, 3}) + account +
           check(account, {3, 9, 7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3});
}

// As the security object stores it; the demo's key is made with its database.
std::string stored(const std::string& number) {
    // A failed conversion throws instead of storing the plain number or an empty one. The
    // exception passes through the building of demo_year() and demo_data() and reaches
    // seed_demo_data(), which rolls back.
    std::string error;
    std::optional<std::string> out = db::server::convert_number(number, error);
    if (!out) throw std::runtime_error("demo card numbers: " + error);
    return *out;
}

// A row of the demo's price catalogue, from which the product table, both price lists and the
// voucher lines are derived. Amounts are cents, so 1500000 is 15000.00. The family must be 1 to 6,
// because it indexes the accounts in sales_alias(), and "MEN" as presentation marks a monthly
// product. The code treats a rate other than 210 as the reduced one when it picks voucher columns
// and rate codes, so a third rate needs changes there too.
struct Product {
    const char* id;
    const char* description;
    long family;
    const char* present;
    Cents net;        // price without VAT, general list
    int vat_tenths;   // 210 or 105
};

// Families: 1 fees, 2 sports, 3 school, 4 clothing, 5 canteen, 6 services.
const Product kProducts[] = {
    {"CS", "Cuota social", 1, "MEN", 1500000, 210},          {"CSF", "Cuota social familiar", 1, "MEN", 2400000, 210},
    {"CSJ", "Cuota social juvenil", 1, "MEN", 900000, 210},  {"CSV", "Cuota social vitalicia", 1, "MEN", 300000, 210},
    {"CIN", "Cuota de ingreso", 1, "UNI", 2000000, 210},     {"CSA", "Cuota social anual", 1, "UNI", 15000000, 210},
    {"FUT", "Fútbol infantil", 2, "MEN", 1800000, 210},       {"FUM", "Fútbol mayores", 2, "MEN", 2200000, 210},
    {"NAT", "Natación", 2, "MEN", 2500000, 210},              {"NAL", "Natación libre", 2, "MEN", 1600000, 210},
    {"TEN", "Tenis", 2, "MEN", 2800000, 210},                 {"VOL", "Vóley", 2, "MEN", 1500000, 210},
    {"BAS", "Básquet", 2, "MEN", 1700000, 210},               {"HOC", "Hockey", 2, "MEN", 1900000, 210},
    {"GIM", "Gimnasio", 2, "MEN", 2100000, 210},              {"PAT", "Patín artístico", 2, "MEN", 1750000, 210},
    {"YOG", "Yoga", 2, "MEN", 1400000, 210},                  {"AJE", "Ajedrez", 2, "MEN", 800000, 210},
    {"EIN", "Escuela de inglés", 3, "MEN", 3000000, 210},     {"EMU", "Escuela de música", 3, "MEN", 2600000, 210},
    {"EAR", "Taller de arte", 3, "MEN", 1800000, 210},        {"ETE", "Taller de teatro", 3, "MEN", 1900000, 210},
    {"ECO", "Curso de cocina", 3, "MEN", 2300000, 210},       {"EFO", "Taller de fotografía", 3, "MEN", 2000000, 210},
    {"EAP", "Apoyo escolar", 3, "MEN", 1600000, 210},          {"ECP", "Colonia de vacaciones", 3, "UNI", 9500000, 210},
    {"REM", "Remera del club", 4, "UNI", 1200000, 210},       {"SHO", "Short deportivo", 4, "UNI", 900000, 210},
    {"CAM", "Camiseta oficial", 4, "UNI", 3500000, 210},      {"BUZ", "Buzo con capucha", 4, "UNI", 4200000, 210},
    {"MED", "Medias deportivas", 4, "PAK", 450000, 210},      {"GOR", "Gorra bordada", 4, "UNI", 650000, 210},
    {"BOL", "Bolso deportivo", 4, "UNI", 2800000, 210},       {"TOA", "Toallón", 4, "UNI", 1500000, 210},
    {"MAN", "Malla de natación", 4, "UNI", 2100000, 210},     {"ANT", "Antiparras", 4, "UNI", 800000, 210},
    {"AGU", "Agua mineral", 5, "UNI", 110000, 105},           {"GAS", "Gaseosa", 5, "UNI", 150000, 105},
    {"SAN", "Sándwich de miga", 5, "PAK", 250000, 105},       {"CAF", "Café", 5, "UNI", 120000, 105},
    {"MEA", "Medialunas", 5, "PAK", 180000, 105},             {"ALM", "Almuerzo del día", 5, "UNI", 650000, 105},
    {"ALQ", "Alquiler de cancha", 6, "UNI", 2500000, 210},    {"SAL", "Alquiler de salón", 6, "UNI", 12000000, 210},
    {"EST", "Estacionamiento mensual", 6, "MEN", 1100000, 210}, {"MED2", "Apto médico", 6, "UNI", 700000, 210},
    {"LOC", "Locker", 6, "MEN", 500000, 210},                 {"CAR", "Credencial de socio", 6, "UNI", 300000, 210},
};

// The club's chart of accounts: id (what a ledger line names), alias (what a client, a product or
// a cash concept names), number, name and kind ("+" and "-" are result accounts).
struct Account {
    int id;
    int alias;
    const char* number;
    const char* description;
    const char* kind;
};

// Searched by alias in account(), where the first match wins, so aliases must stay distinct. The
// constants below, sales_alias(), kDemoDebtorsAlias and the withholding concepts in
// add_catalogue() name rows of this table by alias; change the two sides together.
const Account kChart[] = {
    {101, 1101, "1.1.01.001", "Caja", "A"},
    {102, 1102, "1.1.01.002", "Banco de la Nación Argentina cuenta corriente", "A"},
    {103, 1201, "1.1.02.001", "Deudores por ventas", "A"},
    {104, 1301, "1.1.03.001", "Retenciones de Ingresos Brutos sufridas", "A"},
    {105, 1302, "1.1.03.002", "Retenciones de Ganancias sufridas", "A"},
    {106, 2101, "2.1.01.001", "IVA Débito Fiscal", "P"},
    {107, 2201, "2.1.02.001", "Anticipos de clientes", "P"},
    {108, 4101, "4.1.01.001", "Ventas cuotas sociales", "+"},
    {109, 4102, "4.1.01.002", "Ventas actividades deportivas", "+"},
    {110, 4103, "4.1.01.003", "Ventas escuela y talleres", "+"},
    {111, 4201, "4.1.02.001", "Ventas indumentaria", "+"},
    {112, 4202, "4.1.02.002", "Ventas cantina", "+"},
    {113, 4301, "4.1.03.001", "Ventas servicios", "+"},
};
constexpr int kCashAlias = 1101, kBankAlias = 1102, kVatAlias = 2101, kAdvanceAlias = 2201;

// Throws on an unknown alias because a ledger line without its account would leave the entry out
// of balance. The reference points into kChart and stays valid for the whole run.
const Account& account(int alias) {
    for (const Account& a : kChart)
        if (a.alias == alias) return a;
    throw std::out_of_range("no account of alias " + std::to_string(alias) + " in the demo chart");
}

// Each family sells into its own account.
int sales_alias(long family) {
    // Indexed by family minus one: clothing, family 4, takes the fourth entry, 4201. A new family
    // needs an entry here, an account in kChart and a row in Prod_Familias, since the index is not
    // checked.
    static const int kByFamily[] = {4101, 4102, 4103, 4201, 4202, 4301};
    return kByFamily[family - 1];
}

// The members' price list is 10 % below the general one.
Cents member_price(Cents net) { return net - net / 10; }

// An id that is not in the catalogue yields the first row, CS, and no error. Add a new product to
// kProducts before a contract or a voucher line names it.
const Product& product(const std::string& id) {
    for (const Product& p : kProducts)
        if (id == p.id) return p;
    return kProducts[0];
}

// The working state that the steps below share while the year is built: the tables so far, the
// last number given per voucher type, each transaction's total and the last transaction id.
// Counters start from zero and are raised before use, so ids and numbers begin at 1. `names` has
// to be filled before any voucher is added, as the vouchers copy the client's name and the loops
// take the number of clients from it.
struct Year {
    std::map<std::string, SeedTable> tables;
    std::map<std::string, int> next_number;
    std::map<int, Cents> totals;   // by transaction
    std::map<int, std::string> names;   // the demo clients' names
    int trans = 0;

    SeedTable& table(const std::string& name, std::vector<std::string> columns) {
        // The first call for a name creates the table with its columns; later calls get the
        // existing one and their column list is ignored. Callers may keep the reference while they
        // add other tables, because std::map does not move its elements when it grows.
        auto [it, added] = tables.try_emplace(name, SeedTable{name, std::move(columns), {}});
        return it->second;
    }
};

// The demo clients are numbered from 1 (host/seed_clients.cpp); 24 and 27 to 30 are VAT registered.
bool registered(int client) { return client == 24 || (client >= 27 && client <= 30); }
// Clients 1, 5, 9 and so on. Both the card on the contract and the account that receives the
// money, bank instead of cash, follow from this test, so the two agree.
bool pays_by_card(int client) { return client % 4 == 1; }

struct Line {
    std::string product;
    int quantity;
    Cents net;   // unit price without VAT
};

// What apply() and the balance pass need to know of a voucher. The total is positive for credit
// notes and receipts too; the direction shows only in the signed current-account row and in the
// ledger.
struct Voucher {
    int trans;
    Cents total;
};

// A voucher of a type with its items, its transaction, its current-account row and its ledger
// entry; `sign` 1 for what the client owes, -1 for what settles it.
Voucher add_voucher(Year& y, const std::string& type, int client, int month, int day, int sign,
                    const std::vector<Line>& lines, Cents paid_total = 0, int contract = 0) {
    // The transaction id runs through all types, while the voucher number runs within its own
    // type. This function adds exactly one row to Cbtes per id, so transaction t is row t - 1
    // there, which the balance pass relies on.
    const int trans = ++y.trans;
    const int number = ++y.next_number[type];
    Cents grav21 = 0, iva21 = 0, grav105 = 0, iva105 = 0;
    SeedTable& items = y.table("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_CLIENTE", "ID_PRODUCTO", "DESCRIPCION_PRODUCTO",
                                               "CANTIDAD", "CANTIDAD_SALDO", "PRECIO", "PRECIO_GRAV", "IMP_GRAVADO",
                                               "PORC_IVA", "IMP_IVA", "IMP_FINAL", "FECHA_QA", "FECHA_VENC", "ID_ESTADO_CBTE"});
    int item = 0;
    for (const Line& l : lines) {
        const Product& p = product(l.product);
        // VAT is rounded per line and the rounded amounts are added up, so the voucher's total
        // equals the sum of its item rows to the cent. The club fee at the members' price is
        // 1350000 cents, its VAT 283500, and the line comes to 16335.00.
        const Cents net = l.net * l.quantity, iva = vat(net, p.vat_tenths);
        (p.vat_tenths == 210 ? grav21 : grav105) += net;
        (p.vat_tenths == 210 ? iva21 : iva105) += iva;
        items.rows.push_back({std::to_string(trans), std::to_string(++item), std::to_string(client), p.id, p.description,
                              std::to_string(l.quantity), std::to_string(l.quantity), money(l.net), money(l.net),
                              money(net), p.vat_tenths == 210 ? "21" : "10.5", money(iva), money(net + iva),
                              date(month, 1), date(month, last_day(month)), "2"});
    }
    // A receipt has no lines and takes its total from `paid_total`; a voucher with lines ignores
    // that argument.
    const Cents total = lines.empty() ? paid_total : grav21 + iva21 + grav105 + iva105;
    y.totals[trans] = total;
    static const std::map<std::string, std::string> kNames = {
        {"FA", "Factura A"}, {"FB", "Factura B"}, {"NCB", "Nota de Crédito B"}, {"RC", "Recibo"}};
    char numbering[24];
    std::snprintf(numbering, sizeof numbering, "0001-%08d", number);
    // at() throws for a type without a name in the map above, so a new voucher type needs an entry
    // there as well as a row in Cbtes_Tipos. The text, such as "Recibo 0001-00000001", is reused
    // in the current account and in the ledger.
    const std::string description = kNames.at(type) + " " + numbering;
    y.table("Transacciones", {"ID_TRANS", "DESCRIPCION", "FECHA_MOV", "ID_USUARIO"})
        .rows.push_back({std::to_string(trans), description, date(month, day), "1"});
    // State "1" and a balance equal to the total are provisional; add_contracts_and_vouchers()
    // overwrites both once the payments are known. It finds them by position, so inserting or
    // moving a column here means adjusting kState and kBalance there.
    y.table("Cbtes", {"ID_TRANS", "ID_SUCURSAL", "ID_TIPO_CBTE", "COMPROBANTE_NRO", "ID_CLIENTE",
                      "ID_CONTRATO", "FECHA", "FECHA_VENC", "PERIODO_IVA", "PERIODO", "ID_ESTADO_CBTE", "ID_COND_PAGO",
                      "ID_COND_VTA", "ID_MONEDA", "COTIZACION", "PORC_IVA", "PORC_IVA2", "IMP_GRAVADO", "IMP_GRAVADO2",
                      "IMP_IVA", "IMP_IVA2", "IMP_TOTAL", "SALDO", "SALDO_IVA_RECUP", "DESTINATARIO", "ID_IVA", "ID_USUARIO"})
        .rows.push_back({std::to_string(trans), "1", type, std::to_string(number),
                         std::to_string(client), std::to_string(contract), date(month, day), date(month, last_day(month)),
                         date(month, day), date(month, day), "1", "2", "CTA", "PES", "1", "21", "10.5", money(grav21),
                         money(grav105), money(iva21), money(iva105), money(total), money(total),
                         money(iva21 + iva105), y.names[client], registered(client) ? "RI" : "CF", "1"});
    // Amount and balance carry the sign: an invoice of 16335.00 is entered as "16335.00", its
    // receipt as "-16335.00". The balance pass later reads the direction from the first character
    // of the amount.
    y.table("Clientes_CtaCte", {"ID_TRANS", "NRO_CUOTA", "ID_CLIENTE", "FECHA", "FECHA_VENCE", "DESCRIPCION", "IMPORTE",
                                "SALDO", "ID_ESTADO_CBTE", "ID_MONEDA"})
        .rows.push_back({std::to_string(trans), "1", std::to_string(client), date(month, day),
                         date(month, last_day(month)), description, money(sign * total), money(sign * total), "1", "PES"});
    // Sales: debtors against each family's sales and VAT; a credit note the other way round; a
    // receipt: cash, or the bank for members who pay by card, against debtors.
    SeedTable& ledger = y.table("Cbtes_Ctas_Contables", {"ID_TRANS", "ITEM", "ID_CTA_CONTABLE", "FECHA", "DEBE", "HABER",
                                                         "OBSERVACION", "ALIAS"});
    int n = 0;
    // Writes one ledger line; the sign of the amount picks the column, and the other column gets
    // "0.00". An entry balances when the amounts passed for one voucher add up to zero.
    auto line = [&](int alias, Cents amount) {   // debit when positive
        const Account& a = account(alias);
        ledger.rows.push_back({std::to_string(trans), std::to_string(++n), std::to_string(a.id), date(month, day),
                               money(amount > 0 ? amount : 0), money(amount < 0 ? -amount : 0), description,
                               std::to_string(a.alias)});
    };
    // A receipt has neither sales nor VAT, so its two opposite lines complete the entry and the
    // function returns before the part for items.
    if (type == "RC") {
        line(pays_by_card(client) ? kBankAlias : kCashAlias, total);
        line(kDemoDebtorsAlias, -total);
        return {trans, total};
    }
    // Items that sell into the same account are merged into one ledger line. A vector with a
    // linear search keeps the accounts in the order in which the items first name them; a map
    // would sort them by alias.
    std::vector<std::pair<int, Cents>> sales;   // by account, in the items' order
    for (const Line& l : lines) {
        const int alias = sales_alias(product(l.product).family);
        auto it = std::find_if(sales.begin(), sales.end(), [&](const auto& s) { return s.first == alias; });
        if (it == sales.end()) it = sales.insert(sales.end(), {alias, 0});
        it->second += l.net * l.quantity;
    }
    // The three kinds of line cancel out because the total is the sum of the nets and the VAT. For
    // a plain club fee, debtors are debited 16335.00, while sales are credited 13500.00 and VAT
    // 2835.00. With `sign` -1 the same lines swap columns, which is the credit note.
    line(kDemoDebtorsAlias, sign * total);
    for (const auto& [alias, net] : sales) line(alias, -sign * net);
    line(kVatAlias, -sign * (iva21 + iva105));
    return {trans, total};
}

// Settles part of a debt: the application, and both balances lowered by it.
void apply(Year& y, const Voucher& from, const Voucher& to, Cents amount) {
    // Records the link alone, from the settling voucher to the debt. Balances follow from the
    // `paid` map in add_contracts_and_vouchers(), so a caller must enter the same amount there for
    // both vouchers.
    y.table("Cbtes_Aplica", {"ID_TRANS", "ITEM", "ID_TRANS_D", "ITEM_D", "CANTIDAD", "IMPORTE"})
        .rows.push_back({std::to_string(from.trans), "0", std::to_string(to.trans), "0", "1", money(amount)});
}

void add_catalogue(Year& y) {
    SeedTable& chart = y.table("PLAN_CTAS_CUENTAS_CONTABLES", {"ID_CTA_CONTABLE", "ID_PLAN_CTAS", "ID_ALIAS",
                                                               "NRO_CTA_CONTABLE", "DESCRIPCION", "FLAG_CC_REQ", "TIPO"});
    for (const Account& a : kChart)
        chart.rows.push_back({std::to_string(a.id), "1", std::to_string(a.alias), a.number, a.description, "0", a.kind});
    // Cash concepts name their account by its alias; the parents none.
    y.table("CONCEPTOS", {"ID_CONCEPTO", "ID_CONCEPTO_PADRE", "ID_CTA_CONTABLE", "DESCRIPCION", "ACTIVO"}).rows = {
        {"1", "0", "0", "Cobranzas", "1"},
        {"11", "1", std::to_string(kCashAlias), "Efectivo", "1"},
        {"12", "1", std::to_string(kBankAlias), "Transferencia bancaria", "1"},
        {"13", "1", std::to_string(kBankAlias), "Débito automático", "1"},
        {"2", "0", "0", "Retenciones sufridas", "1"},
        {"21", "2", "1301", "Retención de Ingresos Brutos", "1"},
        {"22", "2", "1302", "Retención de Ganancias", "1"}};
    // PROX_NRO, the fourth column, starts at "1" and is replaced at the end of
    // add_contracts_and_vouchers() for the types that were issued. SIGNO_CTACTE agrees with the
    // `sign` passed to add_voucher(): 1 for invoices, -1 for credit notes and receipts.
    y.table("Cbtes_Tipos", {"ID_TIPO_CBTE", "DESCRIPCION", "LETRA", "PROX_NRO", "TIPO_NUMERACION", "TIPO", "USO",
                            "ID_SUCURSAL", "ACTIVO", "COMPROMETE_FACTURA", "COMPROMETE_RECIBOS", "SIGNO_CTACTE",
                            "FLAG_ASIENTO", "ID_ESTADO_INICIAL"})
        .rows = {{"FA", "Factura A", "A", "1", "AUT", "V", "V", "1", "1", "1", "0", "1", "1", "1"},
                 {"FB", "Factura B", "B", "1", "AUT", "V", "V", "1", "1", "1", "0", "1", "1", "1"},
                 {"NCB", "Nota de Crédito B", "B", "1", "AUT", "V", "V", "1", "1", "-1", "0", "-1", "1", "1"},
                 {"RC", "Recibo", "X", "1", "AUT", "V", "V", "1", "1", "0", "1", "-1", "1", "1"}};
    // The balance pass writes these codes: "1" when nothing has been applied, "2" when nothing is
    // left and "4" in between.
    y.table("Cbtes_Estados", {"ID_ESTADO_CBTE", "DESCRIPCION"}).rows = {
        {"1", "Pendiente"}, {"2", "Cancelado"}, {"3", "Anulado"}, {"4", "Cancelado parcialmente"}};
    y.table("CBTES_COND_VTAS", {"ID_COND_VTA", "DESCRIPCION"}).rows = {{"CONT", "Contado"}, {"CTA", "Cuenta corriente"}};
    y.table("ESTADOS_MOTIVOS", {"ID_MOTIVO_ESTADO", "DESCRIPCION"}).rows = {
        {"1", "Error de carga"}, {"2", "Pedido del socio"}, {"3", "Baja de la actividad"}};
    y.table("VALORES_MONEDAS", {"ID_MONEDA", "COTIZACION"}).rows = {{"PES", "1"}, {"DOL", "1180.5"}};
    y.table("Prod_Familias", {"ID_FAMILIA", "DESCRIPCION", "ACTIVO"}).rows = {
        {"1", "Cuotas sociales", "1"}, {"2", "Actividades deportivas", "1"}, {"3", "Escuela y talleres", "1"},
        {"4", "Indumentaria", "1"},    {"5", "Cantina", "1"},                {"6", "Servicios", "1"}};
    y.table("PROD_PRESENT", {"ID_PRESENT", "DESCRIPCION"}).rows = {
        {"ND", "NO DEFINIDO"}, {"UNI", "Unidad"}, {"MEN", "Mensual"}, {"PAK", "Paquete"}};
    y.table("PROD_LISTAS_PRECIOS", {"ID_LISTA_PRECIO", "DESCRIPCION", "ACTIVO", "FLAG_PERMITIR_USU", "CANT_CUOTAS"}).rows = {
        {"1", "Lista general", "1", "2", "1"}, {"2", "Lista socios", "1", "2", "1"}};
    SeedTable& products = y.table("Productos", {"ID_PRODUCTO", "DESCRIPCION", "DESCRIPCION_DETALLADA", "ID_FAMILIA",
                                                "ID_PRESENT", "ID_IVA", "PRECIO_GRAVADO", "PRECIO_FINAL", "ACTIVO",
                                                "VENDIBLE", "FLAG_MES", "ID_COND_PAGO", "ID_MONEDA_P", "ID_ALIAS_CTA_CONT",
                                                "ID_ALIAS_CTA_CONT_ANTICIPO", "ID_ALIAS_CTA_CONT_DEUDOR",
                                                "ID_ALIAS_CTA_CONT_DEBE"});
    SeedTable& prices = y.table("Prod_Listas_Precios_Items", {"ID_LISTA_PRECIO", "ID_PRODUCTO", "ID_MONEDA", "PRECIO",
                                                              "FECHA_DESDE"});
    for (const Product& p : kProducts) {
        // Wrapped in a std::string so that the text is compared; comparing the two character
        // pointers would test addresses.
        const bool monthly = std::string(p.present) == "MEN";
        // The rate codes "5" and "4" are the 21 % and 10.5 % rows of PRODUCTOS_TASAIVA in the
        // reference data. The final price includes VAT: the club fee has 15000.00 net and 18150.00
        // final. Only monthly products name an account for advances; the others carry "0".
        products.rows.push_back({p.id, p.description, p.description, std::to_string(p.family), p.present,
                                 p.vat_tenths == 210 ? "5" : "4", money(p.net), money(p.net + vat(p.net, p.vat_tenths)),
                                 "1", "1", monthly ? "1" : "0", "2", "PES", std::to_string(sales_alias(p.family)),
                                 monthly ? std::to_string(kAdvanceAlias) : "0", std::to_string(kDemoDebtorsAlias),
                                 std::to_string(kDemoDebtorsAlias)});
        prices.rows.push_back({"1", p.id, "PES", money(p.net), date(1, 1)});
        // List 2 uses the same member_price() as the voucher lines, so the invoices agree with the
        // list that the contracts name: 13500.00 for the club fee.
        prices.rows.push_back({"2", p.id, "PES", money(member_price(p.net)), date(1, 1)});
    }
    y.table("TAB_UNI_TIEMPO", {"ID_TIEMPO", "DESCRIPCION", "CANTIDAD_DIAS", "TIPO", "CANTIDAD"}).rows = {
        {"MES", "Mensual", "30", "M", "1"}, {"BIM", "Bimestral", "60", "M", "2"}, {"ANU", "Anual", "365", "A", "1"}};
    y.table("Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FLAG_FACT_TITULAR"}).rows = {
        {"1", "Cuota social", "1", "0"}, {"2", "Actividad deportiva", "1", "0"}, {"3", "Escuela y talleres", "1", "0"}};
    y.table("CONTRATOS_TIPOS_PROD", {"ID_TIPO_CON", "ID_PRODUCTO", "CANTIDAD"}).rows = {{"2", "CAR", "0"}};
    y.table("CONTRATOS_TIPOS_USERS", {"ID_TIPO_CON", "ID_USUARIO"}).rows = {{"3", "1"}};
    y.table("CONTRATOS_TIPOS_GRUPOS", {"ID_GRUPO_CONT", "DESCRIPCION", "CANTIDAD_MAX", "ACTIVO", "ID_TIPO_CON"}).rows = {
        {"SOC", "Socios", "0", "1", "1"}, {"DEP", "Deportes", "400", "1", "2"}, {"ESC", "Escuela", "120", "1", "3"}};
    // The sports subgroups share their codes with the products FUT, NAT and TEN, because an
    // activity contract uses one code both as its product and as its subgroup.
    y.table("CONTRATOS_TIPOS_SUBGRUPOS", {"ID_SUBGRUPO_CONT", "ID_GRUPO_CONT", "DESCRIPCION", "CANTIDAD_MAX", "ACTIVO"})
        .rows = {{"FUT", "DEP", "Fútbol", "120", "1"},
                 {"NAT", "DEP", "Natación", "80", "1"},
                 {"TEN", "DEP", "Tenis", "40", "1"},
                 {"IDI", "ESC", "Idiomas", "60", "1"}};
}

// Cards and bank accounts of a few members, numbers valid by their check digits and stored as the
// security object stores them.
void add_payment_means(Year& y) {
    // The demo numbers fit these rows: contract cards have 16 digits and begin with 4 for VI and 5
    // for MC, and the numbers built by cbu() have the 22 digits given for DB.
    y.table("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION", "TIPO", "FLAG_VALIDA_LONG", "VALIDA_DV",
                                      "FLAG_DEB_AUTO", "VALIDA_PIMERDIG", "ACTIVO"})
        .rows = {{"VI", "Tarjeta de crédito Visa", "C", "16", "1", "1", "4", "1"},
                 {"MC", "Tarjeta de crédito Mastercard", "C", "16", "1", "1", "5", "1"},
                 {"DB", "Débito en cuenta bancaria", "B", "22", "2", "1", "", "1"},
                 {"FN", "Financiera del club", "F", "0", "0", "0", "", "1"},
                 {"CD", "Cupón de descuento para socios", "I", "0", "0", "0", "", "1"}};
    y.table("VALORES_TARJETAS_MARCAS", {"ID_TAR_MARCA", "DESCRIPCION", "DESCRIP_CORTA"}).rows = {
        {"VISA", "Visa", "Visa"}, {"MASTER", "Mastercard", "Master"}};
    y.table("BANCOS", {"ID_BANCO", "DESCRIPCION"}).rows = {
        {"11", "Banco de la Nación Argentina"}, {"14", "Banco de la Provincia de Buenos Aires"}, {"20", "Banco de Córdoba"}};
    y.table("BANCOS_CTAS_TIPO", {"ID_BCO_CTA_TIPO", "DESCRIPCION"}).rows = {
        {"1", "Cuenta corriente"}, {"2", "Caja de ahorro en pesos"}, {"3", "Caja de ahorro en dólares"},
        {"4", "Plazo fijo"},       {"6", "Préstamo"}};
    SeedTable& accounts = y.table("BANCOS_CTAS", {"ID_CTA_BANCO", "CUENTA_NRO", "ID_BANCO", "ACTIVO", "ID_MONEDA",
                                                  "DESCRIPCION", "ID_CLIENTE", "ID_BCO_CTA_TIPO"});
    accounts.rows.push_back({"1", "0110599520000001234567", "11", "1", "PES", "Cuenta corriente del club", "0", "1"});
    SeedTable& holders = y.table("BANCOS_CTAS_TITULARES", {"ID_CTA_BANCO", "ID_CLIENTE"});
    const int savers[] = {2, 5, 9};
    for (int i = 0; i < 3; ++i) {
        // The third saver banks with bank 20, the other two with bank 14, and the prefix has to
        // match the bank id written in the row below. Five zeros and an eight-digit number make
        // the 13 account digits that cbu() expects.
        const std::string number = cbu(i == 2 ? "0200" + std::string("312") : "0140" + std::string("023"),
                                       "00000" + std::to_string(40123456 + savers[i]));
        accounts.rows.push_back({std::to_string(10 + i), stored(number), i == 2 ? "20" : "14", "1", "PES",
                                 "Caja de ahorro del socio " + std::to_string(savers[i]), std::to_string(savers[i]), "2"});
        holders.rows.push_back({std::to_string(10 + i), std::to_string(savers[i])});
    }
}

// Client 3's June activity was billed by mistake: a credit note takes it back.
constexpr int kCreditedClient = 3, kCreditedMonth = 6;

// Creates the contracts first, then twelve months of vouchers, and last sets balances, states and
// next numbers, which are known only when every payment has been made. Needs `names` filled with
// clients numbered from 1 without gaps, and add_catalogue() run before it, because the last loop
// looks up Cbtes_Tipos with at().
void add_contracts_and_vouchers(Year& y) {
    SeedTable& contracts = y.table("Contratos", {"ID_CONTRATO", "DESCRIPCION", "ID_CLIENTE", "ID_TIPO_CON", "FECHA_ALTA",
                                                 "FECHA_DESDE", "ACTIVO", "ID_TIEMPO", "ID_LISTA_PRECIO", "ID_COND_PAGO",
                                                 "ID_TIPO_CBTE", "ID_GRUPO_CONT", "ID_SUBGRUPO_CONT", "ID_TARJETA",
                                                 "TAR_NRO", "TAR_TITULAR", "ID_USUARIO"});
    SeedTable& lines = y.table("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO",
                                                  "CANT_CUOTAS", "FLAG_FACTURABLE"});
    const char* activities[] = {"FUT", "NAT", "TEN"};
    for (int client = 1; client <= static_cast<int>(y.names.size()); ++client) {
        const std::string type = registered(client) ? "FA" : "FB";
        std::string card, card_number, holder;
        if (pays_by_card(client)) {
            // Six digits of prefix, five fixed ones and four from the client make 15, and the
            // check digit is the sixteenth. Card payers leave a remainder of 1 or 5 when divided
            // by 8, so the two brands alternate: client 1 has VI, client 5 has MC.
            const std::string digits = (client % 8 == 1 ? "450799" : "530012") + std::string("00002") +
                                       std::to_string(1000 + client);
            card = client % 8 == 1 ? "VI" : "MC";
            card_number = stored(digits + luhn_digit(digits));
            holder = "Titular del socio " + std::to_string(client);
        }
        contracts.rows.push_back({std::to_string(client), "Cuota social", std::to_string(client), "1", date(1, 1),
                                  date(1, 1), "1", "MES", "2", "2", type, "SOC", "", card, card_number, holder, "1"});
        lines.rows.push_back({std::to_string(client), "1", "CS", "1", "0", "0", "1"});
        if (client % 3 == 0) {
            const char* activity = activities[(client / 3) % 3];
            // The activity contract is numbered 100 plus the client, client 3 having contracts 3
            // and 103. The ids stay distinct for up to 102 clients; beyond that a club-fee
            // contract would take an id already used here.
            contracts.rows.push_back({std::to_string(100 + client), "Actividad deportiva", std::to_string(client), "2",
                                      date(1, 1), date(1, 1), "1", "MES", "2", "2", type, "DEP", activity, "", "", "",
                                      "1"});
            lines.rows.push_back({std::to_string(100 + client), "1", activity, "1", "0", "0", "1"});
        }
    }
    // Twelve months: each member's invoice of its contracts on the 1st, paid on the 10th; every
    // seventh member leaves November and December unpaid, every fifth pays half of November.
    std::map<int, Cents> paid;   // by invoice transaction: what has been applied
    std::vector<std::pair<Voucher, int>> invoices;
    for (int month = 1; month <= 12; ++month) {
        for (int client = 1; client <= static_cast<int>(y.names.size()); ++client) {
            std::vector<Line> items{{"CS", 1, member_price(product("CS").net)}};
            if (client % 3 == 0) {
                // The same formula as for the contract above, so the invoice bills the activity
                // that was contracted: client 3 gets NAT, client 6 TEN and client 9 FUT. The
                // credit note below repeats it too; keep the three alike.
                const char* activity = activities[(client / 3) % 3];
                items.push_back({activity, 1, member_price(product(activity).net)});
            }
            if (month == 3 && client % 2 == 0) items.push_back({"REM", 1, member_price(product("REM").net)});
            const Voucher invoice = add_voucher(y, registered(client) ? "FA" : "FB", client, month, 1, 1, items, 0, client);
            // What is still to be paid on this invoice. The credit note lowers it before the
            // receipt is worked out, so the member pays just the rest. In June client 3 is billed
            // 43560.00, credited 27225.00 and pays 16335.00.
            Cents open = invoice.total;
            if (client == kCreditedClient && month == kCreditedMonth) {
                const char* activity = activities[(client / 3) % 3];
                const Voucher credit = add_voucher(y, "NCB", client, month, 5, -1,
                                                   {{activity, 1, member_price(product(activity).net)}}, 0, client);
                apply(y, credit, invoice, credit.total);
                paid[credit.trans] = credit.total;
                open -= credit.total;
            }
            Cents pay = open;
            // The order of the two tests matters for a client divisible by both 7 and 5, such as
            // 35, who pays nothing in November instead of half. Half of an odd number of cents is
            // rounded down and the remaining cent stays in the balance.
            if (client % 7 == 0 && month >= 11) pay = 0;
            else if (client % 5 == 0 && month == 11) pay = open / 2;
            // Without a payment there is no receipt at all, so unpaid invoices have no application
            // row and no receipt for zero.
            if (pay > 0) {
                const Voucher receipt = add_voucher(y, "RC", client, month, 10, -1, {}, pay);
                apply(y, receipt, invoice, pay);
                paid[receipt.trans] = pay;
            }
            // Total minus open is the part settled by a credit note, and `pay` is the part settled
            // by the receipt. For client 5 in November that is 0 + 8167.50 of 16335.00.
            paid[invoice.trans] = invoice.total - open + pay;
        }
    }
    // Balances and states: what is left of each voucher once its applications are counted.
    constexpr std::size_t kTrans = 0, kState = 10, kBalance = 22;   // columns of Cbtes
    for (Row& row : y.tables.at("Cbtes").rows) {
        const int trans = std::stoi(row[kTrans]);
        const Cents total = y.totals.at(trans);
        const Cents left = total - paid[trans];
        row[kBalance] = money(left);
        // Zero is tested first, so a voucher with nothing left counts as settled. Client 5's
        // November invoice has 8167.50 left and gets "4", client 7's has its full total left and
        // gets "1". Receipts and credit notes are applied in full and end with "2".
        row[kState] = left == 0 ? "2" : left == total ? "1" : "4";
    }
    for (Row& row : y.tables.at("Clientes_CtaCte").rows) {
        // Looks the voucher up by position, as transaction ids start at 1 and Cbtes holds one row
        // per id in rising order. Sorting or filtering that table before this point would pair the
        // rows wrongly.
        const Row& voucher = y.tables.at("Cbtes").rows.at(static_cast<std::size_t>(std::stoi(row[0]) - 1));
        const bool owes = row[6][0] != '-';
        // The voucher's balance is positive, so rows that settle a debt get the minus sign back.
        // Zero is handled apart to avoid the text "-0.00".
        row[7] = owes ? voucher[kBalance] : (voucher[kBalance] == "0.00" ? "0.00" : "-" + voucher[kBalance]);
        row[8] = voucher[kState];
    }
    // The next number to issue is one above the last one used: after the single credit note, NCB
    // continues with 2.
    for (auto& [type, last] : y.next_number) {
        for (Row& row : y.tables.at("Cbtes_Tipos").rows)
            if (row[0] == type) row[3] = std::to_string(last + 1);
    }
}

}  // namespace

// Builds the year once, on first use, from the clients of demo_clients(), and converts the card
// and account numbers on the way, so the number key must exist by then. The names are read first
// and the vouchers made last, since they depend on the rest. A building that throws is tried again
// at the next call.
const std::vector<SeedTable>& demo_year() {
    static const std::vector<SeedTable> all = [] {
        Year y;
        for (const SeedTable& t : demo_clients()) {
            if (t.table != "Clientes") continue;
            for (const Row& row : t.rows) y.names[std::stoi(row.at(0))] = row.at(1);   // ID_CLIENTE, RAZON_SOCIAL
        }
        add_catalogue(y);
        add_payment_means(y);
        add_contracts_and_vouchers(y);
        // Parents before children, as a reader of the rows expects them.
        static const char* kOrder[] = {
            "PLAN_CTAS_CUENTAS_CONTABLES", "CONCEPTOS", "Cbtes_Tipos", "Cbtes_Estados", "CBTES_COND_VTAS", "ESTADOS_MOTIVOS", "VALORES_MONEDAS", "Prod_Familias",
            "PROD_PRESENT", "PROD_LISTAS_PRECIOS", "Productos", "Prod_Listas_Precios_Items", "TAB_UNI_TIEMPO",
            "Contratos_Tipos", "CONTRATOS_TIPOS_PROD", "CONTRATOS_TIPOS_USERS", "CONTRATOS_TIPOS_GRUPOS",
            "CONTRATOS_TIPOS_SUBGRUPOS", "VALORES_TARJETAS_CRED", "VALORES_TARJETAS_MARCAS", "BANCOS", "BANCOS_CTAS_TIPO", "BANCOS_CTAS",
            "BANCOS_CTAS_TITULARES", "Contratos", "Contratos_Prod", "Transacciones", "Cbtes", "Cbtes_Items",
            "Cbtes_Aplica", "Clientes_CtaCte", "Cbtes_Ctas_Contables"};
        std::vector<SeedTable> out;
        // Only tables listed in kOrder get into the result. A name listed but never built makes
        // at() throw, while a table built but not listed is dropped without a message, so a new
        // table has to be added in both places, spelled alike including upper and lower case.
        for (const char* name : kOrder) out.push_back(y.tables.at(name));
        return out;
    }();
    return all;
}

}  // namespace host
