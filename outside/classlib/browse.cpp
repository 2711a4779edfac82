// The browse's set-up and what it asks of its view: sort orders, ranges, filters and reads.
#include "outside/classlib/browse.h"

#include <algorithm>
#include <climits>

#include "outside/classlib/browse_parts.h"
#include "outside/classlib/edit_in_place.h"
#include "outside/classlib/locators.h"
#include "outside/classlib/window_manager.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/globals.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/sql_text.h"
#include "outside/datos/table.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace classlib {
namespace {

using datos::FieldType;

std::string_view trim(std::string_view s) { return rt::clip(rt::trim_left(s)); }

// The terms of an order text: split at the commas that stand outside parentheses.
std::vector<std::string_view> split_terms(std::string_view text) {
    // The loop runs one step past the end, where a comma is supplied to close the last term. In
    // "+A,COALESCE(B,0)" the second comma is met at depth 1 and skipped, which leaves two terms.
    // The results are views into `text`, which must outlive them.
    std::vector<std::string_view> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c != ',' || depth > 0) continue;
        if (auto term = trim(text.substr(start, i - start)); !term.empty()) out.push_back(term);
        start = i + 1;
    }
    return out;
}

// The word has to follow a space and something before it, so a column whose name merely ends in
// DESC keeps its name. `word` must be given in capitals, since only `s` is raised.
bool ends_with_word(std::string_view s, std::string_view word) {
    if (s.size() <= word.size() || s[s.size() - word.size() - 1] != ' ') return false;
    return rt::upper(s.substr(s.size() - word.size())) == word;
}

// The name is taken from the table's prototype, so building a label never touches the live buffer.
std::string label_of(const datos::TableDef& table, int index) {
    return table.prefix() + ":" + table.prototype().field(index).name();
}

// The live record of the table, shared by everything that reads or writes it. Positions, ranges
// and saved records below are all copied from and to these fields.
datos::Field& buffer_field(const datos::TableDef* table, int index) { return table->buffer().field(index); }

// Dates fall under Any here; view_column picks them out before it asks.
rt::SqlType sql_type_of(const datos::FieldInfo& info) {
    switch (info.type) {
        case FieldType::String: case FieldType::CString: return rt::SqlType::Text;
        case FieldType::Byte: case FieldType::Short: case FieldType::Long: case FieldType::Real:
        case FieldType::Decimal:
            return rt::SqlType::Number;
        default: return rt::SqlType::Any;
    }
}

// Date fields compare as dates only when they are their column; times and date-times have no
// faithful SQL form in the evaluator's terms.
bool translatable(const datos::FieldInfo& info) {
    // A field that is not stored has no column to name in SQL. A filter that cannot be put in SQL
    // is evaluated row by row instead, through row_checks_.
    if (!info.stored) return false;
    return info.type != FieldType::Time && info.type != FieldType::DateTime && info.type != FieldType::Group &&
           info.type != FieldType::Blob;
}

// Anything that is neither integer, decimal nor real goes as text. Dates found by the SQL
// translation do not come this way: ApplyFilter gives them as DateParam.
db::Param param_of(const rt::Value& v) {
    if (v.is_integer()) return static_cast<std::int64_t>(v.integer());
    if (v.is_decimal()) return v.decimal();
    if (v.is_real()) return v.real();
    return v.text();
}

// The value that sorts first (or last) in a field's column, so that a position set on the
// leading terms takes in every row that shares them.
rt::Value extreme(const datos::FieldInfo& info, bool highest) {
    switch (info.type) {
        case FieldType::Byte: return highest ? 255 : 0;
        case FieldType::Short: return highest ? SHRT_MAX : SHRT_MIN;
        case FieldType::Long: return highest ? INT_MAX : INT_MIN;
        case FieldType::Real: return highest ? 1e300 : -1e300;
        case FieldType::Decimal: {
            std::string nines(static_cast<std::size_t>(std::max(1, info.digits - info.scale)), '9');
            return rt::Value((highest ? "" : "-") + nines);
        }
        case FieldType::Date: return highest ? rt::date_of(9999, 12, 31) : 0;
        case FieldType::Time: return highest ? rt::time_of(23, 59, 59, 99) : 0;
        case FieldType::DateTime: return highest ? rt::Value("9999-12-31 23:59:59") : rt::Value("");
        // Text starts at the empty string and ends at the highest Unicode code point, repeated as
        // often as the field's size and at least once.
        default: {
            if (!highest) return rt::Value("");
            std::string top;
            for (int i = 0; i < std::max(1, info.size); ++i) rt::append_utf8(top, U'\U0010FFFF');
            return rt::Value(top);
        }
    }
}

}  // namespace

// ---- Queue ----

rt::Value BrowseRow::get(int field) const {
    // Fields are numbered from 1. A number outside the row, or one not yet set, gives an empty
    // value instead of failing.
    if (field < 1 || field > static_cast<int>(fields.size())) return {};
    return fields[static_cast<std::size_t>(field - 1)];
}

// The explicit copy makes a temporary, which selects the overload below. Passing `value` itself
// would select this one again and never end.
void BrowseRow::set(int field, const rt::Value& value) { set(field, rt::Value(value)); }

void BrowseRow::set(int field, rt::Value&& value) {
    if (field < 1) return;
    // The row grows to the highest field set; fields skipped on the way hold empty values. Setting
    // field 5 of a row of 2 leaves 3 and 4 empty.
    if (static_cast<int>(fields.size()) < field) fields.resize(static_cast<std::size_t>(field));
    fields[static_cast<std::size_t>(field - 1)] = std::move(value);
}

std::string BrowseQueue::Who(int field) const {
    if (field < 1 || field > static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(field - 1)];
}

// ---- Set-up ----

BrowseClass::BrowseClass() = default;

BrowseClass::~BrowseClass() = default;

// Kill goes first because it still walks orders_ to end the locators. With both numbers at 0
// order_ptr answers null, so later calls find no order.
void BrowseClass::Destruct() {
    Kill();
    orders_.clear();
    sources_.clear();
    current_ = setup_order_ = 0;
}

// Comes before AddSortOrder and AddField: order terms find their tables through view_, and field
// names are written into queue_. The view, queue, relation and window are kept as pointers, so
// they must outlive the use of the browse.
void BrowseClass::Init(int list_control, datos::ViewManager& view, BrowseQueue& queue,
                       datos::RelationManager& relation, WindowManager& window) {
    ListControl = list_control;
    view_ = &view;
    queue_ = &queue;
    relation_ = &relation;
    window_ = &window;
    // Clearing killed_ lets a browse that was ended be set up again, since Kill does its work once
    // for each Init.
    killed_ = window_bound_ = filled_ = false;
    Selecting = window.Request == SelectRecord;
    // The view calls back into this object for the rows it reads, so the browse must not go away
    // while the view is still being read.
    view.SetValidator([this] { return ValidateRecord(); });
    window.AddItem(*this);
    // The select control answers through the window manager, so that a procedure's TakeAccepted
    // can still refuse the choice before anything is picked.
    if (Selecting && SelectControl) {
        // The cancel control is kept across AddItem, so that registering the select control cannot
        // change which control cancels the window.
        const int cancel = window.CancelControl;
        window.AddItem(SelectControl, RequestCompleted);
        window.CancelControl = cancel;
    }
    // A cancelled pick leaves the caller's buffers as they were handed over.
    saved_.assign(1, capture_record());
}

// Returns the order's number, counted from 1, which InitSort and SetSort take. The new order also
// becomes the one that following AddLocator and AddRange calls attach to.
int BrowseClass::AddSortOrder(StepClass* step, const datos::Key& key) {
    auto o = std::make_unique<Order>();
    o->step = step;
    o->key = &key;
    std::string text;
    for (const datos::KeyPart& p : key.parts()) {
        // Parts with no field of the table behind them cannot be labelled and are left out.
        if (p.index < 0) continue;
        text += (text.empty() ? "" : ",") + std::string(p.descending ? "-" : "+") + label_of(key.table(), p.index);
    }
    // The key's own text is kept apart from the current terms, so that SetOrder with a blank text
    // can go back to it. A key on A ascending and B descending gives "+PRE:A,-PRE:B" for the
    // prefix PRE.
    o->key_text = text;
    build_terms(*o, text);
    orders_.push_back(std::move(o));
    setup_order_ = static_cast<int>(orders_.size());
    return setup_order_;
}

// The sort in force, or before InitSort the one added last. With no order at all `n` is 0 and at()
// throws, so callers check first or use order_ptr, which gives null.
BrowseClass::Order& BrowseClass::order() {
    const int n = current_ ? current_ : setup_order_;
    return *orders_.at(static_cast<std::size_t>(n - 1));
}

const BrowseClass::Order* BrowseClass::order_ptr() const {
    const int n = current_ ? current_ : setup_order_;
    if (n < 1 || n > static_cast<int>(orders_.size())) return nullptr;
    return orders_[static_cast<std::size_t>(n - 1)].get();
}

// The locator is attached to the order added last and ignored when there is none. Only its address
// is kept: it must live until Kill, which calls it.
void BrowseClass::AddLocator(LocatorClass& locator) {
    if (setup_order_ == 0) return;
    orders_[static_cast<std::size_t>(setup_order_ - 1)]->locator = &locator;
    locator.View = this;
}

LocatorClass* BrowseClass::Locator() const {
    const Order* o = order_ptr();
    return o ? o->locator : nullptr;
}

// Stores where the value stands, not the value: range_values reads the buffer anew each time
// ApplyRange runs. A field of a record without a table is ignored.
void BrowseClass::AddRange(const datos::Field& field) {
    if (setup_order_ == 0 || !field.record().table()) return;
    Range r;
    r.kind = Range::Current;
    r.table = field.record().table();
    r.index = field.record().index_of(field);
    orders_[static_cast<std::size_t>(setup_order_ - 1)]->ranges.push_back(r);
}

void BrowseClass::AddRange(const datos::Field& field, const rt::Value& value) { AddRange(field, value, value); }

void BrowseClass::AddRange(const datos::Field& field, const rt::Value& low, const rt::Value& high) {
    if (setup_order_ == 0 || !field.record().table()) return;
    Range r;
    // Equal ends make a Value range, which counts as fixing the field in GetFreeElementPosition; a
    // Between range leaves it free. So 3 to 3 fixes the field and 3 to 5 does not. Both kinds keep
    // two ends.
    r.kind = low == high ? Range::Value : Range::Between;
    r.table = field.record().table();
    r.index = field.record().index_of(field);
    r.low = low;
    r.high = high;
    orders_[static_cast<std::size_t>(setup_order_ - 1)]->ranges.push_back(r);
}

// The relation declared between the two tables pairs the field with the parent's key part; every
// linking field up to it is ranged, so a composite parent key limits the list as a whole.
void BrowseClass::AddRange(const datos::Field& field, datos::RelationManager& own, datos::RelationManager& parent) {
    if (setup_order_ == 0) return;
    const datos::Relation* rel = datos::find_relation(own.table(), parent.table());
    const int index = field.record().index_of(field);
    // A missing relation, or a field outside its record, is told in last_error_ only, and no range
    // is added.
    if (!rel || index < 0) {
        last_error_ = "browse: no relation from " + own.table().name() + " to " + parent.table().name() +
                      " for the range on " + field.label();
        return;
    }
    const auto child = rel->child_indexes();
    const auto& key = rel->parent_key().parts();
    const auto at = std::find(child.begin(), child.end(), index);
    if (at == child.end()) {
        last_error_ = "browse: " + field.label() + " links no key part of " + parent.table().name();
        return;
    }
    // With linking fields A, B, C and a range asked for on B, `at` is the second position and
    // ranges are added for A and B. The second condition stops at the end of the key should it
    // have fewer parts.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(at - child.begin()) && i < key.size(); ++i) {
        Range r;
        r.kind = Range::Parent;
        r.table = &own.table();
        r.index = child[i];
        r.parent = &parent.table();
        r.parent_index = key[i].index;
        orders_[static_cast<std::size_t>(setup_order_ - 1)]->ranges.push_back(r);
    }
}

int BrowseClass::AddField(const datos::Field& view_field, int queue_field) {
    const datos::TableDef* table = view_field.record().table();
    // A field outside any table is read through a reference at the time the value is wanted, so
    // that field must outlive the browse.
    if (!table) return AddField(view_field.label(), [&view_field] { return view_field.get(); }, queue_field);
    // Without a number of its own the field goes after the last one named: 3 names make it 4. An
    // explicit 6 widens the names to 6, and the next unnumbered field is 7.
    const int n = queue_field > 0 ? queue_field : static_cast<int>(queue_ ? queue_->names.size() : 0) + 1;
    if (queue_) {
        if (static_cast<int>(queue_->names.size()) < n) queue_->names.resize(static_cast<std::size_t>(n));
        queue_->names[static_cast<std::size_t>(n - 1)] = view_field.label();
    }
    sources_.push_back({n, table, view_field.record().index_of(view_field), {}});
    return n;
}

int BrowseClass::AddField(std::string_view name, std::function<rt::Value()> local, int queue_field) {
    const int n = queue_field > 0 ? queue_field : static_cast<int>(queue_ ? queue_->names.size() : 0) + 1;
    if (queue_) {
        if (static_cast<int>(queue_->names.size()) < n) queue_->names.resize(static_cast<std::size_t>(n));
        queue_->names[static_cast<std::size_t>(n - 1)] = std::string(name);
    }
    // The null table marks a local value: it is got from the function, and ColumnField finds no
    // table field for it.
    sources_.push_back({n, nullptr, -1, std::move(local)});
    return n;
}

void BrowseClass::AddToolbarTarget(ToolbarClass& toolbar) { toolbar.AddTarget(*this, ListControl); }

EditInPlaceManager& BrowseClass::EditInPlace() {
    // Made on first use; Kill therefore asks whether there is one.
    if (!eip_) eip_ = std::make_unique<EditInPlaceManager>(*this);
    return *eip_;
}

void BrowseClass::AddEditControl(EditClass* edit, int column) { EditInPlace().AddControl(edit, column); }

void BrowseClass::SetBindings(const rt::Bindings* bindings) {
    names_ = bindings;
    // No table count equals -1, so bind_fields sets the names up afresh at the next ApplyFilter.
    // The bindings are held by pointer and must outlive the browse's filters.
    bound_tables_ = -1;
}

// Goes from the list column to the queue field its format shows, then to the source that fills
// that field. Column and queue field numbers may differ, so neither can stand for the other. Null
// for a local value or a column out of range.
const datos::Field* BrowseClass::ColumnField(int column) {
    const rt::ListFormat& f = Format();
    if (column < 1 || column > static_cast<int>(f.columns.size())) return nullptr;
    const int field = f.columns[static_cast<std::size_t>(column - 1)].field;
    for (const FieldSource& s : sources_)
        if (s.queue_field == field && s.table) return &buffer_field(s.table, s.index);
    return nullptr;
}

const rt::ListFormat& BrowseClass::Format() {
    const rt::Window* w = window();
    const rt::Control* list = w ? w->control(ListControl) : nullptr;
    // The live control's format comes first, so a format changed at run time is picked up. Without
    // a list control the last text parsed is used.
    const std::string& text = list ? list->format : format_text_;
    // Parsing is skipped while the text stays the same. A format that failed leaves no columns, so
    // it is tried again at each call. The returned reference shows the new columns after a later
    // parse.
    if (text != format_text_ || format_.columns.empty()) {
        std::string error;
        if (auto parsed = rt::parse_list_format(text, error)) {
            format_ = std::move(*parsed);
        } else {
            format_ = {};
            last_error_ = "browse: list format of control " + std::to_string(ListControl) + ": " + error;
        }
        format_text_ = text;
    }
    return format_;
}

rt::Window* BrowseClass::window() const { return window_ ? window_->window() : nullptr; }

// ---- Orders ----

void BrowseClass::build_terms(Order& o, std::string_view text) {
    // `text` must not point into o.texts, which is emptied before it is read; key_text is a
    // separate string and may be passed. An order changed here reaches the view only through
    // ApplyOrder.
    o.texts.clear();
    o.terms.clear();
    o.exact = true;
    for (std::string_view raw : split_terms(text)) {
        o.texts.emplace_back(raw);
        // Terms after an SQL expression are kept as text only. "+CLI:A,COALESCE(X,0),+CLI:B" gives
        // three texts but one term, and no tail, so a position covers CLI:A alone.
        if (!o.exact) continue;
        Term t;
        std::string_view s = raw;
        // split_terms drops empty terms, so there is a first character to look at.
        if (s.front() == '+' || s.front() == '-') {
            t.descending = s.front() == '-';
            s = trim(s.substr(1));
        }
        if (ends_with_word(s, "DESC")) {
            t.descending = true;
            s = trim(s.substr(0, s.size() - 4));
        } else if (ends_with_word(s, "ASC")) {
            s = trim(s.substr(0, s.size() - 3));
        }
        // More than 7 characters means something stands between "UPPER(" and ")". For
        // "UPPER(CLI:X)", 12 long, substr(6, 5) leaves "CLI:X".
        if (s.size() > 7 && rt::upper(s.substr(0, 6)) == "UPPER(" && s.back() == ')') {
            t.upper = true;
            s = trim(s.substr(6, s.size() - 7));
        }
        const auto colon = s.find(':');
        if (colon != std::string_view::npos && view_) {
            for (int i = 0; i < view_->table_count() && !t.table; ++i) {
                const datos::TableDef& def = view_->table(i);
                if (!datos::same_name(def.prefix(), s.substr(0, colon))) continue;
                if (const datos::Field* f = def.prototype().find(s)) {
                    t.table = &def;
                    t.index = def.prototype().index_of(*f);
                }
            }
        }
        if (t.table) {
            o.terms.push_back(t);
        } else {
            o.exact = false;   // an SQL term: positions cover the terms before it
        }
    }
    // The primary key ends the order so that every row has a place of its own to come back to.
    o.tail.clear();
    // Table 0 is the view's primary table.
    const datos::Key* pk = view_ ? view_->table(0).primary_key() : nullptr;
    if (!o.exact || !pk) return;
    const datos::TableDef& primary = view_->table(0);
    // The tail runs in the direction of the last term: "-CLI:FECHA" with a key on CLI:ID is ended
    // by "-CLI:ID".
    const bool descending = !o.terms.empty() && o.terms.back().descending;
    for (const datos::KeyPart& p : pk->parts()) {
        const bool held = std::any_of(o.terms.begin(), o.terms.end(), [&](const Term& t) {
            // A key field ordered through UPPER does not count as held: values that differ only in
            // capitals would tie, so the plain field is still added.
            return t.table == &primary && t.index == p.index && !t.upper;
        });
        if (!held && p.index >= 0) o.tail.push_back({&primary, p.index, descending, false});
    }
}

std::string BrowseClass::order_text(const Order& o) const {
    std::string text;
    // The terms go out as they were written, SQL expressions included; the key fields of the tail
    // are written from their labels.
    for (const std::string& t : o.texts) text += (text.empty() ? "" : ",") + t;
    for (const Term& t : o.tail) text += (text.empty() ? "" : ",") + std::string(t.descending ? "-" : "+") + label_of(*t.table, t.index);
    return text;
}

std::string BrowseClass::OrderText() const {
    const Order* o = order_ptr();
    return o ? order_text(*o) : std::string();
}

void BrowseClass::AppendOrder(std::string_view order_terms) {
    if (orders_.empty()) return;
    Order& o = order();
    std::string text;
    // Only the given terms are joined, not the tail. build_terms works the tail out again, so the
    // new terms come before the key fields and not after them.
    for (const std::string& t : o.texts) text += (text.empty() ? "" : ",") + t;
    text += (text.empty() ? "" : ",") + std::string(order_terms);
    build_terms(o, text);
    // Before InitSort nothing is sent to the view; InitSort sends the order when the sort comes
    // into force.
    if (current_ && &o == orders_[static_cast<std::size_t>(current_ - 1)].get()) ApplyOrder();
}

void BrowseClass::SetOrder(std::string_view order_terms) {
    if (orders_.empty()) return;
    Order& o = order();
    // A blank text goes back to the order of the key the sort was added with.
    build_terms(o, trim(order_terms).empty() ? std::string_view(o.key_text) : order_terms);
    if (current_ && &o == orders_[static_cast<std::size_t>(current_ - 1)].get()) ApplyOrder();
}

void BrowseClass::ApplyOrder() {
    const Order* o = order_ptr();
    if (!o || !view_) return;
    if (view_->SetOrder(order_text(*o)) != 0) last_error_ = "browse: " + rt::error_text();
}

void BrowseClass::ReplaceSort(std::string_view order_terms) {
    SetOrder(order_terms);
    if (LocatorClass* l = Locator()) {
        // Asked after SetOrder, since the first free term is that of the new order. When every
        // term is fixed, or none is known, the locator keeps its field.
        const int free = GetFreeElementPosition();
        const Order& o = order();
        if (free > 0) {
            const Term& t = o.terms[static_cast<std::size_t>(free - 1)];
            const datos::Field* field = &buffer_field(t.table, t.index);
            // The locator is reset only when its field changes, so what was located stays when the
            // new order starts with the same free field.
            if (field != l->FreeElement) {
                l->FreeElement = field;
                l->Reset();
            }
        }
    }
    ResetQueue(kResetDone);
}

void BrowseClass::InitSort(int number) {
    if (number < 1 || number > static_cast<int>(orders_.size())) return;
    current_ = number;
    // The last range values belonged to the previous sort. Forgetting them makes the next
    // ApplyRange report a change even if the values happen to be equal.
    ranges_known_ = false;
    ApplyOrder();
}

bool BrowseClass::SetSort(int number) {
    // False for the sort already in force or a number out of range, so a caller can tell whether
    // anything has to be read again; InitSort applies the same sort again when asked.
    if (number == current_ || number < 1 || number > static_cast<int>(orders_.size())) return false;
    InitSort(number);
    return true;
}

// The first term, counted from 1, that no single-value range holds still; 0 when there is none. In
// the order A, B with a Current range on A the answer is 2, with a Between range on A it is 1.
int BrowseClass::GetFreeElementPosition() const {
    const Order* o = order_ptr();
    if (!o) return 0;
    for (std::size_t i = 0; i < o->terms.size(); ++i) {
        const Term& t = o->terms[i];
        const bool fixed = std::any_of(o->ranges.begin(), o->ranges.end(), [&](const Range& r) {
            return r.kind != Range::Between && r.table == t.table && r.index == t.index;
        });
        if (!fixed) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string BrowseClass::GetFreeElementName() const {
    const int free = GetFreeElementPosition();
    if (free == 0) return {};
    const Term& t = order_ptr()->terms[static_cast<std::size_t>(free - 1)];
    return label_of(*t.table, t.index);
}

bool BrowseClass::GetFreeElementAscending() const {
    const int free = GetFreeElementPosition();
    // Ascending is also the answer when no term is free.
    return free == 0 || !order_ptr()->terms[static_cast<std::size_t>(free - 1)].descending;
}

// Counted from 0, unlike GetFreeElementPosition, and in the form prime_after takes; -1 when the
// field is not among the terms. The tail is not searched.
int BrowseClass::term_of(const datos::Field& field) const {
    const Order* o = order_ptr();
    if (!o) return -1;
    const datos::TableDef* table = field.record().table();
    const int index = field.record().index_of(field);
    for (std::size_t i = 0; i < o->terms.size(); ++i)
        if (o->terms[i].table == table && o->terms[i].index == index) return static_cast<int>(i);
    return -1;
}

// ---- Positions and buffers ----

std::vector<rt::Value> BrowseClass::capture_position() const {
    // Reads the live buffers, so they must hold the wanted row at the time of the call. Values go
    // terms first, then tail, the order in which put_position writes them back.
    std::vector<rt::Value> out;
    const Order* o = order_ptr();
    if (!o) return out;
    out.reserve(o->terms.size() + o->tail.size());
    for (const Term& t : o->terms) out.push_back(buffer_field(t.table, t.index).get());
    for (const Term& t : o->tail) out.push_back(buffer_field(t.table, t.index).get());
    return out;
}

void BrowseClass::put_position(const std::vector<rt::Value>& position) const {
    const Order* o = order_ptr();
    if (!o) return;
    std::size_t i = 0;
    for (const auto* terms : {&o->terms, &o->tail})
        for (const Term& t : *terms) {
            // A shorter position sets the leading fields and leaves the rest of the buffers alone.
            if (i >= position.size()) return;
            buffer_field(t.table, t.index).set(position[i++]);
        }
}

bool BrowseClass::same_position(const std::vector<rt::Value>& a, const std::vector<rt::Value>& b) const {
    // Two empty positions are not the same row: with no term and no tail there is nothing to tell
    // rows apart by.
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Two texts are compared by their own characters, not by the general comparison of values,
        // which serves the other cases.
        if (a[i].is_text() && b[i].is_text() ? a[i].text() != b[i].text() : !(a[i] == b[i])) return false;
    }
    return true;
}

std::vector<rt::Value> BrowseClass::capture_record() const {
    std::vector<rt::Value> out;
    if (!view_) return out;
    // Every stored field of every table, table by table. put_record walks the same path, so a
    // record fits only a view whose tables have stayed the same.
    std::size_t size = 0;
    for (int i = 0; i < view_->table_count(); ++i) size += view_->table(i).stored_fields().size();
    out.reserve(size);
    for (int i = 0; i < view_->table_count(); ++i) {
        const datos::TableDef& def = view_->table(i);
        const datos::Record& buffer = def.buffer();
        for (int f : def.stored_fields()) out.push_back(buffer.field(f).get());
    }
    return out;
}

void BrowseClass::put_record(const std::vector<rt::Value>& record) const {
    if (!view_) return;
    std::size_t at = 0;
    for (int i = 0; i < view_->table_count(); ++i) {
        const datos::TableDef& def = view_->table(i);
        const datos::Record& buffer = def.buffer();
        for (int f : def.stored_fields()) {
            if (at >= record.size()) return;
            buffer.field(f).set(record[at++]);
        }
    }
}

void BrowseClass::take_row_fields() {
    // The fields the view reads now, per table. Rows captured under an earlier list would be put
    // into the wrong fields after this runs, so captured rows and this list have to be renewed
    // together.
    row_fields_.clear();
    if (!view_) return;
    for (int i = 0; i < view_->table_count(); ++i) row_fields_.push_back(view_->read_fields(i));
}

std::vector<rt::Value> BrowseClass::capture_row() {
    // The list is taken at the first capture. put_row never takes it: called before any capture it
    // writes nothing.
    if (row_fields_.empty()) take_row_fields();
    std::vector<rt::Value> out;
    std::size_t size = 0;
    for (const auto& fields : row_fields_) size += fields.size();
    out.reserve(size);
    for (std::size_t i = 0; i < row_fields_.size(); ++i) {
        const datos::Record& buffer = view_->table(static_cast<int>(i)).buffer();
        for (int f : row_fields_[i]) out.push_back(buffer.field(f).get());
    }
    return out;
}

void BrowseClass::put_row(const std::vector<rt::Value>& record) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < row_fields_.size(); ++i) {
        const datos::Record& buffer = view_->table(static_cast<int>(i)).buffer();
        for (int f : row_fields_[i]) {
            if (at >= record.size()) return;
            buffer.field(f).set(record[at++]);
        }
    }
}

// Each save is undone by one RestoreBuffers, the last one first.
void BrowseClass::SaveBuffers() { saved_.push_back(capture_record()); }

void BrowseClass::RestoreBuffers() {
    // The first entry is the caller's buffers as Init found them; it stays for Kill.
    if (saved_.size() < 2) return;
    put_record(saved_.back());
    saved_.pop_back();
}

void BrowseClass::ClearFilesRecord() {
    if (!view_) return;
    // Empties the joined tables as well, whereas PrimeRecord clears the primary table alone.
    for (int i = 0; i < view_->table_count(); ++i) view_->table(i).buffer().clear();
}

int BrowseClass::PrimeRecord(bool suppress_clear) {
    if (!view_) return kLevelFatal;
    if (!suppress_clear) view_->table(0).buffer().clear();
    // Has to follow the clearing, which would otherwise wipe the range values that make the new
    // record belong to this list.
    prime_ranges();
    return kLevelBenign;
}

// ---- Ranges ----

std::vector<rt::Value> BrowseClass::range_values() const {
    // One value for a Current or Parent range, two for Value and Between. Whoever walks the result
    // steps the same way: Current, Between, Parent give 4 values, found at 0, 1 and 3.
    std::vector<rt::Value> out;
    const Order* o = order_ptr();
    if (!o) return out;
    for (const Range& r : o->ranges) {
        switch (r.kind) {
            case Range::Current: out.push_back(buffer_field(r.table, r.index).get()); break;
            case Range::Parent: out.push_back(buffer_field(r.parent, r.parent_index).get()); break;
            default: out.push_back(r.low); out.push_back(r.high); break;
        }
    }
    return out;
}

bool BrowseClass::ApplyRange() {
    if (!view_ || !order_ptr()) return false;
    std::vector<rt::Value> values = range_values();
    // The sizes are compared before std::equal, which would read past the end of a shorter
    // last_ranges_.
    const bool changed = !ranges_known_ || values.size() != last_ranges_.size() ||
                         !std::equal(values.begin(), values.end(), last_ranges_.begin());
    // Values are taken now and given as constants: reading rows moves the buffers they came from.
    view_->ClearRanges();
    std::size_t k = 0;
    for (const Range& r : order().ranges) {
        const datos::Field& f = buffer_field(r.table, r.index);
        if (r.kind == Range::Current || r.kind == Range::Parent) {
            view_->AddRange(f, values[k], values[k]);
            ++k;
        } else {
            view_->AddRange(f, values[k], values[k + 1]);
            k += 2;
        }
    }
    // These values stand for the range until the next call: prime_ranges and restore_range_sources
    // use them and do not read the buffers, which may have moved on to another row.
    last_ranges_ = std::move(values);
    ranges_known_ = true;
    return changed;
}

void BrowseClass::prime_ranges() const {
    const Order* o = order_ptr();
    if (!o) return;
    // The known values are preferred because PrimeRecord may just have cleared the buffer that a
    // Current range reads from.
    const std::vector<rt::Value> values = ranges_known_ ? last_ranges_ : range_values();
    std::size_t k = 0;
    for (const Range& r : o->ranges) {
        if (k >= values.size()) break;
        // For a range with two ends the field gets the low one.
        buffer_field(r.table, r.index).set(values[k]);
        k += r.kind == Range::Current || r.kind == Range::Parent ? 1 : 2;
    }
}

// The parent buffers of relation ranges hold the range's value again: a joined parent row read
// with the list (or missing from it) must not move the range.
void BrowseClass::restore_range_sources() const {
    const Order* o = order_ptr();
    if (!o || !ranges_known_) return;
    std::size_t k = 0;
    for (const Range& r : o->ranges) {
        if (k >= last_ranges_.size()) break;
        if (r.kind == Range::Parent) buffer_field(r.parent, r.parent_index).set(last_ranges_[k]);
        k += r.kind == Range::Current || r.kind == Range::Parent ? 1 : 2;
    }
}

void BrowseClass::prime_after(int term) const {
    const Order* o = order_ptr();
    if (!o) return;
    // A `term` of -1 wraps round to the highest number, and adding 1 gives 0, so every term is
    // set.
    for (std::size_t i = static_cast<std::size_t>(term) + 1; i < o->terms.size(); ++i) {
        const Term& t = o->terms[i];
        datos::Field& f = buffer_field(t.table, t.index);
        // An ascending term gets its lowest value and a descending one its highest, which is where
        // reading starts. In "+A,-B" located on A, B is set to its highest, so the first row with
        // that A is not passed over.
        f.set(extreme(f.info(), t.descending));
    }
    // Left as the last row read had them, the key's fields would start a located text after its
    // rows whose key sorts lower.
    for (const Term& t : o->tail) {
        const bool ranged = std::any_of(o->ranges.begin(), o->ranges.end(),
                                        [&](const Range& r) { return r.table == t.table && r.index == t.index; });
        datos::Field& f = buffer_field(t.table, t.index);
        // A key field under a range keeps the value in the buffer, as an extreme would place the
        // start outside the range.
        if (!ranged) f.set(extreme(f.info(), t.descending));
    }
}

void BrowseClass::UpdateResets() {
    // Takes the present values as already applied, without giving them to the view: the next
    // ApplyRange reports a change only if a value has moved since.
    last_ranges_ = range_values();
    ranges_known_ = true;
}

// ---- Filters ----

void BrowseClass::SetFilter(std::string_view expression) { SetFilter(expression, {}); }

void BrowseClass::SetFilter(std::string_view expression, std::string_view id) {
    if (orders_.empty()) return;
    // Filters belong to the sort in force, or to the one added last while none is. Each id holds
    // one filter, and a blank expression takes it away. The view learns of it at the next
    // ApplyFilter.
    auto& filters = order().filters;
    auto it = std::find_if(filters.begin(), filters.end(), [&](const Filter& f) { return f.id == id; });
    const bool none = rt::clip(trim(expression)).empty();
    if (it == filters.end()) {
        if (!none) filters.push_back({std::string(id), std::string(expression), std::nullopt, {}});
    } else if (none) {
        filters.erase(it);
    } else {
        // Only the text is replaced; ApplyFilter sees that it differs from compiled_text and
        // compiles it again.
        it->text = std::string(expression);
    }
}

std::string BrowseClass::column_of(const datos::Field& field) const {
    const datos::TableDef* table = field.record().table();
    for (int i = 0; view_ && i < view_->table_count(); ++i) {
        if (&view_->table(i) != table) continue;
        const datos::Record& proto = table->prototype();
        // The column is that of the stored field behind this one. Tables are lettered by their
        // place in the view: NOMBRE of the third table is "C.NOMBRE". Without a stored field, or
        // for a table outside the view, the answer is empty.
        const int base = datos::stored_base(proto, field.record().index_of(field));
        if (base < 0) return {};
        return std::string(1, static_cast<char>('A' + i)) + "." + proto.field(base).name();
    }
    return {};
}

std::optional<std::pair<int, int>> BrowseClass::view_field(std::string_view label) const {
    // A name without a colon cannot be a field label and is left to the other bindings.
    if (!view_ || label.find(':') == std::string_view::npos) return std::nullopt;
    // A label two tables share is the later table's.
    for (int i = view_->table_count() - 1; i >= 0; --i) {
        const datos::Record& proto = view_->table(i).prototype();
        if (const datos::Field* f = proto.find(label); f && f->info().type != FieldType::Group)
            return std::pair(i, proto.index_of(*f));
    }
    return std::nullopt;
}

rt::SqlName BrowseClass::view_column(int table, int field) const {
    const datos::FieldInfo& info = view_->table(table).prototype().field(field).info();
    if (!translatable(info)) return {};
    const rt::SqlType type = info.type == FieldType::Date ? rt::SqlType::Date : sql_type_of(info);
    return rt::SqlName::column_of(std::string(1, static_cast<char>('A' + table)) + "." + info.name, type);
}

// The view's fields are found by label as expressions name them, not bound all at once: a view of
// joined tables has hundreds.
void BrowseClass::bind_fields() {
    // Set up again only when the number of tables has changed or SetBindings asked for it.
    if (!view_ || bound_tables_ == view_->table_count()) return;
    bindings_.clear();
    // Names that are no field of the view are looked up in the bindings given by SetBindings, or
    // else in those of the thread.
    bindings_.set_fallback(names_ ? names_ : &rt::thread_bindings());
    bindings_.set_finder([this](std::string_view name) -> std::optional<rt::Bindings::Found> {
        const auto at = view_field(name);
        if (!at) return std::nullopt;
        const datos::TableDef* def = &view_->table(at->first);
        const int f = at->second;
        // The value is read from the buffer at the moment of evaluation, so one binding serves row
        // after row.
        return rt::Bindings::Found{[def, f] { return def->buffer().field(f).get(); }, {}, rt::SqlType::Any};
    });
    bound_tables_ = view_->table_count();
}

void BrowseClass::ApplyFilter() {
    if (!view_) return;
    bind_fields();
    // ValidateRecord reads this list, so checks left from an earlier sort or filter text would go
    // on hiding rows.
    row_checks_.clear();
    std::string sql;
    db::Params params;
    auto add = [&](const std::string& condition) {
        if (condition.empty()) return;
        // Each condition gets its own parentheses, so an OR inside one stays there: "a OR b" and
        // "c" give "(a OR b) AND (c)".
        sql += (sql.empty() ? "(" : " AND (") + condition + ")";
    };
    // A field of the view is answered here even when it has no SQL form; it is not looked for
    // again among the bindings.
    const rt::SqlResolver resolve = [this](std::string_view name) {
        if (const auto at = view_field(name)) return view_column(at->first, at->second);
        return bindings_.sql_name(name);
    };
    // Filters and locator count only once a sort is in force; before that the view gets an empty
    // filter.
    if (Order* o = current_ ? &order() : nullptr) {
        for (Filter& f : o->filters) {
            // Compiled once per text. A text that failed leaves nothing compiled and is tried
            // again next time, with the reason in last_error_.
            if (!f.compiled || f.compiled_text != f.text) {
                std::string error;
                f.compiled = rt::Expression::compile(f.text, &error);
                f.compiled_text = f.text;
                if (!f.compiled) last_error_ = "browse: filter " + error;
            }
            if (!f.compiled || f.compiled->empty()) continue;
            if (auto s = rt::to_sql(*f.compiled, resolve)) {
                add(s->sql);
                for (std::size_t i = 0; i < s->params.size(); ++i) {
                    // date_params lists the positions of the parameters that are dates in ISO
                    // text. One that reads as a day goes as a date; otherwise it goes like any
                    // other value.
                    const bool date = std::find(s->date_params.begin(), s->date_params.end(), i) != s->date_params.end();
                    const auto day = date ? rt::date_from_iso(s->params[i].text()) : std::nullopt;
                    params.push_back(day ? db::Param{db::DateParam{*day}} : param_of(s->params[i]));
                }
            } else {
                // Only this filter is checked row by row; the others still narrow the rows in the
                // database.
                row_checks_.push_back(*f.compiled);
            }
        }
        // The locator's condition comes last and adds its parameters to those already there, so
        // parameters and conditions keep the same order.
        if (LocatorClass* l = o->locator; l && l->Filters() && l->FreeElement)
            add(l->FilterCondition(column_of(*l->FreeElement), params));
    }
    view_->SetFilter(sql, std::move(params));
}

// The view's validator, set in Init. A row has to pass the filters that have no SQL form and then
// the locator, each reading the live buffers. A filter that cannot be evaluated hides the row and
// leaves the reason in last_error_.
int BrowseClass::ValidateRecord() {
    for (const rt::Expression& e : row_checks_) {
        std::string error;
        auto v = e.evaluate(bindings_, &error);
        if (!v) {
            last_error_ = "browse: filter " + error;
            return datos::kRecordFiltered;
        }
        if (!v->truth()) return datos::kRecordFiltered;
    }
    if (LocatorClass* l = Locator(); l && l->Filters() && !l->Passes()) return datos::kRecordFiltered;
    return datos::kRecordOK;
}

// ---- The view ----

int BrowseClass::to_level(int code, const char* operation) {
    if (code == 0) return kLevelBenign;
    // The end of the rows is an ordinary outcome: it gives Notify and leaves last_error_ as it
    // was.
    if (code == rt::kRecordNotAvailable) return kLevelNotify;
    const std::string table = view_ ? view_->table(0).name() : std::string("the view");
    last_error_ = "browse: reading " + table + ": " + (rt::error_text().empty() ? rt::error_text_of(code) : rt::error_text());
    // A database that refuses the read is shown; a table that is not open was shown when its
    // opening failed.
    if (code == rt::kFileSystemError) {
        // Reporting may itself set the error state, so the state of the failed read is kept and
        // put back for the caller.
        const rt::ErrorState keep = rt::error_state();
        datos::report_fault({operation, table, keep, window_ ? window_->Errors : nullptr});
        rt::error_state() = keep;
    }
    return kLevelFatal;
}

int BrowseClass::Open() {
    if (!view_) return kLevelFatal;
    return to_level(view_->Open(), "Open");
}

bool BrowseClass::ensure_open() {
    if (!view_) return false;
    if (view_->opened()) return true;
    // A read opens the view when needed. Both conditions are asked for, so success means that the
    // view really is open.
    return Open() == kLevelBenign && view_->opened();
}

int BrowseClass::Close() {
    // With the view closed, neither the filled mark nor the remembered place in the view holds any
    // longer.
    filled_ = false;
    view_at_ = ViewAt::Unknown;
    return view_ ? view_->Close() : kLevelBenign;
}

int BrowseClass::Close(bool force) {
    (void)force;
    return Close();
}

int BrowseClass::Next() {
    // A read made outside the list's own filling moves the view, so the place remembered for it is
    // dropped. During filling it is left alone. The same holds for Previous and both forms of
    // ResetView.
    if (!filling_) view_at_ = ViewAt::Unknown;
    if (!ensure_open()) return kLevelFatal;
    return to_level(view_->Next(), "Next");
}

int BrowseClass::Previous() {
    if (!filling_) view_at_ = ViewAt::Unknown;
    if (!ensure_open()) return kLevelFatal;
    return to_level(view_->Previous(), "Previous");
}

void BrowseClass::ResetView() {
    if (!filling_) view_at_ = ViewAt::Unknown;
    if (view_) view_->Reset();
}

void BrowseClass::ResetView(bool locate) {
    if (!locate) return ResetView();
    if (!filling_) view_at_ = ViewAt::Unknown;
    // Starts from the values in the buffers, so the order's fields must have been set first, for
    // instance by put_position or prime_after.
    if (view_) view_->ResetFromBuffer();
}

void BrowseClass::Kill() {
    if (!view_ || killed_) return;
    // Set before the work begins, so a second call, or one made from within it, does nothing.
    killed_ = true;
    if (eip_) eip_->Kill();
    // Only a pick that ended without a choice gets the caller's buffers back. After a completed
    // one they keep the chosen row, which is how the caller receives it.
    if (Selecting && window_->Response != RequestCompleted && !saved_.empty()) put_record(saved_.front());
    Close();
    for (auto& o : orders_)
        if (o->locator) o->locator->Kill();
    popup_.Kill();
}

}  // namespace classlib
