#pragma once
// SQL Server's dialect, as the system writes it, into SQLite's.
#include <optional>
#include <string>
#include <string_view>

namespace db {

// A session statement the translator recognised and the backend applies itself.
struct SessionSetting {
    enum Kind { LockTimeout, IsolationLevel } kind;
    long long lock_timeout_ms = 0;   // for LockTimeout
    std::string isolation;           // "READ UNCOMMITTED", "READ COMMITTED", …
};

struct Translation {
    std::string sql;                          // empty when the statement was a session setting
    std::optional<SessionSetting> session;
};

// Tokenizer-based: literals, [names] and comments pass untouched. Throws db::Error on statements
// that SQLite would run with another meaning (UPDATE t … FROM t X, DELETE t FROM …).
Translation translate_to_sqlite(std::string_view sql);

}  // namespace db
