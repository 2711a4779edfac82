#pragma once
// Pickers of a person's data: nationalities, identity document types and relationships, each
// table's twin on its alias leaving the choice in the alias's buffer.

void Tab_Nacionalidades();
void Documentos_Tipos_Elegir();
void Documentos_Tipos2_Elegir();
void Clientes_Relaciones_Elegir();
void Clientes_Relaciones2_Elegir();
