/*
 * Words the Spanish text for a failed table operation and shows it in a stop box, and keeps the
 * running procedure's name. ThrowFile only displays; FileMessage builds the text from its
 * arguments alone, so it takes no lock. The mutex guards the procedure name and nothing else.
 */
#include "outside/classlib/error_class.h"

#include "outside/runtime/message.h"

namespace classlib {
namespace {

constexpr int kLevelNotify = 5;

// What could not be done, in the person's words, by the manager's operation.
std::string what_failed(std::string_view operation) {
    if (operation == "Open") return "No se pudo abrir la tabla ";
    if (operation == "Fetch") return "No se pudo leer el registro de la tabla ";
    if (operation == "Insert") return "No se pudo agregar el registro a la tabla ";
    if (operation == "Update") return "No se pudo modificar el registro de la tabla ";
    if (operation == "Delete") return "No se pudo borrar el registro de la tabla ";
    if (operation == "UseFile") return "No se pudo usar la tabla ";
    return "No se pudo leer la tabla ";   // Next, Previous and the views' reads
}

}  // namespace

void ErrorClass::SetProcedureName(std::string_view name) {
    std::lock_guard lock(mutex_);
    procedure_name_ = name;
}

std::string ErrorClass::GetProcedureName() const {
    std::lock_guard lock(mutex_);
    // The copy is made while the lock is still held, so a name set later by another thread cannot
    // change the caller's string.
    return procedure_name_;
}

std::string ErrorClass::FileMessage(std::string_view operation, std::string_view table,
                                    const rt::ErrorState& error) {
    std::string text = what_failed(operation) + std::string(table) + ".";
    // Operation "Open" on table X with code 5 starts "No se pudo abrir la tabla X.||Error: (5) ".
    // The runtime's text for the code stands in when the error carries none.
    text += "||Error: (" + std::to_string(error.code) + ") " +
            (error.text.empty() ? rt::error_text_of(error.code) : error.text) + ".";
    if (!error.file_code.empty() || !error.file_text.empty()) {
        text += "|Base de datos: ";
        if (!error.file_code.empty()) text += "(" + error.file_code + ") ";
        text += error.file_text;
    }
    return text;
}

int ErrorClass::ThrowFile(std::string_view operation, std::string_view table, const rt::ErrorState& error) {
    rt::message(FileMessage(operation, table, error), "Error", rt::Icon::Stop, rt::kButtonOk, rt::kButtonOk);
    return kLevelNotify;
}

}  // namespace classlib
