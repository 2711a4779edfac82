/*
 * Translates key codes to readable names and back. A code is split into modifier bits and a base
 * key; the base goes through one table of names first, then through rules for digits, letters,
 * function keys and plain hexadecimal. Both directions use the same table and the same ranges, so
 * a name that is written can be read again. A name that does not parse gives nullopt, and a code
 * out of range gives an empty string.
 */
#include "outside/runtime/keys.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace rt {
namespace {

struct KeyName {
    int code;
    std::string_view name;
};

// The first name of a code is the one key_name gives; later ones are accepted spellings.
constexpr std::array kNamed{
    KeyName{MouseLeft, "MouseLeft"},    KeyName{MouseRight, "MouseRight"},
    KeyName{MouseLeft2, "MouseLeft2"},  KeyName{MouseRight2, "MouseRight2"},
    KeyName{BSKey, "Backspace"},        KeyName{BSKey, "BS"},
    KeyName{TabKey, "Tab"},             KeyName{EnterKey, "Enter"},
    KeyName{EnterKey, "Return"},        KeyName{ShiftKey, "Shift"},
    KeyName{CtrlKey, "Ctrl"},           KeyName{AltKey, "Alt"},
    KeyName{PauseKey, "Pause"},         KeyName{EscKey, "Esc"},
    KeyName{EscKey, "Escape"},          KeyName{SpaceKey, "Space"},
    KeyName{PgUpKey, "PgUp"},           KeyName{PgUpKey, "PageUp"},
    KeyName{PgDnKey, "PgDn"},           KeyName{PgDnKey, "PageDown"},
    KeyName{EndKey, "End"},             KeyName{HomeKey, "Home"},
    KeyName{LeftKey, "Left"},           KeyName{UpKey, "Up"},
    KeyName{RightKey, "Right"},         KeyName{DownKey, "Down"},
    KeyName{InsertKey, "Insert"},       KeyName{InsertKey, "Ins"},
    KeyName{DeleteKey, "Delete"},       KeyName{DeleteKey, "Del"},
    KeyName{CommaKey, "Comma"},         KeyName{CommaKey, ","},
    KeyName{MinusKey, "Minus"},         KeyName{MinusKey, "-"},
    KeyName{PeriodKey, "Period"},       KeyName{PeriodKey, "."},
};

// Folds ASCII only, so the result does not depend on the locale.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The order matters for short names: "F" alone is the letter key 0x46, while "F12" goes on to the
// function keys and gives 0x70 + 11 = 0x7B.
std::optional<int> base_from_name(std::string_view name) {
    for (const auto& k : kNamed)
        if (same_nocase(k.name, name)) return k.code;
    if (name.size() == 1) {
        char c = lower_ascii(name[0]);
        if (c >= '0' && c <= '9') return Key0 + (c - '0');
        if (c >= 'a' && c <= 'z') return AKey + (c - 'a');
    }
    if (name.size() >= 2 && lower_ascii(name[0]) == 'f') {
        int n = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        // The whole rest must be digits, so "F1x" fails; a leading zero as in "F01" is refused
        // too.
        if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 24 && name[1] != '0')
            return F1Key + n - 1;
    }
    if (name.size() > 2 && name[0] == '0' && lower_ascii(name[1]) == 'x') {
        int n = 0;
        auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), n, 16);
        // The modifier bits start at 0x100, so a base above 0xFF would be mistaken for modifiers.
        if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 0xFF) return n;
    }
    return std::nullopt;
}

// Takes the first table entry with this code, so the order of the table decides between "Esc" and
// "Escape".
std::string base_name(int base) {
    for (const auto& k : kNamed)
        if (k.code == base) return std::string(k.name);
    if (base >= Key0 && base <= Key9) return std::string(1, static_cast<char>('0' + base - Key0));
    if (base >= AKey && base <= ZKey) return std::string(1, static_cast<char>('A' + base - AKey));
    if (base >= F1Key && base < F1Key + 24) return "F" + std::to_string(base - F1Key + 1);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", base);
    return hex;
}

}  // namespace

// Peels off one modifier per '+', and what remains is the base key. "Ctrl+Shift+Right" collects
// 0x200 and 0x100, then adds 0x27 for 0x327. "Ctrl+" leaves an empty base and fails.
std::optional<int> key_from_name(std::string_view name) {
    int mods = 0;
    while (true) {
        auto plus = name.find('+');
        if (plus == std::string_view::npos) break;
        auto part = trim(name.substr(0, plus));
        int mod = same_nocase(part, "Ctrl") || same_nocase(part, "Control") ? CtrlMask
                  : same_nocase(part, "Shift")                             ? ShiftMask
                  : same_nocase(part, "Alt")                               ? AltMask
                                                                           : 0;
        // An unknown modifier, an empty one or the same one twice rejects the whole name.
        if (mod == 0 || (mods & mod)) return std::nullopt;
        mods |= mod;
        name.remove_prefix(plus + 1);
    }
    auto base = base_from_name(trim(name));
    if (!base) return std::nullopt;
    return *base | mods;
}

std::string key_name(int code) {
    // The highest code accepted is 0x7FF, all three modifiers over 0xFF. Modifiers without a key,
    // such as 0x200, have no name.
    if (code <= 0 || code > (AltMask | CtrlMask | ShiftMask | 0xFF) || key_base(code) == 0) return {};
    std::string out;
    if (code & CtrlMask) out += "Ctrl+";
    if (code & AltMask) out += "Alt+";
    if (code & ShiftMask) out += "Shift+";
    return out + base_name(key_base(code));
}

}  // namespace rt
