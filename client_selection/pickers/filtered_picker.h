#pragma once
// The client picker under a caller's own condition: active clients of the working business units,
// six search tabs, the chosen client in the CLI: buffer.
#include <string_view>

#include "reference/families/select_browse.h"

namespace client_selection {

// The list's SQL filter for the caller's condition (SQL over the list's statement, the clients
// table under the name A): the caller's condition in parentheses joined to the business-unit
// restriction. One that begins with "+" keeps the list's own conditions; any other replaces them.
reference::SqlCondition filtered_picker_condition(std::string_view caller);

}  // namespace client_selection

// Called with GlobalRequest 4; GlobalResponse 1 with the chosen client in CLI:, 2 when cancelled.
void Clientes_ElegirConFiltro(std::string_view condition);
