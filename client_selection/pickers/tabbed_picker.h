#pragma once
// The client pickers every form of the suite calls: the request in GlobalRequest, the answer in
// GlobalResponse, the chosen client in Clientes' buffer.

// The picker of the installation: "Cli_Elegir_Modo" 1 the single-search-box picker, any other
// value (empty included) the tabbed one.
void CLIENTES_ELEGIR();
// The tabbed picker: sixteen search tabs and two filter tabs over the clients the user may see.
void Clientes_Elegir_Tabs();
