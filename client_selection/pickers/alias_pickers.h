#pragma once
// The client pickers on the table aliases CLIENTES2 and CLIENTES3: thirteen search tabs, the
// client-type look-up, the birth-date calendar and the credential tab, within the working
// business units. The choice lands in the alias's buffer; the caller's CLI: stays as it was.

// GlobalRequest 4 picks: GlobalResponse 1 with the client in CLI2:, 2 when cancelled.
void Clientes2_Elegir();
// The same among the clients that can be a reference holder: active and without one themselves.
void Clientes_Titulares2_Elegir();
// As Clientes2_Elegir, the client in CLI3:.
void Clientes3_Elegir();
