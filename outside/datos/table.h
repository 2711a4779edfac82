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
// of other files whatever the order of static initialisation.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "outside/datos/record.h"

namespace db {
class Connection;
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

class Key {
public:
    // Fields by name in key order; a leading "-" makes a part descending ("-FECHA").
    Key(TableDef& table, std::string_view label, unsigned flags, std::initializer_list<std::string_view> fields);
    // The same key on an alias ("PAI2:PorId" over "PAI:PorId").
    Key(TableDef& alias, std::string_view label, const Key& same_as);
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    const TableDef& table() const { return *table_; }
    const std::string& label() const { return label_; }          // "TTEL:PorDescrip"
    const std::vector<KeyPart>& parts() const;
    bool unique() const { return (flags() & kUnique) != 0; }
    bool primary() const { return (flags() & kPrimary) == kPrimary; }
    bool nocase() const { return (flags() & kNoCase) != 0; }
    // SQL index name: the label with "_" for ":" ("TTEL_PorDescrip").
    std::string index_name() const;

private:
    unsigned flags() const;
    const TableDef* table_;
    std::string label_;
    unsigned flags_ = 0;
    std::vector<KeyPart> parts_;
    const Key* same_as_ = nullptr;
};

// Reaching the calling thread's instances of a table's per-thread objects.
struct TableHooks {
    Record& (*buffer)();
    FileManager& (*access)();
    RelationManager& (*relate)();
};

class TableDef {
public:
    TableDef(std::string_view name, std::string_view sql_name, std::string_view prefix, const Record& prototype,
             TableHooks hooks);
    // An alias: its own name, prefix, buffer and managers over the original's SQL table.
    TableDef(std::string_view name, std::string_view prefix, const Record& prototype, TableHooks hooks,
             const TableDef& alias_of);
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;

    const std::string& name() const { return name_; }             // "TAB_TEL_TIPOS"
    const std::string& sql_name() const;                          // the original's for an alias
    const std::string& prefix() const { return prefix_; }         // "TTEL"
    const TableDef* alias_of() const { return alias_of_; }
    const TableDef& base() const { return alias_of_ ? alias_of_->base() : *this; }   // the original
    const Record& prototype() const { return *prototype_; }       // field facts; never holds data

    // The calling thread's instances.
    Record& buffer() const { return hooks_.buffer(); }
    FileManager& access() const { return hooks_.access(); }
    RelationManager& relate() const { return hooks_.relate(); }
    // The calling thread's buffer when the thread has used it; never creates one.
    Record* thread_buffer() const;

    const std::vector<const Key*>& keys() const { return keys_; }
    // The key marked primary, else the first unique key, else null.
    const Key* primary_key() const;
    const Key* find_key(std::string_view label) const;            // without case
    // Indexes of the fields that have a column, in declaration order (read for every row).
    const std::vector<int>& stored_fields() const { return stored_; }
    // What is wrong with the declaration (unknown key fields, no primary key…); empty when sound.
    std::string check() const;

private:
    friend class Key;
    std::string name_, sql_name_, prefix_;
    const Record* prototype_;
    TableHooks hooks_;
    const TableDef* alias_of_ = nullptr;
    std::vector<int> stored_;
    std::vector<const Key*> keys_;
};

// A child's fields that hold a parent's key: CHILD → PARENT by PARENT_KEY.
class Relation {
public:
    Relation(const TableDef& child, const TableDef& parent, const Key& parent_key,
             std::initializer_list<std::string_view> child_fields);
    Relation(const Relation&) = delete;
    Relation& operator=(const Relation&) = delete;

    const TableDef& child() const { return *child_; }
    const TableDef& parent() const { return *parent_; }
    const Key& parent_key() const { return *parent_key_; }
    const std::vector<std::string>& child_fields() const { return child_fields_; }
    // Child field indexes, paired with parent_key().parts() in order; -1 for an unknown name.
    std::vector<int> child_indexes() const;

private:
    const TableDef* child_;
    const TableDef* parent_;
    const Key* parent_key_;
    std::vector<std::string> child_fields_;
};

// The process-wide registry, in declaration order. Filled while the library loads.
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
std::vector<SchemaObject> firebird_schema_objects(const TableDef& table);
// Creates every declared table and index that is missing, in the connection's own DDL, and gives
// an existing table the declared columns it lacks (on Firebird also widening the texts and amounts
// declared wider than it keeps them), so that a database of an earlier release keeps its rows.
// Throws db::Error on failure.
void create_schema(db::Connection& connection);
void create_firebird_schema(db::Connection& connection);
// Tells the SQL layer the scale of every DECIMAL column again (each table does so as it is
// declared); idempotent.
void register_amount_columns();

namespace detail {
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

#define MOLTRA_TABLE_HOOKS_(TABLE, PREFIX)                                      \
    datos::TableHooks {                                                         \
        []() -> datos::Record& { return PREFIX; },                              \
        []() -> datos::FileManager& { return Access_##TABLE; },                 \
        []() -> datos::RelationManager& { return Relate_##TABLE; }              \
    }

#define MOLTRA_TABLE_INSTANCES_(TABLE, PREFIX, RECORD)                          \
    thread_local RECORD PREFIX{#PREFIX, TABLE};                                 \
    thread_local datos::FileManager Access_##TABLE{TABLE};                      \
    thread_local datos::RelationManager Relate_##TABLE{TABLE};

// In the table's .cpp, after its header.
#define MOLTRA_DEFINE_TABLE(TABLE, PREFIX, RECORD, SQL_NAME)                                         \
    namespace {                                                                                      \
    const RECORD moltra_prototype_##TABLE{#PREFIX};                                                  \
    }                                                                                                \
    datos::TableDef TABLE{#TABLE, SQL_NAME, #PREFIX, moltra_prototype_##TABLE,                       \
                          MOLTRA_TABLE_HOOKS_(TABLE, PREFIX)};                                       \
    MOLTRA_TABLE_INSTANCES_(TABLE, PREFIX, RECORD)

#define MOLTRA_DEFINE_ALIAS(ALIAS, PREFIX, RECORD, ORIGINAL)                                         \
    namespace {                                                                                      \
    const RECORD moltra_prototype_##ALIAS{#PREFIX};                                                  \
    }                                                                                                \
    datos::TableDef ALIAS{#ALIAS, #PREFIX, moltra_prototype_##ALIAS, MOLTRA_TABLE_HOOKS_(ALIAS, PREFIX), \
                          ORIGINAL};                                                                 \
    MOLTRA_TABLE_INSTANCES_(ALIAS, PREFIX, RECORD)

// Keys: flags from datos::KeyFlags, then the fields ("-NAME" for a descending part). In the file
// that defines the table, after it: a key reads the table's field list as it is built.
#define MOLTRA_DEFINE_KEY(NAME, TABLE, LABEL, FLAGS, ...) \
    extern const datos::Key NAME;                         \
    const datos::Key NAME{TABLE, LABEL, FLAGS, {__VA_ARGS__}};

#define MOLTRA_DEFINE_ALIAS_KEY(NAME, ALIAS, LABEL, ORIGINAL_KEY) \
    extern const datos::Key NAME;                                 \
    const datos::Key NAME{ALIAS, LABEL, ORIGINAL_KEY};

// CHILD's fields (in PARENT_KEY's order) hold the key of its PARENT row.
#define MOLTRA_DEFINE_RELATION(CHILD, PARENT, PARENT_KEY, ...)                                  \
    namespace {                                                                                 \
    const datos::Relation MOLTRA_CAT(moltra_relation_, __LINE__){CHILD, PARENT, PARENT_KEY, {__VA_ARGS__}}; \
    }
