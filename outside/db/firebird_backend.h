#pragma once
// The Firebird backend, on the server's own client library. Private to outside/db.
#include <memory>

#include "outside/db/connection.h"

namespace db::detail {

// One attachment to settings.firebird_database as settings.firebird_user.
std::unique_ptr<Connection> open_firebird(const Settings& settings);
// Runs the settings' on_create on a connection open_firebird gave when its database has no tables
// yet, or on_upgrade when its stamp is older than theirs: once across workstations.
void prepare_firebird_schema(Connection& connection, const Settings& settings);

}  // namespace db::detail
