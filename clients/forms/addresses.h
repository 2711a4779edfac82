#pragma once
// The address texts and codes of a client from its street code: CLI:CARGARDIR on the Clientes
// buffer, CLI2:CARGARDIR on the CLIENTES2 buffer of the calling thread.
void CLI_CARGARDIR();
void CLI2_CARGARDIR();
