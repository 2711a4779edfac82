#pragma once
// Pickers and multi-selects of payment conditions.
#include "outside/runtime/lazy.h"
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> CBTCP_QUICKWINDOW;      // "Elegir una Condicion de Pago"
extern const rt::Lazy<rt::WindowDecl> CBTCP2_QUICKWINDOW;     // the same on the alias
extern const rt::Lazy<rt::WindowDecl> CBTCP_TAGWINDOW;        // "Marcar las Condiciones de Pago"
extern const rt::Lazy<rt::WindowDecl> CBTCPI_QUICKWINDOW;     // conditions and their items
}  // namespace resources

// One condition, left in CBTES_COND_PAGO's buffer with the answer 1.
void Cbtes_Cond_Pago_Elegir();
// The same over the alias CBTES_COND_PAGO2.
void Cbtes_Cond_Pago2_Elegir();
// One item of a condition: the conditions' list (every one, active or not) and the items of the
// highlighted one; answer 1 leaves the item in CBTES_COND_PAGO_ITEMS and its condition in
// CBTES_COND_PAGO.
void Cbtes_Cond_Pago_Items_Elegir();
// Marks conditions in tag set 150 by id (memory, or the table TAGFILE_); "Continuar" hands the
// marked ids back in GLO:FILTRO2 as "(1,4,7)". Both empty GLO:FILTRO as they open.
void Cbtes_Cond_Pago_ElegirConTag();
void Cbtes_Cond_Pago_ElegirConTagFile();
