#pragma once
// Pieces of SQL the managers and views build: conditions with their bound values, in order.
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/value.h"
#include "outside/runtime/value.h"

namespace datos {

class Record;
struct FieldInfo;

// Names of fields, tables and keys are ASCII identifiers: compared without case, no locale.
bool same_name(std::string_view a, std::string_view b);

struct SqlPart {
    std::string sql;
    db::Params params;
};

bool is_null(const db::Param& p);
db::Param param_of_cell(const db::Cell& c);
// A value of the runtime as the parameter a field of that type binds.
db::Param param_for(const FieldInfo& field, const rt::Value& value);

// "col = ?", or "col IS NULL" for a null value (a blank date binds NULL).
SqlPart equal_to(const std::string& column, const db::Param& value);

struct SeekTerm {
    std::string expr;
    bool descending = false;
    bool nullable = false;   // the column may hold NULL (dates); NULL sorts before any value
};
// Rows after `values` in the order of `terms` (before them when reading backwards), lexicographic,
// each term in its own direction; `values` may cover only the leading terms. Inclusive keeps rows
// equal to them. With row_values, terms of one direction and no NULL in sight are compared as one
// row value, which SQLite answers with a single index seek.
SqlPart seek_condition(const std::vector<SeekTerm>& terms, const db::Params& values, bool forward, bool inclusive,
                       bool row_values = false);

// Firebird sorts the texts of a case-insensitive collation with case as a last tie-break (its
// non-unique indexes hold the same keys) while its = and > ignore case. A read that goes on from
// a row compares such a column once more under the case-exact collation of the same locale, the
// expression returned here, so it follows the server's order; empty where the two agree.
std::string case_tie_break(const FieldInfo& field, const std::string& column);

// The first of rows equal by a key that is not unique is the first by the rest of the key, as on
// the embedded database: on Firebird its text columns are ordered by UPPER(column) (the rows are
// few, all equal to the key, so nothing is lost by sorting them).
bool order_text_by_upper(const FieldInfo& field);

// The field that holds the column a field reads: itself when stored, else the field it lies over.
int stored_base(const Record& record, int field);

}  // namespace datos
