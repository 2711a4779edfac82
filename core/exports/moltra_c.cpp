/*
 * Lets C callers look up an export and run it with tagged values instead of rt::Value. A look-up
 * hands out a cached view whose handle is the registry entry, and a call checks that handle
 * against a fresh look-up by name, converts the arguments, goes through core::run_export and
 * converts the results back. The views are shared by all threads behind a mutex, while the last
 * error and the returned texts belong to the calling thread.
 */
#include "core/exports/moltra_c.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "core/exports/exports.h"

namespace {

// The C view of each export, made on first look-up and kept as long as the library.
struct View {
    std::string codes;
    moltra_export c{};
};

// Held while a view is both inserted and filled, so a second thread asking for the same export
// cannot get one whose strings are not set yet.
std::mutex views_mutex;
std::map<const core::ExportEntry*, View> views;

thread_local std::string last_error;
// Texts handed back to the caller, alive until its next call on this thread.
thread_local std::deque<std::string> handed_texts;

// A null text counts as an empty one, and a decimal text that does not parse becomes 0.
// MOLTRA_NONE and unknown kinds give a default-constructed value.
rt::Value to_value(const moltra_value& v) {
    switch (v.kind) {
        case MOLTRA_INTEGER: return rt::Value(v.integer);
        case MOLTRA_REAL: return rt::Value(v.real);
        case MOLTRA_TEXT: return rt::Value(v.text ? v.text : "");
        case MOLTRA_DECIMAL: return rt::Value(rt::Decimal::parse(v.text ? v.text : "").value_or(0));
        case MOLTRA_OBJECT: return core::object_arg(v.object);
        default: return rt::Value();
    }
}

moltra_value from_value(const rt::Value& v) {
    moltra_value out{};
    if (v.is_integer()) {
        out.kind = MOLTRA_INTEGER;
        out.integer = v.integer();
    } else if (v.is_real()) {
        out.kind = MOLTRA_REAL;
        out.real = v.real();
    } else {
        out.kind = v.is_decimal() ? MOLTRA_DECIMAL : MOLTRA_TEXT;
        // A deque leaves its earlier elements in place as it grows, so pointers already given out
        // for this call stay good when the next text is added.
        out.text = handed_texts.emplace_back(v.text()).c_str();
    }
    return out;
}

int fail(int status, std::string why) {
    last_error = std::move(why);
    return status;
}

}  // namespace

extern "C" const moltra_export* moltra_find_export(const char* name) {
    if (!name) return nullptr;
    const core::ExportEntry* entry = core::find_export(name);
    if (!entry) return nullptr;
    std::lock_guard lock(views_mutex);
    auto [it, made] = views.try_emplace(entry);
    View& view = it->second;
    if (made) {
        const std::string& full = entry->e.name;
        // For "IGUALAR:SIGNO@Fsd" this keeps "sd", with an arg_count of 2. The pointers stored
        // next stay valid because map nodes do not move.
        view.codes = full.substr(full.find("@F") + 2);
        view.c = moltra_export{full.c_str(), view.codes.c_str(),
                               static_cast<int>(entry->args.size()), entry};
    }
    return &view.c;
}

extern "C" int moltra_call_export(const moltra_export* e, moltra_value* args, int count,
                                  moltra_value* result) {
    handed_texts.clear();
    last_error.clear();
    if (result) *result = moltra_value{};
    if (!e || !e->handle || count < 0 || (count > 0 && !args))
        return fail(MOLTRA_BAD_EXPORT, "moltra_call_export: no export or no arguments given");
    // Only handles this library gave out are trusted.
    const core::ExportEntry* entry = core::find_export(e->name ? e->name : "");
    if (entry != e->handle) return fail(MOLTRA_BAD_EXPORT, "moltra_call_export: not an export of this library");

    std::vector<rt::Value> values;
    for (int i = 0; i < count; ++i) values.push_back(to_value(args[i]));
    core::RunResult run = core::run_export(*entry, values);
    if (!run.ran())
        return fail(run.outcome == core::RunResult::Threw ? MOLTRA_FAILED : MOLTRA_BAD_ARGUMENTS,
                    run.error);
    for (int i = 0; i < count; ++i) {
        // The index is in range because run_export has refused a count above the number of codes.
        // Objects are left alone, since from_value would turn their address into a plain integer.
        if (entry->args[static_cast<std::size_t>(i)].by_reference && args[i].kind != MOLTRA_OBJECT)
            args[i] = from_value(values[static_cast<std::size_t>(i)]);
    }
    if (result && run.result) *result = from_value(*run.result);
    return MOLTRA_OK;
}

extern "C" const char* moltra_last_error(void) { return last_error.c_str(); }
