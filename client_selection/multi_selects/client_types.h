#pragma once
// The multi-select of client types: marks in memory tag set 220, by type id, for a caller of the
// suite that reads the set after the window closes.
#include <cstdint>

namespace client_selection {
constexpr std::int32_t kClientTypesSet = 220;
}  // namespace client_selection

void Clientes_Tipos_ElegirConTag();
