#pragma once
// Stand-ins for the server's own functions and stored procedures on the embedded database.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/connection.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace db::server {

// A scalar function (CF_…, SF_…, getdate, dateadd, …) as SQLite sees it.
struct Function {
    std::string name;
    int args;   // -1: any number
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// A stored procedure (CP_…, CPJ_…): gets the connection and its arguments, answers rows.
using ProcedureResult = std::vector<Row>;
struct Procedure {
    std::string name;
    std::vector<std::string> columns;   // names of the answer's columns
    std::function<ProcedureResult(Connection&, const std::vector<Cell>& args)> run;
    // Optional: the answers of many calls at once (one statement where `run` sends one a call),
    // each exactly what `run` answers for its arguments.
    std::function<std::vector<ProcedureResult>(Connection&, const std::vector<std::vector<Cell>>& calls)> run_many = {};
};

// The answers of the calls, in their order: through run_many when the stand-in has it.
std::vector<ProcedureResult> run_calls(const Procedure& p, Connection& c, const std::vector<std::vector<Cell>>& calls);

// Registration happens at load time from each stand-in's file, e.g.
//   static const bool registered = db::server::add_function({"CF_Cotiza", 2, &cf_cotiza});
bool add_function(Function f);
bool add_procedure(Procedure p);
const std::vector<Function>& functions();
const Procedure* find_procedure(std::string_view name);   // names compare without case

// A server function as a Firebird database keeps it: created where it is missing, before any
// schema. The Firebird backend's own helpers (and the text collation) come the same way.
struct PsqlRoutine {
    std::string name;         // upper case, as RDB$FUNCTIONS / RDB$PROCEDURES / RDB$COLLATIONS / RDB$EXCEPTIONS hold it
    std::string create_sql;   // one DSQL statement: no SET TERM
};
bool add_psql_routine(PsqlRoutine r);
std::vector<PsqlRoutine> psql_routines();

// Installs every registered function, the collation and LIKE on a fresh SQLite handle.
void install(sqlite3* handle);

// A statement that a function runs on its own handle, prepared at its first call and kept until
// the handle closes, so that a function called for every row or item does not parse its query
// again each time. Null when it does not prepare (sqlite3_errmsg tells why); the caller resets it
// after use (KeptUse does). `sql` is the function's own constant text.
sqlite3_stmt* kept_statement(sqlite3* handle, const char* sql);
// Finalizes the handle's kept statements: its connection calls it before it closes the handle.
void forget_kept_statements(sqlite3* handle);
// Resets a kept statement and clears its bindings when the call is done with it.
struct KeptUse {
    sqlite3_stmt* st;
    ~KeptUse();
};

}  // namespace db::server
