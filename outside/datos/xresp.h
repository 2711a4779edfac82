#pragma once
// The SQL runners of the data library. Each answers 0 on success; the answer's row stands in the
// calling thread's answer record, XR (XRESPUESTA) or XR2 (XRESPUESTA2), every column as text.
// On failure they answer the runtime error code (the error state holds the database's message)
// and leave the answer record as it was.
#include <cstdint>
#include <string_view>

#include "outside/datos/tables/services.h"
#include "outside/db/value.h"

// Runs one statement. Its first row fills XR; columns past the answer's are cleared, and an
// answer without rows (a SET, an UPDATE, a SELECT that finds nothing) clears them all.
std::uint8_t XRESP(std::string_view statement, const db::Params& params = {});
std::uint8_t XRESP2(std::string_view statement, const db::Params& params = {});

// Runs a statement that answers rows and puts the first in XR; XRESP_ROWSET_NEXT puts each
// following one there. An answer without rows is a failure (33, no record): there is no first row
// to read. XRESP replaces a row set still being read, as both share the answer record.
std::uint8_t XRESP_ROWSET(std::string_view statement, const db::Params& params = {});
// 0 when the next row is in XR; 33 after the last row (the row set is then closed).
std::uint8_t XRESP_ROWSET_NEXT();
