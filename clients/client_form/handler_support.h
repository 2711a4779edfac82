#pragma once
// What the handler files of the client form share: committing the screen, showing the record
// again, the pickers opened outside the numbered ones, and the focus kept on a field.
#include <string_view>

#include "clients/client_form/form.h"

namespace clients::client_form {

// The screen into the record buffers (every button handler starts with it).
void commit(ClientForm& f);
// The record onto the screen again (one control when named).
void redisplay(ClientForm& f, std::string_view label = {});
// A picker opened for selection; true when the user picked a row. A view-only form opens none.
bool picked(ClientForm& f, void (*picker)());
bool picked(ClientForm& f, void (*picker)(std::int32_t), std::int32_t argument);
// The numbered picker of ThisWindow.Run; true when the user picked a row.
bool picked(ClientForm& f, int number);
// The focus back on the field, ending the event there (the notify level).
int stay_on(ClientForm& f, std::string_view label);

}  // namespace clients::client_form
