#pragma once
// The bare client API of the Firebird server, for the benchmarks that run it beside the library.
#include <ibase.h>

#include "outside/db/connection.h"

namespace testing_firebird {

// An attachment to the settings' database with their login, in UTF8; throws std::runtime_error
// with the server's texts.
isc_db_handle attach(const db::Settings& settings);

}  // namespace testing_firebird
