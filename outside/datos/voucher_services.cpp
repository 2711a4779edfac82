/*
 * Decides which voucher types the current user may use, for one code or as a set of refused codes,
 * and also names the voucher in the buffer and recomputes its previous balance. Both rights checks
 * answer kUnrestrictedUser without touching the database and otherwise read CBTES_TIPOS_USUARIOS.
 * Database exceptions are caught here and become return values plus the error state.
 */
#include "outside/datos/voucher_services.h"

#include <exception>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace {

// Shows rt::error_text(), so set_db_error has to run first.
void say_unreadable() {
    rt::message("No se pudieron leer los permisos de los Tipos de Comprobantes.|" + rt::error_text(), "Error",
                rt::Icon::Stop, rt::kButtonOk);
}

}  // namespace

int CBTES_TIPOS_VERIFICAR_USU(std::string_view code, std::uint8_t choosing) {
    if (datos::current_user() == datos::kUnrestrictedUser) return 0;
    int refused = 1;
    try {
        // The type's rows and the current user's among them, in one read.
        const db::Row row = db::thread_connection().first_row(
            "SELECT COUNT(*), SUM(CASE WHEN ID_USUARIO = ? THEN 1 ELSE 0 END) FROM CBTES_TIPOS_USUARIOS "
            "WHERE ID_TIPO_CBTE = ?",
            {std::int64_t{datos::current_user()}, std::string(rt::clip(code))});
        // No rows for the type allows everyone; three rows with none of the user's refuse, and one
        // of the user's allows. The count is tested first because SUM over no rows is NULL.
        refused = row[0].integer() == 0 || row[1].integer() > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "CBTES_TIPOS_USUARIOS");
        if (choosing == 1) say_unreadable();
        return 1;
    }
    if (refused && choosing == 1)
        rt::message("Usuario no autorizado para utilizar este Tipo de Comprobante.", "Error", rt::Icon::Exclamation,
                    rt::kButtonOk);
    return refused;
}

namespace datos {

// An empty set means nothing is refused, while nullopt means the rights are unknown; callers must
// keep the two apart.
std::optional<std::set<std::string>> voucher_types_refused(bool tell) {
    std::set<std::string> refused;
    if (current_user() == kUnrestrictedUser) return refused;
    try {
        // The codes come from the rights table itself, so a type with no rows there, open to
        // everyone, cannot appear among the refused.
        auto rows = db::thread_connection().query(
            "SELECT DISTINCT ID_TIPO_CBTE FROM CBTES_TIPOS_USUARIOS WHERE ID_TIPO_CBTE NOT IN "
            "(SELECT ID_TIPO_CBTE FROM CBTES_TIPOS_USUARIOS WHERE ID_USUARIO = ?)",
            {std::int64_t{current_user()}});
        while (rows->next()) refused.insert(rt::upper(rt::clip(rows->column(0).text())));
    } catch (const std::exception& e) {
        set_db_error(e, "CBTES_TIPOS_USUARIOS");
        if (tell) say_unreadable();
        return std::nullopt;
    }
    return refused;
}

}  // namespace datos

std::string CBTES_DESCRIP() {
    const std::string type(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)));
    const long long number = CBT.COMPROBANTE_NRO;
    // Either part alone is enough for a name: no type and number 12 gives " 00000012".
    if (type.empty() && number == 0) return {};
    return type + " " + rt::format(rt::Value(number), "@N08");
}

int CBTE_SALDO_ANTERIOR(std::int32_t id_trans) {
    try {
        // Earlier means a lower Id_Trans, whatever the dates. COALESCE makes the balance 0 for a
        // client's first transaction, where SUM would give NULL.
        db::thread_connection().execute(
            "UPDATE Cbtes SET Saldo_Anterior = (SELECT COALESCE(SUM(C.Saldo), 0) FROM Clientes_CtaCte C "
            "WHERE C.Id_Cliente = Cbtes.Id_Cliente AND C.Id_Trans < Cbtes.Id_Trans AND C.Id_Estado_Cbte <> 3) "
            "WHERE Id_Trans = ?",
            {std::int64_t{id_trans}});
        return 0;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "CBTE:SALDO_ANTERIOR");
        GLO.TRANSERRORCODE = 1;
        GLO.TRANSERROR = rt::fit_cstring(std::string("Error al regenerar el saldo anterior: ") + e.what(), 1001);
        return 1;
    }
}
