#pragma once
// The picker of product presentations.

// Picks a presentation: PPRE out. The placeholder "NO DEFINIDO" is hidden on the first tab only.
void Prod_Present_Elegir();
