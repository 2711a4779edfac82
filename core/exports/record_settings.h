#pragma once
// The record a call starts on, as a caller would have left it in the buffers:
//   --fetch PREFIX:FIELD=VALUE   a field of a table's (or alias's) primary key; once every field
//                                of the key is given, the row is fetched into the buffer
//   --set PREFIX:FIELD=VALUE     one buffer field, after the fetches
#include <string>
#include <utility>
#include <vector>

namespace datos {
class Field;
}

namespace core {

using LabelValues = std::vector<std::pair<std::string, std::string>>;   // in the order given

// Fetches the rows into the calling thread's buffers, then sets the fields. Why one cannot be
// made (a label that names no field or no key field, a key given in part or twice, a value that
// does not fit its field, a row that does not exist), or empty. Reads the database, writes nothing
// to it: a command can make them once to check them before anything else is set.
std::string make_record_settings(const LabelValues& fetches, const LabelValues& sets);

// The text as the field's value: whole numbers within BYTE, SHORT and LONG, numbers for REAL,
// DECIMAL within its digits (rounded to its places), texts that fit STRING(n) / CSTRING(n), dates
// "YYYY-MM-DD" or "YYYYMMDD" ("" no date), times "HH:MM[:SS]", date-times in ISO form. Why it
// does not fit, or empty (and the field set).
std::string set_field_text(datos::Field& field, const std::string& text);

}  // namespace core
