/*
 * Reads rows of a primary table and its joins in a chosen order, in batches, and loads them into
 * the tables' buffers one row per step. Joins, projections, order, ranges and filters are set
 * first; Open and Reset then fix the range values and forget the reading position. Next and
 * Previous share step, which takes a row from page_, or has fetch_page build and run a new
 * statement when the page is empty. No cursor stays open between batches: the statement seeks past
 * last_position_, which load_row renews with each row. That works because full_order appends
 * primary key columns to the requested order.
 */
#include "outside/datos/view_manager.h"

#include <algorithm>
#include <cctype>

#include "outside/datos/sql_text.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace datos {

namespace {

// Where a range takes its value when reading starts: a table buffer of the calling thread, or a
// field of a record that is no table buffer.
struct Source {
    // A buffer field is kept as table and index, so value() looks the buffer up when it is called;
    // a direct field is kept by address and must outlive its range.
    const TableDef* table = nullptr;
    int field = -1;
    const Field* direct = nullptr;

    db::Param value() const {
        if (table) return table->buffer().field(field).param();
        return direct ? direct->param() : db::Param{db::Null{}};
    }
};

Source source_of(const Field& f) {
    if (const TableDef* t = f.record().table()) return {t, f.record().index_of(f), nullptr};
    return {nullptr, -1, &f};
}

bool nullable(const FieldInfo& f) {
    return f.type == FieldType::Date || f.type == FieldType::Time || f.type == FieldType::DateTime;
}

std::string letter(int position) { return std::string(1, static_cast<char>('A' + position)); }

// A failed read names the view's primary table as the one that raised the error.
int fail_with(const std::exception& e, const std::string& table) {
    // A database error keeps the server's own code in the error state; other exceptions leave that
    // code empty. Both answer kFileSystemError.
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e)) {
        rt::set_error(rt::kFileSystemError, dbe->native_code(), dbe->what(), table);
    } else {
        rt::set_error(rt::kFileSystemError, {}, e.what(), table);
    }
    return rt::kFileSystemError;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The word must be given in upper case, since the text alone is folded. White space and something
// before it are required, so a column named DESC on its own is not taken for a direction.
bool ends_with_word(std::string_view s, std::string_view word) {
    if (s.size() <= word.size()) return false;
    std::string_view tail = s.substr(s.size() - word.size());
    if (!std::isspace(static_cast<unsigned char>(s[s.size() - word.size() - 1]))) return false;
    return std::equal(tail.begin(), tail.end(), word.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// Top-level comma-separated terms of an order text.
std::vector<std::string_view> split_terms(std::string_view text) {
    // Commas inside parentheses do not split: "COALESCE(A.X, 0), A.Y DESC" gives two terms. The
    // loop runs one step past the end to close the last term, and blank terms are dropped.
    std::vector<std::string_view> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || (text[i] == ',' && depth == 0)) {
            if (auto term = trim(text.substr(start, i - start)); !term.empty()) out.push_back(term);
            start = i + 1;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            --depth;
        }
    }
    return out;
}

}  // namespace

// One table of the view, its place in tables_ giving its letter in the SQL. The pairs in on become
// the ON clause; an empty projected list means that all stored fields are read.
struct ViewManager::ViewTable {
    struct Pair {
        int field;           // of this table
        Location other;      // of a table before it
    };
    const TableDef* def;
    JoinKind kind = JoinKind::Inner;
    std::vector<Pair> on;
    std::vector<int> projected;
};

// One step of the ORDER BY. A negative field.table marks a free SQL expression, which has no
// buffer field behind it and is sent as written.
struct ViewManager::Term {
    std::string expr;
    bool descending = false;
    Location field;          // the field the term reads, when it reads one
    bool upper = false;      // UPPER(field)
    bool nullable = false;
    std::string tie;         // the case-exact form a read that goes on compares too (Firebird)
    bool tie_ordered = false;   // ... and the ORDER BY names
};

// A condition on one column: either two bounds fixed when the range is added, or equality with a
// source whose value is copied at Reset.
struct ViewManager::Range {
    Location field;
    Source equal_to;
    bool between = false;
    db::Param low, high;
    db::Param value;         // of equal_to, taken when reading starts
};

// The primary table takes position 0 and stays there, so tables_ is never empty and table(0) can
// be used without a check.
ViewManager::ViewManager(const TableDef& primary) { tables_.push_back(ViewTable{&primary, JoinKind::Inner, {}, {}}); }

ViewManager::~ViewManager() = default;

int ViewManager::table_count() const { return static_cast<int>(tables_.size()); }

const TableDef& ViewManager::table(int position) const { return *tables_.at(static_cast<std::size_t>(position)).def; }

// Accepts a field of a table's buffer or of its prototype. The first match wins, so a table
// present twice resolves to its earlier position; a negative table in the result means the view
// does not have the field.
ViewManager::Location ViewManager::locate(const Field& field) const {
    const Record& r = field.record();
    for (std::size_t pos = 0; pos < tables_.size(); ++pos) {
        const TableDef* def = tables_[pos].def;
        if (r.table() == def || &r == &def->prototype()) return {static_cast<int>(pos), r.index_of(field)};
    }
    return {};
}

// The spelling depends on the number of tables: DESCRIPCION alone, A.DESCRIPCION once a second
// table is joined. Text built from it before a join is therefore stale afterwards.
std::string ViewManager::column(int table, int field) const {
    const Record& proto = tables_[static_cast<std::size_t>(table)].def->prototype();
    // A view of one table reads plain names: shorter statements cost less to translate.
    const std::string& name = proto.field(stored_base(proto, field)).name();
    return tables_.size() == 1 ? name : letter(table) + "." + name;
}

// Tries the tables in the order they were added and uses the first that has a relation with the
// new one, in either direction. Returns the new position, or -1 with the view unchanged.
int ViewManager::Join(const TableDef& table, JoinKind kind) {
    for (std::size_t pos = 0; pos < tables_.size(); ++pos) {
        const TableDef& earlier = *tables_[pos].def;
        ViewTable joined{&table, kind, {}, {}};
        const Relation* r = find_relation(earlier, table);
        if (r) {   // the joined table is the parent: its key = the earlier table's child fields
            const auto child = r->child_indexes();
            const auto& key = r->parent_key().parts();
            for (std::size_t i = 0; i < key.size() && i < child.size(); ++i)
                joined.on.push_back({key[i].index, {static_cast<int>(pos), child[i]}});
        } else if ((r = find_relation(table, earlier))) {
            const auto child = r->child_indexes();
            const auto& key = r->parent_key().parts();
            for (std::size_t i = 0; i < key.size() && i < child.size(); ++i)
                joined.on.push_back({child[i], {static_cast<int>(pos), key[i].index}});
        } else {
            continue;
        }
        tables_.push_back(std::move(joined));
        return static_cast<int>(tables_.size()) - 1;
    }
    return -1;
}

// Joins on explicit field pairs: the first field of a pair must belong to the new table and the
// second to one before it. If a pair breaks this, the placeholder is removed again and -1 is
// returned.
int ViewManager::Join(const TableDef& table, const std::vector<std::pair<const Field*, const Field*>>& on,
                      JoinKind kind) {
    ViewTable joined{&table, kind, {}, {}};
    tables_.push_back(ViewTable{&table, kind, {}, {}});   // so that locate() finds the joined table's fields
    const int position = static_cast<int>(tables_.size()) - 1;
    for (const auto& [mine, theirs] : on) {
        Location m = locate(*mine);
        Location t = locate(*theirs);
        if (m.table != position || t.table < 0 || t.table >= position) {
            tables_.pop_back();
            return -1;
        }
        joined.on.push_back({m.field, t});
    }
    tables_.back() = std::move(joined);
    return position;
}

// Once a field of a table is projected, that table is no longer read in full. Repeated fields and
// fields outside the view are ignored.
void ViewManager::Project(const Field& field) {
    Location at = locate(field);
    if (at.table < 0) return;
    auto& projected = tables_[static_cast<std::size_t>(at.table)].projected;
    if (std::find(projected.begin(), projected.end(), at.field) == projected.end()) projected.push_back(at.field);
}

bool ViewManager::Reads(std::string_view label) const {
    const std::string wanted = rt::upper(label);
    const std::size_t colon = wanted.find(':');
    if (colon == std::string::npos) return false;
    for (int t = 0; t < table_count(); ++t) {
        // An alias shares its table's prototype, whose labels carry the table's prefix: the field
        // is found by its name under this table's own prefix.
        if (wanted.compare(0, colon, rt::upper(table(t).prefix())) != 0) continue;
        const Record& proto = table(t).prototype();
        for (int i = 0; i < static_cast<int>(proto.fields().size()); ++i) {
            const std::string& l = proto.field(i).label();
            const std::size_t c = l.find(':');
            if (rt::upper(c == std::string::npos ? l : l.substr(c + 1)) != wanted.substr(colon + 1)) continue;
            // A date or time half is read with the column it stands over.
            const std::vector<int> read = read_fields(t);
            return std::find(read.begin(), read.end(), stored_base(proto, i)) != read.end();
        }
    }
    return false;
}

// Gives the field indexes to select for one table, without duplicates. fetch_page builds the
// column list from it and Reads answers from it, so both agree on what is loaded.
std::vector<int> ViewManager::read_fields(int table) const {
    const ViewTable& t = tables_[static_cast<std::size_t>(table)];
    const Record& proto = t.def->prototype();
    if (t.projected.empty()) return t.def->stored_fields();
    std::vector<int> out;
    auto add = [&](int i) {
        if (i >= 0 && std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    };
    for (int i : t.projected) {
        // A group that lies over no other field has no column of its own, so its stored members
        // are read instead. The inner loop climbs through nested groups: for a field in H, with H
        // in G, projecting G reaches the field by way of H.
        if (proto.field(i).info().type == FieldType::Group && proto.field(i).info().over < 0) {
            for (int m : t.def->stored_fields()) {
                for (int g = proto.field(m).info().group; g >= 0; g = proto.field(g).info().group) {
                    if (g == i) add(m);
                }
            }
        } else {
            add(stored_base(proto, i));
        }
    }
    // The primary table's key is read even when it was not projected, so its buffer identifies the
    // row and the order's key tail finds its columns already selected.
    if (table == 0) {
        if (const Key* pk = t.def->primary_key()) {
            for (const KeyPart& p : pk->parts()) add(p.index);
        }
    }
    return out;
}

// Takes the key's parts, with their directions, for the first table of the view the key belongs
// to. With no such table the previous order stays.
int ViewManager::SetOrder(const Key& key) {
    std::vector<Term> terms;
    for (std::size_t pos = 0; pos < tables_.size(); ++pos) {
        if (tables_[pos].def != &key.table()) continue;
        for (const KeyPart& p : key.parts()) {
            const int t = static_cast<int>(pos);
            terms.push_back({column(t, p.index), p.descending, {t, p.index}, false, may_be_null({t, p.index}), {}, false});
        }
        order_ = std::move(terms);
        return 0;
    }
    rt::set_error(rt::kInvalidRecord, {}, "key " + key.label() + " is of no table of the view");
    return rt::kInvalidRecord;
}

// Parses a comma-separated order where a direction is a leading sign or a trailing word:
// "-TTEL:DESCRIPCION" and "TTEL:DESCRIPCION DESC" mean the same. The terms are collected apart, so
// a rejected text leaves the previous order in place.
int ViewManager::SetOrder(std::string_view order) {
    std::vector<Term> terms;
    for (std::string_view text : split_terms(order)) {
        Term term;
        if (text.front() == '+' || text.front() == '-') {
            term.descending = text.front() == '-';
            text = trim(text.substr(1));
        }
        if (ends_with_word(text, "DESC")) {
            term.descending = true;
            text = trim(text.substr(0, text.size() - 4));
        } else if (ends_with_word(text, "ASC")) {
            text = trim(text.substr(0, text.size() - 3));
        }
        std::string_view name = text;
        const std::string upper = rt::upper(text.substr(0, std::min<std::size_t>(text.size(), 6)));
        if (upper == "UPPER(" && text.back() == ')') {
            term.upper = true;
            // Six characters go in front and one behind: "UPPER(A.X)" has 10, so 3 are kept from
            // position 6, which is A.X.
            name = trim(text.substr(6, text.size() - 7));
        }
        // A field named by label (TTEL:DESCRIPCION) or by the view's table letter (A.DESCRIPCION).
        for (std::size_t pos = 0; pos < tables_.size() && term.field.table < 0; ++pos) {
            const Record& proto = tables_[pos].def->prototype();
            const Field* f = nullptr;
            if (name.find(':') != std::string_view::npos) {
                f = proto.find(name);
            } else if (name.size() > 2 && name[1] == '.' && std::toupper(static_cast<unsigned char>(name[0])) == letter(static_cast<int>(pos))[0]) {
                f = proto.find(name.substr(2));
            }
            if (f) term.field = {static_cast<int>(pos), proto.index_of(*f)};
        }
        // A field without a column behind it cannot be sorted by the server, so the order is
        // refused here rather than failing later as a statement.
        if (term.field.table >= 0 && stored_base(table(term.field.table).prototype(), term.field.field) < 0) {
            rt::set_error(rt::kInvalidRecord, {}, "order term " + std::string(text) + " names a field without a column");
            return rt::kInvalidRecord;
        }
        if (term.field.table >= 0) {
            const std::string col = column(term.field.table, term.field.field);
            term.expr = term.upper ? "UPPER(" + col + ")" : col;
            // Nullability travels with the term because the seek condition has to place null rows
            // where the server's sort puts them.
            term.nullable = may_be_null(term.field);
        } else if (name.find(':') != std::string_view::npos) {
            rt::set_error(rt::kInvalidRecord, {}, "order term " + std::string(text) + " names no field of the view");
            return rt::kInvalidRecord;
        } else {
            // Neither a label nor a known column: the text goes to the server unchanged, including
            // any UPPER( ) in it, so the flag is cleared to keep it from being treated as a field
            // term.
            term.expr = std::string(text);
            term.upper = false;
        }
        terms.push_back(std::move(term));
    }
    order_ = std::move(terms);
    return 0;
}

// Completes the requested order with primary key columns so that rows do not tie. Without that
// tail a batch ending among equal rows would lose the rest: with three rows "X" and batches of 2,
// seeking past "X" skips the third, while seeking past ("X", 2) finds ("X", 3).
std::vector<ViewManager::Term> ViewManager::full_order() const {
    std::vector<Term> order = order_;
    // Named now: joins added after the order change how columns are written.
    for (Term& t : order) {
        if (t.field.table < 0) continue;
        const std::string col = column(t.field.table, t.field.field);
        t.expr = t.upper ? "UPPER(" + col + ")" : col;
    }
    // An UPPER term does not count as having the column, because values that differ in case are
    // equal under it; the plain column is still added.
    auto has = [&](Location at) {
        return std::any_of(order.begin(), order.end(), [&](const Term& t) {
            return !t.upper && t.field.table == at.table && t.field.field == at.field;
        });
    };
    for (std::size_t pos = 0; pos < tables_.size(); ++pos) {
        const ViewTable& t = tables_[pos];
        const Key* pk = t.def->primary_key();
        // A table without a primary key adds no tail columns.
        if (!pk) continue;
        // A joined row found by its whole primary key is one per row of the tables before it.
        if (pos > 0 && std::all_of(pk->parts().begin(), pk->parts().end(), [&](const KeyPart& p) {
                return std::any_of(t.on.begin(), t.on.end(), [&](const ViewTable::Pair& pr) { return pr.field == p.index; });
            }))
            continue;
        // The tail runs the way the order ends, so an order of one direction stays one.
        const bool descending = !order_.empty() && order_.back().descending;
        for (const KeyPart& p : pk->parts()) {
            Location at{static_cast<int>(pos), p.index};
            if (has(at)) continue;
            order.push_back({column(at.table, at.field), descending, at, false, may_be_null(at), {}, false});
        }
    }
    // Has to follow the key tail, since whether a tie-break matters depends on there being a term
    // after it.
    add_case_ties(order);
    return order;
}

// A unique index holds its texts without case, so where one could serve the order it would read
// rows equal but for case in another order than the server's sort and its other indexes; such an
// order names the tie-breaks too, and the server sorts.
bool ViewManager::unique_index_could_serve(const std::vector<Term>& order) const {
    // Just the primary table's keys are compared, so a term of a joined table or a free expression
    // rules an index out.
    if (order.empty() || std::any_of(order.begin(), order.end(), [](const Term& t) { return t.field.table != 0; }))
        return false;
    for (const Key* k : tables_[0].def->keys()) {
        if (!k->unique() || k->parts().size() < order.size()) continue;
        bool prefix = true;
        // The order must match the key's leading parts position by position: an order on parts 1
        // and 2 of a three-part unique key counts, one on parts 2 and 1 does not.
        for (std::size_t i = 0; i < order.size() && prefix; ++i) prefix = k->parts()[i].index == order[i].field.field;
        if (prefix) return true;
    }
    return false;
}

// Fills in the tie-break of each plain field term, which the seek condition then compares. They
// enter the ORDER BY as well, all together, when a term other than the last has one and a unique
// index could serve the order.
void ViewManager::add_case_ties(std::vector<Term>& order) const {
    bool any = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        Term& t = order[i];
        if (t.upper || t.field.table < 0) continue;
        t.tie = case_tie_break(table(t.field.table).buffer().field(t.field.field).info(), t.expr);
        any = any || (!t.tie.empty() && i + 1 < order.size());
    }
    if (any && unique_index_could_serve(order)) {
        for (Term& t : order) t.tie_ordered = !t.tie.empty();
    }
}

// Limits the field to the value it holds itself when reading starts, so the caller fills the
// buffer before Open or Reset.
void ViewManager::AddRange(const Field& field) { AddRange(field, field); }

void ViewManager::AddRange(const Field& field, const Field& value) {
    Location at = locate(field);
    if (at.table < 0) return;
    ranges_.push_back({at, source_of(value), false, {}, {}, {}});
}

// The bounds are converted for the column's type right away, so later changes to the caller's
// values have no effect. Both ends are included, and a null bound leaves its side open.
void ViewManager::AddRange(const Field& field, const rt::Value& low, const rt::Value& high) {
    Location at = locate(field);
    if (at.table < 0) return;
    const FieldInfo& info = table(at.table).prototype().field(at.field).info();
    ranges_.push_back({at, {}, true, param_for(info, low), param_for(info, high), {}});
}

// Limits the child table to the rows of the parent record in the parent's buffer, one equality per
// key part. The values are taken at Reset, and a relation whose child is not in the view adds
// nothing.
void ViewManager::AddRange(const Relation& relation) {
    for (std::size_t pos = 0; pos < tables_.size(); ++pos) {
        if (tables_[pos].def != &relation.child()) continue;
        const auto child = relation.child_indexes();
        const auto& key = relation.parent_key().parts();
        for (std::size_t i = 0; i < key.size() && i < child.size(); ++i)
            ranges_.push_back({{static_cast<int>(pos), child[i]}, Source{&relation.parent(), key[i].index, nullptr}, false, {}, {}, {}});
        return;
    }
}

void ViewManager::ClearRanges() { ranges_.clear(); }

// The parameters must come in the order of the question marks in the condition, because
// where_clause appends them as a block beside its text.
void ViewManager::SetFilter(std::string_view condition, db::Params params) {
    filter_ = std::string(trim(condition));
    filter_params_ = std::move(params);
}

void ViewManager::SetSQLFilter(std::string_view condition, db::Params params) {
    sql_filter_ = std::string(trim(condition));
    sql_filter_params_ = std::move(params);
}

// Zero or a negative size becomes 1, so a batch asks for at least one row.
void ViewManager::SetPageSize(int rows) { page_rows_ = std::max(1, rows); }

// Each table has to be open beforehand. The Reset in here copies the range values, so buffers that
// feed ranges must be filled before this call.
int ViewManager::Open() {
    for (const ViewTable& t : tables_) {
        if (!t.def->access().opened()) {
            rt::set_error(rt::kFileNotOpen, {}, t.def->name() + " is not open");
            return rt::kFileNotOpen;
        }
    }
    opened_ = true;
    Reset();
    rt::clear_error();
    return 0;
}

int ViewManager::Close() {
    opened_ = false;
    page_.clear();
    return 0;
}

// A left outer join gives nulls in any column when no row matches; otherwise the date and time
// types are the ones treated as nullable.
bool ViewManager::may_be_null(Location at) const {
    const ViewTable& t = tables_[static_cast<std::size_t>(at.table)];
    return t.kind == JoinKind::LeftOuter || nullable(t.def->prototype().field(at.field).info());
}

int ViewManager::Reset() {
    // The values are copied once because load_row overwrites the same buffers while reading; a
    // range read live from a buffer could change from one batch to the next.
    for (Range& r : ranges_) {
        if (!r.between) r.value = r.equal_to.value();
    }
    page_.clear();
    last_position_.clear();
    start_.clear();
    exhausted_ = false;
    forward_ = true;
    fetches_ = 0;
    return 0;
}

// Starts the next read at the values now in the buffers, rows equal to them included. Reset comes
// first because it clears start_.
int ViewManager::ResetFromBuffer() {
    Reset();
    for (const Term& t : order_) {
        // A free expression has no buffer field to take a value from, so the start position ends
        // with the terms before it.
        if (t.field.table < 0) break;
        db::Param v = table(t.field.table).buffer().field(t.field.field).param();
        if (t.upper) {
            if (const auto* s = std::get_if<std::string>(&v)) v = rt::upper(*s);
        }
        start_.push_back(std::move(v));
    }
    return 0;
}

// Joins the conditions with AND and appends their parameters to params in the same sequence as the
// text. The two must stay in step, since the question marks are matched by position.
std::string ViewManager::where_clause(const std::vector<Term>& order, bool forward, db::Params& params) const {
    std::vector<SqlPart> parts;
    // An SQL filter beginning with "+" is added to the normal filter and the ranges; without the
    // sign it replaces them. The seek condition is added in both cases.
    const bool joins = !sql_filter_.empty() && sql_filter_.front() == '+';
    if (sql_filter_.empty() || joins) {
        if (!filter_.empty()) parts.push_back({"(" + filter_ + ")", filter_params_});
        for (const Range& r : ranges_) {
            const std::string col = column(r.field.table, r.field.field);
            if (r.between) {
                if (!is_null(r.low)) parts.push_back({col + " >= ?", {r.low}});
                if (!is_null(r.high)) parts.push_back({col + " <= ?", {r.high}});
            } else {
                parts.push_back(equal_to(col, r.value));
            }
        }
    }
    if (!sql_filter_.empty()) {
        std::string_view text = joins ? trim(std::string_view(sql_filter_).substr(1)) : std::string_view(sql_filter_);
        if (!text.empty()) parts.push_back({"(" + std::string(text) + ")", sql_filter_params_});
    }

    // Row values are SQLite's; other servers get the expanded form.
    const bool row_values = db::thread_connection().backend() == db::Backend::Sqlite;
    // The last row read takes precedence over start_, so the start values shape the statements up
    // to the first row loaded and the position takes over from there.
    if (!last_position_.empty()) {
        // Strictly after the last row read, in the order the server gives, case tie-breaks included.
        std::vector<SeekTerm> seek_terms;
        db::Params values;
        for (std::size_t i = 0; i < order.size() && i < last_position_.size(); ++i) {
            const Term& t = order[i];
            // The same cell value serves the term and its tie-break, so a term with a tie puts two
            // entries in each list and the lists stay aligned.
            const db::Param v = param_of_cell(last_position_[i]);
            seek_terms.push_back({t.expr, t.descending, t.nullable});
            values.push_back(v);
            if (t.tie.empty()) continue;
            seek_terms.push_back({t.tie, t.descending, t.nullable});
            values.push_back(v);
        }
        parts.push_back(seek_condition(seek_terms, values, forward, false, row_values));
    } else if (!start_.empty()) {
        // A start holds every row equal to it whatever the case.
        std::vector<SeekTerm> seek_terms;
        for (const Term& t : order) seek_terms.push_back({t.expr, t.descending, t.nullable});
        parts.push_back(seek_condition(seek_terms, start_, forward, true, row_values));
    }

    std::string sql;
    for (SqlPart& p : parts) {
        if (p.sql.empty()) continue;
        sql += sql.empty() ? " WHERE " : " AND ";
        sql += p.sql;
        params.insert(params.end(), p.params.begin(), p.params.end());
    }
    return sql;
}

// The first two fetches after a reset read a page each, so a list's first page and a page down cost
// what they show; a read that goes on doubles the batch up to kMaxBatchRows, so a long walk costs
// few statements (after five, a hundred rows or more each).
int ViewManager::batch_rows() const {
    if (fetches_ < 2) return page_rows_;
    // With a page of 20 the batches run 20, 20, 40, 80 and on up to the limit; a page size above
    // the limit is still honoured.
    return std::max(page_rows_, std::min(kMaxBatchRows, last_batch_ * 2));
}

// Builds one SELECT for the next batch in the given direction and appends its rows to page_. The
// buffers are not touched here; layout_ and position_columns_ record how load_row must take the
// rows apart.
int ViewManager::fetch_page(bool forward) {
    const std::vector<Term> order = full_order();
    const int rows_wanted = batch_rows();
    std::string sql = "SELECT TOP " + std::to_string(rows_wanted) + " ";
    bool first = true;
    layout_.clear();
    std::vector<std::pair<int, int>> read;   // (table, field) of each column selected
    for (int t = 0; t < table_count(); ++t) {
        // The selected columns follow layout_ table by table and field by field; load_row counts
        // through the cells the same way, so both loops must keep one order.
        layout_.push_back({&table(t).buffer(), read_fields(t)});
        for (int f : layout_.back().fields) {
            const Record& proto = table(t).prototype();
            sql += (first ? "" : ", ") + selected_column(table(t), stored_base(proto, f), column(t, f));
            first = false;
            read.emplace_back(t, f);
        }
    }
    // A row's place in the order comes from the columns already read; expressions are added.
    position_columns_.clear();
    for (const Term& t : order) {
        auto it = std::find(read.begin(), read.end(), std::pair(t.field.table, t.field.field));
        // An order column already selected is reused by its index. Others are appended after the
        // loaded ones: with five columns read, UPPER(A.X) becomes column 5, and the (-1, -1) entry
        // keeps the next index right without matching a field.
        if (t.upper || t.field.table < 0 || it == read.end()) {
            sql += ", " + t.expr;
            position_columns_.push_back(static_cast<int>(read.size()));
            read.emplace_back(-1, -1);
        } else {
            position_columns_.push_back(static_cast<int>(it - read.begin()));
        }
    }

    sql += " FROM " + tables_[0].def->sql_name() + " A";
    for (int t = 1; t < table_count(); ++t) {
        const ViewTable& vt = tables_[static_cast<std::size_t>(t)];
        sql += (vt.kind == JoinKind::Inner ? " INNER JOIN " : " LEFT OUTER JOIN ") + vt.def->sql_name() + " " + letter(t);
        for (std::size_t i = 0; i < vt.on.size(); ++i) {
            sql += (i ? " AND " : " ON ") + column(t, vt.on[i].field) + " = " +
                   column(vt.on[i].other.table, vt.on[i].other.field);
        }
    }
    db::Params params;
    sql += where_clause(order, forward, params);
    sql += " ORDER BY ";
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Reading backward turns every term around: an ascending term gets DESC and a descending
        // one none. Tie-breaks follow their term.
        const char* direction = order[i].descending == forward ? " DESC" : "";
        sql += (i ? ", " : "") + order[i].expr + direction;
        if (order[i].tie_ordered) sql += ", " + order[i].tie + direction;
    }
    // Kept before the statement runs, so it is there after a failure too.
    last_statement_ = sql;

    try {
        auto cursor = db::thread_connection().query(sql, params);
        int rows = 0;
        while (cursor->next()) {
            page_.push_back(cursor->row());
            ++rows;
        }
        // Fewer rows than asked for means the end was reached. A batch that comes back exactly
        // full leaves this open, and the next fetch may then return nothing.
        exhausted_ = rows < rows_wanted;
        last_batch_ = rows_wanted;
        ++fetches_;
    } catch (const std::exception& e) {
        return fail_with(e, table(0).name());
    }
    return 0;
}

// Spreads one fetched row over the tables' buffers, then keeps the cells that give its place in
// the order. This happens for each row taken, so the next batch continues after the last one
// loaded, not after the last one fetched.
void ViewManager::load_row(const db::Row& row) {
    std::size_t col = 0;
    for (const ReadTable& t : layout_) {
        for (int f : t.fields) {
            if (col < row.size()) t.buffer->field(f).load(row[col]);
            ++col;
        }
    }
    last_position_.clear();
    for (int c : position_columns_) {
        if (static_cast<std::size_t>(c) < row.size()) last_position_.push_back(row[static_cast<std::size_t>(c)]);
    }
}

// Serves both directions: takes the next row, loads it and lets the validator judge it, until one
// is accepted or the rows run out. A fetch error is passed on as it is.
int ViewManager::step(bool forward) {
    if (!opened_) {
        rt::set_error(rt::kFileNotOpen, {}, "the view over " + table(0).name() + " is not open");
        return rt::kFileNotOpen;
    }
    // Rows fetched ahead lie on the wrong side after a turn and are dropped, but last_position_
    // stays. After rows 1, 2 and 3 were read forward, Previous seeks before row 3 and gives row 2.
    if (forward != forward_) {
        page_.clear();
        exhausted_ = false;
        forward_ = forward;
        fetches_ = 0;
    }
    for (;;) {
        if (page_.empty()) {
            if (exhausted_) break;
            if (int rc = fetch_page(forward)) return rc;
            if (page_.empty()) break;
        }
        db::Row row = std::move(page_.front());
        page_.pop_front();
        load_row(row);
        // The validator takes no arguments and runs after load_row, so it can judge the row by the
        // buffers. Without one, each row is accepted.
        const int verdict = validator_ ? validator_() : kRecordOK;
        if (verdict == kRecordFiltered) continue;
        if (verdict == kRecordOutOfRange) {
            // Rows further on are taken to be out of range as well. More steps in this direction
            // answer kRecordNotAvailable without a query until a turn or a Reset.
            page_.clear();
            exhausted_ = true;
            break;
        }
        if (rt::error_code() != 0) rt::clear_error();
        return 0;
    }
    rt::set_error(rt::kRecordNotAvailable);
    return rt::kRecordNotAvailable;
}

int ViewManager::Next() { return step(true); }

// Right after a Reset there is no position, so this reads from the end of the order, or back from
// the start values if ResetFromBuffer set them.
int ViewManager::Previous() { return step(false); }

}  // namespace datos
