#pragma once
// The price-list pickers: every list the user may use, the same on the second buffer, and the
// lists of the three event kinds. Rights per list and user by PROLP:Flag_Permitir_Usu.
#include <cstdint>

namespace products {
// Whether the user may use the list of that rights mode: mode 1 only the users with a row in
// PROD_LISTAS_PRECIOS_USUARIOS, mode 0 all but them, any other mode everybody; the user -1
// every list. The look-up leaves its row (or the key put there) in the PROLPU buffer.
bool price_list_permitted(std::int16_t list, int mode, std::int32_t user);
}  // namespace products

void Prod_Listas_Precios_Elegir();
void Prod_Listas_Precios2_Elegir();
void Prod_Listas_Precios_Elegir_Evento();
void Prod_Listas_Precios_Elegir_Espec();
void Prod_Listas_Precios_Elegir_Padron();
