// CLIENTES:CAMBIAR: the client of an id opened in change mode on the calling thread.
#include <string>

#include "clients/client_form/form.h"
#include "core/frame/frame.h"
#include "outside/datos/globals.h"
#include "outside/runtime/text.h"

void Clientes_Cambiar(std::string_view id) {
    core::SourceProcedure procedure({&Clientes});
    const std::string text(rt::clip(id));
    if (text.empty()) return;
    procedure.OpenFiles();
    // A text that is not a number is client 0, which no client has.
    CLI.ID_CLIENTE = static_cast<std::int32_t>(rt::Value(text).integer());
    if (Clientes.access().TryFetch(CLI_PORID) == rt::kNoError) {
        GlobalRequest = ChangeRecord;
        Clientes_Ficha();
    }
    procedure.CloseFiles();
}
