/*
 * Applies the identity rules to the client buffer: leaving data, the previous code as document
 * number, and the data read from a scanned document. The functions outside the unnamed namespaces
 * work on CLI without a form, which lets the handlers decide what to show again. Those that may
 * change nothing return a bool, and their handlers redisplay only on true. The previous code ends
 * in one of two fields, depending on the flag of the document type loaded into DOCTIP.
 */
#include "clients/client_form/handlers_identity.h"

#include <string>

#include "clients/client_form/handler_support.h"
#include "clients/client_form/routines.h"
#include "core/services/calendar.h"
#include "reference/pickers/personal_data.h"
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

// Blanks go from both ends: " 4521 " becomes "4521", which whole_number can then accept.
std::string trimmed(std::string_view text) { return std::string(rt::trim_left(rt::clip(text))); }

// A whole number of digits only, as the document number takes it.
bool whole_number(std::string_view text, double& value) {
    // Empty text, more than 20 characters, or any sign, point or inner blank is refused before
    // `value` is touched.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    value = 0;
    // Built digit by digit: "307" gives 3, then 30, then 307.
    for (char c : text) value = value * 10 + (c - '0');
    return true;
}

}  // namespace

void clear_leaving_when_active() {
    // An inactive client keeps its reason, date and time of leaving.
    if (CLI.ACTIVO == 0) return;
    CLI.ID_MOTIVO_EST = 0;
    CLI.FECHA_BAJA_D = 0;
    CLI.FECHA_BAJA_T = 0;
}

bool previous_code_to_document() {
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "Ingreso a Procedimiento");
    const long long grab = XPARAM.Get("Grab_cod_ant_doc").integer();
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "Grab_cod_ant_doc$: " + std::to_string(grab));
    // Only the value 1 turns the copy on; with any other, neither document field is touched.
    if (grab != 1) return false;
    const std::string code = trimmed(CLI.ID_CLIENTE_EXTERNO);
    // The code is about to become a document number: the trace only says whether there is one.
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "CLI:Id_Cliente_Externo: " + (code.empty() ? "" : "(oculto)"));
    DOCTIP.clear();
    DOCTIP.ID_TIPO_DOC = trimmed(CLI.ID_TIPO_DOC);
    // The type decides which field is written, so an unknown type ends the copy whatever the code
    // is.
    if (Access_DOCUMENTOS_TIPOS.TryFetch(DOCTIP_PORID) != rt::kNoError) return false;
    Dbg_Traza(std::string(kPreviousCodeEmbed) + "DOCTIP:Flag_Alfa: " + std::to_string(int{DOCTIP.FLAG_ALFA}));
    // "0" counts as no code for both kinds of type, so it never replaces a document number.
    if (code.empty() || code == "0") return false;
    if (DOCTIP.FLAG_ALFA == 1) {
        CLI.PASAP_NRO = code;
        return true;
    }
    double number = 0;
    // For a numeric type, a code such as "12-A" is refused and DOC_NRO keeps its value.
    if (!whole_number(code, number)) return false;
    CLI.DOC_NRO = number;
    return true;
}

bool read_identity_document() {
    // The reader works on local copies that start with the client's present values. CLI is written
    // only after it returns 0, so a failed reading cannot leave the client half changed.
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

namespace {

int person_type(ClientForm& f) {
    // The tab is chosen before the reset, so the reset already runs with the page that fits the
    // person type.
    show_identity_tab(f);
    f.Reset();
    return 0;
}

int activo(ClientForm& f) {
    clear_leaving_when_active();
    f.Reset();
    return 0;
}

int previous_code(ClientForm& f) {
    if (previous_code_to_document()) redisplay(f);
    return 0;
}

int display_name(ClientForm& f) {
    compose_business_name();
    redisplay(f);
    return 0;
}

int age(ClientForm& f) {
    // Edad belongs to the form, not to the client record, so it is worked out again from CLI and
    // only its own control is shown.
    f.Edad = static_cast<std::int16_t>(client_age());
    redisplay(f, "?LOC:EDAD");
    return 0;
}

int birth_calendar(ClientForm& f) {
    commit(f);
    CLI.FECHA_NAC_D = Calendario(CLI.FECHA_NAC_D, "Calendario");
    redisplay(f, "?CLI:FECHA_NAC_D");
    // The date was set by code here, not accepted in its field, so the age is refreshed by calling
    // that field's handler directly.
    return age(f);
}

int document_type(ClientForm& f) {
    commit(f);
    // The type is taken from the picker's row in DOCTIP. Without a pick the client keeps its type,
    // and the form is reset either way.
    if (picked(f, Documentos_Tipos_Elegir)) CLI.ID_TIPO_DOC = std::string_view(DOCTIP.ID_TIPO_DOC);
    f.Reset();
    return 0;
}

int scan_document(ClientForm& f) {
    commit(f);
    if (read_identity_document()) redisplay(f);
    return 0;
}

int reference_removal(ClientForm& f) {
    commit(f);
    tell_reference_removal();
    return 0;
}

using rt::event::Accepted;
// Several controls share a handler: the three name fields compose the same business name, and the
// three document buttons open the same picker. A new control for either needs only another entry
// here.
[[maybe_unused]] const bool registered = add_handlers({
    {"?CLI:TIPO_PERSONA", Accepted, person_type},
    {"?CLI:ACTIVO", Accepted, activo},
    {"?CLI:ID_CLIENTE_EXTERNO", Accepted, previous_code},
    {"?CLI:APELLIDO:2", Accepted, display_name},
    {"?CLI:NOMBRE:2", Accepted, display_name},
    {"?CLI:NOMBRE:4", Accepted, display_name},
    {"?CLI:FECHA_NAC_D", Accepted, age},
    {"?CALE:FNACI", Accepted, birth_calendar},
    {"?ELEGIRDOCEMP", Accepted, document_type},
    {"?ELEGIRDOCEMB", Accepted, document_type},
    {"?ELEGIRDOCINM", Accepted, document_type},
    {"?DOCSCAN", Accepted, scan_document},
    {"?ELIMINARCLIREF", Accepted, reference_removal},
});

}  // namespace

}  // namespace clients::client_form
