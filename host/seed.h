#pragma once
// The demo data a new embedded database gets: a small, genuine set of reference rows, so that the
// pickers show something real on a fresh machine. Tables come in as they are declared: a table's
// rows go in only once the data library declares it, so adding a table's rows here is all a later
// picker needs.
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace host {

struct SeedTable {
    std::string table;                          // as declared ("TAB_TEL_TIPOS", "Tab_Provincias")
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows; // texts; the column's type takes them as it stores
};

const std::vector<SeedTable>& demo_data();
// The alias of the demo chart's "Deudores por ventas", the sales ledger account of every demo client.
inline constexpr int kDemoDebtorsAlias = 1201;
// The demo clients and the client reference tables, part of demo_data().
const std::vector<SeedTable>& demo_clients();
// A business year of the demo clients: products, prices, contracts, vouchers, receipts, current
// accounts, ledger entries and payment means; part of demo_data().
const std::vector<SeedTable>& demo_year();

struct SeedOutcome {
    std::vector<std::string> seeded;      // tables that got their rows
    std::vector<std::string> mismatched;  // declared, but without a column the rows need: "T.COLUMN"
};

// Inserts the rows of every declared table, in one transaction; undeclared tables are left out.
// Throws db::Error when an insert fails.
SeedOutcome seed_demo_data(db::Connection& c);

// The schema, then the demo data: what a new database gets.
void create_demo_database(db::Connection& c);

}  // namespace host
