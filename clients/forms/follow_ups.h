#pragma once
// What the client forms do after a client's save has committed.
#include <cstdint>

namespace clients {

// Ends the active contracts of a client that carries a deactivation date: each gets the client's
// date as its end and leaving date, the client's state reason, and Activo 0. Only that client's
// contracts change. 0 when the statement ran; else the data library's error code.
int end_active_contracts(std::int32_t client);

}  // namespace clients
