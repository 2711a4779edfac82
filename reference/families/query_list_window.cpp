/*
 * Runs SQL statements and shows their rows in the list controls of a read-only window. A press of
 * a load button, or the Accepted event posted for it at opening, reaches TakeAccepted, which calls
 * Load; that builds a statement, fetches its rows into a QueryQueue and copies the queue to the
 * control as text. Queues, list control numbers and load button numbers share one index, the
 * list's place in the description. The control's rows follow the queue's order, so a selected line
 * leads back to its queue row.
 */
#include "reference/families/query_list_window.h"

#include <algorithm>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/sql_odbc.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace reference {

namespace {

constexpr int kRowHeight = 10;
constexpr long kListBackground = 0xF0F0F0;

// With close_answers false the frame is given no close button, which leaves that button to
// TakeAccepted below.
core::FrameDesc frame_of(const QueryListDesc& d) {
    return core::FrameDesc{
        .procedure = d.procedure,
        .window = d.window,
        .close_button = d.close_answers ? d.close_button : std::string_view(),
        .tables = d.tables,
        .resize_strategy = classlib::kResizeNone,
        .resize_min = d.resizer,
    };
}

}  // namespace

// Only a reference to the field descriptions is kept, so they must outlive the queue.
QueryQueue::QueryQueue(const std::vector<QueueFieldDesc>& fields) : fields_(fields) {}

QueryQueue::Row QueryQueue::blank() const {
    Row r;
    r.reserve(fields_.size());
    for (const QueueFieldDesc& f : fields_) {
        switch (f.kind) {
            case QueueKind::Text: r.emplace_back(std::string()); break;
            case QueueKind::Decimal: r.emplace_back(rt::Decimal(0)); break;
            default: r.emplace_back(0); break;
        }
    }
    return r;
}

// Fields count from 1, and a number outside the list throws through at(). Text that does not parse
// becomes 0 instead of stopping the load.
rt::Value QueryQueue::convert(int field, std::string_view text) const {
    const QueueFieldDesc& f = fields_.at(static_cast<std::size_t>(field - 1));
    const std::string_view t = rt::clip(rt::trim_left(text));
    switch (f.kind) {
        case QueueKind::Long: {
            const auto d = rt::Decimal::parse(t);
            return d ? rt::Value(d->to_integer()) : rt::Value(0);
        }
        case QueueKind::Decimal: {
            const auto d = rt::Decimal::parse(t);
            return rt::Value(d ? d->rounded(2) : rt::Decimal(0));
        }
        case QueueKind::Date: {
            // Only the first ten characters are read, so "2024-03-05 10:30:00" is parsed as
            // "2024-03-05".
            const auto d = rt::date_from_iso(t.substr(0, std::min<std::size_t>(t.size(), 10)));
            return rt::Value(static_cast<long long>(d ? *d : 0));
        }
        case QueueKind::Text: break;
    }
    // Texts keep their leading blanks, as the untrimmed column is used; a size of 0 means no cut.
    return rt::Value(std::string(f.size ? rt::first_chars(text, f.size) : text));
}

void QueryQueue::sort(const std::function<bool(const Row&, const Row&)>& less) {
    std::stable_sort(rows_.begin(), rows_.end(), less);
}

int QueryQueue::number(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (rt::compare_nocase(fields_[i].name, name) == 0) return static_cast<int>(i) + 1;
    return 0;
}

QueryListWindow::QueryListWindow(const QueryListDesc& desc) : ProcedureFrame(frame_of(desc)), desc_(desc) {
    for (const auto& l : desc_.lists) queues_.emplace_back(l.fields);
}

void QueryListWindow::BeforeRegistration() {
    rt::Window& w = procedure_window();
    lists_.clear();
    loads_.clear();
    for (const auto& l : desc_.lists) {
        lists_.push_back(control_of(l.list));
        // 0 marks a list without a button; the loops over loads_ skip it, so an event with no
        // control cannot start a load.
        loads_.push_back(l.load_button.empty() ? 0 : control_of(l.load_button));
        if (rt::Control* c = w.control(lists_.back())) {
            c->row_height = kRowHeight;
            // The parameter replaces the default height only when it holds a number other than 0.
            if (const auto height = XPARAM.Get("Browse_Alto_Fila").integer(); height != 0)
                c->row_height = static_cast<int>(height);
            c->background = kListBackground;
        }
    }
    // The lists fill as soon as the event loop starts, in the order the lists are described.
    for (std::size_t i = 0; i < desc_.lists.size(); ++i)
        if (loads_[i] && desc_.lists[i].load_at_opening) w.post(rt::event::Accepted, loads_[i]);
    w.refresh();
}

int QueryListWindow::TakeAccepted() {
    const int rc = ProcedureFrame::TakeAccepted();
    // desc_.close_answers is tested because with it true the frame was given the button itself.
    if (!desc_.close_answers && !desc_.close_button.empty() && field() == control_of(desc_.close_button))
        procedure_window().close();
    for (std::size_t i = 0; i < loads_.size(); ++i)
        if (loads_[i] && field() == loads_[i]) Load(i);
    return rc;
}

void QueryListWindow::Load(std::size_t list) {
    Update();
    // When the guard refuses, the queue keeps its earlier rows, and they are still sorted and
    // shown again below.
    if (Guard(list)) {
        Prepare(list);
        const Statement s = Build(list);
        TraceStatement(list, s);
        // Emptied only after Prepare and Build, so both can still read the rows of the previous
        // load.
        queue(list).clear();
        Fetch(list, s);
        AfterRows(list);
    }
    // Sorting comes before showing because SelectedRow uses the control's line number as the
    // queue's index.
    Sort(list);
    ShowQueue(list);
    if (SelectFirst(list) && !queue(list).empty())
        if (rt::Control* c = procedure_window().control(lists_.at(list))) c->selected = 1;
    procedure_window().display();
    procedure_window().refresh();
}

void QueryListWindow::TraceStatement(std::size_t, const Statement& s) { Dbg_Traza(s.sql); }

void QueryListWindow::Fetch(std::size_t list, const Statement& s, const std::function<void(QueryQueue::Row&)>& take) {
    // Every row of a statement is read before the next statement runs.
    if (SQL_.EXEC(s.sql, s.params) != 0) {
        // Closed on failure as well as after the last row, before any member hook that may run
        // another statement.
        SQL_.CLOSE();
        StatementFailed(list);
        return;
    }
    while (SQL_.NEXT() == 0) {
        QueryQueue::Row row = queue(list).blank();
        FillRow(list, SQL_, row);
        // With take given, nothing is added here: the callback decides what happens to the row.
        if (take) take(row);
        else queue(list).add(std::move(row));
    }
    SQL_.CLOSE();
}

void QueryListWindow::FillRow(std::size_t list, const SQLODBCClass& sql, QueryQueue::Row& row) {
    // The row's size sets how many columns are read, so the statement must return its columns in
    // field order.
    for (std::size_t f = 0; f < row.size(); ++f) row[f] = queue(list).convert(static_cast<int>(f) + 1, sql.COL(static_cast<int>(f) + 1));
}

void QueryListWindow::ShowQueue(std::size_t list) {
    rt::Control* c = procedure_window().control(lists_.at(list));
    if (!c) return;
    show_rows(*c, queue(list).rows());
    procedure_window().refresh();
}

void show_rows(rt::Control& list, const std::vector<QueryQueue::Row>& rows) {
    std::string error;
    // If the format cannot be parsed, each row still gets an entry, without texts, so line numbers
    // keep matching the queue.
    const auto format = rt::parse_list_format(list.format, error);
    list.rows.clear();
    for (const QueryQueue::Row& row : rows) {
        std::vector<std::string> texts;
        if (format) {
            for (const rt::ListColumn& col : format->columns) {
                const std::size_t f = static_cast<std::size_t>(col.field);
                // A field number outside the row shows an empty value; a negative one turns into a
                // huge size_t and fails the same test.
                const rt::Value v = f >= 1 && f <= row.size() ? row[f - 1] : rt::Value();
                texts.emplace_back(rt::trim_left(rt::clip(col.picture.empty() ? v.text() : rt::format(v, col.picture))));
            }
        }
        list.rows.push_back(std::move(texts));
    }
    if (list.selected > static_cast<int>(list.rows.size())) list.selected = 0;
}

int QueryListWindow::control_of(std::string_view label) {
    const rt::Control* c = procedure_window().find(label);
    return c ? c->number : 0;
}

int QueryListWindow::SelectedRow(std::size_t list) {
    const rt::Control* c = procedure_window().control(lists_.at(list));
    // Checked against the queue as well, which may have changed since it was last shown.
    if (!c || c->selected < 1 || static_cast<std::size_t>(c->selected) > queue(list).size()) return -1;
    return c->selected - 1;
}

std::vector<std::string> split_in_list(std::string_view in_list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The <= lets a trailing comma yield one last empty item, which is skipped; after the last
    // item start is size + 1 and the loop ends.
    while (start <= in_list.size()) {
        std::size_t end = in_list.find(',', start);
        if (end == std::string_view::npos) end = in_list.size();
        std::string_view item = rt::clip(rt::trim_left(in_list.substr(start, end - start)));
        // Two characters at least, so a lone quote is not taken as both ends of a pair. Commas are
        // cut first, so a quoted value cannot contain one.
        if (item.size() >= 2 && (item.front() == '\'' || item.front() == '"') && item.back() == item.front())
            item = item.substr(1, item.size() - 2);
        if (!item.empty()) out.emplace_back(item);
        start = end + 1;
    }
    return out;
}

// For 0 the text is empty, so a caller writing IN (...) has to handle an empty list itself.
std::string placeholders(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
    return out;
}

}  // namespace reference
