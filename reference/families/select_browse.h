#pragma once
// The select-browse family: pickers of one record of one table, whose list is ordered and searched
// one way per tab. A member is a description; the family builds and runs the window from it.
//
//   const SelectBrowseDesc kTelTipos{
//       .procedure = "Tab_Tel_Tipos:Elegir",
//       .window = &resources::P31_QUICKWINDOW,
//       .table = &TAB_TEL_TIPOS,
//       .columns = {"TTEL:ID_TIPO_TEL", "TTEL:DESCRIPCION"},
//       .tabs = {
//           tab("Por Descripción").key(TTEL_PORDESCRIP).filter_locator("TTEL:DESCRIPCION").ignore_case(),
//           tab("(+)").key(TTEL_PORDESCRIP).filter_locator("TTEL:DESCRIPCION").ignore_case().contains(),
//           tab("Por Código").key(TTEL_PORID).entry_locator("TTEL:ID_TIPO_TEL"),
//       },
//       .hide_select_when_not_picking = true,
//   };
//   void Tab_Tel_Tipos_Elegir() { reference::run_select_browse(kTelTipos); }
//
// Fields are named by their labels and controls by their field labels, as the window resource
// writes them; both are found when the window is built, on the calling thread's buffers. A name
// that does not resolve stops the procedure before its window opens, and the trace says which.
//
// Tab n (n >= 2) shows sort order n - 1 and tab 1 the last order: the orders are added from the
// second tab on, the first tab's last. A member whose option needs more than its description
// derives from SelectBrowse, overrides the class library's operation and runs with
// core::run_window_procedure<Member>(desc).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/frame.h"
#include "outside/classlib/browse.h"
#include "outside/classlib/edit_in_place.h"
#include "outside/classlib/locators.h"
#include "outside/db/value.h"
#include "outside/runtime/expression.h"
#include "outside/runtime/message.h"

namespace datos {
class Field;
class Key;
class TableDef;
class ViewManager;
}  // namespace datos

namespace reference {

class SelectBrowse;

// How a tab's locator finds rows (the class library's locator kinds).
enum class Locate { None, Filter, Entry, Incremental, Step };

// One tab of the sheet: the sort order it shows, its locator, its range and its fixed filters.
class TabDesc {
public:
    explicit TabDesc(std::string_view text) : text_(text) {}

    TabDesc& key(const datos::Key& key);
    // Only the rows whose field begins with the typed text (or holds it, with contains()).
    TabDesc& filter_locator(std::string_view field);
    // The accepted entry moves the list to the first row at or after it.
    TabDesc& entry_locator(std::string_view field);
    // Keys typed in the list extend the search text and move the list.
    TabDesc& incremental_locator(std::string_view field);
    // A key typed in the list moves to the next row that begins with it.
    TabDesc& step_locator(std::string_view field);
    TabDesc& ignore_case();
    TabDesc& contains();
    // The entry the locator is bound to; by default the window's first entry on its field.
    TabDesc& bound_to(std::string_view control);
    TabDesc& without_entry();
    // A filter of this order only, in the runtime's expression language: "(CBTCP:Activo = 1)".
    TabDesc& filter(std::string_view expression);
    // The rows of the parent record in the parent's buffer, `field` holding the parent's code; the
    // button calls the parent's picker and the list follows the parent it leaves in the buffer.
    TabDesc& range(std::string_view field, const datos::TableDef& parent, std::string_view button,
                   void (*picker)());

    struct Range {
        std::string_view field;
        const datos::TableDef* parent = nullptr;
        std::string_view button;
        void (*picker)() = nullptr;
    };

    std::string_view text() const { return text_; }
    const datos::Key* sort_key() const { return key_; }
    Locate locator() const { return locate_; }
    std::string_view locator_field() const { return locator_field_; }
    bool no_case() const { return no_case_; }
    bool anywhere() const { return contains_; }
    std::string_view entry() const { return entry_; }
    bool has_entry() const { return has_entry_; }
    const std::vector<std::string_view>& filters() const { return filters_; }
    const std::optional<Range>& parent_range() const { return range_; }

private:
    TabDesc& locate(Locate kind, std::string_view field);

    std::string_view text_;
    const datos::Key* key_ = nullptr;
    Locate locate_ = Locate::None;
    std::string_view locator_field_;
    bool no_case_ = false;
    bool contains_ = false;
    std::string_view entry_;
    bool has_entry_ = true;
    std::vector<std::string_view> filters_;
    std::optional<Range> range_;
};

inline TabDesc tab(std::string_view text) { return TabDesc(text); }

// ---- Options ----

// An SQL condition in the server's dialect over the view's tables (A, B, …), its values bound.
// One that begins with "+" is joined with AND to the view's own filter and range; any other takes
// their place; an empty one clears the property.
struct SqlCondition {
    std::string text;
    db::Params params;
};

// The view's SQL filter, set before the view opens (Open) or before every row is read (Next).
struct SqlFilter {
    enum When { Open, Next } when = Open;
    std::function<SqlCondition(SelectBrowse&)> condition;
};

// Rights per row: once the window is set up, `applies` decides whether the check is on; then each
// row the class keeps gets `verdict` (datos::kRecordOK keeps it, datos::kRecordFiltered leaves it
// out of the list).
struct RowCheck {
    std::function<bool(SelectBrowse&)> applies;
    std::function<int(SelectBrowse&)> verdict;
    std::vector<std::string_view> fields{};   // what the verdict reads: each row brings them
};

// The business-unit rights of the current user: on when the user has rows in Seg_Usuarios_UN, then
// USUARIOS:VALIDAR:UN decides on the row's unit field. A count that fails is shown and keeps the
// check on, so that a broken rights table never opens every unit.
RowCheck user_unit_rights(std::string_view unit_field);

// A column the member computes for each row, a field of the row after the view's columns.
struct ComputedColumn {
    std::string_view name;   // the local it is computed into: "LOC:ESTADO"
    std::function<rt::Value(SelectBrowse&)> value;
};

// Refuses the choice of the highlighted row: the box shows and the window stays open.
struct ChoiceVeto {
    std::function<bool(SelectBrowse&)> refuses;
    std::string_view text;        // empty: `refuses` tells the user itself
    std::string_view caption;
    rt::Icon icon = rt::Icon::Stop;
};

// The buttons of a list updated through its record form (form number 1).
struct RecordFormUpdates {
    void (*form)() = nullptr;
    std::string_view insert = "?Agregar";
    std::string_view change = "?Cambiar";
    std::string_view remove = "?Borrar";
};

// The list edited in place; the buttons hide for a user the right check refuses.
struct EditInPlaceUpdates {
    std::vector<int> columns;   // list columns (from 1) that get an edit control
    std::int32_t right = 0;     // 0: every user may update
    std::string_view insert = "?Agregar";
    std::string_view change = "?Cambiar";
    std::string_view remove = "?Borrar";
    // Fields of a new row after the table's own priming (a key part the list's filter holds).
    std::function<void(SelectBrowse&)> prime{};
};

// A local kept per user (UsuarioVar) and known by its name to the filter expressions; the
// member's controls use it by that name, and its button reads the list again with its value.
struct UserLocal {
    std::string_view name;       // "LOC:TIPO"
    std::string_view refresh;    // the button that reads the list again; empty for none
    // When set, the local's value as the window opens, neither read nor kept per user (a local
    // the member works out, such as a parameter's value).
    std::function<rt::Value()> from{};
};

struct SelectBrowseDesc {
    std::string_view procedure;
    rt::LazyPtr<rt::WindowDecl> window = nullptr;
    const datos::TableDef* table = nullptr;
    std::vector<const datos::TableDef*> joins{};      // parents joined into the view, by their relation
    std::vector<const datos::TableDef*> uses{};       // tables the member reads for itself, open with the window
    std::vector<std::string_view> columns{};          // the view fields of the list's columns, in order
    std::vector<std::string_view> hot_fields{};       // further fields each row reads (for the options' code)
    std::vector<TabDesc> tabs{};
    bool hide_select_when_not_picking = false;         // else the select button is only disabled

    // Controls of the window.
    std::string_view list = "?List";
    std::string_view select = "?Elegir";
    std::string_view close = "?Cancelar";
    std::string_view sheet = "?CurrentTab";
    std::string_view first_field{};                   // the list when empty

    bool enter_as_tab = false;
    int resize_strategy = classlib::kResizeSpread;
    bool resize_min = true;
    bool resize_max = true;

    // Options.
    bool remember_tab = false;                         // the last tab, per procedure, in the INI file
    SqlFilter sql_filter{};
    RowCheck row_check{};
    std::vector<ComputedColumn> computed{};
    std::function<void(SelectBrowse&)> on_new_selection{};   // the new row stands in the buffers
    // The choice of a row with the select control, before the window answers: the row stands in
    // the buffers. Not run when the list is empty or the veto refuses.
    std::function<void(SelectBrowse&)> on_choice{};
    ChoiceVeto veto{};
    bool first_focus_on_row_one = false;
    // The list sorts by a click on a column header (Ctrl+click adds the column, Shift+click gives
    // the tab's order back), this key's fields breaking ties; a change of tab ends the header order.
    const datos::Key* header_sort = nullptr;
    RecordFormUpdates form{};
    std::optional<EditInPlaceUpdates> edit_in_place{};
    std::vector<UserLocal> user_locals{};
};

// BrowseList of a select browse: the sort order follows the tab, and the member's options take
// part in reading and showing each row.
class SelectBrowseList : public classlib::BrowseClass {
public:
    explicit SelectBrowseList(SelectBrowse& owner) : owner_(owner) {}

    bool ResetSort(bool force) override;
    void ApplyFilter() override;
    int Open() override;
    int Next() override;
    int PrimeRecord(bool suppress_clear = false) override;
    int ValidateRecord() override;
    void SetQueueRecord() override;
    bool ReadsPageFirst() override;
    void TakePageRows(std::span<const classlib::BrowseRow> rows) override;
    void UpdateWindow() override;
    void TakeNewSelection() override;

private:
    void set_sql_filter();
    SelectBrowse& owner_;
};

class SelectBrowse : public core::ProcedureFrame {
public:
    // `more_tables` open and close with the window after the description's own (a family's tables).
    explicit SelectBrowse(const SelectBrowseDesc& desc, const std::vector<const datos::TableDef*>& more_tables = {});
    ~SelectBrowse() override;

    void Ask() override;
    void Reset(bool force = false) override;
    using WindowManager::Run;
    int Run(int number, int request) override;
    int TakeAccepted() override;
    int TakeEvent() override;
    int TakeSelected() override;

    const SelectBrowseDesc& description() const { return desc_; }
    // The tab chosen on the sheet, from 1.
    int current_tab();
    // A per-user local by name; null when the member has none of that name.
    rt::Value* local(std::string_view name);

    classlib::BrowseQueue Queue;

protected:
    int OwnInit() override;
    // Names the filter expressions and the window's controls know besides the thread's; a family
    // binds its own locals here in OwnInit, after the select browse's.
    rt::Bindings& local_names() { return names_; }
    void BeforeInit() override;
    void InitBrowse() override;
    void ConfigureBrowse() override;
    void AddToolbarTargets() override;
    void BeforeRegistration() override;
    void BeforeKill() override;
    // What a family adds to BrowseList's operations: queue fields before the columns, and steps
    // around building a row, showing the list and taking a new selection.
    virtual void AddLeadingFields() {}
    virtual void BeforeQueueRecord() {}
    // A member that reads something for a whole page at once (a computed column by one statement)
    // answers true: each row a fill reads then stands in the buffers for PageRowRead before any row
    // is built, PageRead follows, and BeforeQueueRecord after it for each row.
    virtual bool ReadsByPage() { return false; }
    virtual void PageRowRead() {}
    virtual void PageRead() {}
    virtual void AfterListShown() {}
    virtual void BeforeNewSelection() {}
    // The tab whose order the list shows (tab n of the description, from 1); the sheet's tab
    // unless the member's tabs stand on more than one sheet.
    virtual int sort_tab() { return current_tab(); }

private:
    friend class SelectBrowseList;
    struct Local;
    struct RangeButton;
    struct HeaderSort;

    int control_named(std::string_view label);
    void add_order(const TabDesc& tab);
    void hide_update_buttons();
    int sheet_tab_count();

    const SelectBrowseDesc& desc_;
    datos::ViewManager* view_ = nullptr;
    std::string view_key_;                            // the thread's view this window holds
    std::unique_ptr<datos::ViewManager> own_view_;   // when the thread's view is in use already
    std::vector<RangeButton> range_buttons_;
    std::vector<std::unique_ptr<classlib::LocatorClass>> locators_;
    std::vector<std::unique_ptr<classlib::StepClass>> steps_;
    std::vector<std::unique_ptr<classlib::EditClass>> edits_;
    std::vector<std::unique_ptr<Local>> locals_;
    rt::Bindings names_;                              // the locals, over the thread's names
    std::vector<rt::Value> computed_;                 // the computed columns of the row being built
    std::vector<const datos::Field*> columns_;
    int sheet_ = 0;
    int insert_ = 0, change_ = 0, delete_ = 0;        // the update buttons of the options
    bool row_check_on_ = false;
    bool first_focus_done_ = false;
    std::unique_ptr<HeaderSort> header_sort_;

public:
    // Declared last: the browse goes before what its orders and locators refer to.
    SelectBrowseList BrowseList{*this};
};

// Runs a member: the request in GlobalRequest, the answer in GlobalResponse, the chosen record in
// its table's buffer.
void run_select_browse(const SelectBrowseDesc& desc);

}  // namespace reference
