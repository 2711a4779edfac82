// Stand-in until the ordered checks are built: every client passes.
#include "clients/client_form/form.h"

namespace clients::client_form {

int check_client(ClientForm&, int) { return 0; }

}  // namespace clients::client_form
