/*
 * Decides whether a contract may use a type, a group and a sub-group, answering 0 for yes. Both
 * checks read permission or master tables through the thread's connection and turn exceptions into
 * a non-zero answer, so a failed read refuses. The type check is silent and leaves any message to
 * its caller, while the group check shows its own.
 */
#include "outside/datos/contract_services.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

int CONTRATOS_TIPOS_VERIFICAR_USU(std::int16_t type) {
    const std::int32_t user = datos::current_user();
    if (user == datos::kUnrestrictedUser) return 0;
    try {
        db::Connection& c = db::thread_connection();
        const std::string count = "SELECT COUNT(*) FROM CONTRATOS_TIPOS_USERS WHERE ID_TIPO_CON = ?";
        // A type without any listed user is open to everyone, so this count must come before the
        // one for the user.
        if (c.first_row(count, {std::int64_t{type}})[0].integer() == 0) return 0;
        return c.first_row(count + " AND ID_USUARIO = ?", {std::int64_t{type}, std::int64_t{user}})[0].integer() > 0 ? 0
                                                                                                                     : 1;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "CONTRATOS_TIPOS_USERS");
        // Falls back to 1 so that a failure cannot come out as 0, which means permitted.
        return rt::error_code() != rt::kNoError ? rt::error_code() : 1;
    }
}

int CONT_TIPOS_SUBGRUPOS_VALIDAR(std::string_view group, std::string_view subgroup) {
    const std::string g(rt::clip(group)), s(rt::clip(subgroup));
    if (g.empty() && s.empty()) return 0;
    // Shows the reason and supplies the non-zero answer, so each refusal below is a single return.
    const auto refuse = [](std::string_view text) {
        rt::message(text, "Error", rt::Icon::Exclamation);
        return 1;
    };
    if (g.empty()) return refuse("Debe indicar el grupo del subgrupo de contratos.");
    try {
        db::Connection& c = db::thread_connection();
        // ISNULL makes a group with no ACTIVO value count as inactive; a missing row and an
        // inactive one are refused alike.
        const db::Row found = c.first_row("SELECT ISNULL(ACTIVO, 0) FROM CONTRATOS_TIPOS_GRUPOS WHERE ID_GRUPO_CONT = ?", {g});
        if (found.empty() || found[0].integer() == 0) return refuse("El grupo de contratos " + g + " no existe o no está activo.");
        if (s.empty()) return 0;
        // Searched by both keys, so a sub-group that exists only under another group is refused.
        const db::Row sub = c.first_row(
            "SELECT ISNULL(ACTIVO, 0) FROM CONTRATOS_TIPOS_SUBGRUPOS WHERE ID_GRUPO_CONT = ? AND ID_SUBGRUPO_CONT = ?",
            {g, s});
        if (sub.empty() || sub[0].integer() == 0)
            return refuse("El subgrupo " + s + " no pertenece al grupo " + g + " o no está activo.");
        return 0;
    } catch (const std::exception& e) {
        // Fills the error state whose text the next line shows, so the order matters.
        datos::set_db_error(e, "CONTRATOS_TIPOS_SUBGRUPOS");
        return refuse("No se pudo verificar el grupo del contrato.|" + rt::error_state().file_text);
    }
}
