#pragma once
// The traceability-code reader: codes read by a reader on a serial port (or typed by a keyboard
// reader) become items of products::traced_items(); "Pesar" asks a scale on the same port.
#include <string>

#include "outside/runtime/decimal.h"

// Captures items of `product` (blank: any product), at most `max` of them (0 or less: no maximum).
// GlobalResponse: 1 after "&Aceptar", 2 after "Cancelar"; the items captured are kept either way.
void DataMatrix_LeerCom(std::string product = {}, rt::Decimal max = {});
