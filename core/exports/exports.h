#pragma once
// The export registry: every exported procedure under its exact export name
// ("TAB_TEL_TIPOS:ELEGIR@F", "IGUALAR:SIGNO@Fsd"), registered by its subsystem's export table. A
// table registers its exports when an export is first looked up, so a process that runs none of
// them pays nothing for them at start-up:
//
//   const core::ExportTable registered([] { return std::array{
//       core::register_export({"IGUALAR:SIGNO@Fsd", igualar_signo, "core"}),
//   }; });
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "outside/runtime/value.h"

namespace core {

// A procedure gets one value per argument code (trailing omittable ones may be missing); it may
// change the values of by-reference arguments, and returns its result, or nothing.
using ExportProc = std::function<std::optional<rt::Value>(std::vector<rt::Value>& args)>;

struct Export {
    std::string name;
    ExportProc proc;
    std::string subsystem;
    // The title of the window it opens, under which the host's menu offers it; empty for a
    // procedure the menu does not offer: one without a window, or one that serves a caller's
    // request (a record form works on the record its caller fetched, a child-row form leaves the
    // save to its caller).
    std::string title = {};
    // The request (GlobalRequest) the menu opens it with: 1 for a form offered to add a record.
    int request = 0;
};

enum class ArgType { Byte, Short, Long, Real, String, CString, Date, Queue, Object };

// One argument code of an export name: "s", "Osb", "Rsc", "Bq", "10ERRORCLASS".
struct ArgCode {
    ArgType type{};
    bool omittable = false;     // O
    bool by_reference = false;  // R
    bool by_address = false;    // B
    std::string class_name;     // of an Object: "ERRORCLASS"
    std::string code;           // as written in the name

    bool operator==(const ArgCode&) const = default;
};

// The argument codes after "@F"; nullopt when the name has no "@F" or a code is not known.
std::optional<std::vector<ArgCode>> parse_arg_codes(std::string_view export_name);
// "IGUALAR:SIGNO" of "IGUALAR:SIGNO@Fsd".
std::string_view procedure_of(std::string_view export_name);
// "SHORT", "STRING", "ERRORCLASS", … for messages and listings.
std::string type_name(const ArgCode& code);

// Registered exports with their parsed argument codes.
struct ExportEntry {
    Export e;
    std::vector<ArgCode> args;
};

// Returns false, and registers nothing, for a malformed or repeated name; such names are kept in
// rejected_exports() so that a test of the whole library sees them.
bool register_export(Export e);

// A subsystem's export table: its function (a lambda without captures that registers the
// exports) runs at the first look-up, not when the library loads.
class ExportTable {
public:
    template <typename Fill>
    explicit ExportTable(Fill) {
        static_assert(std::is_empty_v<Fill>, "an export table captures nothing");
        defer_exports(+[] { (void)Fill{}(); });
    }

private:
    static void defer_exports(void (*fill)());
};
// Exact name, without regard to case.
const ExportEntry* find_export(std::string_view name);
// Every export, in name order.
std::vector<const ExportEntry*> exports();
std::vector<std::string> rejected_exports();

// Runs a procedure after checking that the arguments fit its codes (only trailing omittable ones
// may be missing). A procedure must not throw; one that does counts as failed.
struct RunResult {
    enum Outcome { Ran, BadArguments, Threw } outcome = BadArguments;
    std::optional<rt::Value> result;
    std::string error;   // why it did not run, or what it threw
    bool ran() const { return outcome == Ran; }
};
RunResult run_export(const ExportEntry& entry, std::vector<rt::Value>& args);

// Class-reference arguments travel as the object's address in an integer value; 0 is null.
rt::Value object_arg(const void* object);
template <typename T>
T* object_of(const rt::Value& v) {
    return v.is_integer() ? reinterpret_cast<T*>(static_cast<std::uintptr_t>(v.integer())) : nullptr;
}

}  // namespace core
