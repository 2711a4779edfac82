#pragma once
// How an export table calls its procedures: the export's values in, the procedure's answer out.
// Window procedures answer through GlobalResponse and their tables' buffers, so they return
// nothing to the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/value.h"

namespace core::adapt {

// A procedure without arguments.
template <void (*Procedure)()>
std::optional<rt::Value> plain(std::vector<rt::Value>&) {
    Procedure();
    return std::nullopt;
}

// A procedure that takes one text (a filtered picker: the value its rows are restricted to).
template <void (*Procedure)(std::string_view)>
std::optional<rt::Value> with_text(std::vector<rt::Value>& args) {
    Procedure(args.empty() ? std::string() : args[0].text());
    return std::nullopt;
}

// A procedure that takes one record's id (a window on one client).
template <void (*Procedure)(std::int32_t)>
std::optional<rt::Value> with_id(std::vector<rt::Value>& args) {
    Procedure(args.empty() ? 0 : static_cast<std::int32_t>(args[0].integer()));
    return std::nullopt;
}

// A procedure that answers a text.
template <std::string (*Procedure)()>
std::optional<rt::Value> text_result(std::vector<rt::Value>&) {
    return rt::Value(Procedure());
}

}  // namespace core::adapt
