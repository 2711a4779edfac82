#pragma once
// Procedures of other subsystems that client records call, until their own subsystem builds
// them: each says so in a box, "Procedimiento no disponible: " and its name, and answers 2.
#include <cstdint>
#include <string>
#include <string_view>

namespace clients {
// Shows the box for `name`.
void say_not_available(std::string_view name);
// Shows the box for `name` and sets GlobalResponse to 2.
void not_available(std::string_view name);
}  // namespace clients

// The check of a card or CBU number against its payment means: 0 and "OK" when valid. Until the
// treasury's own is built every number passes, and the trace says it was not checked.
std::uint8_t Tarjeta_Validar(std::string_view code, std::string_view number, std::string& message);

// The editor of a stored card or CBU number: (the stored number) → its new stored form, with
// GlobalResponse 1 when accepted. Until the treasury's own is built it says so, answers 2 and
// gives the number back unchanged.
std::string Tarjeta_Nro_Editar(std::string_view stored);

// The welcome e-mail of a new client, sent through the web service.
void Cli_Mail_Bienvenida(std::int32_t client, std::string& result);
