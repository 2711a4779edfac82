/*
 * Gives each test a database file of its own on one server per process, found or started on the
 * first call to server(). A FirebirdTempDb either has the server create an empty file or copies a
 * template that holds the schema, then points the library's settings at it and puts the former
 * settings back when it ends. Templates, login and generated names hang from the server's folder.
 * Files are renamed and copied here by the paths the server uses, so both have to see the same
 * file system.
 */
#include "testing/firebird_db.h"

#include <fcntl.h>
#include <ibase.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "outside/datos/table.h"
#include "outside/db/firebird_settings.h"

namespace {

// Reports a missing server through why instead of throwing; next_database and make_schema_template
// turn that into an exception.
struct Server {
    std::string dir;
    std::string why;    // empty when it runs
    int port = 0;
    bool own = false;   // started by this process

    Server() {
        if (const char* d = std::getenv("MOLTRA_FIREBIRD_TEST_DIR"); d && *d) {
            dir = d;
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "moltra-fb-XXXXXX").string();
            std::vector<char> buffer(pattern.begin(), pattern.end());
            buffer.push_back('\0');
            if (!mkdtemp(buffer.data())) {
                why = "cannot make a folder for the server";
                return;
            }
            dir = buffer.data();
            // Set before the start script runs, so the stop script runs at exit even when the
            // start failed.
            own = true;
            std::string command = std::string(MOLTRA_SOURCE_DIR) + "/scripts/firebird_test_server.sh start " + dir;
            if (std::system(command.c_str()) != 0) {
                why = "scripts/firebird_test_server.sh failed";
                return;
            }
        }
        // This file, where present, wins over the port file, and its first line becomes the
        // reason.
        if (std::ifstream u(dir + "/unavailable"); u) {
            std::getline(u, why);
            return;
        }
        std::ifstream p(dir + "/port");
        if (!(p >> port)) why = "the server in " + dir + " did not start (no port file)";
    }
    ~Server() {
        if (!own) return;
        std::string command = std::string(MOLTRA_SOURCE_DIR) + "/scripts/firebird_test_server.sh stop " + dir;
        [[maybe_unused]] int ignored = std::system(command.c_str());
    }
};

// Built on the first call, once even when threads race for it, and destroyed at normal exit, which
// is when a server of our own is stopped.
Server& server() {
    static Server s;
    return s;
}

std::atomic<int> databases{0};

}  // namespace

namespace testing_firebird {

std::string unavailable() { return server().why; }

std::string status_text(const intptr_t* status) {
    // A moving pointer: fb_interpret advances it past each text and returns 0 when none is left.
    const ISC_STATUS* p = status;
    char buffer[512];
    std::string out;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) out += std::string(out.empty() ? "" : "; ") + buffer;
    return out;
}

bool required() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace testing_firebird

std::string FirebirdTempDb::login_file() { return server().dir + "/login"; }

namespace {

db::Settings login_settings(const std::string& database) {
    db::FirebirdLogin login = db::read_firebird_settings_file(FirebirdTempDb::login_file());
    db::Settings s;
    s.backend = db::Backend::Firebird;
    s.firebird_database = database;
    s.firebird_user = login.user;
    s.firebird_password = login.password;
    return s;
}

// path has to begin with a slash, as it follows the port directly.
std::string url_of(const std::string& path) { return "firebird://127.0.0.1:" + std::to_string(server().port) + path; }

// A new empty database at path on the server, detached again.
void create_database(const std::string& path) {
    const db::Settings s = login_settings(db::parse_firebird_url(url_of(path)).database());
    // Pages of 16 KB, as every database of ours (room for the index keys of long texts). Without forced
    // writes: a test's database need not outlive a crash, and each commit is far quicker.
    std::vector<char> dpb{isc_dpb_version1};
    auto add = [&](char item, const std::string& value) {
        dpb.push_back(item);
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    };
    // Numbers go in as four bytes, lowest first: 16384 becomes 0, 64, 0, 0.
    auto add_number = [&](char item, int value) {
        dpb.push_back(item);
        dpb.push_back(4);
        for (int i = 0; i < 4; ++i) dpb.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    add(isc_dpb_user_name, s.firebird_user);
    add(isc_dpb_password, s.firebird_password);
    add(isc_dpb_lc_ctype, "UTF8");
    add(isc_dpb_set_db_charset, "UTF8");
    add_number(isc_dpb_page_size, datos::kFirebirdPageSize);
    add_number(isc_dpb_force_write, 0);
    add_number(isc_dpb_sql_dialect, 3);
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    if (isc_create_database(status, 0, s.firebird_database.c_str(), &handle, static_cast<short>(dpb.size()),
                            dpb.data(), 0))
        throw std::runtime_error("FirebirdTempDb: cannot create " + path + ": " + testing_firebird::status_text(status));
    isc_detach_database(status, &handle);
}

// The database with the whole declared schema that the copies start from: made by the first
// process of the run that needs it, under a lock the others wait on. Keyed by the schema's DDL,
// since each test program declares tables of its own.
std::string schema_template() {
    // Worked out once per process; if it throws, the next call tries again.
    static const std::string made = [] {
        std::string ddl;
        for (const datos::TableDef* t : datos::all_tables())
            for (const datos::SchemaObject& o : datos::firebird_schema_objects(*t, datos::kFirebirdPageSize)) ddl += o.sql + ";\n";
        char key[32];
        // The hash of the DDL names the file, so programs that declare the same tables share a
        // template and a changed table leads to a new one.
        std::snprintf(key, sizeof key, "%016zx", std::hash<std::string>{}(ddl));
        const std::filesystem::path folder = std::filesystem::path(server().dir) / "templates";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / key).string() + ".fdb";
        // Closing the descriptor releases the lock, as does the end of the process, so a crash
        // leaves no one waiting. O_CLOEXEC keeps programs started meanwhile from holding it.
        const int lock = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0 || flock(lock, LOCK_EX) != 0)
            throw std::runtime_error("FirebirdTempDb: cannot lock " + file + ".lock");
        try {
            if (!std::filesystem::exists(file)) {
                const std::string fresh = file + ".new";
                // Can be left by a process that died before the rename.
                std::filesystem::remove(fresh);
                create_database(fresh);
                db::Settings s = login_settings(db::parse_firebird_url(url_of(fresh)).database());
                s.on_create = datos::create_schema;
                // Detached before the copy is taken: the server then holds nothing of it unwritten.
                db::open(s).reset();
                // Comes last, so a file under the final name is a finished one and the exists test
                // above can rely on it.
                std::filesystem::rename(fresh, file);
            }
        } catch (...) {
            ::close(lock);
            throw;
        }
        ::close(lock);
        return file;
    }();
    return made;
}

std::string next_database() {
    if (!server().why.empty()) throw std::runtime_error("FirebirdTempDb: no server: " + server().why);
    // Process id and counter together keep names apart between test programs that share the
    // server: t812-1.fdb, then t812-2.fdb.
    return server().dir + "/db/t" + std::to_string(getpid()) + "-" + std::to_string(++databases) + ".fdb";
}

}  // namespace

void FirebirdTempDb::make_schema_template() {
    if (!server().why.empty()) throw std::runtime_error("FirebirdTempDb: no server: " + server().why);
    schema_template();
}

// previous_ is taken before use() replaces the settings. Objects whose lives overlap have to end
// in reverse order, or the wrong settings are left behind.
FirebirdTempDb::FirebirdTempDb(std::function<void(db::Connection&)> on_create) : previous_(db::settings()) {
    const std::string path = next_database();
    create_database(path);
    use(path, std::move(on_create));
}

FirebirdTempDb::FirebirdTempDb(SchemaCopy copy) : previous_(db::settings()), in_callers_folder_(!copy.file.empty()) {
    const std::string path = in_callers_folder_ ? copy.file : next_database();
    // Throws when the target exists, since copy_file does not overwrite by default. The copy holds
    // the schema already, hence the empty on_create below.
    std::filesystem::copy_file(schema_template(), path);
    use(path, {});
}

void FirebirdTempDb::use(const std::string& path, std::function<void(db::Connection&)> on_create) {
    url_ = url_of(path);
    settings_ = login_settings(db::parse_firebird_url(url_).database());
    settings_.on_create = std::move(on_create);
    // This thread's open connection belongs to the former settings, so it is closed before they
    // change.
    db::close_thread_connection();
    db::configure(settings_);
}

FirebirdTempDb::~FirebirdTempDb() {
    db::close_thread_connection();
    db::configure(previous_);
    // A copy in its owner's folder goes with it.
    if (in_callers_folder_) return;
    // Dropped when nothing holds it any more; the server's folder goes at the end of the run anyway.
    std::vector<char> dpb{isc_dpb_version1};
    for (auto [item, value] : {std::pair{char(isc_dpb_user_name), settings_.firebird_user},
                               std::pair{char(isc_dpb_password), settings_.firebird_password}}) {
        dpb.push_back(item);
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    }
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    // Errors are dropped, since a destructor must not throw. A failed attach leaves nothing to
    // undo; a refused drop leaves the attachment open, so it is detached.
    if (isc_attach_database(status, 0, settings_.firebird_database.c_str(), &handle, static_cast<short>(dpb.size()),
                            dpb.data()) == 0 &&
        isc_drop_database(status, &handle) != 0)
        isc_detach_database(status, &handle);
}
