/*
 * Holds the registry of tables, keys and relations, answers look-ups in it and brings a database
 * up to it. Declarations link themselves into global lists and raise a counter; the catalogue
 * compares that counter with its own and rebuilds its vectors and indexes when they differ. On
 * SQLite, create_schema walks the catalogue in one transaction: an existing table is upgraded
 * first, then the declared statements run, and finally old numbers are converted and the
 * generation is stamped. Record buffers are kept apart, in a list per thread.
 */
#include "outside/datos/table.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "outside/datos/sql_text.h"
#include "outside/datos/stored_numbers.h"
#include "outside/db/connection.h"
#include "outside/db/schema.h"

namespace datos {

namespace {

// The lists every declaration joins as the library loads: one store each, nothing built.
const TableDef* tables_head = nullptr;
// The heads are constant-initialised, so declarations in other source files can link themselves in
// whatever order static constructors run. New entries go to the front, which leaves each list
// newest first.
const Key* keys_head = nullptr;
const Relation* relations_head = nullptr;
// Grows with every declaration; the catalogue is rebuilt when it has grown since.
std::atomic<unsigned> declared{0};

// A plain pointer pair that owns nothing: the buffer has to be unregistered before it is
// destroyed, or thread_buffer would hand out a dangling pointer.
struct ThreadBuffer {
    const TableDef* table;
    Record* buffer;
};

// Being thread-local, the list needs no lock, but a buffer must be unregistered on the thread that
// registered it.
std::vector<ThreadBuffer>& thread_buffers() {
    thread_local std::vector<ThreadBuffer> buffers;
    return buffers;
}

// The SQLite type with its default. A null result means there is no fixed text for the type, and
// sqlite_column must not append it; Decimal is therefore dealt with there beforehand.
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
    // Digits and scale come from the declaration: 12 and 2 give "NUMERIC(12,2) DEFAULT 0".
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

// A column as the file keeps it (pragma table_info).
struct ColumnOnFile {
    std::string name, type, default_value;
    int key_position = 0;   // in the primary key, from 1; 0 outside it
};

std::vector<ColumnOnFile> columns_on_file(db::Connection& connection, const TableDef& table) {
    std::vector<ColumnOnFile> out;
    auto c = connection.query("SELECT name, type, dflt_value, pk FROM pragma_table_info(?)", {table.sql_name()});
    while (c->next())
        out.push_back({c->column(0).text(), c->column(1).text(), c->column(2).text(),
                       static_cast<int>(c->column(3).integer())});
    return out;
}

// A field still declared but no longer stored counts as absent, so rebuild_table keeps its column
// as the file has it.
bool declared_column(const TableDef& table, std::string_view column) {
    const Field* f = table.prototype().find(column);
    return f && f->info().stored;
}

// A file of an earlier release lacks the columns declared since: each gets its column, its rows the
// column's default. Types need no widening here: SQLite keeps any text and number whole.
void add_missing_columns(db::Connection& connection, const TableDef& table, const std::vector<ColumnOnFile>& file) {
    for (int i : table.stored_fields()) {
        const FieldInfo& f = table.prototype().field(i).info();
        if (std::any_of(file.begin(), file.end(), [&](const ColumnOnFile& c) { return same_name(c.name, f.name); }))
            continue;
        connection.execute("ALTER TABLE " + table.sql_name() + " ADD COLUMN " + sqlite_column(f));
    }
}

// Columns, then the primary key, as CREATE TABLE writes them; `kept` are columns of the file
// that the declaration no longer has, written as the file has them.
std::string table_body(const TableDef& table, const std::vector<std::string>& kept = {}) {
    // The text starts as "(" alone, so a size above 1 tells that a column is already written and a
    // comma is due.
    std::string sql = "(";
    for (int i : table.stored_fields())
        sql += (sql.size() > 1 ? ", " : "") + sqlite_column(table.prototype().field(i).info());
    for (const std::string& column : kept) sql += ", " + column;
    // Without a primary or unique key the table is created with no PRIMARY KEY clause.
    if (const Key* primary = table.primary_key()) {
        sql += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < primary->parts().size(); ++i) sql += (i ? ", " : "") + primary->parts()[i].field;
        sql += ")";
    }
    return sql + ")";
}

// SQLite moves no primary key in place: the table is made again under its declaration (keeping
// the columns the declaration dropped), its rows copied, and its indexes and triggers made again.
// The caller holds the transaction.
void rebuild_table(db::Connection& connection, const TableDef& table, const std::vector<ColumnOnFile>& file) {
    // Runs before anything is changed, so rows that cannot take the key fail with counts in the
    // message rather than as a constraint error halfway through the copy.
    detail::check_rows_take_primary_key(connection, table);
    const std::string& name = table.sql_name();
    const std::string work = name + "_moltra_rebuild";
    std::vector<std::string> kept;
    std::string columns;
    for (int i : table.stored_fields())
        columns += (columns.empty() ? "" : ", ") + table.prototype().field(i).info().name;
    for (const ColumnOnFile& c : file) {
        if (declared_column(table, c.name)) continue;
        kept.push_back(c.name + " " + c.type + (c.default_value.empty() ? "" : " DEFAULT " + c.default_value));
        columns += ", " + c.name;
    }
    // The installation's own indexes and triggers; the declared indexes are made from the declaration.
    std::vector<std::string> own;
    {
        // Read before the drop, since dropping a table also removes its indexes and triggers.
        // Indexes that SQLite makes by itself for constraints have no sql text and come back with
        // the new table.
        auto c = connection.query("SELECT name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                  "AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL",
                                  {name});
        while (c->next()) {
            const std::string object = c->column(0).text();
            if (std::none_of(table.keys().begin(), table.keys().end(),
                             [&](const Key* k) { return same_name(k->index_name(), object); }))
                own.push_back(c->column(1).text());
        }
    }
    connection.execute("CREATE TABLE " + work + " " + table_body(table, kept));
    // Both sides list the columns by name, so the copy does not depend on their order in the file.
    // The SELECT can name every declared column because add_missing_columns has already run.
    connection.execute("INSERT INTO " + work + " (" + columns + ") SELECT " + columns + " FROM " + name);
    connection.execute("DROP TABLE " + name);
    // The legacy rename leaves other tables' triggers and views alone, which name the table as
    // before (the newer one refuses while the old table is gone).
    connection.execute("PRAGMA legacy_alter_table = ON");
    try {
        connection.execute("ALTER TABLE " + work + " RENAME TO " + name);
    } catch (...) {
        connection.execute("PRAGMA legacy_alter_table = OFF");
        throw;
    }
    connection.execute("PRAGMA legacy_alter_table = OFF");
    const std::vector<std::string> statements = schema_statements(table);
    // Statement 0 is the CREATE TABLE, which the renamed table already satisfies; the indexes
    // start at 1.
    for (std::size_t i = 1; i < statements.size(); ++i) connection.execute(statements[i]);
    for (const std::string& sql : own) connection.execute(sql);
}

// Brings a table on file up to its declaration: the columns it lacks, then the primary key.
void upgrade_table(db::Connection& connection, const TableDef& table) {
    const std::vector<ColumnOnFile> file = columns_on_file(connection, table);
    if (file.empty()) return;   // a new table, created whole
    // Must come before a rebuild, which copies the declared columns out of the old table. The list
    // read above stays usable afterwards: added columns are declared ones and outside the key.
    add_missing_columns(connection, table, file);
    std::vector<std::pair<int, std::string>> key;
    for (const ColumnOnFile& c : file)
        if (c.key_position > 0) key.emplace_back(c.key_position, upper_name(c.name));
    std::sort(key.begin(), key.end());
    std::vector<std::string> on_file;
    for (const auto& [position, column] : key) on_file.push_back(column);
    // Both lists are in upper case, so a different spelling causes no rebuild, while a different
    // order of the key columns does.
    if (on_file != detail::primary_columns(table)) rebuild_table(connection, table, file);
}

}  // namespace

namespace {

// Names compared as same_name compares them: ASCII letters without case.
struct FoldedHash {
    // Names that FoldedEqual calls equal must hash alike, so the hash folds a-z exactly as
    // same_name does: "item" and "ITEM" land in the same bucket. A change to one folding has to be
    // made in the other.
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

// Built at the first look-up (and again if a module declared more since): the registry vectors,
// each table's keys, in declaration order, and the tables by name, prefix and SQL name (each
// name under the first table declared with it). The indexes view the tables' own names.
struct Catalogue {
    using Index = std::unordered_map<std::string_view, const TableDef*, FoldedHash, FoldedEqual>;
    // Held during a rebuild and during index look-ups, which would otherwise read a map that is
    // being cleared.
    std::mutex mutex;
    std::atomic<unsigned> built{0};
    std::vector<const TableDef*> tables;
    std::vector<const Relation*> relations;
    // How many keys have already been handed to their tables. The other members are replaced on a
    // rebuild, but the tables' key lists are only appended to.
    std::size_t keys_taken = 0;
    Index by_name;       // names and prefixes
    Index by_sql_name;   // tables, not aliases

    // The table the index holds under that name; taken under the mutex, as a rebuild replaces it.
    const TableDef* look_up(const Index& index, std::string_view name) {
        std::lock_guard lock(mutex);
        auto it = index.find(name);
        return it == index.end() ? nullptr : it->second;
    }

    // The accessors come through here, so declarations made since the last call are taken in
    // before anything is read.
    static Catalogue& get() {
        static Catalogue c;
        c.bring_up_to_date();
        return c;
    }

    void bring_up_to_date() {
        // The usual case takes no lock. The acquire pairs with the release at the end of a
        // rebuild, so a thread that sees the new count also sees the finished vectors.
        if (built.load(std::memory_order_acquire) == declared.load(std::memory_order_acquire)) return;
        std::lock_guard lock(mutex);
        // Read before the lists are walked: a declaration counted after this leaves the catalogue
        // behind the counter, and the next call rebuilds it.
        const unsigned now = declared.load(std::memory_order_acquire);
        // Another thread may have finished the rebuild while this one waited for the mutex.
        if (built.load(std::memory_order_relaxed) == now) return;
        tables = in_order<TableDef>(tables_head);
        relations = in_order<Relation>(relations_head);
        std::vector<const Key*> keys = in_order<Key>(keys_head);
        // The lists come back oldest first, so new keys stand at the end: with 10 taken and 12
        // declared, entries 10 and 11 are added and none twice.
        for (std::size_t i = keys_taken; i < keys.size(); ++i) keys[i]->table_->keys_.push_back(keys[i]);
        keys_taken = keys.size();
        by_name.clear();
        by_sql_name.clear();
        for (const TableDef* t : tables) {
            // emplace leaves an existing entry alone, so the first declaration wins when a name or
            // prefix occurs again.
            by_name.emplace(t->name_view(), t);
            by_name.emplace(t->prefix_view(), t);
            // An alias shares its base's SQL name, so the look-up by that name leads to the base
            // table.
            if (!t->alias_of()) by_sql_name.emplace(t->sql_name_view(), t);
        }
        // Stored last, because from this point other threads skip the lock and read the vectors
        // directly.
        built.store(now, std::memory_order_release);
    }

    template <typename T>
    static std::vector<const T*> in_order(const T* head) {
        std::vector<const T*> out;
        for (const T* p = head; p; p = p->next_) out.push_back(p);
        // Walking from the head gives the newest first; reversing restores the declaration order
        // that primary_key and the indexes depend on.
        std::reverse(out.begin(), out.end());
        return out;
    }
};

// ---- Key ----

Key::Key(TableDef& table, std::string_view label, unsigned flags, std::span<const std::string_view> fields)
    : table_(&table), label_(label), flags_(flags), fields_(fields), next_(keys_head) {
    // Does no more than link the key in; the table's own key list is filled later by the
    // catalogue. The count is raised after the link, so a thread that sees the new count finds the
    // key in the list.
    keys_head = this;
    declared.fetch_add(1, std::memory_order_release);
}

// Gives an alias table its own label for a key while parts and flags are taken from the original,
// which must outlive this one.
Key::Key(TableDef& alias, std::string_view label, const Key& same_as)
    : table_(&alias), label_(label), same_as_(&same_as), next_(keys_head) {
    keys_head = this;
    declared.fetch_add(1, std::memory_order_release);
}

const std::vector<KeyPart>& Key::parts() const {
    if (same_as_) return same_as_->parts();
    // Parsed at first use, once even with several threads, since it needs the table's prototype
    // record. "-ITEM" becomes field ITEM, descending; a leading "+" is just removed.
    std::call_once(parts_once_, [this] {
        const Record& proto = table_->prototype();
        for (std::string_view name : fields_) {
            KeyPart part;
            if (!name.empty() && (name.front() == '-' || name.front() == '+')) {
                part.descending = name.front() == '-';
                name.remove_prefix(1);
            }
            part.field = std::string(name);
            // An unknown name keeps the index KeyPart starts with; check reports parts whose index
            // is negative.
            if (const Field* f = proto.find(name)) part.index = proto.index_of(*f);
            parts_.push_back(std::move(part));
        }
    });
    return parts_;
}

unsigned Key::flags() const { return same_as_ ? same_as_->flags() : flags_; }

std::string Key::index_name() const {
    std::string name(label_.view());
    // A colon cannot stand in an unquoted SQL name, so a label such as "A:B" names the index A_B.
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

TableDef::TableDef(std::string_view name, std::string_view sql_name, std::string_view prefix, TableHooks hooks)
    : name_(name), sql_name_(sql_name), prefix_(prefix), hooks_(hooks), next_(tables_head) {
    tables_head = this;
    declared.fetch_add(1, std::memory_order_release);
}

// The SQL name stays empty here, as sql_name asks the aliased table for it.
TableDef::TableDef(std::string_view name, std::string_view prefix, TableHooks hooks, const TableDef& alias_of)
    : name_(name), sql_name_({}), prefix_(prefix), hooks_(hooks), alias_of_(&alias_of), next_(tables_head) {
    tables_head = this;
    declared.fetch_add(1, std::memory_order_release);
}

const std::string& TableDef::sql_name() const { return alias_of_ ? alias_of_->sql_name() : sql_name_.str(); }

// Compares by address, so an alias does not find its base's buffer. With several registered for
// one table the earliest still registered is returned; with none, null.
Record* TableDef::thread_buffer() const {
    for (const ThreadBuffer& b : thread_buffers()) {
        if (b.table == this) return b.buffer;
    }
    return nullptr;
}

const std::vector<const Key*>& TableDef::keys() const {
    // Called for its effect: it fills keys_ from the declarations, which is otherwise empty or out
    // of date.
    Catalogue::get();
    return keys_;
}

const std::vector<int>& TableDef::stored_fields() const {
    std::call_once(stored_once_, [this] { stored_ = stored_of(prototype()); });
    return stored_;
}

// A key flagged primary wins wherever it is declared; failing that, the first unique one in
// declaration order serves. Null when there is neither. The schema code writes the result as
// PRIMARY KEY, so adding an earlier unique key to a table without a primary one makes its file be
// rebuilt.
const Key* TableDef::primary_key() const {
    for (const Key* k : keys()) {
        if (k->primary()) return k;
    }
    for (const Key* k : keys()) {
        if (k->unique()) return k;
    }
    return nullptr;
}

const Key* TableDef::find_key(std::string_view label) const {
    for (const Key* k : keys()) {
        if (same_name(k->label(), label)) return k;
    }
    return nullptr;
}

// Collects the problems it finds into one text, parted by "; ", instead of stopping at the first.
// An empty result means none was found.
std::string TableDef::check() const {
    std::string problems;
    auto problem = [&](const std::string& text) {
        if (!problems.empty()) problems += "; ";
        problems += name() + ": " + text;
    };
    const Record& proto = prototype();
    if (alias_of_ && alias_of_->prototype().fields().size() != proto.fields().size())
        problem("alias of " + alias_of_->name() + " with another record layout");
    if (!primary_key()) problem("no primary or unique key");
    for (const Key* k : keys()) {
        const std::string& label = k->label();
        if (k->parts().empty()) problem("key " + label + " has no fields");
        for (const KeyPart& p : k->parts()) {
            if (p.index < 0 || !proto.field(p.index).info().stored)
                problem("key " + label + " names " + p.field + ", which is no stored field");
        }
    }
    for (const Relation* r : relations_of(*this)) {
        // relations_of also returns relations where this table is the parent, and those of an
        // alias's base; they are checked with their child table.
        if (&r->child() != this) continue;
        const auto indexes = r->child_indexes();
        const std::string& parent = r->parent().name();
        if (indexes.size() != r->parent_key().parts().size())
            problem("relation to " + parent + " pairs " + std::to_string(indexes.size()) + " fields with a key of " +
                    std::to_string(r->parent_key().parts().size()));
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            if (indexes[i] < 0) problem("relation to " + parent + " names " + std::string(r->child_fields()[i]));
        }
    }
    return problems;
}

// ---- Relation ----

Relation::Relation(const TableDef& child, const TableDef& parent, const Key& parent_key,
                   std::span<const std::string_view> child_fields)
    : child_(&child), parent_(&parent), parent_key_(&parent_key), child_fields_(child_fields), next_(relations_head) {
    relations_head = this;
    declared.fetch_add(1, std::memory_order_release);
}

// An unknown field yields -1 instead of being left out, so position i still pairs with part i of
// the parent key.
std::vector<int> Relation::child_indexes() const {
    std::vector<int> out;
    const Record& proto = child_->prototype();
    for (std::string_view name : child_fields_) {
        const Field* f = proto.find(name);
        out.push_back(f ? proto.index_of(*f) : -1);
    }
    return out;
}

// ---- Registry ----

const std::vector<const TableDef*>& all_tables() { return Catalogue::get().tables; }

void for_each_table(const std::function<void(const TableDef&)>& fn) {
    for (const TableDef* t : all_tables()) fn(*t);
}

// Every bound control of every window looks its table up.
const TableDef* find_table(std::string_view name_or_prefix) {
    Catalogue& c = Catalogue::get();
    return c.look_up(c.by_name, name_or_prefix);
}

const std::vector<const Relation*>& all_relations() { return Catalogue::get().relations; }

std::vector<const Relation*> relations_of(const TableDef& table) {
    std::vector<const Relation*> out;
    for (const Relation* r : all_relations()) {
        if (&r->child() == &table || &r->parent() == &table) out.push_back(r);
    }
    // An alias also takes part in the relations of its base; its own come first in the list.
    if (table.alias_of()) {
        for (const Relation* r : relations_of(table.base())) out.push_back(r);
    }
    return out;
}

const Relation* find_relation(const TableDef& child, const TableDef& parent) {
    auto find = [](const TableDef& c, const TableDef& p) -> const Relation* {
        for (const Relation* r : all_relations()) {
            if (&r->child() == &c && &r->parent() == &p) return r;
        }
        return nullptr;
    };
    // A relation declared for exactly this pair goes before the one between the base tables, so an
    // alias can have its own.
    if (const Relation* r = find(child, parent)) return r;
    if (child.alias_of() || parent.alias_of()) return find(child.base(), parent.base());
    return nullptr;
}

// ---- Schema ----

std::vector<std::string> schema_statements(const TableDef& table) {
    // An alias has no table on file, so there is nothing to create.
    if (table.alias_of()) return {};
    const Key* primary = table.primary_key();
    // The CREATE TABLE must stay first: rebuild_table skips it by position.
    std::vector<std::string> out{"CREATE TABLE IF NOT EXISTS " + table.sql_name() + " " + table_body(table)};

    for (const Key* k : table.keys()) {
        // Already written as PRIMARY KEY in the table body, which gives it its index.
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
            // A key (ITEM DESC) on a table with primary key ID becomes an index on (ITEM DESC, ID
            // DESC). Primary columns already in the key are not repeated. Unique keys need no such
            // tail.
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

void use_declared_schema(db::Settings& settings) {
    // One function serves both cases, as it compares the file with the declaration and creates
    // what is absent.
    settings.on_create = create_schema;
    settings.on_upgrade = create_schema;
    settings.schema_generation = kSchemaGeneration;
}

void create_schema(db::Connection& connection) {
    if (connection.backend() == db::Backend::Firebird) return create_firebird_schema(connection);
    // All of it or nothing: a file that cannot be brought up to the declaration stays as it was.
    connection.begin();
    try {
        // Read before the new generation is stamped below, as it decides whether the numbers are
        // converted.
        const int stamped = connection.schema_generation();
        for (const TableDef* t : all_tables()) {
            // The upgrade goes first: an index created by the statements may name a column that
            // the file lacks until then.
            if (!t->alias_of()) upgrade_table(connection, *t);
            for (const std::string& sql : schema_statements(*t)) connection.execute(sql);
        }
        // Every table exists by now, so the filter accepts them all; a table just created has no
        // rows to convert.
        if (stamped < kEncipheredNumbersGeneration) encipher_swapped_numbers(connection, [](const TableDef&) { return true; });
        connection.set_schema_generation(kSchemaGeneration);
        connection.commit();
    } catch (...) {
        // SQLite's table changes are part of the transaction, so this undoes them together with
        // the row updates.
        connection.rollback();
        throw;
    }
}

std::optional<int> declared_amount_scale(std::string_view sql_table, std::string_view column) {
    Catalogue& c = Catalogue::get();
    // Expects the SQL name; declared names and prefixes are kept in another index and are not
    // tried here.
    const TableDef* table = c.look_up(c.by_sql_name, sql_table);
    if (!table) return std::nullopt;
    const Field* f = table->prototype().find(column);
    // No scale is given for a column that is unknown, not stored or not Decimal, which differs
    // from a Decimal with scale 0.
    if (!f || f->info().type != FieldType::Decimal || !f->info().stored) return std::nullopt;
    return f->info().scale;
}

// The SQL layer asks for the scales of declared amounts as it meets their columns.
[[maybe_unused]] const bool amounts_known = (db::set_declared_amounts(&declared_amount_scale), true);

namespace detail {

std::vector<std::string> primary_columns(const TableDef& table) {
    std::vector<std::string> out;
    if (const Key* primary = table.primary_key())
        for (const KeyPart& p : primary->parts()) out.push_back(upper_name(p.field));
    return out;
}

void check_rows_take_primary_key(db::Connection& connection, const TableDef& table) {
    const Key* primary = table.primary_key();
    if (!primary) return;
    std::string columns, none;
    for (const KeyPart& p : primary->parts()) {
        columns += (columns.empty() ? "" : ", ") + p.field;
        none += (none.empty() ? "" : " OR ") + p.field + " IS NULL";
    }
    const std::string& name = table.sql_name();
    // Counts the shared key values, not the rows: keys 1, 1, 1, 2, 2, 3 give 2.
    const long long shared = connection.first_row("SELECT COUNT(*) FROM (SELECT " + columns + " FROM " + name +
                                                  " GROUP BY " + columns + " HAVING COUNT(*) > 1) D").at(0).integer();
    // Counted separately because SQLite accepts NULL in most primary keys, so the copy would not
    // refuse such rows by itself.
    const long long empty = connection.first_row("SELECT COUNT(*) FROM " + name + " WHERE " + none).at(0).integer();
    if (shared == 0 && empty == 0) return;
    throw db::Error("the table " + name + " cannot take its primary key " + primary->label() + " (" + columns +
                    "): key values held by several rows: " + std::to_string(shared) +
                    ", rows without a key: " + std::to_string(empty));
}

// Added at the end, so a buffer registered earlier for the same table remains the one
// thread_buffer finds.
void register_thread_buffer(const TableDef& table, Record* buffer) { thread_buffers().push_back({&table, buffer}); }

void unregister_thread_buffer(const TableDef& table, Record* buffer) {
    auto& list = thread_buffers();
    // Table and buffer must both match, so other buffers of the same table stay registered; an
    // unknown pair changes nothing.
    std::erase_if(list, [&](const ThreadBuffer& b) { return b.table == &table && b.buffer == buffer; });
}

}  // namespace detail

}  // namespace datos
