#pragma once
// What the contract form's checks and save share: dates as the server's routines take them and
// the reason of the statement that failed.
#include <string>
#include <string_view>

#include "outside/runtime/date_time.h"

namespace contracts {

// A date as eight digits yyyymmdd; empty for no date.
std::string eight_digits(rt::Date date);

// A parameter as a date: a DATE parameter's day number, or a text as the entries take dates; 0
// for none.
rt::Date date_parameter(std::string_view name);

// What the database (or the runtime) said of the last failure on this thread.
std::string failure_reason();

}  // namespace contracts
