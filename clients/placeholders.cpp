#include "clients/placeholders.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/runtime/message.h"

namespace clients {

void not_available(std::string_view name) {
    rt::message("Procedimiento no disponible: " + std::string(name), "Atención", rt::Icon::Exclamation);
    GlobalResponse = 2;
}

}  // namespace clients

void Contratos_Cli(std::int32_t) { clients::not_available("Contratos:Cli"); }
