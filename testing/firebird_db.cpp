#include "testing/firebird_db.h"

#include <ibase.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "outside/db/firebird_settings.h"

namespace {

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
            own = true;
            std::string command = std::string(MOLTRA_SOURCE_DIR) + "/scripts/firebird_test_server.sh start " + dir;
            if (std::system(command.c_str()) != 0) {
                why = "scripts/firebird_test_server.sh failed";
                return;
            }
        }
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

Server& server() {
    static Server s;
    return s;
}

std::atomic<int> databases{0};

}  // namespace

namespace testing_firebird {

std::string unavailable() { return server().why; }

std::string status_text(const intptr_t* status) {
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

FirebirdTempDb::FirebirdTempDb(std::function<void(db::Connection&)> on_create) : previous_(db::settings()) {
    const Server& s = server();
    if (!s.why.empty()) throw std::runtime_error("FirebirdTempDb: no server: " + s.why);
    const std::string path = s.dir + "/db/t" + std::to_string(getpid()) + "-" + std::to_string(++databases) + ".fdb";
    url_ = "firebird://127.0.0.1:" + std::to_string(s.port) + path;
    db::FirebirdLogin login = db::read_firebird_settings_file(login_file());
    settings_.backend = db::Backend::Firebird;
    settings_.firebird_database = db::parse_firebird_url(url_).database();
    settings_.firebird_user = login.user;
    settings_.firebird_password = login.password;
    settings_.on_create = std::move(on_create);

    // Page size 16384: room for the index keys of long texts in UNICODE_CI. Without forced
    // writes: a test's database need not outlive a crash, and each commit is far quicker.
    std::vector<char> dpb{isc_dpb_version1};
    auto add = [&](char item, const std::string& value) {
        dpb.push_back(item);
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    };
    auto add_number = [&](char item, int value) {
        dpb.push_back(item);
        dpb.push_back(4);
        for (int i = 0; i < 4; ++i) dpb.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    add(isc_dpb_user_name, login.user);
    add(isc_dpb_password, login.password);
    add(isc_dpb_lc_ctype, "UTF8");
    add(isc_dpb_set_db_charset, "UTF8");
    add_number(isc_dpb_page_size, 16384);
    add_number(isc_dpb_force_write, 0);
    add_number(isc_dpb_sql_dialect, 3);
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    if (isc_create_database(status, 0, settings_.firebird_database.c_str(), &handle, static_cast<short>(dpb.size()),
                            dpb.data(), 0))
        throw std::runtime_error("FirebirdTempDb: cannot create " + path + ": " + testing_firebird::status_text(status));
    isc_detach_database(status, &handle);

    db::close_thread_connection();
    db::configure(settings_);
}

FirebirdTempDb::~FirebirdTempDb() {
    db::close_thread_connection();
    db::configure(previous_);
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
    if (isc_attach_database(status, 0, settings_.firebird_database.c_str(), &handle, static_cast<short>(dpb.size()),
                            dpb.data()) == 0 &&
        isc_drop_database(status, &handle) != 0)
        isc_detach_database(status, &handle);
}
