#pragma once
// The programme of a product of a contract: how many services, how long and how often, and its
// schedule lines.
#include <cstdint>

// Adds (GlobalRequest 1), changes (2), deletes (3) or shows (6) the programme in the
// Contratos_Prod_Programas buffer of the contract. The lines are edited in the schedule-row form
// and written with the programme in one save. Answers 1 saved or deleted, 2 cancelled.
void Contratos_Horarios_Asignar(std::int32_t contract);
