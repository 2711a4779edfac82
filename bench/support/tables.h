#pragma once
// Generated tables the benchmarks share.
#include <string>

namespace bench {

// Descriptions made of three syllables and a number ("Celaba 103004"); about one in fifty begins
// with "cel".
std::string description(long n);
// Nine digits, so that the codes sort as their numbers do.
std::string code(long n);
// A database file with the schema and TAB_TEL_TIPOS filled with `rows` generated rows, made once
// under $TMPDIR/moltra-bench and kept for later runs.
std::string telephone_types(long rows);
// A folder for files a benchmark makes and throws away.
std::string scratch_folder();

}  // namespace bench
