#include "core/exports/program.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/exports/call.h"
#include "core/startup/startup.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"

namespace core {

const char* const kUsage =
    "usage: moltra exports\n"
    "       moltra call EXPORT [ARG...] [--db FILE]\n"
    "\n"
    "  exports    list the exported procedures, one a line\n"
    "  call       run one without a window and print its transcript (JSON)\n"
    "  --db FILE  the embedded database to use (created on first use)\n";

namespace {

// Options that later commands take; named now so that they are not read as arguments.
constexpr std::string_view kNotYetSupported[] = {"--script", "--request", "--param", "--global",
                                                 "--user"};

bool is_option_like(std::string_view word) {
    return word.size() > 2 && word.starts_with("--") &&
           std::isalpha(static_cast<unsigned char>(word[2]));
}

}  // namespace

Command parse_command_line(const std::vector<std::string>& words) {
    Command c;
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < words.size() && c.error.empty(); ++i) {
        std::string_view w = words[i];
        std::string_view option = w.substr(0, w.find('='));
        if (!is_option_like(w)) {
            plain.push_back(words[i]);
        } else if (option == "--db") {
            if (w.size() > option.size()) c.db_path = w.substr(option.size() + 1);
            else if (i + 1 < words.size()) c.db_path = words[++i];
            else c.error = "--db needs a file name";
            if (c.error.empty() && c.db_path.empty()) c.error = "--db needs a file name";
        } else if (std::find(std::begin(kNotYetSupported), std::end(kNotYetSupported), option) !=
                   std::end(kNotYetSupported)) {
            c.error = std::string(option) + " is not yet supported";
        } else if (w == "--help") {
            plain.insert(plain.begin(), "help");
        } else {
            c.error = "unknown option " + std::string(option);
        }
    }
    if (!c.error.empty() || plain.empty() || plain[0] == "help") return c;

    if (plain[0] == "exports") {
        c.kind = Command::Exports;
        if (plain.size() > 1) c.error = "exports takes no arguments";
    } else if (plain[0] == "call") {
        c.kind = Command::Call;
        if (plain.size() < 2) c.error = "call needs the name of an export";
        else c.export_name = plain[1];
        if (plain.size() > 2) c.args.assign(plain.begin() + 2, plain.end());
    } else {
        c.error = "unknown command \"" + plain[0] + "\"";
    }
    return c;
}

std::string default_database_path() {
    namespace fs = std::filesystem;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = data && *data ? fs::path(data)
                    : home && *home ? fs::path(home) / ".local" / "share"
                                    : fs::current_path();
    return (base / "moltra" / "moltra.db").string();
}

int run_program(const Command& command, std::ostream& out, std::ostream& err) {
    if (!command.error.empty()) {
        err << "moltra: " << command.error << "\n" << kUsage;
        return 2;
    }
    if (command.kind == Command::Usage) {
        out << kUsage;
        return 0;
    }

    std::string path = command.db_path.empty() ? default_database_path() : command.db_path;
    std::error_code ignored;   // a folder that cannot be made shows up when the file is opened
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    db::Settings settings;
    settings.backend = db::Backend::Sqlite;
    settings.sqlite_path = path;
    settings.on_create = datos::create_schema;
    db::configure(std::move(settings));

    MOLTRA_INIT(nullptr, nullptr);
    int status = 0;
    if (command.kind == Command::Exports) {
        for (const ExportEntry* e : exports()) out << e->e.name << "\n";
    } else {
        CallOutcome call = call_export(command.export_name, command.args);
        switch (call.status) {
            case CallOutcome::Ran:
                out << call.transcript.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
                break;
            case CallOutcome::Failed:
                err << "moltra: " << call.error << "\n";
                status = 1;
                break;
            default:
                err << "moltra: " << call.error << "\n";
                status = 2;
                break;
        }
    }
    MOLTRA_KILL();
    db::close_thread_connection();
    return status;
}

}  // namespace core
