/*
 * Binds the registered handlers to one window's control numbers, runs them on accepted controls,
 * and routes the three record actions into one completion. Theme files fill a shared table through
 * add_handlers; the constructor resolves each label once, so run_handlers compares numbers only.
 * Saving loops through two layers: an action calls save_client, which returns through family_save
 * to the base class's action.
 */
#include "clients/client_form/form.h"

#include <memory>
#include <stdexcept>

#include "clients/client_form/lookups.h"
#include "core/frame/frame.h"
#include "outside/datos/globals.h"

namespace clients::client_form {

namespace {

// The table is a local static, built on the first call, so a file registering handlers while
// globals are still being initialised finds it ready whatever the order of the files.
std::vector<HandlerEntry>& handler_table() {
    static std::vector<HandlerEntry> table;
    return table;
}

}  // namespace

bool add_handlers(std::initializer_list<HandlerEntry> entries) {
    for (const HandlerEntry& e : entries) handler_table().push_back(e);
    return true;
}

const std::vector<HandlerEntry>& registered_handlers() { return handler_table(); }

ClientForm::ClientForm() : FormBase(client_master_detail_desc()) {
    for (const HandlerEntry& e : handler_table()) {
        const int number = control(e.control);
        if (number == 0)
            throw std::invalid_argument("Clientes:Ficha: a handler names the control " + std::string(e.control) +
                                        ", which the window lacks");
        handlers_.push_back({number, e.event, e.handler});
    }
    bind_locals();
}

ClientForm::~ClientForm() = default;

// The window's locals (LOC:…) are the form's own variables.
void ClientForm::bind_locals() {
    bind_local("LOC:EDAD", Edad);
    bind_local("LOC:LOCATOR", Locator);
}

int ClientForm::control(std::string_view label) {
    const rt::Control* c = procedure_window().find(label);
    return c ? c->number : 0;
}

rt::Control* ClientForm::control_of(std::string_view label) { return procedure_window().find(label); }

void ClientForm::show(std::string_view label, bool shown) {
    if (rt::Control* c = control_of(label)) c->hidden = !shown;
}

void ClientForm::enable(std::string_view label, bool enabled) {
    if (rt::Control* c = control_of(label)) c->disabled = !enabled;
}

// Batch mode overrides both view conditions: with Request at ViewRecord and BatchMode set this
// answers false, and Run goes on to the numbered procedure.
bool ClientForm::view_only_request() const {
    return (Request == ViewRecord || ViewFlag != 0) && !BatchMode;
}

int ClientForm::run_handlers(int control, int event) {
    for (const Bound& b : handlers_)
        if (b.control == control && b.event == event)
            if (b.handler(*this) == classlib::kLevelNotify) return classlib::kLevelNotify;
    return classlib::kLevelBenign;
}

int ClientForm::TakeAccepted() {
    const int control = WindowManager::field();
    // The look-up owed by this entry is running now. Dropping the mark first keeps TakeSelected
    // from posting a second Accepted for it when the focus moves on.
    if (control != 0 && control == touched_) touched_ = 0;
    const int rc = FormBase::TakeAccepted();
    if (rc == classlib::kLevelNotify) {
        // A look-up left without a row: its description must not keep the last row it showed.
        fetch_descriptions(*this);
        return rc;
    }
    if (control != 0 && run_handlers(control, rt::event::Accepted) == classlib::kLevelNotify)
        return classlib::kLevelNotify;
    return rc;
}

int ClientForm::InsertAction() { return save_client(*this, InsertRecord); }
int ClientForm::ChangeAction() { return save_client(*this, ChangeRecord); }
int ClientForm::DeleteAction() { return save_client(*this, DeleteRecord); }

// The calls name FormBase because a plain InsertAction() would reach the override above, which
// calls save_client and so comes back here without end.
int ClientForm::family_save(int request) {
    switch (request) {
        case InsertRecord: return FormBase::InsertAction();
        case ChangeRecord: return FormBase::ChangeAction();
        case DeleteRecord: return FormBase::DeleteAction();
        default: return classlib::kLevelBenign;
    }
}

void ClientForm::PrimeFields() { prime_new_client(*this); }

}  // namespace clients::client_form

void Clientes_Ficha() { core::run_window_procedure<clients::client_form::ClientForm>(); }
