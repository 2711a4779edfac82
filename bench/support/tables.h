#pragma once
// Generated tables the benchmarks share.
#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {
class Connection;
}

namespace bench {

// Descriptions made of three syllables and a number ("Celaba 103004"); about one in fifty begins
// with "cel".
std::string description(long n);
// Nine digits, so that the codes sort as their numbers do.
std::string code(long n);
// TAB_TEL_TIPOS filled with `rows` generated rows (codes 1 to rows) in one transaction, on either
// backend.
void fill_telephone_types(db::Connection& c, long rows);
// A database file with the schema and TAB_TEL_TIPOS filled with `rows` generated rows, made once
// under $TMPDIR/moltra-bench and kept for later runs.
std::string telephone_types(long rows);
// A folder for files a benchmark makes and throws away.
std::string scratch_folder();
// The database file `name` under the scratch folder, made with the schema and `fill` the first
// time and kept for later runs.
std::string generated_database(const std::string& name, const std::function<void(db::Connection&)>& fill);
// A bare handle on `path` (`flags` as sqlite3_open_v2's) with the schema's collation and
// functions, which its columns are declared with; throws when it cannot be opened. A handle that
// writes commits as the data layer's connection does (WAL, synchronous NORMAL), so both sides of a
// write pay the same for durability.
sqlite3* open_bare(const std::string& path, int flags);
// `sql` prepared on a bare handle, the texts bound to its first markers and `rows` to the one
// after them (the page's LIMIT); throws SQLite's message when it does not prepare.
sqlite3_stmt* prepare_page(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts, int rows);
// Steps through a prepared page reading every column, then finalizes it; answers the rows read
// and, when asked, leaves the last row's columns 1 and 0 (the order's text and its key) in `last`.
int step_page(sqlite3_stmt* st, std::vector<std::string>* last = nullptr);

}  // namespace bench
