#include "outside/datos/table.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "outside/datos/sql_text.h"
#include "outside/db/connection.h"
#include "outside/db/schema.h"

namespace datos {

namespace {

// Function-local so that tables of any file may register while the library loads.
std::vector<const TableDef*>& table_registry() {
    static std::vector<const TableDef*> tables;
    return tables;
}

std::vector<const Relation*>& relation_registry() {
    static std::vector<const Relation*> relations;
    return relations;
}

struct ThreadBuffer {
    const TableDef* table;
    Record* buffer;
};

std::vector<ThreadBuffer>& thread_buffers() {
    thread_local std::vector<ThreadBuffer> buffers;
    return buffers;
}

void register_amounts(const TableDef& t) {
    if (t.alias_of()) return;
    for (int i : t.stored_fields()) {
        const FieldInfo& f = t.prototype().field(i).info();
        if (f.type == FieldType::Decimal) db::register_amount_column(t.sql_name(), f.name, f.scale);
    }
}

const char* column_type(const FieldInfo& f) {
    switch (f.type) {
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::Long: return "INTEGER DEFAULT 0";
        case FieldType::Real: return "REAL DEFAULT 0";
        case FieldType::Decimal: return nullptr;   // NUMERIC(p,s), written by the caller
        case FieldType::String:
        case FieldType::CString: return "TEXT COLLATE ES_CI_AS DEFAULT ''";
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime: return "TEXT";
        case FieldType::Group: return nullptr;
        case FieldType::Blob: return "BLOB";
    }
    return nullptr;
}

// A column as CREATE TABLE and ALTER TABLE … ADD COLUMN write it.
std::string sqlite_column(const FieldInfo& f) {
    if (f.type == FieldType::Decimal)
        return f.name + " NUMERIC(" + std::to_string(f.digits) + "," + std::to_string(f.scale) + ") DEFAULT 0";
    return f.name + " " + column_type(f);
}

std::string upper_name(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A file of an earlier release lacks the columns declared since: each gets its column, its rows the
// column's default. Types need no widening here: SQLite keeps any text and number whole.
void add_missing_columns(db::Connection& connection, const TableDef& table) {
    std::vector<std::string> have;
    auto c = connection.query("SELECT name FROM pragma_table_info(?)", {table.sql_name()});
    while (c->next()) have.push_back(upper_name(c->column(0).text()));
    if (have.empty()) return;   // a new table, created whole
    for (int i : table.stored_fields()) {
        const FieldInfo& f = table.prototype().field(i).info();
        if (std::find(have.begin(), have.end(), upper_name(f.name)) != have.end()) continue;
        connection.execute("ALTER TABLE " + table.sql_name() + " ADD COLUMN " + sqlite_column(f));
    }
}

}  // namespace

// ---- Key ----

Key::Key(TableDef& table, std::string_view label, unsigned flags, std::initializer_list<std::string_view> fields)
    : table_(&table), label_(label), flags_(flags) {
    for (std::string_view name : fields) {
        KeyPart part;
        if (!name.empty() && (name.front() == '-' || name.front() == '+')) {
            part.descending = name.front() == '-';
            name.remove_prefix(1);
        }
        part.field = std::string(name);
        if (const Field* f = table.prototype().find(name)) part.index = table.prototype().index_of(*f);
        parts_.push_back(std::move(part));
    }
    table.keys_.push_back(this);
}

Key::Key(TableDef& alias, std::string_view label, const Key& same_as)
    : table_(&alias), label_(label), same_as_(&same_as) {
    alias.keys_.push_back(this);
}

const std::vector<KeyPart>& Key::parts() const { return same_as_ ? same_as_->parts() : parts_; }

unsigned Key::flags() const { return same_as_ ? same_as_->flags() : flags_; }

std::string Key::index_name() const {
    std::string name = label_;
    std::replace(name.begin(), name.end(), ':', '_');
    return name;
}

// ---- TableDef ----

namespace {

std::vector<int> stored_of(const Record& prototype) {
    std::vector<int> out;
    const auto& fields = prototype.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->info().stored) out.push_back(static_cast<int>(i));
    }
    return out;
}

}  // namespace

TableDef::TableDef(std::string_view name, std::string_view sql_name, std::string_view prefix,
                   const Record& prototype, TableHooks hooks)
    : name_(name), sql_name_(sql_name), prefix_(prefix), prototype_(&prototype), hooks_(hooks),
      stored_(stored_of(prototype)) {
    table_registry().push_back(this);
    register_amounts(*this);
}

TableDef::TableDef(std::string_view name, std::string_view prefix, const Record& prototype, TableHooks hooks,
                   const TableDef& alias_of)
    : name_(name), prefix_(prefix), prototype_(&prototype), hooks_(hooks), alias_of_(&alias_of),
      stored_(stored_of(prototype)) {
    table_registry().push_back(this);
}

const std::string& TableDef::sql_name() const { return alias_of_ ? alias_of_->sql_name() : sql_name_; }

Record* TableDef::thread_buffer() const {
    for (const ThreadBuffer& b : thread_buffers()) {
        if (b.table == this) return b.buffer;
    }
    return nullptr;
}

const Key* TableDef::primary_key() const {
    for (const Key* k : keys_) {
        if (k->primary()) return k;
    }
    for (const Key* k : keys_) {
        if (k->unique()) return k;
    }
    return nullptr;
}

const Key* TableDef::find_key(std::string_view label) const {
    for (const Key* k : keys_) {
        if (same_name(k->label(), label)) return k;
    }
    return nullptr;
}

std::string TableDef::check() const {
    std::string problems;
    auto problem = [&](const std::string& text) {
        if (!problems.empty()) problems += "; ";
        problems += name_ + ": " + text;
    };
    if (alias_of_ && alias_of_->prototype().fields().size() != prototype_->fields().size())
        problem("alias of " + alias_of_->name() + " with another record layout");
    if (!primary_key()) problem("no primary or unique key");
    for (const Key* k : keys_) {
        if (k->parts().empty()) problem("key " + k->label() + " has no fields");
        for (const KeyPart& p : k->parts()) {
            if (p.index < 0 || !prototype_->field(p.index).info().stored)
                problem("key " + k->label() + " names " + p.field + ", which is no stored field");
        }
    }
    for (const Relation* r : relations_of(*this)) {
        if (&r->child() != this) continue;
        const auto indexes = r->child_indexes();
        if (indexes.size() != r->parent_key().parts().size())
            problem("relation to " + r->parent().name() + " pairs " + std::to_string(indexes.size()) +
                    " fields with a key of " + std::to_string(r->parent_key().parts().size()));
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            if (indexes[i] < 0) problem("relation to " + r->parent().name() + " names " + r->child_fields()[i]);
        }
    }
    return problems;
}

// ---- Relation ----

Relation::Relation(const TableDef& child, const TableDef& parent, const Key& parent_key,
                   std::initializer_list<std::string_view> child_fields)
    : child_(&child), parent_(&parent), parent_key_(&parent_key) {
    for (std::string_view f : child_fields) child_fields_.emplace_back(f);
    relation_registry().push_back(this);
}

std::vector<int> Relation::child_indexes() const {
    std::vector<int> out;
    for (const std::string& name : child_fields_) {
        const Field* f = child_->prototype().find(name);
        out.push_back(f ? child_->prototype().index_of(*f) : -1);
    }
    return out;
}

// ---- Registry ----

const std::vector<const TableDef*>& all_tables() { return table_registry(); }

void for_each_table(const std::function<void(const TableDef&)>& fn) {
    for (const TableDef* t : table_registry()) fn(*t);
}

namespace {

// Names compared as same_name compares them: ASCII letters without case.
struct FoldedHash {
    std::size_t operator()(std::string_view s) const {
        std::size_t h = 14695981039346656037ull;
        for (char c : s) h = (h ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) * 1099511628211ull;
        return h;
    }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const { return same_name(a, b); }
};

}  // namespace

// Every bound control of every window looks its table up: names and prefixes are indexed, each
// under the first table registered with it (as a scan in order finds it), again whenever a table
// has registered since. The keys view the tables' own names, which live as long as the tables.
const TableDef* find_table(std::string_view name_or_prefix) {
    static std::mutex mutex;
    static std::unordered_map<std::string_view, const TableDef*, FoldedHash, FoldedEqual> index;
    static std::size_t indexed = 0;
    std::lock_guard lock(mutex);
    const std::vector<const TableDef*>& tables = table_registry();
    if (indexed != tables.size()) {
        index.clear();
        for (const TableDef* t : tables) {
            index.emplace(t->name(), t);
            index.emplace(t->prefix(), t);
        }
        indexed = tables.size();
    }
    auto it = index.find(name_or_prefix);
    return it == index.end() ? nullptr : it->second;
}

const std::vector<const Relation*>& all_relations() { return relation_registry(); }

std::vector<const Relation*> relations_of(const TableDef& table) {
    std::vector<const Relation*> out;
    for (const Relation* r : relation_registry()) {
        if (&r->child() == &table || &r->parent() == &table) out.push_back(r);
    }
    if (table.alias_of()) {
        for (const Relation* r : relations_of(table.base())) out.push_back(r);
    }
    return out;
}

const Relation* find_relation(const TableDef& child, const TableDef& parent) {
    auto find = [](const TableDef& c, const TableDef& p) -> const Relation* {
        for (const Relation* r : relation_registry()) {
            if (&r->child() == &c && &r->parent() == &p) return r;
        }
        return nullptr;
    };
    if (const Relation* r = find(child, parent)) return r;
    if (child.alias_of() || parent.alias_of()) return find(child.base(), parent.base());
    return nullptr;
}

// ---- Schema ----

std::vector<std::string> schema_statements(const TableDef& table) {
    if (table.alias_of()) return {};
    const Record& proto = table.prototype();
    std::string sql = "CREATE TABLE IF NOT EXISTS " + table.sql_name() + " (";
    bool first = true;
    for (int i : table.stored_fields()) {
        if (!first) sql += ", ";
        first = false;
        sql += sqlite_column(proto.field(i).info());
    }
    const Key* primary = table.primary_key();
    if (primary) {
        sql += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < primary->parts().size(); ++i) {
            if (i) sql += ", ";
            sql += primary->parts()[i].field;
        }
        sql += ")";
    }
    sql += ")";
    std::vector<std::string> out{sql};

    for (const Key* k : table.keys()) {
        if (k == primary) continue;
        std::string index = std::string("CREATE ") + (k->unique() ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                            k->index_name() + " ON " + table.sql_name() + " (";
        std::vector<std::string> columns;
        for (const KeyPart& p : k->parts()) {
            columns.push_back(p.field);
            index += (columns.size() > 1 ? ", " : "") + p.field + (p.descending ? " DESC" : "");
        }
        // Reads order duplicates by the primary key, the way the key ends: carrying it lets the
        // index give that order.
        if (!k->unique() && primary && !k->parts().empty()) {
            const bool descending = k->parts().back().descending;
            for (const KeyPart& p : primary->parts()) {
                if (std::find(columns.begin(), columns.end(), p.field) != columns.end()) continue;
                columns.push_back(p.field);
                index += ", " + p.field + (descending ? " DESC" : "");
            }
        }
        index += ")";
        out.push_back(std::move(index));
    }
    return out;
}

void create_schema(db::Connection& connection) {
    if (connection.backend() == db::Backend::Firebird) return create_firebird_schema(connection);
    for (const TableDef* t : table_registry()) {
        if (!t->alias_of()) add_missing_columns(connection, *t);
        for (const std::string& sql : schema_statements(*t)) connection.execute(sql);
    }
}

void register_amount_columns() {
    for (const TableDef* t : table_registry()) register_amounts(*t);
}

namespace detail {

void register_thread_buffer(const TableDef& table, Record* buffer) { thread_buffers().push_back({&table, buffer}); }

void unregister_thread_buffer(const TableDef& table, Record* buffer) {
    auto& list = thread_buffers();
    std::erase_if(list, [&](const ThreadBuffer& b) { return b.table == &table && b.buffer == buffer; });
}

}  // namespace detail

}  // namespace datos
