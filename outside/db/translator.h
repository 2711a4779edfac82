#pragma once
// SQL Server's dialect, as the system writes it, into SQLite's or Firebird's (docs/sql.md lists
// every rewrite).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A session statement the translator recognised and the backend applies itself.
struct SessionSetting {
    enum Kind { LockTimeout, IsolationLevel } kind;
    long long lock_timeout_ms = 0;   // for LockTimeout; negative: wait without end
    std::string isolation;           // "READ UNCOMMITTED", "READ COMMITTED", …
};

// EXEC proc arg, … : the backend runs args_select (when not empty) and hands its one row to the
// stand-in called name. The name is a plain identifier; the stand-in registry decides if it exists.
// A SELECT of several calls of one workstation function has its calls' arguments side by side.
struct ProcedureCall {
    std::string name;
    std::string args_select;   // "SELECT <arg1>, <arg2>, …", "" without arguments
    std::size_t calls = 1;     // more than 1: one answer row, a column a call
    std::size_t arguments = 0; // of all the calls
    // Every argument is a bare ? in order: the bound values are the arguments themselves, and
    // reading them back from the database would only echo them.
    bool bound_args = false;
};

struct Translation {
    std::string sql;                          // empty for a session setting or a procedure call
    std::optional<SessionSetting> session;
    std::optional<ProcedureCall> procedure;
    // Firebird: positions of the parameters that are LIKE patterns in the server's form; the
    // backend hands their values to firebird_like_pattern before binding.
    std::vector<std::size_t> like_params;
};

// Tokenizer-based: literals, [names] and comments pass untouched. When a TOP ? clause moves its
// marker, every marker of the statement becomes ?NNN so parameters keep their original positions.
// Throws db::Error on statements that SQLite would run with another meaning (UPDATE t … FROM t X,
// DELETE t FROM …) and on ones it cannot translate (unterminated literals, unknown SET statements).
Translation translate_to_sqlite(std::string_view sql);

// The same statements for a Firebird 3 server: TOP as FIRST, a FROM RDB$DATABASE for a SELECT
// without one, the server's functions as Firebird's or as the PSQL functions the backend creates
// (MOLTRA_DATEDIFF, MOLTRA_DATEPART, MOLTRA_LIKE), text + text as ||, LIKE with an ESCAPE.
Translation translate_to_firebird(std::string_view sql);

// A column or table name as Firebird takes it: quoted (in capitals) when it is one of Firebird's
// reserved words that the server's dialect leaves free (ADMIN, VARIABLE, POSITION, VALUE, …).
std::string firebird_name(std::string_view name);

// A routine's name as a Firebird 3 database holds it: its first 31 characters, in capitals (the
// server's names may be longer).
std::string firebird_routine_name(std::string_view name);

// The server's LIKE pattern ([%] [_] [[] match the character) as Firebird's with ESCAPE '\'.
std::string firebird_like_pattern(std::string_view pattern);

}  // namespace db
