// Stand-in until the full save is built: the checks, then the client row alone through the
// family's save.
#include "clients/client_form/form.h"
#include "clients/client_form/checks.h"
#include "outside/runtime/date_time.h"

namespace clients::client_form {

// A new client is active and takes messages from its registration on.
void prime_new_client(ClientForm&) {
    CLI.FECHA_ALTA_D = rt::today();
    CLI.FECHA_ALTA_T = rt::clock();
    CLI.ACTIVO = 1;
    CLI.FLAG_COMUNIC_SMS = 1;
    CLI.FLAG_COMUNIC_EMAIL = 1;
}

int save_client(ClientForm& f, int request) {
    if (request != DeleteRecord &&
        run_checks({.request = request, .age = f.Edad}, &f.procedure_window()).level != classlib::kLevelBenign)
        return classlib::kLevelNotify;
    const int rc = f.family_save(request);
    after_save(f, request);
    return rc;
}

void after_save(ClientForm&, int) {}

}  // namespace clients::client_form
