#pragma once
// The tables a statement reads a row of by its key: a fetch of one row
// ("SELECT TOP 1 … FROM table WHERE …") or rows joined to one row ("… LEFT JOIN table Ln ON …").
#include <string>
#include <vector>

inline std::vector<std::string> tables_fetched_by_key(const std::string& sql) {
    std::vector<std::string> tables;
    if (sql.starts_with("SELECT TOP 1 ")) {
        const std::size_t from = sql.find(" FROM ") + 6;
        const std::string table = sql.substr(from, sql.find(" WHERE ") - from);
        if (table.find(' ') == std::string::npos) tables.push_back(table);
    } else if (sql.starts_with("SELECT L1.")) {
        for (std::size_t at = sql.find(" LEFT JOIN "); at != std::string::npos; at = sql.find(" LEFT JOIN ", at + 1)) {
            const std::size_t name = at + 11;
            tables.push_back(sql.substr(name, sql.find(' ', name) - name));
        }
    }
    return tables;
}
