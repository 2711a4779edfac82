#include "outside/db/connection.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <list>
#include <mutex>
#include <unordered_map>

#include "outside/db/backend.h"
#include "outside/db/firebird_backend.h"
#include "outside/db/odbc_backend.h"
#include "outside/db/sqlite_backend.h"
#include "outside/runtime/text.h"

namespace db {
namespace {

// Every Settings ever configured stays alive: settings() hands out references that a thread
// may still hold while another thread configures anew.
struct SettingsStore {
    std::mutex mutex;
    std::list<Settings> kept{Settings{}};
    std::atomic<const Settings*> current{&kept.front()};
};

SettingsStore& settings_store() {
    static SettingsStore store;
    return store;
}

struct ListenerRegistry {
    std::mutex mutex;
    int last_id = 0;
    std::vector<std::pair<int, std::shared_ptr<const StatementListener>>> listeners;
    std::atomic<bool> any{false};
};

ListenerRegistry& listener_registry() {
    static ListenerRegistry registry;
    return registry;
}

thread_local unsigned long t_thread_number = 0;
thread_local int t_hidden_params = 0;   // HiddenParams alive on the thread

// The calling thread's connection. `ended` is a plain bool so it can still be read after the
// holder was destroyed at thread end (other thread_local objects may be destroyed later).
thread_local bool t_connection_ended = false;

struct ConnectionHolder {
    std::unique_ptr<Connection> connection;
    ~ConnectionHolder() {
        connection.reset();
        t_connection_ended = true;
    }
};

std::unique_ptr<Connection> open_connection(const Settings& s) {
    switch (s.backend) {
        case Backend::Sqlite: return detail::open_sqlite(s);
        case Backend::Odbc: return detail::open_odbc(s);
        case Backend::Firebird: return detail::open_firebird(s);
    }
    throw Error("unknown database backend");
}

// The embedded file and a Firebird database get their schema or its upgrade; an ODBC peer has
// its own.
void prepare_database(Connection& c, const Settings& s) {
    if (!s.on_create && !s.on_upgrade) return;
    if (s.backend == Backend::Sqlite) detail::prepare_sqlite_schema(c, s);
    if (s.backend == Backend::Firebird) detail::prepare_firebird_schema(c, s);
}

ConnectionHolder* connection_holder() {
    if (t_connection_ended) return nullptr;
    thread_local ConnectionHolder holder;
    return &holder;
}

}  // namespace

Error::Error(std::string message, std::string native_code, std::string statement)
    : std::runtime_error(std::move(message)),
      native_code_(std::move(native_code)),
      statement_(std::move(statement)) {}

Row Cursor::row() const {
    Row r;
    int n = column_count();
    r.reserve(n);
    for (int i = 0; i < n; ++i) r.push_back(column(i));
    return r;
}

Row Connection::first_row(std::string_view sql, const Params& params) {
    auto cursor = query(sql, params);
    return cursor->next() ? cursor->row() : Row{};
}

void configure(Settings s) {
    SettingsStore& store = settings_store();
    std::lock_guard lock(store.mutex);
    store.kept.push_back(std::move(s));
    store.current.store(&store.kept.back());
}

const Settings& settings() { return *settings_store().current.load(); }

Connection& thread_connection() {
    ConnectionHolder* holder = connection_holder();
    if (!holder) throw Error("the thread's database connection was closed as the thread ended");
    if (!holder->connection) {
        const Settings& s = settings();
        // Held before on_create or on_upgrade runs, so that code it calls finds this thread's connection.
        holder->connection = open_connection(s);
        try {
            prepare_database(*holder->connection, s);
        } catch (...) {
            holder->connection.reset();
            throw;
        }
    }
    return *holder->connection;
}

void close_thread_connection() {
    if (ConnectionHolder* holder = connection_holder()) holder->connection.reset();
}

std::unique_ptr<Connection> open(const Settings& s) {
    auto connection = open_connection(s);
    prepare_database(*connection, s);
    return connection;
}

void set_thread_number(unsigned long number) { t_thread_number = number; }
unsigned long thread_number() { return t_thread_number; }

int add_statement_listener(StatementListener listener) {
    ListenerRegistry& r = listener_registry();
    std::lock_guard lock(r.mutex);
    r.listeners.emplace_back(++r.last_id, std::make_shared<const StatementListener>(std::move(listener)));
    r.any.store(true);
    return r.last_id;
}

void remove_statement_listener(int id) {
    ListenerRegistry& r = listener_registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.listeners, [id](const auto& entry) { return entry.first == id; });
    r.any.store(!r.listeners.empty());
}

void StatementLog::clear() {
    ring_.clear();
    count_ = 0;
}

void StatementLog::push(LoggedStatement statement) {
    if (ring_.size() < kLoggedStatements) ring_.push_back(std::move(statement));
    else ring_[count_ % kLoggedStatements] = std::move(statement);
    ++count_;
}

HiddenParams::HiddenParams() { ++t_hidden_params; }
HiddenParams::~HiddenParams() { --t_hidden_params; }

namespace {

// The thread's write serials: the last serial that wrote each table by name, and the last one
// that may have written any.
struct WriteSerials {
    std::uint64_t last = 0;
    std::uint64_t unknown = 0;
    std::unordered_map<std::string, std::uint64_t> tables;
};

WriteSerials& write_serials() {
    thread_local WriteSerials serials;
    return serials;
}

bool is_word(std::string_view sql, std::size_t at, std::string_view word) {
    return sql.size() >= at + word.size() && rt::compare_nocase(sql.substr(at, word.size()), word) == 0 &&
           (sql.size() == at + word.size() || !(std::isalnum(static_cast<unsigned char>(sql[at + word.size()])) ||
                                                sql[at + word.size()] == '_'));
}

std::size_t skip_blanks(std::string_view sql, std::size_t at) {
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
    return at;
}

// The table an INSERT, UPDATE or DELETE names, lower case; empty when the statement may write
// something else too (UPDATE … FROM, whose target may be an alias) or names it in a way not read here.
std::string written_table(std::string_view sql, std::size_t at, bool update) {
    at = skip_blanks(sql, at);
    std::size_t end = at;
    while (end < sql.size() && !std::isspace(static_cast<unsigned char>(sql[end])) && sql[end] != '(' && sql[end] != ';') ++end;
    std::string_view name = sql.substr(at, end - at);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
    if (name.size() >= 2 && (name.front() == '[' || name.front() == '"')) name = name.substr(1, name.size() - 2);
    if (name.empty()) return {};
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) return {};
    if (update) {
        for (std::size_t i = end; i < sql.size(); ++i)
            if ((i == 0 || std::isspace(static_cast<unsigned char>(sql[i - 1]))) && is_word(sql, i, "FROM")) return {};
    }
    return detail::lower_ascii(name);
}

void note_write(std::string_view sql) {
    const std::size_t at = skip_blanks(sql, 0);
    if (is_word(sql, at, "SELECT") || is_word(sql, at, "SET")) return;   // a server call is noted where it runs
    WriteSerials& w = write_serials();
    std::string table;
    if (is_word(sql, at, "INSERT")) {
        std::size_t from = at + 6;
        if (const std::size_t n = skip_blanks(sql, from); is_word(sql, n, "INTO")) from = n + 4;
        table = written_table(sql, from, false);
    } else if (is_word(sql, at, "UPDATE")) {
        table = written_table(sql, at + 6, true);
    } else if (is_word(sql, at, "DELETE")) {
        std::size_t from = at + 6;
        if (const std::size_t n = skip_blanks(sql, from); is_word(sql, n, "FROM")) from = n + 4;
        table = written_table(sql, from, false);
    }
    ++w.last;
    if (table.empty()) w.unknown = w.last;
    else w.tables[table] = w.last;
}

}  // namespace

std::uint64_t thread_write_serial(std::string_view table) {
    const WriteSerials& w = write_serials();
    const auto it = w.tables.find(detail::lower_ascii(table));
    return std::max(w.unknown, it == w.tables.end() ? std::uint64_t{0} : it->second);
}

StatementLog& thread_statement_log() {
    thread_local StatementLog log;
    return log;
}

namespace detail {

void admit_statement(std::string_view sql, const Params& params) {
    LoggedStatement entry{std::string(sql), {}, t_thread_number};
    entry.params.reserve(params.size());
    for (const Param& p : params) entry.params.push_back(t_hidden_params > 0 ? "'****'" : param_text(p));

    ListenerRegistry& r = listener_registry();
    if (r.any.load()) {
        // Listeners run outside the lock so that one may add or remove listeners.
        std::vector<std::shared_ptr<const StatementListener>> listeners;
        {
            std::lock_guard lock(r.mutex);
            for (const auto& [id, l] : r.listeners) listeners.push_back(l);
        }
        for (const auto& l : listeners) (*l)(entry);
    }
    thread_statement_log().push(std::move(entry));
    note_write(sql);

    if (sql.size() > kMaxStatementChars) {
        std::size_t chars = rt::char_count(sql);
        if (chars > kMaxStatementChars) {
            throw Error("statement of " + std::to_string(chars) + " characters is over the limit of " +
                            std::to_string(kMaxStatementChars),
                        {}, std::string(sql));
        }
    }
}

void note_unknown_write() {
    WriteSerials& w = write_serials();
    w.unknown = ++w.last;
}

}  // namespace detail
}  // namespace db
