/*
 * Runs the program's SQL through an ODBC driver: open_odbc builds an OdbcConnection, which
 * connects and, for the SQLite dialect, makes the driver load the extension and probes for it.
 * Each send prepares, binds and executes through a short-lived Statement; send_query then hands
 * the statement handle to an OdbcCursor, which fetches row by row. Connection and cursors share
 * one OdbcHandle, whose list of live statements lets the connection close while cursors still
 * exist. Transactions are driven by switching autocommit off and on around SQLEndTran. Driver
 * errors become db::Error through failure(), which has to read the diagnostics before another call
 * on the same handle discards them.
 */
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>

#include "outside/db/backend.h"
#include "outside/db/odbc_backend.h"
#include "outside/runtime/text.h"

namespace db::detail {
namespace {

// The environment and connection handles, shared with the cursors (see the SQLite backend):
// closing frees every live statement first, so a cursor that outlives its connection only
// reports the end.
struct OdbcHandle {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    bool manual_commit = false;
    // Statements owned by cursors, which enter through keep() and leave through forget(). A
    // Statement that has not been released is not listed, as it frees its own handle.
    std::vector<SQLHSTMT> live;

    // A null dbc is the mark of a closed connection. Cursors test it before using their statement,
    // because close() has already freed that statement for them.
    bool closed() const { return dbc == SQL_NULL_HDBC; }
    void keep(SQLHSTMT st) { live.push_back(st); }
    void forget(SQLHSTMT st) {
        std::erase(live, st);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
    }
    // The order matters: statements go before their connection, an open transaction is rolled back
    // before SQLDisconnect, which refuses to run while one is pending, and the environment goes
    // last because the connection was allocated from it. Handles are set to null as they go, so a
    // second call, such as the one from the destructor, does nothing.
    void close() {
        for (SQLHSTMT st : live) SQLFreeHandle(SQL_HANDLE_STMT, st);
        live.clear();
        if (dbc != SQL_NULL_HDBC) {
            if (manual_commit) SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            if (connected) SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            dbc = SQL_NULL_HDBC;
        }
        if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
        env = SQL_NULL_HENV;
    }
    ~OdbcHandle() { close(); }
};

// The driver's messages for a handle, joined; `state` gets the first SQLSTATE.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string& state) {
    std::string text;
    // Diagnostic records are numbered from 1, and asking past the last one gives SQL_NO_DATA,
    // which ends the loop. A message too long for the buffer comes back with SQL_SUCCESS_WITH_INFO
    // and is kept in its cut form.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR sqlstate[6] = {};
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(type, handle, i, sqlstate, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc)) break;
        if (state.empty()) state = reinterpret_cast<const char*>(sqlstate);
        if (!text.empty()) text += "; ";
        text += reinterpret_cast<const char*>(message);
    }
    if (text.empty()) text = "the driver gave no reason";
    return text;
}

// Call it straight after the failing ODBC call and before freeing the handle, since the driver
// keeps its messages on that handle. `written` is the statement the error reports as its own and
// `sent` is what the driver received; both are empty for errors that belong to no statement.
Error failure(SQLSMALLINT type, SQLHANDLE handle, std::string_view what, std::string_view written,
              std::string_view sent) {
    std::string state;
    std::string why = diagnostics(type, handle, state);
    std::string message = what.empty() ? why : std::string(what) + ": " + why;
    return Error(failure_text("odbc", message, written, sent), state, std::string(written));
}

// The connection text without its password, for messages.
std::string without_password(std::string_view connection) {
    // "DSN=a;PWD=x;UID=b" becomes "DSN=a;PWD=***;UID=b": pairs are copied one at a time and only
    // the value of a matching key is replaced. The connect error quotes this text.
    std::string out;
    while (!connection.empty()) {
        std::size_t end = connection.find(';');
        std::string_view pair = connection.substr(0, end);
        connection = end == std::string_view::npos ? std::string_view{} : connection.substr(end + 1);
        std::string_view key = rt::trim_left(pair.substr(0, pair.find('=')));
        if (!out.empty()) out += ';';
        bool secret = rt::compare_nocase(key, "PWD") == 0 || rt::compare_nocase(key, "PASSWORD") == 0;
        out += secret ? std::string(key) + "=***" : std::string(pair);
    }
    return out;
}

// Compares whole keys and ignores values and case, so " loadext=x" names LoadExt while
// "Note=LoadExt" does not.
bool names_key(std::string_view connection, std::string_view wanted) {
    while (!connection.empty()) {
        std::size_t end = connection.find(';');
        std::string_view pair = connection.substr(0, end);
        connection = end == std::string_view::npos ? std::string_view{} : connection.substr(end + 1);
        if (rt::compare_nocase(rt::clip(rt::trim_left(pair.substr(0, pair.find('=')))), wanted) == 0) return true;
    }
    return false;
}

// The SQLite ODBC driver loads the extension as it connects (its LoadExt attribute), so that the
// statements the system sends find the same functions and collation as on the embedded file. A
// connection text that names its own LoadExt keeps it.
std::string with_extension(std::string text) {
    if (names_key(text, "LoadExt")) return text;
    std::string path = sqlite_extension_path();
    // A missing extension is reported here, with the path that was tried, because the driver
    // itself connects without complaint when it cannot load one.
    if (path.empty() || !std::filesystem::exists(path))
        throw Error("odbc: the SQLite extension moltra_sqlite.so is not beside the library (" + path + ")");
    // These characters separate or quote pairs in a connection text, so a path holding one would
    // be cut short or misread by the driver.
    if (path.find_first_of(";{}") != std::string::npos)
        throw Error("odbc: the SQLite extension's path cannot go into a connection text: " + path);
    // The separator is added only where needed: both "Driver=X" and "Driver=X;" become
    // "Driver=X;LoadExt=" followed by the path.
    if (!text.empty() && text.back() != ';') text += ';';
    return text + "LoadExt=" + path;
}

// Buffers of the bound parameters; they must stay put until SQLExecute.
struct Bound {
    std::string text;
    std::int64_t integer = 0;
    double real = 0;
    // SQLBindParameter is given this field's address, not its value: the driver reads the byte
    // count, or SQL_NULL_DATA, when the statement executes.
    SQLLEN length = 0;
};

// Bound texts longer than this go as long data types.
constexpr std::size_t kLongValueBytes = 4000;

// Binds parameter `i`, counted from 1, by copying the value into `b` and giving the driver
// pointers into it. Nothing is sent yet, so `b` may not move or change until SQLExecute returns.
// The variant's type picks the branch at compile time, and the last branch asserts that only Blob
// is left, so a new Param type fails to compile until it is handled.
SQLRETURN bind(SQLHSTMT st, SQLUSMALLINT i, const Param& p, Bound& b) {
    auto as = [&](SQLSMALLINT c_type, SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits, void* data,
                  SQLLEN buffer) {
        return SQLBindParameter(st, i, SQL_PARAM_INPUT, c_type, sql_type, size, digits, data, buffer, &b.length);
    };
    // Texts and blobs go from b.text.
    auto bytes = [&](SQLSMALLINT c_type, SQLSMALLINT sql_type, SQLSMALLINT digits) {
        b.length = static_cast<SQLLEN>(b.text.size());
        // The declared size is at least 1 because drivers may reject a column size of 0. An empty
        // text still carries length 0 and so arrives as an empty value, not as NULL.
        return as(c_type, sql_type, std::max<SQLULEN>(b.text.size(), 1), digits, b.text.data(), b.length);
    };
    auto null = [&] {
        b.length = SQL_NULL_DATA;
        return as(SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0);
    };
    return std::visit(
        [&](const auto& v) -> SQLRETURN {
            using T = std::decay_t<decltype(v)>;
            bool is_long = false;
            if constexpr (std::is_same_v<T, Null>) {
                return null();
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                b.integer = v;
                // 19 is the number of decimal digits in the largest 64-bit integer. Fixed-size C
                // types need no buffer length, hence the 0.
                return as(SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &b.integer, 0);
            } else if constexpr (std::is_same_v<T, double>) {
                b.real = v;
                return as(SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.real, 0);
            } else if constexpr (std::is_same_v<T, std::string>) {
                b.text = v;
                // The limit itself still goes as an ordinary type: 4000 bytes are sent as
                // SQL_VARCHAR and 4001 as SQL_LONGVARCHAR. Blobs follow the same rule below.
                is_long = v.size() > kLongValueBytes;
                return bytes(SQL_C_CHAR, is_long ? SQL_LONGVARCHAR : SQL_VARCHAR, 0);
            } else if constexpr (std::is_same_v<T, rt::Decimal>) {
                // Sent as text so that no digit is lost through a double. For a value written
                // "-12.50" with scale 2, the declared size is 6, sign and point included, and the
                // digits are 2.
                b.text = v.to_string();
                return bytes(SQL_C_CHAR, SQL_DECIMAL, static_cast<SQLSMALLINT>(v.scale()));
            } else if constexpr (std::is_same_v<T, DateParam>) {
                // ISO text, as the server converts it: a date-time struct would gain ".000" on some drivers.
                if (v.date == 0) return null();
                b.text = rt::date_to_iso(v.date);
                return bytes(SQL_C_CHAR, SQL_TYPE_DATE, 0);
            } else if constexpr (std::is_same_v<T, DateTimeParam>) {
                // The date part alone decides: without a date the whole parameter is NULL,
                // whatever time it holds.
                if (v.date == 0) return null();
                b.text = datetime_param_text(v);
                return bytes(SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 0);
            } else if constexpr (std::is_same_v<T, TimeParam>) {
                if (v.time == 0) return null();
                b.text = rt::time_to_iso(v.time);
                return bytes(SQL_C_CHAR, SQL_TYPE_TIME, 0);
            } else {
                static_assert(std::is_same_v<T, Blob>);
                b.text.assign(v.begin(), v.end());
                is_long = v.size() > kLongValueBytes;
                return bytes(SQL_C_BINARY, is_long ? SQL_LONGVARBINARY : SQL_VARBINARY, 0);
            }
        },
        p);
}

// How a column is read back.
enum class ColumnKind { Integer, Real, Text, Binary, Stamp };

// Picks the C type for SQLGetData from the SQL type the driver described. Integer types of every
// width listed are read as 64 bits, and a type not listed, such as SQL_TYPE_DATE, is read as the
// driver's own text for it.
ColumnKind kind_of(SQLSMALLINT type) {
    switch (type) {
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT: return ColumnKind::Integer;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE: return ColumnKind::Real;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY: return ColumnKind::Binary;
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATETIME: return ColumnKind::Stamp;
        default: return ColumnKind::Text;   // DECIMAL too: its text is exact
    }
}

// A statement handle that is freed unless a cursor takes it over.
class Statement {
public:
    explicit Statement(OdbcHandle& h) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &st_)))
            throw failure(SQL_HANDLE_DBC, h.dbc, "cannot allocate a statement", {}, {});
    }
    ~Statement() {
        if (st_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, st_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return st_; }
    // Gives up ownership: the destructor then sees a null handle and frees nothing, so the caller
    // must free the statement or pass it to a cursor.
    SQLHSTMT release() { return std::exchange(st_, SQLHSTMT{}); }

    // Prepares, binds and executes; false when the statement changed no rows (SQL_NO_DATA).
    bool run(std::string_view sql, const Params& params, std::string_view written) {
        // The length is passed explicitly because a string_view need not end in a NUL.
        if (!SQL_SUCCEEDED(SQLPrepare(st_, const_cast<SQLCHAR*>(reinterpret_cast<const SQLCHAR*>(sql.data())),
                                      static_cast<SQLINTEGER>(sql.size()))))
            throw failure(SQL_HANDLE_STMT, st_, {}, written, sql);
        SQLSMALLINT markers = 0;
        // A wrong count is caught here with a clear message instead of an obscure driver error. A
        // driver that cannot count markers fails SQLNumParams; the check is then skipped and the
        // execution decides.
        if (SQL_SUCCEEDED(SQLNumParams(st_, &markers)) && static_cast<std::size_t>(markers) != params.size()) {
            throw Error(failure_text("odbc",
                                     "statement has " + std::to_string(markers) + " parameter markers but " +
                                         std::to_string(params.size()) + " parameters were given",
                                     written, sql),
                        {}, std::string(written));
        }
        // All the buffers are created before the first bind. Growing the vector inside the loop
        // would move earlier elements and leave the driver with dangling pointers.
        bound_.assign(params.size(), Bound{});
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (!SQL_SUCCEEDED(bind(st_, static_cast<SQLUSMALLINT>(i + 1), params[i], bound_[i])))
                throw failure(SQL_HANDLE_STMT, st_, "cannot bind parameter " + std::to_string(i + 1), written, sql);
        }
        SQLRETURN rc = SQLExecute(st_);
        // SQL_NO_DATA is no error here: ODBC 3 drivers return it when an UPDATE or DELETE matched
        // no rows.
        if (rc == SQL_NO_DATA) return false;
        if (!SQL_SUCCEEDED(rc)) throw failure(SQL_HANDLE_STMT, st_, {}, written, sql);
        return true;
    }

private:
    SQLHSTMT st_ = SQL_NULL_HSTMT;
    // Has to live until SQLExecute returns, and no longer: a cursor that takes over the handle
    // only fetches and does not execute again.
    std::vector<Bound> bound_;
};

// A forward-only reader over an executed statement, which it owns from construction on. Column
// names and kinds are read once up front, and each next() copies a whole row into row_, so
// column() can be called in any order and repeatedly without touching the driver.
class OdbcCursor final : public Cursor {
public:
    OdbcCursor(std::shared_ptr<OdbcHandle> handle, SQLHSTMT st, std::string_view written, std::string_view sent)
        : handle_(std::move(handle)), st_(st), written_(written), sent_(sent) {
        // Registered before anything else is asked of the driver, so that closing the connection
        // also frees this statement.
        handle_->keep(st_);
        SQLSMALLINT n = 0;
        SQLNumResultCols(st_, &n);
        for (SQLSMALLINT i = 1; i <= n; ++i) {
            SQLCHAR name[256] = {};
            SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(st_, i, name, sizeof name, &name_length, &type, &size, &digits, &nullable);
            names_.emplace_back(reinterpret_cast<const char*>(name));
            kinds_.push_back(kind_of(type));
        }
        if (n == 0) finish();   // no result set: nothing to read
    }
    ~OdbcCursor() override { finish(); }

    bool next() override {
        // Cleared first, so that after the last row column() answers an empty Cell instead of the
        // previous row's values.
        row_.clear();
        if (st_ == SQL_NULL_HSTMT || handle_->closed()) return false;
        SQLRETURN rc = SQLFetch(st_);
        if (rc == SQL_NO_DATA) {
            // The statement is freed as soon as the rows run out, without waiting for the cursor's
            // destruction; later calls to next() find a null handle and answer false again.
            finish();
            return false;
        }
        if (!SQL_SUCCEEDED(rc)) fail();
        // Columns are read in order while on the row: drivers need not give them back later.
        row_.reserve(kinds_.size());
        for (std::size_t i = 0; i < kinds_.size(); ++i) row_.push_back(read(static_cast<SQLUSMALLINT>(i + 1), kinds_[i]));
        return true;
    }
    int column_count() const override { return static_cast<int>(names_.size()); }
    std::string column_name(int i) const override {
        return i >= 0 && i < column_count() ? names_[i] : std::string();
    }
    Cell column(int i) const override {
        return i >= 0 && static_cast<std::size_t>(i) < row_.size() ? row_[i] : Cell();
    }

private:
    [[noreturn]] void fail() {
        // The error is built before finish(), which frees the handle that holds the driver's
        // messages.
        Error e = failure(SQL_HANDLE_STMT, st_, {}, written_, sent_);
        finish();
        throw e;
    }

    // Can be called any number of times. After the connection has closed it only drops the
    // pointer, because OdbcHandle::close() has already freed the statement and a second free would
    // hit a dead handle.
    void finish() {
        if (st_ != SQL_NULL_HSTMT && !handle_->closed()) handle_->forget(st_);
        st_ = SQL_NULL_HSTMT;
    }

    // Reads one column of the current row, and the indicator tells NULL from a real 0. Any failure
    // goes through fail(), which ends the cursor and throws.
    Cell read(SQLUSMALLINT column, ColumnKind kind) {
        SQLLEN indicator = 0;
        if (kind == ColumnKind::Integer) {
            std::int64_t v = 0;
            if (!SQL_SUCCEEDED(SQLGetData(st_, column, SQL_C_SBIGINT, &v, 0, &indicator))) fail();
            return indicator == SQL_NULL_DATA ? Cell() : Cell(v);
        }
        if (kind == ColumnKind::Real) {
            double v = 0;
            if (!SQL_SUCCEEDED(SQLGetData(st_, column, SQL_C_DOUBLE, &v, 0, &indicator))) fail();
            return indicator == SQL_NULL_DATA ? Cell() : Cell(v);
        }
        bool binary = kind == ColumnKind::Binary;
        auto data = read_long(column, binary ? SQL_C_BINARY : SQL_C_CHAR);
        if (!data) return {};
        if (binary) return Cell(Blob(data->begin(), data->end()));
        // Date-times as everywhere else, to the second: "YYYY-MM-DD HH:MM:SS".
        if (kind == ColumnKind::Stamp && data->size() > 19 && (*data)[19] == '.') data->resize(19);
        return Cell(std::move(*data));
    }

    // Long values come in pieces; text pieces end in a NUL that is not data.
    std::optional<std::string> read_long(SQLUSMALLINT column, SQLSMALLINT c_type) {
        std::string out;
        char buffer[8192];
        // The driver ends each text piece with a NUL, so a full buffer carries 8191 bytes of text
        // but 8192 of binary data.
        const SQLLEN room = c_type == SQL_C_CHAR ? sizeof buffer - 1 : sizeof buffer;
        for (;;) {
            SQLLEN indicator = 0;
            SQLRETURN rc = SQLGetData(st_, column, c_type, buffer, sizeof buffer, &indicator);
            if (rc == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(rc)) fail();
            if (indicator == SQL_NULL_DATA) return std::nullopt;
            // The indicator gives what was left before this call, not what was delivered. For a
            // text of 10000 bytes the first call reports 10000, more than fits, so 8191 are taken;
            // the second reports 1809 with SQL_SUCCESS, so those are taken and the loop ends.
            // SQL_NO_TOTAL means the driver does not know the remainder, and the buffer is then
            // full.
            SQLLEN got = indicator == SQL_NO_TOTAL || indicator > room ? room : indicator;
            out.append(buffer, static_cast<std::size_t>(got));
            if (rc == SQL_SUCCESS) break;
        }
        return out;
    }

    std::shared_ptr<OdbcHandle> handle_;
    SQLHSTMT st_;
    std::string written_, sent_;
    std::vector<std::string> names_;
    std::vector<ColumnKind> kinds_;
    Row row_;
};

// The SQLite driver and a Firebird server get the system's SQL in their own dialect, as the
// native backends send it; a peer that speaks SQL Server's gets it as written.
Target translation_for(Dialect dialect) {
    switch (dialect) {
        case Dialect::Sqlite: return Target::Sqlite;
        case Dialect::Firebird: return Target::Firebird;
        case Dialect::SqlServer: break;
    }
    return Target::None;
}

// Firebird's isolation levels as ODBC names them: no dirty reads, snapshot as repeatable read.
SQLULEN odbc_isolation(const std::string& level) {
    if (rt::compare_nocase(level, "SERIALIZABLE") == 0) return SQL_TXN_SERIALIZABLE;
    if (rt::compare_nocase(level, "REPEATABLE READ") == 0 || rt::compare_nocase(level, "SNAPSHOT") == 0)
        return SQL_TXN_REPEATABLE_READ;
    return SQL_TXN_READ_COMMITTED;
}

// The ODBC side of BaseConnection: it executes statements and opens, commits and rolls back the
// outer transaction. The dialect, set once from the settings, decides the translation and which
// session statements become connection attributes.
class OdbcConnection final : public BaseConnection {
public:
    // If a step here throws, ~OdbcConnection does not run, but the handle_ member is still
    // destroyed and OdbcHandle frees whatever had been allocated by then.
    explicit OdbcConnection(const Settings& s)
        : BaseConnection(translation_for(s.odbc_dialect)),
          handle_(std::make_shared<OdbcHandle>()), dialect_(s.odbc_dialect) {
        OdbcHandle& h = *handle_;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env)))
            throw Error("odbc: cannot allocate an environment");
        // The version must be set before a connection handle is allocated; the driver manager
        // refuses the allocation otherwise.
        SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc)))
            throw failure(SQL_HANDLE_ENV, h.env, "cannot allocate a connection", {}, {});
        std::string text = dialect_ == Dialect::Sqlite ? with_extension(s.odbc_connection) : s.odbc_connection;
        SQLCHAR out[1024];
        SQLSMALLINT out_length = 0;
        SQLRETURN rc = SQLDriverConnect(h.dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                        static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &out_length,
                                        SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc))
            throw failure(SQL_HANDLE_DBC, h.dbc, "cannot connect to \"" + without_password(text) + "\"", {}, {});
        // Set only after success, because close() must call SQLDisconnect only on a connection
        // that was really made.
        h.connected = true;
        if (dialect_ == Dialect::Sqlite) {
            // A negative setting becomes 0, which in SQLite means not waiting for a lock at all.
            const int ms = std::clamp(s.busy_timeout_ms, 0, INT_MAX);
            send("PRAGMA busy_timeout = " + std::to_string(ms), {}, {});
            note_lock_timeout(ms);
            note_dirty_reads(false);
            // The driver says nothing when an extension does not load: ask for one of its functions.
            try {
                send("SELECT datepart('year', '2000-01-01')", {}, {});
            } catch (const Error& e) {
                throw Error(std::string("odbc: the driver did not load the SQLite extension: ") + e.what());
            }
        }
    }
    ~OdbcConnection() override {
        rollback_all_quietly();
        // Closed explicitly because surviving cursors share handle_: dropping this reference alone
        // would keep the database connection open until the last of them is gone.
        handle_->close();
    }

    Backend backend() const override { return Backend::Odbc; }
    Dialect dialect() const override { return dialect_; }

protected:
    // Answers the number of rows changed. Drivers report -1 when they have no count, for instance
    // after a DDL statement, and that becomes 0, as does a failing SQLRowCount.
    long long send(std::string_view sql, const Params& params, std::string_view written) override {
        Statement st(*handle_);
        if (!st.run(sql, params, written)) return 0;
        SQLLEN rows = 0;
        if (!SQL_SUCCEEDED(SQLRowCount(st.get(), &rows)) || rows < 0) return 0;
        return rows;
    }

    std::unique_ptr<Cursor> send_query(std::string_view sql, const Params& params,
                                       std::string_view written) override {
        Statement st(*handle_);
        // The result of run() can be ignored: a statement without a result set gives a cursor with
        // no columns that is already at its end.
        st.run(sql, params, written);
        return std::make_unique<OdbcCursor>(handle_, st.release(), written, sql);
    }

    void begin_outer() override {
        if (isolation_) {
            // The level goes in before autocommit is switched off, since ODBC does not allow
            // changing it inside a transaction. It is forgotten only after it was accepted, so if
            // setting it throws it stays pending for the next begin.
            set_isolation(*isolation_);
            isolation_.reset();
        }
        set_autocommit(false);
    }

    // On a Firebird server the session statements become the driver's: the isolation level its
    // connection attribute, from the next transaction on. Its lock wait is the driver's own
    // (NOWAIT in the connection text), which ODBC cannot change while connected.
    void apply_lock_timeout(long long ms) override {
        if (dialect_ != Dialect::Firebird) BaseConnection::apply_lock_timeout(ms);
    }
    void apply_isolation(const std::string& level) override {
        if (dialect_ != Dialect::Firebird) return BaseConnection::apply_isolation(level);
        // With a transaction open the level is stored: SNAPSHOT asked for now leaves the current
        // transaction alone and is set as SQL_TXN_REPEATABLE_READ by the next begin_outer().
        // Otherwise it takes effect at once.
        if (handle_->manual_commit) isolation_ = odbc_isolation(level);
        else set_isolation(odbc_isolation(level));
    }

    void commit_outer() override {
        OdbcHandle& h = *handle_;
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_COMMIT))) {
            // The error is captured first because the rollback would overwrite the driver's
            // messages. The rollback in turn comes before autocommit returns, as switching
            // autocommit on commits whatever is still open.
            Error e = failure(SQL_HANDLE_DBC, h.dbc, "commit failed", {}, {});
            SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK);
            set_autocommit(true);
            throw e;
        }
        set_autocommit(true);
    }

    void rollback_outer() override {
        OdbcHandle& h = *handle_;
        std::optional<Error> e;
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK)))
            e = failure(SQL_HANDLE_DBC, h.dbc, "rollback failed", {}, {});
        set_autocommit(true);
        if (e) throw *e;
    }

private:
    void set_autocommit(bool on) {
        OdbcHandle& h = *handle_;
        auto value = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF));
        if (!SQL_SUCCEEDED(SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, value, SQL_IS_UINTEGER)))
            throw failure(SQL_HANDLE_DBC, h.dbc, on ? "cannot end the transaction" : "cannot begin a transaction", {}, {});
        // Updated only once the driver has accepted the change. apply_isolation() reads it to tell
        // whether a transaction is open, and close() to decide whether to roll back.
        h.manual_commit = !on;
    }

    // Call it only while no transaction is open; begin_outer() and apply_isolation() both see to
    // that.
    void set_isolation(SQLULEN level) {
        OdbcHandle& h = *handle_;
        if (!SQL_SUCCEEDED(SQLSetConnectAttr(h.dbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(level),
                                             SQL_IS_UINTEGER)))
            throw failure(SQL_HANDLE_DBC, h.dbc, "cannot set the isolation level", {}, {});
    }

    std::shared_ptr<OdbcHandle> handle_;
    Dialect dialect_;
    std::optional<SQLULEN> isolation_;   // for the next transaction: one is open
};

}  // namespace

std::unique_ptr<Connection> open_odbc(const Settings& s) {
    if (s.odbc_connection.empty()) throw Error("odbc: no connection text is configured");
    return std::make_unique<OdbcConnection>(s);
}

}  // namespace db::detail

namespace db {

// Finds the binary that contains open_odbc by asking the loader which file that address came from,
// and names the extension in the same directory: code loaded from /opt/app/lib.so gives
// /opt/app/moltra_sqlite.so. The file's existence is not checked here, and an empty answer means
// the loader could not tell; with_extension() turns both cases into errors.
std::string sqlite_extension_path() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&detail::open_odbc), &info) || !info.dli_fname) return {};
    return (std::filesystem::path(info.dli_fname).parent_path() / "moltra_sqlite.so").string();
}

}  // namespace db
