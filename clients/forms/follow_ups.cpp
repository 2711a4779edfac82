#include "clients/forms/follow_ups.h"

#include "outside/datos/sql_odbc.h"

namespace clients {

// Written as correlated sub-queries: the target aliased again in FROM would change every
// contract on the embedded database.
int end_active_contracts(std::int32_t client) {
    return SQL_.EXEC(
        "UPDATE Contratos SET "
        "Fecha_Baja = (SELECT C.Fecha_Baja FROM Clientes C WHERE C.Id_Cliente = Contratos.Id_Cliente), "
        "Id_Motivo_Est = (SELECT C.Id_Motivo_Est FROM Clientes C WHERE C.Id_Cliente = Contratos.Id_Cliente), "
        "Fecha_Hasta = (SELECT C.Fecha_Baja FROM Clientes C WHERE C.Id_Cliente = Contratos.Id_Cliente), "
        "Activo = 0 WHERE Activo <> 0 AND Id_Cliente = ?",
        {std::int64_t{client}});
}

}  // namespace clients
