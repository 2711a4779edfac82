#pragma once
// Database connections: the embedded SQLite file, a Firebird server or an ODBC data source.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/value.h"

namespace db {

// Which SQL the connection's server speaks; the system always writes SQL Server's dialect.
enum class Dialect { SqlServer, Firebird, Sqlite };
enum class Backend { Sqlite, Odbc, Firebird };

// A failure of the database layer: what failed and why, with the driver's own code.
class Error : public std::runtime_error {
public:
    Error(std::string message, std::string native_code = {}, std::string statement = {});
    const std::string& native_code() const { return native_code_; }
    const std::string& statement() const { return statement_; }
    // The write met another connection's write of the same row or key (on a server: an update
    // conflict, a key another transaction had just written); made again, it may go through.
    // Firebird answers a row's lock wait that ran out the same way.
    bool conflict() const { return conflict_; }
    void set_conflict() { conflict_ = true; }

private:
    std::string native_code_;
    std::string statement_;
    bool conflict_ = false;
};

// Rows of one answer, read forward.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual bool next() = 0;                              // false at the end
    virtual int column_count() const = 0;
    virtual std::string column_name(int i) const = 0;     // from 0
    virtual Cell column(int i) const = 0;                 // from 0, of the current row
    Row row() const;
};

// Says whether what a reader kept from a table may have changed since (Connection::change_stamp).
struct ChangeStamp {
    std::uint64_t connection = 0;   // a connection opened again knows nothing of the last one's
    std::uint64_t others = 0;       // commits of other connections and programs
    std::uint64_t own = 0;          // this connection's changes to watched tables, rollbacks, schema
    bool operator==(const ChangeStamp&) const = default;
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual Backend backend() const = 0;
    virtual Dialect dialect() const = 0;
    // Runs a statement written in SQL Server's dialect; returns rows changed.
    virtual long long execute(std::string_view sql, const Params& params = {}) = 0;
    virtual std::unique_ptr<Cursor> query(std::string_view sql, const Params& params = {}) = 0;
    // The same as execute where the caller needs not know how many rows changed: a server then
    // saves the round trip of asking.
    virtual void execute_uncounted(std::string_view sql, const Params& params = {}) { execute(sql, params); }

    // Transactions; nested begin() opens a savepoint.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual int transaction_depth() const = 0;

    // Convenience: first row or an empty row.
    Row first_row(std::string_view sql, const Params& params = {});

    // Throws the database's error when the table cannot be read. A table found once is taken as
    // there for the rest of the connection (until a schema change made through it).
    virtual void require_table(std::string_view name) = 0;

    // What a reader keeps of `table`'s rows is still right while this answers the same stamp: it
    // moves when another connection or program commits anything, and when this connection changes
    // a row of the table, rolls back or changes the schema. Empty when the connection cannot tell
    // (or the check failed): then nothing is to be kept.
    virtual std::optional<ChangeStamp> change_stamp(std::string_view table) {
        (void)table;
        return std::nullopt;
    }

    // The generation of the schema the database was last made or brought up to, as the schema
    // step stamps it (0: never stamped), and the stamp itself, within the caller's transaction.
    // An ODBC peer keeps its own schema and no stamp.
    virtual int schema_generation() { return 0; }
    virtual void set_schema_generation(int generation) { (void)generation; }
};

// How every thread of the process opens its connection.
struct Settings {
    Backend backend = Backend::Sqlite;
    std::string sqlite_path;              // the embedded database file
    std::string odbc_connection;          // "DSN=…;UID=…" or "DRIVER=…;Database=…"
    Dialect odbc_dialect = Dialect::SqlServer;   // what the ODBC peer speaks
    // A Firebird server's database as its client library names it ("host/port:/path/file.fdb",
    // see firebird_settings.h), and who logs in: never shown, logged or put in an error text.
    std::string firebird_database;
    std::string firebird_user;
    std::string firebird_password;
    int busy_timeout_ms = 15000;
    // Runs once on a connection to a database that has no tables yet (schema, seed rows): a new
    // SQLite file, an empty Firebird database.
    std::function<void(Connection&)> on_create;
    // Runs once, in one transaction, on a connection to a database with tables whose stamp is
    // older than schema_generation (or that has none: a database of an earlier release); it ends
    // by stamping the database (set_schema_generation). One stamped newer is opened as it is.
    std::function<void(Connection&)> on_upgrade;
    int schema_generation = 0;
};

void configure(Settings settings);
const Settings& settings();
// The calling thread's connection, opened on first use; closed when the thread ends. Cursors it
// opened may outlive it: they then just report the end.
Connection& thread_connection();
void close_thread_connection();

// Opens a connection now (tests, tools); the thread connection uses the same code. A connection
// and its cursors are used by one thread at a time.
std::unique_ptr<Connection> open(const Settings& settings);

// Every statement sent, as it was written (before translation) and with its parameters.
struct LoggedStatement {
    std::string sql;
    std::vector<std::string> params;
    unsigned long thread_id;              // the rt thread number given by set_thread_number, else 0
};
// The runtime thread layer tells each thread its number, for the statement log.
void set_thread_number(unsigned long number);
unsigned long thread_number();
using StatementListener = std::function<void(const LoggedStatement&)>;
// Listeners see statements of every thread; a transcript keeps those of its own thread.
int add_statement_listener(StatementListener listener);
void remove_statement_listener(int id);
// The calling thread's most recent statements, a ring of kLoggedStatements. Positions count every
// statement since the last clear(), so a reader can note size() and read what came after it.
class StatementLog {
public:
    static constexpr std::size_t kLoggedStatements = 1000;

    class iterator {
    public:
        using value_type = LoggedStatement;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const StatementLog* log, std::size_t at) : log_(log), at_(at) {}
        const LoggedStatement& operator*() const { return (*log_)[at_]; }
        const LoggedStatement* operator->() const { return &(*log_)[at_]; }
        iterator& operator++() { ++at_; return *this; }
        iterator operator++(int) { iterator was = *this; ++at_; return was; }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        const StatementLog* log_ = nullptr;
        std::size_t at_ = 0;
    };

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Position of the oldest statement still held.
    std::size_t first() const { return count_ > ring_.size() ? count_ - ring_.size() : 0; }
    // first() <= position < size().
    const LoggedStatement& operator[](std::size_t position) const { return ring_[position % kLoggedStatements]; }
    const LoggedStatement& back() const { return (*this)[count_ - 1]; }
    iterator begin() const { return {this, first()}; }
    iterator end() const { return {this, count_}; }
    void clear();
    void push(LoggedStatement statement);

private:
    std::vector<LoggedStatement> ring_;
    std::size_t count_ = 0;
};
// The calling thread's statement log (tests read it).
StatementLog& thread_statement_log();

// What the calling thread may have changed of `table` so far: a serial that moves with each of
// its statements that writes the table by name, each write or server call whose table it cannot
// tell, and each rollback. A reader that keeps a row for a moment compares it before trusting it.
std::uint64_t thread_write_serial(std::string_view table);

// While one lives on a thread, its statements are logged (and shown to listeners) with every
// parameter as '****': a card number on its way to be converted or checked is nobody's to read
// in a log or a transcript.
class HiddenParams {
public:
    HiddenParams();
    ~HiddenParams();
    HiddenParams(const HiddenParams&) = delete;
    HiddenParams& operator=(const HiddenParams&) = delete;
};

// The SQLite loadable extension with the embedded database's functions, collation and LIKE,
// beside libmoltra.so (docs/sql.md says how the sqlite3 shell loads it).
std::string sqlite_extension_path();

// Largest statement any backend accepts; longer ones are refused, never cut.
constexpr std::size_t kMaxStatementChars = 64000;

}  // namespace db
