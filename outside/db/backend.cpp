/*
 * Takes a caller's statement to the backend that runs it. execute and query log it first, then
 * send it unchanged when the target needs no translation; otherwise the cached translation decides
 * whether it becomes a session setting, a procedure call, nothing at all or SQL for the backend's
 * send functions. Statements that change the schema empty the caches of translations and found
 * tables. Nested transactions share depth_, which also names the savepoints, so the order in which
 * it changes and statements are sent matters.
 */
#include "outside/db/backend.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "outside/db/schema.h"
#include "outside/db/server/routines.h"
#include "outside/runtime/text.h"

namespace db::detail {
namespace {

constexpr std::size_t kShownStatementChars = 1000;

std::string excerpt(std::string_view sql) {
    std::string_view shown = rt::first_chars(sql, kShownStatementChars);
    return shown.size() < sql.size() ? std::string(shown) + "…" : std::string(shown);
}

bool blank(std::string_view sql) {
    // Semicolons count as blank, so a translation that leaves only ";" is not sent.
    return sql.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

}  // namespace

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool changes_schema(std::string_view sql) {
    std::size_t start = sql.find_first_not_of(" \t\r\n;(");
    if (start == std::string_view::npos) return false;
    // Six characters hold the longest keyword: "drop table T" gives "drop t", whose first four
    // match DROP.
    std::string_view word = sql.substr(start, 6);
    for (std::string_view ddl : {"CREATE", "DROP", "ALTER"}) {
        if (word.size() >= ddl.size() && rt::compare_nocase(word.substr(0, ddl.size()), ddl) == 0) return true;
    }
    return false;
}

std::shared_ptr<const Translation> TranslationCache::get(std::string_view sql) {
    // Compared on each lookup, before the map is searched, so a text translated under an older
    // amount registry is not handed out.
    if (std::uint64_t version = amount_registry_version(); version != amounts_version_) {
        map_.clear();
        amounts_version_ = version;
    }
    if (auto it = map_.find(sql); it != map_.end()) return it->second;
    // A refusal throws, is not kept.
    auto t = std::make_shared<const Translation>(target_ == Target::Firebird ? translate_to_firebird(sql)
                                                                             : translate_to_sqlite(sql));
    // A full cache is emptied whole instead of evicting one entry: the 513th distinct text starts
    // a new map.
    if (map_.size() >= kEntries) map_.clear();
    map_.emplace(std::string(sql), t);
    return t;
}

std::string failure_text(std::string_view driver, std::string_view what, std::string_view written,
                         std::string_view sent) {
    std::string text = std::string(driver) + ": " + std::string(what);
    if (written.empty()) written = sent;
    if (!written.empty()) text += " in \"" + excerpt(written) + "\"";
    if (!sent.empty() && sent != written) text += " (sent as \"" + excerpt(sent) + "\")";
    return text;
}

MemoryCursor::MemoryCursor(std::vector<std::string> columns, std::vector<Row> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {
    std::size_t widest = 0;
    for (const Row& r : rows_) widest = std::max(widest, r.size());
    // Pads the names with empty ones so that column_count() covers the widest row: one name and a
    // row of three cells make three columns, two of them nameless.
    if (columns_.size() < widest) columns_.resize(widest);
}

bool MemoryCursor::next() {
    if (next_ >= rows_.size()) {
        // Moves off the last row, so that column() answers empty cells after the end. With two
        // rows next_ is 0 before the first, 1 and 2 on them, and stays 3 from then on.
        next_ = rows_.size() + 1;
        return false;
    }
    ++next_;
    return true;
}

std::string MemoryCursor::column_name(int i) const {
    return i >= 0 && i < column_count() ? columns_[i] : std::string();
}

Cell MemoryCursor::column(int i) const {
    if (next_ == 0 || next_ > rows_.size() || i < 0) return {};
    const Row& r = rows_[next_ - 1];
    return static_cast<std::size_t>(i) < r.size() ? r[i] : Cell();
}

std::unique_ptr<Cursor> no_rows() {
    return std::make_unique<MemoryCursor>(std::vector<std::string>{}, std::vector<Row>{});
}

template <typename Result>
Result BaseConnection::after(std::string_view sent, Result result) {
    // The statement has already run, because its result is an argument here; one that threw never
    // gets this far and leaves the caches alone.
    if (changes_schema(sent)) schema_changed();
    return result;
}

namespace {

// The LIKE patterns among the parameters in the target's own form.
const Params& with_like_patterns(const Translation& t, const Params& params, Params& converted) {
    // The parameters are copied only when one of them feeds a LIKE. The copy lives in the caller's
    // `converted`, so the returned reference stays valid while the statement runs. Values that are
    // not text keep their form.
    if (t.like_params.empty()) return params;
    converted = params;
    for (std::size_t i : t.like_params)
        if (i < converted.size())
            if (const auto* text = std::get_if<std::string>(&converted[i])) converted[i] = firebird_like_pattern(*text);
    return converted;
}

}  // namespace

long long BaseConnection::execute(std::string_view sql, const Params& params) {
    admit_statement(sql, params);
    if (!translates()) return after(sql, send(sql, params, sql));
    std::shared_ptr<const Translation> t = translations_.get(sql);
    if (t->session) {
        apply(*t->session);
        return 0;
    }
    if (t->procedure) {
        // The procedure has run by the time call() returns, so dropping the cursor loses only its
        // answer rows.
        call(*t->procedure, params, sql);
        return 0;
    }
    if (blank(t->sql)) return 0;
    Params converted;
    return after(t->sql, send(t->sql, with_like_patterns(*t, params, converted), sql));
}

void BaseConnection::execute_uncounted(std::string_view sql, const Params& params) {
    counting_ = false;
    try {
        execute(sql, params);
    } catch (...) {
        // Restored on both ways out; left false, it would mark the counts of later statements as
        // unused too.
        counting_ = true;
        throw;
    }
    counting_ = true;
}

std::unique_ptr<Cursor> BaseConnection::query(std::string_view sql, const Params& params) {
    admit_statement(sql, params);
    if (!translates()) return after(sql, send_query(sql, params, sql));
    std::shared_ptr<const Translation> t = translations_.get(sql);
    if (t->session) {
        apply(*t->session);
        return no_rows();
    }
    if (t->procedure) return call(*t->procedure, params, sql);
    if (blank(t->sql)) return no_rows();
    Params converted;
    return after(t->sql, send_query(t->sql, with_like_patterns(*t, params, converted), sql));
}


// A setting equal to the connection's current one is not applied again: the frame sends both on
// every window, and a pragma that changes nothing would still expire every prepared statement.
void BaseConnection::apply(const SessionSetting& s) {
    if (s.kind == SessionSetting::LockTimeout) {
        // The server's -1 waits for ever; SQLite's busy time-out has no such value.
        long long ms = s.lock_timeout_ms < 0 ? (target_ == Target::Firebird ? -1 : INT_MAX)
                                             : std::min<long long>(s.lock_timeout_ms, INT_MAX);
        // On SQLite an endless wait has become 2147483647 ms by now, nearly 25 days.
        if (lock_timeout_ms_ == ms) return;
        apply_lock_timeout(ms);
        // Remembered only once applied, so a setting that threw is tried again the next time. The
        // isolation level below follows the same order.
        lock_timeout_ms_ = ms;
        return;
    }
    if (isolation_ == s.isolation) return;
    apply_isolation(s.isolation);
    isolation_ = s.isolation;
}

void BaseConnection::apply_lock_timeout(long long ms) {
    // Goes straight to send(), past the statement log and the translator.
    send("PRAGMA busy_timeout = " + std::to_string(ms), {}, {});
}

// Every level is accepted; only READ UNCOMMITTED has an SQLite counterpart.
void BaseConnection::apply_isolation(const std::string& level) {
    bool dirty = rt::compare_nocase(level, "READ UNCOMMITTED") == 0;
    // Unset at first, which equals neither value, so the first level is sent unless
    // note_dirty_reads() came before. A change from REPEATABLE READ to SERIALIZABLE gets here but
    // sends nothing, as both mean no dirty reads.
    if (dirty_reads_ == dirty) return;
    send(dirty ? "PRAGMA read_uncommitted = 1" : "PRAGMA read_uncommitted = 0", {}, {});
    dirty_reads_ = dirty;
}

void BaseConnection::require_table(std::string_view name) {
    std::string key = lower_ascii(name);
    if (tables_found_.contains(key)) return;
    // The condition keeps rows from being read; only the table's existence matters. A missing
    // table throws here, before the name is stored, so it is looked for again on the next call.
    query("SELECT 1 FROM " + std::string(name) + " WHERE 1 = 0")->next();
    tables_found_.insert(std::move(key));
}

void BaseConnection::schema_changed() {
    translations_.clear();
    // A table found earlier may be gone now, so require_table() has to ask again.
    tables_found_.clear();
}

namespace {

// The bound values as the arguments of a call, when each is one the database would only echo.
std::optional<std::vector<Cell>> bound_arguments(const Params& params, std::size_t count) {
    // A differing count, or a value that is neither text nor a 64-bit integer, makes call() fall
    // back to args_select.
    if (params.size() != count) return std::nullopt;
    std::vector<Cell> args;
    for (const Param& p : params) {
        if (const auto* text = std::get_if<std::string>(&p)) args.emplace_back(*text);
        else if (const auto* whole = std::get_if<std::int64_t>(&p)) args.emplace_back(*whole);
        else return std::nullopt;
    }
    return args;
}

}  // namespace

std::unique_ptr<Cursor> BaseConnection::call(const ProcedureCall& call, const Params& params,
                                             std::string_view written) {
    note_unknown_write();   // a server procedure may write any table
    const server::Procedure* procedure = server::find_procedure(call.name);
    if (!procedure) throw Error("no stand-in for server procedure " + call.name, {}, std::string(written));
    std::vector<Cell> args;
    if (auto bound = call.bound_args ? bound_arguments(params, call.arguments) : std::nullopt) {
        args = std::move(*bound);
    } else if (!call.args_select.empty()) {
        // The database works out the arguments as the columns of one row; without a row the
        // procedure gets none.
        auto c = send_query(call.args_select, params, written);
        if (c->next()) args = c->row();
    }
    try {
        if (call.calls <= 1) return std::make_unique<MemoryCursor>(procedure->columns, procedure->run(*this, args));
        // One call a column: each call's first answer column, NULL when it answered no row.
        const std::size_t each = call.arguments / call.calls;
        // Cuts the flat argument list into equal runs: six arguments for three calls give two
        // each, and the second call takes positions 2 and 3. Clamping to args.size() gives short
        // or empty runs when fewer values arrived, where the iterators would otherwise pass the
        // end.
        std::vector<std::vector<Cell>> asked;
        for (std::size_t k = 0; k < call.calls; ++k)
            asked.emplace_back(args.begin() + static_cast<std::ptrdiff_t>(std::min(args.size(), k * each)),
                               args.begin() + static_cast<std::ptrdiff_t>(std::min(args.size(), (k + 1) * each)));
        const std::vector<server::ProcedureResult> answers = server::run_calls(*procedure, *this, asked);
        Row row;
        for (const server::ProcedureResult& a : answers) row.push_back(a.empty() || a[0].empty() ? Cell() : a[0][0]);
        return std::make_unique<MemoryCursor>(std::vector<std::string>(call.calls, procedure->columns.empty() ? std::string() : procedure->columns[0]),
                                              std::vector<Row>{std::move(row)});
    } catch (const Error&) {
        // Passed on as it is, to keep its native code and statement; other exceptions are wrapped
        // in an Error that names the procedure.
        throw;
    } catch (const std::exception& e) {
        throw Error("server procedure " + procedure->name + " failed: " + e.what(), {}, std::string(written));
    }
}

void BaseConnection::begin() {
    if (depth_ == 0) {
        // Before depth_ changes, so a failed start leaves the connection outside a transaction.
        begin_outer();
        inner_rolled_back_ = false;
        depth_ = 1;
        return;
    }
    if (translates()) {
        // Raised before the savepoint is named, so the first inner level is moltra_sp2. It is
        // lowered again on failure, to keep the depth equal to the levels really open.
        ++depth_;
        try {
            send("SAVEPOINT " + savepoint(), {}, {});
        } catch (...) {
            --depth_;
            throw;
        }
        return;
    }
    ++depth_;   // without savepoints an inner level joins the outer one
}

void BaseConnection::commit() {
    if (depth_ == 0) throw Error("commit without a transaction");
    if (depth_ == 1) {
        // Cleared first because a failed outer commit ends the transaction too; a rollback() after
        // it then does nothing.
        depth_ = 0;
        if (inner_rolled_back_) {
            inner_rolled_back_ = false;
            note_unknown_write();
            rollback_outer();
            throw Error("commit refused: an inner level of the transaction was rolled back, so all of it was");
        }
        try {
            commit_outer();
        } catch (...) {
            note_unknown_write();   // what the transaction wrote is gone
            throw;
        }
        return;
    }
    // Released while depth_ still gives this level's name. If it throws, the level stays open and
    // can be rolled back.
    if (translates()) send("RELEASE SAVEPOINT " + savepoint(), {}, {});
    --depth_;
}

void BaseConnection::rollback() {
    // Unlike commit(), does nothing without a transaction, so cleanup code may call it after a
    // failed outer commit.
    if (depth_ == 0) return;
    note_unknown_write();
    if (depth_ == 1) {
        depth_ = 0;
        inner_rolled_back_ = false;
        rollback_outer();
        return;
    }
    if (!translates()) {
        --depth_;
        // Nothing is sent: without savepoints the inner level's writes cannot be undone alone, so
        // they wait in the outer transaction, whose commit() will now roll back everything and
        // throw.
        inner_rolled_back_ = true;
        return;
    }
    // Taken before depth_ falls, or it would name the enclosing level.
    std::string name = savepoint();
    --depth_;
    send("ROLLBACK TO SAVEPOINT " + name, {}, {});
    // ROLLBACK TO undoes the work but keeps the savepoint itself, which has to be released
    // separately.
    send("RELEASE SAVEPOINT " + name, {}, {});
}

void BaseConnection::rollback_all_quietly() noexcept {
    if (depth_ == 0) return;
    note_unknown_write();
    depth_ = 0;
    try {
        // Virtual, and pure in this class, so it has to be reached from the backend's own
        // destructor: by the time the base destructor runs, the override is gone.
        rollback_outer();
    } catch (...) {
        // The handle is closing anyway, and closing drops what was not committed.
    }
}

}  // namespace db::detail
