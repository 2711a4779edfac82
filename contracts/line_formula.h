#pragma once
// The invoice note and the price formula of one contract line, edited in the line's buffer.

// The line in Contratos_Prod's buffer, the request in GlobalRequest. "&Aceptar" answers 1 with
// the texts in the buffer (a line with a formula then carries no typed price); "Cancelar" answers
// 2 with the buffer as it was. Nothing is written to the table: the contract form saves its lines.
void Contratos_Prod_Formula();
