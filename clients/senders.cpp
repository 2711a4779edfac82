/*
 * Answers the three kinds of send request alike: the inputs are unnamed and ignored, the notice
 * gets the procedure's own name, any earlier text in result is replaced, and the 0 returned means
 * that no number was verified.
 */
#include "clients/senders.h"

#include "clients/placeholders.h"

namespace {
constexpr std::string_view kNotSent = "No disponible";
}  // namespace

std::uint8_t SMS_Envio(std::string_view, std::string_view, std::uint8_t, std::string_view, std::string& result) {
    clients::say_not_available("SMS_Envio");
    result = kNotSent;
    return 0;
}

std::uint8_t WAPP_Envio(std::string_view, std::string_view, std::uint8_t, std::string_view, std::string& result) {
    clients::say_not_available("WAPP_Envio");
    result = kNotSent;
    return 0;
}

std::uint8_t NOTIF_Envio(std::string_view, std::string_view, std::uint8_t, std::string_view, std::string_view,
                         std::string& result) {
    clients::say_not_available("NOTIF_Envio");
    result = kNotSent;
    return 0;
}
