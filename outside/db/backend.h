#pragma once
// What the backends share: the statement log and size limit, translation for peers that read
// SQLite's or Firebird's dialect, server procedure stand-ins and transaction nesting.
// Private to outside/db.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "outside/db/connection.h"
#include "outside/db/translator.h"

namespace db::detail {

// Logs the statement as the caller wrote it, then refuses it when it is over the size limit.
void admit_statement(std::string_view sql, const Params& params);
// A change of the thread's data whose tables admit_statement could not tell (rollbacks, server
// procedures): every table's write serial moves.
void note_unknown_write();

// "<driver>: <what> in "<statement>"", with the translated text when it differs.
std::string failure_text(std::string_view driver, std::string_view what, std::string_view written,
                         std::string_view sent);

// Rows already in memory: a procedure stand-in's answer, or none at all.
class MemoryCursor final : public Cursor {
public:
    MemoryCursor(std::vector<std::string> columns, std::vector<Row> rows);
    bool next() override;
    int column_count() const override { return static_cast<int>(columns_.size()); }
    std::string column_name(int i) const override;
    Cell column(int i) const override;

private:
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
    std::size_t next_ = 0;   // one past the current row
};

// A cursor with no columns and no rows.
std::unique_ptr<Cursor> no_rows();

// Table names are compared as SQLite does: ASCII letters without case.
inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string lower_ascii(std::string_view s);

// Whether a statement's text (translated) changes the schema: CREATE, DROP or ALTER first.
bool changes_schema(std::string_view sql);

// Texts looked up by a string_view without making a string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Statement text -> translation, per connection: translating is a fair part of a small
// statement's cost and the system sends the same texts again and again. Bounded; cleared when
// the schema (or the amount registry the translator reads) changes.
// Which translation a connection's statements get.
enum class Target { None, Sqlite, Firebird };

class TranslationCache {
public:
    static constexpr std::size_t kEntries = 512;
    explicit TranslationCache(Target target) : target_(target) {}
    // Shared, so that a translation in use survives the cache being cleared under it.
    std::shared_ptr<const Translation> get(std::string_view sql);
    void clear() { map_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const Translation>, TextHash, std::equal_to<>> map_;
    std::uint64_t amounts_version_ = 0;
    Target target_;
};

class BaseConnection : public Connection {
public:
    explicit BaseConnection(Target target) : target_(target), translations_(target) {}
    long long execute(std::string_view sql, const Params& params = {}) final;
    std::unique_ptr<Cursor> query(std::string_view sql, const Params& params = {}) final;
    void execute_uncounted(std::string_view sql, const Params& params = {}) final;
    void begin() final;
    void commit() final;
    void rollback() final;
    int transaction_depth() const final { return depth_; }
    void require_table(std::string_view name) final;

protected:
    // What the connection was opened with, so that a session statement equal to it does nothing.
    void note_lock_timeout(long long ms) { lock_timeout_ms_ = ms; }
    void note_dirty_reads(bool on) { dirty_reads_ = on; }
    // A backend calls this after it ran a statement that changes the schema.
    virtual void schema_changed();
    // Session settings that differ from the current ones (SQLite's pragmas unless overridden).
    virtual void apply_lock_timeout(long long ms);   // negative: wait without end
    virtual void apply_isolation(const std::string& level);

    // SQL exactly as the peer reads it; `written` is the caller's text for error messages.
    virtual long long send(std::string_view sql, const Params& params, std::string_view written) = 0;
    virtual std::unique_ptr<Cursor> send_query(std::string_view sql, const Params& params,
                                               std::string_view written) = 0;
    virtual void begin_outer() = 0;
    virtual void commit_outer() = 0;    // on failure the transaction is rolled back and it throws
    virtual void rollback_outer() = 0;
    // A backend's destructor calls this before it lets its handle go.
    void rollback_all_quietly() noexcept;
    // False while execute_uncounted runs: send's answer is then not used.
    bool counting() const { return counting_; }

private:
    bool translates() const { return target_ != Target::None; }
    // Passes a statement's result on, noting first that the statement changed the schema.
    template <typename Result>
    Result after(std::string_view sent, Result result);
    void apply(const SessionSetting& s);
    std::unique_ptr<Cursor> call(const ProcedureCall& call, const Params& params, std::string_view written);
    std::string savepoint() const { return "moltra_sp" + std::to_string(depth_); }

    Target target_;
    int depth_ = 0;
    bool inner_rolled_back_ = false;   // a joined inner level gave up: the outer cannot commit
    bool counting_ = true;
    TranslationCache translations_;
    std::optional<long long> lock_timeout_ms_;   // as applied; unknown until set
    std::optional<bool> dirty_reads_;
    std::optional<std::string> isolation_;   // as last sent; unknown until set
    std::unordered_set<std::string, TextHash, std::equal_to<>> tables_found_;   // lower case
};

}  // namespace db::detail
