#pragma once
// The printed forms of the client in this thread's Clientes buffer: marks form types (tag set 703)
// and prints each marked one for the client.
void Cliente_Formularios();
