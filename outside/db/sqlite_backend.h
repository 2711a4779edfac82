#pragma once
// The embedded SQLite backend. Private to outside/db.
#include <functional>
#include <memory>

#include "outside/db/connection.h"

namespace db::detail {

// One connection to settings.sqlite_path (WAL, busy time-out, our functions and collation).
std::unique_ptr<Connection> open_sqlite(const Settings& settings);
// Runs on_create on a connection open_sqlite gave when its database has no schema yet, once
// across threads and programs.
void create_if_empty(Connection& connection, const std::function<void(Connection&)>& on_create);

}  // namespace db::detail
