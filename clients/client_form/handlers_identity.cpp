#include "clients/client_form/handlers_identity.h"

#include <string>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/document_reader.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace clients::client_form {
namespace {

constexpr std::string_view kPreviousCodeEmbed =
    "APP: MOLTRA.APP. Proc: Clientes:Ficha. Embed: CLI:Id_Cliente_Externo(Accepted). ";

std::string trimmed(std::string_view text) { return std::string(rt::trim_left(rt::clip(text))); }

// A whole number of digits only, as the document number takes it.
bool whole_number(std::string_view text, double& value) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return true;
}

}  // namespace

void clear_leaving_when_active() {
    if (CLI.ACTIVO == 0) return;
    CLI.ID_MOTIVO_EST = 0;
    CLI.FECHA_BAJA_D = 0;
    CLI.FECHA_BAJA_T = 0;
}

bool previous_code_to_document() {
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "Ingreso a Procedimiento");
    const long long grab = XPARAM.Get("Grab_cod_ant_doc").integer();
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "Grab_cod_ant_doc$: " + std::to_string(grab));
    if (grab != 1) return false;
    const std::string code = trimmed(CLI.ID_CLIENTE_EXTERNO);
    // The code is about to become a document number: the trace only says whether there is one.
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "CLI:Id_Cliente_Externo: " + (code.empty() ? "" : "(oculto)"));
    DOCTIP.clear();
    DOCTIP.ID_TIPO_DOC = trimmed(CLI.ID_TIPO_DOC);
    if (Access_DOCUMENTOS_TIPOS.TryFetch(DOCTIP_PORID) != rt::kNoError) return false;
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "DOCTIP:Flag_Alfa: " + std::to_string(int{DOCTIP.FLAG_ALFA}));
    if (code.empty() || code == "0") return false;
    if (DOCTIP.FLAG_ALFA == 1) {
        CLI.PASAP_NRO = code;
        return true;
    }
    double number = 0;
    if (!whole_number(code, number)) return false;
    CLI.DOC_NRO = number;
    return true;
}

bool read_identity_document() {
    std::string surname(CLI.APELLIDO), name(CLI.NOMBRE), sex(CLI.SEXO);
    double number = CLI.DOC_NRO;
    rt::Date birth = CLI.FECHA_NAC_D;
    if (DOC_LECTOR2D_DATOS(surname, name, sex, number, birth) != 0) return false;
    CLI.APELLIDO = surname;
    CLI.NOMBRE = name;
    CLI.SEXO = sex;
    CLI.DOC_NRO = number;
    CLI.FECHA_NAC_D = birth;
    return true;
}

void tell_reference_removal() {
    rt::message("Para ejecutar esta opción, vaya a Opciones Especiales del Administrador de Clientes| Tenga en "
                "cuenta que esta operación no es reversible.| Los movimientos anteriores quedarán asociados el "
                "cliente de referencia.",
                "ATENCIÓN", rt::Icon::Exclamation);
}

}  // namespace clients::client_form
