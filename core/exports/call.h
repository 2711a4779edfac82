#pragma once
// Runs an export from text arguments, as the command line gives them, and builds its transcript.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exports/exports.h"
#include "core/exports/transcript.h"

namespace core {

// Each text converted by its argument code: BYTE, SHORT and LONG to integers (in their range), REAL
// to a double, STRING and CSTRING as they stand, DATE from "YYYY-MM-DD" or "YYYYMMDD" to its day
// number ("" is no date). Class references take no text and get null. Trailing omittable
// arguments may be left out. nullopt, with why in error, when the texts do not fit.
std::optional<std::vector<rt::Value>> convert_args(const ExportEntry& entry,
                                                   const std::vector<std::string>& texts,
                                                   std::string& error);

struct CallOutcome {
    enum Status { Ran, UnknownExport, BadArguments, Failed } status = UnknownExport;
    std::string error;
    Json transcript;   // when it ran
};

// Looks the export up, converts the arguments and runs it on the calling thread.
CallOutcome call_export(std::string_view name, const std::vector<std::string>& texts);

}  // namespace core
