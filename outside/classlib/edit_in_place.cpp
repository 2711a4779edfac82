/*
 * Runs a nested event loop over one browse row at a time, with a control laid over each edited
 * cell and bound to the buffer field its column shows. Run opens the controls, edit_row turns
 * events into moves, saves or cancels, and the controls are destroyed before the list is touched
 * again. The edit classes only translate keys into actions; the manager decides what those do. The
 * row must already be in the buffers when a change starts, and the browse supplies the row
 * operations and the final refresh.
 */
#include "outside/classlib/edit_in_place.h"

#include <algorithm>

#include "outside/classlib/browse.h"
#include "outside/datos/field_use.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/globals.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/table.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"

namespace classlib {
namespace {

constexpr const char* kSaveQuestion = "¿Graba los cambios del registro?";
constexpr const char* kSaveCaption = "Edición";

}  // namespace

// ---- The edit class ----

EditClass::~EditClass() { Kill(); }

void EditClass::Init(int column, datos::Field& field) {
    Column = column;
    Field = &field;
    // The control keeps a plain pointer to this object, so it has to live as long as the control
    // does; calling Init again while one is open would leave that pointer dangling.
    use_ = std::make_unique<datos::FieldUse>(field);
}

void EditClass::CreateControl(rt::Window& window, int parent, const rt::ListColumn& column) {
    create_control(window, parent, rt::ctl::Entry, column);
}

// Needs Init first, for use_ and the column number in the name: column 3 gives ?EIP:3. Feq is
// overwritten, so an earlier control has to be killed before this is called.
rt::Control& EditClass::create_control(rt::Window& window, int parent, int type, const rt::ListColumn& column) {
    window_ = &window;
    Feq = window.create(type, parent, "?EIP:" + std::to_string(Column));
    rt::Control* c = window.control(Feq);
    c->use = use_.get();
    if (type == rt::ctl::Entry) c->picture = column.picture;
    else c->text = column.header;
    c->read_only = ReadOnly;
    window.display(Feq);
    return *c;
}

void EditClass::SetAlerts() {
    rt::Control* c = window_ && Feq ? window_->control(Feq) : nullptr;
    // Alerted keys arrive as AlertKey events, the only kind TakeEvent looks at; the keys here and
    // the cases there have to match.
    if (c) c->alerts.insert({rt::TabKey, rt::ShiftTab, rt::EnterKey, rt::EscKey, rt::UpKey, rt::DownKey});
}

EditAction EditClass::TakeEvent(const rt::Event& event) {
    if (event.event != rt::event::AlertKey) return EditAction::None;
    switch (event.keycode) {
        case rt::TabKey: return EditAction::Forward;
        case rt::ShiftTab: return EditAction::Backward;
        case rt::EnterKey: return EditAction::Complete;
        case rt::EscKey: return EditAction::Cancel;
        case rt::DownKey: return EditAction::Next;
        case rt::UpKey: return EditAction::Previous;
        default: return EditAction::None;
    }
}

void EditClass::Kill() {
    if (window_ && Feq) window_->destroy(Feq);
    // Zeroing the number makes a second Kill harmless and marks the edit as having no control,
    // which focus, save and index_of rely on.
    Feq = 0;
}

bool hand_back_close(rt::Window& window) {
    if (window.current().event != rt::event::CloseWindow) return false;
    // The event in progress is cancelled and a fresh one queued, so the close isn't finished
    // inside the nested loop and the outer loop meets it anew.
    window.cancel_close();
    window.post(rt::event::CloseWindow);
    return true;
}

void place_over_cell(rt::Control& edit, const rt::Control& list, const rt::ListFormat& format, int column, int line) {
    const int row_height = list.row_height > 0 ? list.row_height : 10;
    int x = list.x;
    for (int k = 1; k < column && k <= static_cast<int>(format.columns.size()); ++k)
        x += format.columns[static_cast<std::size_t>(k - 1)].width;
    edit.x = x;
    edit.y = list.y + line * row_height;   // below the header line
    edit.width = column >= 1 && column <= static_cast<int>(format.columns.size())
                     ? format.columns[static_cast<std::size_t>(column - 1)].width
                     : 0;
    edit.height = row_height;
}

// ---- The manager ----

// Edits given by the procedure may be gone by now: the browse's Kill closed the controls.
EditInPlaceManager::~EditInPlaceManager() = default;

void EditInPlaceManager::AddControl(EditClass* edit, int column) {
    Entry e{edit, column, nullptr};
    if (!edit) {
        e.own = std::make_unique<EditClass>();
        // The raw pointer stays valid when the entry is moved by the sort, because the object it
        // owns lives on the heap.
        e.edit = e.own.get();
    }
    entries_.push_back(std::move(e));
    // Tab order follows the index in entries_, so sorting by column makes it run left to right,
    // whatever order the edits were added in.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.column < b.column; });
}

void EditInPlaceManager::Kill() { close_controls(); }

int EditInPlaceManager::Run(int request) {
    rt::Window* w = browse_.window();
    if (!w) return RequestCancelled;
    // Masking leaves only the bits that say how: Default gives 0, which differs from Never, so the
    // delete asks first. Only Never on its own skips the question.
    if (request == DeleteRecord) return browse_.delete_highlighted((DeleteAction & eip::Save) != eip::Never);
    if (entries_.empty()) return RequestCancelled;
    // The nested loop takes the window's events; the one that started the edit is current again
    // for the window manager afterwards.
    const rt::Event outer = w->current();
    // Becomes RequestCompleted with the first row saved and isn't set back, so cancelling a later
    // row still reports that something was written.
    int response = RequestCancelled;
    int column = 0;
    active_ = true;
    for (;;) {
        if (request == InsertRecord) browse_.insert_blank_row();
        open_controls(request, browse_.CurrentChoice);
        focus(column);
        int move = 0;
        const Outcome outcome = edit_row(request, column, move);
        // The controls go before undo_row or a reset, which may change the lines they were placed
        // over.
        close_controls();
        if (outcome == Outcome::Saved) response = RequestCompleted;
        else browse_.undo_row(request);
        if (outcome == Outcome::Closed || move == 0 || !(ArrowAction & eip::Remain)) break;
        // Editing goes on in the row next to the one just left, as it now stands in the list.
        if (outcome == Outcome::Saved) browse_.ResetFromFile();
        const std::vector<rt::Value> left = browse_.highlighted_position();
        browse_.ScrollOne(move > 0 ? rt::event::ScrollDown : rt::event::ScrollUp);
        // At the end of the list the scroll leaves the same row highlighted; without this test the
        // loop would open that row again.
        if (browse_.highlighted_position() == left || !browse_.fetch_full_record()) break;
        request = ChangeRecord;
        if (!(ArrowAction & eip::RetainColumn)) column = 0;
    }
    active_ = false;
    w->select(browse_.ListControl);
    w->set_current(outer);
    return response;
}

EditInPlaceManager::Outcome EditInPlaceManager::edit_row(int request, int& column, int& move) {
    rt::Window& w = *browse_.window();
    while (w.accept()) {
        const rt::Event e = w.current();
        if (hand_back_close(w)) return Outcome::Closed;
        const int at = index_of(e.control);
        if (at < 0) {
            // Another control pressed: the row is saved first, then the press goes on.
            if (e.event != rt::event::Accepted || e.control == 0) continue;
            if (!save(request)) {
                focus(column);
                continue;
            }
            w.post(e.event, e.control);
            return Outcome::Saved;
        }
        if (e.event == rt::event::Selected) {
            // Keeps the column in step when the user clicks into another edit, so a later Tab or a
            // failed save starts from there.
            column = at;
            continue;
        }
        const EditAction action = entries_[static_cast<std::size_t>(at)].edit->TakeEvent(e);
        switch (action) {
            case EditAction::None:
                break;
            case EditAction::Backward:
                if (at > 0) focus(column = at - 1);
                break;
            case EditAction::Forward:
                if (at + 1 < static_cast<int>(entries_.size())) {
                    focus(column = at + 1);
                    break;
                }
                // Tab on the last column ends the row: TabAction either gives it up or falls into
                // the same save as Enter.
                if (!keep_row(TabAction)) return Outcome::Cancelled;
                [[fallthrough]];
            case EditAction::Complete:
                if (save(request)) return Outcome::Saved;
                focus(column);
                break;
            case EditAction::Cancel:
                return Outcome::Cancelled;
            case EditAction::Next:
            case EditAction::Previous: {
                const int how = ArrowAction & eip::Save;
                if (how == eip::Prompted) {
                    const int answer = rt::message(kSaveQuestion, kSaveCaption, rt::Icon::Question,
                                                   rt::kButtonYes | rt::kButtonNo | rt::kButtonCancel, rt::kButtonYes);
                    if (answer == rt::kButtonCancel) break;
                    // Set only once the user hasn't chosen Cancel, since Run takes a nonzero move
                    // as leave to go to the next row. Answering No gives up this row but still
                    // moves on.
                    move = action == EditAction::Next ? 1 : -1;
                    if (answer == rt::kButtonNo) return Outcome::Cancelled;
                } else {
                    move = action == EditAction::Next ? 1 : -1;
                    if (!keep_row(how)) return Outcome::Cancelled;
                }
                if (save(request)) return Outcome::Saved;
                // The save failed, so the row stays open and the move is forgotten; otherwise a
                // later Enter would also jump to another row.
                move = 0;
                focus(column);
                break;
            }
        }
    }
    return Outcome::Closed;
}

bool EditInPlaceManager::keep_row(int how) { return (how & eip::Save) != eip::Never; }

bool EditInPlaceManager::save(int request) {
    rt::Window& w = *browse_.window();
    // Takes in what is still on screen. This has to precede restoring the key, which would
    // otherwise be overwritten by the edits; an insert skips the restore and keeps its typed key.
    for (const Entry& e : entries_)
        if (e.edit->Feq) w.update(e.edit->Feq);
    // A change finds its row by the primary key it was read with.
    if (request == ChangeRecord) browse_.restore_primary_key();
    datos::FileManager& file = browse_.PrimaryOf().file();
    const int rc = request == InsertRecord ? file.Insert() : file.Update();
    if (rc == kLevelBenign) return true;
    browse_.NotifyUpdateError();
    return false;
}

void EditInPlaceManager::open_controls(int request, int line) {
    rt::Window& w = *browse_.window();
    const rt::Control* list = w.control(browse_.ListControl);
    if (!list) return;
    const rt::ListFormat& format = browse_.Format();
    for (Entry& e : entries_) {
        // Entries for columns the list doesn't have, or that show no field, get no control. They
        // keep their place in entries_ with a Feq of 0.
        if (e.column < 1 || e.column > static_cast<int>(format.columns.size())) continue;
        if (!e.edit->Field) {
            datos::Field* field = const_cast<datos::Field*>(browse_.ColumnField(e.column));
            if (!field) continue;
            e.edit->Init(e.column, *field);
        }
        const rt::ListColumn& col = format.columns[static_cast<std::size_t>(e.column - 1)];
        e.edit->CreateControl(w, list->parent, col);
        rt::Control* c = w.control(e.edit->Feq);
        place_over_cell(*c, *list, format, e.column, line);
        // An insert may still type its key; a change may not, because its key is what finds the
        // row to write.
        if (request == ChangeRecord && browse_.is_primary_key(*e.edit->Field)) c->read_only = true;
        e.edit->SetAlerts();
    }
    w.refresh();
}

void EditInPlaceManager::close_controls() {
    for (Entry& e : entries_) e.edit->Kill();
    if (rt::Window* w = browse_.window()) w->refresh();
}

void EditInPlaceManager::focus(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    rt::Window* w = browse_.window();
    // An entry without a control is passed over and the focus stays where it was.
    if (const int feq = entries_[static_cast<std::size_t>(index)].edit->Feq; w && feq) w->select(feq);
}

int EditInPlaceManager::index_of(int control) const {
    // Entries without a control also have a Feq of 0, so an event with no control would otherwise
    // be matched to one of them.
    if (control == 0) return -1;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].edit->Feq == control) return static_cast<int>(i);
    return -1;
}

}  // namespace classlib
