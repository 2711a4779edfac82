// The browse as a window component: its resets, the events of its list and controls, picking,
// and updates through a form, in place, or (deletes) by itself.
#include <algorithm>

#include "outside/classlib/browse.h"
#include "outside/classlib/browse_parts.h"
#include "outside/classlib/edit_in_place.h"
#include "outside/classlib/locators.h"
#include "outside/classlib/window_manager.h"
#include "outside/datos/globals.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/table.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/display.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace classlib {
namespace {

constexpr const char* kConfirmDelete = "¿Confirma el borrado del registro seleccionado?";
constexpr const char* kConfirmDeleteCaption = "Borrar Registro";

// Must agree with scroll_event_of: SetAlerts has the list alert these keys, and TakeKey turns them
// into scroll events there. A key added here alone would reach the browse but scroll nothing.
constexpr int kScrollKeys[] = {rt::UpKey,          rt::DownKey,           rt::PgUpKey,          rt::PgDnKey,
                               rt::HomeKey,        rt::EndKey,            rt::ctrl(rt::HomeKey), rt::ctrl(rt::EndKey),
                               rt::ctrl(rt::PgUpKey), rt::ctrl(rt::PgDnKey)};
// TakeKey handles these after the scroll keys and before the locator, so a locator doesn't see
// them.
constexpr int kUpdateKeys[] = {rt::InsertKey, rt::DeleteKey, rt::ctrl(rt::EnterKey), rt::MouseRight};

// Zero means that the key doesn't scroll, which lets TakeKey test the result directly and go on to
// the other keys. Ctrl+PgUp and Ctrl+PgDn go to the ends of the list, just as Home and End do.
int scroll_event_of(int key) {
    switch (key) {
        case rt::UpKey: return rt::event::ScrollUp;
        case rt::DownKey: return rt::event::ScrollDown;
        case rt::PgUpKey: return rt::event::PageUp;
        case rt::PgDnKey: return rt::event::PageDown;
        case rt::HomeKey: case rt::ctrl(rt::HomeKey): case rt::ctrl(rt::PgUpKey): return rt::event::ScrollTop;
        case rt::EndKey: case rt::ctrl(rt::EndKey): case rt::ctrl(rt::PgDnKey): return rt::event::ScrollBottom;
        default: return 0;
    }
}

}  // namespace

// ---- Resets ----

bool BrowseClass::ResetSort(bool force) {
    // Sort orders are numbered from 1, and a current_ of 0 means none has been chosen yet. With
    // two orders and none current this asks for 1; with no orders it passes 0, which SetSort
    // replaces with the number of the order it adds.
    return SetSort(current_ ? current_ : (orders_.empty() ? 0 : 1), force);
}

// Selects the order, applies its ranges, then reloads the page only as far as needed: a new order
// or a list not yet filled comes first, then changed ranges, then a forced reset. The answer says
// only whether the order changed, so a reload caused by ranges or force still answers false. It
// also answers false when the view can't be opened or there is no key to sort by.
bool BrowseClass::SetSort(int number, bool force) {
    if (!view_ || !ensure_open()) return false;
    // A list needs an order whose rows it can find again: without one of its own, the primary key.
    if (orders_.empty()) {
        // Table 0 is the view's primary table, the same one that fetches, deletes and key restores
        // work on.
        const datos::Key* pk = view_->table(0).primary_key();
        if (!pk) return false;
        number = AddSortOrder(nullptr, *pk);
    }
    // The one-argument overload makes the switch itself. It has to come before ApplyRange and
    // Locator, which both work on the order that is current when they are called.
    const bool changed = SetSort(number);
    const bool ranges = order_ptr() && ApplyRange();
    LocatorClass* l = Locator();
    // A list that was never filled is loaded even when its order stays the same; otherwise the
    // first reset would leave it empty.
    if (changed || !filled_) {
        // A new order starts where its locator's text finds; the text survives the change of tab.
        if (l && !rt::clip(l->Shadow).empty() && !l->Filters()) {
            // Only for a locator that positions: one that filters is left to the refill below, as
            // is one whose text is blank once clipped.
            LocateAt(rt::Value(l->Shadow));
        } else {
            refill(nullptr, 1);
        }
    } else if (ranges) {
        refill(nullptr, 1);
    } else if (force) {
        // Reached when neither order nor ranges changed, so the page is rebuilt through ResetQueue
        // and not refilled from scratch.
        ResetQueue(kResetQueue);
    }
    return changed;
}

// The flag is cleared before the reset runs, so a request for another reset raised during
// ResetSort is kept for the next check.
void BrowseClass::Reset(bool force) {
    bind_window();
    need_reset_ = false;
    ResetSort(force);
}

// Besides the explicit flag, compares the present range values with those last applied, so a list
// ranged on a parent's field notices that the parent moved. Until the list is filled, has an order
// and knows its ranges there is nothing to compare, and the answer is false.
bool BrowseClass::ResetRequired() {
    if (need_reset_) return true;
    if (!filled_ || !order_ptr() || !ranges_known_) return false;
    const std::vector<rt::Value> now = range_values();
    // The sizes are compared first because std::equal is given no end for the second sequence and
    // would read past a shorter one.
    return now.size() != last_ranges_.size() || !std::equal(now.begin(), now.end(), last_ranges_.begin());
}

void BrowseClass::Update() { UpdateViewRecord(); }

void BrowseClass::SetUsePopup(bool use) { use_popup_ = use; }
void BrowseClass::SetUseMRP(bool use) { use_mrp_ = use; }
bool BrowseClass::GetUseMRP() const { return use_mrp_; }
void BrowseClass::DoShowWaitCursor(bool show) { ShowWaitCursor = show; }

// ---- The window ----

void BrowseClass::bind_window() {
    // Runs its body once, on the first call that finds a window. Reset, SetAlerts and TakeEvent
    // all call it, so whichever comes first does the work and the popup isn't filled twice.
    rt::Window* w = window();
    if (window_bound_ || !w) return;
    window_bound_ = true;
    popup_.Init(w);
    // Outside selection the select control is either hidden or disabled, not both: HideSelect true
    // gives hidden and enabled, false gives visible and disabled.
    if (!Selecting && SelectControl) set_control_state(SelectControl, HideSelect, !HideSelect);
    // The popup offers what the browse's buttons do, while they show.
    const struct {
        const char* name;
        int control;
    } items[] = {{"Select", Selecting ? SelectControl : 0}, {"Insert", InsertControl}, {"Change", ChangeControl},
                 {"Delete", DeleteControl}};
    // A control number of 0 means the browse has no such button, and its popup item is left out.
    // Select is also left out when the browse isn't selecting.
    for (const auto& item : items)
        if (item.control) popup_.AddItemMimic(item.name, item.control);
}

void BrowseClass::SetAlerts() {
    bind_window();
    rt::Window* w = window();
    rt::Control* list = w ? w->control(ListControl) : nullptr;
    if (!list) return;
    // Every opening sets them twice: the second time finds them all there without inserting.
    static const std::vector<int> keys = [] {
        std::vector<int> k(std::begin(kScrollKeys), std::end(kScrollKeys));
        k.insert(k.end(), std::begin(kUpdateKeys), std::end(kUpdateKeys));
        k.insert(k.end(), locator_keys().begin(), locator_keys().end());
        std::sort(k.begin(), k.end());
        k.erase(std::unique(k.begin(), k.end()), k.end());
        return k;
    }();
    if (!std::includes(list->alerts.begin(), list->alerts.end(), keys.begin(), keys.end()))
        list->alerts.insert(keys.begin(), keys.end());
}

void BrowseClass::set_control_state(int control, bool hidden, bool disabled) {
    rt::Window* w = window();
    rt::Control* c = w ? w->control(control) : nullptr;
    if (!c) return;
    c->hidden = hidden;
    c->disabled = disabled;
}

// An empty list offers nothing to pick, change or delete.
void BrowseClass::update_buttons() {
    // Called with the row count settled. It remembers in disabled_by_us_ which controls it
    // disabled, so that rows coming back enable just those.
    rt::Window* w = window();
    if (!w) return;
    const bool empty = Records() == 0;
    for (int control : {Selecting ? SelectControl : 0, ChangeControl, DeleteControl}) {
        rt::Control* c = control ? w->control(control) : nullptr;
        if (!c) continue;
        auto ours = std::find(disabled_by_us_.begin(), disabled_by_us_.end(), control);
        // A control that is already disabled isn't recorded. If the procedure disabled Change
        // itself, the list can empty and fill again and Change stays disabled.
        if (empty && !c->disabled) {
            c->disabled = true;
            disabled_by_us_.push_back(control);
        } else if (!empty && ours != disabled_by_us_.end()) {
            c->disabled = false;
            disabled_by_us_.erase(ours);
        }
    }
}

// Gate for keys, toolbar, popup-like requests and picking: control 0, a missing control, and a
// hidden or disabled one all count as unusable.
bool BrowseClass::usable(int control) const {
    const rt::Window* w = window();
    const rt::Control* c = control && w ? w->control(control) : nullptr;
    return c && !c->hidden && !c->disabled;
}

// ---- Events ----

int BrowseClass::TakeEvent(const rt::Event& e) {
    bind_window();
    // Only the window's own close, which carries no control, is of interest here. Reading the row
    // at this point leaves the chosen record in the buffers for the caller.
    if (e.event == rt::event::CloseWindow && e.control == 0) {
        // The choice is read whole when the window closes with it, whatever pressed the select control.
        if (Selecting && window_->Response == RequestCompleted) fetch_full_record();
        return kLevelBenign;
    }
    const rt::Window* w = window();
    const rt::Control* c = w ? w->control(e.control) : nullptr;
    if (e.event == rt::event::NewSelection && c && c->type == rt::ctl::Sheet) {
        // A tab change only marks the browse; ResetRequired then answers true until Reset clears
        // the mark.
        need_reset_ = true;
        return kLevelBenign;
    }
    // The test for 0 keeps events without a control from being taken as the list's when
    // ListControl is unset.
    if (e.control != 0 && e.control == ListControl) return take_list_event(e);
    if (e.event == rt::event::Accepted) return take_accepted(e);
    return kLevelBenign;
}

int BrowseClass::take_list_event(const rt::Event& e) {
    switch (e.event) {
        case rt::event::NewSelection:
            TakeNewSelection();
            return kLevelBenign;
        case rt::event::Accepted:
            // A list can be accepted in other ways too; only Enter and the double click count as
            // choosing the row.
            if (e.keycode != rt::EnterKey && e.keycode != rt::MouseLeft2) return kLevelBenign;
            if (Selecting) {
                choose();
            } else if (usable(ChangeControl)) {
                Ask(ChangeRecord);
            } else {
                return kLevelBenign;
            }
            return kLevelNotify;
        case rt::event::AlertKey:
            return TakeKey();
        case rt::event::ScrollUp: case rt::event::ScrollDown: case rt::event::PageUp: case rt::event::PageDown:
        case rt::event::ScrollTop: case rt::event::ScrollBottom: case rt::event::ScrollDrag:
        case rt::event::ScrollTrack:
            TakeScroll(e.event);
            return kLevelNotify;
        default:
            return kLevelBenign;
    }
}

// Tries scroll keys, update keys, the right button and the locator, in that order. kLevelNotify
// tells the caller that the key was used up; a key nobody wants answers kLevelBenign.
int BrowseClass::TakeKey() {
    const int key = window_ ? window_->keycode() : 0;
    if (const int scroll = scroll_event_of(key)) {
        TakeScroll(scroll);
        return kLevelNotify;
    }
    const struct {
        int key;
        int control;
        int request;
    } updates[] = {{rt::InsertKey, InsertControl, InsertRecord},
                   {rt::DeleteKey, DeleteControl, DeleteRecord},
                   {rt::ctrl(rt::EnterKey), ChangeControl, ChangeRecord}};
    for (const auto& u : updates) {
        if (key != u.key) continue;
        // The key is used up even when its button is missing or disabled, so Insert on a browse
        // without an insert button doesn't fall through to the locator.
        if (usable(u.control)) Ask(u.request);
        return kLevelNotify;
    }
    if (key == rt::MouseRight) {
        if (use_popup_) popup_.Ask();
        return kLevelNotify;
    }
    if (LocatorClass* l = Locator(); l && l->TakeKey(key)) {
        TakeLocate();
        return kLevelNotify;
    }
    return kLevelBenign;
}

int BrowseClass::take_accepted(const rt::Event& e) {
    const struct {
        int control;
        int request;
    } updates[] = {{InsertControl, InsertRecord}, {ChangeControl, ChangeRecord}, {DeleteControl, DeleteRecord}};
    for (const auto& u : updates) {
        if (!u.control || e.control != u.control) continue;
        // Comes before Ask, so that pending window values are taken in before the request primes
        // or fetches a record.
        window_->Update();
        Ask(u.request);
        return kLevelBenign;
    }
    return TakeAcceptedLocator();
}

// Every locator of the accepted entry's field takes its text, so that tabs searching the same
// field share one text; the list moves when the current order's locator is among them.
int BrowseClass::TakeAcceptedLocator() {
    rt::Window* w = window();
    const rt::Control* c = w && window_ ? w->control(window_->field()) : nullptr;
    if (!c || c->type != rt::ctl::Entry) return kLevelBenign;
    bool locate = false;
    for (const auto& o : orders_) {
        LocatorClass* l = o->locator;
        if (!l) continue;
        // A locator matches by its own control number or, failing that, by the entry's use name
        // against the label of its field, ignoring case. An entry without a use name can match by
        // number only.
        const bool mine = l->Control == c->number ||
                          (l->FreeElement && !c->use_name.empty() && rt::upper(c->use_name) == rt::upper(l->FreeElement->label()));
        // The order of the tests matters: TakeAccepted has to run for each matching locator, so
        // the comparison with the current one comes last.
        if (mine && l->TakeAccepted(c->screen) && l == Locator()) locate = true;
    }
    if (locate) TakeLocate();
    return kLevelBenign;
}

void BrowseClass::TakeLocate() {
    if (LocatorClass* l = Locator()) l->Locate();
}

// Navigation requests move the list as the toolbar's buttons do.
void BrowseClass::TakeVCRScroll(int request) {
    const struct {
        int request, button;
    } moves[] = {{vcr::Forward, toolbar::Down},         {vcr::Backward, toolbar::Up},
                 {vcr::PageForward, toolbar::PageDown}, {vcr::PageBackward, toolbar::PageUp},
                 {vcr::First, toolbar::Top},            {vcr::Last, toolbar::Bottom}};
    // Goes through TakeToolbar so that both routes share the same scrolling. A request not in the
    // table moves nothing.
    for (const auto& m : moves)
        if (m.request == request) TakeToolbar(m.button);
}

int BrowseClass::TakeToolbar(int button) {
    switch (button) {
        case toolbar::Top: ScrollEnd(rt::event::ScrollTop); break;
        case toolbar::Bottom: ScrollEnd(rt::event::ScrollBottom); break;
        case toolbar::PageUp: ScrollPage(rt::event::PageUp); break;
        case toolbar::PageDown: ScrollPage(rt::event::PageDown); break;
        case toolbar::Up: ScrollOne(rt::event::ScrollUp); break;
        case toolbar::Down: ScrollOne(rt::event::ScrollDown); break;
        case toolbar::Locate:
            // Only moves the focus to the locator's entry; the search itself happens when that
            // entry is accepted. A locator without a control is passed over.
            if (LocatorClass* l = Locator(); l && l->Control && window()) window()->select(l->Control);
            break;
        case toolbar::Select:
            if (Selecting) choose();
            break;
        case toolbar::Insert: if (usable(InsertControl)) Ask(InsertRecord); break;
        case toolbar::Change: if (usable(ChangeControl)) Ask(ChangeRecord); break;
        case toolbar::Delete: if (usable(DeleteControl)) Ask(DeleteRecord); break;
        default: break;
    }
    return kLevelBenign;
}

// ---- Picking ----

// The select control goes through the window manager's own TakeAccepted, where a procedure may
// still refuse the row; without one the browse answers at once.
void BrowseClass::choose() {
    // With no rows there is nothing to answer with, so the request is dropped and the window stays
    // open.
    if (Records() == 0) return;
    rt::Window* w = window();
    if (SelectControl && usable(SelectControl) && w) {
        // Posted rather than handled here, so the press arrives as an ordinary event in the
        // window's loop. A select control that is hidden or disabled is bypassed by the branch
        // below.
        w->post(rt::event::Accepted, SelectControl);
    } else if (window_) {
        window_->SetResponse(RequestCompleted);
    }
}

// The highlighted row in the buffers, the primary table's row read whole by its primary key.
bool BrowseClass::fetch_full_record() {
    if (CurrentChoice < 1 || CurrentChoice > Records() || !view_) return false;
    // Loads the row as the list holds it, which also puts the primary key's values in the buffer
    // for the fetch below to search with.
    UpdateViewRecord();
    const datos::TableDef& primary = view_->table(0);
    const datos::Key* pk = primary.primary_key();
    // A failed fetch may have disturbed the buffer, for instance when another user deleted the
    // row, so the list's copy is put back. The method still answers true then; false means only
    // that no row is highlighted or there is no view.
    if (pk && primary.access().opened() && primary.access().TryFetch(*pk) != 0) UpdateViewRecord();
    return true;
}

// ---- Updates ----

int BrowseClass::Ask(int request) {
    // An insert starts from a primed record and needs no highlighted row. Change and delete need
    // one in the buffers before AskRecord runs, and are cancelled without it.
    if (request == InsertRecord) {
        PrimeRecord();
    } else if (!fetch_full_record()) {
        return RequestCancelled;
    }
    const int response = AskRecord(request);
    ResetFromAsk(request, response);
    return response;
}

int BrowseClass::AskRecord(int request) {
    // A form procedure takes precedence over editing in place. With neither, only a delete can be
    // carried out; insert and change answer RequestCancelled.
    if (AskProcedure && window_) return window_->Run(AskProcedure, request);
    if (eip_) return eip_->Run(request);
    if (request != DeleteRecord) return RequestCancelled;
    return delete_highlighted(true);
}

// Deletes the record now in the primary table's buffer, so the caller must have loaded the
// highlighted row first, as Ask does. Anything but Yes counts as a refusal.
int BrowseClass::delete_highlighted(bool confirm) {
    if (confirm && rt::message(kConfirmDelete, kConfirmDeleteCaption, rt::Icon::Question,
                               rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) != rt::kButtonYes)
        return RequestCancelled;
    if (relation_->file().Delete() != kLevelBenign) {
        NotifyUpdateError();
        return RequestCancelled;
    }
    return RequestCompleted;
}

void BrowseClass::ResetFromAsk(int request, int response) {
    // A written row may sort elsewhere, so the list is rebuilt around the record in the file.
    // After a delete that record is gone, and after a cancel nothing was written, so the page is
    // rebuilt from the queue.
    if (response == RequestCompleted && request != DeleteRecord) {
        ResetFromFile();
    } else {
        ResetQueue(kResetQueue);
    }
}

// ---- What the edit-in-place manager asks of the page ----

void BrowseClass::insert_blank_row() {
    queue_->current = BrowseRow{};
    // Position and field values are captured from the buffers Ask has primed, so the new row
    // carries the primed values and can be restored like a row read from the view.
    queue_->current.position = capture_position();
    queue_->current.record = capture_row();
    SetQueueRecord();
    const int line = std::clamp(CurrentChoice, 1, Records() + 1);
    // The page holds one row more while the new one is edited, so that giving it up leaves
    // the page as it was.
    queue_->rows.insert(queue_->rows.begin() + (line - 1), std::move(queue_->current));
    CurrentChoice = line;
    view_at_ = ViewAt::Unknown;
    UpdateWindow();
}

void BrowseClass::undo_row(int request) {
    // Only an insert added a row to take out. For a change the queue still holds the old values,
    // and UpdateViewRecord puts them back over what was typed.
    if (request == InsertRecord && CurrentChoice >= 1 && CurrentChoice <= Records()) {
        queue_->rows.erase(queue_->rows.begin() + (CurrentChoice - 1));
        view_at_ = ViewAt::Unknown;
        // Taking out the last line leaves the choice one past the end: choice 6 with five rows
        // left becomes 5, and an emptied list gives 0.
        CurrentChoice = std::min(CurrentChoice, Records());
    }
    UpdateViewRecord();
    UpdateWindow();
}

// Empty when no row is highlighted. The edit manager compares the answers before and after a
// scroll to see whether the list really moved.
std::vector<rt::Value> BrowseClass::highlighted_position() const {
    if (CurrentChoice < 1 || CurrentChoice > Records()) return {};
    return queue_->rows[static_cast<std::size_t>(CurrentChoice - 1)].position;
}

bool BrowseClass::is_primary_key(const datos::Field& field) const {
    const datos::TableDef& primary = view_->table(0);
    const datos::Key* pk = primary.primary_key();
    // A field of another table is refused even if its index equals that of a key part, since the
    // index only has meaning within its own table.
    if (!pk || field.record().table() != &primary) return false;
    const int index = field.record().index_of(field);
    return std::any_of(pk->parts().begin(), pk->parts().end(), [&](const datos::KeyPart& p) { return p.index == index; });
}

void BrowseClass::restore_primary_key() {
    if (CurrentChoice < 1 || CurrentChoice > Records()) return;
    const auto& record = queue_->rows[static_cast<std::size_t>(CurrentChoice - 1)].record;
    const datos::TableDef& primary = view_->table(0);
    const datos::Key* pk = primary.primary_key();
    if (!pk || record.empty()) return;
    if (row_fields_.empty()) return;
    // The first list in row_fields_ gives the primary table's field indexes in the order their
    // values open the row's record. With 0, 2, 5 stored, a key part on field 2 is found at place 1
    // and takes record[1].
    const std::vector<int>& stored = row_fields_.front();
    for (const datos::KeyPart& p : pk->parts()) {
        const auto at = std::find(stored.begin(), stored.end(), p.index);
        // A key field that the row doesn't hold keeps the value it has in the buffer.
        if (at != stored.end() && static_cast<std::size_t>(at - stored.begin()) < record.size())
            primary.buffer().field(p.index).set(record[static_cast<std::size_t>(at - stored.begin())]);
    }
}

// Records the error text without showing anything; the callers go on to cancel the delete or leave
// the row open.
bool BrowseClass::NotifyUpdateError() {
    last_error_ = "browse: writing " + relation_->table().name() + ": " + relation_->file().LastError().text;
    return true;
}

}  // namespace classlib
