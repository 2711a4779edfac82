#pragma once
// RelationManager: a table with the tables related to it; one per table per thread.
#include <vector>

namespace datos {

class FileManager;
class Relation;
class TableDef;

class RelationManager {
public:
    explicit RelationManager(const TableDef& table);
    RelationManager(const RelationManager&) = delete;
    RelationManager& operator=(const RelationManager&) = delete;

    const TableDef& table() const { return *table_; }
    FileManager& file() const;              // the table's file manager on the calling thread

    // Opens the table, then the tables it is related to (its parents and children). Answers the
    // table's own open code; a related table that fails to open is left closed.
    int Open();
    // Closes what the matching Open opened. 37 when not open.
    int Close();
    bool opened() const { return !opens_.empty(); }

    // Fetches into the parent's buffer the parent row of the child row in this table's buffer.
    // Answers the fetch's code; 35 with the parent's buffer cleared when there is none.
    int FetchParent(const TableDef& parent);
    // Every parent of the row in the buffer; the first failing code, else 0.
    int FetchParents();

private:
    const TableDef* table_;
    // One entry per open still to close: the related managers that open opened.
    std::vector<std::vector<FileManager*>> opens_;
};

}  // namespace datos
