#pragma once
// The query-list family: read-only windows whose lists show rows the window fetches itself with
// SQL into queues of its own. No browse and no view: rows are never edited nor written back; the
// buttons reload a queue or open other procedures on the selected row.
//
//   const QueryListDesc kCuotas{
//       .procedure = "HistorialCuotas_FichaCliente",
//       .window = &resources::HISTORIAL_CUOTAS,
//       .close_button = "?Salir",
//       .tables = {&Cbtes, &Cbtes_Tipos},
//       .lists = {{.list = "?CUOTAS", .load_button = "?PROCESARVENTAS", .fields = {…}}},
//   };
//   class Cuotas : public reference::QueryListWindow { … Statement Build(std::size_t) override; };
//
// Load (a load button, or a post at opening): Update, the member's guard, its preparatory
// statements, its statement (traced), the queue emptied and filled row by row with each column
// converted to its field's kind, then the member's sort, the list redisplayed and its first row
// selected.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/frame.h"
#include "outside/db/value.h"

class SQLODBCClass;

namespace reference {

// A queue field's kind: how a column's text becomes its value.
enum class QueueKind {
    Long,      // a whole number
    Decimal,   // 2 places
    Date,      // "YYYY-MM-DD…" to a day number; empty or not a date: 0
    Text,      // cut to `size` characters
};

struct QueueFieldDesc {
    std::string_view name;      // "LOC:QU:FECHA"
    QueueKind kind = QueueKind::Text;
    std::size_t size = 0;       // texts: the most characters kept
};

// A queue of rows in its fields' order, the first field numbered 1 as list formats count them.
class QueryQueue {
public:
    using Row = std::vector<rt::Value>;

    explicit QueryQueue(const std::vector<QueueFieldDesc>& fields);

    // A cleared row buffer: 0 in numbers and dates, empty texts.
    Row blank() const;
    // The text of a column as field n's value.
    rt::Value convert(int field, std::string_view text) const;
    void add(Row row) { rows_.push_back(std::move(row)); }
    void clear() { rows_.clear(); }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    Row& row(std::size_t i) { return rows_.at(i); }
    const Row& row(std::size_t i) const { return rows_.at(i); }
    const std::vector<Row>& rows() const { return rows_; }
    std::vector<Row>& rows_mut() { return rows_; }
    // Stable: rows that compare equal keep their fetched order.
    void sort(const std::function<bool(const Row&, const Row&)>& less);
    // The field's number (from 1) by name, without case; 0 when there is none.
    int number(std::string_view name) const;

private:
    const std::vector<QueueFieldDesc>& fields_;
    std::vector<Row> rows_;
};

// A statement in the server's dialect with its bound values.
struct Statement {
    std::string sql;
    db::Params params;
};

struct QueryListDesc {
    std::string_view procedure;
    rt::LazyPtr<rt::WindowDecl> window = nullptr;
    std::string_view close_button{};
    // The close button answers by the frame's rule (2 when picking, else 1); false: it closes the
    // window by its standard close action and the window answers what its request left.
    bool close_answers = true;
    std::vector<const datos::TableDef*> tables{};
    bool resizer = true;                      // strategy 0, the designed size as the least
    struct ListDesc {
        std::string_view list;                // the list control: "?CUOTAS"
        std::string_view load_button{};       // empty: the member loads it from Init
        std::vector<QueueFieldDesc> fields;
        bool load_at_opening = true;          // the load button's Accepted is posted at opening
    };
    std::vector<ListDesc> lists;
};

class QueryListWindow : public core::ProcedureFrame {
public:
    explicit QueryListWindow(const QueryListDesc& desc);

    int TakeAccepted() override;

    QueryQueue& queue(std::size_t list = 0) { return queues_.at(list); }
    // The family's load step for a list.
    void Load(std::size_t list = 0);
    // Puts a queue into its list control, each column showing its field by its picture.
    void ShowQueue(std::size_t list = 0);
    // The list's highlighted row (from 0); -1 when none is.
    int SelectedRow(std::size_t list = 0);
    // A control of the window by its label; 0 when there is none.
    int control_of(std::string_view label);

protected:
    const QueryListDesc& description() const { return desc_; }
    void BeforeRegistration() override;

    // The member's parts of the load step.
    virtual bool Guard(std::size_t) { return true; }
    virtual void Prepare(std::size_t) {}
    virtual Statement Build(std::size_t list) = 0;
    // A fetched row into the cleared row buffer; by default column n fills field n.
    virtual void FillRow(std::size_t list, const SQLODBCClass& sql, QueryQueue::Row& row);
    // Further statements once the rows are in (totals, fees).
    virtual void AfterRows(std::size_t) {}
    virtual void Sort(std::size_t) {}
    virtual bool SelectFirst(std::size_t) { return true; }
    virtual void TraceStatement(std::size_t, const Statement& s);
    // The statement could not run (the runtime error state says why); the queue stays empty.
    virtual void StatementFailed(std::size_t) {}

    // The loop of one statement: each row cleared, filled, then given to `take` (by default added).
    void Fetch(std::size_t list, const Statement& s,
               const std::function<void(QueryQueue::Row&)>& take = nullptr);

private:
    const QueryListDesc& desc_;
    std::vector<QueryQueue> queues_;
    std::vector<int> lists_, loads_;
};

// Puts rows into a list control, each column showing its field (from 1) by its picture; the
// highlighted row is kept when it is still there.
void show_rows(rt::Control& list, const std::vector<QueryQueue::Row>& rows);

// Splits the text of an SQL IN list ("1,2, '03'") into its values, quotes taken off; blanks
// around each are dropped and empty ones skipped.
std::vector<std::string> split_in_list(std::string_view in_list);
// "?, ?, ?" for n values.
std::string placeholders(std::size_t n);

}  // namespace reference
