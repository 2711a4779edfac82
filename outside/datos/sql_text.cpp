/*
 * Builds conditions as text with "?" marks plus the values to bind, in the order of the marks.
 * param_for turns a runtime value into a parameter, with blank dates as NULL. seek_condition
 * combines beyond and equal_to into the bound that continues a read from a given row. All of them
 * share is_null, because a null needs IS NULL or a constant condition instead of a bound value.
 */
#include "outside/datos/sql_text.h"

#include <algorithm>

#include "outside/datos/record.h"
#include "outside/db/connection.h"

namespace datos {

bool same_name(std::string_view a, std::string_view b) {
    // Names are ASCII and the program keeps the "C" locale: folding a-z in place is what toupper
    // does, without a library call per letter (a table look-up scans every registered name).
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return x == y || upper(x) == upper(y); });
}

namespace {

bool text_on_firebird(const FieldInfo& field) {
    return (field.type == FieldType::String || field.type == FieldType::CString) &&
           db::thread_connection().backend() == db::Backend::Firebird;
}

}  // namespace

std::string case_tie_break(const FieldInfo& field, const std::string& column) {
    return text_on_firebird(field) ? column + " COLLATE ES_CS_AS" : std::string();
}

bool order_text_by_upper(const FieldInfo& field) { return text_on_firebird(field); }

bool is_null(const db::Param& p) {
    if (std::holds_alternative<db::Null>(p)) return true;
    // Zero is the blank date or time, so a parameter holding it counts as null although it is not
    // db::Null.
    if (const auto* d = std::get_if<db::DateParam>(&p)) return d->date == 0;
    if (const auto* t = std::get_if<db::TimeParam>(&p)) return t->time == 0;
    // Both halves must be zero: a zero date with a time set still counts as a value.
    if (const auto* dt = std::get_if<db::DateTimeParam>(&p)) return dt->date == 0 && dt->time == 0;
    return false;
}

db::Param param_of_cell(const db::Cell& c) {
    return std::visit([](const auto& v) -> db::Param { return v; }, c.raw());
}

db::Param param_for(const FieldInfo& field, const rt::Value& value) {
    switch (field.type) {
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::Long: return static_cast<std::int64_t>(value.integer());
        case FieldType::Real: return value.real();
        // Rounded to the declared scale, so the value bound has no more decimals than its column.
        case FieldType::Decimal: return value.decimal().rounded(field.scale);
        case FieldType::String:
        case FieldType::CString: return std::string(rt::clip(value.text()));
        case FieldType::Date:
            if (value.integer() == 0) return db::Null{};
            return db::DateParam{static_cast<rt::Date>(value.integer())};
        case FieldType::Time:
            if (value.integer() == 0) return db::Null{};
            return db::TimeParam{static_cast<rt::Time>(value.integer())};
        case FieldType::DateTime: {
            rt::Date d = 0;
            rt::Time t = 0;
            // Text that does not parse as a date and time, the empty one included, binds NULL and
            // raises no error.
            if (!rt::datetime_from_iso(value.text(), d, t)) return db::Null{};
            return db::DateTimeParam{d, t};
        }
        case FieldType::Blob: {
            std::string bytes = value.text();
            return db::Blob(bytes.begin(), bytes.end());
        }
        case FieldType::Group: break;
    }
    return db::Null{};
}

SqlPart equal_to(const std::string& column, const db::Param& value) {
    // In SQL "= NULL" matches no row, so a null becomes IS NULL and adds no parameter.
    if (is_null(value)) return {column + " IS NULL", {}};
    return {column + " = ?", {value}};
}

namespace {

// Term i strictly beyond its value in reading order; at_or_beyond also keeps equal rows.
SqlPart beyond(const SeekTerm& t, const db::Param& v, bool forward, bool or_equal) {
    // Reading direction and term direction cancel out: forward over a descending term gives false,
    // hence "<"; backwards over it gives ">".
    const bool greater = forward != t.descending;
    if (is_null(v)) {
        // NULL sorts lowest. Going up from it, the rows beyond are those that are not NULL, and
        // with equality every row qualifies; going down nothing lies beyond, hence "1=0".
        if (greater) return {or_equal ? "1=1" : t.expr + " IS NOT NULL", {}};
        return {or_equal ? t.expr + " IS NULL" : "1=0", {}};
    }
    std::string op = std::string(greater ? ">" : "<") + (or_equal ? "=" : "");
    // A "<" comparison drops NULL rows, yet they sort below the value, so a nullable column has to
    // name them.
    if (!greater && t.nullable) return {"(" + t.expr + " " + op + " ? OR " + t.expr + " IS NULL)", {v}};
    return {t.expr + " " + op + " ?", {v}};
}

void append(SqlPart& to, const SqlPart& from) {
    to.sql += from.sql;
    to.params.insert(to.params.end(), from.params.begin(), from.params.end());
}

}  // namespace

SqlPart seek_condition(const std::vector<SeekTerm>& terms, const db::Params& values, bool forward, bool inclusive,
                       bool row_values) {
    // Values may cover fewer terms than given; the surplus on either side is ignored, and with
    // none the condition is empty.
    const std::size_t n = std::min(terms.size(), values.size());
    if (n == 0) return {};
    // A row comparison has one operator for all its terms and yields unknown on NULL, so mixed
    // directions, nullable columns or null values fall back to the nested form.
    bool one_row = row_values && n > 1;
    for (std::size_t i = 0; i < n && one_row; ++i)
        one_row = terms[i].descending == terms[0].descending && !terms[i].nullable && !is_null(values[i]);
    if (one_row) {
        SqlPart row{"(", {}};
        for (std::size_t i = 0; i < n; ++i) row.sql += (i ? ", " : "") + terms[i].expr;
        row.sql += std::string(") ") + (forward != terms[0].descending ? ">" : "<") + (inclusive ? "=" : "") + " (";
        for (std::size_t i = 0; i < n; ++i) row.sql += i ? ", ?" : "?";
        row.sql += ")";
        row.params.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
        return row;
    }
    // Built from the last term outwards: beyond(i) OR (i equal AND rest).
    SqlPart cond = beyond(terms[n - 1], values[n - 1], forward, inclusive);
    // For terms a, b with values 1, 2, forward and not inclusive, the loop turns "b > ?" into "(a
    // > ? OR (a = ? AND b > ?))" with 1, 1, 2 bound. The inner terms pass no equality to the outer
    // ones: inclusive affects the last term alone.
    for (std::size_t i = n - 1; i-- > 0;) {
        SqlPart outer = beyond(terms[i], values[i], forward, false);
        outer.sql = "(" + outer.sql + " OR (";
        append(outer, equal_to(terms[i].expr, values[i]));
        outer.sql += " AND ";
        append(outer, cond);
        outer.sql += "))";
        cond = std::move(outer);
    }
    // A plain bound on the first term lets the database start from its index.
    if (n > 1 && !is_null(values[0]) && (forward != terms[0].descending || !terms[0].nullable)) {
        // Implied by the condition, so the rows stay the same; the example becomes "a >= ? AND
        // (...)" with 1 bound once more in front. A descending bound on a nullable column is left
        // out, as it would carry an OR.
        SqlPart lead = beyond(terms[0], values[0], forward, true);
        lead.sql += " AND ";
        append(lead, cond);
        return lead;
    }
    return cond;
}

int stored_base(const Record& record, int field) {
    // Follows the field it lies over first, then its group, until a stored one turns up. A field
    // with neither gives -1.
    while (field >= 0) {
        const FieldInfo& info = record.field(field).info();
        if (info.stored) return field;
        if (info.over >= 0) {
            field = info.over;
        } else if (info.group >= 0) {
            field = info.group;
        } else {
            return -1;
        }
    }
    return -1;
}

}  // namespace datos
