#pragma once
// What the suite uses of the accounting library: its picker of cost centres.

// Picks a cost centre: GlobalRequest 4 asks for one; the answer in GlobalResponse, the chosen
// centre in CENTRO_COSTOS' buffer.
void CENTRO_COSTOS_ELEGIR();
