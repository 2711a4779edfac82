#pragma once
// The master-detail family: a record form whose header record is edited together with child lists
// of lines that belong to it, each list edited in place inside the form, and whose save writes the
// header and all its lines in one transaction. A member is a description; it adds its own checks
// and actions by overriding the hooks below.
//
//   const MasterDetailDesc kFichaRed{
//       .form = {.procedure = "Clientes:Ficha:Red", .window = &FICHA_RED, .table = &Clientes,
//                .ditto_record = ditto_record<Clientes_Record>, .lookups = {…},
//                .new_key = NewKey{"CLI:ID_CLIENTE", "SELECT MAX(Id_Cliente) FROM Clientes "}},
//       .history = {"?CLI:RAZON_SOCIAL", …},
//       .children = {{.list = "?ListEmails", .table = &CLIENTES_MAILS, .order = &CLIEMAIL_PORCLAVE,
//                     .parent = {{"CLIEMAIL:ID_CLIENTE", "CLI:ID_CLIENTE"}},
//                     .columns = {column("CLIEMAIL:EMAIL")},
//                     .hidden = {"CLIEMAIL:ITEM", "CLIEMAIL:ID_CLIENTE"},
//                     .new_line_key = NewKey{"CLIEMAIL:ITEM", "SELECT MAX(Item) FROM Clientes_Mails"}}},
//   };
//   class FichaRed : public reference::MasterDetailForm { … the member's hooks … };
//   void Clientes_Ficha_Red() { core::run_window_procedure<FichaRed>(kFichaRed); }
//
// The requests are the record form's: 1 add, 2 change, 3 delete (the lines go with the header),
// 6 view (nothing changes, the lists included). While the form is open the lines live in the
// lists' row lists; the child tables are written only by the save, as the difference from the
// lines as loaded:
//   member checks (SaveChecks) → every line takes the header's id → LastAdjustments → transaction:
//   the header's new id read again (insert) → header → the saving window while the lines are
//   written (removed, changed, new; new lines numbered from the highest stored) → commit.
// Any failing step rolls everything back, shows why and keeps the form open with what the person
// entered; a failed commit is a failed save. AfterCommit runs only after a commit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "outside/kits/edit_classes.h"
#include "outside/kits/invoice.h"
#include "reference/families/record_form.h"

namespace reference {

class MasterDetailForm;

// The look-up of a child list's code column: the code goes into the key of the looked-up table;
// a code with no row opens the picker (through the form's Run(number, 4)); on a pick the key
// field comes back into the code and the named fields of the picked row into the line.
struct CellLookupDesc {
    const datos::Key* key = nullptr;
    std::string_view key_field{};                 // "PAI:ID_PAIS", the code's place in the key
    int picker = 0;                               // the form's picker number
    // Row field ← looked-up field: "CLIX:DESCRIPCION" ← "PAI:DESCRIPCION".
    std::vector<std::pair<std::string_view, std::string_view>> takes{};
    bool required = false;                        // an empty code is looked up too
};

// A column of a child list: the row field it shows and its editor.
struct ChildColumnDesc {
    enum class Editor { None, Entry, Lookup, Check };
    std::string_view field;                        // "CLIEMAIL:EMAIL"
    Editor editor = Editor::Entry;
    std::optional<CellLookupDesc> lookup{};        // Editor::Lookup
    // The row field after the column's own that holds its icon, for a column the format shows as
    // an icon ("I"); empty for none.
    std::string_view icon{};
};

inline ChildColumnDesc column(std::string_view field, ChildColumnDesc::Editor editor = ChildColumnDesc::Editor::Entry) {
    return {field, editor, std::nullopt};
}
inline ChildColumnDesc lookup_column(std::string_view field, CellLookupDesc lookup) {
    return {field, ChildColumnDesc::Editor::Lookup, std::move(lookup)};
}
inline ChildColumnDesc icon_column(std::string_view field, std::string_view icon,
                                   ChildColumnDesc::Editor editor = ChildColumnDesc::Editor::Entry) {
    return {field, editor, std::nullopt, icon};
}

class ChildList;

struct ChildListDesc {
    std::string_view list;                         // the list control, "?ListEmails"
    const datos::TableDef* table = nullptr;        // the child table
    const datos::Key* order = nullptr;             // the lines' order; the primary key when null
    // Child field ← header field: the lines of the header, and the id every line is written with.
    std::vector<std::pair<std::string_view, std::string_view>> parent{};
    // The columns in the list format's order (the row's first fields), then the hidden fields.
    std::vector<ChildColumnDesc> columns{};
    std::vector<std::string_view> hidden{};
    // The member's own row fields that are in no table (worked-out prices, icons), named by
    // their labels in columns and hidden: the calling thread's record of them.
    datos::Record& (*locals)() = nullptr;
    std::string_view insert = "?Agregar";
    std::string_view change = "?Cambiar";
    std::string_view remove = "?Borrar";
    // What ends an edited line (classlib::eip): Tab past the last cell, Enter, a press elsewhere,
    // Up or Down. 1 completes the line.
    int tab_action = 1, enter_action = 1, focus_loss_action = 1, arrow_action = 1;
    // A new line's number: proposed as the highest stored (or listed) plus one, and taken again
    // inside the save, one apart for each new line.
    std::optional<NewKey> new_line_key{};
    // The member's own list object, for its overrides; the family's ChildList when empty.
    std::function<std::unique_ptr<ChildList>(MasterDetailForm&, const ChildListDesc&)> make{};
};

// A picker of the form's table of pickers that no header look-up names (child lists' look-ups).
struct PickerDesc {
    int number = 0;
    std::function<void()> call;
};

struct MasterDetailDesc {
    RecordFormDesc form;
    std::vector<PickerDesc> pickers{};
    // Controls whose field the history key (Ctrl+') gives back from the last record saved; they
    // need form.ditto_record.
    std::vector<std::string_view> history{};
    std::vector<ChildListDesc> children{};
};

// The family's child-list object: the kit's list with the lines' parent id, the new line's number,
// the stored line looked up before a delete and the look-up columns.
class ChildList : public SINV::InvoiceClass {
public:
    ChildList(MasterDetailForm& form, const ChildListDesc& desc);
    ~ChildList() override;

    // The columns' numbers (from 1) by the row field they show; 0 for a field no column shows.
    int ColumnNumber(std::string_view field) const;
    const ChildListDesc& description() const { return desc_; }
    MasterDetailForm& form() const { return form_; }
    // A field of the child table (or another table) by label, on the calling thread.
    datos::Field& field(std::string_view label) const;

    void PrimeFields() override;
    int BeforeDeletingChild() override;
    void FetchSecondary() override;

    // The registration at opening: Init, parent, order, range, fields and edit objects.
    int Register(int list, rt::Window& window);

private:
    class LookupCell;
    MasterDetailForm& form_;
    const ChildListDesc& desc_;
    std::vector<std::unique_ptr<SBRW::EditClass>> edits_;
};

// ThisWindow of a master-detail form.
class MasterDetailForm : public RecordForm {
public:
    explicit MasterDetailForm(const MasterDetailDesc& desc);
    ~MasterDetailForm() override;

    int Kill() override;
    // Both: the event's control (field()) and a field of the form's tables by label.
    using RecordForm::field;
    using WindowManager::field;
    using RecordForm::Run;
    int Run(int number, int request) override;
    int TakeCloseEvent() override;
    int InsertAction() override;
    int ChangeAction() override;
    int SaveOnInsertAction() override;
    int SaveOnChangeAction() override;

    const MasterDetailDesc& master_detail() const { return md_; }
    std::size_t child_count() const { return children_.size(); }
    ChildList& child(std::size_t index) const { return *children_.at(index); }
    // True while the header or a list differs from what the form opened with.
    bool changed() const;
    // A view request, or a form its caller opened view-only: nothing can change.
    bool viewing_only() const;

    // 1 while a transaction this form opened is pending.
    std::uint8_t OnTransaction = 0;

    // The text of the window shown while the lines are written.
    static constexpr std::string_view kSavingText = "Saving...";

protected:
    // The member's checks before the window opens (rights, passwords): kLevelBenign lets the
    // form open; anything else closes it, answering cancelled.
    virtual int OpeningChecks() { return classlib::kLevelBenign; }
    // The member's checks of the save, with their own messages: 0 lets the save go on; anything
    // else keeps the form open (5 after a message).
    virtual int SaveChecks() { return 0; }
    // The header's last adjustments, after its lines took its id and before the transaction.
    virtual void LastAdjustments() {}
    // After the commit, outside the transaction (request 1 or 2); the form closes afterwards.
    virtual void AfterCommit(int request) { (void)request; }

    int OwnInit() override;
    int PrepareRecord() override;
    void BeforeRegistration() override;
    int SaveMore(int request) override;

private:
    int save_with_lines(int request);

    const MasterDetailDesc& md_;
    std::vector<std::unique_ptr<ChildList>> children_;
    std::vector<const datos::TableDef*> opened_children_;
};

// The window shown while a save writes the lines.
const rt::WindowDecl& saving_window();

}  // namespace reference
