/*
 * Looks a routine up in the server registry, executes it on the thread's connection with bound
 * arguments, and turns exceptions into an error text.
 */
#include "contracts/billing/server_procedures.h"

#include <exception>

#include "outside/db/connection.h"
#include "outside/db/server/routines.h"
#include "outside/runtime/text.h"

namespace contracts::billing {

bool run_named_procedure(std::string_view name, const db::Params& args, std::string& first_column,
                         std::string& error) {
    first_column.clear();
    const std::string wanted(rt::clip(name));
    const db::server::Procedure* procedure = db::server::find_procedure(wanted);
    if (!procedure) {
        error = "El procedimiento " + wanted + " no existe en la base de datos.";
        return false;
    }
    std::string marks;
    // Two arguments give " ?, ?", so the statement reads EXEC name ?, ? and no value is spliced
    // in.
    for (std::size_t i = 0; i < args.size(); ++i) marks += i == 0 ? " ?" : ", ?";
    try {
        auto rows = db::thread_connection().query("EXEC " + procedure->name + marks, args);
        if (rows->next() && rows->column_count() > 0) first_column = rows->column(0).text();
        // Reading to the end lets an error raised by a later row reach the catch and fail the
        // call.
        while (rows->next()) {
        }
        return true;
    } catch (const std::exception& e) {
        error = "Error al ejecutar el procedimiento " + wanted + ": " + e.what();
        return false;
    }
}

}  // namespace contracts::billing
