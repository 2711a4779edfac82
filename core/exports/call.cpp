/*
 * Takes an export from its name and text arguments to a finished transcript. call_export looks the
 * name up, has convert_args turn the texts into values, runs the procedure on them and waits for
 * the threads it started; convert_args sends each text through convert_text. Errors travel back
 * through string parameters and end in the outcome, whose status tells which stage stopped the
 * call. The transcript must exist before the procedure runs and be finished only after the wait
 * and the display's own finish, or late events would be missing from it.
 */
#include "core/exports/call.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <limits>
#include <thread>

#include "outside/runtime/date_time.h"
#include "outside/runtime/thread.h"

namespace core {
namespace {

struct Range {
    long long low, high;
};

// The default branch gives the 32-bit range, which convert_text uses for LONG.
Range range_of(ArgType type) {
    switch (type) {
        case ArgType::Byte: return {0, 255};
        case ArgType::Short: return {-32768, 32767};
        default: return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    }
}

template <typename T>
bool parse_number(std::string_view text, T& out) {
    // std::from_chars accepts a leading minus but no plus, so "+12" is read as "12".
    if (text.starts_with('+')) text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be consumed: "12abc" parses as 12 but stops at the "a", so it is
    // refused.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::optional<rt::Value> convert_text(ArgType type, const std::string& text, std::string& error) {
    switch (type) {
        case ArgType::Byte:
        case ArgType::Short:
        case ArgType::Long: {
            // Parsed wider than any of the three types, so that 300 for a BYTE is reported as out
            // of range and not as something that is no number.
            long long n = 0;
            Range r = range_of(type);
            if (!parse_number(text, n)) error = "\"" + text + "\" is not a whole number";
            else if (n < r.low || n > r.high) error = text + " is out of range";
            else return rt::Value(n);
            return std::nullopt;
        }
        case ArgType::Real: {
            double d = 0;
            // from_chars also reads "nan" and "inf", which no REAL of the system holds.
            if (parse_number(text, d) && std::isfinite(d)) return rt::Value(d);
            error = "\"" + text + "\" is not a finite number";
            return std::nullopt;
        }
        case ArgType::String:
        case ArgType::CString:
            return rt::Value(text);
        case ArgType::Date: {
            // An empty text is accepted as day number 0, before the ISO parser sees it.
            if (text.empty()) return rt::Value(0);
            if (auto date = rt::date_from_iso(text)) return rt::Value(static_cast<long long>(*date));
            error = "\"" + text + "\" is not a date (YYYY-MM-DD or YYYYMMDD)";
            return std::nullopt;
        }
        case ArgType::Queue:
            error = "a QUEUE cannot be given on the command line";
            return std::nullopt;
        case ArgType::Object:
            return object_arg(nullptr);
    }
    return std::nullopt;
}

namespace {

// Threads the procedure started belong to its run: their windows and events end up in the
// transcript. One that never ends must not hold the program forever.
bool wait_for_threads(int threads_before) {
    using namespace std::chrono;
    constexpr auto kLongest = seconds(30);
    // A steady clock keeps the limit at 30 seconds even if the system time is changed during the
    // wait.
    auto until = steady_clock::now() + kLongest;
    // Compares with the count taken before the call, so threads that were already running are not
    // waited for.
    while (rt::running_threads() > threads_before) {
        if (steady_clock::now() > until) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

bool all_omittable(const std::vector<ArgCode>& codes, std::size_t from) {
    for (std::size_t i = from; i < codes.size(); ++i)
        if (!codes[i].omittable) return false;
    return true;
}

}  // namespace

std::optional<std::vector<rt::Value>> convert_args(const ExportEntry& entry,
                                                   const std::vector<std::string>& texts,
                                                   std::string& error) {
    const auto& codes = entry.args;
    std::vector<rt::Value> values;
    std::size_t next = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        bool texts_left = next < texts.size();
        // Stopping here leaves the value list shorter than the code list; run_export accepts that
        // by the same rule, that each code left over is omittable.
        if (!texts_left && all_omittable(codes, i)) break;
        std::string what = "argument " + std::to_string(i + 1) + " (" + type_name(codes[i]) + ")";
        // Tested before the texts are looked at, so a class reference takes a place among the
        // values but uses up none of the texts.
        if (codes[i].type == ArgType::Object) {
            values.push_back(object_arg(nullptr));
        } else if (!texts_left) {
            // Left out in the middle: only an omittable argument may be.
            if (!codes[i].omittable) {
                error = entry.e.name + ": " + what + " is missing";
                return std::nullopt;
            }
            // An empty value holds the place so that later values keep their positions. With the
            // codes "Ol" and "8MyWindow" and no texts, the first gets this empty value and the
            // second its null reference.
            values.emplace_back();
        } else if (auto v = convert_text(codes[i].type, texts[next++], error)) {
            values.push_back(std::move(*v));
        } else {
            // convert_text has already written its reason to error; the export and argument are
            // put in front of it.
            error = entry.e.name + ": " + what + ": " + error;
            return std::nullopt;
        }
    }
    if (next < texts.size()) {
        // Class references are left out of the count, since the user cannot give them:
        // "l8MyWindow" takes 1 argument.
        auto takes = std::count_if(codes.begin(), codes.end(),
                                   [](const ArgCode& c) { return c.type != ArgType::Object; });
        error = entry.e.name + ": takes " + std::to_string(takes) + " arguments, " +
                std::to_string(texts.size()) + " given";
        return std::nullopt;
    }
    return values;
}

CallOutcome call_export(std::string_view name, const std::vector<std::string>& texts,
                        CallDisplay* display) {
    CallOutcome out;
    const ExportEntry* entry = find_export(name);
    if (!entry) {
        out.error = "no export named \"" + std::string(name) + "\"";
        return out;
    }
    auto values = convert_args(*entry, texts, out.error);
    if (!values) {
        out.status = CallOutcome::BadArguments;
        return out;
    }
    Transcript transcript;
    // Read before the run, as the baseline for both the wait and the count in the message below.
    int threads_before = rt::running_threads();
    RunResult run = run_export(*entry, *values);
    bool threads_ended = wait_for_threads(threads_before);
    std::string script_error = display ? display->finish() : std::string();
    if (!run.ran()) {
        // A procedure that threw counts as Failed; a run refused before the procedure started,
        // over its number of arguments, counts as BadArguments.
        out.status = run.outcome == RunResult::Threw ? CallOutcome::Failed : CallOutcome::BadArguments;
        out.error = run.error;
        return out;
    }
    if (!threads_ended) {
        std::string why = std::to_string(rt::running_threads() - threads_before) +
                          " runtime threads still running after the call";
        Transcript::record(Json{{"kind", "error"}, {"text", why}});
        // The display's own reason comes first; the thread message is still in the transcript as
        // an error event.
        if (script_error.empty()) script_error = why;
    }
    out.status = CallOutcome::Ran;
    out.script_error = std::move(script_error);
    out.transcript = transcript.finish(run.result);
    // By-reference arguments as the procedure left them (a message it wrote back).
    out.transcript["arguments"] = Json::array();
    // run_export took the values by reference, so these are the same objects the procedure worked
    // on.
    for (const rt::Value& v : *values) out.transcript["arguments"].push_back(value_json(v));
    return out;
}

}  // namespace core
