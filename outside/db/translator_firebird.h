#pragma once
// The rewrites that take SQL Server's dialect to Firebird 3's (docs/sql.md, "On a Firebird server").
#include <cstddef>
#include <string_view>
#include <vector>

#include "outside/db/translator_tokens.h"

namespace db::sql {

// Names, literals, functions, text concatenation and LIKE. like_markers gets the order (among the
// statement's markers) of each marker that is a whole LIKE pattern.
void firebird_expressions(Tokens& t, std::string_view sql, std::vector<std::size_t>& like_markers);
// TOP n as FIRST n, and FROM RDB$DATABASE for a SELECT without a FROM.
void firebird_selects(Tokens& t, std::string_view sql);
// The INSERTs of one row each that INSERT … VALUES (…), (…) makes (Firebird 3 inserts one row a
// statement); empty for any other statement.
std::vector<std::string> insert_rows(const Tokens& t);

}  // namespace db::sql
