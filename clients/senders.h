#pragma once
// The message senders of the messaging subsystem, as the client records call them. Until that
// subsystem is built each shows "Procedimiento no disponible: " and its name, verifies nothing,
// sends nothing and leaves "No disponible" as the outcome.
#include <cstdint>
#include <string>
#include <string_view>

// (phone, mode "VERIF" or "ENVIO", show the sender's messages, text, by reference the outcome)
// → 1 when the number was verified.
std::uint8_t SMS_Envio(std::string_view phone, std::string_view mode, std::uint8_t show, std::string_view text,
                       std::string& result);
std::uint8_t WAPP_Envio(std::string_view phone, std::string_view mode, std::uint8_t show, std::string_view text,
                        std::string& result);
// A push notification to the client's devices: (client id as text, mode, show, title, message,
// by reference the outcome).
std::uint8_t NOTIF_Envio(std::string_view client, std::string_view mode, std::uint8_t show, std::string_view title,
                         std::string_view message, std::string& result);
