#include "core/exports/program.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "core/exports/record_settings.h"
#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/faults.h"
#include "outside/db/firebird_settings.h"
#include "outside/kits/security.h"
#include "outside/runtime/message.h"
#include "outside/runtime/shared.h"

namespace core {

const char* const kUsage =
    "usage: moltra [--db FILE]\n"
    "       moltra exports [--db FILE]\n"
    "       moltra call EXPORT [ARG...] [--db FILE] [--script FILE] [--request N]\n"
    "                   [--param NAME=VALUE]... [--global NAME=VALUE]... [--user N]\n"
    "                   [--fetch LABEL=VALUE]... [--set LABEL=VALUE]...\n"
    "       moltra -h | --help | --version\n"
    "\n"
    "  (no command)         the desktop frame with every procedure in its menu (needs a display)\n"
    "  exports              list the exported procedures, one a line\n"
    "  call                 run one on the headless display and print its transcript (JSON)\n"
    "  --db FILE            the embedded database to use (created on first use)\n"
    "  --script FILE        the input the procedure's windows and message boxes get\n"
    "  --request N          GlobalRequest before the call (1 add, 2 change, 3 delete, 4 pick, 6 view)\n"
    "  --param NAME=VALUE   set a system parameter before the call\n"
    "  --global NAME=VALUE  set a process global before the call (GLO:MOTORDB=FIREBIRD)\n"
    "  --user N             the current user\n"
    "  --fetch LABEL=VALUE  a primary-key field of the row to fetch into its table's buffer\n"
    "                       (LOC:ID_LOCALIDAD=1900); the row is fetched once its whole key is given\n"
    "  --set LABEL=VALUE    set one buffer field after the fetches (LOC:DESCRIPCION=La Plata)\n";

namespace {

// Function-local: the headless display registers its maker while the library loads, maybe
// before this file's own statics would have been built.
struct MakerSlot {
    std::mutex mutex;
    CallDisplayMaker maker;
};
MakerSlot& maker_slot() {
    static MakerSlot slot;
    return slot;
}

bool is_option_like(std::string_view word) {
    return word.size() > 2 && word.starts_with("--") &&
           std::isalpha(static_cast<unsigned char>(word[2]));
}

std::optional<long long> whole_number(std::string_view text) {
    long long n = 0;
    if (text.starts_with('+')) text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Reads the value of one option into the command; error set when it does not fit.
void take_option(Command& c, std::string_view option, const std::string& value) {
    auto number = [&](long long low, long long high) -> std::optional<int> {
        auto n = whole_number(value);
        if (!n || *n < low || *n > high) {
            c.error = std::string(option) + " needs a whole number from " + std::to_string(low) +
                      " to " + std::to_string(high) + ", not \"" + value + "\"";
            return std::nullopt;
        }
        return static_cast<int>(*n);
    };
    auto pair = [&](std::vector<std::pair<std::string, std::string>>& into) {
        std::size_t eq = value.find('=');
        if (eq == std::string::npos || eq == 0) c.error = std::string(option) + " needs NAME=VALUE";
        else into.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    };
    if (option == "--db" || option == "--script") {
        if (value.empty()) c.error = std::string(option) + " needs a file name";
        (option == "--db" ? c.db_path : c.script_path) = value;
    } else if (option == "--request") {
        c.request = number(0, 255);
    } else if (option == "--user") {
        c.user = number(-2147483647 - 1, 2147483647);
    } else if (option == "--param") {
        pair(c.params);
    } else if (option == "--fetch") {
        pair(c.fetches);
    } else if (option == "--set") {
        pair(c.sets);
    } else {
        pair(c.globals);
    }
}

constexpr std::string_view kOptions[] = {"--db",   "--script", "--request", "--param",
                                         "--global", "--user", "--fetch",   "--set"};

// Why the call cannot run as asked, found before anything is opened or changed: the export, its
// arguments and the globals' values. Empty when it can.
std::string check_call(const Command& c) {
    const ExportEntry* entry = find_export(c.export_name);
    if (!entry) return "no export named \"" + c.export_name + "\"";
    std::string error;
    if (!convert_args(*entry, c.args, error)) return error;
    for (const auto& [name, value] : c.globals) {
        const rt::NamedShared* global = rt::find_shared(name);
        if (!global) return "--global: no process global named \"" + name + "\"";
        if (std::string why = global->refusal(rt::Value(value)); !why.empty()) return "--global " + name + ": " + why;
    }
    return {};
}

// The checks that read the database: the record (its rows and fields) and each parameter's type.
// Why one is refused, or empty.
std::string check_database_settings(const Command& c) {
    // Made once as a check; the buffers it fills are made again, in their turn, by apply_settings.
    if (std::string why = make_record_settings(c.fetches, c.sets); !why.empty()) return why;
    for (const auto& [name, value] : c.params)
        if (std::string why = check_parameter(name, value); !why.empty()) return "--param " + name + ": " + why;
    return {};
}

// Settings a call asks for, made before it runs, once every check has passed; why one could not
// be made, or empty.
std::string apply_settings(const Command& c) {
    for (const auto& [name, value] : c.globals) rt::find_shared(name)->set_value(rt::Value(value));
    for (const auto& [name, value] : c.params) {
        std::string why = set_parameter(name, value);
        if (!why.empty()) return "--param " + name + ": " + why;
    }
    if (c.user) SSEC::set_current_user(*c.user);
    if (std::string why = make_record_settings(c.fetches, c.sets); !why.empty()) return why;
    if (c.request) GlobalRequest = static_cast<std::uint8_t>(*c.request);
    return {};
}

bool read_file(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read the script " + path + ": it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path + ": " + std::generic_category().message(errno);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the script " + path + ": " + std::generic_category().message(errno);
        return false;
    }
    text = all.str();
    return true;
}

// The database opened (a new one gets its schema now, one of an older schema its upgrade); why
// not, or empty. The embedded file's opening reads its header, so a file that is no database
// fails here; its schema is read at the first statement that needs it.
std::string database_problem() {
    try {
        db::Connection& c = db::thread_connection();
        if (c.backend() == db::Backend::Firebird) c.first_row("SELECT COUNT(*) FROM RDB$RELATIONS");
    } catch (const std::exception& e) {
        db::close_thread_connection();
        return e.what();
    }
    return {};
}

// The person chose Abort at a stop box: the run ends here, on whichever thread showed the box.
// What the run did so far is printed, the library stops and the process ends at once, so that
// nothing of the run goes on after the person ended it.
[[noreturn]] void end_call(std::ostream& out, std::ostream& err) {
    Transcript::record(Json{{"kind", "end"}, {"text", "the program was ended at a stop box"}});
    out << Json{{"events", Transcript::running_events()}}.dump(2, ' ', false, Json::error_handler_t::replace)
        << std::endl;
    err << "moltra: the program was ended at a stop box" << std::endl;
    MOLTRA_KILL();
    std::_Exit(kEndedAtStopBox);
}

}  // namespace

void set_call_display_maker(CallDisplayMaker maker) {
    auto& slot = maker_slot();
    std::lock_guard lock(slot.mutex);
    slot.maker = std::move(maker);
}

Command parse_command_line(const std::vector<std::string>& words) {
    Command c;
    std::vector<std::string> plain;
    bool call_options = false;
    for (std::size_t i = 0; i < words.size() && c.error.empty(); ++i) {
        std::string_view w = words[i];
        std::string_view option = w.substr(0, w.find('='));
        if (w == "-h") {
            plain.insert(plain.begin(), "help");
        } else if (!is_option_like(w)) {
            plain.push_back(words[i]);
        } else if (std::find(std::begin(kOptions), std::end(kOptions), option) != std::end(kOptions)) {
            std::string value;
            if (w.size() > option.size()) value = w.substr(option.size() + 1);
            else if (i + 1 < words.size()) value = words[++i];
            else c.error = std::string(option) + " needs a value";
            if (c.error.empty()) take_option(c, option, value);
            call_options |= option != "--db";
        } else if (w == "--help") {
            plain.insert(plain.begin(), "help");
        } else if (w == "--version") {
            plain.insert(plain.begin(), "version");
        } else {
            c.error = "unknown option " + std::string(option);
        }
    }
    if (!c.error.empty() || plain.empty()) return c;
    if (plain[0] == "help" || plain[0] == "version") {
        c.kind = plain[0] == "help" ? Command::Help : Command::Version;
        return c;
    }

    if (plain[0] == "exports") {
        c.kind = Command::Exports;
        if (plain.size() > 1) c.error = "exports takes no arguments";
        else if (call_options) c.error = "exports takes no option but --db";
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
    if (command.kind == Command::Usage || command.kind == Command::Help) {
        out << kUsage;
        return 0;
    }
    if (command.kind == Command::Version) {
        out << "moltra " << MOLTRA_VERSION << "\n";
        return 0;
    }

    // Everything that can be checked is checked before anything starts or changes: a command that
    // cannot be run runs nothing.
    std::unique_ptr<CallDisplay> display;
    if (command.kind == Command::Call) {
        if (std::string why = check_call(command); !why.empty()) {
            err << "moltra: " << why << "\n";
            return 2;
        }
        std::string script, error;
        if (!command.script_path.empty() && !read_file(command.script_path, script, error)) {
            err << "moltra: " << error << "\n";
            return 2;
        }
        CallDisplayMaker maker;
        {
            auto& slot = maker_slot();
            std::lock_guard lock(slot.mutex);
            maker = slot.maker;
        }
        if (maker) display = maker(script, error);
        else if (!command.script_path.empty()) error = "this build has no scripted display";
        if (!error.empty()) {
            err << "moltra: " << (command.script_path.empty() ? "" : command.script_path + ": ") << error << "\n";
            return 2;
        }
    }

    std::string path = command.db_path.empty() ? default_database_path() : command.db_path;
    const bool firebird = db::is_firebird_url(path);
    db::Settings settings;
    if (firebird) {
        try {
            settings = db::firebird_settings(path);
        } catch (const db::Error& e) {
            err << "moltra: " << e.what() << "\n";
            return 1;
        }
    } else {
        if (std::string why = db::unusable_database_file(path); !why.empty() && command.kind == Command::Call) {
            err << "moltra: " << why << "\n";
            return 1;
        }
        std::error_code ignored;   // a folder that cannot be made shows up when the file is opened
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        settings.backend = db::Backend::Sqlite;
        settings.sqlite_path = path;
    }
    datos::use_declared_schema(settings);
    db::configure(std::move(settings));
    if (command.kind == Command::Call) {
        if (std::string why = database_problem(); !why.empty()) {
            err << "moltra: the database " << path << " cannot be used: " << why << "\n";
            return 1;
        }
    }
    const db::Faults faults_before = db::faults();

    MOLTRA_INIT(nullptr, nullptr);
    // The frame sends Firebird's own session statements; --global may still say otherwise.
    if (firebird) GLO.MOTORDB.set("FIREBIRD");
    int status = 0;
    if (command.kind == Command::Exports) {
        for (const ExportEntry* e : exports()) out << e->e.name << "\n";
    } else if (std::string why = check_database_settings(command); !why.empty()) {
        err << "moltra: " << why << "\n";
        status = 2;
    } else if (std::string why = apply_settings(command); !why.empty()) {
        err << "moltra: " << why << "\n";
        status = 2;
    } else {
        rt::set_program_end([&out, &err] { end_call(out, err); });
        CallOutcome call = call_export(command.export_name, command.args, display.get());
        rt::set_program_end({});
        switch (call.status) {
            case CallOutcome::Ran:
                out << call.transcript.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
                if (!call.script_error.empty()) {
                    err << "moltra: " << call.script_error << "\n";
                    status = 3;
                }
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
    // A fault of the database that the run met fails it, even where the procedure went on.
    if (const db::Faults now = db::faults(); status == 0 && now.count > faults_before.count) {
        err << "moltra: the database " << path << " failed during the run: " << now.last << "\n";
        status = 1;
    }
    display.reset();
    MOLTRA_KILL();
    db::close_thread_connection();
    return status;
}

}  // namespace core
