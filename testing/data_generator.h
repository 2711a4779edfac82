#pragma once
// A large book of clients, contracts, vouchers, items and current-account rows, in the proportions
// of the demo year, for benchmarks and tests that need volume: 10^5 clients with their 3·10^5
// contracts, 10^6 vouchers and 5·10^6 items take minutes.
#include <cstdint>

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

// Adds the rows after those the tables hold (ids from the highest stored plus 1), every voucher's
// totals the sum of its items, through one prepared insert a table and one transaction a batch.
// Throws db::Error when an insert fails; the batches written before it stay.
void generate(db::Connection& connection, const Volume& volume);

}  // namespace testing_data
