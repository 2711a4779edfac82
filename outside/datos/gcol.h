#pragma once
// GCOL: the records a procedure hands back to its caller on the same thread.
#include <string>

struct GcolRecords {
    // A payment means chosen for a contract: the card number as stored, never the readable one.
    struct Valores {
        std::string ID_TARJETA;     // 10 characters
        std::string TARJETA_NRO;    // 50
        std::string TITULAR;        // 50
    } VALORES;
};
extern thread_local GcolRecords GCOL;
