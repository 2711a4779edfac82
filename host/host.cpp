#include "host/host.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/startup/startup.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/clients.h"
#include "outside/db/connection.h"
#include "outside/db/firebird_settings.h"
#include "outside/db/server/number_cipher.h"
#include "outside/runtime/message.h"
#include "outside/runtime/thread.h"

namespace host {
namespace {

// The floor of the runtime makes the system's customary stack size a sane one.
constexpr std::size_t kProcedureStack = 25000;

}  // namespace

void use_demo_database(const std::string& path) {
    // The demo's card numbers are kept under a key made on its first run; a demo database of an
    // earlier release needs it too, to encipher the numbers it kept in the old form. A key that
    // cannot be made shows when a number is converted (the upgrade then fails, saying why).
    (void)db::server::make_number_key_if_missing();
    db::Settings settings;
    if (db::is_firebird_url(path)) {
        // An empty server database gets the demo data as a new file does; a wrong setting or a
        // missing login shows when the frame first opens the database.
        try {
            settings = db::firebird_settings(path);
        } catch (const db::Error& e) {
            rt::message(e.what(), "Error");
            settings.backend = db::Backend::Firebird;
        }
        GLO.MOTORDB.set("FIREBIRD");
    } else {
        std::error_code ignored;   // a folder that cannot be made shows up when the file is opened
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        settings.backend = db::Backend::Sqlite;
        settings.sqlite_path = path;
    }
    datos::use_declared_schema(settings);
    settings.on_create = create_demo_database;   // demo rows only in a new database, never on upgrade
    db::configure(std::move(settings));
}

void create_demo_database_file(const std::string& path) {
    (void)db::server::make_number_key_if_missing();
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) return;
    db::Settings before = db::settings();
    use_demo_database(path);
    try {
        db::thread_connection();
    } catch (const std::exception&) {
        // The command opens the file again and says why it cannot.
    }
    db::close_thread_connection();
    db::configure(std::move(before));
}

std::string subsystem_name(std::string_view subsystem) {
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"core", "Núcleo"},
        {"reference", "Tablas de referencia"},
        {"clients", "Clientes"},
        {"client_selection", "Selección de clientes"},
        {"contracts", "Contratos y socios"},
        {"vouchers", "Comprobantes"},
        {"products", "Productos, precios y proveedores"},
        {"treasury", "Tesorería y medios de pago"},
        {"navigation", "Navegación y menús"},
        {"reports", "Informes e impresión"},
        {"integrations", "Mensajería, web y control de acceso"},
    };
    for (const auto& [code, name] : kNames)
        if (code == subsystem) return std::string(name);
    return std::string(subsystem);
}

bool offered(const core::ExportEntry& e) { return e.args.empty() && !e.e.title.empty(); }

void client_records(bool add) {
    std::vector<rt::Value> none;
    const core::ExportEntry* form = core::find_export("CLIENTES:FICHA@F");
    if (add) {
        CLI.clear();
        GlobalRequest = InsertRecord;
        if (form) core::run_export(*form, none);
        return;
    }
    const core::ExportEntry* picker = core::find_export("CLIENTES:ELEGIR@F");
    const core::ExportEntry* change = core::find_export("CLIENTES:CAMBIAR@Fsb");
    if (!picker || !change) return;
    GlobalRequest = SelectRecord;
    core::run_export(*picker, none);
    if (GlobalResponse != RequestCompleted) return;
    // The picker's row holds only the listed fields: the form reads the whole client again.
    std::vector<rt::Value> id{rt::Value(CLI.ID_CLIENTE.get().text())};
    core::run_export(*change, id);
}

std::vector<desktop::MenuEntry> procedure_menu(std::function<void(const std::string&)> report) {
    std::vector<const core::ExportEntry*> shown;
    for (const core::ExportEntry* e : core::exports())
        if (offered(*e)) shown.push_back(e);
    std::vector<desktop::MenuEntry> menu;
    for (const bool add : {false, true})
        menu.push_back({subsystem_name("clients"), add ? "Nuevo cliente" : "Clientes",
                        [add] { rt::start([add] { client_records(add); }, kProcedureStack); }});
    for (const core::ExportEntry* e : shown) {
        // Twins over an alias share their window's title; the procedure's name tells them apart.
        const bool twin = std::count_if(shown.begin(), shown.end(), [e](const core::ExportEntry* other) {
                              return other->e.subsystem == e->e.subsystem && other->e.title == e->e.title;
                          }) > 1;
        std::string text = e->e.title;
        if (twin) text += " (" + std::string(core::procedure_of(e->e.name)) + ")";
        menu.push_back({subsystem_name(e->e.subsystem), std::move(text), [e, report] {
                            rt::start(
                                [e, report] {
                                    GlobalRequest = static_cast<std::uint8_t>(e->e.request);
                                    std::vector<rt::Value> args;
                                    core::RunResult r = core::run_export(*e, args);
                                    // The status bar names the procedure while it runs.
                                    report(r.ran() ? std::string() : e->e.name + ": " + r.error);
                                },
                                kProcedureStack);
                        }});
    }
    return menu;
}

int run_frame(Desktop& session, const std::string& db_path) {
    use_demo_database(db_path);
    try {
        db::thread_connection();   // a new database is made now, not when a procedure first reads
    } catch (const std::exception& e) {
        session.show_status(e.what());
    }
    MOLTRA_INIT(nullptr, nullptr);
    rt::set_program_end([&session] { session.end_program(); });
    int status = session.run_frame("MOLTRA", procedure_menu([&session](const std::string& why) {
                                       session.show_status(why);
                                   }));
    rt::set_program_end({});
    MOLTRA_KILL();
    db::close_thread_connection();
    return status;
}

}  // namespace host
