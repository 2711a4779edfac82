#include "host/host.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/startup/startup.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "outside/db/firebird_settings.h"
#include "outside/runtime/message.h"
#include "outside/runtime/thread.h"

namespace host {
namespace {

// The floor of the runtime makes the system's customary stack size a sane one.
constexpr std::size_t kProcedureStack = 25000;

}  // namespace

void use_demo_database(const std::string& path) {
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
    settings.on_create = create_demo_database;
    db::configure(std::move(settings));
}

void create_demo_database_file(const std::string& path) {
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

std::string readable_name(std::string_view procedure) {
    static const std::pair<std::string_view, std::string_view> kActions[] = {
        {"ELEGIR", "elegir"},           {"ELEGIRCONTAG", "elegir varios"},
        {"ELEGIRCONFILTRO", "elegir con filtro"}, {"ELEGIRCONPAIS", "elegir con país"},
        {"FICHA", "ficha"},             {"GLOBAL", "global"},
    };
    auto words = [](std::string_view part) {
        std::string out;
        for (char c : part) out += c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::size_t colon = procedure.find(':');
    std::string_view table = procedure.substr(0, colon);
    if (table.starts_with("TAB_")) table.remove_prefix(4);
    std::string name = words(table);
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    std::string_view rest = colon == std::string_view::npos ? std::string_view() : procedure.substr(colon + 1);
    std::string actions;
    while (!rest.empty()) {
        const std::size_t next = rest.find(':');
        std::string_view action = rest.substr(0, next);
        std::string said = words(action);
        for (const auto& [code, text] : kActions)
            if (code == action) said = text;
        actions += (actions.empty() ? "" : " ") + said;
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return actions.empty() ? name : name + " — " + actions;
}

bool offered(const core::ExportEntry& e) {
    std::string_view procedure = core::procedure_of(e.e.name);
    return e.args.empty() && procedure != "MOLTRA:INIT" && procedure != "MOLTRA:KILL";
}

std::vector<desktop::MenuEntry> procedure_menu(std::function<void(const std::string&)> report) {
    std::vector<desktop::MenuEntry> menu;
    for (const core::ExportEntry* e : core::exports()) {
        if (!offered(*e)) continue;
        menu.push_back({subsystem_name(e->e.subsystem), readable_name(core::procedure_of(e->e.name)), [e, report] {
                            rt::start(
                                [e, report] {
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
