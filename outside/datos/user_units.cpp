/*
 * Decides with one counting query whether a user is kept out of a business unit; a failed query is
 * caught and answered as a refusal.
 */
#include "outside/datos/user_units.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

int USUARIOS_VALIDAR_UN(std::string_view unit, std::optional<std::int32_t> user) {
    const std::int32_t who = user.value_or(datos::current_user());
    if (who == datos::kUnrestrictedUser) return 0;
    try {
        // One statement per call: pickers ask once for every row they show.
        db::Row row = db::thread_connection().first_row(
            "SELECT COUNT(*), SUM(CASE WHEN ID_UNID_NEGOCIO = ? THEN 1 ELSE 0 END) FROM Seg_Usuarios_UN "
            "WHERE ID_USUARIO = ?",
            {std::string(rt::clip(unit)), static_cast<std::int64_t>(who)});
        rt::clear_error();
        // SUM over no rows is NULL, so the count is tested first: 0 rows allow the unit, while 3
        // rows without a match give 1.
        if (row.empty() || row[0].integer() == 0) return 0;
        return row[1].integer() > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "USUARIOS:VALIDAR:UN");
        return 1;
    }
}
