#include "outside/datos/place_services.h"

#include <exception>

#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace datos {

// Stored periods carry a time of day: a booking meets the period when it starts before the
// midnight after its last day and ends on or after its first.
std::string_view place_state_sql() {
    return "CASE WHEN EXISTS (SELECT 1 FROM Cbtes_Items I INNER JOIN Cbtes C ON C.ID_TRANS = I.ID_TRANS "
           "WHERE I.ID_PRODUCTO = P.ID_PRODUCTO AND ISNULL(C.ID_ESTADO_CBTE, 0) <> 3 AND I.FECHA_QA < ? "
           "AND ISNULL(I.FECHA_VENC, I.FECHA_QA) >= ?) THEN 'O' ELSE 'L' END";
}

db::Params place_state_params(rt::Date from, rt::Date to) { return {db::DateParam{to + 1}, db::DateParam{from}}; }

}  // namespace datos

std::string LOCALIDAD_ESTADO(std::string_view place, rt::Date from, rt::Date to, std::uint8_t, std::int32_t) {
    db::Params params = datos::place_state_params(from, to);
    params.emplace_back(std::string(rt::clip(place)));
    try {
        const db::Row row = db::thread_connection().first_row(
            "SELECT " + std::string(datos::place_state_sql()) + " FROM Productos P WHERE P.ID_PRODUCTO = ? AND P.TIPO = 'L'",
            params);
        return row.empty() ? std::string() : std::string(rt::clip(row[0].text()));
    } catch (const std::exception& e) {
        datos::set_db_error(e, "LOCALIDAD:ESTADO");
        return {};
    }
}
