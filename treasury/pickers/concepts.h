#pragma once
// The pickers of cash concepts: a concept (Conceptos:Elegir) and a parent concept on the alias
// (Conceptos2:Elegir), and the multi-select of concepts. The pickers' choice stays in the CON (CON2) buffer and its id, as a SHORT, in
// GLO:ID_CTA_BANCO.

void Conceptos_Elegir();
void Conceptos2_Elegir();
// Concepts marked in tag set 130 (in memory, by id), with a tab of the children of a parent chosen
// with Conceptos2:Elegir; "C&ontirnuar" needs no mark.
void Conceptos_ElegirConTag();
