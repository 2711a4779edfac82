#pragma once
// DOC:LECTOR2D:DATOS: the personal data of an Argentine identity document from its 2D (PDF417)
// code. The reader is a keyboard device: it types the code into the reader's window, which
// parses it.
#include <optional>
#include <string>
#include <string_view>

#include "outside/runtime/date_time.h"

namespace datos {

struct ScannedDocument {
    std::string surname, name, sex;   // as the document writes them
    double number = 0;                // the document number
    rt::Date birth = 0;
};

// The data of a scanned code: the current card's "trámite@APELLIDO@NOMBRES@SEXO@DNI@ejemplar@
// nacimiento@emisión…" or the older book's "@DNI@ejemplar@…@APELLIDO@NOMBRES@nacionalidad@
// nacimiento@SEXO@…", dates as dd/mm/yyyy. A reader set to another keyboard layout types '"' for
// '@'; that is read too. nullopt for anything else.
std::optional<ScannedDocument> parse_document_code(std::string_view code);

}  // namespace datos

// Opens the reader's window and waits for the code; 0 when a document was read into the five
// values (nothing else changes), 1 when the user gave up. Neither the code nor the values are
// traced or shown outside the window.
int DOC_LECTOR2D_DATOS(std::string& surname, std::string& name, std::string& sex, double& number,
                       rt::Date& birth);
