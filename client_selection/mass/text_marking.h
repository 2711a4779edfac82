#pragma once
// Marking clients of tag set 400 from a text or CSV file of one client per line: UTF-8 (with or
// without its byte-order mark) or Latin-1, lines ended by LF or CR LF.
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/datos/tags.h"

namespace client_selection {

enum class LineKey { Id, ExternalCode };

struct FileMarking {
    int rc = 0;                // 0 done; else nothing changed and `error` says why
    std::string error;
    long long counted = 0;     // lines whose client was found (a client listed twice counts twice)
    long long skipped = 0;     // lines that name no client: not a code, too long, or no such client
};

// Marks (or unmarks) in set 400 of `store` (:PTRM or TAGFILE_) the clients the file names. The
// file name is the caller's, passed here and never through a global. All or nothing: a file that
// cannot be read or a database failure leaves the set as it was. `progress`, when set, gets the
// name of each client found.
FileMarking mark_clients_from_file(const std::string& path, LineKey by, datos::TagStore store, bool mark,
                                   void (*progress)(std::string_view name, void* data) = nullptr, void* data = nullptr);

}  // namespace client_selection

// The windows "Marcar Clientes desde Archivo de Texto": by client id into the memory set, and by
// id or external code into the table set.
void Clientes_Marcar_Text();
void Clientes_Marcar_TagFile_Text();
