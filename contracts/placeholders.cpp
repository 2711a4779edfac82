/*
 * Each procedure only hands its quoted name to clients::not_available, ignoring any arguments.
 */
#include "contracts/placeholders.h"

#include "clients/placeholders.h"

void Contrato_Rpt() { clients::not_available("Contrato:Rpt"); }
void Reporte_Cargos_RPT(const std::vector<std::vector<rt::Value>>&, std::int32_t) {
    clients::not_available("Reporte_Cargos:RPT");
}
