#pragma once
// The form of one schedule row of a contract product's programme.

// Adds (GlobalRequest 1, CPH:ID_CPP set by the caller) or changes (2, the whole row in the buffer)
// one row of Contratos_Prod_Programas_Hor, which it writes: an added row takes the next item of its
// programme inside the save. Answers 1 with the row left in the CPH buffer, 2 on "Cancelar".
void Contratos_Programas_Horarios_Ficha();
