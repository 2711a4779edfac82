// Stand-in until the child lists are built: no lists, nothing to load or save.
#include "clients/client_form/form.h"

namespace clients::client_form {

int bind_child_lists(ClientForm&) { return 0; }
int load_child_lists(ClientForm&) { return 0; }
bool child_lists_changed(ClientForm&) { return false; }
void kill_child_lists(ClientForm&) {}
void init_browses(ClientForm&) {}

}  // namespace clients::client_form
