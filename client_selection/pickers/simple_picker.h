#pragma once
// The simple client picker: one search box looked up at once in every field the user ticked, the
// ticks kept per user, and the credential, chip-card and identity-document readers.
#include <cstdint>
#include <functional>
#include <string>

namespace datos {
class Field;
}

// GlobalRequest 4 picks: GlobalResponse 1 with the client in the Clientes buffer, 2 cancelled.
void Clientes_Elegir_Simple();

namespace client_selection {

// The readers the picker asks; an empty member asks the data library's own device.
struct ClientReaders {
    std::function<std::string()> chip;                     // CRENDECIAL:MIFARE:BUSCAR
    std::function<std::string()> credential;               // CREDENCIAL:LEER
    std::function<std::uint8_t(datos::Field&)> document;   // DOC:LECTOR2D
};
// Tests play the devices; {} gives them back.
void set_client_readers(ClientReaders readers);

// What the pickers read: through the readers tests play, else the data library's devices.
std::string read_chip_card();
std::string read_credential();
std::uint8_t read_document(datos::Field& number);

}  // namespace client_selection
