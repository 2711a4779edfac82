#pragma once
// The numbers of payment means (card numbers, CBU keys, subscription numbers) as clients and
// contracts store them: converted (the server's CF_Cotiza, the security object's EncryptPassword),
// checked against their means and edited only in readable form by the person editing them.
#include <cstdint>
#include <string>
#include <string_view>

// Tarjeta:Validar: the stored number against the settings of its means in Valores_Tarjetas_Cred
// (length, leading characters, check digit). 0 with "OK" in `message` when it fits (or the code
// is blank), else 1 with the reason. A number that cannot be converted or whose check digit
// cannot be asked of the server does not pass.
std::uint8_t Tarjeta_Validar(std::string_view code, std::string_view number, std::string& message);

// Tarjeta_Nro:Editar: shows the readable form of the stored number and answers the stored form of
// what the user typed (at most 25 characters) with GlobalResponse 1 on "Aceptar"; blank with 2
// otherwise. A typed number that cannot be converted is never answered.
std::string Tarjeta_Nro_Editar(std::string_view stored);

namespace treasury {
// "****" and the last four characters of a number: all of it that traces and messages show.
std::string masked_number(std::string_view number);
}  // namespace treasury
