#pragma once
// The pickers of cash concepts: a concept (Conceptos:Elegir) and a parent concept on the alias
// (Conceptos2:Elegir). The choice stays in the CON (CON2) buffer and its id, as a SHORT, in
// GLO:ID_CTA_BANCO.

void Conceptos_Elegir();
void Conceptos2_Elegir();
