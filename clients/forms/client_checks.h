#pragma once
// Checks the client forms share: the user's rights on the client's type and the password that
// changes of clients pending approval ask for.
#include <string_view>

namespace clients {

inline constexpr std::string_view kNoTypeRight =
    "No tiene permisos para esta operación con este tipo de cliente / categoría.";

// The operation letter of a request: "A" add, "C" change, "B" delete, "V" view and any other.
const char* operation_letter(int request);
// A refusal of a client form: the exclamation beep and box (caption "Error"), its text translated.
void refuse(std::string_view text);
// The user may work with clients of the type in CLI:ID_TIPO_CLI for the request; false after the
// refusal box.
bool may_use_client_type(int request);
// A change of a client whose state reason is the parameter "Cli_Mot_Pend_Aprob" needs the password
// of "Cli_Mot_Pend_Clave"; false when it was not given. Other requests and clients pass.
bool change_authorised(int request);

// A document of a tax-id type (CUIT, CUIL) is a CUIT: its check digit must hold. True when it holds
// or the document is of another type.
bool document_cuit_valid();
inline constexpr std::string_view kBadCuit = "Nro de CUIT inválido. Verifíquelo";
inline constexpr std::string_view kBadCuitCaption = "Validación de N° de CUIT";

}  // namespace clients
