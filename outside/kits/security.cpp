/*
 * Answers who is signed in and what that user may do, asking the users and grants tables on each
 * check, so a changed grant counts from the next call. A database error never leaves these checks:
 * it goes to the error state and the answer is an empty name or a refusal. The view-only state is
 * kept per thread, while the window work goes to hooks shared by the process. Card numbers are
 * converted through the server's own routine, with the reason for a failure kept per thread.
 */
#include "outside/kits/security.h"

#include <mutex>
#include <optional>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/services.h"
#include "outside/db/connection.h"
#include "outside/db/server/number_cipher.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

SSEC::SecurityClass Security_;

namespace SSEC {

thread_local std::uint8_t ViewRecord = 0;

namespace {

struct ViewState {
    std::uint8_t view_only = 0;
    int cancel_control = 0;
};
thread_local ViewState t_view;

// Guards g_hooks, which the threads share; t_view needs no lock because each thread has its own.
std::mutex g_hooks_mutex;
ViewWindowHooks g_hooks;

ViewWindowHooks hooks() {
    // Answers a copy, so the lock is released before a hook runs. A hook may then replace the
    // hooks itself without blocking on this non-recursive mutex.
    std::lock_guard lock(g_hooks_mutex);
    return g_hooks;
}

}  // namespace

void set_view_window_hooks(ViewWindowHooks h) {
    std::lock_guard lock(g_hooks_mutex);
    g_hooks = std::move(h);
}

void set_current_user(std::int32_t user) { datos::set_current_user(user); }

std::int32_t SecurityClass::CurrentUser(int /*what*/) const { return datos::current_user(); }

std::string SecurityClass::CurrentUserName() const {
    try {
        db::Row row = db::thread_connection().first_row("SELECT NOMBRE FROM SEG_USUARIOS WHERE USERNO = ?",
                                                        {static_cast<std::int64_t>(CurrentUser(1))});
        // An empty answer can mean a missing row or a failed read. The error state tells them
        // apart: cleared here, set in the catch.
        rt::clear_error();
        return row.empty() ? std::string() : std::string(rt::clip(row[0].text()));
    } catch (const std::exception& e) {
        datos::set_db_error(e, "security: reading the current user");
        return {};
    }
}

int SecurityClass::CheckRight(std::int32_t right, std::int32_t /*flags*/) const {
    return holds_right(CurrentUser(1), right) ? 1 : 0;
}

bool holds_right(std::int32_t user, std::int32_t right) {
    // Decided before the database is touched, so this user passes even when the tables cannot be
    // read.
    if (user == datos::kUnrestrictedUser) return true;
    try {
        auto& c = db::thread_connection();
        db::Row who = c.first_row("SELECT ACTIVO, ADMIN FROM SEG_USUARIOS WHERE USERNO = ?",
                                  {static_cast<std::int64_t>(user)});
        rt::clear_error();
        // Being active is tested before ADMIN, so an inactive administrator is refused like any
        // other inactive user.
        if (who.empty() || who[0].integer() == 0) return false;
        if (who[1].integer() != 0) return true;
        db::Row granted =
            c.first_row("SELECT COUNT(*) FROM SEG_USUARIOS_DERECHOS WHERE ID_USUARIO = ? AND ID_DERECHO = ?",
                        {static_cast<std::int64_t>(user), static_cast<std::int64_t>(right)});
        return !granted.empty() && granted[0].integer() > 0;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "security: checking right " + std::to_string(right));
        return false;
    }
}

void SecurityClass::PrepareViewWindow(std::uint8_t view_only, int cancel_control) {
    // Recorded before the hook runs, so a hook that asks view_only() or cancel_control() gets the
    // new values.
    t_view = {view_only, cancel_control};
    if (auto h = hooks(); h.prepare) h.prepare(view_only, cancel_control);
}

int SecurityClass::TakeViewWindowEvent(std::uint8_t view_only, int cancel_control) {
    if (auto h = hooks(); h.take_event) return h.take_event(view_only, cancel_control);
    return 0;
}

bool SecurityClass::view_only() const { return t_view.view_only != 0; }
int SecurityClass::cancel_control() const { return t_view.cancel_control; }

namespace {
thread_local std::string t_conversion_failure;
}  // namespace

std::string SecurityClass::EncryptPassword(std::string_view text, int length) const {
    // The first `length` characters, counted as characters: continuation bytes of UTF-8 do not count.
    std::size_t cut = 0;
    // Stops on the first byte of the character after the last one wanted, so no character is
    // split. With "é12" and length 2, é takes bytes 0 and 1, "1" is byte 2, and cut ends at 3. A
    // text shorter than `length` is converted whole.
    for (int chars = 0; cut < text.size(); ++cut) {
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80 && chars++ == length) break;
    }
    t_conversion_failure.clear();
    std::optional<std::string> out = db::server::convert_number(text.substr(0, cut), t_conversion_failure);
    if (!out) return {};
    return *out + std::string(text.substr(cut));
}

const std::string& SecurityClass::conversion_failure() const { return t_conversion_failure; }

}  // namespace SSEC
