#pragma once
// The reduced client forms: the client's identity, address, phones, default e-mail with its list
// of further e-mail addresses, and remarks. Each takes its request from GlobalRequest (1 add,
// 2 change, 3 delete, 6 view; the client in the Clientes buffer for 2, 3 and 6) and answers in
// GlobalResponse.

// The reduced client form.
void Clientes_Ficha_Red();
// The reduced client form on a new client: an empty buffer, request 1; the answer is not read.
void CLIENTES_FICHA_RED_NUEVO();
// The client form of installations with a database of streets: the address as a street code
// with house number and apartment, and the homonyms and neighbours listed while typing.
void Clientes_Ficha_BaseDatos();
