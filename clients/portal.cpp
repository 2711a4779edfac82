/*
 * Opens a client's portal page after checks that run in order: the id, the configured address,
 * then its web scheme. The first failure shows its reason and returns 1 before the browser is
 * reached.
 */
#include "clients/portal.h"

#include <string>

#include "core/services/parameters.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/opener.h"
#include "outside/runtime/text.h"

int CLIENTE_PORTAL(std::string_view client_id) {
    constexpr std::string_view kCaption = "Portal de Autogestión";
    const std::string id(rt::clip(rt::trim_left(client_id)));
    // With only digits, ten at most, the id can be joined to the address below without escaping.
    if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string::npos || id == "0") {
        rt::message("El cliente no tiene un número válido: " + id, kCaption, rt::Icon::Stop);
        return 1;
    }
    const std::string address(rt::clip(XPARAM.Get("Portal_Autogestion").text()));
    if (address.empty()) {
        rt::message("No está configurada la dirección del portal (parámetro Portal_Autogestion).", kCaption,
                    rt::Icon::Exclamation);
        return 1;
    }
    if (!rt::is_web_address(address)) {
        rt::message("La dirección del portal no es una dirección web (http o https): " + address, kCaption,
                    rt::Icon::Stop);
        return 1;
    }
    // For id 25, an address ending in "/p" becomes "/p?id_cliente=25", and one ending in "/p?x=1"
    // becomes "/p?x=1&id_cliente=25".
    const std::string page = address + (address.find('?') == std::string::npos ? "?" : "&") + "id_cliente=" + id;
    if (!rt::open_web_address(page)) {
        rt::message("No se pudo abrir el portal: " + rt::error_state().file_text, kCaption, rt::Icon::Stop);
        return 1;
    }
    return 0;
}
