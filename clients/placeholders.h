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

// The welcome e-mail of a new client, sent through the web service.
void Cli_Mail_Bienvenida(std::int32_t client, std::string& result);
