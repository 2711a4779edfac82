#pragma once
// The payment means a client or its group already uses in active contracts, to copy into a
// contract: handed back in GCOL:VALORES and GLO:ID_CTA_BANCO on the caller's thread.
#include <cstdint>

// An empty card code in GCOL:VALORES afterwards means that nothing was chosen.
void MediosPagos_Elegir(std::int32_t client);
