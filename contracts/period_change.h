#pragma once
// The validity period of one contract: its start and its optional end, changed from the contracts
// of a client.
#include <cstdint>

// Opens on the contract; refuses one that cannot be read and a system record.
void CambiarPeriodoContrato(std::int32_t contract);
