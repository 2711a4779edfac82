/*
 * Holds the storage of the per-thread request bytes and of GLO, whose dates and transaction code
 * register themselves by name as they are constructed. Named access then goes through get_value
 * and set_value, while refusal words why a value does not fit. The atomics are relaxed: each value
 * stands alone and orders no other data.
 */
#include "outside/datos/globals.h"

#include <limits>

thread_local std::uint8_t GlobalRequest = 0;
thread_local std::uint8_t GlobalResponse = 0;
thread_local std::uint8_t VCRRequest = 0;

datos::Globals GLO;

namespace datos {
namespace {
thread_local std::uint8_t t_trans_error_code = 0;
std::atomic<std::int32_t> g_current_user{kUnrestrictedUser};
}  // namespace

std::int32_t current_user() { return g_current_user.load(std::memory_order_relaxed); }
void set_current_user(std::int32_t user) { g_current_user.store(user, std::memory_order_relaxed); }

SharedDate::SharedDate(std::string_view name) { rt::register_shared(name, this); }

rt::Value SharedDate::get_value() const { return rt::Value(static_cast<long long>(get())); }

// Text that is no ISO date, blank included, falls through to its integer value.
void SharedDate::set_value(const rt::Value& v) {
    if (v.is_text()) {
        // Scripts give dates as ISO text; a blank text is "no date".
        const std::string text = v.text();
        if (auto d = rt::date_from_iso(text)) {
            set(*d);
            return;
        }
    }
    set(static_cast<rt::Date>(v.integer()));
}

std::string SharedDate::refusal(const rt::Value& v) const {
    if (!v.is_text()) return rt::whole_number_refusal(v, 0, std::numeric_limits<rt::Date>::max());
    const std::string text = v.text();
    if (text.find_first_not_of(' ') == std::string::npos || rt::date_from_iso(text)) return {};
    return "\"" + text + "\" is not a date (YYYY-MM-DD)";
}

TransErrorCode::TransErrorCode(std::string_view name) { rt::register_shared(name, this); }

void TransErrorCode::set(std::uint8_t v) {
    // Another thread may overwrite the shared value at once; the thread's copy below still holds
    // this code.
    value_.store(v, std::memory_order_relaxed);
    t_trans_error_code = v;
}

std::uint8_t TransErrorCode::thread_code() { return t_trans_error_code; }
// Leaves the process-wide value as it was.
void TransErrorCode::reset_thread_code() { t_trans_error_code = 0; }

}  // namespace datos
