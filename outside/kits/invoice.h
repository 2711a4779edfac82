#pragma once
// The invoice kit's child list: the lines of one header record, read into a row list, edited in
// place in a list control of the header's form and written back as the difference from what was
// read, inside the header's transaction.
//
//   SINV::InvoiceClass Emails;
//   Emails.Init(list, window, CLIENTES_MAILS.relate(), ThisWindow);
//   Emails.AddChildParentField(CLIEMAIL.ID_CLIENTE, CLI.ID_CLIENTE);
//   Emails.AddSortOrder(CLIEMAIL_PORCLAVE);
//   Emails.AddRange(CLIEMAIL.ID_CLIENTE, CLI.ID_CLIENTE, CLI.ID_CLIENTE);
//   Emails.AddField(CLIEMAIL.EMAIL); Emails.AddField(CLIEMAIL.ITEM); …
//   Emails.AddEditControl(&EditEmail, 1);
//   Emails.Load();   … the person edits …   Emails.Save();
//
// The row list holds, per line, the fields in the order they were added (the columns' queue fields
// first), MARK and VIEWPOSITION: the stored line's key as it was read, empty for a line not yet
// stored. The list keeps a copy of the rows as loaded; EqualOriginal compares with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/classlib/popup.h"
#include "outside/classlib/window_component.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/value.h"

namespace classlib {
class WindowManager;
class TranslatorClass;
}  // namespace classlib
namespace datos {
class Field;
class Key;
class RelationManager;
class TableDef;
}  // namespace datos
namespace SBRW {
class EditClass;
}

namespace SINV {

struct Row {
    std::vector<rt::Value> fields;     // the added fields, in the order added
    std::uint8_t MARK = 0;
    std::string VIEWPOSITION;          // the stored line's key; empty for a new line
    std::vector<rt::Value> record;     // every stored field of the line as it was last taken
    bool operator==(const Row&) const = default;
};

class InvoiceClass : public classlib::WindowComponent {
public:
    InvoiceClass() = default;
    InvoiceClass(const InvoiceClass&) = delete;
    InvoiceClass& operator=(const InvoiceClass&) = delete;
    ~InvoiceClass() override;

    // The list control of the form's window, the child table's relation manager and the form,
    // whose Update the buttons run first. 0 when the list control exists.
    int Init(int list, rt::Window& window, datos::RelationManager& child, classlib::WindowManager& form);
    // The child's field that holds the header's: every line written carries the header's value.
    void AddChildParentField(datos::Field& child, datos::Field& parent);
    void AddSortOrder(const datos::Key& key);
    // Only lines whose child field lies between the two header fields' values.
    void AddRange(datos::Field& child, datos::Field& low, datos::Field& high);
    // A field of the row list (named like the child's field); answers its number from 1. The list
    // format's columns show the row fields by these numbers.
    int AddField(datos::Field& child);
    // The edit object of a column (from 1); none (null) for a column not edited.
    void AddEditControl(SBRW::EditClass* edit, int column);
    // Lines added in the list take their key field from the highest stored plus one, read inside
    // the save (after its deletions) and counted on for each further new line of the same save.
    void SetNewLineKey(datos::Field& field, std::string query);

    bool AllowEmpty = true;        // a completed line whose shown fields are all blank is kept
    int InsertPosition = 4;        // new lines go after the last one
    // What ends an edited line: Tab past its last cell, Enter, a press elsewhere in the form, Up or
    // Down. classlib::eip::Always (1) completes the line, eip::Never gives it up.
    int TabAction = 1, EnterAction = 1, FocusLossAction = 1, ArrowAction = 1;
    int InsertControl = 0, ChangeControl = 0, DeleteControl = 0;
    // A view-only form's list: nothing is added, changed or deleted.
    bool ReadOnly = false;

    classlib::PopupClass& Popup() { return popup_; }
    void SetUsePopup(bool use) { use_popup_ = use; }
    void SetEditViaPopup(bool edit) { edit_via_popup_ = edit; }

    // Reads the lines of the current header into the row list and keeps the copy as loaded.
    // 0, else the read's error code (shown through the error object).
    int Load();
    // The form's own preparation of its record: 5 for a delete, whose lines go with the header in
    // one transaction; 0 otherwise.
    int BeforePrimeUpdate(int request) const;
    bool EqualOriginal() const { return Q == original_; }
    // Every line takes the header's values in its parent fields.
    void StampParent();
    int SaveInit();
    // Writes the difference from the lines as loaded: removed lines deleted, changed ones updated,
    // new ones inserted. Inside the caller's transaction: 0, else the failing write's error code
    // with its text left by TRANS_ERROR. The row list stays as edited either way.
    virtual int Save();
    // Deletes every line as loaded (the header's delete).
    int DeleteAll();

    // The line being edited or highlighted (from 1; 0 none).
    int Current() const;
    void SetCurrent(int row);
    // A row field's value by the child field it was added for.
    rt::Value Get(const Row& row, const datos::Field& child) const;
    // The place of a child field's value in every row's fields (-1: not added), for a loop over
    // many rows that reads the same fields of each.
    int FieldIndex(const datos::Field& child) const { return field_index(child); }
    void Set(Row& row, const datos::Field& child, const rt::Value& value) const;
    // Shows the rows in the list control.
    void Display();

    // WindowComponent
    void Kill() override;
    void Reset(bool force) override;
    void SetAlerts() override;
    int TakeEvent(const rt::Event& event) override;

    // Overrides of the members, by the kit's names.
    // A new line: the kit clears the child's buffer; this primes it (the parent fields by default).
    virtual void PrimeFields();
    // Before a line leaves the list; kLevelNotify keeps it.
    virtual int BeforeDeletingChild();
    // After a line was copied into the child's buffer, the records its codes point to.
    virtual void FetchSecondary();
    // The row from the child's buffer, after a line was read or completed.
    virtual void SetQueueRecord(Row& row);

    // Runs an insert (1), change (2) or delete (3) of a line as its button does.
    int Ask(int request);

    std::vector<Row> Q;

    const datos::TableDef* ChildTable() const { return child_; }
    rt::Window* Window() const { return window_; }
    int ListControl() const { return list_; }

protected:
    void row_to_buffer(const Row& row) const;

private:
    struct Parent {
        datos::Field* child;
        datos::Field* parent;
    };
    struct Range {
        datos::Field* child;
        datos::Field* low;
        datos::Field* high;
    };
    struct Edit {
        SBRW::EditClass* edit;
        int column;
    };
    enum class Outcome { Completed, GivenUp, Closed };

    int edit_line(int request);
    Outcome run_line(int& column);
    bool complete_line();
    int delete_line();
    void open_edits(int line);
    void close_edits();
    void focus(int index);
    int edit_of(int control) const;
    int field_index(const datos::Field& child) const;
    std::string position_of() const;               // the buffer's primary key, as VIEWPOSITION
    void position_to_buffer(const std::string& position) const;
    bool in_range() const;
    bool prefix_range() const;
    bool blank_line(const Row& row) const;
    int fail(std::string_view operation, int code);
    bool usable(int control) const;

    rt::Window* window_ = nullptr;
    classlib::WindowManager* form_ = nullptr;
    const datos::TableDef* child_ = nullptr;
    int list_ = 0;
    std::vector<Parent> parents_;
    std::vector<Range> ranges_;
    const datos::Key* order_ = nullptr;
    std::vector<datos::Field*> fields_;
    std::vector<Edit> edits_;
    std::vector<Row> original_;
    datos::Field* new_key_ = nullptr;
    std::string new_key_query_;
    rt::ListFormat format_;
    // The texts each row was last shown with and the fields they came from: a row whose fields
    // are the same, value for value, is not formatted again (every event shows the list).
    std::vector<std::pair<std::vector<rt::Value>, std::vector<std::string>>> shown_;
    classlib::PopupClass popup_;
    bool use_popup_ = true, edit_via_popup_ = true, popup_items_ = false;
    bool editing_ = false;
};

}  // namespace SINV
