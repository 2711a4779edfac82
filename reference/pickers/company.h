#pragma once
// Pickers of company structure: sellers and collectors on their three aliases, ports, plans and
// printers, and carriers (the active suppliers of the carriers' type).

void Vendedores_Elegir();
void Vendedores2_Elegir();
void Vendedores3_Elegir();
// Marks sellers in tag set 110 (text keys, in memory); the marks stay however it closes.
void Vendedores_ElegirConTag();
void Tab_Puertos_Elegir();
void Tab_Puertos2_Elegir();
void Tab_Planos_Elegir();
void Tab_Impresoras_Elegir();
void Transportes_Elegir();
