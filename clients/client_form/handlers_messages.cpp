/*
 * Verifies the client's mobile number, sends messages over three channels, and records the outcome
 * as a CRM contact. Sending goes through the shared Senders object, whose default is send_through.
 * The form keeps the last verified number, which verify_mobile updates and mobile_number_changed
 * compares with, so accepting an unchanged number does not lose its verified flag. Both sending
 * paths end in record_crm_contact, but only when the parameter CRM_Mot_Sms is not 0.
 */
#include "clients/client_form/handlers_messages.h"

#include "clients/client_form/handler_support.h"
#include "clients/senders.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/crm.h"
#include "outside/datos/transactions.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace clients::client_form {
namespace {

// Gives the three senders one signature, so callers choose by channel alone. The notification
// sender takes one more empty text than the others.
std::uint8_t send_through(Channel channel, std::string_view to, std::string_view mode, std::string& result) {
    switch (channel) {
        case Channel::Sms: return SMS_Envio(to, mode, 1, "", result);
        case Channel::WhatsApp: return WAPP_Envio(to, mode, 1, "", result);
        case Channel::Notification: return NOTIF_Envio(to, mode, 1, "", "", result);
    }
    // A channel outside the three cases answers 0, which verify_mobile reads as not verified.
    return 0;
}

// The sender's outcome as the form keeps it: a text of 32 characters.
std::string outcome(std::string_view result) { return std::string(rt::first_chars(rt::clip(result), 32)); }

// CRM codes are kept in 16 bits, so a parameter must fit between -32768 and 32767 to keep its
// value.
std::int16_t parameter(std::string_view name) { return static_cast<std::int16_t>(XPARAM.Get(name).integer()); }

bool records_contacts() { return parameter("CRM_Mot_Sms") != 0; }

void trace_flag() { Dbg_Traza("CLI:Flag_Tel_Movil_Verif " + std::to_string(int{CLI.FLAG_TEL_MOVIL_VERIF})); }

}  // namespace

// Built on the first call and returned by reference, so a sender put in its place stays in force
// for later verifications and messages.
Senders& message_senders() {
    static Senders senders{send_through};
    return senders;
}

void mobile_number_changed(std::string_view last_verified) {
    // A phone number is personal data: the trace says only that one was typed.
    Dbg_Traza(std::string("CLI:Tel_Movil ") + (CLI.TEL_MOVIL.is_blank() ? "" : "(oculto)"));
    // Both texts are clipped, so "555" and "555  " are the same number. When they match, the flag
    // keeps whatever value it has; any other number must be verified again.
    if (rt::clip(std::string_view(CLI.TEL_MOVIL)) == rt::clip(last_verified)) return;
    CLI.FLAG_TEL_MOVIL_VERIF = 0;
    trace_flag();
}

bool verify_mobile(Channel channel, std::string& last_verified) {
    std::string result;
    const std::string number(rt::clip(std::string_view(CLI.TEL_MOVIL)));
    // Only an answer of exactly 1 verifies the number; every other value clears the flag below.
    const bool verified = message_senders().send(channel, number, "VERIF", result) == 1;
    CLI.FLAG_TEL_MOVIL_VERIF = verified ? 1 : 0;
    // Remembered on success only, so a failed attempt leaves the previously verified number in the
    // form.
    if (verified) last_verified = number;
    trace_flag();
    if (!verified && records_contacts()) {
        Dbg_Traza("inserto error de verificacion de telefonos ");
        record_crm_contact("Error en la verificacion de telefonos." + outcome(result));
    }
    return verified;
}

void send_message(Channel channel) {
    std::string result;
    const bool notification = channel == Channel::Notification;
    // A notification is addressed to the client's number, the other channels to the mobile number.
    const std::string to = notification ? std::to_string(std::int32_t{CLI.ID_CLIENTE})
                                        : std::string(rt::clip(std::string_view(CLI.TEL_MOVIL)));
    // The returned code is not used here; the text in `result` is what goes into the contact. The
    // message is sent before the CRM parameter is looked at, so turning the records off does not
    // stop it.
    message_senders().send(channel, to, "ENVIO", result);
    if (!records_contacts()) return;
    // What was sent and what the sender answered, not a verification that never took place.
    const char* what = channel == Channel::Sms ? "Envío por SMS: "
                       : channel == Channel::WhatsApp ? "Envío por WhatsApp: " : "Envío de notificación: ";
    record_crm_contact(what + outcome(result));
}

int record_crm_contact(std::string_view text) {
    // The table manager's insert shows its own failure; the transaction's are shown here.
    auto tell = [](int rc) {
        rt::message("No se pudo registrar el contacto en el CRM.|" + rt::error_state().file_text, "Error",
                    rt::Icon::Exclamation);
        return rc;
    };
    // Nothing has been opened or written yet, so a failure here needs no closing.
    if (const int rc = TRANS_ABRIR(); rc != 0) return tell(rc);
    // Read and written in one transaction, so that no other contact takes the same number.
    const std::string highest = SQL_.FETCH("select isnull(max(id_contacto),0) from crm_contactos");
    CRMC.clear();
    // A highest number of "41" gives 42; in an empty table isnull answers 0 and the first contact
    // gets 1.
    CRMC.ID_CONTACTO = static_cast<std::int32_t>(rt::Value(highest).integer() + 1);
    CRMC.FECHA_D = rt::today();
    CRMC.FECHA_T = rt::clock();
    CRMC.ID_TIPO_CONTACTO = parameter("CRM_Tipo_Sms");
    CRMC.ID_MOTIVO = parameter("CRM_Mot_Sms");
    CRMC.ID_SUBMOTIVO = parameter("CRM_SubMot_Sms");
    CRMC.ID_OBJETIVO = parameter("CRM_Obj_Sms");
    CRMC.ORIGEN = "S";
    CRMC.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE);
    CRMC.TEXTO = text;
    CRMC.FLAG_CERRADO = 1;
    CRMC.ID_ESTADO = 2;
    const bool opened = Access_CRM_CONTACTOS.Open() == 0;
    // When the table cannot be opened no insert is tried, and the 1 makes the rest treat it as a
    // failed insert.
    const int inserted = opened ? Access_CRM_CONTACTOS.Insert() : 1;
    if (opened) Access_CRM_CONTACTOS.Close();
    // The table is closed first, then the transaction, which is told by 0 or 1 whether the insert
    // worked.
    const int closed = TRANS_CERRAR(inserted == 0 ? 0 : 1);
    // A failed insert decides the result even if closing failed too, so the user does not get a
    // second box.
    if (inserted != 0) return inserted;
    return closed != 0 ? tell(closed) : 0;
}

bool fill_emails_from_main() {
    // This is a view into CLI.EMAIL, not a copy. It stays valid below because only the other two
    // address fields are written.
    const std::string_view email = rt::clip(rt::trim_left(std::string_view(CLI.EMAIL)));
    if (email.empty()) return false;
    bool changed = false;
    // An address already filled in is kept. The comma puts `changed` under the same condition, so
    // it turns true only when a field was really written, with at most 254 characters.
    if (CLI.EMAIL_COB.is_blank()) CLI.EMAIL_COB = std::string(rt::first_chars(email, 254)), changed = true;
    if (CLI.EMAIL_WEB.is_blank()) CLI.EMAIL_WEB = std::string(rt::first_chars(email, 254)), changed = true;
    return changed;
}

namespace {

int mobile_number(ClientForm& f) {
    // The handler passes the number last verified in this form; the redisplay then shows the flag
    // if it was cleared.
    mobile_number_changed(f.TelMovilVerificado);
    redisplay(f);
    return 0;
}

template <Channel Through>
int verify(ClientForm& f) {
    commit(f);
    // The completion accepts every control again: that must not send a WhatsApp message.
    if (Through == Channel::WhatsApp && f.accepting_all()) return 0;
    // The form's own string is passed by reference, so a successful verification is remembered
    // there for the next change of number.
    verify_mobile(Through, f.TelMovilVerificado);
    redisplay(f);
    return 0;
}

template <Channel Through>
int send(ClientForm& f) {
    // Committed first, so the message goes to the number now on the screen.
    commit(f);
    send_message(Through);
    return 0;
}

int main_email(ClientForm& f) {
    if (fill_emails_from_main()) redisplay(f);
    return 0;
}

using rt::event::Accepted;
// Each button is bound to its own instance of the verify or send template, so the channel is fixed
// here and not looked up at run time.
[[maybe_unused]] const bool registered = add_handlers({
    {"?CLI:TEL_MOVIL", Accepted, mobile_number},
    {"?VERIFICARMOVILSMS", Accepted, verify<Channel::Sms>},
    {"?VERIFICARMOVILWAPP", Accepted, verify<Channel::WhatsApp>},
    {"?SMSENVIAR", Accepted, send<Channel::Sms>},
    {"?WAPPENVIAR", Accepted, send<Channel::WhatsApp>},
    {"?NOTIFENVIAR", Accepted, send<Channel::Notification>},
    {"?CLI:EMAIL", Accepted, main_email},
});

}  // namespace

}  // namespace clients::client_form
