#pragma once
// Pickers of the client reference tables, of product form types, and of one client's branches
// and contacts.
#include <cstdint>

void Clientes_Estados_Elegir();
void Tab_Motivos_Est_Elegir();
void Tab_Motivos_Est2_Elegir();
void Clientes_Tipos_Elegir();
void Clientes_Tipos2_Elegir();
void Clientes_Tipos3_Elegir();
void Clientes_Venc_Tipos_Elegir();
void Clientes_Promotores_Elegir();
void Tab_Formularios_Tipos_Elegir();
void Campanas_Elegir();
void Tab_Mes_Tramos_Elegir();
void Cliente_Formularios_Elegir();
void Cliente_Formularios2_Elegir();
void Clientes_Suc_Elegir(std::int32_t client);
void Clientes_Adherentes_Elegir(std::int32_t client);
