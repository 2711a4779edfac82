#include "testing/data_generator.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "outside/db/connection.h"
#include "outside/runtime/decimal.h"

namespace testing_data {
namespace {

constexpr std::int64_t kBatch = 20000;   // rows a transaction

std::int64_t next_id(db::Connection& c, const char* sql) { return c.first_row(sql).at(0).integer() + 1; }

std::string month_date(std::int64_t n) {
    char text[24];
    std::snprintf(text, sizeof text, "2025-%02d-01 00:00:00", static_cast<int>(n % 12) + 1);
    return text;
}

// Prices in cents, so that the totals are the items' exact sums.
rt::Decimal money(std::int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100), static_cast<long long>(cents % 100));
    return *rt::Decimal::parse(text);
}

// Commits every kBatch rows.
class Batches {
public:
    explicit Batches(db::Connection& c) : c_(c) { c_.begin(); }
    ~Batches() {
        if (open_) c_.rollback();
    }
    void row() {
        if (++rows_ % kBatch) return;
        c_.commit();
        c_.begin();
    }
    void finish() {
        c_.commit();
        open_ = false;
    }

private:
    db::Connection& c_;
    std::int64_t rows_ = 0;
    bool open_ = true;
};

}  // namespace

Volume proportions(std::int64_t clients) { return {clients, clients * 3, clients * 10, clients * 50}; }

void generate(db::Connection& c, const Volume& v) {
    if (v.clients <= 0) return;
    const std::int64_t client0 = next_id(c, "SELECT ISNULL(MAX(ID_CLIENTE), 0) FROM Clientes");
    const std::int64_t contract0 = next_id(c, "SELECT ISNULL(MAX(ID_CONTRATO), 0) FROM Contratos");
    const std::int64_t trans0 = next_id(c, "SELECT ISNULL(MAX(ID_TRANS), 0) FROM Cbtes");
    const std::int64_t number0 = next_id(c, "SELECT ISNULL(MAX(COMPROBANTE_NRO), 0) FROM Cbtes WHERE ID_TIPO_CBTE = 'FB'");
    Batches batches(c);
    for (std::int64_t i = 0; i < v.clients; ++i, batches.row()) {
        c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO, ID_IVA, ID_TIPO_CLI, ACTIVO, "
                  "FECHA_ALTA) VALUES (?, ?, ?, 'CF', 2, 1, ?)",
                  {client0 + i, "Socio " + std::to_string(client0 + i), "S" + std::to_string(client0 + i),
                   month_date(i)});
    }
    for (std::int64_t i = 0; i < v.contracts; ++i, batches.row()) {
        const std::int64_t client = client0 + i % v.clients;
        c.execute("INSERT INTO Contratos (ID_CONTRATO, DESCRIPCION, ID_CLIENTE, ID_TIPO_CON, FECHA_ALTA, FECHA_DESDE, "
                  "ACTIVO, ID_TIEMPO, ID_LISTA_PRECIO, ID_TIPO_CBTE) VALUES (?, 'Cuota social', ?, 1, ?, ?, 1, 'MES', 2, 'FB')",
                  {contract0 + i, client, month_date(i), month_date(i)});
        c.execute("INSERT INTO Contratos_Prod (ID_CONTRATO, ITEM, ID_PRODUCTO, CANTIDAD, FLAG_FACTURABLE) "
                  "VALUES (?, 1, 'CS', 1, 1)",
                  {contract0 + i});
    }
    const std::int64_t per_voucher = v.vouchers > 0 ? v.items / v.vouchers : 0;
    for (std::int64_t i = 0; i < v.vouchers; ++i, batches.row()) {
        const std::int64_t trans = trans0 + i, client = client0 + i % v.clients;
        const std::int64_t items = per_voucher + (i < v.items % std::max<std::int64_t>(v.vouchers, 1) ? 1 : 0);
        std::int64_t net_total = 0, vat_total = 0;
        for (std::int64_t n = 1; n <= items; ++n) {
            const std::int64_t net = 100000 + (trans * 7 + n * 13) % 900000;   // 1000.00 to 9999.99
            const std::int64_t vat = (net * 21 + 50) / 100;
            net_total += net;
            vat_total += vat;
            c.execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_CLIENTE, ID_PRODUCTO, DESCRIPCION_PRODUCTO, CANTIDAD, "
                      "PRECIO, PRECIO_GRAV, IMP_GRAVADO, PORC_IVA, IMP_IVA, IMP_FINAL, FECHA_QA) "
                      "VALUES (?, ?, ?, 'CS', 'Cuota social', 1, ?, ?, ?, 21, ?, ?, ?)",
                      {trans, n, client, money(net), money(net), money(net), money(vat), money(net + vat),
                       month_date(i)});
        }
        const rt::Decimal total = money(net_total + vat_total);
        c.execute("INSERT INTO Cbtes (ID_TRANS, ID_SUCURSAL, ID_TIPO_CBTE, COMPROBANTE_NRO, ID_CLIENTE, FECHA, "
                  "ID_ESTADO_CBTE, PORC_IVA, IMP_GRAVADO, IMP_IVA, IMP_TOTAL, SALDO) "
                  "VALUES (?, 1, 'FB', ?, ?, ?, 1, 21, ?, ?, ?, ?)",
                  {trans, number0 + i, client, month_date(i), money(net_total), money(vat_total), total, total});
        c.execute("INSERT INTO Clientes_CtaCte (ID_TRANS, NRO_CUOTA, ID_CLIENTE, FECHA, DESCRIPCION, IMPORTE, SALDO, "
                  "ID_ESTADO_CBTE) VALUES (?, 1, ?, ?, 'Factura B', ?, ?, 1)",
                  {trans, client, month_date(i), total, total});
    }
    batches.finish();
}

}  // namespace testing_data
