#pragma once
// The single-choice product pickers, on the first and second table sets, and the data library's
// window of the pending orders they open.

// Picks an active product: GlobalRequest in; GlobalResponse, the product in PRO and its family in
// PROFAM out. Stock and account columns as the user's ticks and "Mostrar_Cta_Cont" ask.
void Productos_Elegir();
// The same on the second set: the product in PRO2.
void Productos2_Elegir();
// The pending orders of the products, modal, read only.
void PRODUCTOS_RESERVAS();
