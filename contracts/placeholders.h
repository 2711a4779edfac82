#pragma once
// Procedures the contracts of a client call that are not built yet: each says so in a box,
// "Procedimiento no disponible: " and its name, and answers 2 (cancelled).
#include <cstdint>
#include <string_view>
#include <vector>

#include "outside/runtime/value.h"

// Prints the contract in the Contratos buffer.
void Contrato_Rpt();
// Prints the charges of a client's group from the rows given (their first nine fields).
void Reporte_Cargos_RPT(const std::vector<std::vector<rt::Value>>& rows, std::int32_t client);
