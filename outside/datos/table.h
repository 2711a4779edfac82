#pragma once
// Table declarations: each table once, with its record type, keys, relations and aliases.
//
//   // tables/reference.h
//   struct TAB_TEL_TIPOS_Record : datos::Record {
//       using Record::Record;
//       datos::Long   ID_TIPO_TEL{this, "ID_TIPO_TEL"};
//       datos::String DESCRIPCION{this, "DESCRIPCION", 30};
//   };
//   MOLTRA_DECLARE_TABLE(TAB_TEL_TIPOS, TTEL, TAB_TEL_TIPOS_Record)
//   extern const datos::Key TTEL_PORID, TTEL_PORDESCRIP;
//
//   // tables/reference.cpp
//   MOLTRA_DEFINE_TABLE(TAB_TEL_TIPOS, TTEL, TAB_TEL_TIPOS_Record, "TAB_TEL_TIPOS")
//   MOLTRA_DEFINE_KEY(TTEL_PORID, TAB_TEL_TIPOS, "TTEL:PorId", datos::kPrimary, "ID_TIPO_TEL")
//   MOLTRA_DEFINE_KEY(TTEL_PORDESCRIP, TAB_TEL_TIPOS, "TTEL:PorDescrip", datos::kNoCase, "DESCRIPCION")
//
// The record buffer (TTEL), the file manager (Access_TAB_TEL_TIPOS) and the relation manager
// (Relate_TAB_TEL_TIPOS) exist once per thread; the TableDef and its keys once per process.
// Keys, relations and aliases only keep the addresses of what they name, so they may name tables
// of other files whatever the order of static initialisation. Loading builds none of them: the
// prototype record, key parts and key lists are made at their first use (docs/declarations.md).
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "outside/datos/record.h"

namespace db {
class Connection;
struct Settings;
}

namespace datos {

class FileManager;
class RelationManager;
class TableDef;

enum KeyFlags : unsigned {
    kPlainKey = 0,
    kUnique = 1,
    kPrimary = 2 | kUnique,   // the primary key is unique
    kNoCase = 4,
};

struct KeyPart {
    std::string field;        // field name
    int index = -1;           // in the record; -1 when the name is not a field
    bool descending = false;
};

// A name kept as the text it was declared with, made a std::string at its first use.
class DeclaredName {
public:
    explicit DeclaredName(std::string_view text) : text_(text) {}
    std::string_view view() const { return text_; }
    const std::string& str() const {
        std::call_once(once_, [this] { string_ = std::string(text_); });
        return string_;
    }

private:
    std::string_view text_;
    mutable std::once_flag once_;
    mutable std::string string_;
};

// Keys, tables and relations are declared at namespace scope as constant text and addresses:
// loading the library only links each into its list. Field look-ups, prototypes and per-table
// key lists are built the first time something asks for them.
class Key {
public:
    // Fields by name in key order; a leading "-" makes a part descending ("-FECHA").
    Key(TableDef& table, std::string_view label, unsigned flags, std::span<const std::string_view> fields);
    // The same key on an alias ("PAI2:PorId" over "PAI:PorId").
    Key(TableDef& alias, std::string_view label, const Key& same_as);
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    const TableDef& table() const { return *table_; }
    const std::string& label() const { return label_.str(); }     // "TTEL:PorDescrip"
    const std::vector<KeyPart>& parts() const;
    bool unique() const { return (flags() & kUnique) != 0; }
    bool primary() const { return (flags() & kPrimary) == kPrimary; }
    bool nocase() const { return (flags() & kNoCase) != 0; }
    // SQL index name: the label with "_" for ":" ("TTEL_PorDescrip").
    std::string index_name() const;

private:
    friend class TableDef;
    friend struct Catalogue;
    unsigned flags() const;
    TableDef* table_;
    DeclaredName label_;
    unsigned flags_ = 0;
    std::span<const std::string_view> fields_;
    const Key* same_as_ = nullptr;
    const Key* next_ = nullptr;              // the list of every key, newest first
    mutable std::once_flag parts_once_;
    mutable std::vector<KeyPart> parts_;
};

// Reaching the calling thread's instances of a table's per-thread objects, and the prototype.
struct TableHooks {
    Record& (*buffer)();
    FileManager& (*access)();
    RelationManager& (*relate)();
    const Record& (*prototype)();
};

class TableDef {
public:
    TableDef(std::string_view name, std::string_view sql_name, std::string_view prefix, TableHooks hooks);
    // An alias: its own name, prefix, buffer and managers over the original's SQL table.
    TableDef(std::string_view name, std::string_view prefix, TableHooks hooks, const TableDef& alias_of);
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;

    const std::string& name() const { return name_.str(); }       // "TAB_TEL_TIPOS"
    const std::string& sql_name() const;                          // the original's for an alias
    const std::string& prefix() const { return prefix_.str(); }   // "TTEL"
    // The same without making a string.
    std::string_view name_view() const { return name_.view(); }
    std::string_view sql_name_view() const { return alias_of_ ? alias_of_->sql_name_view() : sql_name_.view(); }
    std::string_view prefix_view() const { return prefix_.view(); }
    const TableDef* alias_of() const { return alias_of_; }
    const TableDef& base() const { return alias_of_ ? alias_of_->base() : *this; }   // the original
    // Field facts; never holds data. Built at the first call.
    const Record& prototype() const { return hooks_.prototype(); }

    // The calling thread's instances.
    Record& buffer() const { return hooks_.buffer(); }
    FileManager& access() const { return hooks_.access(); }
    RelationManager& relate() const { return hooks_.relate(); }
    // The calling thread's buffer when the thread has used it; never creates one.
    Record* thread_buffer() const;

    const std::vector<const Key*>& keys() const;
    // The key marked primary, else the first unique key, else null.
    const Key* primary_key() const;
    const Key* find_key(std::string_view label) const;            // without case
    // Indexes of the fields that have a column, in declaration order (read for every row).
    const std::vector<int>& stored_fields() const;
    // What is wrong with the declaration (unknown key fields, no primary key…); empty when sound.
    std::string check() const;

private:
    friend struct Catalogue;
    DeclaredName name_, sql_name_, prefix_;
    TableHooks hooks_;
    const TableDef* alias_of_ = nullptr;
    const TableDef* next_ = nullptr;         // the list of every table, newest first
    mutable std::once_flag stored_once_;
    mutable std::vector<int> stored_;
    std::vector<const Key*> keys_;           // filled by the catalogue
};

// A child's fields that hold a parent's key: CHILD → PARENT by PARENT_KEY.
class Relation {
public:
    Relation(const TableDef& child, const TableDef& parent, const Key& parent_key,
             std::span<const std::string_view> child_fields);
    Relation(const Relation&) = delete;
    Relation& operator=(const Relation&) = delete;

    const TableDef& child() const { return *child_; }
    const TableDef& parent() const { return *parent_; }
    const Key& parent_key() const { return *parent_key_; }
    std::span<const std::string_view> child_fields() const { return child_fields_; }
    // Child field indexes, paired with parent_key().parts() in order; -1 for an unknown name.
    std::vector<int> child_indexes() const;

private:
    friend struct Catalogue;
    const TableDef* child_;
    const TableDef* parent_;
    const Key* parent_key_;
    std::span<const std::string_view> child_fields_;
    const Relation* next_ = nullptr;         // the list of every relation, newest first
};

// The process-wide registry, in declaration order (the order the library loads them).
const std::vector<const TableDef*>& all_tables();
void for_each_table(const std::function<void(const TableDef&)>& fn);
// By table name ("TAB_TEL_TIPOS") or prefix ("TTEL"), without case.
const TableDef* find_table(std::string_view name_or_prefix);

const std::vector<const Relation*>& all_relations();
// Relations in which the table is the child or the parent; an alias also has its original's.
std::vector<const Relation*> relations_of(const TableDef& table);
// The relation declared between the two, else the one between their originals when either is an
// alias (same layouts, so its field indexes hold for the aliases too).
const Relation* find_relation(const TableDef& child, const TableDef& parent);

// CREATE TABLE / CREATE INDEX statements of one table for SQLite; none for an alias.
std::vector<std::string> schema_statements(const TableDef& table);
// The same for a Firebird server: each table or index by the name the server keeps for it.
struct SchemaObject {
    std::string name;   // upper case
    bool index = false;
    std::string sql;
};
// Firebird's pages: the server's own size for a database made without one, and the size our
// databases are made with (room for the index keys of long texts, such as a product's description).
constexpr int kFirebirdDefaultPageSize = 8192;
constexpr int kFirebirdPageSize = 16384;
// The longest index key a database of that page size takes.
int firebird_max_key_bytes(int page_size);
// An index whose key is longer than the page allows is left out.
std::vector<SchemaObject> firebird_schema_objects(const TableDef& table, int page_size);
// Creates every declared table and index that is missing, in the connection's own DDL, and gives
// an existing table the declared columns it lacks (on Firebird also widening the texts and amounts
// declared wider than it keeps them) and its declared primary key, so that a database of an
// earlier release keeps its rows; then stamps the database with kSchemaGeneration. One
// transaction: throws db::Error on failure (rows that cannot take their declared key included),
// the database left as it was.
void create_schema(db::Connection& connection);
// Raised with every change of the declarations' schema (a test holds the two together), so that
// the opening of a database stamped with an older one runs the schema step.
constexpr int kSchemaGeneration = 13;
// Openings under these settings make the schema on an empty database and bring one of an older
// generation (or none: an earlier release's) up to it.
void use_declared_schema(db::Settings& settings);
void create_firebird_schema(db::Connection& connection);
// A stored field (its index in the record) as a read of the calling thread's database selects it,
// given the column as the statement names it ("PRECIO_FORMULA", "A.PRECIO_FORMULA"): a text that
// a Firebird server keeps as a blob is selected as NULL when empty, which reads as the empty text,
// so that an empty one costs no round trips to open and read it; every other column as named.
std::string selected_column(const TableDef& table, int field, const std::string& named);
// Bytes a row of the table takes in a Firebird answer, as its columns are declared there.
int firebird_row_bytes(const TableDef& table);
// The most bytes Firebird takes in a row, of a table or of an answer.
inline constexpr int kFirebirdMaxRowBytes = 64000;
// Every stored field of the table so, in their order: the select list of a read of whole rows,
// each column after the alias when one is given ("A.ID_PRODUCTO").
std::string select_list(const TableDef& table, std::string_view alias = {});
// The scale of a declared DECIMAL column of the table of that SQL name, for the SQL layer.
std::optional<int> declared_amount_scale(std::string_view sql_table, std::string_view column);

namespace detail {
// The columns of the declared primary key, in capitals and in order.
std::vector<std::string> primary_columns(const TableDef& table);
// Before a table on file is given its declared primary key: throws db::Error naming the table and
// the key when rows share a key value or lack part of one.
void check_rows_take_primary_key(db::Connection& connection, const TableDef& table);
void register_thread_buffer(const TableDef& table, Record* buffer);
void unregister_thread_buffer(const TableDef& table, Record* buffer);
}  // namespace detail

}  // namespace datos

#include "outside/datos/file_manager.h"
#include "outside/datos/relation_manager.h"

#define MOLTRA_CAT_(a, b) a##b
#define MOLTRA_CAT(a, b) MOLTRA_CAT_(a, b)

// In a header: the names a table gives its users.
#define MOLTRA_DECLARE_TABLE(TABLE, PREFIX, RECORD)                \
    extern thread_local RECORD PREFIX;                             \
    extern datos::TableDef TABLE;                                  \
    extern thread_local datos::FileManager Access_##TABLE;         \
    extern thread_local datos::RelationManager Relate_##TABLE;

#define MOLTRA_DECLARE_ALIAS(ALIAS, PREFIX, RECORD) MOLTRA_DECLARE_TABLE(ALIAS, PREFIX, RECORD)

#define MOLTRA_TABLE_HOOKS_(TABLE, PREFIX, RECORD)                                  \
    datos::TableHooks {                                                             \
        []() -> datos::Record& { return PREFIX; },                                  \
        []() -> datos::FileManager& { return Access_##TABLE; },                     \
        []() -> datos::RelationManager& { return Relate_##TABLE; },                 \
        []() -> const datos::Record& {                                              \
            static const RECORD prototype{#PREFIX};                                 \
            return prototype;                                                       \
        }                                                                           \
    }

#define MOLTRA_TABLE_INSTANCES_(TABLE, PREFIX, RECORD)                          \
    thread_local RECORD PREFIX{#PREFIX, TABLE};                                 \
    thread_local datos::FileManager Access_##TABLE{TABLE};                      \
    thread_local datos::RelationManager Relate_##TABLE{TABLE};

// In the table's .cpp, after its header.
#define MOLTRA_DEFINE_TABLE(TABLE, PREFIX, RECORD, SQL_NAME)                                   \
    datos::TableDef TABLE{#TABLE, SQL_NAME, #PREFIX, MOLTRA_TABLE_HOOKS_(TABLE, PREFIX, RECORD)}; \
    MOLTRA_TABLE_INSTANCES_(TABLE, PREFIX, RECORD)

#define MOLTRA_DEFINE_ALIAS(ALIAS, PREFIX, RECORD, ORIGINAL)                                   \
    datos::TableDef ALIAS{#ALIAS, #PREFIX, MOLTRA_TABLE_HOOKS_(ALIAS, PREFIX, RECORD), ORIGINAL}; \
    MOLTRA_TABLE_INSTANCES_(ALIAS, PREFIX, RECORD)

// Keys: flags from datos::KeyFlags, then the fields ("-NAME" for a descending part).
#define MOLTRA_DEFINE_KEY(NAME, TABLE, LABEL, FLAGS, ...)                        \
    namespace {                                                                  \
    constexpr std::string_view moltra_key_fields_##NAME[] = {__VA_ARGS__};       \
    }                                                                            \
    extern const datos::Key NAME;                                                \
    const datos::Key NAME{TABLE, LABEL, FLAGS, moltra_key_fields_##NAME};

#define MOLTRA_DEFINE_ALIAS_KEY(NAME, ALIAS, LABEL, ORIGINAL_KEY) \
    extern const datos::Key NAME;                                 \
    const datos::Key NAME{ALIAS, LABEL, ORIGINAL_KEY};

// CHILD's fields (in PARENT_KEY's order) hold the key of its PARENT row.
#define MOLTRA_DEFINE_RELATION(CHILD, PARENT, PARENT_KEY, ...)                                          \
    namespace {                                                                                         \
    constexpr std::string_view MOLTRA_CAT(moltra_relation_fields_, __LINE__)[] = {__VA_ARGS__};         \
    const datos::Relation MOLTRA_CAT(moltra_relation_, __LINE__){CHILD, PARENT, PARENT_KEY,             \
                                                                 MOLTRA_CAT(moltra_relation_fields_, __LINE__)}; \
    }
