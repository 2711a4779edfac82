/*
 * Ends contracts and settles delivery notes by direct updates on the thread's connection, stopping
 * at the first failure and returning its message in error. Contracts each get their own
 * TRANS_ABRIR and TRANS_CERRAR pair; notes get none, so those updated before a failure stay until
 * the caller rolls back. In both, an update that does not report exactly one row is a failure.
 */
#include "contracts/billing/after_billing.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "outside/datos/transactions.h"
#include "outside/db/connection.h"

namespace contracts::billing {

namespace {

// "text - driver's message" as the run's messages end.
std::string with_reason(const std::string& text, const std::exception& e) { return text + " - " + e.what(); }

}  // namespace

bool end_contracts(const std::vector<ContractToEnd>& contracts, std::int16_t reason, rt::Date day, rt::Time now,
                   std::string& error) {
    db::Connection& c = db::thread_connection();
    const db::DateTimeParam stamp{day, now};
    for (const ContractToEnd& k : contracts) {
        const std::string id = std::to_string(k.Id_Contrato);
        // Each contract in a savepoint: a failure keeps nothing of it, and the run rolls back.
        if (TRANS_ABRIR() != 0) {
            error = "Error al dar baja el contrato: " + id + " - No se pudo abrir la transacción.";
            return false;
        }
        // Holds the message for the statement under way; the handler adds the exception's text, so
        // it is replaced before the next statement runs.
        std::string step = "Error al dar baja el contrato: " + id;
        try {
            if (c.execute("UPDATE Contratos SET Fecha_Baja = ?, Fecha_Hasta = ?, Id_Motivo_Est = ?, Activo = 0 "
                          "WHERE Id_Contrato = ?",
                          {stamp, stamp, std::int64_t{reason}, std::int64_t{k.Id_Contrato}}) != 1)
                throw std::runtime_error("no existe el contrato");
            step = "Error al actulizar el cliente para dar baja, Contrato " + id;
            // Contracts ended earlier in this loop are already inactive. For a client whose only
            // two active contracts are both listed, the first finds one other and leaves the
            // client alone; the second finds none and ends the client too.
            const long long others =
                c.first_row("SELECT COUNT(*) FROM Contratos WHERE Activo = 1 AND Id_Cliente = ? AND Id_Contrato <> ?",
                            {std::int64_t{k.Id_Cliente}, std::int64_t{k.Id_Contrato}})[0]
                    .integer();
            if (others == 0 &&
                c.execute("UPDATE Clientes SET Fecha_Baja = ?, Activo = 0, Id_Motivo_Est = ? WHERE Id_Cliente = ?",
                          {stamp, std::int64_t{reason}, std::int64_t{k.Id_Cliente}}) != 1) {
                step = "Error al leer el cliente para dar de baja: " + id;
                throw std::runtime_error("no existe el cliente " + std::to_string(k.Id_Cliente));
            }
        } catch (const std::exception& e) {
            // Closing with 1 undoes this contract's updates, where 0 below keeps them.
            TRANS_CERRAR(1);
            error = with_reason(step, e);
            return false;
        }
        if (TRANS_CERRAR(0) != 0) {
            error = "Error al dar baja el contrato: " + id + " - No se pudo cerrar la transacción.";
            return false;
        }
    }
    return true;
}

bool settle_delivery_notes(std::vector<std::int32_t> notes, std::string& error) {
    // The vector is a copy, so the caller's order is untouched. Notes 30, 10, 20 are written as
    // 10, 20, 30, and a failure at 20 means 30 is never tried.
    std::sort(notes.begin(), notes.end());
    db::Connection& c = db::thread_connection();
    for (std::int32_t id : notes) {
        const std::string trans = std::to_string(id);
        try {
            if (c.execute("UPDATE Cbtes SET Id_Estado_Cbte = 2 WHERE Id_Trans = ?", {std::int64_t{id}}) != 1) {
                error = "Error al leer el remito para anularlo, trans : " + trans + " - no existe el comprobante";
                return false;
            }
        } catch (const std::exception& e) {
            error = with_reason("Error al dar actualizar, trans: " + trans, e);
            return false;
        }
    }
    return true;
}

}  // namespace contracts::billing
