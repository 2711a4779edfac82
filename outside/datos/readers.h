#pragma once
// The data library's readers and the group count that the client pickers call. A reader is a
// terminal device named in the settings file's [Lectores] section (a serial reader, or a
// keyboard-wedge reader on a terminal): the credential reader under "Credencial", the chip-card
// reader under "Chip", the identity-document 2D reader under "Documento2D"; each may give its line
// settings under the same name with "_Linea" ("9600,N,8,1"), and "Espera" gives the seconds a
// read waits for the card (10 when not set). A reader sends one reading, ended by a line end.
#include <cstdint>
#include <string>

#include "outside/runtime/date_time.h"

namespace datos {
class Field;
}

// The credential number the credential reader sends, up to 30 characters; empty when nothing
// came. The argument is the suite's optional BYTE, which no caller passes and nothing here reads.
std::string CREDENCIAL_LEER(std::uint8_t unused = 0);
// The credential number the chip-card reader sends, up to 30 characters; empty when nothing came.
std::string CRENDECIAL_MIFARE_BUSCAR();
// Reads the 2D code of an identity document and writes its number into `number` (a DECIMAL(11,0)
// field): 0 when it did; any other value, with the field unchanged, when not. With no reader in
// the settings the keyboard reader's window of DOC:LECTOR2D:DATOS reads the code.
std::uint8_t DOC_LECTOR2D(datos::Field& number);
// The persons of the group of the client in the client buffer on `day`: the group's holder (the
// client, or its reference client when it has one) and the clients that name that holder as their
// reference, each counted when it had been added by that day and had not left before it (still
// active, or its leaving date after the day). -1, with the error state set, when the count fails.
long FORMULA_CANT_PER(rt::Date day);
