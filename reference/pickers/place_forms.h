#pragma once
// The record forms of localities and provinces.
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> FICHA_LOCALIDADES;   // "Ficha de Localidades"
extern const rt::Lazy<rt::WindowDecl> FICHA_PROVINCIAS;    // "Ficha de Provincias"
}  // namespace resources

// Add (1), change (2), delete (3) or view (6) the locality or province in its buffer; the answer
// in GlobalResponse (1 saved) with the saved record left in the buffer.
void Tab_Localidades_Ficha();
void Tab_Provincias_Ficha();
