#pragma once
// The pickers of the ARBA transport-document service's code lists.
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> ELEGIR_PROVINCIAS_COT_ARBA;   // "Elegir Provincia COT ARBA"
}  // namespace resources

// Picks the agency's province code: the row left in AACPROV.
void Provincias_COT_ARBA_Elegir();
