/*
 * Calling one of these shows the box first and then leaves 2 in GlobalResponse; the mail procedure
 * also empties its result, so no earlier text survives.
 */
#include "clients/placeholders.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/runtime/message.h"

namespace clients {

void say_not_available(std::string_view name) {
    rt::message("Procedimiento no disponible: " + std::string(name), "Atención", rt::Icon::Exclamation);
}

void not_available(std::string_view name) {
    say_not_available(name);
    GlobalResponse = 2;
}

}  // namespace clients

void Cli_Mail_Bienvenida(std::int32_t, std::string& result) {
    clients::not_available("Cli_Mail_Bienvenida");
    result.clear();
}

