/*
 * Checks an address or path and only then hands it to the display as an http, https, file or
 * mailto address. Each opener takes the same course: a failed check sets an error and returns
 * false without reaching the display, a refusal by the display sets a different error, and success
 * clears the error state.
 */
#include "outside/runtime/opener.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace rt {

bool is_web_address(std::string_view address) {
    std::size_t rest = 0;
    // Something must follow the scheme, so address[rest] below exists. The two schemes differ at
    // their fifth character, so at most one of them sets rest.
    for (std::string_view scheme : {"http://", "https://"})
        if (address.size() > scheme.size() && compare_nocase(address.substr(0, scheme.size()), scheme) == 0)
            rest = scheme.size();
    if (rest == 0) return false;
    const char host = address[rest];
    if (host == '/' || host == '?' || host == '#' || host == '@') return false;
    // Without the cast, bytes of accented letters would be negative where char is signed and would
    // count as control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool open_web_address(std::string_view address) {
    if (!is_web_address(address)) {
        set_error(kInvalidFileName, {}, "No es una dirección web (http o https): " + std::string(address));
        return false;
    }
    if (!display().open_address(std::string(address))) {
        set_error(kAccessDenied, {}, "No se pudo abrir la dirección " + std::string(address));
        return false;
    }
    clear_error();
    return true;
}

namespace {

// Hands an existing file or folder to the display as a file:// address.
bool open_own_path(std::string_view path, bool folder) {
    // With an error code the tests do not throw: a path that cannot be examined counts as not
    // found.
    std::error_code ec;
    const std::filesystem::path p{std::string(path)};
    const bool there = folder ? std::filesystem::is_directory(p, ec) : std::filesystem::is_regular_file(p, ec);
    if (!p.is_absolute() || !there) {
        set_error(kFileNotFound, {}, (folder ? "No se encontró la carpeta " : "No se encontró el archivo ") + std::string(path));
        return false;
    }
    // Every byte but the unreserved ones and the separators is escaped, so the address names the
    // file and nothing else.
    std::string address = "file://";
    // Normalising folds "." and ".." by text alone, "/a/../b" becoming "/b". The unsigned type
    // keeps the argument of isalnum in its valid range.
    for (unsigned char c : p.lexically_normal().string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hexadecimal digits and the terminator; a space
            // becomes %20.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            address += hex;
        }
    }
    if (!display().open_address(address)) {
        set_error(kAccessDenied, {}, "No se pudo abrir " + std::string(path));
        return false;
    }
    clear_error();
    return true;
}

}  // namespace

bool open_own_file(std::string_view path) { return open_own_path(path, false); }

bool open_own_folder(std::string_view path) { return open_own_path(path, true); }

bool open_mail_address(std::string_view address) {
    const std::size_t at = address.find('@');
    // One at sign with something on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
    bool sound = at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
                 address.find('@', at + 1) == std::string_view::npos;
    // In a mailto address "?" and "&" introduce header fields, and a comma or semicolon may
    // separate recipients, so one of them refuses the whole address instead of being escaped.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '?' || c == '&' || c == ',' || c == ';') sound = false;
    if (!sound) {
        set_error(kInvalidFileName, {}, "No es una dirección de correo: " + std::string(address));
        return false;
    }
    const std::string mailto = "mailto:" + std::string(address);
    if (!display().open_address(mailto)) {
        set_error(kAccessDenied, {}, "No se pudo abrir la dirección " + mailto);
        return false;
    }
    clear_error();
    return true;
}

}  // namespace rt
