/*
 * Answers whether the client in CLI may be worked on, for the forms that share these rules. The
 * user's right to the category and the approval password depend on the request, while the document
 * check looks only at the document. may_use_client_type() shows its own refusal; the document
 * check only answers, and its caller has to show the text.
 */
#include "clients/forms/client_checks.h"

#include <string>

#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "outside/classlib/translator_class.h"
#include "outside/datos/client_services.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace clients {

const char* operation_letter(int request) {
    switch (request) {
        case 1: return "A";
        case 2: return "C";
        case 3: return "B";
        default: return "V";
    }
}

void refuse(std::string_view text) {
    rt::display().beep();
    rt::message(Translator.Translate(text), "Error", rt::Icon::Exclamation);
}

bool may_use_client_type(int request) {
    // CLIENTES_TIPOS_VERIFICAR_USU answers 0 when the user has the right.
    if (CLIENTES_TIPOS_VERIFICAR_USU(static_cast<std::int16_t>(CLI.ID_TIPO_CLI), operation_letter(request)) == 0) return true;
    refuse(kNoTypeRight);
    return false;
}

bool change_authorised(int request) {
    const long pending = static_cast<long>(XPARAM.Get("Cli_Mot_Pend_Aprob").integer());
    // A parameter of 0 switches the password off, so a client whose reason is 0 does not ask for
    // it either.
    if (request != 2 || pending == 0 || pending != static_cast<std::int16_t>(CLI.ID_MOTIVO_EST)) return true;
    // The password goes from the parameter to the box, never into the trace or a message.
    const std::string password(rt::clip(XPARAM.Get("Cli_Mot_Pend_Clave").text()));
    // CLAVE answers 0 when the password was given correctly.
    return CLAVE("Clave de Autorizacón de Dirección", password) == 0;
}

bool document_cuit_valid() {
    if (CLI.DOC_NRO.is_blank()) return true;
    DOCTIP.clear();
    DOCTIP.ID_TIPO_DOC = std::string(rt::clip(std::string_view(CLI.ID_TIPO_DOC)));
    // A document type that is not found, or one marked as alphanumeric, has no check digit to test
    // and passes.
    if (Access_DOCUMENTOS_TIPOS.TryFetch(DOCTIP_PORID) != rt::kNoError || DOCTIP.FLAG_ALFA == 1) return true;
    const std::string_view tax_code = rt::clip(std::string_view(DOCTIP.ID_TRIBUTARIO));
    if (tax_code != "80" && tax_code != "86") return true;
    // The number is turned into plain digits without a fraction. It is valid when CUIT_VALIDAR
    // gives the same digits back.
    const std::string digits = rt::Value(double{CLI.DOC_NRO}).decimal().truncated().to_string();
    return CUIT_VALIDAR(digits) == digits;
}

}  // namespace clients
