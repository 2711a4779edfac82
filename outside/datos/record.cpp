/*
 * Builds row buffers out of typed fields that register themselves as they are constructed.
 * Declaration order therefore matters: it gives each field its index, and the fields declared
 * after a group become its members until the group's count is used up. A record made for a table
 * is also registered as a thread buffer of it until destroyed. Values come in from database cells
 * through load() and from runtime values through set(); dates and times go out through param(),
 * where a blank one becomes NULL.
 */
#include "outside/datos/record.h"

#include <algorithm>

#include "outside/datos/sql_text.h"
#include "outside/datos/table.h"

namespace datos {

namespace {

// Text columns are read on every row of a list: no copy when the cell already holds text.
template <typename Text>
void load_text(Text& to, const db::Cell& c) {
    if (const auto* s = std::get_if<std::string>(&c.raw())) {
        to = std::string_view(*s);
    } else {
        to = c.text();
    }
}

// Blank text counts as NULL too, so date and time columns held as spaces load as no value.
bool is_null_cell(const db::Cell& c) { return c.is_null() || rt::clip(c.text()).empty(); }

}  // namespace

const char* FieldInfo::type_name() const {
    switch (type) {
        case FieldType::Byte: return "BYTE";
        case FieldType::Short: return "SHORT";
        case FieldType::Long: return "LONG";
        case FieldType::Real: return "REAL";
        case FieldType::Decimal: return "DECIMAL";
        case FieldType::String: return "STRING";
        case FieldType::CString: return "CSTRING";
        case FieldType::Date: return "DATE";
        case FieldType::Time: return "TIME";
        case FieldType::DateTime: return "DATETIME";
        case FieldType::Group: return "GROUP";
        case FieldType::Blob: return "BLOB";
    }
    return "";
}

// ---- Field ----

Field::Field(Record* record, std::string_view name, FieldType type, int size)
    : record_(record), label_(record->prefix() + ":" + std::string(name)) {
    info_.name = std::string(name);
    info_.type = type;
    info_.size = size;
    // Comes last because add() adds info_.size to the enclosing groups. The derived field is not
    // constructed yet, so add() must keep to the pointer and the Field part.
    record_->add(this);
}

void Field::lay_over(const Field& base) {
    // The base must already be in this record: index_of would otherwise give -1, which overlaid()
    // takes for no overlay.
    info_.over = record_->index_of(base);
    info_.stored = false;
}

// ---- Decimal ----

Decimal::Decimal(Record* r, std::string_view name, int digits, int scale)
    : Field(r, name, FieldType::Decimal, digits / 2 + 1) {
    // The size passed above is that of packed digits with a sign: 11 digits take 11 / 2 + 1 = 6
    // bytes.
    info_.digits = digits;
    info_.scale = scale;
    value_ = rt::Decimal(0).rounded(scale);
}

Decimal& Decimal::operator=(const rt::Decimal& v) {
    // Assignment keeps the declared scale: with scale 2, 1.239 is held as 1.24.
    value_ = v.rounded(info_.scale);
    return *this;
}

// ---- String, CString ----

String::String(Record* r, std::string_view name, int size)
    : Field(r, name, FieldType::String, size), value_(static_cast<std::size_t>(size)) {}

String::String(Record* r, std::string_view name, int size, Field& over) : String(r, name, size) { lay_over(over); }

void String::load(const db::Cell& c) { load_text(value_, c); }

CString::CString(Record* r, std::string_view name, int size)
    : Field(r, name, FieldType::CString, size), value_(static_cast<std::size_t>(size)) {}

void CString::load(const db::Cell& c) { load_text(value_, c); }

// ---- Blob ----

Blob::Blob(Record* r, std::string_view name) : Field(r, name, FieldType::Blob, 0) {}

void Blob::load(const db::Cell& c) {
    db::Blob b = c.blob();
    bytes_.assign(b.begin(), b.end());
}

// ---- Date ----

Date::Date(Record* r, std::string_view name) : Field(r, name, FieldType::Date, 4) {}

Date::Date(Record* r, std::string_view name, DateTime& over) : Date(r, name) {
    // From here on reads and writes go to the date part of the DateTime, and value_ is left
    // unused; the DateTime must live as long as this field.
    over_ = &over;
    lay_over(over);
}

Date::operator rt::Date() const { return over_ ? over_->date : value_; }

Date& Date::operator=(rt::Date v) {
    (over_ ? over_->date : value_) = v;
    return *this;
}

db::Param Date::param() const {
    const rt::Date d = *this;
    return d == 0 ? db::Param{db::Null{}} : db::Param{db::DateParam{d}};
}

// Text that is no ISO date loads as 0, the same as NULL. Assigning through *this lets an overlay
// write into its DateTime.
void Date::load(const db::Cell& c) { *this = is_null_cell(c) ? 0 : rt::date_from_iso(c.text()).value_or(0); }

std::string Date::text() const { return rt::date_to_iso(*this); }

// ---- Time ----

Time::Time(Record* r, std::string_view name) : Field(r, name, FieldType::Time, 4) {}

Time::Time(Record* r, std::string_view name, DateTime& over) : Time(r, name) {
    over_ = &over;
    lay_over(over);
}

Time::operator rt::Time() const { return over_ ? over_->time : value_; }

Time& Time::operator=(rt::Time v) {
    (over_ ? over_->time : value_) = v;
    return *this;
}

db::Param Time::param() const {
    const rt::Time t = *this;
    return t == 0 ? db::Param{db::Null{}} : db::Param{db::TimeParam{t}};
}

void Time::load(const db::Cell& c) {
    rt::Date d = 0;
    rt::Time t = 0;
    // A time column may come back as a whole date-time from some drivers.
    if (is_null_cell(c)) {
        t = 0;
    } else if (auto only = rt::time_from_iso(c.text())) {
        t = *only;
    } else if (!rt::datetime_from_iso(c.text(), d, t)) {
        // The failed parse may have touched t, so it is set back to blank.
        t = 0;
    }
    *this = t;
}

std::string Time::text() const { return rt::time_to_iso(*this); }

// ---- DateTime ----

DateTime::DateTime(Record* r, std::string_view name) : Field(r, name, FieldType::DateTime, 8) {}

void DateTime::set(const rt::Value& v) {
    if (v.is_text()) {
        rt::Date d = 0;
        rt::Time t = 0;
        // Unreadable text blanks both parts rather than keeping half a value.
        if (!rt::datetime_from_iso(v.text(), d, t)) d = 0, t = 0;
        date = d;
        time = t;
        return;
    }
    // A number is a day number and carries no time.
    date = static_cast<rt::Date>(v.integer());
    time = 0;
}

db::Param DateTime::param() const {
    if (is_blank()) return db::Null{};
    return db::DateTimeParam{date, time};
}

void DateTime::load(const db::Cell& c) {
    // Clearing first keeps the previous row's value from surviving a NULL or unreadable cell.
    clear();
    if (is_null_cell(c)) return;
    rt::Date d = 0;
    rt::Time t = 0;
    if (rt::datetime_from_iso(c.text(), d, t)) {
        date = d;
        time = t;
    }
}

std::string DateTime::text() const {
    if (is_blank()) return {};
    return rt::datetime_to_iso(date, time);
}

// ---- Group ----

Group::Group(Record* r, std::string_view name, int members) : Field(r, name, FieldType::Group, 0) {
    // The Field constructor has already counted this group as a member of the outer one; only then
    // is it opened for its own members. Its size starts at 0 and grows as they are added.
    info_.stored = false;
    record_->open_group(record_->index_of(*this), members);
}

// The overlay is marked before the members are constructed, so add() finds it and leaves them
// unstored.
Group::Group(Record* r, std::string_view name, Field& over, int members) : Group(r, name, members) { lay_over(over); }

// ---- Record ----

Record::Record(std::string_view prefix) : prefix_(prefix) {}

Record::Record(std::string_view prefix, const TableDef& table) : prefix_(prefix), table_(&table) {
    detail::register_thread_buffer(table, this);
}

Record::~Record() {
    // A record made without a table was never registered.
    if (table_) detail::unregister_thread_buffer(*table_, this);
}

void Record::add(Field* f) {
    fields_.push_back(f);
    if (open_groups_.empty()) return;
    OpenGroup& g = open_groups_.back();
    f->info_.group = g.index;
    // Sizes climb the chain of group indexes, not the open groups. For G(2) holding A and N(1),
    // with B in N, adding N closes G, yet B's size still reaches G through N.
    for (int gi = g.index; gi >= 0; gi = fields_[static_cast<std::size_t>(gi)]->info_.group)
        fields_[static_cast<std::size_t>(gi)]->info_.size += f->info_.size;
    if (overlaid(g.index)) f->info_.stored = false;
    // A nested group counts as one member of its outer group, then takes its own members.
    if (--g.members_left == 0) open_groups_.pop_back();
}

void Record::open_group(int index, int members) {
    // An empty group must not be opened: its count would go from 0 to -1, miss the test for 0 and
    // take in the fields that follow.
    if (members > 0) open_groups_.push_back({index, members});
}

bool Record::overlaid(int index) const {
    while (index >= 0) {
        const FieldInfo& info = fields_[static_cast<std::size_t>(index)]->info_;
        if (info.over >= 0) return true;
        index = info.group;
    }
    return false;
}

Field* Record::find(std::string_view name) const {
    std::string_view bare = name;
    if (auto colon = name.find(':'); colon != std::string_view::npos) {
        // With prefix CLI, "CLI:ACTIVO" and "ACTIVO" look for the same field, while another prefix
        // finds nothing.
        if (!same_name(name.substr(0, colon), prefix_)) return nullptr;
        bare = name.substr(colon + 1);
    }
    for (Field* f : fields_) {
        if (same_name(f->name(), bare)) return f;
    }
    return nullptr;
}

int Record::index_of(const Field& f) const {
    auto it = std::find(fields_.begin(), fields_.end(), &f);
    return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

void Record::clear() {
    for (Field* f : fields_) f->clear();
}

void Record::copy_from(const Record& other) {
    if (&other == this) return;
    // Fields are paired by position, so both records must declare the same types in the same
    // order; the static_cast below relies on it.
    const std::size_t n = std::min(fields_.size(), other.fields_.size());
    for (std::size_t i = 0; i < n; ++i) {
        Field* to = fields_[i];
        const Field* from = other.fields_[i];
        // A group holds no value of its own to copy; its members follow as fields.
        if (to->info_.type == FieldType::Group) continue;
        // The parts are copied directly because set() with a number would drop the time.
        if (auto* dt = dynamic_cast<DateTime*>(to)) {
            const auto& src = static_cast<const DateTime&>(*from);
            dt->date = src.date;
            dt->time = src.time;
            continue;
        }
        to->set(from->get());
    }
}

bool Record::is_blank() const {
    // Groups and overlays are not stored and are passed over; a record with no stored field counts
    // as blank.
    return std::all_of(fields_.begin(), fields_.end(), [](const Field* f) { return !f->info().stored || f->is_blank(); });
}

}  // namespace datos
