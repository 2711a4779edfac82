// The declared tables on a Firebird server: the same columns, keys and indexes as on the embedded
// database, in Firebird's types. Texts compare as the server does through the collation ES_CI_AS
// the backend creates (UNICODE case folded, accents kept, trailing blanks ignored, Spanish order).
#include <algorithm>
#include <map>
#include <set>

#include "outside/datos/stored_numbers.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/translator.h"

namespace datos {
namespace {

using detail::check_rows_take_primary_key;
using detail::primary_columns;

// Firebird keeps unquoted names in capitals.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The longest VARCHAR of UTF8 (four bytes a character in 32765).
constexpr int kMaxVarcharChars = 8191;

int text_chars(const FieldInfo& f) { return std::max(f.type == FieldType::CString ? f.size - 1 : f.size, 1); }

bool is_text(const FieldInfo& f) { return f.type == FieldType::String || f.type == FieldType::CString; }

// as_blob: a text kept as a text blob (too long for a VARCHAR, or for the row).
std::string firebird_type(const FieldInfo& f, bool as_blob) {
    switch (f.type) {
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::Long: return "INTEGER DEFAULT 0";
        case FieldType::Real: return "DOUBLE PRECISION DEFAULT 0";
        case FieldType::Decimal:
            return "NUMERIC(" + std::to_string(std::min(f.digits, 18)) + "," + std::to_string(f.scale) + ") DEFAULT 0";
        case FieldType::String:
        case FieldType::CString:
            if (as_blob) return "BLOB SUB_TYPE TEXT CHARACTER SET UTF8 DEFAULT ''";
            return "VARCHAR(" + std::to_string(text_chars(f)) + ") CHARACTER SET UTF8 DEFAULT ''";
        case FieldType::Date: return "DATE";
        case FieldType::Time: return "TIME";
        case FieldType::DateTime: return "TIMESTAMP";
        case FieldType::Blob: return "BLOB";
        case FieldType::Group: return {};
    }
    return {};
}

// Bytes a column takes in a row, as Firebird counts them (UTF8: four a character).
int row_bytes(const FieldInfo& f, bool as_blob) {
    if (is_text(f) && !as_blob) return text_chars(f) * 4 + 2;
    return 8;
}

}  // namespace

namespace {

bool in_primary_key(const TableDef& table, const std::string& field) {
    const Key* primary = table.primary_key();
    return primary && std::any_of(primary->parts().begin(), primary->parts().end(),
                                  [&](const KeyPart& p) { return upper(p.field) == upper(field); });
}

// The columns of a table in Firebird's types: each stored field, whether it became a text blob,
// and its whole column definition.
struct Column {
    const FieldInfo* field;
    bool as_blob;
    std::string sql;   // name, type, NOT NULL, collation
};

std::vector<Column> firebird_columns(const TableDef& table) {
    const Record& proto = table.prototype();
    auto in_primary = [&](const std::string& field) { return in_primary_key(table, field); };
    // A row holds at most 64 KB: the longest texts outside the keys become text blobs until it fits.
    const std::vector<int>& fields = table.stored_fields();
    std::vector<bool> as_blob(fields.size());
    auto in_a_key = [&](const std::string& field) {
        return std::any_of(table.keys().begin(), table.keys().end(), [&](const Key* k) {
            return std::any_of(k->parts().begin(), k->parts().end(), [&](const KeyPart& p) { return p.field == field; });
        });
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = proto.field(fields[i]).info();
        as_blob[i] = is_text(f) && text_chars(f) > kMaxVarcharChars;
    }
    for (;;) {
        int bytes = 0;
        std::size_t longest = fields.size();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const FieldInfo& f = proto.field(fields[i]).info();
            bytes += row_bytes(f, as_blob[i]);
            if (is_text(f) && !as_blob[i] && !in_a_key(f.name) &&
                (longest == fields.size() || text_chars(f) > text_chars(proto.field(fields[longest]).info())))
                longest = i;
        }
        if (bytes <= kFirebirdMaxRowBytes || longest == fields.size()) break;
        as_blob[longest] = true;
    }
    std::vector<Column> out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = proto.field(fields[i]).info();
        std::string sql = db::firebird_name(f.name) + " " + firebird_type(f, as_blob[i]);
        if (in_primary(f.name)) sql += " NOT NULL";   // Firebird's keys take no NULL
        if (is_text(f)) sql += " COLLATE ES_CI_AS";
        out.push_back({&f, as_blob[i], std::move(sql)});
    }
    return out;
}

// Bytes an index key takes, as Firebird 3 lays it out: a text of ES_CI_AS up to six a character,
// a number eight; in a key of several parts each part takes five bytes for every four it holds.
int key_bytes(const Record& proto, const std::vector<std::string>& parts) {
    int bytes = 0;
    for (const std::string& name : parts) {
        const Field* f = proto.find(name);
        const int part = f && is_text(f->info()) ? text_chars(f->info()) * 6 : 8;
        bytes += parts.size() > 1 ? (part + 3) / 4 * 5 : part;
    }
    return bytes;
}

}  // namespace

int firebird_max_key_bytes(int page_size) { return page_size / 4 - 9; }

int firebird_row_bytes(const TableDef& table) {
    thread_local std::map<const TableDef*, int> bytes_of;
    auto [it, added] = bytes_of.try_emplace(&table, 0);
    if (added)
        for (const Column& c : firebird_columns(table)) it->second += row_bytes(*c.field, c.as_blob);
    return it->second;
}

std::string selected_column(const TableDef& table, int field, const std::string& named) {
    if (db::thread_connection().dialect() != db::Dialect::Firebird) return named;
    // Which fields of each table are text blobs, worked out once a thread.
    thread_local std::map<const TableDef*, std::set<int>> blobs_of;
    auto it = blobs_of.find(&table);
    if (it == blobs_of.end()) {
        std::set<int> blobs;
        const std::vector<int>& stored = table.stored_fields();
        const std::vector<Column> columns = firebird_columns(table);
        for (std::size_t i = 0; i < columns.size() && i < stored.size(); ++i)
            if (columns[i].as_blob && is_text(*columns[i].field)) blobs.insert(stored[i]);
        it = blobs_of.emplace(&table, std::move(blobs)).first;
    }
    return it->second.contains(field) ? "NULLIF(" + named + ", '')" : named;
}

std::vector<SchemaObject> firebird_schema_objects(const TableDef& table, int page_size) {
    if (table.alias_of()) return {};
    const Key* primary = table.primary_key();
    const std::vector<Column> columns = firebird_columns(table);
    std::string sql = "CREATE TABLE " + table.sql_name() + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i].sql;
    if (primary) {
        sql += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < primary->parts().size(); ++i)
            sql += (i ? ", " : "") + db::firebird_name(primary->parts()[i].field);
        sql += ")";
    }
    sql += ")";
    std::vector<SchemaObject> out{{upper(table.sql_name()), false, sql}};

    for (const Key* k : table.keys()) {
        if (k == primary) continue;
        // A Firebird index runs one way: descending when every part of the key is.
        const bool descending = !k->parts().empty() &&
                                std::all_of(k->parts().begin(), k->parts().end(), [](const KeyPart& p) { return p.descending; });
        std::vector<std::string> parts;
        for (const KeyPart& p : k->parts()) parts.push_back(p.field);
        // As on the embedded database: duplicates in the primary key's order.
        if (!k->unique() && primary && !k->parts().empty()) {
            for (const KeyPart& p : primary->parts())
                if (std::find(parts.begin(), parts.end(), p.field) == parts.end()) parts.push_back(p.field);
        }
        // A key too long for the database's pages (a list of phones) orders its list without an index.
        if (key_bytes(table.prototype(), parts) > firebird_max_key_bytes(page_size)) continue;
        std::string index = std::string("CREATE ") + (k->unique() ? "UNIQUE " : "") + (descending ? "DESCENDING " : "") +
                            "INDEX " + k->index_name() + " ON " + table.sql_name() + " (";
        for (std::size_t i = 0; i < parts.size(); ++i) index += (i ? ", " : "") + db::firebird_name(parts[i]);
        out.push_back({upper(k->index_name()), true, index + ")"});
    }
    return out;
}

namespace {

// What the server keeps of a column (RDB$FIELDS).
struct KeptColumn {
    int type = 0, chars = 0, precision = 0, scale = 0;
    bool not_null = false;
};

// A table's primary key as the server keeps it: the constraint and its columns in order.
struct KeptKey {
    std::string constraint;
    std::vector<std::string> columns;
};
constexpr int kSmallint = 7, kInteger = 8, kBigint = 16, kVarchar = 37, kTextBlob = 261;

bool is_integer_type(int type) { return type == kSmallint || type == kInteger || type == kBigint; }

// The type to widen a kept column to, empty when it holds what the declaration asks or when
// Firebird cannot change it in place (a text turned into a blob, a text into a number).
std::string widened_type(const Column& c, const KeptColumn& kept) {
    const FieldInfo& f = *c.field;
    if (is_text(f)) {
        if (c.as_blob || kept.type == kTextBlob) return {};
        if (kept.type == kVarchar)
            return kept.chars < text_chars(f) ? "VARCHAR(" + std::to_string(text_chars(f)) + ") CHARACTER SET UTF8" : "";
        // A code that was a number becomes a text; Firebird wants room for any integer's digits.
        if (is_integer_type(kept.type) && kept.scale == 0)
            return "VARCHAR(" + std::to_string(std::max(text_chars(f), 20)) + ") CHARACTER SET UTF8";
        return {};
    }
    if (f.type != FieldType::Decimal || !is_integer_type(kept.type) || kept.scale >= 0) return {};
    // Firebird keeps every value when neither the places nor the whole digits shrink.
    const int kept_scale = -kept.scale, scale = std::max(kept_scale, f.scale);
    const int whole = std::max(kept.precision - kept_scale, std::min(f.digits, 18) - f.scale);
    const int digits = std::min(18, whole + scale);
    if (digits == kept.precision && scale == kept_scale) return {};
    return "NUMERIC(" + std::to_string(digits) + "," + std::to_string(scale) + ")";
}

// The statements that bring an existing table up to its declaration: the columns it lacks and
// the ones it keeps narrower.
std::vector<std::string> upgrade_statements(const TableDef& table, const std::map<std::string, KeptColumn>& kept) {
    std::vector<std::string> out;
    auto in_primary = [&](const std::string& field) { return in_primary_key(table, field); };
    for (const Column& c : firebird_columns(table)) {
        auto it = kept.find(upper(c.field->name));
        if (it == kept.end()) {
            out.push_back("ALTER TABLE " + table.sql_name() + " ADD " + c.sql);
        } else if (in_primary(c.field->name)) {
            continue;   // Firebird changes no column of a primary key in place
        } else if (std::string type = widened_type(c, it->second); !type.empty()) {
            out.push_back("ALTER TABLE " + table.sql_name() + " ALTER COLUMN " + db::firebird_name(c.field->name) +
                          " TYPE " + type);
        }
    }
    return out;
}

// Firebird moves a primary key in place: the columns of the declared key take NOT NULL, the old
// constraint goes and the declared one comes; the table's indexes, which carry the primary key,
// are made again (removed from `indexes`, so that the caller makes them).
void move_primary_key(db::Connection& connection, const TableDef& table, const std::map<std::string, KeptColumn>& kept,
                      const KeptKey& key, std::set<std::string>& indexes, int page_size) {
    check_rows_take_primary_key(connection, table);
    const std::string& name = table.sql_name();
    std::string columns;
    for (const std::string& column : primary_columns(table)) {
        columns += (columns.empty() ? "" : ", ") + db::firebird_name(column);
        if (auto it = kept.find(column); it != kept.end() && !it->second.not_null)
            connection.execute("ALTER TABLE " + name + " ALTER COLUMN " + db::firebird_name(column) + " SET NOT NULL");
    }
    if (!key.constraint.empty()) connection.execute("ALTER TABLE " + name + " DROP CONSTRAINT " + key.constraint);
    if (!columns.empty()) connection.execute("ALTER TABLE " + name + " ADD PRIMARY KEY (" + columns + ")");
    for (const SchemaObject& o : firebird_schema_objects(table, page_size)) {
        if (!o.index || !indexes.contains(o.name)) continue;
        connection.execute("DROP INDEX " + o.name);
        indexes.erase(o.name);
    }
}

}  // namespace

void create_firebird_schema(db::Connection& connection) {
    std::map<std::string, std::map<std::string, KeptColumn>> columns;   // by table, by column
    {
        auto c = connection.query(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
            "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0), "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0");
        while (c->next()) {
            columns[c->column(0).text()][c->column(1).text()] = {
                static_cast<int>(c->column(2).integer()), static_cast<int>(c->column(3).integer()),
                static_cast<int>(c->column(4).integer()), static_cast<int>(c->column(5).integer()),
                c->column(6).integer() != 0};
        }
    }
    std::map<std::string, KeptKey> keys;   // by table
    {
        auto c = connection.query(
            "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(S.RDB$FIELD_NAME) "
            "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
            "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1, S.RDB$FIELD_POSITION");
        while (c->next()) {
            KeptKey& k = keys[c->column(0).text()];
            k.constraint = c->column(1).text();
            k.columns.push_back(c->column(2).text());
        }
    }
    const int page_size = static_cast<int>(connection.first_row("SELECT MON$PAGE_SIZE FROM MON$DATABASE").at(0).integer());
    std::set<std::string> tables, indexes;
    {
        auto c = connection.query("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        while (c->next()) tables.insert(c->column(0).text());
    }
    {
        auto c = connection.query("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        while (c->next()) indexes.insert(c->column(0).text());
    }
    // All of it or nothing; Firebird builds the tables and indexes as the transaction commits.
    connection.begin();
    try {
        for (const TableDef* t : all_tables()) {
            if (auto kept = columns.find(upper(t->sql_name())); kept != columns.end() && !t->alias_of()) {
                for (const std::string& sql : upgrade_statements(*t, kept->second)) connection.execute(sql);
                const KeptKey& key = keys[kept->first];
                if (key.columns != primary_columns(*t)) move_primary_key(connection, *t, kept->second, key, indexes, page_size);
            }
            for (const SchemaObject& o : firebird_schema_objects(*t, page_size)) {
                if ((o.index ? indexes : tables).contains(o.name)) continue;
                connection.execute(o.sql);
            }
        }
        // Only tables that were there before: rows of a table made in this transaction are none.
        if (connection.schema_generation() < kEncipheredNumbersGeneration)
            encipher_swapped_numbers(connection, [&](const TableDef& t) { return columns.contains(upper(t.sql_name())); });
        connection.set_schema_generation(kSchemaGeneration);
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

}  // namespace datos
