/*
 * Checks whether a value can be taken as a number, and keeps the process-wide table that finds
 * shared values by name. The two refusal functions return the reason as text, empty when the value
 * is acceptable. Registering and finding both upper-case the name and lock the same mutex.
 */
#include "outside/runtime/shared.h"

#include <charconv>
#include <cctype>
#include <cmath>

#include "outside/runtime/text.h"

namespace rt {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, NamedShared*> by_name;   // upper-cased names
};

// Built on first use, so a global Shared constructed during static initialisation can register
// whatever the order of the source files.
Registry& registry() {
    static Registry r;
    return r;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string whole_number_refusal(const Value& v, long long low, long long high) {
    const std::string range = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    long long n = 0;
    if (v.is_text()) {
        const std::string text = v.text();
        std::string_view s = trimmed(text);
        if (s.starts_with('+')) s.remove_prefix(1);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // Tested before overflow, so a huge number followed by letters is called no whole number,
        // while the same digits alone are called out of range.
        if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size())
            return "\"" + v.text() + "\" is not " + range;
        if (ec == std::errc::result_out_of_range) return v.text() + " is out of range: it must be " + range;
    } else if (v.is_integer()) {
        n = v.integer();
    } else {
        const double d = v.real();
        // The bounds sit just inside the range of long long (about 9.22e18), since converting a
        // double beyond it is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2e18 || d > 9.2e18) return v.text() + " is not " + range;
        n = static_cast<long long>(d);
    }
    if (n < low || n > high) return v.text() + " is out of range: it must be " + range;
    return {};
}

std::string number_refusal(const Value& v) {
    if (v.is_text()) {
        const std::string text = v.text();
        std::string_view s = trimmed(text);
        if (s.starts_with('+') || s.starts_with('-')) s.remove_prefix(1);
        double d = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        // Digits first: from_chars would also read "inf" and "nan".
        const bool digits = !s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.');
        // A number too large for a double, such as "1e999", sets ec and is refused here too.
        if (!digits || ec != std::errc() || end != s.data() + s.size()) return "\"" + v.text() + "\" is not a number";
        return {};
    }
    if (v.is_real() && !std::isfinite(v.real())) return v.text() + " is not a finite number";
    return {};
}

void register_shared(std::string_view name, NamedShared* value) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Keeps the pointer without owning it, so the value must outlive its use through the registry.
    // A second registration of a name replaces the first.
    r.by_name[upper(name)] = value;
}

NamedShared* find_shared(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.by_name.find(upper(name));
    return it == r.by_name.end() ? nullptr : it->second;
}

void for_each_shared(const std::function<void(const std::string&, NamedShared&)>& fn) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // fn runs with the mutex held, so it must not call register_shared or find_shared, which would
    // lock it again.
    for (auto& [name, value] : r.by_name) fn(name, *value);
}

}  // namespace rt
