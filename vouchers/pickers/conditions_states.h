#pragma once
// Pickers of sales conditions, voucher states and the reasons of a change of state.
#include "outside/runtime/lazy.h"
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> CBTCV_QUICKWINDOW;     // "Elegir una Condición de Venta"
extern const rt::Lazy<rt::WindowDecl> CBTEST_QUICKWINDOW;    // "Estados de Comprobantes"
extern const rt::Lazy<rt::WindowDecl> CBTEST2_QUICKWINDOW;   // the same on the alias
extern const rt::Lazy<rt::WindowDecl> EMOT_QUICKWINDOW;      // "Tabla de Estados_Motivos"
extern const rt::Lazy<rt::WindowDecl> EMOT_BROWSEWINDOW;     // "Seleccionar un Estados_Motivos"
}  // namespace resources

// Each leaves the chosen row in its table's buffer with the answer 1.
void Cbtes_Cond_Vtas_Elegir();
void Cbtes_Estados_Elegir();
void Cbtes_Estados2_Elegir();
void Estados_Mot_Elegir();
// Its close button answers 2 however it was opened.
void Estados_Motivos_Elegir();
