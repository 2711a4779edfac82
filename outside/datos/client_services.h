#pragma once
// The data library's services the client records call: tax id and e-mail checks, ages, postal
// codes, files, client-type rights, the password box, the extra fields and the black list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/value.h"
#include "outside/runtime/date_time.h"

namespace datos {
class Blob;
}

// The tax id as it should be written: the same text with the check digit its first ten digits
// give. Anything but eleven digits (dashes and blanks aside), or ten digits that admit no check
// digit, answers an empty text, so that it differs from any input.
std::string CUIT_VALIDAR(std::string_view cuit);
// "Cuit IN (?, …)": the spellings under which the same CUIT may be stored (as given, and its 11
// digits bare and in the dashed form "20-12345678-6" other programs write), added to params.
std::string same_cuit_condition(std::string_view cuit, db::Params& params);

// Non-zero when the text is not a valid address. A blank text has nothing to check and passes;
// with `single` 0 the text may hold several addresses separated by ";" or ",".
std::uint8_t EMAILS_VALIDAR(std::string_view address, int single = 0);

// Whole years from the birth date to `at` (0: today), as text; "0" without a birth date or for
// a birth date after `at`.
std::string FORMULA_EDAD(rt::Date birth, rt::Date at = 0);

// The postal code of an address on a street: the province's letter and the locality's code (the
// four-digit postal code the localities are numbered by). Empty for street 0 or an unknown street.
std::string CP(std::int32_t street, std::int32_t number, std::string_view apartment);

// Reads the whole file into `blob`; 0 when read, else the runtime error code (the error state
// says why) and `blob` is left as it was. Only a regular file is read: a symbolic link, a FIFO or
// a device is refused.
int FILETOBLOB(std::string_view path, std::string& blob);
// The same into a record's BLOB field.
int FILETOBLOB(std::string_view path, datos::Blob& field);
// Creates the folder and its missing parents; 0 when it exists afterwards.
int CREATEDIRECTORY(std::string_view path);

// Non-zero when the current user may not do the operation ("A" insert, "C" change, "B" delete,
// "V" view; anything else counts as "V") on clients of the type. A type without rows in
// CLIENTES_TIPOS_USU is open to every user, and so is every type without a logged-in user; a
// failing read refuses.
int CLIENTES_TIPOS_VERIFICAR_USU(std::int16_t client_type, std::string_view letter);

// Asks for a password in a box of its own; 0 when the typed one equals `expected`. Neither the
// expected nor the typed text is traced or shown.
int CLAVE(std::string_view title, std::string_view expected);

// Extra fields of an entity ("CLIENTE"): loaded into the thread's store, checked, stored and edited.
// CARGAR answers 0 when read; VALIDAR non-zero while a required field is blank (never in view
// mode, request 6); GUARDAR 0 when stored under `id`; DATOS shows them for editing, 1 accepted.
int XCAMPOS_CARGAR(int request, std::string_view entity, std::int32_t id, std::int16_t client_type = 0);
int XCAMPOS_VALIDAR(int request);
int XCAMPOS_GUARDAR(int request, std::string_view entity, std::int32_t id);
int XCAMPOS_DATOS(int request, std::string_view entity, std::int32_t id);

namespace datos {
// The values of the extra fields loaded on this thread, in field order: {id, description, value}.
struct ExtraField {
    std::int16_t id = 0;
    std::string description;
    bool required = false;
    std::string value;
};
std::vector<ExtraField>& extra_fields();
}  // namespace datos

// Checks a client against the black list by tax id and document number: a hit is shown and
// answers 1; 0 when the client is not on it; a failing read is shown and answers its code.
int CLIENTE_VERIFLISTANEGRA(std::int32_t client);
