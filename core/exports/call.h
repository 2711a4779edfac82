#pragma once
// Runs an export from text arguments, as the command line gives them, and builds its transcript.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exports/exports.h"
#include "core/exports/transcript.h"

namespace core {

// One text as a value of the type, as an argument of that type is converted (below); nullopt with
// why in error.
std::optional<rt::Value> convert_text(ArgType type, const std::string& text, std::string& error);

// Each text converted by its argument code: BYTE, SHORT and LONG to integers (in their range), REAL
// to a double, STRING and CSTRING as they stand, DATE from "YYYY-MM-DD" or "YYYYMMDD" to its day
// number ("" is no date). Class references take no text and get null. Trailing omittable
// arguments may be left out. nullopt, with why in error, when the texts do not fit.
std::optional<std::vector<rt::Value>> convert_args(const ExportEntry& entry,
                                                   const std::vector<std::string>& texts,
                                                   std::string& error);

// The display a call runs on, when it is not the one in force (the headless display and its script).
class CallDisplay {
public:
    virtual ~CallDisplay() = default;
    // Once the procedure and the threads it started have ended, while the transcript still
    // records: why the run did not go as scripted (a wait the script could not serve, a step the
    // window could not take, steps left over), empty when it did.
    virtual std::string finish() = 0;
};

struct CallOutcome {
    enum Status { Ran, UnknownExport, BadArguments, Failed } status = UnknownExport;
    std::string error;
    Json transcript;            // when it ran
    std::string script_error;   // when it ran, but not as scripted (or left threads running)
};

// Looks the export up, converts the arguments and runs it on the calling thread. Before the
// transcript ends, the call waits (a bounded time) for the runtime threads the procedure started.
CallOutcome call_export(std::string_view name, const std::vector<std::string>& texts,
                        CallDisplay* display = nullptr);

}  // namespace core
