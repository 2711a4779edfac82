#pragma once
// The client multi-selects: clients marked in tag set 400, by hand, by ready-made groups, with the
// mass selector or from a text file; the caller reads the set and GLO:ORDEN afterwards.
#include <cstdint>

namespace client_selection {
constexpr std::int32_t kClientsSet = 400;
}  // namespace client_selection

// Set 400 in TAGFILE_: Continuar needs no mark (no mark means every active client).
void Clientes_ElegirConTagFile();
// Set 400 in memory: Continuar needs one mark.
void Clientes_ElegirConTag();
