#pragma once
// A large book of clients, contracts, vouchers, items and current-account rows, in the proportions
// of the demo year, for benchmarks and tests that need volume: 10^5 clients with their 3·10^5
// contracts, 10^6 vouchers and 5·10^6 items take minutes.
#include <cstdint>

#include "outside/db/value.h"

namespace db {
class Connection;
}

namespace testing_data {

struct Volume {
    std::int64_t clients = 0;
    std::int64_t contracts = 0;   // spread over the clients
    std::int64_t vouchers = 0;    // invoices, each with its current-account row
    std::int64_t items = 0;       // spread over the vouchers
};

// The demo year's proportions: three contracts and ten vouchers a client, five items a voucher.
Volume proportions(std::int64_t clients);

// The tables written, each through one insert whose markers take a row's values in order.
enum class Table { Clientes, Contratos, Contratos_Prod, Cbtes_Items, Cbtes, Clientes_CtaCte };
inline constexpr int kTables = 6;
// The insert as the system writes it; the same text runs unchanged on SQLite and on Firebird.
const char* insert_sql(Table table);

// Where the rows go: the library's connection, or a bare writer that takes the same rows.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void insert(Table table, const db::Params& row) = 0;
};

// The first ids the rows take: after those stored.
struct FirstIds {
    std::int64_t client = 1, contract = 1, trans = 1, number = 1;   // number: of the vouchers' type
};
FirstIds after_stored(db::Connection& connection);

// Every row, every voucher's totals the sum of its items and every voucher its own transaction,
// in one transaction a batch of rows. Throws what the sink throws; the batches written before stay.
void generate(RowSink& sink, const Volume& volume, const FirstIds& first);
// The same through the connection's prepared inserts, after the rows the tables hold.
void generate(db::Connection& connection, const Volume& volume);

}  // namespace testing_data
