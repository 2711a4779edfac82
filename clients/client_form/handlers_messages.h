#pragma once
// The mobile phone, messages and e-mail of the client form: the verified flag follows the number,
// the senders verify the number or send a message, the CRM keeps what they answered, and the
// main e-mail fills the empty claims and web e-mails. Each works on the client buffer (CLI); the
// form's handlers (handlers_messages.cpp) show the result.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace clients::client_form {

enum class Channel { Sms, WhatsApp, Notification };

// The senders the form calls (SMS_Envio, WAPP_Envio, NOTIF_Envio unless a test puts others).
// The first text is the phone number, or the client id for a notification.
struct Senders {
    std::function<std::uint8_t(Channel, std::string_view to, std::string_view mode, std::string& result)> send;
};
Senders& message_senders();

// A mobile number other than the one last verified is not verified.
void mobile_number_changed(std::string_view last_verified);

// Verifies the mobile number by SMS or WhatsApp: the verified flag becomes the sender's answer,
// a verified number becomes the last verified one, and with the parameter "CRM_Mot_Sms" set a
// failed verification is recorded as a CRM contact. True when verified.
bool verify_mobile(Channel channel, std::string& last_verified);

// Sends a message (its text is written in the sender's window); with "CRM_Mot_Sms" set the
// contact is recorded with what the sender answered.
void send_message(Channel channel);

// A CRM contact of the client with this text, of the type, reason, sub-reason and object of the
// parameters "CRM_Tipo_Sms", "CRM_Mot_Sms", "CRM_SubMot_Sms" and "CRM_Obj_Sms". 0 when written.
int record_crm_contact(std::string_view text);

// The main e-mail into the claims and web e-mails that are empty. True when either changed.
bool fill_emails_from_main();

}  // namespace clients::client_form
