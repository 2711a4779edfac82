/*
 * Searches run one statement on the calling thread's connection, whose sixth column is each
 * place's state; rows with a code are counted, and those in state L are also copied out. The check
 * of a single place asks LOCALIDAD_ESTADO anew, so it can differ from an earlier search.
 */
#include "contracts/availability.h"

#include <exception>

#include "core/services/trace.h"
#include "outside/datos/place_services.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace contracts {
namespace {

// Each column cut to the queue field it fills.
std::string cut(const db::Cell& cell, std::size_t size) { return std::string(rt::first_chars(rt::clip(cell.text()), size)); }

}  // namespace

PlaceSearch search_places(std::int32_t sector, rt::Date from, rt::Date to) {
    PlaceSearch out;
    const std::string sql = "SELECT P.Id_Producto,P.Descripcion_Resumida,P.Calle,P.Fila,P.Columna, " +
                            std::string(datos::place_state_sql()) +
                            "  FROM Productos P  WHERE P.Calle = ? AND P.Activo = 1 and P.Tipo = 'L'";
    // The state expression stands before the WHERE clause, so its parameters come first and the
    // sector is appended last.
    db::Params params = datos::place_state_params(from, to);
    params.emplace_back(std::to_string(sector));
    Dbg_Traza(sql + " -- Calle: " + std::to_string(sector));
    try {
        auto rows = db::thread_connection().query(sql, params);
        while (rows->next()) {
            if (rt::clip(rows->column(0).text()).empty()) continue;
            ++out.total;
            // Taken places are already counted here: three coded rows, two in state L, give total
            // 3 and two free.
            if (rt::clip(rows->column(5).text()) != "L") continue;
            out.free.push_back({cut(rows->column(0), 14), cut(rows->column(1), 100), cut(rows->column(2), 5),
                                cut(rows->column(3), 5), cut(rows->column(4), 5)});
        }
    } catch (const std::exception& e) {
        datos::set_db_error(e, "Productos");
        // A fresh result drops the rows read before the failure.
        PlaceSearch failed;
        failed.failed = true;
        return failed;
    }
    return out;
}

bool place_still_free(const std::string& code, rt::Date from, rt::Date to) {
    return LOCALIDAD_ESTADO(code, from, to, 0, 0) == "L";
}

}  // namespace contracts
