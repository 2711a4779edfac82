// The client form's completion on the family's save: the checks in their order, the row made
// ready, the client's number and the writes beside the row inside the transaction, the lines
// saved by the family, and the follow-ups once it has committed.
#include "clients/client_form/checks.h"
#include "clients/client_form/form.h"
#include "clients/client_form/save.h"
#include "outside/runtime/date_time.h"

namespace clients::client_form {

namespace {

SaveInput input_of(ClientForm& f, int request) { return {request, &f.Snapshot}; }

}  // namespace

// A new client is active and takes messages from its registration on.
void prime_new_client(ClientForm&) {
    CLI.FECHA_ALTA_D = rt::today();
    CLI.FECHA_ALTA_T = rt::clock();
    CLI.ACTIVO = 1;
    CLI.FLAG_COMUNIC_SMS = 1;
    CLI.FLAG_COMUNIC_EMAIL = 1;
}

int save_client(ClientForm& f, int request) { return f.family_save(request); }

void after_save(ClientForm& f, int request) { after_commit(input_of(f, request)); }

int ClientForm::SaveChecks() { return run_checks({.request = Request, .age = Edad}, &procedure_window()).level; }

void ClientForm::LastAdjustments() { prepare_row(input_of(*this, Request)); }

int ClientForm::BeforeWrite(int request) { return take_client_number(input_of(*this, request)) ? 0 : 1; }

int ClientForm::SaveMore(int request) {
    if (request != DeleteRecord)
        if (const int rc = write_after_row(input_of(*this, request)); rc != 0) return rc;
    return FormBase::SaveMore(request);
}

void ClientForm::AfterCommit(int request) { after_save(*this, request); }

}  // namespace clients::client_form
