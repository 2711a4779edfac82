/*
 * Fills six tables with made-up but repeatable rows, computed from row numbers without a random
 * source. generate writes all clients first, then each contract with its single product line, then
 * each voucher's items followed by the voucher and its current-account row. It overwrites the
 * reusable rows held by Rows and hands them to Batches, which counts them and drives the sink's
 * transactions. The connection overload puts a ConnectionSink under the same path.
 */
#include "testing/data_generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "outside/db/connection.h"
#include "outside/runtime/decimal.h"

namespace testing_data {
namespace {

constexpr std::int64_t kBatch = 20000;   // rows a transaction

// Literals stand for what every row shares, so that a row binds only what differs.
constexpr const char* kInserts[kTables] = {
    "INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO, ID_IVA, ID_TIPO_CLI, ACTIVO, FECHA_ALTA) "
    "VALUES (?, ?, ?, 'CF', 2, 1, ?)",
    "INSERT INTO Contratos (ID_CONTRATO, DESCRIPCION, ID_CLIENTE, ID_TIPO_CON, FECHA_ALTA, FECHA_DESDE, ACTIVO, "
    "ID_TIEMPO, ID_LISTA_PRECIO, ID_TIPO_CBTE) VALUES (?, 'Cuota social', ?, 1, ?, ?, 1, 'MES', 2, 'FB')",
    "INSERT INTO Contratos_Prod (ID_CONTRATO, ITEM, ID_PRODUCTO, CANTIDAD, FLAG_FACTURABLE) VALUES (?, 1, 'CS', 1, 1)",
    "INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_CLIENTE, ID_PRODUCTO, DESCRIPCION_PRODUCTO, CANTIDAD, PRECIO, "
    "PRECIO_GRAV, IMP_GRAVADO, PORC_IVA, IMP_IVA, IMP_FINAL, FECHA_QA) "
    "VALUES (?, ?, ?, 'CS', 'Cuota social', 1, ?, ?, ?, 21, ?, ?, ?)",
    // Each voucher is its own transaction, its key.
    "INSERT INTO Cbtes (ID_TRANS, ID_SUCURSAL, ID_TIPO_CBTE, COMPROBANTE_NRO, ID_CLIENTE, FECHA, ID_ESTADO_CBTE, "
    "PORC_IVA, IMP_GRAVADO, IMP_IVA, IMP_TOTAL, SALDO) VALUES (?, 1, 'FB', ?, ?, ?, 1, 21, ?, ?, ?, ?)",
    "INSERT INTO Clientes_CtaCte (ID_TRANS, NRO_CUOTA, ID_CLIENTE, FECHA, DESCRIPCION, IMPORTE, SALDO, ID_ESTADO_CBTE) "
    "VALUES (?, 1, ?, ?, 'Factura B', ?, ?, 1)",
};

// The markers of each insert.
constexpr std::array<int, kTables> kMarkers = {4, 4, 1, 9, 8, 5};

// Prices in cents, so that the totals are the items' exact sums.
rt::Decimal money(std::int64_t cents) { return rt::Decimal::from_units(cents, 2); }

// One row of each table, written over for every row: a row allocates nothing once its texts have
// grown to their size.
class Rows {
public:
    // Only the two month digits of the pattern are replaced: m = 0 gives 01 and m = 9 gives 10.
    // Each row then gets as many slots as its insert has markers, so kMarkers has to change with
    // kInserts and with the indexes used in generate.
    Rows() {
        for (int m = 0; m < 12; ++m) {
            char text[24] = "2025-00-01 00:00:00";
            text[5] = static_cast<char>('0' + (m + 1) / 10);
            text[6] = static_cast<char>('0' + (m + 1) % 10);
            months_[static_cast<std::size_t>(m)] = text;
        }
        for (int t = 0; t < kTables; ++t) rows_[static_cast<std::size_t>(t)].resize(static_cast<std::size_t>(kMarkers[t]));
    }
    // The reference stays good for the life of the object, since the rows are sized once, in the
    // constructor.
    db::Params& of(Table t) { return rows_[static_cast<std::size_t>(t)]; }
    // The first of a month of 2025, the n-th row's.
    const std::string& month(std::int64_t n) const { return months_[static_cast<std::size_t>(n % 12)]; }

private:
    std::array<db::Params, kTables> rows_;
    std::array<std::string, 12> months_;
};

// Assigns into the value already held when the type matches, so a string can keep its buffer;
// otherwise the slot changes type.
template <typename T>
void put(db::Param& p, T&& value) {
    using V = std::decay_t<T>;
    if (auto* held = std::get_if<V>(&p)) *held = std::forward<T>(value);
    else p = std::forward<T>(value);
}

// A text that is a word and a number ("Socio 17"), written over the one the row holds.
void put_named(db::Param& p, std::string_view word, std::int64_t n) {
    // The longest 64-bit number takes 20 characters with its sign, so 24 are enough and to_chars
    // cannot fail. It writes no terminator, hence the end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string* text = std::get_if<std::string>(&p);
    if (!text) text = &p.emplace<std::string>();
    text->assign(word);
    text->append(digits, end);
}

// Commits every kBatch rows.
class Batches {
public:
    explicit Batches(RowSink& sink) : sink_(sink) { sink_.begin(); }
    // Finds open_ still true when something threw before finish() was done, and then undoes the
    // current batch.
    ~Batches() {
        if (open_) sink_.rollback();
    }
    void insert(Table t, const db::Params& row) {
        sink_.insert(t, row);
        // Rows of all tables count together, so a batch can end between a voucher's items and the
        // voucher itself. After row 20000 the next transaction begins at once, ready for the next
        // insert or for finish().
        if (++rows_ % kBatch) return;
        sink_.commit();
        sink_.begin();
    }
    void finish() {
        sink_.commit();
        // Cleared only after the commit returned, so that a commit that throws still leads to the
        // rollback.
        open_ = false;
    }

private:
    RowSink& sink_;
    std::int64_t rows_ = 0;
    bool open_ = true;
};

class ConnectionSink final : public RowSink {
public:
    explicit ConnectionSink(db::Connection& c) : c_(c) {}
    void begin() override { c_.begin(); }
    void commit() override { c_.commit(); }
    void rollback() override { c_.rollback(); }
    void insert(Table t, const db::Params& row) override { c_.execute(insert_sql(t), row); }

private:
    db::Connection& c_;
};

// The queries turn the NULL of an empty table into 0, so the first id is then 1; a highest id of
// 41 gives 42.
std::int64_t next_id(db::Connection& c, const char* sql) { return c.first_row(sql).at(0).integer() + 1; }

}  // namespace

Volume proportions(std::int64_t clients) { return {clients, clients * 3, clients * 10, clients * 50}; }

const char* insert_sql(Table table) { return kInserts[static_cast<int>(table)]; }

// Voucher numbers continue from the highest of type FB, the type generate writes, while
// transaction ids continue from the highest of any voucher.
FirstIds after_stored(db::Connection& c) {
    return {next_id(c, "SELECT ISNULL(MAX(ID_CLIENTE), 0) FROM Clientes"),
            next_id(c, "SELECT ISNULL(MAX(ID_CONTRATO), 0) FROM Contratos"),
            next_id(c, "SELECT ISNULL(MAX(ID_TRANS), 0) FROM Cbtes"),
            next_id(c, "SELECT ISNULL(MAX(COMPROBANTE_NRO), 0) FROM Cbtes WHERE ID_TIPO_CBTE = 'FB'")};
}

void generate(RowSink& sink, const Volume& v, const FirstIds& first) {
    // The client count is a divisor below, and no transaction has begun yet at this point.
    if (v.clients <= 0) return;
    Rows rows;
    Batches batches(sink);
    db::Params& client = rows.of(Table::Clientes);
    for (std::int64_t i = 0; i < v.clients; ++i) {
        const std::int64_t id = first.client + i;
        put(client[0], id);
        put_named(client[1], "Socio ", id);
        put_named(client[2], "S", id);
        put(client[3], rows.month(i));
        batches.insert(Table::Clientes, client);
    }
    db::Params& contract = rows.of(Table::Contratos);
    db::Params& line = rows.of(Table::Contratos_Prod);
    for (std::int64_t i = 0; i < v.contracts; ++i) {
        put(contract[0], first.contract + i);
        // Contracts go round the clients in turn: with 3 clients, contracts 0 to 6 fall on clients
        // 0, 1, 2, 0, 1, 2, 0.
        put(contract[1], first.client + i % v.clients);
        put(contract[2], rows.month(i));
        put(contract[3], rows.month(i));
        batches.insert(Table::Contratos, contract);
        put(line[0], first.contract + i);
        batches.insert(Table::Contratos_Prod, line);
    }
    db::Params& item = rows.of(Table::Cbtes_Items);
    db::Params& voucher = rows.of(Table::Cbtes);
    db::Params& account = rows.of(Table::Clientes_CtaCte);
    const std::int64_t per_voucher = v.vouchers > 0 ? v.items / v.vouchers : 0;
    // The remainder goes one each to the first vouchers: 11 items over 4 vouchers make 2 each with
    // 3 left, so 3, 3, 3 and 2. Without vouchers no items are written.
    const std::int64_t with_one_more = v.vouchers > 0 ? v.items % v.vouchers : 0;
    for (std::int64_t i = 0; i < v.vouchers; ++i) {
        const std::int64_t trans = first.trans + i, client_id = first.client + i % v.clients;
        const std::int64_t items = per_voucher + (i < with_one_more ? 1 : 0);
        const std::string& date = rows.month(i);
        std::int64_t net_total = 0, vat_total = 0;
        for (std::int64_t n = 1; n <= items; ++n) {
            const std::int64_t net = 100000 + (trans * 7 + n * 13) % 900000;   // 1000.00 to 9999.99
            // 21 % in whole cents, rounded to the nearest by the added 50. For transaction 1, item
            // 2 the net is 100033, the exact tax 21006.93 and the result 21007.
            const std::int64_t vat = (net * 21 + 50) / 100;
            net_total += net;
            vat_total += vat;
            put(item[0], trans);
            put(item[1], n);
            put(item[2], client_id);
            for (int k = 3; k <= 5; ++k) put(item[static_cast<std::size_t>(k)], money(net));
            put(item[6], money(vat));
            put(item[7], money(net + vat));
            put(item[8], date);
            batches.insert(Table::Cbtes_Items, item);
        }
        // Adds up the rounded item taxes; 21 % taken of the net total could differ from them by
        // some cents.
        const rt::Decimal total = money(net_total + vat_total);
        put(voucher[0], trans);
        put(voucher[1], first.number + i);
        put(voucher[2], client_id);
        put(voucher[3], date);
        put(voucher[4], money(net_total));
        put(voucher[5], money(vat_total));
        put(voucher[6], total);
        put(voucher[7], total);
        batches.insert(Table::Cbtes, voucher);
        put(account[0], trans);
        put(account[1], client_id);
        put(account[2], date);
        put(account[3], total);
        put(account[4], total);
        batches.insert(Table::Clientes_CtaCte, account);
    }
    batches.finish();
}

void generate(db::Connection& c, const Volume& v) {
    if (v.clients <= 0) return;
    ConnectionSink sink(c);
    generate(sink, v, after_stored(c));
}

}  // namespace testing_data
