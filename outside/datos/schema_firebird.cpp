// The declared tables on a Firebird server: the same columns, keys and indexes as on the embedded
// database, in Firebird's types. Texts compare as the server does through the collation ES_CI_AS
// the backend creates (UNICODE case folded, accents kept, trailing blanks ignored, Spanish order).
#include <algorithm>
#include <set>

#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/translator.h"

namespace datos {
namespace {

// Firebird keeps unquoted names in capitals.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The longest VARCHAR of UTF8 (four bytes a character in 32765).
constexpr int kMaxVarcharChars = 8191;
constexpr int kMaxRowBytes = 64000;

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

std::vector<SchemaObject> firebird_schema_objects(const TableDef& table) {
    if (table.alias_of()) return {};
    const Record& proto = table.prototype();
    const Key* primary = table.primary_key();
    auto in_primary = [&](const std::string& field) {
        return primary && std::any_of(primary->parts().begin(), primary->parts().end(),
                                      [&](const KeyPart& p) { return upper(p.field) == upper(field); });
    };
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
        if (bytes <= kMaxRowBytes || longest == fields.size()) break;
        as_blob[longest] = true;
    }
    std::string sql = "CREATE TABLE " + table.sql_name() + " (";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = proto.field(fields[i]).info();
        sql += (i ? ", " : "") + db::firebird_name(f.name) + " " + firebird_type(f, as_blob[i]);
        if (in_primary(f.name)) sql += " NOT NULL";   // Firebird's keys take no NULL
        if (is_text(f)) sql += " COLLATE ES_CI_AS";
    }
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
        std::vector<std::string> columns;
        for (const KeyPart& p : k->parts()) columns.push_back(p.field);
        // As on the embedded database: duplicates in the primary key's order.
        if (!k->unique() && primary && !k->parts().empty()) {
            for (const KeyPart& p : primary->parts())
                if (std::find(columns.begin(), columns.end(), p.field) == columns.end()) columns.push_back(p.field);
        }
        std::string index = std::string("CREATE ") + (k->unique() ? "UNIQUE " : "") + (descending ? "DESCENDING " : "") +
                            "INDEX " + k->index_name() + " ON " + table.sql_name() + " (";
        for (std::size_t i = 0; i < columns.size(); ++i) index += (i ? ", " : "") + db::firebird_name(columns[i]);
        out.push_back({upper(k->index_name()), true, index + ")"});
    }
    return out;
}

void create_firebird_schema(db::Connection& connection) {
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
            for (const SchemaObject& o : firebird_schema_objects(*t)) {
                if ((o.index ? indexes : tables).contains(o.name)) continue;
                connection.execute(o.sql);
            }
        }
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

}  // namespace datos
