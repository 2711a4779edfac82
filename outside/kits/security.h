#pragma once
// The security kit: the signed-in user, rights by number and the view-only handling of forms.
// $Security is the process-wide object Security_.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace SSEC {

// "Open the next record form view-only": set by a caller, consumed by the form that opens next on
// the same thread.
extern thread_local std::uint8_t ViewRecord;

// The window part of view-only handling, installed by the window frame: what a view-only form
// disables and which of its events the kit takes. Without hooks the kit only records the state.
struct ViewWindowHooks {
    std::function<void(std::uint8_t view_only, int cancel_control)> prepare;
    std::function<int(std::uint8_t view_only, int cancel_control)> take_event;   // non-zero: taken
};
void set_view_window_hooks(ViewWindowHooks hooks);

class SecurityClass {
public:
    virtual ~SecurityClass() = default;

    // The kit's first operation: asked with 1, the current user's number (-1: the unrestricted
    // user, who passes every check). No other question is asked of it; any answers the same.
    virtual std::int32_t CurrentUser(int what = 1) const;
    // The current user's name from the users table; empty when the user has no row.
    virtual std::string CurrentUserName() const;
    // Non-zero when the current user holds the right: the unrestricted user and active
    // administrators hold every right, other active users those granted to them. `flags` are
    // taken as callers pass them and change nothing.
    virtual int CheckRight(std::int32_t right, std::int32_t flags = 0) const;
    // The supervisor's authorisation of a right: a window asks a user and his password, never
    // taken from the command line; non-zero when an active user holding the right signs.
    virtual int Authorize(std::int32_t right) const;

    // A record form that opens with its view-only flag and its "Cancelar" control.
    virtual void PrepareViewWindow(std::uint8_t view_only, int cancel_control);
    // Every event of such a form comes here first; non-zero when the kit has taken it.
    virtual int TakeViewWindowEvent(std::uint8_t view_only, int cancel_control);
    // What the calling thread's last PrepareViewWindow recorded.
    bool view_only() const;
    int cancel_control() const;

    // The reversible conversion of stored card numbers: applied to a stored number it gives the
    // readable one and back (the server's CF_Cotiza, which agrees with it). Converts the first
    // `length` characters; the rest stay as they are. Empty when it cannot convert (no key, a key
    // others can read): conversion_failure() then says why.
    virtual std::string EncryptPassword(std::string_view text, int length) const;
    // Why the calling thread's last EncryptPassword failed; empty after one that converted.
    const std::string& conversion_failure() const;
};

// Whether that user holds the right, as CheckRight answers for the current user: the unrestricted
// user and active administrators every right, other active users those granted to them; a user
// without a row none.
bool holds_right(std::int32_t user, std::int32_t right);

// Who is signed in (the host's --user N); -1 until someone is.
void set_current_user(std::int32_t user);

// A password as SEG_USUARIOS:CLAVE keeps it: a salted digest, never the text; empty when it could
// not be made. password_matches compares a typed password with what is kept.
std::string password_hash(std::string_view password);
bool password_matches(std::string_view stored, std::string_view password);


}  // namespace SSEC

extern SSEC::SecurityClass Security_;
