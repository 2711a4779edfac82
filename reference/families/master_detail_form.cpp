/*
 * Edits a header record together with lists of its child lines and saves them as one unit.
 * PrepareRecord ties each list to its window control, opens the tables and loads the stored lines
 * before the base form prepares the header; BeforeRegistration then displays the lists. Saving
 * goes through save_with_lines, which checks, stamps the header's key on the lines and calls the
 * base action; SaveMore writes the lines once the header is written. Look-up cells reach their
 * pickers through the form's Run, so the form decides whether a picker may open.
 */
#include "reference/families/master_detail_form.h"

#include <algorithm>
#include <stdexcept>

#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/table.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace reference {
namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;

constexpr int kChildRowHeight = 10;
constexpr long kChildListColour = 0xF0F0F0;

// The part before the first colon picks the table and the whole label then picks the field:
// "PROVE:RAZON_SOCIAL" looks for table prefix PROVE. A missing colon, an unknown prefix and an
// unknown field all end in the same exception, which names the procedure in who.
datos::Field& field_by_label(std::string_view label, std::string_view who) {
    const auto colon = label.find(':');
    const datos::TableDef* table = colon == std::string_view::npos ? nullptr : datos::find_table(label.substr(0, colon));
    datos::Field* f = table ? table->buffer().find(label) : nullptr;
    if (!f) throw std::invalid_argument(std::string(who) + ": no field " + std::string(label));
    return *f;
}

// The highest number a new line's key takes from the stored lines (or from those listed, when
// one of them is higher), plus one.
std::int64_t next_line_number(const ChildList& list, const NewKey& key, datos::Field& field) {
    const std::string max = SQL_.FETCH(key.query, 1);
    std::int64_t next = rt::error_code() == rt::kNoError ? rt::Value(std::string(rt::clip(max))).integer() + 1 : 1;
    for (const SINV::Row& row : list.Q) next = std::max(next, list.Get(row, field).integer() + 1);
    return next;
}

}  // namespace

const rt::WindowDecl& saving_window() {
    // Built on first use and shared by later saves, so the reference returned stays valid.
    static const rt::WindowDecl decl = [] {
        rt::WindowDecl w;
        w.label = "SAVINGWINDOW";
        w.title = "";
        w.mdi = false;
        w.resizable = false;
        w.width = 80;
        w.height = 24;
        w.controls = {rt::string_ctl("?SavingText", MasterDetailForm::kSavingText).at(10, 8, 60, 10)};
        return w;
    }();
    return decl;
}

// ---- Look-up cells ----

class ChildList::LookupCell : public SBRW::EditEntryLUClass {
public:
    // Both references must outlive the cell: the list owns it through edits_, and the description
    // belongs to the column.
    LookupCell(ChildList& list, const CellLookupDesc& desc) : list_(list), desc_(desc) {}

    int LookupAction() override {
        if (!desc_.key || !Field) return kLevelNotify;
        key_field().set(Field->get());
        // Without a completed choice the cell and the fields beside it keep their values.
        if (list_.form().Run(desc_.picker, SelectRecord) != RequestCompleted) return kLevelNotify;
        take_picked();
        return kLevelBenign;
    }

    // A typed code is looked up directly, and the picker opens only when no record has it. An
    // empty cell passes without a look-up unless the column is required.
    int TakeAccepted(const rt::Event& event) override {
        if (event.control == Button) return EditEntryLUClass::TakeAccepted(event);
        if (!desc_.key || !Field) return kLevelBenign;
        if (Field->is_blank() && !desc_.required) return kLevelBenign;
        key_field().set(Field->get());
        if (desc_.key->table().access().TryFetch(*desc_.key) != rt::kNoError) {
            if (list_.form().Run(desc_.picker, SelectRecord) != RequestCompleted) {
                // take_picked is skipped here, so the row takes nothing from a picker that was
                // closed without a choice.
                Touched = true;
                return kLevelNotify;
            }
        }
        take_picked();
        return kLevelBenign;
    }

private:
    datos::Field& key_field() const { return list_.field(desc_.key_field); }

    // Both the button and a typed code end here, with the found record in its table's buffer. The
    // key is copied back as well, since the picker may have returned another code than the one
    // typed.
    void take_picked() {
        Field->set(key_field().get());
        for (const auto& [row_field, looked_up] : desc_.takes) list_.field(row_field).set(list_.field(looked_up).get());
        if (window_ && Feq) window_->display(Feq);
    }

    ChildList& list_;
    const CellLookupDesc& desc_;
};

// ---- The child list ----

ChildList::ChildList(MasterDetailForm& form, const ChildListDesc& desc) : form_(form), desc_(desc) {
    // Register and the delete step use the table without testing it, so a description lacking one
    // is refused at construction.
    if (!desc.table) throw std::invalid_argument(std::string(form.procedure()) + ": a child list without a table");
}

// The form's Kill also closes its lists, so Kill can run twice on one list. Called from a
// destructor, it does not reach an override in a class derived from this one.
ChildList::~ChildList() { Kill(); }

// Locals are searched first, so a local hides a table field of the same label.
datos::Field& ChildList::field(std::string_view label) const {
    if (desc_.locals)
        if (datos::Field* f = desc_.locals().find(label)) return *f;
    return field_by_label(label, form_.procedure());
}

// Counts from 1 and ignores case; 0 means no such column.
int ChildList::ColumnNumber(std::string_view name) const {
    for (std::size_t i = 0; i < desc_.columns.size(); ++i)
        if (rt::compare_nocase(desc_.columns[i].field, name) == 0) return static_cast<int>(i) + 1;
    return 0;
}

int ChildList::Register(int list, rt::Window& window) {
    if (const int rc = Init(list, window, desc_.table->relate(), form_); rc != 0) return rc;
    AllowEmpty = true;
    InsertPosition = 4;
    // Each pair both links the line to the header and limits the rows: the range runs from the
    // parent's value to that same value, so a header with 12 lists only lines with 12.
    for (const auto& [child, parent] : desc_.parent) {
        datos::Field& c = field(child);
        datos::Field& p = field(parent);
        AddChildParentField(c, p);
        AddRange(c, p, p);
    }
    // A description without an order needs a table with a primary key, because the pointer is
    // dereferenced.
    AddSortOrder(desc_.order ? *desc_.order : *desc_.table->primary_key());
    // An icon's field follows its column's, so field positions and column numbers drift apart.
    // With an icon on the first of two columns, the second column's field is the third one added,
    // yet its editor below is registered for column 2.
    for (const ChildColumnDesc& col : desc_.columns) {
        AddField(field(col.field));
        if (!col.icon.empty()) AddField(field(col.icon));
    }
    for (std::string_view hidden : desc_.hidden) AddField(field(hidden));
    if (desc_.new_line_key) SetNewLineKey(field(desc_.new_line_key->field), std::string(desc_.new_line_key->query));
    for (std::size_t i = 0; i < desc_.columns.size(); ++i) {
        const ChildColumnDesc& col = desc_.columns[i];
        std::unique_ptr<SBRW::EditClass> edit;
        switch (col.editor) {
            // The continue leaves the loop's current pass, not just the switch; the column still
            // keeps its number.
            case ChildColumnDesc::Editor::None: continue;
            case ChildColumnDesc::Editor::Entry: edit = std::make_unique<SBRW::EditEntryClass>(); break;
            case ChildColumnDesc::Editor::Check: edit = std::make_unique<SBRW::EditCheckClass>(); break;
            case ChildColumnDesc::Editor::Lookup:
                if (!col.lookup) throw std::invalid_argument(std::string(form_.procedure()) + ": look-up column without its look-up");
                edit = std::make_unique<LookupCell>(*this, *col.lookup);
                break;
        }
        // The list is given a bare pointer while edits_ keeps ownership; moving the unique_ptr
        // leaves the editor at the same address.
        AddEditControl(edit.get(), static_cast<int>(i) + 1);
        edits_.push_back(std::move(edit));
    }
    TabAction = desc_.tab_action;
    EnterAction = desc_.enter_action;
    FocusLossAction = desc_.focus_loss_action;
    ArrowAction = desc_.arrow_action;
    // Gives 0 for an empty label or one the window lacks, and BeforeRegistration skips buttons
    // that are not found.
    auto control = [&](std::string_view label) {
        const rt::Control* c = label.empty() ? nullptr : window.find(label);
        return c ? c->number : 0;
    };
    InsertControl = control(desc_.insert);
    ChangeControl = control(desc_.change);
    DeleteControl = control(desc_.remove);
    SetUsePopup(true);
    SetEditViaPopup(true);
    return 0;
}

void ChildList::PrimeFields() {
    // The base primes first, so the line number worked out below is the value that stays.
    SINV::InvoiceClass::PrimeFields();
    if (desc_.new_line_key) {
        datos::Field& key = field(desc_.new_line_key->field);
        key.set(rt::Value(static_cast<long long>(next_line_number(*this, *desc_.new_line_key, key))));
    }
}

// The stored line is the one deleted: its record is read first, by its key.
int ChildList::BeforeDeletingChild() {
    const int at = Current();
    if (at > 0 && !Q[static_cast<std::size_t>(at - 1)].VIEWPOSITION.empty())
        if (const datos::Key* pk = desc_.table->primary_key()) desc_.table->access().TryFetch(*pk);
    return kLevelBenign;
}

// The records the line's codes point to, for the descriptions; a code with no row clears them.
void ChildList::FetchSecondary() {
    for (const ChildColumnDesc& col : desc_.columns) {
        if (!col.lookup || !col.lookup->key) continue;
        field(col.lookup->key_field).set(field(col.field).get());
        const datos::TableDef& table = col.lookup->key->table();
        // Otherwise the buffer would still hold the record of the line read before, and its
        // description would show beside the wrong code.
        if (table.access().TryFetch(*col.lookup->key) != rt::kNoError) table.buffer().clear();
    }
}

// ---- The form ----

MasterDetailForm::MasterDetailForm(const MasterDetailDesc& desc) : RecordForm(desc.form), md_(desc) {
    // children_ keeps the order of md_.children, and PrepareRecord relies on that when it pairs
    // them by index. A description with make builds its own kind of list.
    for (const ChildListDesc& c : desc.children) {
        children_.push_back(c.make ? c.make(*this, c) : std::make_unique<ChildList>(*this, c));
        AddItem(*children_.back());
    }
}

MasterDetailForm::~MasterDetailForm() = default;

bool MasterDetailForm::viewing_only() const { return Request == ViewRecord || view_only(); }

int MasterDetailForm::OwnInit() {
    const int rc = RecordForm::OwnInit();
    if (rc != kLevelBenign || md_.history.empty() || !md_.form.ditto_record) return rc;
    const datos::Record& header = md_.form.table->buffer();
    for (std::string_view label : md_.history) {
        const rt::Control* c = procedure_window().find(label);
        if (!c || c->use_name.empty()) throw std::invalid_argument(std::string(procedure()) + ": no history control " + std::string(label));
        // History fields are numbered from 1: an index of 3 is registered as 4.
        AddHistoryField(c->number, header.index_of(field(c->use_name)) + 1);
    }
    return rc;
}

int MasterDetailForm::PrepareRecord() {
    rt::Window& w = procedure_window();
    // Lists are registered before anything is loaded, because Register sets the ranges and fields
    // that the loading works with.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const rt::Control* list = w.find(md_.children[i].list);
        if (!list) throw std::invalid_argument(std::string(procedure()) + ": no list " + std::string(md_.children[i].list));
        if (const int rc = children_[i]->Register(list->number, w); rc != 0) return rc;
    }
    // The child tables and those their look-up columns read, each opened once.
    for (const ChildListDesc& c : md_.children) {
        std::vector<const datos::TableDef*> tables{c.table};
        for (const ChildColumnDesc& col : c.columns)
            if (col.lookup && col.lookup->key) tables.push_back(&col.lookup->key->table());
        // Only tables that opened are remembered, and each just once, so Kill closes exactly what
        // was opened here even when two columns look up the same table.
        for (const datos::TableDef* t : tables)
            if (std::find(opened_children_.begin(), opened_children_.end(), t) == opened_children_.end() &&
                t->relate().Open() == 0)
                opened_children_.push_back(t);
    }
    // The lines of a stored header are read before its delete, which takes them with it.
    if (Request != InsertRecord)
        for (auto& c : children_)
            if (const int rc = c->Load(); rc != 0) return rc;
    if (const int rc = RecordForm::PrepareRecord(); rc != kLevelBenign) return rc;
    // A delete has no editing to prepare for, so the opening checks run only for the other
    // requests.
    return Request == DeleteRecord ? kLevelBenign : OpeningChecks();
}

void MasterDetailForm::BeforeRegistration() {
    RecordForm::BeforeRegistration();
    const std::int32_t height = GLO.BROWSEALTOFILA;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        ChildList& c = *children_[i];
        // Set before Display. In a form that is only viewed, the buttons are disabled too.
        c.ReadOnly = viewing_only();
        if (rt::Control* list = procedure_window().control(c.ListControl())) {
            // A row height of 0 in the global setting falls back to kChildRowHeight.
            list->row_height = height != 0 ? height : kChildRowHeight;
            list->background = kChildListColour;
        }
        if (c.ReadOnly)
            for (int b : {c.InsertControl, c.ChangeControl, c.DeleteControl})
                if (rt::Control* button = procedure_window().control(b)) button->disabled = true;
        c.Display();
    }
    keep_record_shown();
}

// One edited line is enough to count as a change, even when the header is untouched.
bool MasterDetailForm::changed() const {
    return record_changed() ||
           std::any_of(children_.begin(), children_.end(), [](const auto& c) { return !c->EqualOriginal(); });
}

int MasterDetailForm::Run(int number, int request) {
    for (const PickerDesc& p : md_.pickers) {
        // An entry without a call is passed over, and a number with no usable entry goes to the
        // base form.
        if (p.number != number || !p.call) continue;
        WindowManager::Run(number, request);
        // Answering as cancelled makes a look-up cell leave its row alone.
        if (viewing_only()) return RequestCancelled;
        // The picker finds its request in this global and leaves its answer in GlobalResponse,
        // which is read straight after the call.
        GlobalRequest = static_cast<std::uint8_t>(request);
        p.call();
        return GlobalResponse;
    }
    return RecordForm::Run(number, request);
}

// Closing without saving what changed asks first; "Cancelar" goes back to the first field.
int MasterDetailForm::TakeCloseEvent() {
    // The question is skipped after a completed save, when viewing and for a delete. Update runs
    // before the comparison, and refusing to abandon returns kLevelNotify without going on to
    // close.
    if (Response != RequestCompleted && Primary && !viewing_only() && (Request == InsertRecord || Request == ChangeRecord)) {
        Update();
        if (changed() && !may_abandon()) return kLevelNotify;
    }
    // Calls ProcedureFrame directly, past any close handling of RecordForm, since the question has
    // already been dealt with above.
    return ProcedureFrame::TakeCloseEvent();
}

int MasterDetailForm::InsertAction() { return save_with_lines(InsertRecord); }
int MasterDetailForm::ChangeAction() { return save_with_lines(ChangeRecord); }

int MasterDetailForm::save_with_lines(int request) {
    // A failed check returns before any line is stamped or the header is written.
    if (const int rc = SaveChecks(); rc != 0) return rc;
    core::DirtyRead();
    core::LockTimeOut();
    // This first stamp comes before LastAdjustments; SaveMore repeats it because a new header may
    // get its id only on being written.
    for (auto& c : children_) c->StampParent();
    LastAdjustments();
    const int rc = request == InsertRecord ? RecordForm::InsertAction() : RecordForm::ChangeAction();
    // SaveMore leaves OnTransaction at 1 on each of its returns, so it is lowered here whether the
    // save succeeded or not.
    OnTransaction = 0;
    return rc;
}

// Inside the header's transaction, after the header: the lines carry the id it was written with
// (a new header's is read again there), or go with it on a delete.
int MasterDetailForm::SaveMore(int request) {
    OnTransaction = 1;
    if (request == DeleteRecord) {
        // The first list that fails ends the delete, and its code goes back to the base form.
        for (auto& c : children_)
            if (const int rc = c->DeleteAll(); rc != 0) return rc;
        return 0;
    }
    // A local object, so each early return below also destroys it.
    rt::Window saving(saving_window(), std::string(procedure()));
    if (rt::Control* text = saving.find("?SavingText")) text->font_name = "Segoe UI";
    saving.open();
    for (auto& c : children_) {
        c->StampParent();
        // SaveInit comes before Save for each list, and a non-zero code from either keeps the
        // remaining lists from being written.
        if (const int rc = c->SaveInit(); rc != 0) return rc;
        if (const int rc = c->Save(); rc != 0) return rc;
    }
    return 0;
}

int MasterDetailForm::SaveOnInsertAction() {
    const int rc = RecordForm::SaveOnInsertAction();
    // Lowered before AfterCommit, so code run there finds OnTransaction at 0.
    OnTransaction = 0;
    AfterCommit(InsertRecord);
    return rc;
}

int MasterDetailForm::SaveOnChangeAction() {
    const int rc = RecordForm::SaveOnChangeAction();
    OnTransaction = 0;
    AfterCommit(ChangeRecord);
    return rc;
}

int MasterDetailForm::Kill() {
    // The lists close first, while the tables they read are still open. Clearing opened_children_
    // at the end keeps a second Kill from closing those tables again.
    for (auto& c : children_) c->Kill();
    const int rc = RecordForm::Kill();
    for (const datos::TableDef* t : opened_children_) t->relate().Close();
    opened_children_.clear();
    return rc;
}

}  // namespace reference
