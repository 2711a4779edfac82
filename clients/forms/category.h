#pragma once
// The change of a client's category, on the client in Clientes' buffer (request 2 or 6).
void Clientes_Ficha_Tipo();
