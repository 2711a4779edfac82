#pragma once
// The procedures that contract and voucher types name to run before billing and after posting.
// A name from a record never enters a statement unchecked: only a routine the server registry
// knows runs, and an unknown name is a failure of the run, never a silent skip.
#include <string>
#include <string_view>

#include "outside/db/value.h"

namespace contracts::billing {

// Runs the named procedure with the arguments bound, inside the caller's transaction. True when
// it ran; `first_column` then holds its answer's first column of the first row ("" without one).
// False with the reason in `error` when the name is unknown or the procedure failed.
bool run_named_procedure(std::string_view name, const db::Params& args, std::string& first_column,
                         std::string& error);

}  // namespace contracts::billing
