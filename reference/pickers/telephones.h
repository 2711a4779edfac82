#pragma once
// The picker of telephone types.
#include "outside/runtime/window.h"

namespace resources {
// Module 001's window of the picker: the list, "&Elegir", the sheet of search tabs, "Cancelar".
extern const rt::Lazy<rt::WindowDecl> P31_QUICKWINDOW;
}  // namespace resources

// Picks a telephone type: the request in GlobalRequest, the answer in GlobalResponse and the
// chosen type in TTEL.
void Tab_Tel_Tipos_Elegir();
