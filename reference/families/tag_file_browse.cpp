/*
 * Runs the tag browse with its marks limited to the two table stores, and derives such a
 * description from one that uses a memory store.
 */
#include "reference/families/tag_file_browse.h"

#include <stdexcept>
#include <string>

#include "core/frame/frame.h"

namespace reference {

namespace {

// Called while the base's argument is evaluated, so a memory store throws before any part of
// TagBrowse is built.
const TagBrowseDesc& table_store_only(const TagBrowseDesc& desc) {
    if (desc.store != datos::TagStore::File && desc.store != datos::TagStore::FilePos)
        throw std::invalid_argument("tag-file browse " + std::string(desc.browse.procedure) + ": store " +
                                    datos::tag_store_name(desc.store) + " is not a tag table");
    return desc;
}

}  // namespace

TagFileBrowse::TagFileBrowse(const TagBrowseDesc& desc) : TagBrowse(table_store_only(desc)) {}

void run_tag_file_browse(const TagBrowseDesc& desc) { core::run_window_procedure<TagFileBrowse>(desc); }

// Works on a copy, so the memory twin keeps its store and name.
TagBrowseDesc table_twin(const TagBrowseDesc& memory_twin, std::string_view procedure) {
    TagBrowseDesc twin = memory_twin;
    twin.browse.procedure = procedure;
    switch (memory_twin.store) {
        case datos::TagStore::Ptrm: twin.store = datos::TagStore::File; break;
        case datos::TagStore::Posm: twin.store = datos::TagStore::FilePos; break;
        default: break;   // already a table store
    }
    return twin;
}

}  // namespace reference
