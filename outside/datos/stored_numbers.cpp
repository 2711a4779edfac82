/*
 * Rewrites the number columns of four tables from the digit-swapped form into the enciphered one.
 * For each table it first reads the rows and collects the new values, then updates row by row
 * through the key. A failure throws, leaving the rollback to the caller's transaction.
 */
#include "outside/datos/stored_numbers.h"

#include <string>
#include <utility>
#include <vector>

#include "outside/datos/table.h"
#include "outside/datos/tables/client_children.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/treasury.h"
#include "outside/db/connection.h"
#include "outside/db/server/number_cipher.h"

namespace datos {
namespace {

// One column to convert, with the key columns that single out its row.
struct NumberColumn {
    const TableDef& table;
    const char* column;
    std::vector<const char*> key;
};

}  // namespace

void encipher_swapped_numbers(db::Connection& connection, const std::function<bool(const TableDef&)>& existed) {
    const NumberColumn columns[] = {
        {Clientes, "TAR_NRO", {"ID_CLIENTE"}},
        {CLIENTES_HIST, "TAR_NRO", {"ID_CLIENTE", "ITEM"}},
        {Contratos, "TAR_NRO", {"ID_CONTRATO"}},
        {BANCOS_CTAS, "CUENTA_NRO", {"ID_CTA_BANCO"}},
    };
    for (const NumberColumn& n : columns) {
        if (!existed(n.table)) continue;
        std::string keys, where;
        for (const char* k : n.key) {
            keys += std::string(keys.empty() ? "" : ", ") + k;
            where += std::string(where.empty() ? "" : " AND ") + k + " = ?";
        }
        // Rewrites wait until the cursor has reached its end, so no update touches the table while
        // its rows are still being read.
        std::vector<std::pair<db::Params, std::string>> rewrites;
        auto rows = connection.query("SELECT " + keys + ", " + n.column + " FROM " + n.table.sql_name() + " WHERE " +
                                     n.column + " <> ''");
        while (rows->next()) {
            // The number is selected after the key columns, so its position equals the key's size:
            // 2 for a key of two columns.
            const std::string stored = rows->column(static_cast<int>(n.key.size())).text();
            // Numbers already converted are left alone, so a repeated run does not encipher them
            // twice.
            if (db::server::is_stored_number(stored)) continue;
            std::string error;
            std::optional<std::string> now = db::server::convert_number(db::server::undo_digit_swap(stored), error);
            if (!now) throw db::Error("the stored numbers of " + n.table.sql_name() + " cannot be enciphered: " + error);
            db::Params key;
            for (std::size_t i = 0; i < n.key.size(); ++i) key.emplace_back(rows->column(static_cast<int>(i)).integer());
            rewrites.emplace_back(std::move(key), std::move(*now));
        }
        for (auto& [key, now] : rewrites) {
            // The new number comes first because SET stands before WHERE in the statement.
            db::Params params{now};
            params.insert(params.end(), key.begin(), key.end());
            if (connection.execute("UPDATE " + n.table.sql_name() + " SET " + n.column + " = ? WHERE " + where, params) != 1)
                throw db::Error("the stored number of a row of " + n.table.sql_name() + " was not rewritten");
        }
    }
}

}  // namespace datos
