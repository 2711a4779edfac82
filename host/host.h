#pragma once
// The host program's own work around the library: the embedded database it opens and the frame
// that offers the procedures.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exports/exports.h"
#include "display/qt/desktop.h"
#include "host/desktop_module.h"

namespace host {

// Every thread's database from now on: the embedded file at `path`, created with the schema and the
// demo data when it does not exist yet.
void use_demo_database(const std::string& path);
// Creates the file now, with the schema and the demo data, when it does not exist yet; a file that
// cannot be made is left for the command that opens it to report.
void create_demo_database_file(const std::string& path);

// The Spanish name of a subsystem for the frame's menu ("reference": "Tablas de referencia").
std::string subsystem_name(std::string_view subsystem);

// The procedures the frame offers: every export without arguments that opens a window of its own
// (it names the window's title); record forms are reached from their lists, not offered alone.
bool offered(const core::ExportEntry& e);
// The client records first ("Clientes", "Nuevo cliente" under "Clientes"), then one entry per offered export, grouped by subsystem and named by its window's title (twins of one
// title followed by their procedure's name); each starts its procedure, with the request its export
// names, on a runtime thread of its own and tells `report` why one could not run.
std::vector<desktop::MenuEntry> procedure_menu(std::function<void(const std::string&)> report);

// The client records as the frame's "Clientes" menu reaches them: a client chosen with the client
// picker and then its form to change it, or (`add`) the form on a new client. On the calling thread.
void client_records(bool add);

// `moltra` without a command: the library started, the frame shown until the user closes it, the
// library stopped. The exit status.
int run_frame(Desktop& session, const std::string& db_path);

}  // namespace host
