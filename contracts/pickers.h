#pragma once
// The pickers of contract data: time units, contract types (with the users allowed to assign
// each), type groups and the sub-groups of one group.
#include <cstdint>
#include <string_view>

#include "outside/runtime/window.h"

void Unidades_Tiempo_Elegir();
void Contratos_Tipos_Elegir();
// The same picker over the types that the caller's SQL condition admits ("+" first: beside each
// tab's own condition; otherwise in its place; empty: no condition).
void Contratos_Tipos_ElegirConFiltro(std::string_view condition);
// Marks any contract types, active or not, in tag set 280.
void Contratos_Tipos_ElegirConTag();
void Contratos_Tipos_Grupos_Elegir();
// Only the active sub-groups of the group: its code is compared by its first 10 characters.
void Cont_Tipos_SubGrupos_ElegirFiltrado(std::string_view group);

namespace contracts {
// The window with the field (a description, "@s50") shown above its controls, which move down for it.
rt::WindowDecl with_shown_above(rt::WindowDecl d, std::string_view use);
// Whether the current user may assign the contract type now in CONTIP:ID_TIPO_CON. `failed` turns
// true when a rights count could not be read (the type is then refused).
bool type_allowed(std::int32_t user, bool& failed);
}  // namespace contracts
