/*
 * Keeps the child lines of a parent record in memory, shows them in a list control, edits them in
 * place and writes them to the file only on saving. Load fills Q and copies it to original_; Ask
 * then changes Q alone, and Save compares the two to find what to delete, update, move or insert.
 * Rows, edit controls and file calls all share the child table's single buffer, so it must be
 * filled with the right row before each use. The list, fields, order and ranges have to be set
 * before Load, and Kill must run while the edit objects still exist.
 */
#include "outside/kits/invoice.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "outside/classlib/edit_in_place.h"
#include "outside/classlib/error_class.h"
#include "outside/classlib/window_manager.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/record.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/table.h"
#include "outside/datos/transactions.h"
#include "outside/kits/edit_classes.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace SINV {
namespace {

// Keeps the parts of a key apart, so that 1 and 23 do not give the same position text as 12 and 3.
constexpr char kPositionSeparator = '\x1f';

bool keeps(int action) { return (action & classlib::eip::Save) != classlib::eip::Never; }

// Numbers by value, texts as the server's collation orders them.
int order_of(const rt::Value& a, const rt::Value& b) {
    // A text against a number is compared by value, as two numbers are.
    if (a.is_text() && b.is_text()) return rt::compare_nocase(a.text(), b.text());
    const double x = a.real(), y = b.real();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

// The edit objects may be gone by now: Kill, while they live, destroys their controls.
InvoiceClass::~InvoiceClass() = default;

int InvoiceClass::Init(int list, rt::Window& window, datos::RelationManager& child, classlib::WindowManager& form) {
    window_ = &window;
    form_ = &form;
    child_ = &child.table();
    list_ = list;
    const rt::Control* c = window.control(list);
    if (!c || c->type != rt::ctl::List) return rt::kInvalidRecord;
    std::string error;
    if (auto f = rt::parse_list_format(c->format, error)) format_ = std::move(*f);
    // The cached texts were made with the former list format, so Display must build them anew.
    shown_.clear();
    popup_.Init(&window);
    return 0;
}

// This and the registrations below keep addresses, so the fields and the key must outlive their
// use here. The parent's values and the bounds are read later, whenever they are needed.
void InvoiceClass::AddChildParentField(datos::Field& child, datos::Field& parent) { parents_.push_back({&child, &parent}); }
void InvoiceClass::AddSortOrder(const datos::Key& key) { order_ = &key; }
void InvoiceClass::AddRange(datos::Field& child, datos::Field& low, datos::Field& high) {
    ranges_.push_back({&child, &low, &high});
}

// Returns the field's number counted from 1, the numbering that the list's columns use.
int InvoiceClass::AddField(datos::Field& child) {
    fields_.push_back(&child);
    return static_cast<int>(fields_.size());
}

void InvoiceClass::AddEditControl(SBRW::EditClass* edit, int column) {
    if (!edit) return;
    edits_.push_back({edit, column});
    // Tab moves through edits_ by index, so this order is the keyboard's order: edits added for
    // columns 3, 1 and 2 are visited as 1, 2, 3. Edits of the same column keep the order they were
    // added in.
    std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) { return a.column < b.column; });
}

void InvoiceClass::SetNewLineKey(datos::Field& field, std::string query) {
    new_key_ = &field;
    new_key_query_ = std::move(query);
}

// Matches by label, not by address, so another object for the same field is found too. The result
// counts from 0, unlike AddField's.
int InvoiceClass::field_index(const datos::Field& child) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i]->label() == child.label()) return static_cast<int>(i);
    return -1;
}

rt::Value InvoiceClass::Get(const Row& row, const datos::Field& child) const {
    const int i = field_index(child);
    return i >= 0 && i < static_cast<int>(row.fields.size()) ? row.fields[static_cast<std::size_t>(i)] : rt::Value();
}

// A field that was not given to AddField is passed over silently. A row with too few fields is
// widened first, the gaps holding empty values.
void InvoiceClass::Set(Row& row, const datos::Field& child, const rt::Value& value) const {
    const int i = field_index(child);
    if (i < 0) return;
    if (row.fields.size() < fields_.size()) row.fields.resize(fields_.size());
    row.fields[static_cast<std::size_t>(i)] = value;
}

// ---- Reading ----

bool InvoiceClass::in_range() const {
    // Looks at the line now in the child's buffer. Both bounds belong to the range, so equal
    // bounds select one value.
    for (const Range& r : ranges_) {
        const rt::Value v = r.child->get();
        if (order_of(v, r.low->get()) < 0 || order_of(v, r.high->get()) > 0) return false;
    }
    return true;
}

// When the ranged fields lead the sort key, the first line out of range ends the read.
bool InvoiceClass::prefix_range() const {
    if (!order_ || ranges_.empty()) return false;
    const auto& parts = order_->parts();
    // The ranges must match the key's first parts in the same order: for a key on A, B, C, ranges
    // on A and B qualify, a range on B alone does not.
    for (std::size_t i = 0; i < ranges_.size(); ++i)
        if (i >= parts.size() || rt::compare_nocase(parts[i].field, ranges_[i].child->name()) != 0) return false;
    return true;
}

// Builds the position from the key values now in the buffer; a key of 12 and 3 gives "12", the
// separator, "3". Load stores it in the row, and Save builds it again to see whether the key has
// changed since.
std::string InvoiceClass::position_of() const {
    std::string out;
    const datos::Key* pk = child_->primary_key();
    if (!pk) return out;
    const datos::Record& r = child_->buffer();
    for (const datos::KeyPart& p : pk->parts()) {
        if (!out.empty()) out += kPositionSeparator;
        if (p.index >= 0) out += r.field(p.index).get().text();
    }
    return out.empty() ? std::string(1, kPositionSeparator) : out;   // never empty for a stored line
}

// The reverse of position_of. It writes the key fields only, so it is called after row_to_buffer,
// whose key values it replaces with the stored ones.
void InvoiceClass::position_to_buffer(const std::string& position) const {
    const datos::Key* pk = child_->primary_key();
    if (!pk) return;
    const datos::Record& r = child_->buffer();
    std::size_t from = 0;
    for (const datos::KeyPart& p : pk->parts()) {
        // The last part has no separator after it: find gives npos, which is cut to the length.
        // For "12", separator, "3" the parts are taken at 0 to 2 and 3 to 4.
        const std::size_t to = std::min(position.find(kPositionSeparator, from), position.size());
        if (p.index >= 0) r.field(p.index).set(rt::Value(position.substr(from, to - from)));
        from = to + 1;
    }
}

// Copies the buffer twice: `fields` takes the values registered with AddField, which the list
// shows, and `record` all the table's stored fields, so that values not shown survive until the
// row is written back.
void InvoiceClass::SetQueueRecord(Row& row) {
    row.fields.clear();
    for (const datos::Field* f : fields_) row.fields.push_back(f->get());
    row.record.clear();
    const datos::Record& r = child_->buffer();
    for (int i : child_->stored_fields()) row.record.push_back(r.field(i).get());
}

void InvoiceClass::row_to_buffer(const Row& row) const {
    datos::Record& r = child_->buffer();
    r.clear();
    const std::vector<int>& stored = child_->stored_fields();
    for (std::size_t i = 0; i < stored.size() && i < row.record.size(); ++i) r.field(stored[i]).set(row.record[i]);
    // Written second, so that a value changed through Set, which touches only `fields`, wins over
    // the older copy in `record`.
    for (std::size_t i = 0; i < fields_.size() && i < row.fields.size(); ++i) fields_[i]->set(row.fields[i]);
}

int InvoiceClass::Load() {
    Q.clear();
    original_.clear();
    datos::FileManager& file = child_->access();
    datos::Record& r = child_->buffer();
    const datos::Key* order = order_ ? order_ : child_->primary_key();
    if (!order) return rt::kInvalidRecord;
    r.clear();
    for (const Range& g : ranges_) g.child->set(g.low->get());
    // Decides what a line out of range means below: the end of the read when the ranges lead the
    // key, otherwise a line to skip while the read goes on.
    const bool stops = prefix_range();
    int rc = file.Set(*order);
    if (rc != datos::kLevelBenign) return file.ErrorCode();
    for (;;) {
        rc = file.TryNext();
        // Running out of records is the normal end of the loop, not an error.
        if (rc == rt::kRecordNotAvailable) break;
        if (rc != 0) return fail("Next", rc);
        if (!in_range()) {
            if (stops) break;
            continue;
        }
        // Runs before the row is copied, so that what an override puts into the registered fields
        // becomes part of the row.
        FetchSecondary();
        Row row;
        SetQueueRecord(row);
        row.VIEWPOSITION = position_of();
        Q.push_back(std::move(row));
    }
    // The lines as the file holds them, kept apart from the edits in Q; Save and DeleteAll work
    // from this copy.
    original_ = Q;
    Display();
    return 0;
}

// ---- Saving ----

int InvoiceClass::BeforePrimeUpdate(int request) const { return request == 3 ? classlib::kLevelNotify : 0; }

// Puts the parent's current link values into the rows themselves. Links not registered with
// AddField are skipped by Set; Save writes those straight into the buffer.
void InvoiceClass::StampParent() {
    for (Row& row : Q)
        for (const Parent& p : parents_) Set(row, *p.child, p.parent->get());
}

int InvoiceClass::SaveInit() { return 0; }

int InvoiceClass::fail(std::string_view operation, int code) {
    const rt::ErrorState& e = child_->access().LastError();
    // The code is narrowed to one byte, so it is held to 1 … 255 first: 256 would otherwise become
    // 0. The caller still gets the full code.
    TRANS_ERROR(static_cast<std::uint8_t>(std::clamp(code, 1, 255)),
                classlib::ErrorClass::FileMessage(operation, child_->name(), e));
    return code;
}

// Deletes the lines as they were read, not as Q has them: lines added since are not in the file,
// and lines removed from Q still are. The first failure ends it.
int InvoiceClass::DeleteAll() {
    datos::FileManager& file = child_->access();
    for (const Row& row : original_) {
        row_to_buffer(row);
        position_to_buffer(row.VIEWPOSITION);
        if (const int rc = file.TryDelete(); rc != 0) return fail("Delete", rc);
    }
    return 0;
}

// Works in the order delete, update or move, insert, and stops at the first failure with a nonzero
// code. VIEWPOSITION and original_ stay as they were, so Load has to run before the same lines are
// saved again.
int InvoiceClass::Save() {
    datos::FileManager& file = child_->access();
    // Must follow each row_to_buffer, which overwrites the whole buffer. Stamping before the key
    // is compared makes a changed parent key count as a changed line key.
    auto stamp = [&] {
        for (const Parent& p : parents_) p.child->set(p.parent->get());
    };
    // Removed lines first, so that a new line may take a number one of them held.
    for (const Row& old : original_) {
        const bool kept = std::any_of(Q.begin(), Q.end(), [&](const Row& r) { return r.VIEWPOSITION == old.VIEWPOSITION; });
        if (kept) continue;
        row_to_buffer(old);
        position_to_buffer(old.VIEWPOSITION);
        if (const int rc = file.TryDelete(); rc != 0) return fail("Delete", rc);
    }
    for (const Row& row : Q) {
        if (row.VIEWPOSITION.empty()) continue;
        const auto was = std::find_if(original_.begin(), original_.end(),
                                      [&](const Row& r) { return r.VIEWPOSITION == row.VIEWPOSITION; });
        row_to_buffer(row);
        stamp();
        // An equal row is not enough to skip the write: the parent's values just stamped into the
        // buffer may have changed its key.
        if (was != original_.end() && *was == row && position_of() == row.VIEWPOSITION) continue;
        int rc;
        if (position_of() == row.VIEWPOSITION) {
            rc = file.TryUpdate();
        } else {
            // A line whose key changed moves: the stored one goes, the line comes under its new key.
            position_to_buffer(row.VIEWPOSITION);
            rc = file.TryDelete();
            // The buffer holds the old key for the delete, so the row and the parent's values are
            // put back before the insert. A line stored under 12 and 3 whose parent becomes 15 is
            // deleted as 12, 3 and inserted as 15, 3.
            row_to_buffer(row);
            stamp();
            if (rc == 0) rc = file.TryInsert();
        }
        if (rc != 0) return fail("Update", rc);
    }
    std::int64_t next = 0;
    if (new_key_) {
        // Asked once, after the stored lines are settled, then counted on in memory: if the query
        // gives 41, the new lines get 42, 43 and so on.
        const std::string max = SQL_.FETCH(new_key_query_, 1);
        // The text returned cannot tell a failure from a result, so the error state is looked at
        // before a number is made of it.
        if (rt::error_code() != rt::kNoError) {
            TRANS_ERROR(1, "No se pudo obtener el número de la nueva línea: " + rt::error_text());
            return 1;
        }
        next = rt::Value(std::string(rt::clip(max))).integer() + 1;
    }
    for (Row& row : Q) {
        if (!row.VIEWPOSITION.empty()) continue;
        row_to_buffer(row);
        stamp();
        if (new_key_) {
            new_key_->set(rt::Value(static_cast<long long>(next++)));
            // The row learns its number as well, so Q agrees with what is inserted.
            Set(row, *new_key_, new_key_->get());
        }
        if (const int rc = file.TryInsert(); rc != 0) return fail("Insert", rc);
    }
    return 0;
}

// ---- Showing ----

int InvoiceClass::Current() const {
    // Rows count from 1. Having no list, no selection or a selection beyond the end of Q all give
    // 0, so callers can subtract 1 from any other result.
    const rt::Control* c = window_ ? window_->control(list_) : nullptr;
    if (!c || c->selected < 1 || c->selected > static_cast<int>(Q.size())) return 0;
    return c->selected;
}

void InvoiceClass::SetCurrent(int row) {
    if (rt::Control* c = window_ ? window_->control(list_) : nullptr) c->selected = row;
}

// Rebuilds the control's rows from Q. Texts are formatted only for rows whose values differ from
// those last shown at the same place, the rest coming from shown_.
void InvoiceClass::Display() {
    rt::Control* c = window_ ? window_->control(list_) : nullptr;
    if (!c) return;
    c->rows.clear();
    std::vector<std::pair<std::vector<rt::Value>, std::vector<std::string>>> shown;
    shown.reserve(Q.size());
    for (std::size_t i = 0; i < Q.size(); ++i) {
        const Row& row = Q[i];
        if (i < shown_.size() && rt::identical(shown_[i].first, row.fields)) {
            c->rows.push_back(shown_[i].second);
            // Moved only after its texts were copied to the control; shown_ is replaced as a whole
            // after the loop.
            shown.push_back(std::move(shown_[i]));
            continue;
        }
        std::vector<std::string> texts;
        for (std::size_t k = 0; k < format_.columns.size(); ++k) {
            const rt::ListColumn& col = format_.columns[k];
            // A column that names no field takes the one at its own place: the third column shows
            // field 3.
            const int field = col.field > 0 ? col.field : static_cast<int>(k) + 1;
            const rt::Value v = field <= static_cast<int>(row.fields.size()) ? row.fields[static_cast<std::size_t>(field - 1)]
                                                                             : rt::Value();
            texts.push_back(col.picture.empty() ? v.text() : rt::format(v, col.picture));
        }
        c->rows.push_back(texts);
        shown.emplace_back(row.fields, std::move(texts));
    }
    shown_ = std::move(shown);
    if (c->selected > static_cast<int>(Q.size())) c->selected = static_cast<int>(Q.size());
    if (c->selected < 1 && !Q.empty()) c->selected = 1;
    window_->refresh();
}

void InvoiceClass::Reset(bool) { Display(); }

void InvoiceClass::Kill() {
    close_edits();
    popup_.Kill();
    // Makes the next right click fill the menu again, since its items went with the popup.
    popup_items_ = false;
}

void InvoiceClass::SetAlerts() {
    rt::Control* c = window_ ? window_->control(list_) : nullptr;
    if (c) c->alerts.insert({rt::InsertKey, rt::DeleteKey, rt::ctrl(rt::EnterKey), rt::MouseRight});
}

// ---- Editing ----

void InvoiceClass::PrimeFields() {
    // A new line starts with its links to the parent already in the buffer, where edit_line copies
    // them into the row.
    for (const Parent& p : parents_) p.child->set(p.parent->get());
}

// Lets the line go; with another result delete_line leaves it in place.
int InvoiceClass::BeforeDeletingChild() { return classlib::kLevelBenign; }
void InvoiceClass::FetchSecondary() {}

// Keys and double clicks are tested with this as well, so they do nothing while the matching
// button is missing, hidden or disabled.
bool InvoiceClass::usable(int control) const {
    const rt::Control* c = window_ && control ? window_->control(control) : nullptr;
    return !ReadOnly && c && !c->hidden && !c->disabled;
}

int InvoiceClass::TakeEvent(const rt::Event& e) {
    // While a line is edited, run_line's own loop handles the events, and a second edit must not
    // start inside the first.
    if (!window_ || editing_) return classlib::kLevelBenign;
    const struct {
        int control;
        int request;
    } buttons[] = {{InsertControl, 1}, {ChangeControl, 2}, {DeleteControl, 3}};
    if (e.event == rt::event::Accepted) {
        for (const auto& b : buttons) {
            if (!b.control || e.control != b.control) continue;
            if (!usable(b.control)) return classlib::kLevelBenign;   // the window manager drops it
            form_->Update();
            Ask(b.request);
            return classlib::kLevelNotify;
        }
        // A double click on the list counts as the change button.
        if (e.control == list_ && e.keycode == rt::MouseLeft2 && usable(ChangeControl)) {
            Ask(2);
            return classlib::kLevelNotify;
        }
        return classlib::kLevelBenign;
    }
    if (e.event != rt::event::AlertKey || e.control != list_) return classlib::kLevelBenign;
    if (e.keycode == rt::MouseRight) {
        // The click is used up even without a menu, so it goes no further.
        if (!use_popup_) return classlib::kLevelNotify;
        // Items are added at the first click only; adding them at each one would repeat them in
        // the menu.
        if (!popup_items_) {
            popup_items_ = true;
            if (edit_via_popup_)
                for (const auto& b : buttons)
                    if (b.control) popup_.AddItemMimic("", b.control);
        }
        popup_.Ask();
        return classlib::kLevelNotify;
    }
    const struct {
        int key;
        int button;
        int request;
    } keys[] = {{rt::InsertKey, InsertControl, 1}, {rt::DeleteKey, DeleteControl, 3}, {rt::ctrl(rt::EnterKey), ChangeControl, 2}};
    for (const auto& k : keys) {
        if (e.keycode != k.key) continue;
        // An unusable button makes the key do nothing, but the key is still used up.
        if (usable(k.button)) Ask(k.request);
        return classlib::kLevelNotify;
    }
    return classlib::kLevelBenign;
}

// Request 1 inserts, 2 changes and 3 deletes. The result is 1 when the request was carried out and
// 2 when it was refused or given up.
int InvoiceClass::Ask(int request) {
    if (ReadOnly) return 2;
    if (request == 3) return delete_line();
    return edit_line(request);
}

// Takes the line out of Q only; Save later misses its position there and deletes it from the file.
// The row is put into the buffer first, so that BeforeDeletingChild can look at its values.
int InvoiceClass::delete_line() {
    const int at = Current();
    if (at == 0) return 2;
    row_to_buffer(Q[static_cast<std::size_t>(at - 1)]);
    if (BeforeDeletingChild() != classlib::kLevelBenign) return 2;
    Q.erase(Q.begin() + (at - 1));
    Display();
    return 1;
}

// Looks only at columns that can be edited, so the parent's links in a new line do not count as
// content. A text of "0" counts as blank, since an untouched number must not keep the line.
bool InvoiceClass::blank_line(const Row& row) const {
    for (const Edit& e : edits_) {
        const std::size_t k = static_cast<std::size_t>(e.column - 1);
        const int field = k < format_.columns.size() && format_.columns[k].field > 0 ? format_.columns[k].field : e.column;
        if (field <= static_cast<int>(row.fields.size()) && !rt::clip(row.fields[static_cast<std::size_t>(field - 1)].text()).empty() &&
            row.fields[static_cast<std::size_t>(field - 1)].text() != "0")
            return false;
    }
    return true;
}

// The edit controls work on the buffer, and the row in Q takes the values over only when the line
// is completed. A change given up therefore needs no undoing, while an insert, whose row is added
// at the end beforehand, has to be removed again.
int InvoiceClass::edit_line(int request) {
    rt::Window& w = *window_;
    int at = Current();
    if (request == 1) {
        child_->buffer().clear();
        PrimeFields();
        Row row;
        SetQueueRecord(row);
        Q.push_back(std::move(row));
        at = static_cast<int>(Q.size());
    } else {
        if (at == 0) return 2;
        row_to_buffer(Q[static_cast<std::size_t>(at - 1)]);
        // The buffer was just cleared and refilled, so related values have to be fetched again for
        // the edit.
        FetchSecondary();
    }
    SetCurrent(at);
    Display();
    // The nested loop takes the window's events; the one that started the edit is current again
    // for the form afterwards.
    const rt::Event outer = w.current();
    editing_ = true;
    open_edits(at);
    int column = 0;
    focus(column);
    const Outcome outcome = run_line(column);
    close_edits();
    editing_ = false;
    Row& row = Q[static_cast<std::size_t>(at - 1)];
    if (outcome == Outcome::Completed) {
        const std::string position = row.VIEWPOSITION;
        const std::uint8_t mark = row.MARK;
        SetQueueRecord(row);
        row.VIEWPOSITION = position;
        row.MARK = mark;
        // Applies to changes too: a stored line blanked out leaves Q, and Save then deletes it.
        if (!AllowEmpty && blank_line(row)) Q.erase(Q.begin() + (at - 1));
    } else if (request == 1) {
        // Also reached when the window closes during the edit, so no half-entered line stays in Q.
        Q.erase(Q.begin() + (at - 1));
    }
    Display();
    // The nested loop may have ended because the window was closed.
    if (w.is_open()) w.select(list_);
    w.set_current(outer);
    return outcome == Outcome::Completed ? 1 : 2;
}

// Runs the window's events until the line is completed, given up or the window closes. `column` is
// the index in edits_ of the cell with the focus, not a column number of the list.
InvoiceClass::Outcome InvoiceClass::run_line(int& column) {
    rt::Window& w = *window_;
    const int last = static_cast<int>(edits_.size()) - 1;
    // Gives an outcome when the line may be left. An empty result means a cell refused its value,
    // and the loop goes on with the line open.
    auto leave = [&](int action) {
        if (!keeps(action)) return std::optional<Outcome>(Outcome::GivenUp);
        if (complete_line()) return std::optional<Outcome>(Outcome::Completed);
        focus(column);
        return std::optional<Outcome>();
    };
    while (w.accept()) {
        const rt::Event e = w.current();
        if (classlib::hand_back_close(w)) return Outcome::Closed;
        const int at = edit_of(e.control);
        if (at < 0) {
            // A press elsewhere leaves the line; the press then goes on to the form.
            if (e.event != rt::event::Accepted || e.control == 0 || e.control == list_) continue;
            if (auto done = leave(FocusLossAction)) {
                // This loop has used up the press, so it is posted again for the form's own loop.
                // A press that could not close the line is dropped instead.
                w.post(e.event, e.control);
                return *done;
            }
            continue;
        }
        SBRW::EditClass& edit = *edits_[static_cast<std::size_t>(at)].edit;
        if (e.event == rt::event::Selected) {
            column = at;
            continue;
        }
        if (e.event == rt::event::Accepted) {
            // Brings the typed text into the field before TakeAccepted looks at it, also when the
            // event came from the look-up button.
            if (edit.Feq) w.update(edit.Feq);
            if (edit.TakeAccepted(e) != classlib::kLevelBenign) focus(column = at);
            continue;
        }
        std::optional<Outcome> done;
        switch (edit.TakeEvent(e)) {
            case classlib::EditAction::None: break;
            case classlib::EditAction::Backward:
                // In the first cell there is nowhere to go back to, and the line stays open.
                if (at > 0) focus(column = at - 1);
                break;
            case classlib::EditAction::Forward:
                // With three edits, Tab moves on from cells 0 and 1; from cell 2 it leaves the
                // line as TabAction says.
                if (at < last) {
                    focus(column = at + 1);
                    break;
                }
                done = leave(TabAction);
                break;
            case classlib::EditAction::Complete: done = leave(EnterAction); break;
            case classlib::EditAction::Cancel: return Outcome::GivenUp;
            case classlib::EditAction::Next:
            // Both arrows only leave the line; neither opens the one above or below.
            case classlib::EditAction::Previous: done = leave(ArrowAction); break;
        }
        if (done) return *done;
    }
    return Outcome::Closed;
}

// Every cell is taken from the screen and accepted again; one that refuses keeps the line open.
bool InvoiceClass::complete_line() {
    // The keys that end a line may come before the cell's text was accepted, so each cell gets an
    // Accepted event made up here. TakeAccepted can thus run twice for the same value. The first
    // refusal stops the pass, with the cells before it already accepted.
    rt::Window& w = *window_;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        SBRW::EditClass& edit = *edits_[i].edit;
        if (!edit.Feq) continue;
        w.update(edit.Feq);
        if (edit.TakeAccepted({rt::event::Accepted, edit.Feq, 0, 0}) != classlib::kLevelBenign) {
            focus(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

void InvoiceClass::open_edits(int line) {
    rt::Window& w = *window_;
    const rt::Control* list = w.control(list_);
    if (!list) return;
    for (Edit& e : edits_) {
        // An edit whose column is not in the list's format, or whose field was not registered,
        // gets no control; the other methods pass over it while its Feq is 0.
        if (e.column < 1 || e.column > static_cast<int>(format_.columns.size())) continue;
        const rt::ListColumn& col = format_.columns[static_cast<std::size_t>(e.column - 1)];
        const int field = col.field > 0 ? col.field : e.column;
        if (field > static_cast<int>(fields_.size())) continue;
        e.edit->Init(e.column, *fields_[static_cast<std::size_t>(field - 1)]);
        e.edit->CreateControl(w, list->parent, col);
        // Laid over the cell of this line, so Display must have put the row into the list before.
        if (rt::Control* c = w.control(e.edit->Feq)) classlib::place_over_cell(*c, *list, format_, e.column, line);
        e.edit->SetAlerts();
    }
    w.refresh();
}

void InvoiceClass::close_edits() {
    bool any = false;
    for (Edit& e : edits_) {
        // Read before Kill destroys the control; without any open control the window needs no
        // redrawing.
        any = any || e.edit->Feq != 0;
        e.edit->Kill();
    }
    if (any && window_) window_->refresh();
}

void InvoiceClass::focus(int index) {
    // Takes an index in edits_. With no edits at all, or none open at that index, the focus stays
    // where it is.
    if (index < 0 || index >= static_cast<int>(edits_.size())) return;
    if (const int feq = edits_[static_cast<std::size_t>(index)].edit->Feq; feq) window_->select(feq);
}

// Asks Owns instead of comparing Feq, so the look-up button leads to its entry. The -1 tells
// run_line that the event came from outside the line.
int InvoiceClass::edit_of(int control) const {
    for (std::size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i].edit->Owns(control)) return static_cast<int>(i);
    return -1;
}

}  // namespace SINV
