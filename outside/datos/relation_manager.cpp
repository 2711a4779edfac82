/*
 * Opens, closes and fetches a table together with its related tables, working through each table's
 * file manager and record buffer. Every successful open pushes the related managers it opened onto
 * a stack, and a close pops the newest entry, so opens and closes must pair. Parent fetches read
 * the child's current buffer and overwrite the parent's.
 */
#include "outside/datos/relation_manager.h"

#include "outside/datos/table.h"

namespace datos {

RelationManager::RelationManager(const TableDef& table) : table_(&table) {}

FileManager& RelationManager::file() const { return table_->access(); }

int RelationManager::Open() {
    const int code = file().Open();
    if (code != kLevelBenign) return file().GetError();
    std::vector<FileManager*> related;
    for (const Relation* r : relations_of(*table_)) {
        const bool child = &r->child() == table_ || &r->child() == &table_->base();
        const TableDef& other = child ? r->parent() : r->child();
        // A self-relation, direct or through the base table, is skipped: that file is already
        // open.
        if (&other == table_ || &other == &table_->base()) continue;
        FileManager& fm = other.access();
        if (fm.TryOpen() == 0) related.push_back(&fm);
    }
    opens_.push_back(std::move(related));
    // A related table's failed TryOpen must not leave its error behind a successful open.
    rt::clear_error();
    return 0;
}

int RelationManager::Close() {
    if (opens_.empty()) {
        rt::set_error(rt::kFileNotOpen, {}, table_->name() + " is not open");
        return rt::kFileNotOpen;
    }
    for (FileManager* fm : opens_.back()) fm->Close();
    opens_.pop_back();
    return file().Close();
}

int RelationManager::FetchParent(const TableDef& parent) {
    const Relation* r = find_relation(*table_, parent);
    if (!r) {
        rt::set_error(rt::kInvalidRecord, {}, table_->name() + " has no relation to " + parent.name());
        return rt::kInvalidRecord;
    }
    const Record& child = table_->buffer();
    Record& parent_buffer = parent.buffer();
    const auto indexes = r->child_indexes();
    const auto& key = r->parent_key().parts();
    parent_buffer.clear();
    // Key parts and child fields pair by position, stopping at the shorter list.
    for (std::size_t i = 0; i < key.size() && i < indexes.size(); ++i)
        parent_buffer.field(key[i].index).set(child.field(indexes[i]).get());
    const int code = parent.access().TryFetch(r->parent_key());
    // Otherwise the key values just set would remain and look like a found row.
    if (code == rt::kRecordNotFound) parent_buffer.clear();
    return code;
}

int RelationManager::FetchParents() {
    int first = 0;
    for (const Relation* r : relations_of(*table_)) {
        if (&r->child() != table_ && &r->child() != &table_->base()) continue;
        const int code = FetchParent(r->parent());
        // Later parents are still fetched after a failure: codes 0, 35, 37 answer 35.
        if (first == 0) first = code;
    }
    return first;
}

}  // namespace datos
