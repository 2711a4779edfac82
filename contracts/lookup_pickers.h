#pragma once
// The single-choice pickers of the contract forms' look-up fields: teachers, the groups of one
// contract type, time units with their kind and quantity, and the resources of a site's sectors.
#include <cstdint>

void Profesores_Elegir();
// Only the active groups of the type.
void Cont_Tipos_Grupos_ElegirFiltrado(std::int16_t type);
void Tab_Uni_Tiempo_Elegir();
void Recursos_Elegir();
