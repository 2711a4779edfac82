// The client form's buttons to the windows about the same client: its photo file, biometrics,
// contracts, histories, a new contact, the clients that reference it, the document folder, the
// extra fields and the self-service portal.
#include <algorithm>
#include <filesystem>
#include <string>

#include "clients/calls.h"
#include "clients/client_form/form.h"
#include "clients/client_form/photo.h"
#include "clients/forms/child_rows.h"
#include "clients/placeholders.h"
#include "contracts/client_contracts.h"
#include "clients/portal.h"
#include "clients/query_lists/query_lists.h"
#include "core/services/trace.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/display.h"
#include "outside/runtime/opener.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace clients::client_form {

namespace {

// Goes with the portal's lambda to rt::start; no other button uses it.
constexpr std::size_t kStack = 25000;

// Read from the buffer at the moment of the call, so whatever form routine runs first must leave
// CLI on the client meant.
std::int32_t client_id() { return CLI.ID_CLIENTE; }
std::string clipped(std::string_view text) { return std::string(rt::clip(text)); }

// The photo file goes to the desktop's viewer only when it is this client's own photo file.
int open_photo(ClientForm& f) {
    // One clipped copy of the path serves the ownership test, the opening and the trace, so the
    // three speak of the same text.
    const std::string path = clipped(std::string_view(CLI.FOTO));
    // The order matters: a path that fails own_photo_file is not handed to rt::open_own_file. The
    // answer is also false when the picture control cannot be attached, and then nothing opens.
    // Either refusal leaves a trace line and no box.
    if (!own_photo_file(f, path) || !rt::open_own_file(path))
        Dbg_Traza("Ampliar Foto: no se abre \"" + path + "\"");
    return 0;
}

// A window about the client: the form commits its screen, waits for the window and resets.
template <void (*Open)()>
int about_client(ClientForm& f) {
    // The Open functions take no arguments and read CLI themselves, so Update has to come first;
    // otherwise they would pass on the values from before the last typing.
    f.Update();
    Open();
    f.Reset(true);
    return 0;
}

// These four are the template arguments of about_client. They read the id and the texts from CLI
// when the button is pressed, not when the handlers are registered.
void biometrics() { clients::call("DATOSBIO:CAPTURAR@Flsb", {client_id(), clipped(std::string_view(CLI.RAZON_SOCIAL))}); }
void contracts() { Contratos_Cli(client_id()); }
void sales() { HistorialVenta_FichaCliente(client_id(), clipped(std::string_view(CLI.ID_CLIENTE_EXTERNO))); }
void fees() { HistorialCuotas_FichaCliente(client_id(), clipped(std::string_view(CLI.ID_CLIENTE_EXTERNO))); }

int new_contact(ClientForm& f) {
    f.Update();
    // The mode travels in a global, with 1 for adding, so it is set before the contact window
    // opens. The answer comes back the same way in GlobalResponse.
    GlobalRequest = 1;
    const rt::Control* contacts = f.control_of("?CHILDLIST:4");
    // Passes how many contacts are already listed, or 0 when the form has no such list.
    Clientes_Adherentes_Ficha(static_cast<std::int32_t>(contacts ? contacts->rows.size() : 0));
    f.Reset(true);
    // Done after Reset, so the new contact is added to the list as Reset left it. With an answer
    // other than 1 nothing is appended.
    if (GlobalResponse == 1) append_contact(f);
    return 0;
}

// One row of the referenced clients from the statement's columns (the collector when asked).
void add_referenced(ClientForm& f, bool with_collector) {
    // Columns are read by position, so this must keep step with the SELECT in load_referenced: 8
    // is the category, 9 the birth date, and 10 exists only in the statement that asks for the
    // collector.
    ReferencedClient q;
    q.Id_Cliente = std::atoi(SQL_.COL(1).c_str());
    q.Id_Cliente_Externo = rt::first_chars(clipped(SQL_.COL(2)), 14);
    q.Razon_Social = rt::first_chars(clipped(SQL_.COL(3)), 100);
    q.Relacion = rt::first_chars(clipped(SQL_.COL(4)), 50);
    q.Activo = static_cast<std::uint8_t>(std::atoi(SQL_.COL(5).c_str()));
    // Keeps the first ten characters, so "2020-01-31 00:00:00" is read as "2020-01-31". A text
    // that is not a date gives 0, the value used for no date.
    const auto day = [](const std::string& text) {
        const std::string t = clipped(text);
        return static_cast<std::int32_t>(rt::date_from_iso(t.substr(0, std::min<std::size_t>(t.size(), 10))).value_or(0));
    };
    q.FechaAlta = day(SQL_.COL(6));
    q.FechaBaja = day(SQL_.COL(7));
    const std::string birth = SQL_.COL(9);
    Dbg_Traza(birth);
    const rt::Date born = day(birth);
    Dbg_Traza(rt::format(rt::Value(static_cast<long long>(born)), "@d6"));
    // Without a birth date the age is the text "0", and FORMULA_EDAD is not called.
    q.Edad = born != 0 ? FORMULA_EDAD(born) : "0";
    if (with_collector) q.Id_Proveedor = rt::first_chars(clipped(SQL_.COL(10)), 20);
    q.Categ = rt::first_chars(clipped(SQL_.COL(8)), 50);
    f.QClientes.push_back(std::move(q));
}

// Rebuilds all rows in the order of QClientes, so list row n is element n - 1. open_referenced
// depends on that match, so a change of order in QClientes needs this call after it.
void show_referenced(ClientForm& f) {
    rt::Control* list = f.control_of("?Q:CLIENTES");
    if (!list) return;
    list->rows.clear();
    for (const ReferencedClient& q : f.QClientes) {
        auto date = [](std::int32_t d) { return std::string(rt::trim_left(rt::format(rt::Value(static_cast<long long>(d)), "@d6"))); };
        list->rows.push_back({std::to_string(q.Id_Cliente), q.Id_Cliente_Externo, q.Razon_Social, q.Categ, q.Relacion,
                              std::to_string(q.Activo), date(q.FechaAlta), date(q.FechaBaja), q.Edad, q.Id_Proveedor});
    }
    // Selection counts from 1; 0 means no row is selected.
    list->selected = list->rows.empty() ? 0 : 1;
    f.procedure_window().refresh();
}

int load_referenced(ClientForm& f) {
    const std::int32_t id = client_id();
    if (id == 0) return 0;   // a client being added has no id yet
    f.QClientes.clear();
    // Shows the emptied list at once, so the earlier rows are gone from the screen while the
    // statements run.
    show_referenced(f);
    const std::string columns =
        "SELECT c.Id_Cliente,c.Id_Cliente_Externo,c.Razon_Social,r.Descripcion,c.activo,c.Fecha_alta,c.Fecha_Baja,"
        "T.Descripcion,c.Fecha_Nac";
    // Kept apart from the columns so the collector can be slipped in between as column 10. The
    // outer joins keep clients that have no relation or category.
    const std::string from = " FROM Clientes c LEFT OUTER JOIN Clientes_Relaciones r ON c.Id_Cli_Relac = r.Id_Cli_Relac "
                             " LEFT OUTER JOIN Clientes_Tipos T  ON C.id_Tipo_Cli = T.id_Tipo_Cli   WHERE Id_Cliente_Ref = ?";
    // Appends to QClientes without clearing it, and closes the statement before another can use
    // the shared SQL_.
    auto fill = [&](const std::string& sql, std::int32_t ref, bool with_collector) {
        Dbg_Traza(sql);
        SQL_.EXEC(sql, {std::int64_t{ref}});
        while (SQL_.NEXT() == 0) add_referenced(f, with_collector);
        SQL_.CLOSE();
    };
    fill(columns + ",c.id_cobrador " + from, id, true);
    const std::int32_t ref = CLI.ID_CLIENTE_REF;
    // With no reference the line names the client itself, for example "7    A-77    Otro". With
    // one it is taken from CLI2, which is read here and not loaded.
    f.ReferenceText = ref == 0
        ? std::to_string(id) + "    " + clipped(std::string_view(CLI.ID_CLIENTE_EXTERNO)) + "    " + clipped(std::string_view(CLI.RAZON_SOCIAL))
        : std::to_string(static_cast<std::int32_t>(CLI2.ID_CLIENTE)) + "    " + clipped(std::string_view(CLI2.ID_CLIENTE_EXTERNO)) +
              "    " + clipped(std::string_view(CLI2.RAZON_SOCIAL));
    if (rt::Control* text = f.control_of("?CLIENTEREFERENCIADO")) text->text = f.ReferenceText;
    // A referenced client sees the holder's other referenced clients, itself among them.
    if (f.QClientes.empty() && ref != 0) fill(columns + from, ref, false);
    // Ordered by business name without regard to case; equal names keep the order the database
    // gave. It must come before show_referenced, which copies the order to the list.
    std::stable_sort(f.QClientes.begin(), f.QClientes.end(), [](const ReferencedClient& a, const ReferencedClient& b) {
        return rt::compare_nocase(a.Razon_Social, b.Razon_Social) < 0;
    });
    show_referenced(f);
    return 0;
}

int open_referenced(ClientForm& f) {
    const rt::Control* list = f.control_of("?Q:CLIENTES");
    // The selection is checked against QClientes, not the control's rows, because it is used as an
    // index there: row 1 is element 0.
    if (list && list->selected >= 1 && static_cast<std::size_t>(list->selected) <= f.QClientes.size()) {
        const std::int32_t id = f.QClientes[static_cast<std::size_t>(list->selected - 1)].Id_Cliente;
        if (id != 0) clients::start("CLIENTES:CAMBIAR@Fsb", {std::to_string(id)});
    }
    f.procedure_window().select(f.control("?Q:CLIENTES"));
    return 0;
}

// The folder only changes when one is chosen.
int choose_folder(ClientForm& f) {
    // The dialog picks files, so the folder has to be worked out from the answer. It starts from
    // the folder the client already has.
    const auto chosen = rt::ask_file({.title = "Carpeta", .file = clipped(std::string_view(CLI.CARPETA)),
                                                   .filter = "All Files|*.*", .save = false});
    if (chosen && !chosen->empty()) {
        std::error_code ec;
        const std::filesystem::path p(*chosen);
        // A folder is taken as it is and a file gives the folder it lies in: "C:\Docs\ana.pdf"
        // becomes "C:\Docs". With the error code passed in, a path that cannot be examined does
        // not throw but counts as a file.
        CLI.CARPETA = std::filesystem::is_directory(p, ec) ? p.string() : p.parent_path().string();
        f.procedure_window().display();
    }
    return 0;
}

// Uses the same "CLIENTE" name and id that write_after_row later gives to XCAMPOS_GUARDAR, so the
// two must change together.
int extra_fields(ClientForm& f) {
    XCAMPOS_DATOS(f.request(), "CLIENTE", client_id());
    return 0;
}

// The id is copied into the lambda as text, because the thread can outlive this call and CLI may
// hold another client by then. Reset runs without waiting for the portal to close.
int portal(ClientForm& f) {
    f.Update();
    // The portal lives on by itself, on a thread of its own.
    rt::start([id = std::to_string(client_id())] { CLIENTE_PORTAL(id); }, kStack);
    f.Reset(true);
    return 0;
}

// The variable exists so that add_handlers runs during static initialisation. Each about_client
// instance is a separate plain function, which lets one template serve four buttons.
[[maybe_unused]] const bool registered = add_handlers({
    {"?AMPLIARFOTO", rt::event::Accepted, open_photo},
    {"?BOTON:BIOMETRICOS", rt::event::Accepted, about_client<biometrics>},
    {"?BCONTRATOS", rt::event::Accepted, about_client<contracts>},
    {"?VENTASHIST", rt::event::Accepted, about_client<sales>},
    {"?CUOTASHIST", rt::event::Accepted, about_client<fees>},
    {"?AGRE_ADHE", rt::event::Accepted, new_contact},
    {"?CLIREF", rt::event::Accepted, load_referenced},
    {"?CLIREFCAMBIAR", rt::event::Accepted, open_referenced},
    {"?LOOKUPFILE", rt::event::Accepted, choose_folder},
    {"?DATOSADIC", rt::event::Accepted, extra_fields},
    {"?CLIENTE:PORTAL", rt::event::Accepted, portal},
});

}  // namespace

}  // namespace clients::client_form
