#pragma once
// The embedded SQLite backend. Private to outside/db.
#include <memory>

#include "outside/db/connection.h"

namespace db::detail {

// One connection to settings.sqlite_path (WAL, busy time-out, our functions and collation).
std::unique_ptr<Connection> open_sqlite(const Settings& settings);
// Runs the settings' on_create on a connection open_sqlite gave when its database has no schema
// yet, or on_upgrade when its stamp is older than theirs: once across threads and programs.
void prepare_sqlite_schema(Connection& connection, const Settings& settings);

}  // namespace db::detail
