#include "outside/classlib/window_manager.h"

#include <algorithm>

#include "outside/classlib/translator_class.h"
#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/table.h"
#include "outside/runtime/events.h"
#include "outside/runtime/text.h"

namespace classlib {
namespace {

namespace ctl = rt::control_type;

// Controls whose value the completion takes from the screen again.
bool holds_input(int type) {
    switch (type) {
        case ctl::Entry: case ctl::Spin: case ctl::Text: case ctl::Combo: case ctl::DropList:
        case ctl::DropCombo: case ctl::Check: case ctl::Option: case ctl::Radio:
            return true;
        default:
            return false;
    }
}

// Controls whose required mark asks for a value.
bool takes_text(int type) { return holds_input(type) && type != ctl::Check && type != ctl::Option && type != ctl::Radio; }

// Hidden or disabled itself or through a containing control.
bool out_of_reach(rt::Window& w, const rt::Control& c) {
    for (const rt::Control* p = &c; p; p = p->parent ? w.control(p->parent) : nullptr)
        if (p->hidden || p->disabled) return true;
    return false;
}

bool blank(const rt::Control& c) { return c.use ? !c.use->get().truth() : rt::clip(c.screen).empty(); }

}  // namespace

const rt::Event& WindowManager::event() const {
    static const rt::Event none;
    return window_ ? window_->current() : none;
}

// ---- Running the window ----

int WindowManager::Run() {
    if (Init() == kLevelBenign) Ask();
    // A batch form cancelled after saving some records has still done work.
    if (batch_saved_) Response = RequestCompleted;
    // Kill answers at once for a window whose own Init never ran, so nothing unopened is closed.
    Kill();
    return Response == 0 ? RequestCancelled : Response;
}

int WindowManager::Run(int, int) { return RequestCancelled; }

int WindowManager::Init() {
    Response = RequestCancelled;
    ForcedReset = false;
    accepting_all_ = false;
    reset_deferred_ = false;
    batch_saved_ = false;
    initialised_ = true;
    return kLevelBenign;
}

int WindowManager::Kill() {
    if (!initialised_) return kLevelNotify;
    initialised_ = false;
    if (Response != RequestCompleted) restore_record();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->Kill();
    return kLevelBenign;
}

void WindowManager::Open(rt::Window& window, rt::Window* owner) {
    window_ = &window;
    owner_ = owner;
    Open();
}

void WindowManager::Open() {
    if (!window_) return;
    // Translated before it shows, so the display never sees the texts of the resource.
    if (translator_) translator_->TranslateWindow(*window_);
    window_->open();
    opened_values_.clear();
    for (int n = window_->first_control(); n && n <= window_->last_control(); ++n)
        if (const rt::Control* c = window_->control(n); c && c->use) opened_values_[n] = c->use->get();
    SetAlerts();
}

void WindowManager::Ask() {
    if (!initialised_ || !window_) return;
    while (window_->accept())
        if (TakeEvent() == kLevelFatal) break;
}

void WindowManager::SetAlerts() {
    if (window_ && HistoryKey) window_->alert(HistoryKey);
    for (WindowComponent* c : components_) c->SetAlerts();
}

void WindowManager::Reset(bool force) {
    ForcedReset = ForcedReset || force;
    if (accepting_all_) {
        reset_deferred_ = true;
        return;
    }
    const bool forced = ForcedReset;
    ForcedReset = false;
    for (WindowComponent* c : components_) c->Reset(forced);
    if (window_) window_->display();
    for (WindowComponent* c : components_) c->UpdateWindow();
}

void WindowManager::Update() {
    if (window_) window_->update();
    for (WindowComponent* c : components_) c->Update();
}

void WindowManager::RestoreField(int control) {
    auto it = opened_values_.find(control);
    const rt::Control* c = window_ ? window_->control(control) : nullptr;
    if (it == opened_values_.end() || !c || !c->use) return;
    c->use->set(it->second);
    window_->display(control);
}

void WindowManager::SetResponse(int response) {
    Response = response;
    if (window_) window_->close();
}

// ---- Components and registrations ----

void WindowManager::AddItem(WindowComponent& component) {
    if (std::find(components_.begin(), components_.end(), &component) == components_.end())
        components_.push_back(&component);
}

void WindowManager::AddItem(TranslatorClass& translator) { translator_ = &translator; }

void WindowManager::AddItem(int control, int response) {
    buttons_.push_back({control, response});
    if (CancelControl == 0) CancelControl = control;
}

void WindowManager::AddUpdateFile(datos::FileManager& file) { update_file_ = &file; }

void WindowManager::AddHistoryFile(datos::Record& history, datos::Record& record) {
    history_ = &history;
    history_record_ = &record;
}

void WindowManager::AddHistoryField(int control, int field_number) { history_fields_.push_back({control, field_number}); }

// ---- Dispatch ----

int WindowManager::TakeEvent() {
    const rt::Event e = event();
    for (WindowComponent* c : components_) {
        const int rc = c->TakeEvent(e);
        if (rc == kLevelNotify || rc == kLevelFatal) return rc;
    }
    int rc = kLevelBenign;
    // Alerted keys belong to the whole window first, then to the field that has the focus.
    if (e.control == 0 || e.event == rt::event::AlertKey) rc = TakeWindowEvent();
    if (rc == kLevelBenign && e.control != 0) rc = TakeFieldEvent();
    if (rc != kLevelBenign) return rc;
    if (std::any_of(components_.begin(), components_.end(), [](WindowComponent* c) { return c->ResetRequired(); }))
        Reset(false);
    return kLevelBenign;
}

int WindowManager::TakeFieldEvent() {
    const rt::Event& e = event();
    switch (e.event) {
        case rt::event::Accepted: {
            const rt::Control* c = window_ ? window_->control(e.control) : nullptr;
            if (c && c->disabled) return TakeDisableButton();
            return TakeAccepted();
        }
        case rt::event::Selected: return TakeSelected();
        case rt::event::NewSelection: return TakeNewSelection();
        case rt::event::Rejected: return TakeRejected();
        case rt::event::AlertKey:
            if (HistoryKey && e.keycode == HistoryKey) return take_history(e.control);
            return kLevelBenign;
        default: return kLevelBenign;
    }
}

int WindowManager::TakeWindowEvent() {
    switch (event().event) {
        case rt::event::CloseWindow:
        case rt::event::CloseDown: {
            const int rc = TakeCloseEvent();
            if (!window_) return rc;
            if (rc == kLevelNotify) {
                window_->cancel_close();
                OnCloseEventCancelled();
            } else {
                // What Run will answer, for a display that reports the closing window.
                window_->response = batch_saved_ ? RequestCompleted : Response;
            }
            return rc;
        }
        case rt::event::Completed: return TakeCompleted();
        case rt::event::OpenWindow:
            Reset(true);
            if (window_ && FirstField) window_->select(FirstField);
            return kLevelBenign;
        case rt::event::Notify: return TakeNotify();
        default: return kLevelBenign;
    }
}

int WindowManager::TakeAccepted() {
    const int control = field();
    if (control == 0) return kLevelBenign;
    if (control == OkControl) return take_ok();
    for (const ResponseButton& b : buttons_) {
        if (b.control == control) {
            SetResponse(b.response);
            return kLevelBenign;
        }
    }
    if (control == CancelControl) SetResponse(RequestCancelled);
    return kLevelBenign;
}

// A disabled control takes no input: an event posted to it is dropped.
int WindowManager::TakeDisableButton() { return kLevelNotify; }

int WindowManager::TakeRejected() {
    if (window_ && field()) window_->select(field());
    return kLevelBenign;
}

int WindowManager::TakeCloseEvent() { return kLevelBenign; }

int WindowManager::take_ok() {
    if (!window_) return kLevelBenign;
    if (AcceptAll && !accept_all_controls()) return kLevelBenign;
    window_->post(rt::event::Completed);
    return kLevelBenign;
}

// Each control in window order takes its value from the screen and is accepted again, as if the
// user had confirmed it. A blank required entry, a handler that stops the event or one that moves
// the focus ends the pass there; false then.
bool WindowManager::accept_all_controls() {
    rt::Window& w = *window_;
    const rt::Event pressed = w.current();
    accepting_all_ = true;
    bool done = true;
    for (int n = w.first_control(); n && n <= w.last_control() && done; ++n) {
        const rt::Control* c = w.control(n);
        if (!c || !holds_input(c->type) || out_of_reach(w, *c)) continue;
        w.update(n);
        if (c->required && takes_text(c->type) && blank(*c)) {
            w.select(n);
            done = false;
            break;
        }
        const int focus = w.focus();
        w.set_current({rt::event::Accepted, n, 0, 0});
        if (TakeEvent() != kLevelBenign || w.focus() != focus || w.closing()) done = false;
    }
    w.set_current(pressed);
    accepting_all_ = false;
    if (reset_deferred_) {
        reset_deferred_ = false;
        Reset(false);
    }
    return done;
}

int WindowManager::take_history(int control) {
    if (!history_ || !history_record_ || !window_) return kLevelBenign;
    for (const HistoryField& h : history_fields_) {
        if (h.control != control) continue;
        const int i = h.field_number - 1;
        const int count = static_cast<int>(history_record_->fields().size());
        if (i < 0 || i >= count || i >= static_cast<int>(history_->fields().size())) return kLevelBenign;
        history_record_->field(i).set(history_->field(i).get());
        window_->display(control);
        return kLevelNotify;
    }
    return kLevelBenign;
}

// ---- The record-form protocol ----

datos::FileManager* WindowManager::update_file() const {
    if (update_file_) return update_file_;
    return Primary ? &Primary->file() : nullptr;
}

int WindowManager::PrimeUpdate() {
    datos::FileManager* file = update_file();
    if (!file) return kLevelBenign;
    keep_record();
    switch (Request) {
        case InsertRecord:
            file->ClearBuffer();
            PrimeFields();
            return kLevelBenign;
        case DeleteRecord:
            // A delete needs no window: the outcome is in Response.
            DeleteAction();
            return kLevelNotify;
        default:
            return kLevelBenign;
    }
}

int WindowManager::TakeCompleted() {
    if (!update_file()) {
        SetResponse(RequestCompleted);
        return kLevelBenign;
    }
    switch (Request) {
        case InsertRecord: return InsertAction();
        case ChangeRecord: return ChangeAction();
        case DeleteRecord: return DeleteAction();
        case ViewRecord: return kLevelBenign;
        default:
            SetResponse(RequestCompleted);
            return kLevelBenign;
    }
}

// A refused write was reported by the file's error handling; the form stays open.
int WindowManager::InsertAction() {
    datos::FileManager* file = update_file();
    if (!file || file->Insert() != kLevelBenign) return kLevelNotify;
    return SaveOnInsertAction();
}

int WindowManager::ChangeAction() {
    datos::FileManager* file = update_file();
    if (!file || file->Update() != kLevelBenign) return kLevelNotify;
    return SaveOnChangeAction();
}

int WindowManager::DeleteAction() {
    datos::FileManager* file = update_file();
    if (!file || file->Delete() != kLevelBenign) return kLevelNotify;
    Response = RequestCompleted;
    if (window_ && window_->is_open()) window_->close();
    return kLevelBenign;
}

int WindowManager::SaveOnInsertAction() {
    keep_history();
    if (!BatchMode) {
        SetResponse(RequestCompleted);
        return kLevelBenign;
    }
    // Batch: the record is saved and the form starts on the next one.
    batch_saved_ = true;
    if (datos::FileManager* file = update_file()) file->ClearBuffer();
    PrimeFields();
    keep_record();
    Reset(true);
    if (window_ && FirstField) window_->select(FirstField);
    return kLevelBenign;
}

int WindowManager::SaveOnChangeAction() {
    keep_history();
    SetResponse(RequestCompleted);
    return kLevelBenign;
}

void WindowManager::keep_record() {
    kept_record_.clear();
    datos::FileManager* file = update_file();
    if (!file) return;
    const datos::Record& r = file->buffer();
    for (int i : file->table().stored_fields()) kept_record_.push_back(r.field(i).get());
}

// A cancelled add or change leaves the caller's record as it was handed over.
void WindowManager::restore_record() {
    datos::FileManager* file = update_file();
    if (!file || kept_record_.empty() || (Request != InsertRecord && Request != ChangeRecord)) return;
    const datos::Record& r = file->buffer();
    const std::vector<int>& stored = file->table().stored_fields();
    for (std::size_t i = 0; i < stored.size() && i < kept_record_.size(); ++i) r.field(stored[i]).set(kept_record_[i]);
}

void WindowManager::keep_history() {
    if (history_ && history_record_) history_->copy_from(*history_record_);
}

}  // namespace classlib
