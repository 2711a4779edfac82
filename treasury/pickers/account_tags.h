#pragma once
// The multi-select of the active bank accounts of one type, the company's and every client's, in
// tag set 702 (in memory, keyed by the account's id); "&Elegir" also leaves the highlighted
// account in BCTA's buffer and its id in GLO:ID_CTA_BANCO.
#include <cstdint>

void Bancos_Ctas_CLI_ElegirConTag(std::int16_t tipo);
