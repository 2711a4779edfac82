// Stand-in of the installation's category-change function: the previous code a client gets when
// its category changes. The real one is chosen by each installation; this one numbers the client
// within its new category ("03-000040").
#include <sqlite3.h>

#include <cstdio>

#include "outside/db/server/routines.h"

namespace {

void sf_cli_tipo_camb(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char code[32];
    std::snprintf(code, sizeof code, "%02lld-%06lld", static_cast<long long>(sqlite3_value_int64(argv[0])),
                  static_cast<long long>(sqlite3_value_int64(argv[1])));
    sqlite3_result_text(ctx, code, -1, SQLITE_TRANSIENT);
}

[[maybe_unused]] const bool registered = db::server::add_function({"SF_Cli_Tipo_Camb", 2, &sf_cli_tipo_camb});

}  // namespace
