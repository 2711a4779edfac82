#pragma once
// The ODBC backend. Private to outside/db.
#include <memory>

#include "outside/db/connection.h"

namespace db::detail {

// One connection through SQLDriverConnect(settings.odbc_connection), speaking settings.odbc_dialect.
std::unique_ptr<Connection> open_odbc(const Settings& settings);

}  // namespace db::detail
