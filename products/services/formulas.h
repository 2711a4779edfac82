#pragma once
// The names a price formula may use: the fields of the tables a price is worked out from, the
// current user, and the data library's formula functions (Sql, Cant_Personas, Cant_PersonasRef,
// Cant_Adherentes, Si, Edad), made known to the calling thread's expression evaluator.
#include <span>
#include <string>
#include <vector>

namespace datos {
class TableDef;
}

namespace products {

// The tables whose fields formulas name, as PREFIX:FIELD, each read from the thread's buffer.
std::span<const datos::TableDef* const> formula_tables();
// The names under which a table's fields are bound, in declaration order (groups and BLOBs have
// no value of their own and are left out).
std::vector<std::string> formula_field_names(const datos::TableDef& table);

}  // namespace products

// Binds the names on the calling thread. Calls nest: a window that binds inside another's
// binding leaves the names bound until the outermost FORMULAS:DESBINDEAR.
void FORMULAS_BINDEAR();
void FORMULAS_DESBINDEAR();
