#pragma once
// The schema step's one data change: card numbers, CBU keys and subscription numbers that an
// earlier release stored with its digit swap are rewritten once in the enciphered form.
#include <functional>

namespace db {
class Connection;
}

namespace datos {

class TableDef;

// The generation whose schema step rewrites them: databases stamped older get it.
constexpr int kEncipheredNumbersGeneration = 2;

// Within the schema step's transaction: every non-blank number not yet in the stored form of the
// tables `existed` names (those that had rows before the step) is read as the old form and
// written in the new. Throws db::Error when a number cannot be converted (no key): nothing of the
// step then stays.
void encipher_swapped_numbers(db::Connection& connection, const std::function<bool(const TableDef&)>& existed);

}  // namespace datos
