#pragma once
// What the SQL translator must know of the schema: amount columns and their scale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db {

// Registered by the data library for every DECIMAL column of every declared table.
void register_amount_column(std::string_view table, std::string_view column, int scale);
// Scale of table.column when it is an amount column; names compare without case.
std::optional<int> amount_scale(std::string_view table, std::string_view column);
// Where the scales of the declared tables' amounts come from, asked when a column is not
// registered; its answers never change.
void set_declared_amounts(std::optional<int> (*source)(std::string_view table, std::string_view column));
// Grows with every registration: a cache of translations made before is out of date.
std::uint64_t amount_registry_version();

}  // namespace db
