/*
 * Builds one INSERT with a bound mark per column and runs it for each row in turn. With columns ID
 * and NOMBRE the text ends in "(ID, NOMBRE) VALUES (?, ?)", so a row needs two values.
 */
#include "testing/insert_rows.h"

void insert_rows(db::Connection& c, const std::string& table, const std::vector<std::string>& columns,
                 const std::vector<std::vector<std::string>>& rows, bool empty_as_null) {
    std::string sql = "INSERT INTO " + table + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    for (const auto& row : rows) {
        db::Params params;
        for (const std::string& v : row) params.push_back(v.empty() && empty_as_null ? db::Param{db::Null{}} : db::Param{v});
        c.execute(sql, params);
    }
}
