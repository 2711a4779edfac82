#pragma once
// The clients a user may work with: those of the working business unit (and the units it
// includes) and, with "Vend_Filtrar_Cli" on, those of the user's sellers. Every client list,
// count and marking statement of client selection joins this condition to its own.
#include <string_view>

#include "reference/families/select_browse.h"

namespace client_selection {

// How a caller's statement takes the rule.
enum class Restriction {
    Lists,          // unit, then seller: the pickers' and multi-selects' lists, their marking statements
    UnitOnly,       // unit only: the alias pickers and the filtered picker
    TagMarking,     // as Lists, the seller sub-query naming its table v (marking in memory)
    MassSelector,   // seller, then the working unit alone by equality, no null default
};

// The condition over the clients table under `alias` ("A", "Clientes", "cli"), empty when nothing
// restricts, every unit code and the user id bound. A seller count that fails is shown and the
// seller clause stays, so that a broken table never opens every seller's clients. With a `trace`
// prefix, each step is traced under it: entry, the unit clause ("Loc:Filtro(1): "), the parameter
// (a restricted user only), a seller clause ("Loc:Filtro(2): ") and the result ("Loc:Filtro(3): ").
reference::SqlCondition RestriccionClientes(std::string_view alias, Restriction variant = Restriction::Lists,
                                            std::string_view trace = {});

// `condition` joined with " AND " after `first`, either standing alone when the other is empty.
void join_condition(reference::SqlCondition& first, const reference::SqlCondition& condition);

}  // namespace client_selection
