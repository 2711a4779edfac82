#include "outside/db/firebird_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "outside/runtime/text.h"

namespace db {
namespace {

constexpr std::string_view kScheme = "firebird://";

// The reason ends up in the error message, so callers pass fixed words and never a piece of the
// URL.
[[noreturn]] void bad_url(const std::string& why) {
    throw Error("firebird: the database setting is not firebird://host[:port]/path/to/file.fdb: " + why);
}

// An unset variable and an empty one both come back as "", so callers test only for empty.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Dropping a trailing carriage return lets files with Windows line ends read the same.
std::string trimmed(std::string_view s) {
    s = rt::trim_left(s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

bool is_firebird_url(std::string_view text) {
    return text.size() >= kScheme.size() && rt::compare_nocase(text.substr(0, kScheme.size()), kScheme) == 0;
}

// Host db1, port 3051 and path /data/x.fdb give "db1/3051:/data/x.fdb".
std::string FirebirdUrl::database() const {
    return host + "/" + std::to_string(port) + ":" + path;
}

FirebirdUrl parse_firebird_url(std::string_view text) {
    if (!is_firebird_url(text)) bad_url("it does not begin with firebird://");
    std::string_view rest = text.substr(kScheme.size());
    // The first slash ends the server part and stays with the path: "db1:3051/data/x.fdb" splits
    // into "db1:3051" and "/data/x.fdb".
    std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) bad_url("no database path after the server");
    std::string_view authority = rest.substr(0, slash);
    // Said without repeating the text: it may hold a password.
    if (authority.find('@') != std::string_view::npos)
        bad_url("a login does not go into the setting; give it in MOLTRA_FIREBIRD_USER and "
                "MOLTRA_FIREBIRD_PASSWORD or in the settings file");
    FirebirdUrl url;
    std::string_view port;
    // Brackets keep the address's own colons apart from the one before the port: "[::1]:3051"
    // gives host "::1" and port "3051".
    if (authority.starts_with("[")) {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) bad_url("an IPv6 address without its ]");
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') bad_url("something after the IPv6 address");
            port = after.substr(1);
        }
    } else {
        std::size_t colon = authority.find(':');
        // Without a colon the position is npos and substr takes the whole server part.
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (url.host.empty()) bad_url("no server name");
    if (url.host.find_first_of("/: ") != std::string::npos && !authority.starts_with("["))
        bad_url("the server name is not valid");
    // A bare trailing colon, as in "db1:", is refused here instead of quietly taking the default
    // port; with no colon at all url.port keeps its default.
    if (!port.empty() || authority.ends_with(":")) {
        int n = 0;
        for (char c : port) {
            // Testing n before each further digit keeps it from overflowing: "999999" reaches
            // 99999 after five digits and is refused at the sixth.
            if (c < '0' || c > '9' || n > 65535) bad_url("the port is not a number from 1 to 65535");
            n = n * 10 + (c - '0');
        }
        if (port.empty() || n < 1 || n > 65535) bad_url("the port is not a number from 1 to 65535");
        url.port = n;
    }
    url.path = std::string(rest.substr(slash));
    // The path includes its leading slash, so a length of one means nothing follows it.
    if (url.path.size() < 2) bad_url("no database path after the server");
    return url;
}

FirebirdLogin read_firebird_settings_file(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so the checks below judge the file a link points to.
    if (::stat(path.c_str(), &st) != 0)
        throw Error("firebird: no login: set MOLTRA_FIREBIRD_USER and MOLTRA_FIREBIRD_PASSWORD, or write the "
                    "settings file " + path + " (user = …, password = …, readable only by you)");
    if (!S_ISREG(st.st_mode)) throw Error("firebird: the settings file " + path + " is not a file");
    if (st.st_uid != ::geteuid()) throw Error("firebird: the settings file " + path + " belongs to another user");
    // Any permission bit for group or others refuses the file: 0640 fails, 0600 and 0400 pass.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw Error("firebird: the settings file " + path +
                    " can be read or changed by others; it holds a password: chmod 600 it");
    std::ifstream in(path);
    if (!in) throw Error("firebird: the settings file " + path + " cannot be read");
    FirebirdLogin login;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        std::size_t eq = t.find('=');
        // The line is not repeated: it may be the password.
        if (eq == std::string::npos)
            throw Error("firebird: the settings file " + path + " has a line without \"=\" (line " +
                        std::to_string(number) + ")");
        // The split is at the first "=", so a password may contain more of them; blanks at its end
        // are lost. If a key is repeated, the last line wins.
        std::string key = rt::lower(trimmed(std::string_view(t).substr(0, eq)));
        std::string value = trimmed(std::string_view(t).substr(eq + 1));
        if (key == "user") login.user = value;
        else if (key == "password") login.password = value;
        else
            throw Error("firebird: the settings file " + path + " has an unknown key on line " +
                        std::to_string(number) + " (it takes user and password)");
    }
    // A key with nothing after its "=" counts as missing.
    if (login.user.empty() || login.password.empty())
        throw Error("firebird: the settings file " + path + " needs both user and password");
    return login;
}

FirebirdLogin firebird_login() {
    std::string user = env("MOLTRA_FIREBIRD_USER"), password = env("MOLTRA_FIREBIRD_PASSWORD");
    if (!user.empty() && !password.empty()) return {user, password};
    // Half a login is an error and does not fall back to the file, which could pair a user with
    // another user's password.
    if (!user.empty() || !password.empty())
        throw Error("firebird: MOLTRA_FIREBIRD_USER and MOLTRA_FIREBIRD_PASSWORD go together; one of them is empty");
    std::string path = env("MOLTRA_FIREBIRD_SETTINGS");
    if (path.empty()) {
        std::string home = env("HOME");
        if (home.empty()) throw Error("firebird: no login: set MOLTRA_FIREBIRD_USER and MOLTRA_FIREBIRD_PASSWORD");
        path = home + "/.config/moltra/firebird.conf";
    }
    return read_firebird_settings_file(path);
}

Settings firebird_settings(std::string_view url) {
    Settings s;
    s.backend = Backend::Firebird;
    // The URL is parsed first, so a malformed one is reported before any login is looked for.
    s.firebird_database = parse_firebird_url(url).database();
    FirebirdLogin login = firebird_login();
    s.firebird_user = std::move(login.user);
    s.firebird_password = std::move(login.password);
    return s;
}

}  // namespace db
