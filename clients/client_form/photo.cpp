// Stand-in until the photo routines are built: the form opens without its photo.
#include "clients/client_form/form.h"

namespace clients::client_form {

int LeerFoto(ClientForm&) { return 0; }

}  // namespace clients::client_form
