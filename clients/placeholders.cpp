#include "clients/placeholders.h"

#include <string>

#include "core/services/trace.h"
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

std::uint8_t Tarjeta_Validar(std::string_view code, std::string_view, std::string& message) {
    Dbg_Traza("Tarjeta:Validar no disponible: el número de " + std::string(code) + " no se verificó.");
    message = "OK";
    return 0;
}

void Cli_Mail_Bienvenida(std::int32_t, std::string& result) {
    clients::not_available("Cli_Mail_Bienvenida");
    result.clear();
}

std::string Tarjeta_Nro_Editar(std::string_view stored) {
    clients::not_available("Tarjeta_Nro:Editar");
    return std::string(stored);
}
