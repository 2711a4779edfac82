/*
 * Keeps the table of exports that can be called by name, and runs them. Tables arrive as deferred
 * fill functions; the first lookup or listing runs them, and each registration parses the argument
 * codes after "@F" in the name and stores the entry under its exact and its upper-cased name. Two
 * mutexes guard the state: the deferred one is taken first and held while the fills take the
 * registry's, so code holding the registry's lock must not call run_deferred. Entries are never
 * removed, which keeps the pointers handed out valid.
 */
#include "core/exports/exports.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <mutex>

namespace core {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ExportEntry> by_name;        // exact names, in name order
    // Points into by_name, whose nodes stay where they are when others are inserted.
    std::map<std::string, const ExportEntry*> by_key;  // upper-cased names
    std::vector<std::string> rejected;
};

// Filled by static initializers of other files: built on first use, never destroyed before them.
Registry& registry() {
    static Registry r;
    return r;
}

// Export tables not yet run: a fixed array, so that a library's loading costs no allocation.
struct Deferred {
    std::mutex mutex;
    void (*fills[64])() = {};
    int count = 0;
};
Deferred& deferred() {
    static Deferred d;
    return d;
}

// Runs the tables deferred so far (a library opened later defers its own), outside the registry's
// lock, which each registration takes.
void run_deferred() {
    Deferred& d = deferred();
    std::lock_guard lock(d.mutex);
    for (int i = 0; i < d.count; ++i) d.fills[i]();
    // Frees the places for tables deferred later; without it each lookup would register the same
    // tables again and fill the rejected list with duplicates.
    d.count = 0;
}

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: std::toupper is undefined for negative values, which
    // accented letters give where char is signed.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

struct Simple {
    std::string_view code;
    ArgType type;
};
// Longer codes first: "sb" is a STRING, not a SHORT followed by something else.
constexpr Simple kSimpleCodes[] = {
    {"sb", ArgType::String}, {"sc", ArgType::CString}, {"bd", ArgType::Date}, {"Uc", ArgType::Byte},
    {"s", ArgType::Short},   {"l", ArgType::Long},     {"d", ArgType::Real},  {"q", ArgType::Queue},
};

// One code at the front of text, consumed; nullopt when none is known there.
std::optional<ArgCode> next_code(std::string_view& text) {
    // Kept so that the full spelling of the code, prefixes included, can be cut out at the end.
    std::string_view start = text;
    ArgCode a;
    // Prefixes may come in any order and number. None of the simple codes starts with O, R or B,
    // so a prefix cannot be mistaken for a type.
    for (;;) {
        if (text.starts_with('O')) a.omittable = true;
        else if (text.starts_with('R')) a.by_reference = true;
        else if (text.starts_with('B')) a.by_address = true;
        else break;
        text.remove_prefix(1);
    }
    // A class name is written with its length in front: "8MyWindowl" gives digits 1 and length 8,
    // takes "MyWindow" and leaves "l" for the next call.
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        std::size_t digits = 0, length = 0;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
            length = length * 10 + static_cast<std::size_t>(text[digits] - '0');
            ++digits;
        }
        if (length == 0 || digits + length > text.size()) return std::nullopt;
        a.type = ArgType::Object;
        a.class_name = std::string(text.substr(digits, length));
        text.remove_prefix(digits + length);
    } else {
        // The first match wins, so the order of the table decides between codes that start alike.
        auto it = std::find_if(std::begin(kSimpleCodes), std::end(kSimpleCodes),
                               [&](const Simple& s) { return text.starts_with(s.code); });
        if (it == std::end(kSimpleCodes)) return std::nullopt;
        a.type = it->type;
        text.remove_prefix(it->code.size());
    }
    // What was consumed is the difference in length between the start and the rest: "Osbl" leaves
    // "l", so the code is "Osb".
    a.code = std::string(start.substr(0, start.size() - text.size()));
    return a;
}

}  // namespace

std::optional<std::vector<ArgCode>> parse_arg_codes(std::string_view export_name) {
    std::size_t at = export_name.find("@F");
    // A name without "@F" is no export name and gives nullopt, while one ending in "@F" gives an
    // empty list, a procedure without arguments. "MENU@FOsbl" gives an omittable STRING and a
    // LONG.
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view text = export_name.substr(at + 2);
    std::vector<ArgCode> codes;
    while (!text.empty()) {
        auto code = next_code(text);
        if (!code) return std::nullopt;
        codes.push_back(std::move(*code));
    }
    return codes;
}

std::string_view procedure_of(std::string_view export_name) {
    // Without "@F" the search returns npos and the whole name comes back.
    return export_name.substr(0, export_name.find("@F"));
}

std::string type_name(const ArgCode& code) {
    switch (code.type) {
        case ArgType::Byte: return "BYTE";
        case ArgType::Short: return "SHORT";
        case ArgType::Long: return "LONG";
        case ArgType::Real: return "REAL";
        case ArgType::String: return "STRING";
        case ArgType::CString: return "CSTRING";
        case ArgType::Date: return "DATE";
        case ArgType::Queue: return "QUEUE";
        case ArgType::Object: return code.class_name;
    }
    return "?";
}

void ExportTable::defer_exports(void (*fill)()) {
    Deferred& d = deferred();
    std::lock_guard lock(d.mutex);
    if (d.count == static_cast<int>(std::size(d.fills))) {
        fill();   // more tables than places: registered at once, as before
        return;
    }
    d.fills[d.count++] = fill;
}

bool register_export(Export e) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto args = parse_arg_codes(e.name);
    std::string key = upper_ascii(e.name);
    // Refuses a name whose codes do not parse, a null procedure and a name already taken. The test
    // is on the upper-cased key, so names differing only in case are duplicates and the first one
    // registered stays.
    if (!args || !e.proc || r.by_key.contains(key)) {
        r.rejected.push_back(e.name);
        return false;
    }
    // Copied first because e, and its name with it, is moved into the entry in the next statement.
    std::string name = e.name;
    auto [it, inserted] = r.by_name.emplace(name, ExportEntry{std::move(e), std::move(*args)});
    r.by_key.emplace(std::move(key), &it->second);
    return true;
}

const ExportEntry* find_export(std::string_view name) {
    // Has to come before the registry's lock is taken: the fills call register_export, which locks
    // the same non-recursive mutex and would hang.
    run_deferred();
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.by_key.find(upper_ascii(name));
    return it == r.by_key.end() ? nullptr : it->second;
}

std::vector<const ExportEntry*> exports() {
    run_deferred();
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<const ExportEntry*> out;
    out.reserve(r.by_name.size());
    // The map is walked in key order, so the list comes out sorted by exact name.
    for (auto& [name, entry] : r.by_name) out.push_back(&entry);
    return out;
}

std::vector<std::string> rejected_exports() {
    run_deferred();
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.rejected;
}

// Checks the number of arguments but not their types, which is up to the caller. The values are
// passed on by reference, so what the procedure changes in them is visible to the caller
// afterwards.
RunResult run_export(const ExportEntry& entry, std::vector<rt::Value>& args) {
    RunResult out;
    const auto& codes = entry.args;
    if (args.size() > codes.size()) {
        out.error = entry.e.name + ": takes " + std::to_string(codes.size()) + " arguments, " +
                    std::to_string(args.size()) + " given";
        return out;
    }
    // Only the codes beyond the given values are checked: with "l" and "Osb", one value is enough
    // and none is refused.
    for (std::size_t i = args.size(); i < codes.size(); ++i) {
        if (!codes[i].omittable) {
            out.error = entry.e.name + ": argument " + std::to_string(i + 1) + " (" +
                        type_name(codes[i]) + ") is missing";
            return out;
        }
    }
    // No exception gets past this point; it becomes the Threw outcome with a message naming the
    // export.
    try {
        out.result = entry.e.proc(args);
        out.outcome = RunResult::Ran;
    } catch (const std::exception& ex) {
        out.outcome = RunResult::Threw;
        out.error = entry.e.name + ": failed: " + ex.what();
    } catch (...) {
        out.outcome = RunResult::Threw;
        out.error = entry.e.name + ": failed with an unknown exception";
    }
    return out;
}

rt::Value object_arg(const void* object) {
    // Carries the address as an integer, with null as 0. The value does not own the object, which
    // must outlive its use.
    return rt::Value(static_cast<long long>(reinterpret_cast<std::uintptr_t>(object)));
}

}  // namespace core
