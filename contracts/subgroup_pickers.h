#pragma once
// The pickers of one active sub-group of contract types that the suite's other modules open: the
// first over the sub-groups with their group (and a tab of one group's), the second over the
// sub-groups' second buffer, where it leaves its choice.
void Cont_Tipos_SubGrupos_Elegir();
void Cont_Tipos_SubGrupos2_Elegir();
