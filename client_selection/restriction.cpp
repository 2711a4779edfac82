/*
 * Builds the SQL condition that limits a client query to the working business units and, where it
 * applies, to the clients of the user's sellers. Text and parameters travel together in a
 * SqlCondition, and the parameters must stand in the order of their question marks.
 * RestriccionClientes() makes the unit part, asks sellers_restrict() whether a seller part is
 * needed, and merges them with join_condition(). An empty text means no restriction.
 */
#include "client_selection/restriction.h"

#include <cstdint>
#include <string>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/xresp.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace client_selection {

namespace {

std::string_view trimmed(std::string_view s) { return rt::clip(rt::trim_left(s)); }

// The included units as the unit's field stores them: 'U2','U3' (quotes optional).
void add_included_units(std::string_view included, reference::SqlCondition& out, std::string& marks) {
    while (!included.empty()) {
        // With "'U2', U3,," the first piece loses its quotes, the second its blank, and the empty
        // one is skipped: marks grows from "?" to "?, ?, ?" and U2 and U3 follow the unit in the
        // parameters.
        const std::size_t comma = included.find(',');
        std::string_view code = trimmed(included.substr(0, comma));
        if (code.size() >= 2 && code.front() == '\'' && code.back() == '\'') code = trimmed(code.substr(1, code.size() - 2));
        if (!code.empty()) {
            marks += ", ?";
            out.params.emplace_back(std::string(code));
        }
        if (comma == std::string_view::npos) break;
        included.remove_prefix(comma + 1);
    }
}

// The seller clause applies to this user, or the count failed and it must stay.
bool sellers_restrict(std::int32_t user, std::string_view trace) {
    if (user == datos::kUnrestrictedUser) return false;
    const rt::Value on = XPARAM.Get("Vend_Filtrar_Cli");
    if (!trace.empty()) Dbg_Traza(std::string(trace) + "Parametro: Vend_Filtrar_Cli: " + std::string(rt::clip(on.text())));
    if (on.integer() == 0) return false;
    // A nonzero result is a failed query; keeping the clause then shows too few clients rather
    // than too many.
    if (XRESP("SELECT COUNT(*) FROM Vendedores_Usuarios WHERE Id_Usuario = ?", {std::int64_t{user}}) != 0) {
        rt::message("No se pudieron leer los vendedores del usuario.\n" + rt::error_state().file_text, "Error", rt::Icon::Stop,
                    rt::kButtonOk);
        return true;
    }
    // A user with no sellers assigned counts 0 and goes unrestricted; the IN clause over an empty
    // set would hide every client.
    return rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer() != 0;
}

}  // namespace

void join_condition(reference::SqlCondition& first, const reference::SqlCondition& condition) {
    if (condition.text.empty()) return;
    if (!first.text.empty()) first.text += " AND ";
    first.text += condition.text;
    // Appended in the same order as the text, or values would land on the wrong marks.
    first.params.insert(first.params.end(), condition.params.begin(), condition.params.end());
}

reference::SqlCondition RestriccionClientes(std::string_view alias, Restriction variant, std::string_view trace) {
    auto step = [trace](std::string_view text, std::string_view condition) {
        if (!trace.empty()) Dbg_Traza(std::string(trace) + std::string(text) + std::string(condition));
    };
    step("Ingreso a Procedimiento.", "");
    // Each call reads the working globals once: another thread's picker may change them.
    const std::string unit(rt::clip(GLO.ID_UNID_NEGOCIO.get()));
    const std::string included = GLO.ID_UNID_NEGOCIO_INC.get();
    const std::string a(alias);

    reference::SqlCondition units;
    if (!unit.empty()) {
        if (variant == Restriction::MassSelector) {
            units.text = a + ".Id_Unid_Negocio = ?";
            units.params.emplace_back(unit);
        } else {
            std::string marks = "?";
            units.params.emplace_back(unit);
            add_included_units(included, units, marks);
            // Unit U1 with U2 included gives ISNULL(A.Id_Unid_Negocio,'') IN (?, ?) with U1 and
            // U2. The alias is written into the text, so it must be a plain SQL name.
            units.text = "ISNULL(" + a + ".Id_Unid_Negocio,'') IN (" + marks + ")";
        }
    }
    step("Loc:Filtro(1): ", units.text);
    // Leaves before the user is looked up, so this variant runs no seller query.
    if (variant == Restriction::UnitOnly) return units;

    reference::SqlCondition sellers;
    const std::int32_t user = Security_.CurrentUser(1);
    if (sellers_restrict(user, trace)) {
        sellers.text = variant == Restriction::TagMarking
                           ? "(" + a + ".Id_Vendedor IN (SELECT v.Id_Vendedor FROM Vendedores_Usuarios v WHERE v.Id_Usuario = ?))"
                           : "(" + a + ".Id_Vendedor IN (SELECT Id_Vendedor FROM Vendedores_Usuarios WHERE Id_Usuario = ?))";
        sellers.params.emplace_back(std::int64_t{user});
    }

    reference::SqlCondition out;
    // This variant puts the seller part first; the parameters move with it.
    if (variant == Restriction::MassSelector) {
        join_condition(out, sellers);
        join_condition(out, units);
    } else {
        join_condition(out, units);
        join_condition(out, sellers);
    }
    if (!sellers.text.empty()) step("Loc:Filtro(2): ", out.text);
    step("Loc:Filtro(3): ", out.text);
    return out;
}

}  // namespace client_selection
