#pragma once
// The pickers of physical warehouses and of the logical warehouses of one physical warehouse.
#include <string_view>

#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> ELEGIR_DEP_FISICOS;   // "Elegir un Depósito Físico"
extern const rt::Lazy<rt::WindowDecl> ELEGIR_DEP_LOGICOS;   // "Elegir un Depósito"
}  // namespace resources

// Picks a physical warehouse (codes that are not blank only): the row left in DEPFIS.
void Dep_Fisico_Elegir();
// Picks a logical warehouse of the physical warehouse whose code is given (its first 5
// characters, trailing blanks aside), on every tab: the row left in DEPLOG, its physical
// warehouse's in DEPFIS.
void Dep_Logico_ElegirConFiltro(std::string_view fisico);
