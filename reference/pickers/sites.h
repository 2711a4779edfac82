#pragma once
// Pickers of the company's sites and of their sectors.

void Empresas_Sedes_Elegir();
void Sede_Secotres_Elegir();
void Empresas_Sedes_Sectores_Elegir();
