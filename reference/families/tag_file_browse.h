#pragma once
// The tag-file multi-select family: a tag multi-select (tag_browse.h) whose marks live in the data
// library's tag tables, TAGFILE_ for LONG ids and TAGFILEPOS_ for codes, so that they outlive the
// process and a later run of the program or another library of the suite reads the selection.
// A member is the description of its memory twin with the table store: the same window, tabs,
// buttons, set number, messages and hand-back. Each mark and flip is one row written at once (the
// key passed again as its text); mark all and flip all go into the set as one transaction, and
// each row the list shows reads its mark from the table. The tag table opens and closes with the
// window's other tables.
//
//   // Beside its memory twin, in the same file (the copy is made as the library starts):
//   const TagBrowseDesc kCondPagoEnTabla = reference::table_twin(kCondPago, "Cbtes_Cond_Pago:ElegirConTagFile");
//   void Cbtes_Cond_Pago_ElegirConTagFile() { reference::run_tag_file_browse(kCondPagoEnTabla); }
//
// A member without a memory twin writes its own description with .store = datos::TagStore::File
// (LONG ids) or FilePos (codes). A description with a memory store stops the procedure before its
// window opens, the trace saying why. A member that needs an override for both twins derives a
// template from the family class: `template <class Family> class X : public Family`, with
// Family = TagBrowse or TagFileBrowse; both take the description alone.
#include <string_view>

#include "reference/families/tag_browse.h"

namespace reference {

class TagFileBrowse : public TagBrowse {
public:
    explicit TagFileBrowse(const TagBrowseDesc& desc);
};

// Runs a member: the request in GlobalRequest, the answer in GlobalResponse, the marks in its
// table set.
void run_tag_file_browse(const TagBrowseDesc& desc);

// The memory twin's description with the table store of its keys (:PTRM -> TAGFILE_, :POSM ->
// TAGFILEPOS_) and the twin's own procedure name, which must outlive it (a literal).
TagBrowseDesc table_twin(const TagBrowseDesc& memory_twin, std::string_view procedure);

}  // namespace reference
