#pragma once
// The accounting library's pickers of ledger accounts, as the client form opens them.
#include <cstdint>

// PLAN_CTAS_CTAS_CONT:ELEGIR: every account, by number; a picked one is left in CTA's buffer and
// answers GlobalResponse 1, a cancelled window 2.
void PLAN_CTAS_CTAS_CONT_ELEGIR();
// PLAN_CTAS_CTAS_CONT2:ELEGIR: the accounts of one chart (0: every chart) into CTA2's buffer.
void PLAN_CTAS_CTAS_CONT2_ELEGIR(std::int32_t chart);
