/*
 * Reads and writes one table's rows through the calling thread's record buffer and database
 * connection. The Try methods return an error code and record it through succeed or fail; their
 * plain counterparts pass that code to report, which calls the installed reporter and returns a
 * level instead. Work needs a successful open first. Sequential reading has one source at a time,
 * an ordered view started by Set or a cursor started by SetSQL, and each replaces the other.
 * ReadAhead keeps whole rows in memory under their primary key, so later lookups need no query.
 */
#include "outside/datos/file_manager.h"

#include <algorithm>
#include <mutex>

#include "outside/datos/sql_text.h"
#include "outside/datos/table.h"
#include "outside/datos/view_manager.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace datos {

namespace {

// Guards the reporter shared by all threads; both installing and copying it take this lock.
std::mutex reporter_mutex;
ErrorReporter& installed_reporter() {
    static ErrorReporter reporter;
    return reporter;
}

// "k1 = ? AND k2 = ?" over the key's fields as the buffer holds them.
SqlPart key_condition(const Key& key, const Record& buffer) {
    // Text and parameters are appended together, part by part, so the marks and their values stay
    // in the same order.
    SqlPart out;
    for (const KeyPart& p : key.parts()) {
        if (!out.sql.empty()) out.sql += " AND ";
        SqlPart eq = equal_to(p.field, buffer.field(p.index).param());
        out.sql += eq.sql;
        out.params.insert(out.params.end(), eq.params.begin(), eq.params.end());
    }
    return out;
}

std::string column_list(const TableDef& table) {
    std::string out;
    for (int i : table.stored_fields()) {
        if (!out.empty()) out += ", ";
        out += table.prototype().field(i).name();
    }
    return out;
}

}  // namespace

// The column order is a contract: column i of the answer is loaded into field stored_fields()[i],
// so every reader of this list must walk the stored fields in the same order. With alias "L1" a
// field CODE is passed on as "L1.CODE".
std::string select_list(const TableDef& table, std::string_view alias) {
    const std::string prefix = alias.empty() ? std::string() : std::string(alias) + ".";
    std::string out;
    for (int i : table.stored_fields()) {
        if (!out.empty()) out += ", ";
        out += selected_column(table, i, prefix + table.prototype().field(i).name());
    }
    return out;
}

void set_error_reporter(ErrorReporter reporter) {
    std::lock_guard lock(reporter_mutex);
    installed_reporter() = std::move(reporter);
}

// The reporter is copied under the lock and called after it is released, so a reporter that causes
// another fault, or installs a new reporter, does not deadlock on the mutex.
int report_fault(const TableFault& fault) {
    ErrorReporter reporter;
    {
        std::lock_guard lock(reporter_mutex);
        reporter = installed_reporter();
    }
    return reporter ? reporter(fault) : kLevelNotify;
}

namespace {

struct ThreadManagers {
    classlib::ErrorClass* errors = nullptr;
    // Tells a null object handed over on purpose from none handed over yet; in the second case a
    // new manager keeps its own initial value.
    bool errors_given = false;
    std::vector<FileManager*> managers;
};

ThreadManagers& thread_managers() {
    thread_local ThreadManagers m;
    return m;
}

}  // namespace

FileManager::FileManager(const TableDef& table) : table_(&table) {
    ThreadManagers& m = thread_managers();
    if (m.errors_given) errors_ = m.errors;
    m.managers.push_back(this);
}

// Searches the list of the thread that runs the destructor, so a manager has to be destroyed on
// the thread that made it, or its pointer stays in the other list.
FileManager::~FileManager() { std::erase(thread_managers().managers, this); }

// Covers managers already made on this thread at once, and later ones through the constructor.
void FileManager::SetThreadErrors(classlib::ErrorClass* errors) {
    ThreadManagers& m = thread_managers();
    m.errors = errors;
    m.errors_given = true;
    for (FileManager* f : m.managers) f->SetErrors(errors);
}

Record& FileManager::buffer() const { return table_->buffer(); }

int FileManager::succeed() {
    rt::clear_error();
    error_ = rt::ErrorState{};
    return 0;
}

// Posts the error to the runtime first and then copies it back, so both hold the same state.
// Returning the code lets callers fail and return in one statement.
int FileManager::fail(int code, std::string_view file_code, std::string_view file_text) {
    rt::set_error(code, file_code, file_text, table_->name());
    error_ = rt::error_state();
    return code;
}

// Only a database error carries a native code; any other exception keeps just its text.
int FileManager::fail(const std::exception& e) {
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e)) return fail(rt::kFileSystemError, dbe->native_code(), dbe->what());
    return fail(rt::kFileSystemError, {}, e.what());
}

int FileManager::report(std::string_view operation, int code) {
    if (code == 0) return kLevelBenign;
    // Taken before the reporter runs, since a reporter may use tables itself and overwrite both
    // copies of the error.
    const rt::ErrorState keep = error_;
    const int level = report_fault({std::string(operation), table_->name(), keep, errors_});
    // Showing the error must not change what the caller reads of it.
    error_ = keep;
    rt::error_state() = keep;
    return level;
}

// ---- Open / Close ----

int FileManager::TryOpen() {
    // Opens are counted: after two opens, the first Close leaves the table usable and the second
    // ends it. Only the first open asks the database whether the table is there, and a failed one
    // leaves the count at zero, so it needs no Close.
    if (use_count_ > 0) {
        ++use_count_;
        return succeed();
    }
    try {
        db::thread_connection().require_table(table_->sql_name());
    } catch (const db::Error& e) {
        return fail(rt::kFileNotFound, e.native_code(), e.what());
    } catch (const std::exception& e) {
        return fail(e);
    }
    ++use_count_;
    return succeed();
}

int FileManager::Open() { return report("Open", TryOpen()); }

int FileManager::Close() {
    if (use_count_ == 0) return fail(rt::kFileNotOpen, {}, table_->name() + " is not open");
    if (--use_count_ == 0) {
        // The last Close also ends any reading in progress; a later open has to call Set or SetSQL
        // again.
        sql_.reset();
        ordered_.reset();
    }
    return succeed();
}

int FileManager::UseFile(int kind) {
    if (!opened()) return report("UseFile", fail(rt::kFileNotOpen, {}, table_->name() + " is not open"));
    use_kind_ = kind;
    return succeed();
}

// ---- Keyed reads and writes ----

int FileManager::TryFetch(const Key& key) {
    if (!opened()) return fail(rt::kFileNotOpen, {}, table_->name() + " is not open");
    Record& b = buffer();
    // The condition takes its values from the buffer now, before a found row or not_found
    // overwrites it.
    SqlPart where = key_condition(key, b);
    std::string sql = "SELECT TOP 1 " + select_list(*table_) + " FROM " + table_->sql_name() + " WHERE " + where.sql;
    // A unique key matches one row at most. For any other key, TOP 1 would return an arbitrary
    // match without an order.
    if (!key.unique()) {
        sql += " ORDER BY ";
        for (std::size_t i = 0; i < key.parts().size(); ++i) {
            const KeyPart& p = key.parts()[i];
            const bool upper = p.index >= 0 && order_text_by_upper(b.field(p.index).info());
            sql += (i ? ", " : "") + (upper ? "UPPER(" + p.field + ")" : p.field) + (p.descending ? " DESC" : "");
        }
        // The primary key settles ties, in the direction of the key's last part. For a key of NAME
        // and DAY descending with primary key ID, where NAME is compared in upper case, the order
        // is UPPER(NAME), DAY DESC, ID DESC.
        if (const Key* pk = table_->primary_key()) {   // as the key's index carries it
            const char* direction = !key.parts().empty() && key.parts().back().descending ? " DESC" : "";
            for (const KeyPart& p : pk->parts()) sql += ", " + p.field + direction;
        }
    }
    try {
        auto cursor = db::thread_connection().query(sql, where.params);
        if (!cursor->next()) return not_found(key);
        const auto& stored = table_->stored_fields();
        for (std::size_t i = 0; i < stored.size(); ++i) b.field(stored[i]).load(cursor->column(static_cast<int>(i)));
    } catch (const std::exception& e) {
        return fail(e);
    }
    return succeed();
}

// What was looked for stays; the rest of the buffer is cleared.
int FileManager::not_found(const Key& key) {
    Record& b = buffer();
    std::vector<rt::Value> keep;
    // The key's values are copied out first because clear() blanks those fields too. After a miss
    // the caller still sees the code it asked for, next to empty descriptions.
    for (const KeyPart& p : key.parts()) keep.push_back(b.field(p.index).get());
    b.clear();
    for (std::size_t i = 0; i < keep.size(); ++i) b.field(key.parts()[i].index).set(keep[i]);
    return fail(rt::kRecordNotFound);
}

namespace {

// Where a key's first field comes in its table's stored fields: a matched row has it not NULL
// (the key holds no NULL); -1 when the key cannot be read in a join.
int joinable_at(const Key& key) {
    const TableDef& table = key.table();
    // The key must be unique, or the join could multiply the single row, and no part may be NULL,
    // since "= NULL" matches nothing in SQL.
    if (!table.access().opened() || !key.unique() || key.parts().empty()) return -1;
    for (const KeyPart& p : key.parts())
        if (p.index < 0 || is_null(table.buffer().field(p.index).param())) return -1;
    const auto& stored = table.stored_fields();
    // Turns the field index into a column position: with stored fields 0, 2 and 5, a key starting
    // at field 2 gives 1.
    const auto it = std::find(stored.begin(), stored.end(), key.parts().front().index);
    return it == stored.end() ? -1 : static_cast<int>(it - stored.begin());
}

}  // namespace

// A row of one row joined to each table by its key: each table's columns in turn, NULL when no
// row matches.
std::vector<int> FileManager::TryFetchTogether(const std::vector<const Key*>& keys) {
    // -1 marks a key not read yet; whatever still has it after the joins goes through TryFetch at
    // the end.
    std::vector<int> codes(keys.size(), -1);
    const bool firebird = db::thread_connection().dialect() == db::Dialect::Firebird;
    std::vector<std::vector<std::size_t>> statements(1);
    std::vector<int> found_at(keys.size(), -1);
    // A statement joins so many tables and answers so many columns at most (SQLite's limits are
    // 64 and 2,000), and on Firebird a row of at most so many bytes.
    constexpr std::size_t kTables = 32, kColumns = 1000;
    std::size_t columns = 0;
    int bytes = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TableDef& table = keys[i]->table();
        found_at[i] = joinable_at(*keys[i]);
        if (found_at[i] < 0) continue;
        // A table joins only once over all statements, because two keys of the same table would
        // load the same buffer. The later key is left for the single reads.
        bool shared = false;
        for (const auto& st : statements)
            for (std::size_t j : st) shared = shared || &keys[j]->table() == &table;
        if (shared) continue;
        const int row = firebird ? firebird_row_bytes(table) : 0;
        const std::size_t width = table.stored_fields().size();
        // A table that exceeds a limit by itself still gets a statement, because an empty one is
        // never closed. With widths 400, 400 and 300, the third would make 1100 columns, so it
        // starts the second statement.
        if (!statements.back().empty() &&
            (statements.back().size() == kTables || columns + width > kColumns || bytes + row > kFirebirdMaxRowBytes)) {
            statements.emplace_back();
            columns = 0;
            bytes = 0;
        }
        statements.back().push_back(i);
        columns += width;
        bytes += row;
    }
    for (const std::vector<std::size_t>& st : statements) {
        // A join of one table saves no round trip, so that key is left for TryFetch.
        if (st.size() < 2) continue;
        std::string list, joins;
        db::Params params;
        for (std::size_t n = 0; n < st.size(); ++n) {
            const Key& key = *keys[st[n]];
            const TableDef& table = key.table();
            const std::string alias = "L" + std::to_string(n + 1);
            list += (list.empty() ? "" : ", ") + select_list(table, alias);
            joins += " LEFT JOIN " + table.sql_name() + " " + alias + " ON ";
            for (std::size_t p = 0; p < key.parts().size(); ++p) {
                const KeyPart& part = key.parts()[p];
                // Parameters are added in the order of the ON clauses, table by table and part by
                // part, matching the marks from left to right.
                joins += (p ? " AND " : "") + alias + "." + part.field + " = ?";
                params.push_back(table.buffer().field(part.index).param());
            }
        }
        try {
            // The one-row source on the left makes the joins answer a row even when no table
            // matches, so each table's miss can be told apart.
            auto cursor = db::thread_connection().query("SELECT " + list + " FROM (SELECT 1 AS ONE_ROW) R" + joins, params);
            if (!cursor->next()) continue;
            int first = 0;
            for (std::size_t i : st) {
                const TableDef& table = keys[i]->table();
                FileManager& m = table.access();
                const auto& stored = table.stored_fields();
                // joinable_at admitted only non-NULL key values, so a NULL here can only mean that
                // the join found no row for this table.
                if (cursor->column(first + found_at[i]).is_null()) {
                    codes[i] = m.not_found(*keys[i]);
                } else {
                    Record& b = m.buffer();
                    for (std::size_t c = 0; c < stored.size(); ++c)
                        b.field(stored[c]).load(cursor->column(first + static_cast<int>(c)));
                    codes[i] = m.succeed();
                }
                // Moves on by the table's full width whether or not it matched: after a first
                // table of 5 columns, the second starts at column 5.
                first += static_cast<int>(stored.size());
            }
        } catch (const std::exception&) {
            // Read one by one below, so that each failure is the table's own.
        }
    }
    // Picks up the keys that could not be joined, those left alone in a statement and those whose
    // statement failed, each with its own error.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (codes[i] < 0) codes[i] = keys[i]->table().access().TryFetch(*keys[i]);
    return codes;
}

int FileManager::Fetch(const Key& key) { return report("Fetch", TryFetch(key)); }

// Runs after a failed write to find out whether a unique key was the cause. An insert passes no
// own key, so every unique key is tried; an update passes its primary key, which is skipped and
// used to leave out the row itself.
bool FileManager::duplicate_key(const Key* own) {
    const Record& b = buffer();
    for (const Key* k : table_->keys()) {
        if (!k->unique() || k == own) continue;
        SqlPart where = key_condition(*k, b);
        // An updated row holds its own keys: only another row holding one is a duplicate.
        if (own) {
            // For a unique CODE and primary key ID this gives "(CODE = ?) AND NOT (ID = ?)", with
            // the own key's parameters after the others.
            const SqlPart self = key_condition(*own, b);
            where.sql = "(" + where.sql + ") AND NOT (" + self.sql + ")";
            where.params.insert(where.params.end(), self.params.begin(), self.params.end());
        }
        try {
            auto cursor = db::thread_connection().query("SELECT TOP 1 1 FROM " + table_->sql_name() + " WHERE " + where.sql,
                                                        where.params);
            if (cursor->next()) return true;
        } catch (const std::exception&) {
            // If the check itself fails, the answer is no, and the caller reports the original
            // write error.
            return false;
        }
    }
    return false;
}

int FileManager::TryInsert() {
    if (!opened()) return fail(rt::kFileNotOpen, {}, table_->name() + " is not open");
    const Record& b = buffer();
    std::string marks;
    db::Params params;
    // Walks the same stored fields as column_list, so each mark lines up with its column.
    for (int i : table_->stored_fields()) {
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(b.field(i).param());
    }
    const std::string sql = "INSERT INTO " + table_->sql_name() + " (" + column_list(*table_) + ") VALUES (" + marks + ")";
    try {
        db::thread_connection().execute(sql, params);
    } catch (const std::exception& e) {
        // Duplicates are looked for only after the database refuses the row, so a successful
        // insert costs one statement.
        if (duplicate_key()) {
            const auto* dbe = dynamic_cast<const db::Error*>(&e);
            return fail(rt::kDuplicateKey, dbe ? dbe->native_code() : "", e.what());
        }
        return fail(e);
    }
    return succeed();
}

int FileManager::Insert() { return report("Insert", TryInsert()); }

// Finds the row by the primary key as the buffer holds it now. Changing a key field before an
// update therefore addresses another row; it does not rename this one.
int FileManager::write_by_primary(bool remove) {
    if (!opened()) return fail(rt::kFileNotOpen, {}, table_->name() + " is not open");
    const Key* pk = table_->primary_key();
    if (!pk) return fail(rt::kInvalidRecord, {}, table_->name() + " has no primary key");
    const Record& b = buffer();
    SqlPart where = key_condition(*pk, b);
    std::string sql;
    db::Params params;
    if (remove) {
        sql = "DELETE FROM " + table_->sql_name() + " WHERE " + where.sql;
    } else {
        for (int i : table_->stored_fields()) {
            bool in_key = false;
            // Key fields are left out of SET: with primary key ID and fields ID, NAME and AGE, the
            // text is "NAME = ?, AGE = ?".
            for (const KeyPart& p : pk->parts()) in_key = in_key || p.index == i;
            if (in_key) continue;
            sql += (sql.empty() ? "" : ", ") + b.field(i).name() + " = ?";
            params.push_back(b.field(i).param());
        }
        if (sql.empty()) {
            // Nothing but the key: the row either is there or is not.
            sql = "UPDATE " + table_->sql_name() + " SET " + pk->parts()[0].field + " = " + pk->parts()[0].field;
        } else {
            sql = "UPDATE " + table_->sql_name() + " SET " + sql;
        }
        sql += " WHERE " + where.sql;
    }
    // The WHERE values must follow the SET values, because marks are filled by position. A delete
    // has only the WHERE values.
    params.insert(params.end(), where.params.begin(), where.params.end());
    try {
        // The statement can succeed and touch no row, for example when the row was deleted
        // meanwhile; that is returned as an error, not as success.
        if (db::thread_connection().execute(sql, params) == 0)
            return fail(rt::kRecordNotAvailable, {}, "no row of " + table_->name() + " has that primary key");
    } catch (const std::exception& e) {
        if (!remove && duplicate_key(pk)) return fail(rt::kDuplicateKey, {}, e.what());
        return fail(e);
    }
    return succeed();
}

int FileManager::TryUpdate() { return write_by_primary(false); }

int FileManager::Update() { return report("Update", TryUpdate()); }

int FileManager::TryDelete() { return write_by_primary(true); }

int FileManager::Delete() { return report("Delete", TryDelete()); }

void FileManager::ClearBuffer() { buffer().clear(); }

// ---- Ordered reads ----

int FileManager::Set(const Key& key) {
    if (!opened()) return fail(rt::kFileNotOpen, {}, table_->name() + " is not open");
    // An open SQL cursor has to go, since read() prefers it when moving forward.
    sql_.reset();
    if (!ordered_) ordered_ = std::make_unique<ViewManager>(*table_);
    ordered_->SetPageSize(page_rows_);
    if (int rc = ordered_->SetOrder(key)) return fail(rc, {}, rt::error_state().file_text);
    ordered_->opened_ = true;
    const Record& b = buffer();
    bool blank = true;
    // Only when every part of the key is blank does reading start from the beginning of the order;
    // one filled part is enough to position from the buffer.
    for (const KeyPart& p : key.parts()) blank = blank && b.field(p.index).is_blank();
    if (blank) {
        ordered_->Reset();
    } else {
        ordered_->ResetFromBuffer();
    }
    return succeed();
}

void FileManager::SetPageSize(int rows) {
    // Remembered even without a view, so the next Set uses it; values below 1 become 1.
    page_rows_ = std::max(1, rows);
    if (ordered_) ordered_->SetPageSize(page_rows_);
}

int FileManager::read(bool forward) {
    if (!opened()) return fail(rt::kFileNotOpen, {}, table_->name() + " is not open");
    // A SQL cursor can only move forward, so going back while one is open ends in the error below.
    if (sql_ && forward) return read_sql_row();
    if (!ordered_ || sql_) return fail(rt::kRecordNotAvailable, {}, "no Set before reading " + table_->name());
    if ((forward ? ordered_->Next() : ordered_->Previous()) != 0) {
        // The view has already posted its error to the runtime; it is only copied here, so its
        // code and text are kept.
        error_ = rt::error_state();
        return error_.code;
    }
    return succeed();
}

int FileManager::TryNext() { return read(true); }

int FileManager::TryPrevious() { return read(false); }

int FileManager::Next() {
    const int code = read(true);
    // Reading without a Set gives this same code, so it too returns without calling the reporter.
    if (code == rt::kRecordNotAvailable) return kLevelNotify;   // the end is no error to show
    return report("Next", code);
}

int FileManager::Previous() {
    const int code = read(false);
    if (code == rt::kRecordNotAvailable) return kLevelNotify;
    return report("Previous", code);
}

// ---- SQL text ----

int FileManager::SetSQL(std::string_view sql, const db::Params& params) {
    if (!opened()) return fail(rt::kFileNotOpen, {}, table_->name() + " is not open");
    // Both sources are dropped before the query runs, so after a failed query there is nothing to
    // read, not the rows of an earlier request. The query must select its columns in stored-field
    // order, as rows are loaded by position.
    sql_.reset();
    ordered_.reset();
    try {
        sql_ = db::thread_connection().query(sql, params);
    } catch (const std::exception& e) {
        return fail(e);
    }
    return succeed();
}

int FileManager::read_sql_row() {
    try {
        if (!sql_->next()) {
            // Dropping the cursor at the end means that further forward reads find no source and
            // keep returning kRecordNotAvailable.
            sql_.reset();
            return fail(rt::kRecordNotAvailable);
        }
        Record& b = buffer();
        const auto& stored = table_->stored_fields();
        // A query with fewer columns than stored fields leaves the remaining fields as they were;
        // extra columns are ignored.
        const std::size_t n = std::min(stored.size(), static_cast<std::size_t>(sql_->column_count()));
        for (std::size_t i = 0; i < n; ++i) b.field(stored[i]).load(sql_->column(static_cast<int>(i)));
    } catch (const std::exception& e) {
        sql_.reset();
        return fail(e);
    }
    return succeed();
}

// ---- Read ahead ----

namespace {
// A key's value clipped and upper-cased, as the tables compare texts.
std::string key_text(const std::string& value) { return rt::upper(std::string(rt::clip(value))) + '\x1f'; }
}  // namespace

// Every part ends with the separator, so the parts "AB","C" and "A","BC" give different keys,
// while "ab " and "AB" give the same one.
std::string ReadAhead::key_of(const Record& record) const {
    std::string out;
    for (const KeyPart& p : table_->primary_key()->parts()) out += key_text(record.field(p.index).get().text());
    return out;
}

// The condition goes into the statement as written, so its values belong in params, in the order
// of its marks.
bool ReadAhead::read(std::string_view condition, const db::Params& params) {
    return read_answer("SELECT " + select_list(*table_) + " FROM " + table_->sql_name() + " WHERE " + std::string(condition),
                       params);
}

// keys is a query whose answer must have a column named like the primary key's only field, as the
// join compares the two. A primary key of several fields is refused, and the rows held before are
// dropped.
bool ReadAhead::read_keys(std::string_view keys, const db::Params& params) {
    const Key* pk = table_->primary_key();
    if (!pk || pk->parts().size() != 1) {
        rows_.clear();
        read_ = false;
        return false;
    }
    const std::string& key = pk->parts().front().field;
    return read_answer("SELECT " + select_list(*table_, "A") + " FROM " + table_->sql_name() + " A INNER JOIN (" + std::string(keys) + ") K ON A." +
                           key + " = K." + key,
                       params);
}

bool ReadAhead::read_codes(const std::vector<std::string>& codes) {
    const Key* pk = table_->primary_key();
    rows_.clear();
    read_ = false;
    if (!pk || pk->parts().size() != 1) return false;
    // Gathers the batches here because each read() empties rows_ first.
    std::map<std::string, std::vector<db::Cell>> all;
    constexpr std::size_t kCodesAStatement = 100;
    // 250 codes take three statements, of 100, 100 and 50. With no codes nothing is queried, and
    // the result is a successful, empty read.
    for (std::size_t from = 0; from < codes.size(); from += kCodesAStatement) {
        std::string marks;
        db::Params params;
        for (std::size_t i = from; i < std::min(codes.size(), from + kCodesAStatement); ++i) {
            marks += marks.empty() ? "?" : ", ?";
            params.emplace_back(codes[i]);
        }
        // One failed batch fails the whole read: the rows gathered so far are discarded, so a
        // partial set is not taken for a complete one.
        if (!read(pk->parts().front().field + " IN (" + marks + ")", params)) return false;
        all.merge(rows_);
    }
    rows_ = std::move(all);
    read_ = true;
    return true;
}

bool ReadAhead::read_answer(const std::string& sql, const db::Params& params) {
    rows_.clear();
    read_ = false;
    const Key* pk = table_->primary_key();
    if (!pk) return false;
    const auto& stored = table_->stored_fields();
    try {
        auto cursor = db::thread_connection().query(sql, params);
        while (cursor->next()) {
            std::vector<db::Cell> row;
            row.reserve(stored.size());
            for (std::size_t i = 0; i < stored.size(); ++i) row.push_back(cursor->column(static_cast<int>(i)));
            // Built in primary-key order from the cells' text, and has to equal what key_of makes
            // from a record, or fetch() would miss the row.
            std::string key;
            for (const KeyPart& p : pk->parts())
                for (std::size_t i = 0; i < stored.size(); ++i)
                    if (stored[i] == p.index) key += key_text(row[i].text());
            // emplace keeps the first row of a key, so a repeat from a join changes nothing.
            rows_.emplace(std::move(key), std::move(row));
        }
    } catch (const std::exception&) {
        rows_.clear();
        return false;
    }
    // Set only once the whole answer has been read; an answer without rows counts as read as well.
    read_ = true;
    return true;
}

// Rows come in the order of their upper-cased key text, not in the order the database answered.
void ReadAhead::each(const std::function<void(const std::vector<db::Cell>&)>& row) const {
    for (const auto& [key, cells] : rows_) row(cells);
}

// Gives the field's place in the cells that row() and each() hand out, or -1 for a field that is
// not stored.
int ReadAhead::position(const Field& field) const {
    const int index = table_->buffer().index_of(field);
    const auto& stored = table_->stored_fields();
    const auto at = std::find(stored.begin(), stored.end(), index);
    return index < 0 || at == stored.end() ? -1 : static_cast<int>(at - stored.begin());
}

// Adds a single separator, so only a primary key of one field can be found this way. The pointer
// holds until the next read, which clears the rows.
const std::vector<db::Cell>* ReadAhead::row(std::string_view key) const {
    const auto found = rows_.find(key_text(std::string(key)));
    return found == rows_.end() ? nullptr : &found->second;
}

// Looks up the primary key now in the buffer. On a miss it leaves the buffer and the error state
// alone, unlike TryFetch, so the caller can still query the table.
bool ReadAhead::fetch() const {
    if (rows_.empty()) return false;
    Record& b = table_->buffer();
    const auto found = rows_.find(key_of(b));
    if (found == rows_.end()) return false;
    const auto& stored = table_->stored_fields();
    for (std::size_t i = 0; i < stored.size(); ++i) b.field(stored[i]).load(found->second[i]);
    return true;
}

std::vector<std::string> ReadAhead::keys() const {
    std::vector<std::string> out;
    // Cuts at the first separator, so a key of several fields yields only its first part, clipped
    // and in upper case.
    for (const auto& [key, row] : rows_) out.push_back(key.substr(0, key.find('\x1f')));
    return out;
}

}  // namespace datos
