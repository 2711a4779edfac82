#pragma once
// How the program names a Firebird database and where its login comes from.
#include <optional>
#include <string>
#include <string_view>

#include "outside/db/connection.h"

namespace db {

// "firebird://host[:port]/absolute/path/file.fdb" ([::1] for an IPv6 host).
bool is_firebird_url(std::string_view text);
struct FirebirdUrl {
    std::string host;
    int port = 3050;
    std::string path;
    // As the client library takes it: "host/port:/path".
    std::string database() const;
};
// Throws db::Error saying what is wrong; a login in the text is refused, never repeated.
FirebirdUrl parse_firebird_url(std::string_view text);

// The login: MOLTRA_FIREBIRD_USER and MOLTRA_FIREBIRD_PASSWORD when both are set, else the
// settings file MOLTRA_FIREBIRD_SETTINGS (default ~/.config/moltra/firebird.conf), lines
// "user = …" and "password = …", which must belong to the user and be readable by no one else.
// Throws db::Error naming the file and what is wrong, never a value read from it.
struct FirebirdLogin {
    std::string user;
    std::string password;
};
FirebirdLogin firebird_login();
// The settings file's rules on their own (tests): the login it holds.
FirebirdLogin read_firebird_settings_file(const std::string& path);

// Settings for every thread's connection to that database with that login.
Settings firebird_settings(std::string_view url);

}  // namespace db
