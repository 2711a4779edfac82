#pragma once
// The Firebird backend, on the server's own client library. Private to outside/db.
#include <functional>
#include <memory>

#include "outside/db/connection.h"

namespace db::detail {

// One attachment to settings.firebird_database as settings.firebird_user.
std::unique_ptr<Connection> open_firebird(const Settings& settings);
// Runs on_create on a connection open_firebird gave when its database has no tables yet.
void create_firebird_if_empty(Connection& connection, const std::function<void(Connection&)>& on_create);

}  // namespace db::detail
