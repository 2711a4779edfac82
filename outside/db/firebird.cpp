#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>

#include "outside/db/backend.h"
#include "outside/db/faults.h"
#include "outside/db/fbclient.h"
#include "outside/db/firebird_backend.h"
#include "outside/db/server/routines.h"
#include "outside/db/translator_firebird.h"
#include "outside/db/translator_tokens.h"
#include "outside/runtime/text.h"

namespace db::detail {
namespace {

struct Status {
    ISC_STATUS_ARRAY v{};
    bool failed() const { return v[0] == 1 && v[1] > 0; }
    ISC_STATUS code() const { return failed() ? v[1] : 0; }
    bool has(ISC_STATUS code) const {
        for (int i = 0; i < ISC_STATUS_LENGTH - 1 && v[i] != isc_arg_end;) {
            if (v[i] == isc_arg_gds && v[i + 1] == code) return true;
            i += v[i] == isc_arg_cstring ? 3 : 2;
        }
        return false;
    }
    std::string text() const {
        const ISC_STATUS* p = v;
        char buffer[1024];
        std::string out;
        while (fbclient::api().fb_interpret(buffer, sizeof buffer, &p) > 0) {
            if (!out.empty()) out += "; ";
            out += buffer;
        }
        return out.empty() ? "the server gave no reason" : out;
    }
    std::string sqlstate() const {
        char state[6] = {};
        fbclient::api().fb_sqlstate(state, v);
        return state;
    }
};

// The server or the link to it failed (rather than the statement): noted as a fault.
bool is_fault(const Status& s) {
    for (ISC_STATUS c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_io_error, isc_shutdown,
                         isc_att_shutdown, isc_lock_timeout, isc_db_corrupt})
        if (s.has(c)) return true;
    return false;
}

// Another transaction's write of the same row or key was in the way (Firebird 3 also answers so a
// row's lock wait that ran out); a wait for a table reservation that ran out is not.
bool is_conflict(const Status& s) {
    if (s.has(isc_lock_timeout)) return false;
    for (ISC_STATUS c : {isc_update_conflict, isc_deadlock, isc_unique_key_violation, isc_no_dup})
        if (s.has(c)) return true;
    return false;
}

Error failure(const Status& s, std::string_view what, std::string_view written, std::string_view sent) {
    std::string why = what.empty() ? s.text() : std::string(what) + ": " + s.text();
    Error e(failure_text("firebird", why, written, sent), s.sqlstate(), std::string(written));
    if (is_fault(s)) note_fault(e.what());
    if (is_conflict(s)) e.set_conflict();
    return e;
}

// Saves take turns, as the embedded database's writers do (each holds the file from its BEGIN):
// every explicit transaction reserves this table for itself as it starts, so that a key read as
// MAX + 1 inside a save is still free when the save writes it. One that meets another's turn
// waits up to the lock time-out and then fails before it has done anything.
constexpr std::string_view kSaveTurn = "MOLTRA_SAVE_TURN";
// Making a new database's schema and first rows takes the server seconds: a workstation that meets
// another one making it waits that long, whatever its lock time-out for saves.
constexpr long long kMakingWaitMs = 300000;
// The generation of the schema the database was last made or brought up to: one row of its own.
constexpr std::string_view kSchemaStamp = "MOLTRA_SCHEMA";

// A transaction's parameters: isolation and lock wait as the session statements set them.
struct TransactionKind {
    std::string isolation = "READ COMMITTED";
    long long lock_timeout_ms = 15000;   // negative: wait without end; 0: do not wait
    bool read_only = false;
    bool save_turn = false;              // reserves kSaveTurn

    std::vector<char> tpb() const {
        std::vector<char> b{isc_tpb_version3, read_only ? char(isc_tpb_read) : char(isc_tpb_write)};
        if (save_turn) {
            b.push_back(isc_tpb_lock_write);
            b.push_back(static_cast<char>(kSaveTurn.size()));
            b.insert(b.end(), kSaveTurn.begin(), kSaveTurn.end());
            b.push_back(isc_tpb_protected);
        }
        if (isolation == "REPEATABLE READ" || isolation == "SNAPSHOT") {
            b.push_back(isc_tpb_concurrency);
        } else if (isolation == "SERIALIZABLE") {
            b.push_back(isc_tpb_consistency);
        } else {   // Firebird reads no uncommitted rows: READ UNCOMMITTED reads committed ones
            b.push_back(isc_tpb_read_committed);
            b.push_back(isc_tpb_rec_version);
        }
        if (read_only || lock_timeout_ms == 0) {
            b.push_back(isc_tpb_nowait);
        } else {
            b.push_back(isc_tpb_wait);
            if (lock_timeout_ms > 0) {
                // Whole seconds, never less than the caller asked for.
                ISC_LONG seconds = static_cast<ISC_LONG>(std::min<long long>((lock_timeout_ms + 999) / 1000, 32767));
                b.push_back(isc_tpb_lock_timeout);
                b.push_back(sizeof seconds);
                for (unsigned i = 0; i < sizeof seconds; ++i) b.push_back(static_cast<char>((seconds >> (8 * i)) & 0xFF));
            }
        }
        return b;
    }
};

class FirebirdCursor;

// The attachment, shared with the cursors: closing ends every live cursor first, which then only
// reports the end.
struct FirebirdHandle {
    isc_db_handle db = 0;
    std::vector<FirebirdCursor*> live;

    bool closed() const { return db == 0; }
    void close();
    ~FirebirdHandle() { close(); }
};

// An XSQLDA with room for n columns.
struct Sqlda {
    std::vector<char> bytes;
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(bytes.data()); }
    const XSQLDA* get() const { return reinterpret_cast<const XSQLDA*>(bytes.data()); }
    void size_for(int n) {
        n = std::max(n, 1);
        bytes.assign(XSQLDA_LENGTH(n), 0);
        get()->version = SQLDA_VERSION1;
        get()->sqln = static_cast<ISC_SHORT>(n);
    }
    int count() const { return get()->sqld; }
    XSQLVAR& var(int i) { return get()->sqlvar[i]; }
    const XSQLVAR& var(int i) const { return get()->sqlvar[i]; }
};

// One prepared statement with its answer's buffers.
struct Prepared {
    isc_stmt_handle st = 0;
    int type = 0;
    Sqlda out;
    Sqlda in;
    std::vector<std::vector<char>> out_data;
    std::vector<ISC_SHORT> out_null;
    std::string sql;   // its text, under which it goes back to the cache
    bool one_row = false;   // an INSERT … VALUES: it changes one row when it runs
    std::vector<int> text_room;   // characters each text marker was typed for (binding changes the XSQLVAR), else -1
    std::vector<int> blob_room;   // each marker typed for a blob: its subtype (1 text), else -1

    bool selects() const { return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd; }
    bool changes_rows() const {
        return type != isc_info_sql_stmt_ddl && type != isc_info_sql_stmt_savepoint && type != isc_info_sql_stmt_set_generator &&
               type != isc_info_sql_stmt_start_trans && type != isc_info_sql_stmt_commit && type != isc_info_sql_stmt_rollback;
    }
    // A text bound from params[first…] longer than its marker's type, which the server refuses
    // as truncated even where it is only compared (a LIKE pattern with its wildcards and escapes).
    bool text_too_long(const Params& params, std::size_t first) const {
        for (std::size_t i = 0; i < text_room.size() && first + i < params.size(); ++i) {
            const auto* text = std::get_if<std::string>(&params[first + i]);
            if (text && text_room[i] >= 0 && rt::char_count(*text) > static_cast<std::size_t>(text_room[i])) return true;
        }
        return false;
    }

    void free(FirebirdHandle& h) {
        if (st && !h.closed()) {
            Status s;
            fbclient::api().isc_dsql_free_statement(s.v, &st, DSQL_drop);
        }
        st = 0;
    }
    void close_cursor() {
        Status s;
        fbclient::api().isc_dsql_free_statement(s.v, &st, DSQL_close);
    }
    // Room for every column of the answer.
    void allocate_out() {
        out_data.resize(out.count());
        out_null.assign(out.count(), 0);
        for (int i = 0; i < out.count(); ++i) {
            XSQLVAR& v = out.var(i);
            int type = v.sqltype & ~1;
            std::size_t size = static_cast<std::size_t>(v.sqllen) + (type == SQL_VARYING ? sizeof(short) : 0);
            out_data[i].assign(std::max<std::size_t>(size, 8), 0);
            v.sqldata = out_data[i].data();
            v.sqlind = &out_null[i];
            v.sqltype = static_cast<ISC_SHORT>(type | 1);
        }
    }
};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string date_text(const ISC_DATE& d) {
    tm t{};
    fbclient::api().isc_decode_sql_date(&d, &t);
    std::string year = std::to_string(t.tm_year + 1900);
    while (year.size() < 4) year = "0" + year;
    return year + "-" + two(t.tm_mon + 1) + "-" + two(t.tm_mday);
}

std::string time_text(const ISC_TIME& tm_) {
    tm t{};
    fbclient::api().isc_decode_sql_time(&tm_, &t);
    return two(t.tm_hour) + ":" + two(t.tm_min) + ":" + two(t.tm_sec);
}

// An exact number of `scale` places (negative, as Firebird keeps it) as text.
std::string scaled_text(__int128 v, int scale) {
    const bool negative = v < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-v) : static_cast<unsigned __int128>(v);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u);
    const std::size_t places = static_cast<std::size_t>(-scale);
    while (digits.size() <= places) digits.insert(digits.begin(), '0');
    digits.insert(digits.end() - static_cast<std::ptrdiff_t>(places), '.');
    return negative ? "-" + digits : digits;
}

Blob read_blob(isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id) {
    Status s;
    isc_blob_handle blob = 0;
    if (fbclient::api().isc_open_blob2(s.v, db, tr, &blob, &id, 0, nullptr)) throw failure(s, "reading a blob", {}, {});
    Blob out;
    char buffer[16384];
    for (;;) {
        unsigned short got = 0;
        ISC_STATUS rc = fbclient::api().isc_get_segment(s.v, &blob, &got, sizeof buffer, buffer);
        if (rc != 0 && rc != isc_segment) break;
        out.insert(out.end(), buffer, buffer + got);
    }
    if (s.failed() && s.code() != isc_segstr_eof && s.code() != isc_segment) {
        Error e = failure(s, "reading a blob", {}, {});
        Status ignored;
        fbclient::api().isc_close_blob(ignored.v, &blob);
        throw e;
    }
    fbclient::api().isc_close_blob(s.v, &blob);
    return out;
}

Cell cell_of(const XSQLVAR& v, isc_db_handle* db, isc_tr_handle* tr) {
    if (v.sqlind && *v.sqlind < 0) return {};
    const char* d = v.sqldata;
    const int type = v.sqltype & ~1;
    auto integer = [&](__int128 n) { return v.sqlscale < 0 ? Cell(scaled_text(n, v.sqlscale)) : Cell(static_cast<std::int64_t>(n)); };
    switch (type) {
        case SQL_TEXT: {
            std::string s(d, static_cast<std::size_t>(v.sqllen));
            if (v.sqlsubtype == 1) return Cell(Blob(s.begin(), s.end()));   // OCTETS
            s.erase(s.find_last_not_of(' ') + 1);   // CHAR pads to its length
            return Cell(std::move(s));
        }
        case SQL_VARYING: {
            short len = 0;
            std::memcpy(&len, d, sizeof len);
            std::string s(d + sizeof len, static_cast<std::size_t>(len));
            if (v.sqlsubtype == 1) return Cell(Blob(s.begin(), s.end()));
            return Cell(std::move(s));
        }
        case SQL_SHORT: { short n; std::memcpy(&n, d, sizeof n); return integer(n); }
        case SQL_LONG: { ISC_LONG n; std::memcpy(&n, d, sizeof n); return integer(n); }
        case SQL_INT64: { ISC_INT64 n; std::memcpy(&n, d, sizeof n); return integer(n); }
        case SQL_BOOLEAN: return Cell(static_cast<std::int64_t>(*d != 0));
        case SQL_FLOAT: { float f; std::memcpy(&f, d, sizeof f); return Cell(static_cast<double>(f)); }
        case SQL_DOUBLE: case SQL_D_FLOAT: { double f; std::memcpy(&f, d, sizeof f); return Cell(f); }
        case SQL_TYPE_DATE: { ISC_DATE x; std::memcpy(&x, d, sizeof x); return Cell(date_text(x)); }
        case SQL_TYPE_TIME: { ISC_TIME x; std::memcpy(&x, d, sizeof x); return Cell(time_text(x)); }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            std::memcpy(&x, d, sizeof x);
            return Cell(date_text(x.timestamp_date) + " " + time_text(x.timestamp_time));
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, d, sizeof id);
            Blob b = read_blob(db, tr, id);
            if (v.sqlsubtype == 1) return Cell(std::string(b.begin(), b.end()));   // text blob
            return Cell(std::move(b));
        }
        default: return {};
    }
}

// The markers of a statement become CAST(? AS <the type of what is bound>), for statements where
// the server cannot tell a marker's type (SELECT ?, ? + ?, COALESCE(?, 0)).
std::string typed_markers(std::string_view sql, const Params& params, std::size_t first) {
    sql::Tokens t = sql::tokenize(sql);
    std::string out;
    std::size_t k = first;
    for (const sql::Token& tok : t) {
        if (tok.kind != sql::Tok::Marker) {
            out += tok.text;
            continue;
        }
        std::string type = "VARCHAR(8191)";
        if (k < params.size()) {
            const Param& p = params[k];
            if (std::holds_alternative<std::int64_t>(p)) type = "BIGINT";
            else if (std::holds_alternative<double>(p)) type = "DOUBLE PRECISION";
            else if (auto* d = std::get_if<rt::Decimal>(&p)) type = "NUMERIC(18," + std::to_string(d->scale()) + ")";
            else if (std::holds_alternative<DateParam>(p)) type = "DATE";
            else if (std::holds_alternative<DateTimeParam>(p)) type = "TIMESTAMP";
            else if (std::holds_alternative<TimeParam>(p)) type = "TIME";
            else if (std::holds_alternative<Blob>(p)) type = "BLOB";
        }
        ++k;
        out += "CAST(? AS " + type + ")";
    }
    return out;
}

// Buffers of the bound parameters; they must stay put until the statement ran.
struct Bound {
    std::vector<std::vector<char>> data;
    std::vector<ISC_SHORT> null;
};

void bind_text(XSQLVAR& v, std::vector<char>& buf, std::string_view text) {
    if (text.size() > 32765) text = text.substr(0, 0);   // refused below by the caller
    short len = static_cast<short>(text.size());
    buf.assign(sizeof len + text.size(), 0);
    std::memcpy(buf.data(), &len, sizeof len);
    std::memcpy(buf.data() + sizeof len, text.data(), text.size());
    v.sqltype = SQL_VARYING | 1;
    v.sqllen = len;
    v.sqlscale = 0;
    v.sqlsubtype = 4;   // UTF8, as the connection speaks
    v.sqldata = buf.data();
}

class FirebirdCursor final : public Cursor {
public:
    FirebirdCursor(std::shared_ptr<FirebirdHandle> handle, std::unique_ptr<Prepared> p, isc_tr_handle* tr,
                   std::string written, std::function<void(std::unique_ptr<Prepared>, bool)> done)
        : handle_(std::move(handle)), p_(std::move(p)), tr_(tr), written_(std::move(written)), done_(std::move(done)) {
        for (int i = 0; i < p_->out.count(); ++i) {
            const XSQLVAR& v = p_->out.var(i);
            names_.emplace_back(v.aliasname, static_cast<std::size_t>(v.aliasname_length));
        }
        handle_->live.push_back(this);
    }
    ~FirebirdCursor() override { finish(); }

    bool next() override {
        if (buffered_) {
            if (at_ < rows_.size()) {
                row_ = std::move(rows_[at_++]);
                return true;
            }
            row_.clear();
            return false;
        }
        if (!p_ || handle_->closed()) return false;
        Status s;
        ISC_STATUS rc = fbclient::api().isc_dsql_fetch(s.v, &p_->st, SQL_DIALECT_V6, p_->out.get());
        if (rc == 100) {
            finish();
            return false;
        }
        if (rc != 0) {
            Error e = failure(s, {}, written_, p_->sql);
            finish();
            throw e;
        }
        row_.clear();
        for (int i = 0; i < p_->out.count(); ++i) row_.push_back(cell_of(p_->out.var(i), &handle_->db, tr_));
        return true;
    }
    int column_count() const override { return static_cast<int>(names_.size()); }
    std::string column_name(int i) const override { return i >= 0 && i < column_count() ? names_[i] : std::string(); }
    Cell column(int i) const override {
        return i >= 0 && static_cast<std::size_t>(i) < row_.size() ? row_[i] : Cell();
    }

    isc_tr_handle* transaction() const { return tr_; }
    // Its transaction is ending: the rows left are read now, so the cursor outlives it.
    void buffer_rest() {
        if (buffered_ || !p_) return;
        std::vector<Row> rest;
        Row current = row_;
        while (next()) rest.push_back(row_);
        row_ = std::move(current);
        rows_ = std::move(rest);
        at_ = 0;
        buffered_ = true;
    }
    // The attachment is going: nothing more can be read.
    void abandon() {
        p_.reset();
        done_ = nullptr;
        buffered_ = false;
        row_.clear();
        forget();
    }

private:
    void finish() {
        if (!p_) return;
        std::unique_ptr<Prepared> p = std::move(p_);
        forget();
        if (handle_->closed()) return;
        p->close_cursor();
        if (done_) done_(std::move(p), true);
    }
    void forget() { std::erase(handle_->live, this); }

    std::shared_ptr<FirebirdHandle> handle_;
    std::unique_ptr<Prepared> p_;
    isc_tr_handle* tr_;
    std::vector<std::string> names_;
    std::string written_;
    std::function<void(std::unique_ptr<Prepared>, bool)> done_;
    Row row_;
    std::vector<Row> rows_;
    std::size_t at_ = 0;
    bool buffered_ = false;
};

void FirebirdHandle::close() {
    for (FirebirdCursor* c : std::vector<FirebirdCursor*>(live)) c->abandon();
    live.clear();
    if (db) {
        Status s;
        fbclient::api().isc_detach_database(s.v, &db);
        db = 0;
    }
}

// One statement of a text, with its share of the parameters.
struct Piece {
    std::string sql;
    std::size_t first_param = 0;
};

// A text's statements, split at the ";" between them (literals and comments kept whole). A
// trigger, procedure or function, or EXECUTE BLOCK, keeps the ";" of its BEGIN … END body; an
// INSERT of several rows is one INSERT a row.
std::vector<std::string> statements_of(std::string_view sql) {
    std::vector<std::string> out;
    std::string current;
    bool real = false;
    std::vector<std::string> head;   // the statement's first words, up to what it is
    auto add = [&] {
        std::vector<std::string> rows;
        if (head[0] == "INSERT") rows = sql::insert_rows(sql::tokenize(current));
        if (rows.empty()) out.push_back(std::move(current));
        else out.insert(out.end(), rows.begin(), rows.end());
    };
    bool module = false;
    int depth = 0;                   // BEGIN and CASE not yet ended
    for (const sql::Token& tok : sql::tokenize(sql)) {
        if (sql::is_punct(tok, ";") && depth == 0) {
            if (real) add();
            current.clear();
            real = false;
            head.clear();
            module = false;
            continue;
        }
        if (!sql::is_trivia(tok)) {
            real = true;
            if (tok.kind == sql::Tok::Word && head.size() < 4 && !module) {
                head.push_back(sql::upper_ascii(tok.text));
                const std::string& w = head.back();
                module = (head[0] == "EXECUTE" && w == "BLOCK") ||
                         ((head[0] == "CREATE" || head[0] == "RECREATE" || head[0] == "ALTER") &&
                          (w == "TRIGGER" || w == "PROCEDURE" || w == "FUNCTION" || w == "PACKAGE"));
            }
            if (module && (sql::is_word(tok, "BEGIN") || sql::is_word(tok, "CASE"))) ++depth;
            if (module && sql::is_word(tok, "END") && depth > 0) --depth;
        }
        current += tok.text;
    }
    if (real) add();
    return out;
}

// An INSERT of one row of VALUES (no SELECT, no UPDATE OR INSERT, which may change more).
bool single_row_insert(std::string_view sql) {
    bool values = false;
    for (const sql::Token& tok : sql::tokenize(sql)) {
        if (sql::is_word(tok, "SELECT") || sql::is_word(tok, "UPDATE")) return false;
        if (sql::is_word(tok, "VALUES")) values = true;
    }
    return values;
}

// The statements of each text sent, split once per connection, not at every call: shared, so that
// a split in use survives the cache being cleared under it.
class PiecesCache {
public:
    static constexpr std::size_t kEntries = 512;
    std::shared_ptr<const std::vector<std::string>> get(std::string_view sql) {
        if (auto it = map_.find(sql); it != map_.end()) return it->second;
        auto pieces = std::make_shared<const std::vector<std::string>>(statements_of(sql));
        if (map_.size() >= kEntries) map_.clear();
        map_.emplace(std::string(sql), pieces);
        return pieces;
    }

private:
    std::unordered_map<std::string, std::shared_ptr<const std::vector<std::string>>, TextHash, std::equal_to<>> map_;
};

class FirebirdConnection final : public BaseConnection {
public:
    static constexpr std::size_t kCachedStatements = 100;

    explicit FirebirdConnection(const Settings& s)
        : BaseConnection(Target::Firebird), handle_(std::make_shared<FirebirdHandle>()), database_(s.firebird_database) {
        kind_.lock_timeout_ms = s.busy_timeout_ms;
        note_lock_timeout(s.busy_timeout_ms);
        std::vector<char> dpb{isc_dpb_version1};
        auto add = [&](char item, const std::string& value) {
            dpb.push_back(item);
            dpb.push_back(static_cast<char>(value.size()));
            dpb.insert(dpb.end(), value.begin(), value.end());
        };
        if (s.firebird_user.size() > 255 || s.firebird_password.size() > 255)
            throw Error("firebird: the user name or the password is too long");
        add(isc_dpb_user_name, s.firebird_user);
        add(isc_dpb_password, s.firebird_password);
        add(isc_dpb_lc_ctype, "UTF8");
        Status st;
        if (fbclient::api().isc_attach_database(st.v, 0, database_.c_str(), &handle_->db, static_cast<short>(dpb.size()), dpb.data())) {
            handle_->db = 0;
            throw failure(st, "cannot open the database " + database_, {}, {});
        }
        install_routines();
    }
    ~FirebirdConnection() override {
        rollback_all_quietly();
        end_read();
        free_idle();
        handle_->close();
    }

    Backend backend() const override { return Backend::Firebird; }
    Dialect dialect() const override { return Dialect::Firebird; }

    // Runs on_create when the database has no table yet, on_upgrade when its stamp is older than
    // the settings'. Workstations that meet there together go one after the other: each holds the
    // saves' turn for the whole step (whose tables and rows go in in transactions of their own, as
    // Firebird's DDL needs) and looks again once it has the turn, so the step runs once.
    void prepare_schema(const Settings& s) {
        auto wanted = [&](const SchemaState& state) -> const std::function<void(Connection&)>* {
            if (state.empty) return s.on_create ? &s.on_create : nullptr;
            return s.on_upgrade && state.generation < s.schema_generation ? &s.on_upgrade : nullptr;
        };
        if (!wanted(schema_state())) return;
        TransactionKind k = kind_;
        k.save_turn = true;
        k.lock_timeout_ms = std::max(k.lock_timeout_ms, kMakingWaitMs);
        isc_tr_handle turn = 0;
        start(&turn, k);
        making_ = true;
        bool empty = true;
        try {
            const SchemaState state = schema_state();
            empty = state.empty;
            if (auto step = wanted(state)) {
                // An opening makes only the routines a database lacks: the mended ones of a newer
                // release reach an older database as it is upgraded.
                if (!empty) replace_routines();
                (*step)(*this);
            }
        } catch (const std::exception& e) {
            making_ = false;
            rollback_all_quietly();
            Status ignored;
            fbclient::api().isc_rollback_transaction(ignored.v, &turn);
            const auto* db_error = dynamic_cast<const Error*>(&e);
            throw Error("firebird: " + std::string(empty ? "creating" : "upgrading") + " the database " + database_ +
                            " failed: " + e.what(),
                        db_error ? db_error->native_code() : std::string(),
                        db_error ? db_error->statement() : std::string());
        }
        making_ = false;
        Status st;
        if (fbclient::api().isc_commit_transaction(st.v, &turn)) {   // it wrote nothing: only the turn ends
            Status ignored;
            fbclient::api().isc_rollback_transaction(ignored.v, &turn);
        }
    }

    int schema_generation() override { return schema_state().generation; }
    // One row in a table of the backend's own, written in the caller's transaction.
    void set_schema_generation(int generation) override {
        begin();
        try {
            send("DELETE FROM " + std::string(kSchemaStamp), {}, {});
            send("INSERT INTO " + std::string(kSchemaStamp) + " (GENERATION) VALUES (?)",
                 {static_cast<std::int64_t>(generation)}, {});
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }

protected:
    long long send(std::string_view sql, const Params& params, std::string_view written) override {
        long long changed = 0;
        std::size_t used = 0;
        const auto kept = pieces_.get(sql);
        const std::vector<std::string>& pieces = *kept;
        // The statements of one text (a multi-row INSERT is one per row here) stand or fall
        // together when no transaction is open.
        const bool together = pieces.size() > 1 && !main_;
        if (together) start(&main_, kind_);
        try {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                auto c = run(pieces[i], params, used, written, i + 1 == pieces.size(), &changed);
                if (c) while (c->next()) {
                    }
            }
            if (used != params.size()) throw markers_mismatch(used, params.size(), written, sql);
        } catch (...) {
            if (together) rollback_outer();
            throw;
        }
        if (together) commit_outer();
        return changed;
    }

    std::unique_ptr<Cursor> send_query(std::string_view sql, const Params& params, std::string_view written) override {
        std::size_t used = 0;
        const auto kept = pieces_.get(sql);
        const std::vector<std::string>& pieces = *kept;
        std::unique_ptr<Cursor> last;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            last.reset();
            last = run(pieces[i], params, used, written, i + 1 == pieces.size(), nullptr);
        }
        if (used != params.size()) throw markers_mismatch(used, params.size(), written, sql);
        return last ? std::move(last) : no_rows();
    }

    void begin_outer() override {
        TransactionKind k = kind_;
        k.save_turn = !making_;   // while the schema step runs, prepare_schema holds the turn
        start(&main_, k);
    }
    void commit_outer() override {
        buffer_cursors_of(&main_);
        Status s;
        if (fbclient::api().isc_commit_transaction(s.v, &main_)) {
            Error e = failure(s, "commit failed", {}, {});
            Status ignored;
            fbclient::api().isc_rollback_transaction(ignored.v, &main_);
            main_ = 0;
            throw e;
        }
        main_ = 0;
    }
    void rollback_outer() override {
        if (!main_) return;
        buffer_cursors_of(&main_);
        Status s;
        fbclient::api().isc_rollback_transaction(s.v, &main_);
        main_ = 0;
        if (s.failed()) throw failure(s, "rollback failed", {}, {});
    }
    void schema_changed() override {
        BaseConnection::schema_changed();
        free_idle();
    }
    // Both apply from the next transaction the connection starts.
    void apply_lock_timeout(long long ms) override { kind_.lock_timeout_ms = ms; }
    void apply_isolation(const std::string& level) override { kind_.isolation = level; }

private:
    Error markers_mismatch(std::size_t markers, std::size_t given, std::string_view written, std::string_view sql) {
        return Error(failure_text("firebird",
                                  "statement has " + std::to_string(markers) + " parameter markers but " +
                                      std::to_string(given) + " parameters were given",
                                  written, sql),
                     {}, std::string(written));
    }

    void start(isc_tr_handle* tr, const TransactionKind& kind) {
        std::vector<char> tpb = kind.tpb();
        Status s;
        if (fbclient::api().isc_start_transaction(s.v, tr, 1, &handle_->db, static_cast<unsigned short>(tpb.size()), tpb.data()))
            throw failure(s, "cannot start a transaction", {}, {});
    }

    // Reads outside a transaction share one read-only read-committed transaction: Firebird does
    // not let such a one hold back its clean-up, and it sees every commit at once.
    isc_tr_handle* read_transaction() {
        if (!read_) {
            TransactionKind k;
            k.read_only = true;
            start(&read_, k);
        }
        return &read_;
    }
    void end_read() {
        if (!read_) return;
        buffer_cursors_of(&read_);
        Status s;
        fbclient::api().isc_commit_transaction(s.v, &read_);
        read_ = 0;
    }

    void buffer_cursors_of(isc_tr_handle* tr) {
        for (FirebirdCursor* c : std::vector<FirebirdCursor*>(handle_->live))
            if (c->transaction() == tr) c->buffer_rest();
    }

    void free_idle() {
        for (auto& p : idle_) p->free(*handle_);
        idle_.clear();
    }

    std::unique_ptr<Prepared> take(const std::string& sql) {
        for (auto it = idle_.begin(); it != idle_.end(); ++it) {
            if ((*it)->sql != sql) continue;
            std::unique_ptr<Prepared> p = std::move(*it);
            idle_.erase(it);
            return p;
        }
        return nullptr;
    }
    void give_back(std::unique_ptr<Prepared> p) {
        if (handle_->closed()) return;
        idle_.push_front(std::move(p));
        if (idle_.size() > kCachedStatements) {
            idle_.back()->free(*handle_);
            idle_.pop_back();
        }
    }

    std::unique_ptr<Prepared> prepare(const std::string& sql, isc_tr_handle* tr, Status& s) {
        auto p = std::make_unique<Prepared>();
        p->sql = sql;
        if (fbclient::api().isc_dsql_allocate_statement(s.v, &handle_->db, &p->st)) return nullptr;
        p->out.size_for(20);
        if (fbclient::api().isc_dsql_prepare(s.v, tr, &p->st, 0, sql.c_str(), SQL_DIALECT_V6, p->out.get())) {
            p->free(*handle_);
            return nullptr;
        }
        if (p->out.count() > p->out.get()->sqln) {
            int n = p->out.count();
            p->out.size_for(n);
            fbclient::api().isc_dsql_describe(s.v, &p->st, SQL_DIALECT_V6, p->out.get());
        }
        p->in.size_for(10);
        fbclient::api().isc_dsql_describe_bind(s.v, &p->st, SQL_DIALECT_V6, p->in.get());
        if (p->in.count() > p->in.get()->sqln) {
            int n = p->in.count();
            p->in.size_for(n);
            fbclient::api().isc_dsql_describe_bind(s.v, &p->st, SQL_DIALECT_V6, p->in.get());
        }
        char item = isc_info_sql_stmt_type;
        char info[16] = {};
        if (fbclient::api().isc_dsql_sql_info(s.v, &p->st, 1, &item, sizeof info, info) == 0 && info[0] == isc_info_sql_stmt_type) {
            short len = static_cast<short>(fbclient::api().isc_vax_integer(info + 1, 2));
            p->type = static_cast<int>(fbclient::api().isc_vax_integer(info + 3, len));
        }
        if (s.failed()) {
            p->free(*handle_);
            return nullptr;
        }
        p->one_row = p->type == isc_info_sql_stmt_insert && single_row_insert(sql);
        for (int i = 0; i < p->in.count(); ++i) {
            const XSQLVAR& v = p->in.var(i);
            const int kind = v.sqltype & ~1;
            // The length is in bytes: four to a character in UTF8 (4), three in UNICODE_FSS (3).
            const int charset = v.sqlsubtype & 0xFF;
            const int width = charset == 4 ? 4 : charset == 3 ? 3 : 1;
            p->text_room.push_back(kind == SQL_TEXT || kind == SQL_VARYING ? v.sqllen / width : -1);
            p->blob_room.push_back(kind == SQL_BLOB ? v.sqlsubtype : -1);
        }
        p->allocate_out();
        return p;
    }

    // Binds params[first…] to the statement's markers.
    void bind(Prepared& p, const Params& params, std::size_t first, isc_tr_handle* tr, Bound& b,
              std::string_view written) {
        const int n = p.in.count();
        b.data.assign(n, {});
        b.null.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = p.in.var(i);
            std::vector<char>& buf = b.data[i];
            v.sqlind = &b.null[i];
            const Param& param = params[first + i];
            const int described = v.sqltype & ~1;
            // A blob's marker stays one after a text went to it as a text.
            const bool blob_marker = p.blob_room[i] >= 0;
            auto text = [&](const std::string& s) {
                if (s.size() > 32765 && !blob_marker)
                    throw Error(failure_text("firebird", "a text parameter is over 32765 bytes", written, p.sql), {},
                                std::string(written));
                // A text blob takes a text the length of a VARCHAR as one: the server makes the blob,
                // which saves the round trips of writing it from here.
                if (blob_marker && (p.blob_room[i] != 1 || s.size() > 32765)) return blob(v, buf, tr, s.data(), s.size(), p.blob_room[i]);
                bind_text(v, buf, s);
            };
            auto null = [&] {
                buf.assign(std::max<int>(v.sqllen, 8) + 2, 0);
                v.sqldata = buf.data();
                v.sqltype = static_cast<ISC_SHORT>(described | 1);
                b.null[i] = -1;
            };
            std::visit(
                [&](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, Null>) {
                        null();
                    } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
                        buf.resize(8);
                        std::memcpy(buf.data(), &x, 8);
                        v.sqltype = (std::is_same_v<T, double> ? SQL_DOUBLE : SQL_INT64) | 1;
                        v.sqllen = 8;
                        v.sqlscale = 0;
                        v.sqldata = buf.data();
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        text(x);
                    } else if constexpr (std::is_same_v<T, rt::Decimal>) {
                        text(x.to_string());   // the server reads the digits exactly
                    } else if constexpr (std::is_same_v<T, DateParam>) {
                        if (x.date == 0) null();
                        else text(rt::date_to_iso(x.date));
                    } else if constexpr (std::is_same_v<T, DateTimeParam>) {
                        if (x.date == 0) null();
                        else text(datetime_param_text(x));
                    } else if constexpr (std::is_same_v<T, TimeParam>) {
                        if (x.time == 0) null();
                        else text(rt::time_to_iso(x.time));
                    } else if constexpr (std::is_same_v<T, Blob>) {
                        if (blob_marker) {
                            blob(v, buf, tr, reinterpret_cast<const char*>(x.data()), x.size(), p.blob_room[i]);
                        } else {
                            bind_text(v, buf, std::string_view(reinterpret_cast<const char*>(x.data()), x.size()));
                            v.sqlsubtype = 1;   // OCTETS
                        }
                    }
                },
                param);
        }
    }

    void blob(XSQLVAR& v, std::vector<char>& buf, isc_tr_handle* tr, const char* data, std::size_t size, int subtype) {
        Status s;
        isc_blob_handle h = 0;
        ISC_QUAD id{};
        if (fbclient::api().isc_create_blob2(s.v, &handle_->db, tr, &h, &id, 0, nullptr)) throw failure(s, "writing a blob", {}, {});
        for (std::size_t at = 0; at < size;) {
            unsigned short n = static_cast<unsigned short>(std::min<std::size_t>(size - at, 32768));
            if (fbclient::api().isc_put_segment(s.v, &h, n, data + at)) {
                Error e = failure(s, "writing a blob", {}, {});
                Status ignored;
                fbclient::api().isc_cancel_blob(ignored.v, &h);
                throw e;
            }
            at += n;
        }
        if (fbclient::api().isc_close_blob(s.v, &h)) throw failure(s, "writing a blob", {}, {});
        buf.resize(sizeof id);
        std::memcpy(buf.data(), &id, sizeof id);
        v.sqltype = SQL_BLOB | 1;
        v.sqlsubtype = static_cast<ISC_SHORT>(subtype);
        v.sqllen = sizeof id;
        v.sqldata = buf.data();
    }

    static long long rows_changed(Prepared& p) {
        char item = isc_info_sql_records;
        char info[64] = {};
        Status s;
        if (fbclient::api().isc_dsql_sql_info(s.v, &p.st, 1, &item, sizeof info, info) || info[0] != isc_info_sql_records) return 0;
        long long total = 0;
        for (const char* at = info + 3; *at != isc_info_end && at < info + sizeof info - 3;) {
            const char code = *at;
            short len = static_cast<short>(fbclient::api().isc_vax_integer(at + 1, 2));
            long long n = fbclient::api().isc_vax_integer(at + 3, len);
            if (code == isc_info_req_insert_count || code == isc_info_req_update_count ||
                code == isc_info_req_delete_count)
                total += n;
            at += 3 + len;
        }
        return total;
    }

    // Runs one statement; a SELECT answers a cursor (others null, or their one RETURNING row).
    std::unique_ptr<Cursor> run(const std::string& sql, const Params& params, std::size_t& used,
                                std::string_view written, bool last, long long* changed) {
        // A statement outside a transaction: reads on the shared read-only one, anything else
        // in one of its own, committed at once.
        isc_tr_handle* tr = main_ ? &main_ : read_transaction();
        std::unique_ptr<Prepared> p = take(sql);
        if (!p) {
            Status s;
            p = prepare(sql, tr, s);
            // A marker whose type the server cannot tell: alone (SELECT ?) or in arithmetic (? + ?).
            if (!p && (s.has(isc_dsql_datatype_err) || s.has(isc_expression_eval_err))) {
                Status again;
                p = prepare(typed_markers(sql, params, used), tr, again);
                if (p) p->sql = sql;   // kept under the text it was asked for
            }
            if (!p) throw failure(s, {}, written, sql);
        }
        const std::size_t markers = static_cast<std::size_t>(p->in.count());
        if (used + markers > params.size() || (last && used + markers != params.size())) {
            give_back(std::move(p));
            throw markers_mismatch(used + markers, params.size(), written, sql);
        }
        if (p->text_too_long(params, used)) {
            // As on the embedded database, such a text is compared, and a write of it refused
            // by the column: the markers take the types of the values.
            give_back(std::move(p));
            const std::string typed = typed_markers(sql, params, used);
            p = take(typed);
            if (!p) {
                Status s;
                p = prepare(typed, tr, s);
                if (!p) throw failure(s, {}, written, sql);
            }
        }
        // Statements run before hold the tables they name in use until they are freed and their
        // transaction ends, and the server would refuse to drop or change one of them.
        if (p->type == isc_info_sql_stmt_ddl) {
            free_idle();
            if (!main_) end_read();   // the DDL runs in a transaction of its own (below)
        }
        isc_tr_handle own = 0;
        if (!main_ && !p->selects()) {
            start(&own, kind_);
            tr = &own;
        }
        auto fail = [&](const Status& s) -> Error {
            Error e = failure(s, {}, written, sql);
            if (own) {
                Status ignored;
                fbclient::api().isc_rollback_transaction(ignored.v, &own);
            }
            return e;
        };
        Bound b;
        try {
            bind(*p, params, used, tr, b, written);
        } catch (...) {
            if (own) {
                Status ignored;
                fbclient::api().isc_rollback_transaction(ignored.v, &own);
            }
            give_back(std::move(p));
            throw;
        }
        used += markers;
        Status s;
        if (p->selects()) {
            if (fbclient::api().isc_dsql_execute(s.v, tr, &p->st, SQL_DIALECT_V6, p->in.get())) {
                Error e = fail(s);
                give_back(std::move(p));
                throw e;
            }
            return std::make_unique<FirebirdCursor>(
                handle_, std::move(p), tr, std::string(written),
                [this](std::unique_ptr<Prepared> done, bool) { give_back(std::move(done)); });
        }
        const bool answers = p->out.count() > 0;   // EXECUTE PROCEDURE, … RETURNING
        if (fbclient::api().isc_dsql_execute2(s.v, tr, &p->st, SQL_DIALECT_V6, p->in.get(), answers ? p->out.get() : nullptr)) {
            Error e = fail(s);
            give_back(std::move(p));
            throw e;
        }
        std::unique_ptr<Cursor> answer;
        if (answers) {
            std::vector<std::string> names;
            Row row;
            for (int i = 0; i < p->out.count(); ++i) {
                const XSQLVAR& v = p->out.var(i);
                names.emplace_back(v.aliasname, static_cast<std::size_t>(v.aliasname_length));
                row.push_back(cell_of(v, &handle_->db, tr));
            }
            answer = std::make_unique<MemoryCursor>(std::move(names), std::vector<Row>{std::move(row)});
        }
        // Asking the server what changed is a round trip of its own, which a row of VALUES needs not,
        // nor a statement that changes no rows (a savepoint, DDL), nor a caller that does not ask.
        if (changed && p->one_row) *changed += 1;
        else if (changed && p->changes_rows() && counting()) *changed += rows_changed(*p);
        const bool ddl = p->type == isc_info_sql_stmt_ddl;
        give_back(std::move(p));
        if (own) {
            Status c;
            if (fbclient::api().isc_commit_transaction(c.v, &own)) {
                Error e = failure(c, "commit failed", written, sql);
                Status ignored;
                fbclient::api().isc_rollback_transaction(ignored.v, &own);
                throw e;
            }
        }
        if (ddl) schema_changed();
        return answer;
    }

    // The PSQL functions the translation and the server stand-ins call, the table of the saves'
    // turn and that of the schema's stamp, where the database lacks them.
    void install_routines() {
        std::vector<std::string> have;
        {
            auto c = send_query("SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS UNION ALL "
                                "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES UNION ALL "
                                "SELECT TRIM(RDB$COLLATION_NAME) FROM RDB$COLLATIONS UNION ALL "
                                "SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS UNION ALL "
                                "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (?, ?)",
                                {std::string(kSaveTurn), std::string(kSchemaStamp)}, {});
            while (c->next()) have.push_back(c->column(0).text());
        }
        for (auto [table, columns] :
             {std::pair{kSaveTurn, "(N INTEGER)"}, std::pair{kSchemaStamp, "(GENERATION INTEGER NOT NULL)"}}) {
            if (std::find(have.begin(), have.end(), table) != have.end()) continue;
            std::size_t used = 0;
            try {
                run("CREATE TABLE " + std::string(table) + " " + columns, {}, used, {}, true, nullptr);
            } catch (const Error&) {
                // Another workstation may have created it a moment ago.
                auto c = send_query("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {std::string(table)}, {});
                if (!c->next()) throw;
            }
        }
        for (const server::PsqlRoutine& r : server::psql_routines()) {
            if (std::find(have.begin(), have.end(), r.name) != have.end()) continue;
            std::size_t used = 0;
            try {
                run(r.create_sql, {}, used, {}, true, nullptr);
            } catch (const Error&) {
                // Another workstation may have created it a moment ago.
                auto c = send_query("SELECT 1 FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME = ? UNION ALL "
                                    "SELECT 1 FROM RDB$COLLATIONS WHERE RDB$COLLATION_NAME = ? UNION ALL "
                                    "SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = ?",
                                    {r.name, r.name, r.name}, {});
                if (!c->next()) throw;
            }
        }
    }

    // Every routine that can be written again in place, in the release's own text.
    void replace_routines() {
        for (const server::PsqlRoutine& r : server::psql_routines()) {
            if (r.create_sql.find("CREATE OR ALTER ") == std::string::npos) continue;
            std::size_t used = 0;
            run(r.create_sql, {}, used, {}, true, nullptr);
        }
    }

    // Whether the database has tables of its own, and its stamp (0 when it has none): one query.
    struct SchemaState {
        bool empty = true;
        int generation = 0;
    };
    SchemaState schema_state() {
        auto c = send_query("SELECT (SELECT FIRST 1 1 FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                            "AND RDB$RELATION_NAME NOT IN (?, ?)), (SELECT MAX(GENERATION) FROM " +
                                std::string(kSchemaStamp) + ") FROM RDB$DATABASE",
                            {std::string(kSaveTurn), std::string(kSchemaStamp)}, {});
        if (!c->next()) return {};
        return {c->column(0).is_null(), static_cast<int>(c->column(1).integer())};
    }

    std::shared_ptr<FirebirdHandle> handle_;
    std::string database_;
    TransactionKind kind_;
    isc_tr_handle main_ = 0;   // the explicit transaction, depth 1 and below
    bool making_ = false;      // inside prepare_schema
    isc_tr_handle read_ = 0;
    std::list<std::unique_ptr<Prepared>> idle_;
    PiecesCache pieces_;
};

}  // namespace

std::unique_ptr<Connection> open_firebird(const Settings& s) {
    if (s.firebird_database.empty()) throw Error("firebird: no database is configured");
    return std::make_unique<FirebirdConnection>(s);
}

void prepare_firebird_schema(Connection& connection, const Settings& settings) {
    static_cast<FirebirdConnection&>(connection).prepare_schema(settings);
}

}  // namespace db::detail
