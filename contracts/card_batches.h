#pragma once
// The items of the credit-card batches sent for collection that charged one member.
#include <cstdint>

// View only: nothing is chosen and nothing is written.
void Lotes_Tarjetas_Socios(std::int32_t client);
