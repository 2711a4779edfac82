#include "contracts/billing/annulment.h"

#include <exception>

#include "outside/db/connection.h"
#include "outside/runtime/errors.h"

namespace contracts::billing {

int annul_voucher(std::int32_t id_trans) {
    const db::Params key{std::int64_t{id_trans}};
    try {
        db::Connection& c = db::thread_connection();
        if (c.execute("UPDATE Cbtes SET Id_Estado_Cbte = 3 WHERE Id_Trans = ? AND Id_Estado_Cbte <> 3", key) != 1) {
            rt::set_error(rt::kRecordNotFound, {}, "el comprobante no existe o ya está anulado", "Cbtes");
            return rt::kRecordNotFound;
        }
        c.execute("UPDATE Cbtes_Items SET Id_Estado_Cbte = 3 WHERE Id_Trans = ?", key);
        c.execute("UPDATE Clientes_CtaCte SET Id_Estado_Cbte = 3 WHERE Id_Trans = ?", key);
    } catch (const std::exception& e) {
        rt::set_error(rt::kFileSystemError, {}, e.what());
        return rt::kFileSystemError;
    }
    return 0;
}

}  // namespace contracts::billing
