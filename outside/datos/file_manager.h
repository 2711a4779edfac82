#pragma once
// FileManager: one per table per thread; reads and writes the table's thread buffer.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/value.h"
#include "outside/runtime/errors.h"

namespace classlib {
class ErrorClass;
}
namespace db {
class Cursor;
}

namespace datos {

class Field;
class Key;
class Record;
class TableDef;
class ViewManager;

// Answers of the reporting operations, as the class library's levels.
constexpr int kLevelBenign = 0;
constexpr int kLevelFatal = 3;
constexpr int kLevelNotify = 5;

// A failed reporting operation: what was asked ("Open", "Insert", …), of which table, the error
// it left, and the error object the table's manager was given (null when none was).
struct TableFault {
    std::string operation;
    std::string table;
    rt::ErrorState error;
    classlib::ErrorClass* errors = nullptr;
    std::string trace = {};   // a line the reporter also traces, for faults the caller does not examine
};
// Shows a fault through the error object MOLTRA:INIT installs and answers the level to return.
using ErrorReporter = std::function<int(const TableFault& fault)>;
void set_error_reporter(ErrorReporter reporter);
// Hands a fault to the installed reporter; kLevelNotify, showing nothing, when none is installed.
// Data-library services that fail outside a table manager report through here too.
int report_fault(const TableFault& fault);

// Each operation sets the runtime's error state (rt::error_state()) and keeps its own copy.
// Try* operations answer the runtime error code and report nothing; the others answer a level
// and report failures through the error reporter.
class FileManager {
public:
    explicit FileManager(const TableDef& table);
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;
    ~FileManager();

    const TableDef& table() const { return *table_; }
    Record& buffer() const;                 // the calling thread's

    // Counted: the table stays open until as many Close as Open. 2 when the table is missing.
    int Open();
    int TryOpen();
    int Close();                            // 37 when not open
    bool opened() const { return use_count_ > 0; }
    int use_count() const { return use_count_; }
    // Declares how the caller uses the open table (the kind is kept, not interpreted).
    int UseFile(int kind = 0);
    int use_kind() const { return use_kind_; }

    // By the key's field values in the buffer. 35 when no row matches; the buffer is then cleared
    // except those key fields.
    int Fetch(const Key& key);
    int TryFetch(const Key& key);
    // Rows of several tables, each by its key as TryFetch would read it, in as few statements as
    // the database takes: each buffer left and each code answered as TryFetch would. A key that is
    // not unique, holds a NULL or shares its table with an earlier one, and every key of a
    // statement that failed, are read one by one.
    static std::vector<int> TryFetchTogether(const std::vector<const Key*>& keys);
    // Writes every stored field, each a bound parameter. 40 when a unique key is taken.
    int Insert();
    int TryInsert();
    // Update and Delete find the row by the primary key values in the buffer; 33 when none.
    int Update();
    int TryUpdate();
    int Delete();
    int TryDelete();
    void ClearBuffer();

    // Ordered reads by key from the key values in the buffer (from the start when they are all
    // blank), a page at a time. Next/Previous answer a level; TryNext/TryPrevious 0, 33 at the end.
    int Set(const Key& key);
    int Next();
    int TryNext();
    int Previous();
    int TryPrevious();
    void SetPageSize(int rows);

    // The table's SQL text: runs the statement now; the following Next fill the stored fields,
    // in declaration order, from the answer's columns. Answers the error code. Ends any Set.
    int SetSQL(std::string_view sql, const db::Params& params = {});

    // The last operation's error (0 when it succeeded).
    int GetError() const { return error_.code; }
    int ErrorCode() const { return error_.code; }
    const rt::ErrorState& LastError() const { return error_; }

    void SetErrors(classlib::ErrorClass* errors) { errors_ = errors; }
    classlib::ErrorClass* Errors() const { return errors_; }

    // Gives every table manager of the calling thread this error object: those it has now, and
    // each one it makes later (a thread makes a manager at its first use of the table).
    static void SetThreadErrors(classlib::ErrorClass* errors);

private:
    int succeed();
    int fail(int code, std::string_view file_code = {}, std::string_view file_text = {});
    int fail(const std::exception& e);
    int not_found(const Key& key);
    int report(std::string_view operation, int code);
    int read(bool forward);
    int read_sql_row();
    // Whether another row holds a unique key of the buffer; `own` is the key of the row being updated.
    bool duplicate_key(const Key* own = nullptr);
    int write_by_primary(bool remove);

    const TableDef* table_;
    int use_count_ = 0;
    int use_kind_ = 0;
    int page_rows_ = 100;
    rt::ErrorState error_;
    classlib::ErrorClass* errors_ = nullptr;
    std::unique_ptr<ViewManager> ordered_;  // Set / Next / Previous
    std::unique_ptr<db::Cursor> sql_;       // SetSQL answer
};

// Rows of a table read in one statement, for a caller about to fetch many of them one at a time
// by the primary key (the lines of a record, each with its product): each fetch then fills the
// buffer from the row read, as TryFetch would, without a statement of its own.
class ReadAhead {
public:
    explicit ReadAhead(const TableDef& table) : table_(&table) {}

    // The rows the condition chooses ("ID_PRODUCTO IN (SELECT …)"); false, nothing kept, when
    // the statement failed.
    bool read(std::string_view condition, const db::Params& params = {});
    // The rows whose primary key (of one field) is among the values the statement answers in a
    // column of the key field's name ("SELECT ID_PRODUCTO FROM Contratos_Prod WHERE …"), joined
    // to them: a server reads the table's index for each value, where it runs an IN (SELECT …)
    // again for each row of the table. A value may repeat (a DISTINCT would cost a temporary
    // table); its row is kept once.
    bool read_keys(std::string_view keys, const db::Params& params = {});
    // The rows whose primary key (of one field) is one of `codes`, bound; none asked reads
    // nothing and holds no row.
    bool read_codes(const std::vector<std::string>& codes);
    // The buffer filled from the row read of the primary key the buffer holds; false, the
    // buffer untouched, when no such row was read.
    bool fetch() const;
    // The first primary key field of each row read.
    std::vector<std::string> keys() const;
    // Whether the last read went through (it may have chosen no row).
    bool was_read() const { return read_; }
    // The cells of each row read, in the order of the table's stored fields; a field's place in
    // them (-1 for a field the table does not store); the row of a one-field primary key's value.
    void each(const std::function<void(const std::vector<db::Cell>&)>& row) const;
    int position(const Field& field) const;
    const std::vector<db::Cell>* row(std::string_view key) const;

private:
    bool read_answer(const std::string& sql, const db::Params& params);
    std::string key_of(const Record& record) const;

    const TableDef* table_;
    std::map<std::string, std::vector<db::Cell>> rows_;
    bool read_ = false;
};

}  // namespace datos
