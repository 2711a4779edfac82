#pragma once
// The pickers of clients' bank accounts: those a client owns or holds (of most types, on the table
// and its two aliases), everyone's savings accounts, a client's live loans and fixed deposits.
// Each leaves the chosen account in its table's buffer and its id in GLO:ID_CTA_BANCO.
#include <cstdint>

void Bancos_Ctas_CLI_Elegir(std::int32_t client);
// The alias pickers leave out the account `except`.
void Bancos_Ctas_CLI2_Elegir(std::int32_t client, std::int32_t except);
void Bancos_Ctas_CLI3_Elegir(std::int32_t client, std::int32_t except);
void Bancos_Ctas_Ahorro_Elegir();
void PrestamosActivos_CLI_Elegir(std::int32_t client);
void PlazosFijosActivos_CLI_Elegir(std::int32_t client);
