/*
 * Builds a browse window from a description: a list over one table with joined parents, one sort
 * order per tab, locators, parent ranges, filters, and updates through a form or in the list
 * itself. The constructor resolves the description's names against tables and window, throwing on
 * one that does not resolve, and then takes a database view which the thread keeps for the next
 * window of the same procedure. The Init steps bind the user's locals, hook the list to the view
 * and add orders and columns. While the window runs, SelectBrowseList calls back into its owner
 * for the tab, the row check and the computed columns. BeforeKill stores the tab and the locals
 * that BeforeRegistration and BeforeInit read back. A window has to be built and destroyed on one
 * thread, because the views are thread-local.
 */
#include "reference/families/select_browse.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "core/controls/sort_header.h"
#include "core/services/user_vars.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_text.h"
#include "outside/datos/table.h"
#include "outside/datos/user_units.h"
#include "outside/datos/view_manager.h"
#include "outside/datos/xresp.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace reference {

// ---- Tabs ----

TabDesc& TabDesc::key(const datos::Key& key) {
    // Only the address is kept, so the key has to outlive the description. A tab left without a
    // key makes projection throw when the window is built.
    key_ = &key;
    return *this;
}

// A tab has one locator, so a later call replaces the kind and field of an earlier one. add_order
// builds no locator when the field is empty.
TabDesc& TabDesc::locate(Locate kind, std::string_view field) {
    locate_ = kind;
    locator_field_ = field;
    return *this;
}

TabDesc& TabDesc::filter_locator(std::string_view field) { return locate(Locate::Filter, field); }
TabDesc& TabDesc::entry_locator(std::string_view field) { return locate(Locate::Entry, field); }
TabDesc& TabDesc::incremental_locator(std::string_view field) { return locate(Locate::Incremental, field); }
TabDesc& TabDesc::step_locator(std::string_view field) { return locate(Locate::Step, field); }

TabDesc& TabDesc::ignore_case() {
    no_case_ = true;
    return *this;
}

TabDesc& TabDesc::contains() {
    contains_ = true;
    return *this;
}

// Names the entry outright, which spares add_order its search through the window's controls for an
// entry on the locator's field.
TabDesc& TabDesc::bound_to(std::string_view control) {
    entry_ = control;
    has_entry_ = true;
    return *this;
}

// Clearing the name alone would send add_order searching for an entry; the flag is what makes the
// locator start with control 0.
TabDesc& TabDesc::without_entry() {
    entry_ = {};
    has_entry_ = false;
    return *this;
}

// Filters add up in the order of the calls, and add_order hands each one to the browse under its
// own id.
TabDesc& TabDesc::filter(std::string_view expression) {
    filters_.push_back(expression);
    return *this;
}

TabDesc& TabDesc::range(std::string_view field, const datos::TableDef& parent, std::string_view button,
                        void (*picker)()) {
    range_ = Range{field, &parent, button, picker};
    return *this;
}

// ---- Options ----

RowCheck user_unit_rights(std::string_view unit_field) {
    RowCheck check;
    // Decides once per window whether rows are checked at all: a user with no row in
    // Seg_Usuarios_UN sees every unit, one with rows sees only what the verdict lets through.
    check.applies = [](SelectBrowse&) {
        const std::int32_t user = Security_.CurrentUser(1);
        if (XRESP("SELECT COUNT(*) FROM Seg_Usuarios_UN WHERE Id_Usuario = ?", {std::int64_t{user}}) != 0) {
            rt::message("No se pudieron leer las unidades de negocio del usuario.\n" + rt::error_text(), "Error",
                        rt::Icon::Stop, rt::kButtonOk);
            // When the count cannot be read the check is switched on, so a database error never
            // widens what the user sees.
            return true;
        }
        return rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer() != 0;
    };
    check.fields = {unit_field};
    // The lambda owns a copy of the label because it runs long after this call, when the caller's
    // text may be gone.
    check.verdict = [field = std::string(unit_field)](SelectBrowse&) {
        // The prefix before the colon finds the table, "LOC" in "LOC:ID_PAIS". A label that leads
        // to no field filters the row out.
        const datos::TableDef* table = datos::find_table(field.substr(0, field.find(':')));
        const datos::Field* unit = table ? table->buffer().find(field) : nullptr;
        if (!unit) return datos::kRecordFiltered;
        // An answer of 0 from USUARIOS_VALIDAR_UN lets the row through; any other answer hides it.
        return USUARIOS_VALIDAR_UN(rt::clip(unit->get().text())) == 0 ? datos::kRecordOK : datos::kRecordFiltered;
    };
    return check;
}

namespace {

// The sheet's control label is appended when the setting is read and written, so both places have
// to build the name alike or the stored tab is lost.
constexpr std::string_view kLastTabKey = "UltimaSeleccionTabHoja";
// The edit-in-place manager's actions for the family: deletes confirm, arrows save and go on in
// the same column of the next row.
constexpr int kEditDeleteAction = classlib::eip::Always;
constexpr int kEditArrowAction = classlib::eip::Remain | classlib::eip::RetainColumn;

std::string describe(const SelectBrowseDesc& desc) {
    return "select browse " + std::string(desc.procedure.empty() ? "(unnamed)" : desc.procedure);
}

// Fields are mostly the member's own or its joined parents': those tables are asked first.
const datos::TableDef* table_with_prefix(const SelectBrowseDesc& desc, std::string_view prefix) {
    if (desc.table && datos::same_name(desc.table->prefix(), prefix)) return desc.table;
    for (const datos::TableDef* j : desc.joins)
        if (datos::same_name(j->prefix(), prefix)) return j;
    return datos::find_table(prefix);
}

// Resolves "PREFIX:NAME" to the field in its table's buffer. A label without a colon, with an
// unknown prefix or with an unknown name throws, so a misspelt description fails when the window
// is built and not while it runs.
datos::Field& field_named(const SelectBrowseDesc& desc, std::string_view label) {
    const auto colon = label.find(':');
    const datos::TableDef* table = colon == std::string_view::npos ? nullptr : table_with_prefix(desc, label.substr(0, colon));
    datos::Field* field = table ? table->buffer().find(label) : nullptr;
    if (!field) throw std::invalid_argument(describe(desc) + ": no field " + std::string(label));
    return *field;
}

std::string label_of(const datos::Field& field) { return rt::upper(field.label()); }

// Runs in the base class's initializer, before any member of SelectBrowse exists, so it may use
// nothing but its arguments.
core::FrameDesc frame_of(const SelectBrowseDesc& desc, const std::vector<const datos::TableDef*>& more_tables) {
    if (!desc.window || !desc.table) throw std::invalid_argument(describe(desc) + ": no window or no table");
    core::FrameDesc f;
    f.procedure = desc.procedure;
    f.window = desc.window;
    f.close_button = desc.close;
    f.first_field = desc.first_field.empty() ? desc.list : desc.first_field;
    f.list = desc.list;
    f.tables = {desc.table};
    f.tables.insert(f.tables.end(), desc.joins.begin(), desc.joins.end());
    f.tables.insert(f.tables.end(), desc.uses.begin(), desc.uses.end());
    f.tables.insert(f.tables.end(), more_tables.begin(), more_tables.end());
    f.enter_as_tab = desc.enter_as_tab;
    f.resize_strategy = desc.resize_strategy;
    f.resize_min = desc.resize_min;
    f.resize_max = desc.resize_max;
    return f;
}

// The fields the view reads: the columns, what the orders sort, search and range on, and the
// member's further fields; each once.
std::vector<const datos::Field*> projection(const SelectBrowseDesc& desc) {
    // The order of this list matters beyond the view: view_key writes the labels in the same
    // order, so a reordered description gets a view of its own.
    std::vector<const datos::Field*> out;
    auto add = [&](const datos::Field& f) {
        // Compares addresses, not labels: a field resolved twice is the same object in its table's
        // buffer.
        if (std::find(out.begin(), out.end(), &f) == out.end()) out.push_back(&f);
    };
    for (std::string_view c : desc.columns) add(field_named(desc, c));
    for (std::string_view c : desc.hot_fields) add(field_named(desc, c));
    for (std::string_view c : desc.row_check.fields) add(field_named(desc, c));
    for (const TabDesc& t : desc.tabs) {
        if (!t.sort_key()) throw std::invalid_argument(describe(desc) + ": tab \"" + std::string(t.text()) + "\" has no key");
        const datos::TableDef& table = t.sort_key()->table();
        // Key parts with a negative index stand for no field of the buffer and are passed over,
        // here and in add_order.
        for (const datos::KeyPart& p : t.sort_key()->parts())
            if (p.index >= 0) add(table.buffer().field(p.index));
        if (!t.locator_field().empty()) add(field_named(desc, t.locator_field()));
        if (const auto& r = t.parent_range()) add(field_named(desc, r->field));
    }
    return out;
}

// Views exist once per thread and procedure, bound to the thread's tables the first time the
// procedure runs there. The key is what the view is built from, so a changed description never
// meets a view built for another.
struct ThreadView {
    std::unique_ptr<datos::ViewManager> view;
    // True while a window of this thread reads through the view; the window's destructor clears
    // it, and the view itself stays for the next one.
    bool in_use = false;
};

// For procedure P over table T joined to J, reading A:X and B:Y, the key is "P|T+J|A:X|B:Y".
std::string view_key(const SelectBrowseDesc& desc, const std::vector<const datos::Field*>& fields) {
    std::string key = std::string(desc.procedure) + "|" + desc.table->name();
    for (const datos::TableDef* j : desc.joins) key += "+" + j->name();
    for (const datos::Field* f : fields) key += "|" + f->label();
    return key;
}

// Joins come first, in the description's order, and then the fields. A negative answer from Join
// means no relation links the table, which is an error of the description and throws.
std::unique_ptr<datos::ViewManager> build_view(const SelectBrowseDesc& desc, const std::vector<const datos::Field*>& fields) {
    auto view = std::make_unique<datos::ViewManager>(*desc.table);
    for (const datos::TableDef* j : desc.joins)
        if (view->Join(*j) < 0)
            throw std::invalid_argument(describe(desc) + ": no relation joins " + j->name() + " to " + desc.table->name());
    for (const datos::Field* f : fields) view->Project(*f);
    return view;
}

// Nothing erases entries, so a view lives until its thread ends and must not keep pointers to a
// window that has closed.
thread_local std::map<std::string, ThreadView> t_views;

ThreadView* thread_view(const std::string& key) {
    auto it = t_views.find(key);
    return it == t_views.end() ? nullptr : &it->second;
}

// Picks the step class by the type of the field the order steps on. Other types, such as dates if
// the tables have them, get none, and add_order then adds the order with a null step.
std::unique_ptr<classlib::StepClass> step_for(const datos::Field& field) {
    switch (field.info().type) {
        case datos::FieldType::String:
        case datos::FieldType::CString: {
            auto step = std::make_unique<classlib::StepStringClass>();
            step->Init(classlib::ScrollBy::Runtime);
            return step;
        }
        case datos::FieldType::Byte:
        case datos::FieldType::Short:
        case datos::FieldType::Long:
            return std::make_unique<classlib::StepLongClass>();
        case datos::FieldType::Real:
        case datos::FieldType::Decimal:
            return std::make_unique<classlib::StepRealClass>();
        default:
            return nullptr;
    }
}

std::unique_ptr<classlib::LocatorClass> locator_for(const TabDesc& tab) {
    switch (tab.locator()) {
        case Locate::Filter: {
            auto l = std::make_unique<classlib::FilterLocatorClass>();
            // Carries the tab's contains() choice; it also decides whether ApplyFilter may bound
            // the index, since a match in the middle of the text has no lower bound.
            l->Contains = tab.anywhere();
            return l;
        }
        case Locate::Entry: return std::make_unique<classlib::EntryLocatorClass>();
        case Locate::Incremental: return std::make_unique<classlib::IncrementalLocatorClass>();
        case Locate::Step: return std::make_unique<classlib::StepLocatorClass>();
        case Locate::None: break;
    }
    return nullptr;
}

}  // namespace

// A per-user local: its value, the control use the window binds to its name, its button.
struct SelectBrowse::Local {
    // Holds a reference to the value beside it, and the window keeps a pointer to this object. A
    // Local must therefore never move, which is why locals_ holds them through unique_ptr.
    class ValueUse final : public rt::Use {
    public:
        explicit ValueUse(rt::Value& v) : v_(v) {}
        rt::Value get() const override { return v_; }
        void set(const rt::Value& v) override { v_ = v; }

    private:
        rt::Value& v_;
    };

    explicit Local(const UserLocal& s) : desc(s), use(value) {}
    // A reference into the description, which has to live as long as the window.
    const UserLocal& desc;
    rt::Value value{std::string()};
    ValueUse use;
    // Number of the control whose acceptance reads the list again; 0 when the local names none.
    int refresh = 0;
};

struct SelectBrowse::RangeButton {
    int control;
    void (*picker)();
};

// ---- BrowseList ----

// The header sort: the order it builds stands in for the tab's, an empty one gives the tab's back,
// and the list is read again around the highlighted row.
struct SelectBrowse::HeaderSort final : core::SortHeaderClass, core::ListQueue {
    explicit HeaderSort(SelectBrowse& owner) : browse(owner) {}
    std::string Who(int field) const override { return browse.Queue.Who(field); }
    void Sort(std::string_view) override {}   // the view sorts the list
    void ApplyOrder(std::string_view order) override {
        // Remembered so that ResetSort knows whether there is a header order to take back when the
        // tab changes.
        sorted = !order.empty();
        browse.BrowseList.ReplaceSort(order);
        browse.BrowseList.ResetFromBuffer();
    }
    SelectBrowse& browse;
    bool sorted = false;
};

bool SelectBrowseList::ResetSort(bool force) {
    const int tab = owner_.sort_tab();
    const int orders = OrderCount();
    // ConfigureBrowse adds the first tab's order last. With 4 tabs, tabs 2, 3 and 4 use orders 1,
    // 2 and 3, and tab 1 uses order 4. A tab number outside 2 to the order count also falls on the
    // last order.
    const int order = tab >= 2 && tab <= orders ? tab - 1 : orders;
    // A header order belongs to its tab: the tab left gets its own order back.
    SelectBrowse::HeaderSort* header = owner_.header_sort_.get();
    // Has to come before SetSort, while the order being left is still the current one.
    if (header && header->sorted && order != CurrentOrder()) SetOrder({});
    const bool changed = SetSort(order, force);
    if (changed && header) {
        // The header's state and its marks go together with the order; if they stayed, the header
        // would show a sort the list no longer has.
        header->sorted = false;
        header->ClearSort();
    }
    return changed;
}

// A search that begins with its text also bounds the order's index: the embedded database runs
// the server's LIKE as a function, and Firebird cannot start an index at a bound pattern, so
// either would read the index from its start to the first match. The LIKE stays, so the range
// only narrows what the database reads; its top is a character sorting after every other, in
// the embedded collation U+10FFFF, in the server's (ICU's) U+FFFF.
void SelectBrowseList::ApplyFilter() {
    // The base goes first and sets the LIKE; the range below is an addition, so each early return
    // leaves a complete filter.
    BrowseClass::ApplyFilter();
    const auto* l = dynamic_cast<const classlib::FilterLocatorClass*>(Locator());
    if (!l || l->Contains || !l->FreeElement) return;
    const datos::FieldType type = l->FreeElement->info().type;
    if (type != datos::FieldType::String && type != datos::FieldType::CString) return;
    // The range is built on the text without its trailing blanks; a blank search adds no range.
    const std::string text(rt::clip(l->Shadow));
    const db::Backend backend = db::thread_connection().backend();
    if (text.empty() || (backend != db::Backend::Sqlite && backend != db::Backend::Firebird)) return;
    std::string high = text;   // after every text that begins with `text`
    rt::append_utf8(high, backend == db::Backend::Sqlite ? U'\U0010FFFF' : U'\uFFFF');
    // Searching "SAN" asks for values from "SAN" up to "SAN" plus the top character, which takes
    // in "SANTA" and leaves out "SB".
    ViewOf().AddRange(*l->FreeElement, rt::Value(text), rt::Value(high));
}

// Asks the member for its condition and gives the view text and parameters apart. Without a
// condition the view keeps the empty filter InitBrowse gave it.
void SelectBrowseList::set_sql_filter() {
    const SqlFilter& f = owner_.description().sql_filter;
    if (!f.condition) return;
    SqlCondition c = f.condition(owner_);
    ViewOf().SetSQLFilter(c.text, std::move(c.params));
}

int SelectBrowseList::Open() {
    // The condition is worked out at each opening, before the base reads, so it uses the values of
    // that moment.
    if (owner_.description().sql_filter.when == SqlFilter::Open) set_sql_filter();
    return BrowseClass::Open();
}

int SelectBrowseList::Next() {
    // For members whose condition has to be set again before each row is read and not just at
    // opening.
    if (owner_.description().sql_filter.when == SqlFilter::Next) set_sql_filter();
    return BrowseClass::Next();
}

int SelectBrowseList::PrimeRecord(bool suppress_clear) {
    const int rc = BrowseClass::PrimeRecord(suppress_clear);
    const auto& eip = owner_.desc_.edit_in_place;
    // Runs after the base has primed the row, so the member's values are not overwritten by it.
    // The base's code is returned unchanged.
    if (eip && eip->prime) eip->prime(owner_);
    return rc;
}

int SelectBrowseList::ValidateRecord() {
    const int verdict = BrowseClass::ValidateRecord();
    // The member's verdict is asked only for rows the base accepts, and only when
    // AddToolbarTargets found that the check applies to this user.
    if (verdict == datos::kRecordOK && owner_.row_check_on_) return owner_.description().row_check.verdict(owner_);
    return verdict;
}

bool SelectBrowseList::ReadsPageFirst() { return owner_.ReadsByPage(); }

void SelectBrowseList::TakePageRows(std::span<const classlib::BrowseRow> rows) {
    for (const classlib::BrowseRow& row : rows) {
        // PageRowRead takes no row, so the row's values must be in the buffers before each call.
        // PageRead follows once, after the whole page.
        PutRowBuffers(row);
        owner_.PageRowRead();
    }
    owner_.PageRead();
}

void SelectBrowseList::SetQueueRecord() {
    // The family's step first: computed columns may read what it worked out for the row.
    owner_.BeforeQueueRecord();
    const auto& computed = owner_.description().computed;
    // The columns added in ConfigureBrowse read computed_ by index, so the values must be there
    // before the base fills the queue row.
    for (std::size_t i = 0; i < computed.size(); ++i) owner_.computed_[i] = computed[i].value(owner_);
    BrowseClass::SetQueueRecord();
}

void SelectBrowseList::UpdateWindow() {
    BrowseClass::UpdateWindow();
    owner_.AfterListShown();
}

void SelectBrowseList::TakeNewSelection() {
    owner_.BeforeNewSelection();
    BrowseClass::TakeNewSelection();
    if (owner_.description().on_new_selection) owner_.description().on_new_selection(owner_);
}

// ---- The window ----

SelectBrowse::SelectBrowse(const SelectBrowseDesc& desc, const std::vector<const datos::TableDef*>& more_tables)
    : ProcedureFrame(frame_of(desc, more_tables)), desc_(desc) {
    for (std::string_view c : desc.columns) columns_.push_back(&field_named(desc, c));
    // Sized once here; SetQueueRecord and the column getters index it without a check, by position
    // in the description.
    computed_.assign(desc.computed.size(), rt::Value());
    sheet_ = control_named(desc.sheet);
    for (const UserLocal& l : desc.user_locals) {
        locals_.push_back(std::make_unique<Local>(l));
        locals_.back()->refresh = control_named(l.refresh);
    }
    for (const TabDesc& t : desc.tabs)
        if (const auto& r = t.parent_range()) range_buttons_.push_back({control_named(r->button), r->picker});
    // A form wins over edit in place when a description has both: the button numbers then come
    // from the form.
    if (desc.form.form) {
        insert_ = control_named(desc.form.insert);
        change_ = control_named(desc.form.change);
        delete_ = control_named(desc.form.remove);
    } else if (desc.edit_in_place) {
        insert_ = control_named(desc.edit_in_place->insert);
        change_ = control_named(desc.edit_in_place->change);
        delete_ = control_named(desc.edit_in_place->remove);
    }
    // Last: a description that does not resolve throws before the thread's view is taken.
    const std::vector<const datos::Field*> fields = projection(desc);
    const std::string key = view_key(desc, fields);
    ThreadView* shared = thread_view(key);
    if (shared && shared->in_use) {
        // The same picker open twice on one thread: the inner one reads through a view of its own.
        own_view_ = build_view(desc, fields);
        view_ = own_view_.get();
    } else {
        // The view is built before the map entry is made, so a join that throws leaves no empty
        // entry behind.
        if (!shared) shared = &(t_views[key] = ThreadView{build_view(desc, fields), false});
        shared->in_use = true;
        view_ = shared->view.get();
        // Set only for the thread's shared view. It stays empty for a view of the window's own,
        // and the destructor then has nothing to release.
        view_key_ = key;
    }
}

SelectBrowse::~SelectBrowse() {
    // The shared view outlives this window, so the validator is taken off before the browse it
    // served goes away.
    view_->SetValidator({});
    if (ThreadView* shared = view_key_.empty() ? nullptr : thread_view(view_key_)) shared->in_use = false;
}

// An empty label means the description leaves the control out and gives 0. A label the window
// lacks throws.
int SelectBrowse::control_named(std::string_view label) {
    if (label.empty()) return 0;
    const rt::Control* c = procedure_window().find(label);
    if (!c) throw std::invalid_argument(describe(desc_) + ": the window has no control " + std::string(label));
    return c->number;
}

// Never below 1: a window without a sheet, or a sheet with no choice yet, counts as being on its
// first tab.
int SelectBrowse::current_tab() {
    const rt::Control* sheet = procedure_window().control(sheet_);
    return sheet ? std::max(sheet->choice, 1) : 1;
}

int SelectBrowse::sheet_tab_count() { return sheet_ ? static_cast<int>(procedure_window().children(sheet_).size()) : 0; }

// Finds a local by name in any letter case. The pointer stays good for the window's life; null
// means there is no such local.
rt::Value* SelectBrowse::local(std::string_view name) {
    for (auto& l : locals_)
        if (rt::upper(l->desc.name) == rt::upper(name)) return &l->value;
    return nullptr;
}

void run_select_browse(const SelectBrowseDesc& desc) { core::run_window_procedure<SelectBrowse>(desc); }

// ---- Init and Kill ----

void SelectBrowse::BeforeInit() {
    // A local with a source takes its value from there each time; the others come from the user's
    // stored variables, which BeforeKill writes back under the same procedure and name.
    for (auto& l : locals_)
        l->value = l->desc.from ? l->desc.from()
                                : rt::Value(std::string(rt::clip(UsuarioVar_Leer(1, 0, desc_.procedure, l->desc.name))));
}

int SelectBrowse::OwnInit() {
    const int rc = ProcedureFrame::OwnInit();
    if (rc != classlib::kLevelBenign) return rc;
    // Bound before the window opens, so that its controls and the filters see the locals.
    names_.set_fallback(&rt::thread_bindings());
    for (auto& l : locals_) {
        Local* local = l.get();
        names_.bind(local->desc.name, [local] { return local->value; });
        procedure_window().bind(local->desc.name, &local->use);
    }
    BrowseList.SetBindings(&names_);
    return rc;
}

void SelectBrowse::InitBrowse() {
    BrowseList.SelectControl = control_named(desc_.select);
    BrowseList.HideSelect = desc_.hide_select_when_not_picking;
    // The thread's view may come from an earlier window: its SQL filter is only ever this one's.
    view_->SetSQLFilter({});
    BrowseList.Init(list_control(), *view_, Queue, desc_.table->relate(), *this);
    // On a view request the three update controls are never handed to the browse, so it has none
    // to act on.
    const bool updates = Request != ViewRecord;
    if (desc_.edit_in_place) {
        classlib::EditInPlaceManager& eip = BrowseList.EditInPlace();
        for (int column : desc_.edit_in_place->columns) {
            // edits_ owns the editors; the browse gets plain pointers, so they have to stay as
            // long as it runs.
            edits_.push_back(std::make_unique<classlib::EditClass>());
            BrowseList.AddEditControl(edits_.back().get(), column);
        }
        eip.DeleteAction = kEditDeleteAction;
        eip.ArrowAction = kEditArrowAction;
    }
    if ((desc_.form.form || desc_.edit_in_place) && updates) {
        BrowseList.InsertControl = insert_;
        BrowseList.ChangeControl = change_;
        BrowseList.DeleteControl = delete_;
    }
}

void SelectBrowse::ConfigureBrowse() {
    BrowseList.Popup().SetTranslator(&Translator);
    // Starts at the second tab and adds the first one after the loop. ResetSort's mapping of tabs
    // to orders rests on this, so the two must change together.
    for (std::size_t i = 1; i < desc_.tabs.size(); ++i) add_order(desc_.tabs[i]);
    if (!desc_.tabs.empty()) add_order(desc_.tabs.front());
    // Fields are added in the list's column order: the leading ones, the table columns, then the
    // computed ones.
    AddLeadingFields();
    for (const datos::Field* f : columns_) BrowseList.AddField(*f);
    for (std::size_t i = 0; i < desc_.computed.size(); ++i)
        BrowseList.AddField(desc_.computed[i].name, [this, i] { return computed_[i]; });
}

// The entry a locator is bound to: the one the tab names, else the window's first entry on the
// locator's field (so the "(+)" tab searches with the first tab's entry).
void SelectBrowse::add_order(const TabDesc& tab) {
    const datos::Field* searched = tab.locator_field().empty() ? nullptr : &field_named(desc_, tab.locator_field());
    const datos::KeyPart* first = nullptr;
    for (const datos::KeyPart& p : tab.sort_key()->parts())
        if (p.index >= 0 && !first) first = &p;
    // The step works on the locator's field, else on the first key part that is a real field; with
    // neither there is no step.
    const datos::Field* stepped = searched ? searched : first ? &tab.sort_key()->table().buffer().field(first->index) : nullptr;
    std::unique_ptr<classlib::StepClass> step = stepped ? step_for(*stepped) : nullptr;
    // The locator, range and filter calls below name no order; they belong to the one added here,
    // so this call has to precede them.
    BrowseList.AddSortOrder(step.get(), *tab.sort_key());
    // The browse was given the bare pointer; moving the owner into steps_ keeps the object at the
    // same address.
    if (step) steps_.push_back(std::move(step));

    if (auto locator = locator_for(tab); locator && searched) {
        // Stays 0 when the tab wants no entry or the window has none on that field.
        int entry = 0;
        if (!tab.entry().empty()) {
            entry = control_named(tab.entry());
        } else if (tab.has_entry()) {
            rt::Window& w = procedure_window();
            const std::string label = label_of(*searched);
            // Stops at the first entry whose use is the field, compared without regard to case.
            for (int n = w.first_control(); n && n <= w.last_control() && !entry; ++n) {
                const rt::Control* c = w.control(n);
                if (c && c->type == rt::ctl::Entry && rt::upper_equals(c->use_name, label)) entry = n;
            }
        }
        BrowseList.AddLocator(*locator);
        locator->Init(entry, *searched, tab.no_case(), BrowseList);
        locators_.push_back(std::move(locator));
    }
    if (const auto& r = tab.parent_range())
        BrowseList.AddRange(field_named(desc_, r->field), desc_.table->relate(), r->parent->relate());
    for (std::size_t i = 0; i < tab.filters().size(); ++i) {
        if (i == 0) {
            BrowseList.SetFilter(tab.filters()[i]);
        } else {
            // The first filter has no id and later ones are numbered from 2, so three filters
            // become the plain one, "2" and "3" and do not replace each other.
            BrowseList.SetFilter(tab.filters()[i], std::to_string(i + 1));
        }
    }
}

void SelectBrowse::AddToolbarTargets() {
    // Asked once per window, after the browse is set up. The check needs both functions; with
    // either missing, rows are not checked.
    row_check_on_ = desc_.row_check.applies && desc_.row_check.verdict && desc_.row_check.applies(*this);
    // Sends the browse's updates through Run, which opens the member's form.
    if (desc_.form.form) BrowseList.AskProcedure = 1;
    BrowseList.AddToolbarTarget(Toolbar);
}

void SelectBrowse::BeforeRegistration() {
    if (desc_.header_sort && list_control()) {
        header_sort_ = std::make_unique<HeaderSort>(*this);
        header_sort_->Init(*header_sort_, list_control(), desc_.header_sort, &BrowseList.ViewOf());
        header_sort_->UseSortColors = false;
    }
    // Everything after this line concerns the remembered tab; a step that other windows need has
    // to go above it.
    if (!desc_.remember_tab || !sheet_ || !INIMgr) return;
    const std::string stored = INIMgr->Fetch(desc_.procedure, std::string(kLastTabKey) + std::string(desc_.sheet));
    // Missing or unreadable text gives 0, and the next line rejects it along with a tab the sheet
    // no longer has, such as 5 on a sheet of 3. The sheet then keeps its own first choice.
    const long tab = std::strtol(std::string(rt::clip(stored)).c_str(), nullptr, 10);
    if (tab == 0 || tab < 1 || tab > sheet_tab_count()) return;
    procedure_window().control(sheet_)->choice = static_cast<int>(tab);
    procedure_window().refresh();
}

void SelectBrowse::BeforeKill() {
    if (header_sort_) header_sort_->Kill();
    if (desc_.remember_tab && sheet_ && INIMgr)
        INIMgr->Update(desc_.procedure, std::string(kLastTabKey) + std::string(desc_.sheet),
                       rt::Value(static_cast<long long>(current_tab())));
    // Locals with a source are not stored, since BeforeInit would not read them back.
    for (auto& l : locals_)
        if (!l->desc.from) UsuarioVar_Grabar(1, 0, desc_.procedure, l->desc.name, l->value.text());
}

// ---- Events ----

int SelectBrowse::TakeEvent() {
    // The header sort sees each event first, and one it takes does not go on to the frame.
    if (header_sort_ && header_sort_->TakeEvents()) return classlib::kLevelNotify;
    return ProcedureFrame::TakeEvent();
}

int SelectBrowse::TakeAccepted() {
    const int control = field();
    // Comes before the base handles the button, so a refused choice never completes. The test for
    // 0 matters because SelectControl is 0 without a select button, which an event with no field
    // would match.
    if (control != 0 && control == BrowseList.SelectControl && desc_.veto.refuses && desc_.veto.refuses(*this)) {
        if (!desc_.veto.text.empty()) rt::message(desc_.veto.text, desc_.veto.caption, desc_.veto.icon, rt::kButtonOk);
        return classlib::kLevelNotify;
    }
    if (control != 0 && control == BrowseList.SelectControl && desc_.on_choice && Queue.Records() > 0) {
        // Brings the highlighted row's record up to date before the member reads it; an empty list
        // has no such row and skips the call.
        BrowseList.UpdateViewRecord();
        desc_.on_choice(*this);
    }
    const int rc = ProcedureFrame::TakeAccepted();
    for (const RangeButton& b : range_buttons_) {
        if (control != b.control || !b.picker) continue;
        Update();
        // The picker reads its request from this global, so it is set directly before the call.
        // The reset afterwards lets the list follow the parent that was picked.
        GlobalRequest = SelectRecord;
        b.picker();
        Reset(false);
    }
    for (auto& l : locals_) {
        if (control == 0 || control != l->refresh) continue;
        Update();
        // The filters read the local through names_, so the list is read again for the new value
        // to show.
        BrowseList.ResetQueue(classlib::kResetDone);
    }
    return rc;
}

int SelectBrowse::TakeSelected() {
    const int rc = ProcedureFrame::TakeSelected();
    if (desc_.first_focus_on_row_one && !first_focus_done_ && field() == list_control()) {
        // Set even when the list is empty, so only the first focus counts and a later one leaves
        // the highlighted row alone.
        first_focus_done_ = true;
        rt::Window& w = procedure_window();
        if (rt::Control* list = w.control(list_control()); list && !list->rows.empty()) {
            list->selected = 1;
            // Setting the row alone tells the browse nothing; the posted event makes it take row
            // one like a selection by the person.
            w.post(rt::event::NewSelection, list_control());
        }
        w.refresh();
    }
    return rc;
}

// ---- Updates ----

// The update buttons hide for a user without the member's right; nothing shows them again.
void SelectBrowse::hide_update_buttons() {
    // Applies to edit in place only. Right 0 means no right is asked for, and a nonzero answer
    // from CheckRight leaves the buttons as they are.
    if (!desc_.edit_in_place || desc_.edit_in_place->right == 0 || Security_.CheckRight(desc_.edit_in_place->right) != 0)
        return;
    rt::Window& w = procedure_window();
    for (int control : {insert_, change_, delete_})
        if (rt::Control* c = w.control(control)) c->hidden = true;
    w.refresh();
}

void SelectBrowse::Ask() {
    if (desc_.edit_in_place) {
        hide_update_buttons();
        const rt::Control* insert = procedure_window().control(insert_);
        // The three buttons are hidden together, so the insert button speaks for all. Clearing the
        // numbers keeps the browse from treating hidden buttons as its update controls.
        if (insert && insert->hidden) {
            BrowseList.InsertControl = 0;
            BrowseList.ChangeControl = 0;
            BrowseList.DeleteControl = 0;
        }
    }
    ProcedureFrame::Ask();
}

void SelectBrowse::Reset(bool force) {
    if (!desc_.edit_in_place) return ProcedureFrame::Reset(force);
    // During the accept-all pass no reset runs, but a forced one is remembered here, so the force
    // is not lost when the call returns early.
    ForcedReset = ForcedReset || force;
    if (accepting_all()) return;
    ProcedureFrame::Reset(force);
    hide_update_buttons();
}

int SelectBrowse::Run(int number, int request) {
    const int rc = ProcedureFrame::Run(number, request);
    if (!desc_.form.form) return rc;
    // A window opened to view answers cancelled without opening the form, whatever update was
    // asked for.
    if (Request == ViewRecord) return RequestCancelled;
    GlobalRequest = static_cast<std::uint8_t>(request);
    desc_.form.form();
    // The form leaves its answer in this global, so it is read straight after the call, before
    // another procedure can set it.
    return GlobalResponse;
}

}  // namespace reference
