#pragma once
// Rows of a table by the columns given, each value a bound text ("" stored as NULL when asked).
#include <string>
#include <vector>

#include "outside/db/connection.h"

void insert_rows(db::Connection& c, const std::string& table, const std::vector<std::string>& columns,
                 const std::vector<std::vector<std::string>>& rows, bool empty_as_null = false);
