#pragma once
// The supplier pickers, on the first and second table sets, and the supplier-type picker.

// Picks an active supplier; the highlighted one's e-mail follows in GLO:EMAIL. PROVE out.
void Proveedores_Elegir();
// Picks an active supplier of the second set: PROV2 out.
void Proveedores2_Elegir();
// Picks a supplier type: PROTIP out.
void Proveedores_Tipos_Elegir();
