/*
 * Runs a select browse whose rows can be marked in a numbered tag set, and hands the marks to the
 * caller. Window events reach TakeAccepted, which sends a click or button to the one-row, all-rows
 * or jump operations; these take their key from the row loaded in the key field and go to the set
 * through TagSet, which picks the library call for the store. What the list shows follows the set:
 * a one-row change patches the queue row, while a run over many rows rebuilds the queue. A row
 * must therefore be loaded into the buffers before its key is read, and loaded again after a walk
 * has moved them.
 */
#include "reference/families/tag_browse.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/display.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace reference {

// ---- The set ----

namespace {

using datos::TagStore;

// Narrows to 32 bits, the width the numeric tag calls are given here.
std::int32_t number_of(const rt::Value& key) { return static_cast<std::int32_t>(key.integer()); }
// Marking and looking up both pass through this clip, so they agree on the text of a key.
std::string text_of(const rt::Value& key) { return std::string(rt::clip(key.text())); }

}  // namespace

// The table stores take a text beside the key. Here it is the key again: number 12 goes in as 12
// and "12", and a code is passed twice.
void TagSet::mark(const rt::Value& key) const {
    switch (store_) {
        case TagStore::Ptrm: return SETTAG_PTRM(set_, number_of(key));
        case TagStore::Posm: return SETTAG_POSM(set_, text_of(key));
        case TagStore::File: return SETTAG_(set_, number_of(key), std::to_string(number_of(key)));
        case TagStore::FilePos: return SETTAGPOS_(set_, text_of(key), text_of(key));
    }
}

void TagSet::unmark(const rt::Value& key) const {
    switch (store_) {
        case TagStore::Ptrm: return CLRTAG_PTRM(set_, number_of(key));
        case TagStore::Posm: return CLRTAG_POSM(set_, text_of(key));
        case TagStore::File: return CLRTAG_(set_, number_of(key));
        case TagStore::FilePos: return CLRTAGPOS_(set_, text_of(key));
    }
}

// The table stores need the text here too, since a flip may have to add the mark.
void TagSet::flip(const rt::Value& key) const {
    switch (store_) {
        case TagStore::Ptrm: return RVSTAG_PTRM(set_, number_of(key));
        case TagStore::Posm: return RVSTAG_POSM(set_, text_of(key));
        case TagStore::File: return RVSTAG_(set_, number_of(key), std::to_string(number_of(key)));
        case TagStore::FilePos: return RVSTAGPOS_(set_, text_of(key), text_of(key));
    }
}

bool TagSet::marked(const rt::Value& key) const {
    switch (store_) {
        case TagStore::Ptrm: return GETTAG_PTRM(set_, number_of(key)) != 0;
        case TagStore::Posm: return GETTAG_POSM(set_, text_of(key)) != 0;
        case TagStore::File: return GETTAG_(set_, number_of(key)) != 0;
        case TagStore::FilePos: return GETTAGPOS_(set_, text_of(key)) != 0;
    }
    // Reached only for a store value outside the four cases, which then counts as not marked.
    return false;
}

rt::Value TagSet::first() const {
    switch (store_) {
        case TagStore::Ptrm: return rt::Value(static_cast<long long>(FSTTAG_PTRM(set_)));
        case TagStore::Posm: return rt::Value(FSTTAG_POSM(set_));
        case TagStore::File: return rt::Value(static_cast<long long>(FSTTAG_(set_)));
        case TagStore::FilePos: return rt::Value(FSTTAGPOS_(set_));
    }
    return {};
}

// This object holds only the store and the set number, so the position of the walk is kept by the
// library. Call first() before next(), and stop at 0 or empty text.
rt::Value TagSet::next() const {
    switch (store_) {
        case TagStore::Ptrm: return rt::Value(static_cast<long long>(NXTTAG_PTRM(set_)));
        case TagStore::Posm: return rt::Value(NXTTAG_POSM(set_));
        case TagStore::File: return rt::Value(static_cast<long long>(NXTTAG_(set_)));
        case TagStore::FilePos: return rt::Value(NXTTAGPOS_(set_));
    }
    return {};
}

std::int32_t TagSet::count() const {
    switch (store_) {
        case TagStore::Ptrm: return CNTTAG_PTRM(set_);
        case TagStore::Posm: return CNTTAG_POSM(set_);
        case TagStore::File: return CNTTAG_(set_);
        case TagStore::FilePos: return CNTTAGPOS_(set_);
    }
    return 0;
}

void TagSet::clear() const {
    switch (store_) {
        case TagStore::Ptrm: return NEWTAG_PTRM(set_);
        case TagStore::Posm: return NEWTAG_POSM(set_);
        case TagStore::File: return NEWTAG_(set_);
        case TagStore::FilePos: return NEWTAGPOS_(set_);
    }
}

// Walks the set once and writes each key as a literal. Numbers 1 and 2 give (1,2); the codes A and
// B'C give ('A','B''C').
std::string TagSet::in_list() const {
    std::string list;
    // The end of the walk shows as 0 for numeric stores and as empty text for the others, so the
    // test depends on the store.
    for (rt::Value k = first(); numeric() ? k.integer() != 0 : !k.text().empty(); k = next()) {
        // The empty string doubles as the first-pass flag: the bracket opens only when a key
        // exists, and later keys get a comma.
        list += list.empty() ? "(" : ",";
        if (numeric()) {
            list += std::to_string(k.integer());
        } else {
            // A quote in a stored code must not end the literal.
            std::string code = k.text();
            std::string quoted;
            for (char c : code) quoted += c == '\'' ? std::string("''") : std::string(1, c);
            list += "'" + quoted + "'";
        }
    }
    // With no marks there is no bracket to close, and the caller gets an empty string rather than
    // "()".
    return list.empty() ? list : list + ")";
}

// ---- The window ----

namespace {

using classlib::kLevelBenign;

// Rows a marking run reads per statement: the whole view goes through, not a page.
constexpr int kRunPageRows = 1000;

// What sets one action apart from the others: its button's label in the description, its menu item
// and its icon.
struct ActionInfo {
    // A pointer to member, so one loop can read each action's label from the TagButtons of
    // whichever description is in use.
    std::string_view TagButtons::*label;
    const char* name;      // the menu item
    const char* icon;
    const char* bar;       // the separator before it, if any
};

// Indexed by TagBrowse::Action, as controls_ is, so the rows must keep the order of that enum.
// Moving one would tie a button to another action's icon and menu item.
constexpr ActionInfo kActionInfo[] = {
    {&TagButtons::tag_one, "TagOne", "~TAGONE.ICO", "STAG::Bar:One"},
    {&TagButtons::untag_one, "UntagOne", "~UNTAGONE.ICO", nullptr},
    {&TagButtons::flip_one, "FlipOne", "~FLIPONE.ICO", nullptr},
    {&TagButtons::prev_tag, "PrevTag", "~PREVTAG.ICO", "STAG::Bar:Find"},
    {&TagButtons::tag_all, "TagAll", "~TAGALL.ICO", "STAG::Bar:All"},
    {&TagButtons::untag_all, "UntagAll", "~UNTAGALL.ICO", nullptr},
    {&TagButtons::flip_all, "FlipAll", "~FLIPALL.ICO", nullptr},
    {&TagButtons::next_tag, "NextTag", "~NEXTTAG.ICO", nullptr},
};

// The menu lists one-row items, then all-row items, then the jumps.
constexpr int kMenuOrder[] = {0, 1, 2, 4, 5, 6, 3, 7};

// Finds the field by the prefix of its name: for "TZON:ID_ZONA" the table is looked up as "TZON"
// and the field by the full name. A name without a colon, an unknown table or an unknown field
// throws, so the window never runs without a key.
const datos::Field& key_field(const TagBrowseDesc& desc) {
    const auto colon = desc.key.find(':');
    const datos::TableDef* table = colon == std::string_view::npos ? nullptr : datos::find_table(desc.key.substr(0, colon));
    const datos::Field* f = table ? table->buffer().find(desc.key) : nullptr;
    if (!f) throw std::invalid_argument("tag browse " + std::string(desc.browse.procedure) + ": no key field " + std::string(desc.key));
    return *f;
}

// The extra table the base class is given beside the browse's own. Memory stores need none and get
// an empty list.
std::vector<const datos::TableDef*> tag_table(TagStore store) {
    if (store == TagStore::File) return {&TAGFILE_};
    if (store == TagStore::FilePos) return {&TAGFILEPOS_};
    return {};
}

}  // namespace

// The description is kept by reference and read as long as the window runs, so it must outlive
// this object. Each button label is resolved once to a control number, and later code compares
// numbers only.
TagBrowse::TagBrowse(const TagBrowseDesc& desc)
    : SelectBrowse(desc.browse, tag_table(desc.store)), tdesc_(desc), tags_(desc.store, desc.set), key_(&key_field(desc)) {
    for (int a = 0; a < kActions; ++a) {
        const std::string_view label = desc.buttons.*kActionInfo[a].label;
        // The action's number stays 0, which later leaves out its menu item.
        if (label.empty()) continue;
        const rt::Control* c = procedure_window().find(label);
        if (!c) throw std::invalid_argument("tag browse " + std::string(desc.browse.procedure) + ": no control " + std::string(label));
        controls_[a] = c->number;
    }
    // Unlike the action buttons, a missing closing button is accepted: done_ stays 0, and
    // TakeAccepted returns on control 0 before comparing with it.
    if (!desc.buttons.done.empty())
        if (const rt::Control* c = procedure_window().find(desc.buttons.done)) done_ = c->number;
}

void run_tag_browse(const TagBrowseDesc& desc) { core::run_window_procedure<TagBrowse>(desc); }

int TagBrowse::OwnInit() {
    const int rc = SelectBrowse::OwnInit();
    // Bound only once the base has started without error. The lambda reads mark_ at each
    // evaluation, so the name follows the row being handled.
    if (rc == kLevelBenign) local_names().bind("Tag", [this] { return mark_; });
    return rc;
}

void TagBrowse::ConfigureBrowse() {
    rt::Window& w = procedure_window();
    if (tdesc_.button_icons) {
        for (int a = 0; a < kActions; ++a) {
            if (rt::Control* c = w.control(controls_[a])) {
                c->icon = kActionInfo[a].icon;
                c->justify = 'L';
            }
        }
    }
    SelectBrowse::ConfigureBrowse();
}

// The order fixes the queue positions: the mark is field 1 and the icon field 2, the numbers
// RefrescarMarca writes to.
void TagBrowse::AddLeadingFields() {
    BrowseList.AddField("Tag", [this] { return mark_; });
    BrowseList.AddField("TagIcon", [this] { return icon_; });
}

void TagBrowse::AddToolbarTargets() {
    SelectBrowse::AddToolbarTargets();
    classlib::PopupClass& menu = BrowseList.Popup();
    for (int a : kMenuOrder) {
        // An action without a button gets no menu item, and no separator either.
        if (!controls_[a]) continue;
        if (const char* bar = kActionInfo[a].bar) menu.SetLevel(menu.AddItem(bar, "-"), 1);
        menu.SetLevel(menu.AddItemMimic(kActionInfo[a].name, controls_[a]), 1);
    }
}

rt::Value TagBrowse::row_key() const { return key_->get(); }

// Computes both leading fields from the set for the row about to enter the queue. Rebuilding the
// queue is thus enough to bring the shown marks in line with the set.
void TagBrowse::BeforeQueueRecord() {
    mark_ = rt::Value(std::string(tags_.marked(row_key()) ? "*" : ""));
    icon_ = rt::Value(mark_.text().empty() ? 2LL : 1LL);
}

// An empty list offers nothing to mark; "C&ontinuar" stays.
void TagBrowse::AfterListShown() {
    rt::Window& w = procedure_window();
    const bool empty = BrowseList.Records() == 0;
    for (int control : controls_)
        if (rt::Control* c = w.control(control)) c->disabled = empty;
    w.refresh();
}

// The question about old marks comes before the base starts taking events, so the user begins with
// the set already settled.
void TagBrowse::Ask() {
    LimpiarSeleccion();
    SelectBrowse::Ask();
}

void TagBrowse::LimpiarSeleccion() {
    if (tdesc_.clear_question.empty()) return;
    const rt::Value first = tags_.first();
    // One step of the walk is enough to tell whether the set is empty, and then no question is
    // asked.
    if (tags_.numeric() ? first.integer() == 0 : first.text().empty()) return;
    if (rt::message(tdesc_.clear_question, "", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonYes) ==
        rt::kButtonYes) {
        tags_.clear();
        // Rows already in the queue still carry their old marks, so they are built again from the
        // cleared set.
        if (BrowseList.Records() > 0) BrowseList.ResetQueue(classlib::kResetQueue);
    }
}

// A click on the mark column is handled before the base sees the event, buttons after it. Control
// 0 matches no button: it would otherwise equal the number of each button the window lacks.
int TagBrowse::TakeAccepted() {
    const int control = field();
    if (control != 0 && control == list_control() && keycode() == rt::MouseLeft) {
        const rt::Control* list = procedure_window().control(control);
        // Testing for rows here also protects column_click_: on an empty list FlipOne returns
        // early and would leave the flag set for a later mark.
        if (list && list->mouse_column == 1 && BrowseList.Records() > 0) {
            BrowseList.UpdateViewRecord();
            // Set before FlipOne, because RefrescarMarca reads it at the end of that call to keep
            // the highlight on the clicked row.
            column_click_ = true;
            FlipOne();
        }
    }
    const int rc = SelectBrowse::TakeAccepted();
    if (control == 0) return rc;
    if (control == done_) {
        done();
        return rc;
    }
    for (int a = 0; a < kActions; ++a) {
        if (control != controls_[a]) continue;
        Update();
        switch (a) {
            case kTagOne: TagOne(); break;
            case kUntagOne: UntagOne(); break;
            case kFlipOne: FlipOne(); break;
            case kPrevTag: PrevTag(); break;
            case kTagAll: TagAll(); break;
            case kUntagAll: UntagAll(); break;
            case kFlipAll: FlipAll(); break;
            case kNextTag: NextTag(); break;
            default: break;
        }
    }
    return rc;
}

// ---- One row ----

void TagBrowse::TagOne() { one_row(kTagOne); }
void TagBrowse::UntagOne() { one_row(kUntagOne); }
void TagBrowse::FlipOne() { one_row(kFlipOne); }

// Loads the highlighted row, changes its key in the set and leaves the new mark in mark_ for
// RefrescarMarca to show.
void TagBrowse::one_row(int action) {
    if (BrowseList.Records() == 0) return;
    BrowseList.UpdateViewRecord();
    const rt::Value key = row_key();
    if (action == kTagOne) {
        tags_.mark(key);
        mark_ = rt::Value(std::string("*"));
    } else if (action == kUntagOne) {
        tags_.unmark(key);
        mark_ = rt::Value(std::string());
    } else {
        tags_.flip(key);
        // The result of a flip depends on the earlier state, so the set is asked again; the other
        // two actions know their outcome.
        mark_ = rt::Value(std::string(tags_.marked(key) ? "*" : ""));
    }
    RefrescarMarca();
}

// Patches the highlighted queue row in place instead of reading the list again. Lines count from
// 1, and a choice outside the queue is left alone.
void TagBrowse::RefrescarMarca() {
    icon_ = rt::Value(mark_.text().empty() ? 2LL : 1LL);
    const int line = BrowseList.CurrentChoice;
    if (line >= 1 && line <= Queue.Records()) {
        Queue.Get(line).set(1, mark_);
        Queue.Get(line).set(2, icon_);
    }
    BrowseList.UpdateWindow();
    rt::Window& w = procedure_window();
    w.select(list_control());
    if (column_click_ || tdesc_.stays_on_row) {
        // The flag serves one click only; the next mark from a button moves on again.
        column_click_ = false;
        return;
    }
    // From a button the highlight goes on to the next row, ready for the next mark.
    w.post(rt::event::ScrollDown, list_control());
}

// ---- Every row the list can show ----

void TagBrowse::TagAll() { all_rows(false); }
void TagBrowse::FlipAll() { all_rows(true); }

// The rows in the list's order with its range, filter and search, not only those on screen; a
// table store's marks go in one transaction. False, the error state set, when it could not keep them.
bool TagBrowse::each_listed_row(const std::function<void(const rt::Value& key)>& fn) {
    std::optional<datos::TagRun> run;
    // Opened before the first row is read, so that every mark of the walk falls inside the run.
    // Memory stores go without one.
    if (!tags_.in_memory()) run.emplace();
    datos::ViewManager& view = BrowseList.ViewOf();
    // Kept so that the list gets its own page size back after the walk.
    const int page = view.page_size();
    BrowseList.ApplyRange();
    BrowseList.ApplyFilter();
    view.SetPageSize(kRunPageRows);
    // Starts the walk at the beginning of the rows, after range, filter and page size are in
    // place.
    BrowseList.ResetView();
    while (BrowseList.Next() == kLevelBenign) fn(row_key());
    view.SetPageSize(page);
    // A memory store has nothing to commit and counts as kept; for a table store, end() must
    // answer 0.
    return !run || run->end() == 0;
}

// Flip decides row by row, so a list with A marked and B unmarked ends with only B marked. After a
// failure the list is still rebuilt, from what the set then holds.
void TagBrowse::all_rows(bool flip) {
    BrowseList.DoShowWaitCursor(true);
    const bool kept = each_listed_row([&](const rt::Value& key) {
        if (flip) {
            tags_.flip(key);
        } else {
            tags_.mark(key);
        }
    });
    if (!kept) rt::message("No se pudieron marcar los registros.|" + rt::error_text(), "Error", rt::Icon::Stop, rt::kButtonOk);
    finish_run();
}

void TagBrowse::UntagAll() {
    mark_ = rt::Value(std::string());
    // Clearing drops marks on rows outside the current filter too; walking the list leaves those
    // in place.
    if (!tdesc_.untag_all_walks_list) {
        tags_.clear();
        return finish_run();
    }
    BrowseList.DoShowWaitCursor(true);
    if (!each_listed_row([&](const rt::Value& key) { tags_.unmark(key); }))
        rt::message("No se pudieron desmarcar los registros.|" + rt::error_text(), "Error", rt::Icon::Stop, rt::kButtonOk);
    finish_run();
}

// The walk moved the buffers off the highlighted row, so that row is loaded before the queue is
// rebuilt. Turning off the wait cursor here covers each path through the runs.
void TagBrowse::finish_run() {
    BrowseList.UpdateViewRecord();
    BrowseList.DoShowWaitCursor(false);
    BrowseList.ResetQueue(classlib::kResetQueue);
    procedure_window().select(list_control());
}

// ---- Jumps ----

void TagBrowse::NextTag() { jump(true); }
void TagBrowse::PrevTag() { jump(false); }

// Walks from the highlighted row in list order until a marked row turns up, without wrapping at
// the end. With rows A to D, B highlighted and D marked, a forward jump skips B, passes C and
// stops on D.
void TagBrowse::jump(bool forward) {
    if (BrowseList.Records() == 0) return;
    BrowseList.DoShowWaitCursor(true);
    BrowseList.UpdateViewRecord();
    // Taken before the view is reset, as the walk overwrites the key field.
    const std::string current = row_key().text();
    BrowseList.ApplyRange();
    BrowseList.ApplyFilter();
    BrowseList.ResetView(true);
    bool found = false;
    bool first = true;
    while ((forward ? BrowseList.Next() : BrowseList.Previous()) == kLevelBenign) {
        const rt::Value key = row_key();
        // The positioned view reads the current row again first.
        if (first && key.text() == current) {
            first = false;
            continue;
        }
        // Only the first row read may be skipped as the current one.
        first = false;
        if (tags_.marked(key)) {
            found = true;
            break;
        }
    }
    BrowseList.DoShowWaitCursor(false);
    rt::Window& w = procedure_window();
    if (found) {
        // The buffers still hold the marked row, and the queue is filled from there.
        BrowseList.ResetFromFile();
        w.post(rt::event::NewSelection, list_control());
        Reset(false);
        return;
    }
    // The walk ran off the end, so the highlighted row is loaded again before the user is told.
    BrowseList.UpdateViewRecord();
    if (tdesc_.none_further.empty()) {
        rt::display().beep();
    } else {
        rt::message(tdesc_.none_further, "", rt::Icon::Exclamation, rt::kButtonOk);
    }
    w.select(list_control());
}

// ---- The end of the selection ----

void TagBrowse::done() {
    Update();
    // A refusal returns before the hand-back and the response, so the caller's globals stay
    // untouched.
    if (!tdesc_.needs_mark.empty() && tags_.count() == 0) {
        rt::message(tdesc_.needs_mark, "Error", tdesc_.needs_mark_icon, rt::kButtonOk);
        return;
    }
    switch (tdesc_.hand_back) {
        case TagHandBack::InListFiltro: GLO.FILTRO = tags_.in_list(); break;
        case TagHandBack::InListFiltro2: GLO.FILTRO2 = tags_.in_list(); break;
        case TagHandBack::Order: GLO.ORDEN = BrowseList.OrderText(); break;
        case TagHandBack::None: break;
    }
    // Set last, once the filter or order is ready for the caller.
    SetResponse(RequestCompleted);
}

}  // namespace reference
