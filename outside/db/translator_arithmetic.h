#pragma once
// The operators whose meaning depends on types SQLite does not keep: + and - on texts and dates,
// day arithmetic on GETDATE() and CAST to the date types.
#include <string_view>

#include "outside/db/translator_tokens.h"

namespace db::sql {

// In one pass over the statement:
//   GETDATE() ± n, n + GETDATE()  -> datetime_add(getdate(), ±n)   (days, fractions included; a
//                                    term that may be a date is subtracted by minus(), below)
//   a ± b (unless both are numbers) -> plus(a, b), minus(a, b)     (texts concatenate, dates move)
//   CAST(x AS DATETIME | DATE …)   -> cast_datetime(x), cast_date(x)
// A difference of two dates and a number minus a date are refused (db::Error naming sql).
Tokens rewrite_arithmetic(const Tokens& t, std::string_view sql);

}  // namespace db::sql
