#pragma once
// ViewManager: ordered, filtered reads over a primary table and the tables joined to it.
//
// The view's SQL names its tables A (the primary), B, C… by position, so SQL conditions handed
// in from outside use those names. Reads fetch a page at a time and go on from the last row
// read ("WHERE order > last row ORDER BY … TOP page"), so opening a list over a large table
// costs one page; a read that goes on past it fetches growing batches. Each row read fills the buffers of the view's tables on the calling thread;
// fields the view does not read keep their buffer values.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outside/db/value.h"
#include "outside/runtime/value.h"

namespace datos {

class Field;
class Key;
class Record;
class Relation;
class TableDef;

enum class JoinKind { Inner, LeftOuter };

// Answers of a row check, as the class library's ValidateRecord.
constexpr int kRecordOK = 0;
constexpr int kRecordOutOfRange = 1;   // the row and every one after it: reading stops
constexpr int kRecordFiltered = 2;     // this row is skipped

class ViewManager {
public:
    explicit ViewManager(const TableDef& primary);
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;
    ~ViewManager();

    // Joins a table through the declared relation between it and a table already in the view.
    // Answers its position (1 = B), or -1 when no relation links them.
    int Join(const TableDef& table, JoinKind kind = JoinKind::LeftOuter);
    // Joins on explicit pairs: (field of the joined table, field of a table already in the view).
    int Join(const TableDef& table, const std::vector<std::pair<const Field*, const Field*>>& on,
             JoinKind kind = JoinKind::LeftOuter);
    int table_count() const;
    const TableDef& table(int position) const;

    // Fields read from the database; a table with none named has all its stored fields read.
    // The primary table's primary key is always read. Fields of the buffers or the prototypes.
    void Project(const Field& field);
    // Whether a row read fills the field of that label ("TTEL:DESCRIPCION", case ignored).
    bool Reads(std::string_view label) const;

    // Order by a key of a table of the view, or by a list: "+TTEL:DESCRIPCION,-TTEL:ID_TIPO_TEL",
    // "UPPER(TTEL:DESCRIPCION)", SQL terms such as "A.DESCRIPCION DESC". The primary key of the
    // primary table always ends the order so that it is total. Answers 0, or 47 naming the bad term.
    int SetOrder(const Key& key);
    int SetOrder(std::string_view order);

    // Ranges, evaluated by Open, Reset and ResetFromBuffer: the field equal to its own buffer value, equal to
    // another field's buffer value (a parent's), between two values, or the child fields of a
    // relation equal to the parent's key in the parent's buffer.
    void AddRange(const Field& field);
    void AddRange(const Field& field, const Field& value);
    void AddRange(const Field& field, const rt::Value& low, const rt::Value& high);
    void AddRange(const Relation& relation);
    void ClearRanges();

    // The view's own filter: an SQL condition over A, B… with bound parameters.
    void SetFilter(std::string_view condition, db::Params params = {});
    // The SQL-filter property: a condition starting with "+" is joined with AND to the view's own
    // filter and range; any other replaces them; an empty one clears the property.
    void SetSQLFilter(std::string_view condition, db::Params params = {});
    const std::string& SQLFilter() const { return sql_filter_; }
    // Checked on each row after it is read into the buffers (kRecordOK, kRecordFiltered,
    // kRecordOutOfRange); the evaluator's filter expressions come in through here.
    void SetValidator(std::function<int()> validator) { validator_ = std::move(validator); }

    // Open checks that the tables are open (37 otherwise); reads need an open view.
    int Open();
    int Close();
    bool opened() const { return opened_; }
    void SetPageSize(int rows);
    int page_size() const { return page_rows_; }

    // Unpositioned: Next reads from the first row, Previous from the last.
    int Reset();
    // Positioned at the order's field values in the buffers: Next reads rows at or after them,
    // Previous rows at or before them.
    int ResetFromBuffer();
    // 0 with the row in the buffers; 33 at the end; 37 when not open; 90 on a database error.
    int Next();
    int Previous();

    // The statement of the last page read (tests and traces).
    const std::string& last_statement() const { return last_statement_; }

    // The fields of table `table` (from 0) that a fetch reads: all its stored fields, or the
    // projected ones with the first table's primary key.
    std::vector<int> read_fields(int table) const;

private:
    friend class FileManager;
    struct ViewTable;
    struct Term;
    struct Range;
    struct Location {
        int table = -1, field = -1;
    };

    Location locate(const Field& field) const;
    bool may_be_null(Location at) const;     // NULL sorts before every value
    std::string column(int table, int field) const;
    std::vector<Term> full_order() const;
    void add_case_ties(std::vector<Term>& order) const;
    bool unique_index_could_serve(const std::vector<Term>& order) const;
    std::string where_clause(const std::vector<Term>& order, bool forward, db::Params& params) const;
    int batch_rows() const;
    int fetch_page(bool forward);
    int step(bool forward);
    void load_row(const db::Row& row);

    std::vector<ViewTable> tables_;
    std::vector<Term> order_;
    std::vector<Range> ranges_;
    std::string filter_;
    db::Params filter_params_;
    std::string sql_filter_;
    db::Params sql_filter_params_;
    std::function<int()> validator_;
    bool opened_ = false;
    int page_rows_ = 50;

    // What the rows of the current page hold, table by table.
    struct ReadTable {
        Record* buffer;
        std::vector<int> fields;
    };
    std::vector<ReadTable> layout_;
    std::vector<int> position_columns_;      // the columns that hold each order term

    // Reading state: rows fetched ahead in the current direction and where reading stands.
    std::deque<db::Row> page_;
    bool forward_ = true;
    bool exhausted_ = false;
    int fetches_ = 0;                        // since the last reset or turn of direction
    int last_batch_ = 0;                     // rows the last fetch asked for
    static constexpr int kMaxBatchRows = 1000;
    db::Row last_position_;                  // order cells of the last row read
    db::Params start_;                       // inclusive start from the buffers, when positioned
    std::string last_statement_;
};

}  // namespace datos
