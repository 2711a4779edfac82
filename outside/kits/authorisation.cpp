// The supervisor's authorisation: someone other than the signed-in user lends a right by signing
// with his own user and password. Passwords are kept as salted PBKDF2 digests, never as text.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace SSEC {

namespace {

// Used for new hashes only. Each stored hash carries its own count, so changing this leaves
// existing passwords valid, as long as it stays within the seven digits that split accepts.
constexpr int kRounds = 60000;
// The digest size is also checked when a stored hash is split, so changing it would reject every
// hash already saved. The salt size may change, since split only asks for a salt that is not
// empty.
constexpr std::size_t kSaltBytes = 16, kDigestBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";

std::string hex(const unsigned char* bytes, std::size_t n) {
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

// The salt goes in as its hex characters, not as the bytes they stand for; decoding it first would
// give different digests and no stored password would match. An empty result means the derivation
// failed.
std::string digest(std::string_view password, const std::string& salt_hex, int rounds) {
    unsigned char out[kDigestBytes];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt_hex.data()), static_cast<int>(salt_hex.size()),
                          rounds, EVP_sha256(), static_cast<int>(kDigestBytes), out) != 1)
        return {};
    return hex(out, kDigestBytes);
}

// "scheme$rounds$salt$digest" into its parts; false for anything else.
bool split(std::string_view stored, int& rounds, std::string& salt, std::string& expected) {
    // When a separator is missing, npos + 1 wraps to 0 and the next search starts over from the
    // front, so the positions mean nothing until all three have been checked.
    const std::size_t a = stored.find('$'), b = stored.find('$', a + 1), c = stored.find('$', b + 1);
    if (a == std::string_view::npos || b == std::string_view::npos || c == std::string_view::npos) return false;
    if (stored.substr(0, a) != kScheme) return false;
    const std::string count(stored.substr(a + 1, b - a - 1));
    // Only digits, and at most seven of them, so std::stoi can neither throw nor overflow.
    if (count.empty() || count.size() > 7 || count.find_first_not_of("0123456789") != std::string::npos) return false;
    rounds = std::stoi(count);
    salt = std::string(stored.substr(b + 1, c - b - 1));
    expected = std::string(stored.substr(c + 1));
    return rounds > 0 && !salt.empty() && expected.size() == kDigestBytes * 2;
}

}  // namespace

// Gives 117 characters with the present constants: 13 for the scheme, 5 for the count, 32 of salt,
// 64 of digest and three separators. An empty result means that no salt or digest could be made,
// and must not be stored as a password.
std::string password_hash(std::string_view password) {
    unsigned char salt[kSaltBytes];
    if (RAND_bytes(salt, static_cast<int>(kSaltBytes)) != 1) return {};
    const std::string salt_hex = hex(salt, kSaltBytes);
    const std::string d = digest(password, salt_hex, kRounds);
    if (d.empty()) return {};
    return std::string(kScheme) + "$" + std::to_string(kRounds) + "$" + salt_hex + "$" + d;
}

// The password is used exactly as passed, so it must have the same form, clipped or not, that
// password_hash was given.
bool password_matches(std::string_view stored, std::string_view password) {
    int rounds = 0;
    std::string salt, expected;
    if (!split(rt::clip(stored), rounds, salt, expected)) return false;
    const std::string d = digest(password, salt, rounds);
    // The lengths are compared first because CRYPTO_memcmp reads d.size() bytes from both; this
    // also turns a failed, empty digest into a refusal. CRYPTO_memcmp takes the same time wherever
    // the first difference lies.
    return d.size() == expected.size() && CRYPTO_memcmp(d.data(), expected.data(), d.size()) == 0;
}

// Whether the user of that login, signing with that password, holds the right.
bool signer_holds(std::string_view login, std::string_view password, std::int32_t right) {
    try {
        db::Connection& c = db::thread_connection();
        const db::Row who = c.first_row("SELECT USERNO, ACTIVO, ADMIN, CLAVE FROM SEG_USUARIOS WHERE LOGIN = ?",
                                        {std::string(rt::clip(login))});
        rt::clear_error();
        // The empty row must be tested before any column is read. A NULL in ACTIVO reads as 0 and
        // so counts as inactive, and a NULL in CLAVE reads as empty text, which no password
        // matches.
        if (who.empty() || who[1].integer() == 0 || !password_matches(who[3].text(), password)) return false;
        // An administrator holds every right without a row in the grants table.
        if (who[2].integer() != 0) return true;
        const db::Row granted =
            c.first_row("SELECT COUNT(*) FROM SEG_USUARIOS_DERECHOS WHERE ID_USUARIO = ? AND ID_DERECHO = ?",
                        {who[0].integer(), std::int64_t{right}});
        return !granted.empty() && granted[0].integer() > 0;
    } catch (const std::exception& e) {
        // A database failure is recorded and answered as a refusal, so an error never grants the
        // right.
        datos::set_db_error(e, "security: the authorisation of right " + std::to_string(right));
        return false;
    }
}

// Returns 1 when the signer holds the right, else 0. There is one attempt per call: Aceptar closes
// the window whatever the outcome, and leaving by any other way keeps the initial 0.
int SecurityClass::Authorize(std::int32_t right) const {
    rt::WindowDecl decl;
    decl.label = "SSEC$AUTORIZAR";
    decl.title = "Autorización";
    decl.mdi = false;
    decl.resizable = false;
    decl.width = 190;
    decl.height = 64;
    decl.controls = {
        rt::prompt("?Prompt:Usuario", "Usuario:").at(6, 8, 40, 10),
        rt::entry("?Usuario").with_picture("@s20").at(50, 8, 134, 10),
        rt::prompt("?Prompt:Clave", "Contraseña:").at(6, 22, 40, 10),
        rt::entry("?Clave").with_picture("@s30").as_password().at(50, 22, 134, 10),
        rt::button("?Aceptar", "&Aceptar").as_default().at(76, 44, 52, 14),
        rt::button("?Cancelar", "&Cancelar").at(132, 44, 52, 14),
    };
    rt::Window window(decl, "SSEC:AUTORIZAR");
    rt::Control* login = window.find("?Usuario");
    rt::Control* typed = window.find("?Clave");
    const int ok = window.find("?Aceptar")->number, cancel = window.find("?Cancelar")->number;
    int granted = 0;
    window.open();
    while (window.accept()) {
        const rt::Event& ev = window.current();
        if (ev.event != rt::event::Accepted) continue;
        if (ev.control == ok) {
            granted = signer_holds(login->screen, rt::clip(typed->screen), right) ? 1 : 0;
            window.close();
        } else if (ev.control == cancel) {
            window.close();
        }
    }
    // Overwrites the typed password with blanks of the same length. It has to happen while window
    // still exists, since typed points into it.
    typed->screen.assign(typed->screen.size(), ' ');
    return granted;
}

}  // namespace SSEC
