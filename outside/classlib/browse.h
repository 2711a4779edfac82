#pragma once
// BrowseClass: a list control over a view, filled a page at a time in the current sort order.
//
// The browse is a component of its window manager (Init adds it) and a toolbar target. Each sort
// order has a key, a step object, and optionally a locator, ranges and filter expressions; the
// browse reads only the page the list shows: opening the list, changing the order and locating
// each cost one page of the view, whatever the size of the table.
//
// The list control shows the page: `rows` holds the texts of the list format's columns (each
// through its column's picture), `selected` the highlighted line (from 1), `choice` the thumb's
// position (0 to 100). The highlighted row stands in the view's record buffers. A display moves
// the list with the keys the browse alerts on it (Up, Down, PgUp, PgDn, Home, End) or by setting
// `choice` and posting ScrollDrag for the thumb.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/classlib/popup.h"
#include "outside/classlib/toolbar.h"
#include "outside/db/value.h"
#include "outside/runtime/expression.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/value.h"

namespace datos {
class Field;
class Key;
class RelationManager;
class TableDef;
class ViewManager;
}  // namespace datos

namespace classlib {

class EditClass;
class EditInPlaceManager;
class LocatorClass;
class StepClass;
class WindowManager;

// Modes of ResetQueue.
inline constexpr int kResetQueue = 1;   // the page again, the highlighted row kept where it stands
inline constexpr int kResetDone = 2;    // from the first row of the view

// Directions of Fetch.
inline constexpr int kFillForward = 1;
inline constexpr int kFillBackward = 2;

// Navigation requests of TakeVCRScroll.
namespace vcr {
inline constexpr int Forward = 1;
inline constexpr int Backward = 2;
inline constexpr int PageForward = 3;
inline constexpr int PageBackward = 4;
inline constexpr int First = 5;
inline constexpr int Last = 6;
}  // namespace vcr

// Rows the list shows when neither the browse nor the list's size says.
inline constexpr int kDefaultPageRows = 15;

// One line of the list.
struct BrowseRow {
    std::vector<rt::Value> fields;                // queue fields, field n at n - 1
    std::uint8_t mark = 0;
    std::vector<rt::Value> position;              // the order's field values: where the row stands
    // The view's buffers as the row was read: each table's fields the view reads in turn, the
    // view's first table first.
    std::vector<rt::Value> record;

    rt::Value get(int field) const;               // from 1; empty text past the end
    void set(int field, const rt::Value& value);  // grows the row as needed
    void set(int field, rt::Value&& value);
};

// The list's row queue: the rows of the page shown, and the row being built.
class BrowseQueue {
public:
    int Records() const { return static_cast<int>(rows.size()); }
    BrowseRow& Get(int line) { return rows.at(static_cast<std::size_t>(line - 1)); }   // from 1
    // The name of queue field n (from 1): the label of the view field it takes ("TTEL:DESCRIPCION")
    // or the name given to a local; empty for a field nothing fills.
    std::string Who(int field) const;

    std::vector<BrowseRow> rows;
    BrowseRow current;                            // what SetQueueRecord fills
    std::vector<std::string> names;
};

class BrowseClass : public ToolbarTarget {
public:
    BrowseClass();
    BrowseClass(const BrowseClass&) = delete;
    BrowseClass& operator=(const BrowseClass&) = delete;
    ~BrowseClass() override;

    // ---- Virtual operations, in the class library's order ----
    virtual void Destruct();
    // Appends terms ("+TTEL:DESCRIPCION", "-UPPER(X:Y)") to the current order.
    virtual void AppendOrder(std::string_view order);
    // Gives the view the current order's filters and the locator's condition; what cannot be
    // said in SQL stays for ValidateRecord to check row by row.
    virtual void ApplyFilter();
    virtual void ApplyOrder();
    // Gives the view the current order's ranges with their values now; true when they changed.
    virtual bool ApplyRange();
    virtual int Close();
    virtual int Close(bool force);
    virtual void ClearFilesRecord();
    virtual bool GetFreeElementAscending() const;
    virtual std::string GetFreeElementName() const;
    virtual int GetFreeElementPosition() const;   // from 1 in the order's terms; 0 when none
    void Kill() override;
    // One row of the view into its buffers: kLevelBenign, kLevelNotify at the end, kLevelFatal
    // on a failure (LastError says why).
    virtual int Next();
    virtual int Open();
    virtual int Previous();
    // The primary buffer made ready for a new row: cleared (unless told not to), ranged fields set.
    virtual int PrimeRecord(bool suppress_clear = false);
    // The view's own resets, named apart from the component's Reset(force): from the start, or
    // (locate) from the order's values now in the buffers.
    virtual void ResetView(bool locate);
    virtual void ResetView();
    virtual void RestoreBuffers();
    virtual void SaveBuffers();
    // Filter expressions of the runtime's expression language, for the current sort order; an
    // empty expression removes the filter of that id.
    virtual void SetFilter(std::string_view expression);
    virtual void SetFilter(std::string_view expression, std::string_view id);
    // The current order's terms replaced by an order text.
    virtual void SetOrder(std::string_view order);
    // Makes `order` (from 1) current; true when it was not.
    virtual bool SetSort(int order);
    // The row now in the buffers: datos::kRecordOK keeps it, kRecordFiltered leaves it out,
    // kRecordOutOfRange ends the reading.
    virtual int ValidateRecord();

    // Window component.
    void Reset(bool force) override;
    bool ResetRequired() override;
    void SetAlerts() override;
    int TakeEvent(const rt::Event& event) override;
    void Update() override;
    void UpdateWindow() override;

    // Updates: puts the highlighted row into the buffers (change, delete) or primes a new one
    // (insert), asks AskRecord and refreshes the list. Answers the response.
    virtual int Ask(int request);
    // Through the form (the window manager's Run with AskProcedure), else the edit-in-place
    // manager, else (deletes) a confirmation and the delete itself.
    virtual int AskRecord(int request);
    // A page of rows after the last line (kFillForward) or before the first; answers the rows read.
    virtual int Fetch(int direction);
    virtual void InitSort(int order);
    // A failed write was reported by the file's error handling; true keeps the edit going.
    virtual bool NotifyUpdateError();
    // The order of the current sort replaced (the list header sort): the locator moves to the new
    // first free field and the list is read again.
    virtual void ReplaceSort(std::string_view order);
    virtual void ResetFromAsk(int request, int response);
    // The list read again from the order's values in the buffers, that row highlighted.
    virtual void ResetFromBuffer();
    // The same from the row in the primary buffer (after it was saved or fetched).
    virtual void ResetFromFile();
    virtual void ResetFromView();
    virtual void ResetQueue(int mode);
    // Picks the sort order; the class keeps the current one. Every member overrides it.
    virtual bool ResetSort(bool force);
    virtual void ScrollEnd(int event);    // rt::event::ScrollTop / ScrollBottom
    virtual void ScrollOne(int event);    // ScrollUp / ScrollDown
    virtual void ScrollPage(int event);   // PageUp / PageDown
    // Copies the view's fields and the locals given to AddField into the row being built.
    virtual void SetQueueRecord();
    // True when a member reads something for a whole page at once: a fill then reads all its rows
    // before it builds any, and TakePageRows has them first (PutRowBuffers puts one back in the
    // view's buffers). False by default: each row is built as it is read.
    virtual bool ReadsPageFirst() { return false; }
    virtual void TakePageRows(std::span<const BrowseRow> rows) { (void)rows; }
    void PutRowBuffers(const BrowseRow& row) const { put_row(row.record); }
    // SetSort (order), then reads the list when the order changed, when forced, or when the
    // ranges changed. True when the order changed.
    virtual bool SetSort(int order, bool force);
    virtual void SetUsePopup(bool use);
    // With MRP (most recent position) on, a reset reads the list around the highlighted row;
    // off, from the top.
    virtual void SetUseMRP(bool use);
    virtual bool GetUseMRP() const;
    virtual int TakeAcceptedLocator();
    virtual int TakeKey();                // the current event's key; kLevelNotify when taken
    virtual void TakeLocate();
    virtual void TakeNewSelection();
    virtual void TakeScroll(int event);
    virtual void TakeVCRScroll(int request);
    virtual void UpdateBuffer();          // the highlighted row's queue fields back into their view fields
    virtual void UpdateResets();
    virtual void UpdateThumb();
    virtual void UpdateThumbFixed();
    virtual void UpdateViewRecord();      // the highlighted row back into the view's buffers
    virtual void DoShowWaitCursor(bool show);

    // ---- Set-up ----
    // The list control, the view and the row queue it fills, the relation manager of the view's
    // primary table and the window manager (the browse adds itself to it).
    void Init(int list_control, datos::ViewManager& view, BrowseQueue& queue, datos::RelationManager& relation,
              WindowManager& window);
    // A sort order over a key of a table of the view; answers its number (from 1). The step may
    // be null. Locators, ranges and filters that follow belong to it.
    int AddSortOrder(StepClass* step, const datos::Key& key);
    void AddLocator(LocatorClass& locator);
    // Ranges of the last order: the field equal to its value when reading starts, equal to a
    // value, between two values, or equal to the parent's field in the parent's buffer.
    void AddRange(const datos::Field& field);
    void AddRange(const datos::Field& field, const rt::Value& value);
    void AddRange(const datos::Field& field, const rt::Value& low, const rt::Value& high);
    void AddRange(const datos::Field& field, datos::RelationManager& own, datos::RelationManager& parent);
    // A queue field taken from a view field, or from a local when each row is built; queue_field
    // 0 takes the next one. Answers the queue field (from 1).
    int AddField(const datos::Field& view_field, int queue_field = 0);
    int AddField(std::string_view name, std::function<rt::Value()> local, int queue_field = 0);
    void AddToolbarTarget(ToolbarClass& toolbar);
    // An edit control for a list column (from 1): the browse edits in place from then on.
    void AddEditControl(EditClass* edit, int column);
    EditInPlaceManager& EditInPlace();
    bool HasEditInPlace() const { return eip_ != nullptr; }
    PopupClass& Popup() { return popup_; }
    // Names the expressions know besides the view's fields (locals bound by the procedure); the
    // calling thread's set (rt::thread_bindings) when none is given.
    void SetBindings(const rt::Bindings* bindings);

    // ---- State ----
    int PageRows() const;          // Lines, else the list's height over its row height
    int Records() const;           // rows on the page
    int CurrentOrder() const { return current_; }
    int OrderCount() const { return static_cast<int>(orders_.size()); }
    LocatorClass* Locator() const;   // of the current order
    // The current order as a text ("+TZON:DESCRIPCION,+TZON:ID_ZONA"); empty before the first.
    std::string OrderText() const;
    // The view field a list column (from 1) shows, or null.
    const datos::Field* ColumnField(int column);
    // The parsed list format of the list control.
    const rt::ListFormat& Format();
    datos::ViewManager& ViewOf() const { return *view_; }
    WindowManager& WindowOf() const { return *window_; }
    datos::RelationManager& PrimaryOf() const { return *relation_; }
    rt::Window* window() const;
    const std::string& LastError() const { return last_error_; }

    // Used by the locators: the list from the first row whose locator field is at or after the
    // value; the highlight one row down when that row's field begins with the text (false when
    // it does not, or there is no such row).
    void LocateAt(const rt::Value& value);
    bool StepToNext(std::string_view text, bool no_case);

    int ListControl = 0;
    int SelectControl = 0;
    int InsertControl = 0;
    int ChangeControl = 0;
    int DeleteControl = 0;
    bool HideSelect = false;     // not picking: the select control hidden, else disabled
    bool Selecting = false;      // the window was opened to pick (request 4)
    int AskProcedure = 0;        // the form number updates go through; 0 none
    int Lines = 0;               // rows per page; 0 takes them from the list's size
    int CurrentChoice = 0;       // the highlighted line, from 1; 0 for an empty list
    bool ShowWaitCursor = false;

    // ToolbarTarget
    int TakeToolbar(int button) override;

private:
    struct Term;
    struct Range;
    struct Filter;
    struct Order;
    enum class ViewAt { Unknown, Back, Front };

    Order& order();
    const Order* order_ptr() const;
    void bind_window();
    void build_terms(Order& o, std::string_view text);
    std::string order_text(const Order& o) const;
    std::vector<rt::Value> capture_position() const;
    void put_position(const std::vector<rt::Value>& position) const;
    bool same_position(const std::vector<rt::Value>& a, const std::vector<rt::Value>& b) const;
    std::vector<rt::Value> capture_record() const;
    void put_record(const std::vector<rt::Value>& record) const;
    // A row's values: only the fields the view reads (a projected view reads a few of many).
    std::vector<rt::Value> capture_row();
    void put_row(const std::vector<rt::Value>& record) const;
    void take_row_fields();
    std::optional<std::pair<int, int>> view_field(std::string_view label) const;   // (table, field)
    rt::SqlName view_column(int table, int field) const;
    std::vector<rt::Value> range_values() const;
    int term_of(const datos::Field& field) const;
    void prime_ranges() const;
    void restore_range_sources() const;
    void prime_after(int term) const;
    std::string column_of(const datos::Field& field) const;
    void bind_fields();
    int to_level(int code, const char* operation);
    bool ensure_open();

    // Reading.
    bool start_reading();
    bool read(bool forward, BrowseRow& row);
    bool read_unbuilt(bool forward, BrowseRow& row);   // position and record only
    void read_some(bool forward, std::size_t count, const std::vector<rt::Value>* skip, std::vector<BrowseRow>& out);
    // The page from `from` (the view's start when null), that row on `line`; then the row at
    // `highlight` highlighted, else fallback_line.
    void refill(const std::vector<rt::Value>* from, int line, const std::vector<rt::Value>* highlight = nullptr,
                int fallback_line = 0);
    void fill_from_bottom();
    void finish_fill();
    int read_beyond(bool forward, int count, std::vector<BrowseRow>& out);
    void merge(bool forward, std::vector<BrowseRow>& got);
    void select_line(int line, bool notify);
    void move_to(int line);
    void take_thumb();
    void ensure_limits();
    void locate_term(int term, const rt::Value& value);
    std::optional<rt::Value> free_value(int line) const;
    bool fetch_full_record();
    void update_buttons();
    bool usable(int control) const;
    void choose();
    int take_list_event(const rt::Event& e);
    int take_accepted(const rt::Event& e);
    void set_control_state(int control, bool hidden, bool disabled);
    int delete_highlighted(bool confirm);
    // For the edit-in-place manager.
    void insert_blank_row();
    void undo_row(int request);
    std::vector<rt::Value> highlighted_position() const;
    bool is_primary_key(const datos::Field& field) const;
    void restore_primary_key();

    datos::ViewManager* view_ = nullptr;
    std::vector<std::vector<int>> row_fields_;   // per view table: the fields a row keeps
    BrowseQueue* queue_ = nullptr;
    datos::RelationManager* relation_ = nullptr;
    WindowManager* window_ = nullptr;
    std::vector<std::unique_ptr<Order>> orders_;
    int current_ = 0;                 // the order in force (from 1); 0 before the first
    int setup_order_ = 0;             // the order that set-up calls add to
    struct FieldSource {
        int queue_field;
        const datos::TableDef* table;  // a view field …
        int index;
        std::function<rt::Value()> local;   // … or a local
    };
    std::vector<FieldSource> sources_;
    rt::Bindings bindings_;           // the view's fields, over the procedure's names
    const rt::Bindings* names_ = nullptr;
    int bound_tables_ = -1;
    std::vector<rt::Expression> row_checks_;   // filters the view cannot say in SQL
    std::vector<std::vector<rt::Value>> saved_;
    std::vector<rt::Value> last_ranges_;
    bool ranges_known_ = false;
    bool filled_ = false;
    bool need_reset_ = false;
    bool filling_ = false;
    ViewAt view_at_ = ViewAt::Unknown;
    bool at_start_ = false, at_end_ = false;
    bool use_popup_ = true, use_mrp_ = true;
    bool window_bound_ = false;
    bool killed_ = false;
    bool popup_items_ = false;
    std::vector<int> disabled_by_us_;
    std::string format_text_;
    rt::ListFormat format_;
    std::unique_ptr<EditInPlaceManager> eip_;
    PopupClass popup_;
    std::string last_error_;
    friend class EditInPlaceManager;
};

}  // namespace classlib
