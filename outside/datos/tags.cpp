/*
 * Keeps numbered sets of marked keys in two memory stores shared by the process and in two
 * database tables whose rows belong to a user and a computer. The free functions at the end
 * normalise text codes and pass calls to one of four store objects. A walk over a set is state of
 * the calling thread: a first call starts it, next calls continue it, and a blank key (0 or an
 * empty code) ends it. Store changes are reported to the registered watches. Table operations turn
 * exceptions into the thread's error state and a failure count, from which a run decides between
 * commit and rollback.
 */
#include "outside/datos/tags.h"

#include <atomic>
#include <deque>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "outside/datos/audit.h"
#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace datos {

// The sets touched while one watch lives, guarded by g_watch_mutex. A set listed here was the
// target of a change and may hold no marks by now, so left_marked reads each one again.
struct TagWatch::Changes {
    std::set<std::pair<TagStore, std::int32_t>> sets;
};

namespace {

// ---- Who is watching ----

std::mutex g_watch_mutex;
// Raw pointers into objects owned by the watches. A watch must take its pointer out before it
// dies, or note_change would write to freed memory.
std::vector<TagWatch::Changes*> g_watches;
std::atomic<int> g_watch_count{0};

// Records the set in each live watch, whichever thread made the change. The relaxed count is a
// shortcut that spares the mutex when nobody watches; the list itself is read under the lock. The
// memory stores call this after releasing their own mutex, and left_marked drops this one before
// reading a store, so the two locks are not held together.
void note_change(TagStore store, std::int32_t set) {
    if (g_watch_count.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard lock(g_watch_mutex);
    for (TagWatch::Changes* w : g_watches) w->sets.insert({store, set});
}

// ---- Keys ----

bool blank(std::int32_t key) { return key == 0; }
bool blank(const std::string& key) { return key.empty(); }
// The memory set of codes marks the blank code too, as marking every row of a list must; only its
// walks pass over it, as they cannot hand it back.
bool unmarkable(std::int32_t key) { return blank(key); }
bool unmarkable(const std::string&) { return false; }
std::string normal(std::string_view key) { return std::string(rt::clip(key)); }
std::string key_text(std::int32_t key) { return std::to_string(key); }
std::string key_text(const std::string& key) { return key; }

// Codes compare as the table store's column does under the server's collation: case ignored,
// accents kept, trailing blanks ignored; numbers as numbers.
struct KeyOrder {
    using is_transparent = void;
    bool operator()(std::int32_t a, std::int32_t b) const { return a < b; }
    // Two codes are the same mark when neither sorts before the other. With "abc" marked, marking
    // "ABC" adds nothing and the set keeps the first spelling.
    bool operator()(std::string_view a, std::string_view b) const { return rt::compare_nocase(a, b) < 0; }
};

// Where one thread's walk of one set stands.
enum class WalkState { Fresh, Walking, Ended };

// ---- Memory stores: one per process, behind a mutex ----

template <typename K>
class MemoryStore {
public:
    // The id is what note_change reports, so watches can tell the stores apart.
    explicit MemoryStore(TagStore id) : id_(id) {}

    void mark(std::int32_t set, K key) {
        if (unmarkable(key)) return;
        {
            std::lock_guard lock(mutex_);
            // Creates the set on its first mark. A key already present is left as it is.
            sets_[set].insert(std::move(key));
        }
        note_change(id_, set);
    }

    void unmark(std::int32_t set, const K& key) {
        {
            std::lock_guard lock(mutex_);
            auto it = sets_.find(set);
            // No such set means nothing changed, so no watch is told.
            if (it == sets_.end()) return;
            it->second.erase(key);
            // A set that loses its last key leaves the map, so the stores keep no empty sets
            // between calls.
            if (it->second.empty()) sets_.erase(it);
        }
        note_change(id_, set);
    }

    void flip(std::int32_t set, K key) {
        if (unmarkable(key)) return;
        {
            std::lock_guard lock(mutex_);
            auto& keys = sets_[set];
            // One lookup does both jobs: insert tells whether the key was absent, and if it was
            // present the returned iterator points at the mark to remove.
            auto [it, added] = keys.insert(std::move(key));
            if (!added) keys.erase(it);
            // This destroys the set that keys refers to, so it has to be the last use of that
            // reference.
            if (keys.empty()) sets_.erase(set);
        }
        note_change(id_, set);
    }

    bool marked(std::int32_t set, const K& key) const {
        std::lock_guard lock(mutex_);
        auto it = sets_.find(set);
        return it != sets_.end() && it->second.contains(key);
    }

    // Starts this thread's walk of the set again and returns its lowest key, or a blank one when
    // there is nothing to hand back.
    K first(std::int32_t set) {
        Walk& walk = walks()[set];
        // Set beforehand so that both early returns leave the walk ended, and a following next
        // answers blank instead of starting over.
        walk.state = WalkState::Ended;
        std::lock_guard lock(mutex_);
        auto it = sets_.find(set);
        if (it == sets_.end()) return K{};
        auto key = it->second.begin();
        // The blank code sorts before the others and can be present once at most, so a single step
        // passes it.
        if (key != it->second.end() && blank(*key)) ++key;
        if (key == it->second.end()) return K{};
        walk.state = WalkState::Walking;
        walk.last = *key;
        return walk.last;
    }

    // Continues from the last key's value, not from an iterator, so other threads may change the
    // set between calls. With 3, 5 and 9 marked and 5 just returned, unmarking 5 still leads to 9;
    // a key 4 marked now lies behind the walk and is not returned.
    K next(std::int32_t set) {
        Walk& walk = walks()[set];
        if (walk.state == WalkState::Fresh) return first(set);
        if (walk.state == WalkState::Ended) return K{};
        std::lock_guard lock(mutex_);
        if (auto it = sets_.find(set); it != sets_.end()) {
            if (auto after = it->second.upper_bound(walk.last); after != it->second.end()) {
                walk.last = *after;
                return walk.last;
            }
        }
        // Once ended, the walk keeps answering blank, even if higher keys are marked later, until
        // first is called.
        walk.state = WalkState::Ended;
        return K{};
    }

    // Counts a marked blank code too, so for text codes the result can be one more than the number
    // of keys a walk returns.
    std::int32_t count(std::int32_t set) const {
        std::lock_guard lock(mutex_);
        auto it = sets_.find(set);
        return it == sets_.end() ? 0 : static_cast<std::int32_t>(it->second.size());
    }

    void empty(std::int32_t set) {
        {
            std::lock_guard lock(mutex_);
            sets_.erase(set);
        }
        note_change(id_, set);
    }

    // Many keys under one lock: a mass marking's ids once its query has been read.
    void apply(std::int32_t set, const std::vector<K>& keys, bool mark) {
        {
            std::lock_guard lock(mutex_);
            // Creates the set if it is missing, even when unmarking; the check after the loop
            // removes it again if it stayed empty.
            auto& marks = sets_[set];
            for (const K& k : keys) {
                if (!mark) marks.erase(k);
                else if (!unmarkable(k)) marks.insert(k);
            }
            if (marks.empty()) sets_.erase(set);
        }
        note_change(id_, set);
    }

    // A copy taken under the lock, in key order. Unlike a walk it includes a marked blank code.
    std::vector<std::string> keys(std::int32_t set) const {
        std::vector<std::string> out;
        std::lock_guard lock(mutex_);
        if (auto it = sets_.find(set); it != sets_.end())
            for (const K& k : it->second) out.push_back(key_text(k));
        return out;
    }

private:
    struct Walk {
        WalkState state = WalkState::Fresh;
        K last{};
    };
    // One store per key type, so a thread's walks of it can live here.
    static std::map<std::int32_t, Walk>& walks() {
        thread_local std::map<std::int32_t, Walk> w;
        return w;
    }

    // The mutex guards sets_ for all threads. The walks need no lock, being local to their thread.
    TagStore id_;
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::set<K, KeyOrder>> sets_;
};

// Built on first use, which C++ makes safe between threads, and then shared by the whole process.
MemoryStore<std::int32_t>& ptrm() {
    static MemoryStore<std::int32_t> store(TagStore::Ptrm);
    return store;
}
MemoryStore<std::string>& posm() {
    static MemoryStore<std::string> store(TagStore::Posm);
    return store;
}

// ---- Table stores ----

// Failures of table operations on this thread, so that a TagRun knows one of its marks failed
// even when a later operation cleared the error state.
thread_local int t_failures = 0;
// A copy of the whole error state at the latest failure, since the live one is cleared by the next
// operation that succeeds.
thread_local rt::ErrorState t_last_failure;

// Runs a table operation and keeps its exceptions from the caller. Success clears the error state;
// failure fills it, saves a copy, adds to t_failures and returns the fallback. A 0 from marked or
// count can therefore also mean failure, and the error state tells which. The count is not reset,
// so users compare it with an earlier value.
template <typename T, typename F>
T guarded(const char* operation, T fallback, F&& body) {
    try {
        T answer = body();
        rt::clear_error();
        return answer;
    } catch (const std::exception& e) {
        set_db_error(e, operation);
        t_last_failure = rt::error_state();
        ++t_failures;
        return fallback;
    }
}

// A walk reads its keys in batches that grow from the first (FSTTAG often only asks whether the
// set is empty) to the largest, so a big set costs a few statements.
constexpr int kWalkBatches[] = {256, 1024, 4096, 16384};
// Walks that need more batches than this stay at the largest size. For 20000 keys the first three
// batches bring 5376, and the fourth brings the other 14624, which is short of 16384 and so ends
// the reading.
constexpr std::size_t kBatchSizes = std::size(kWalkBatches);

// Marks kept as table rows, one per user, computer, set and key. The statements are built once in
// the constructor and not changed later; the walks belong to each thread. Placeholders are filled
// by position: user, computer, set, then key, then text.
template <typename K>
class TableStore {
public:
    TableStore(TagStore id, std::string_view table)
        : id_(id),
          table_(table),
          owner_where_(" WHERE ID_USUARIO = ? AND PC = ? AND NRO_TAG = ?"),
          insert_("INSERT INTO " + std::string(table) + " (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) VALUES (?, ?, ?, ?, ?)"),
          delete_key_("DELETE FROM " + std::string(table) + owner_where_ + " AND CLAVE = ?"),
          count_key_("SELECT COUNT(*) FROM " + std::string(table) + owner_where_ + " AND CLAVE = ?"),
          count_("SELECT COUNT(*) FROM " + std::string(table) + owner_where_),
          delete_set_("DELETE FROM " + std::string(table) + owner_where_),
          all_("SELECT CLAVE FROM " + std::string(table) + owner_where_ + " ORDER BY CLAVE") {
        // CLAVE ends the primary key, so no two marks of a set are equal under its collation: the
        // order and ">" agree on every server, even one that breaks ties of case in its sorts.
        for (std::size_t i = 0; i < kBatchSizes; ++i) {
            const std::string top = "SELECT TOP " + std::to_string(kWalkBatches[i]) + " CLAVE FROM " + std::string(table);
            first_[i] = top + owner_where_ + " ORDER BY CLAVE";
            after_[i] = top + owner_where_ + " AND CLAVE > ? ORDER BY CLAVE";
        }
    }

    void mark(const char* operation, std::int32_t set, K key, std::string_view text) {
        if (blank(key)) return;
        guarded(operation, 0, [&] {
            insert(set, key, text);
            return 0;
        });
        // Runs after a failure as well: the cost is a fresh read of the walk's next batch.
        changed(set);
    }

    void unmark(const char* operation, std::int32_t set, const K& key) {
        guarded(operation, 0, [&] { return db::thread_connection().execute(delete_key_, owner(set, key)); });
        changed(set);
    }

    void flip(const char* operation, std::int32_t set, K key, std::string_view text) {
        if (blank(key)) return;
        guarded(operation, 0, [&] {
            // The delete answers whether the key was marked: when it removes no row, the key was
            // unmarked and is inserted.
            if (db::thread_connection().execute(delete_key_, owner(set, key)) == 0) insert(set, key, text);
            return 0;
        });
        changed(set);
    }

    std::int32_t marked(const char* operation, std::int32_t set, const K& key) {
        return guarded(operation, 0, [&] {
            return db::thread_connection().first_row(count_key_, owner(set, key))[0].integer() > 0 ? 1 : 0;
        });
    }

    K first(const char* operation, std::int32_t set) {
        Walk& walk = walks()[set];
        // Forgets the last key, the keys read ahead and the batch count, so the walk reads from
        // the start with the smallest batch.
        walk = Walk{};
        walk.state = WalkState::Walking;
        return step(operation, walk, set);
    }

    K next(const char* operation, std::int32_t set) {
        Walk& walk = walks()[set];
        if (walk.state == WalkState::Fresh) return first(operation, set);
        return step(operation, walk, set);
    }

    std::int32_t count(const char* operation, std::int32_t set) {
        return guarded(operation, 0, [&] {
            return static_cast<std::int32_t>(db::thread_connection().first_row(count_, owner(set))[0].integer());
        });
    }

    void empty(const char* operation, std::int32_t set) {
        guarded(operation, 0, [&] { return db::thread_connection().execute(delete_set_, owner(set)); });
        changed(set);
    }

    // The ids `select` returns in `column`, marked or unmarked by one statement.
    int apply(std::int32_t set, std::string_view select, std::string_view column, const db::Params& params, bool mark) {
        const std::string q = "q." + std::string(column);
        db::Params p;
        // Marking binds the owner's three values twice, around those of the select: with 2 params
        // that makes 3 + 2 + 3 = 8.
        p.reserve(params.size() + 6);
        add_owner(p, set);
        std::string sql;
        if (mark) {
            // The owner's values are typed: a server cannot tell the type of a bare parameter in a select list.
            sql = "INSERT INTO " + table_ + " (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) SELECT CAST(? AS INTEGER), "
                  "CAST(? AS VARCHAR(50)), CAST(? AS INTEGER), " + q + ", CAST(" + q + " AS VARCHAR(20)) FROM (" +
                  std::string(select) + ") q WHERE NOT EXISTS (SELECT 1 FROM " + table_ + " t" +
                  " WHERE t.ID_USUARIO = ? AND t.PC = ? AND t.NRO_TAG = ? AND t.CLAVE = " + q + ")";
            p.insert(p.end(), params.begin(), params.end());
            add_owner(p, set);
        } else {
            sql = "DELETE FROM " + table_ + owner_where_ + " AND CLAVE IN (SELECT " + q + " FROM (" + std::string(select) + ") q)";
            // Here the owner's condition comes before the select in the text, so its values,
            // already in p, come first.
            p.insert(p.end(), params.begin(), params.end());
        }
        const int rc = guarded(mark ? "SETTAG_" : "CLRTAG_", 1, [&] {
            db::thread_connection().execute(sql, p);
            return 0;
        });
        changed(set);
        return rc;
    }

    // Reads the whole set in one query, apart from any walk in progress. A failure gives an empty
    // list, the same as an unmarked set.
    std::vector<std::string> keys(std::int32_t set) {
        return guarded("tag set", std::vector<std::string>{}, [&] {
            std::vector<std::string> out;
            auto rows = db::thread_connection().query(all_, owner(set));
            while (rows->next()) out.push_back(key_text(read(rows->column(0))));
            return out;
        });
    }

private:
    // Keys read ahead in batches: a walk of a big set costs one statement per batch.
    struct Walk {
        WalkState state = WalkState::Fresh;
        K last{};
        // Keys already fetched but not yet returned, in key order. Changes made elsewhere after
        // the fetch do not show in them.
        std::deque<K> ahead;
        std::size_t batches = 0; // read so far
        bool read_all = false;   // the last batch reached the end of the set
    };
    static std::map<std::int32_t, Walk>& walks() {
        thread_local std::map<std::int32_t, Walk> w;
        return w;
    }

    static K read(const db::Cell& cell) {
        if constexpr (std::is_same_v<K, std::int32_t>) return static_cast<std::int32_t>(cell.integer());
        else return cell.text();
    }

    static db::Params owner(std::int32_t set) {
        db::Params p;
        add_owner(p, set);
        return p;
    }
    static db::Params owner(std::int32_t set, const K& key) {
        db::Params p;
        add_owner(p, set, key);
        return p;
    }
    // Adds the three values in the order of owner_where_. The computer's name is worked out once
    // per process, while the user is asked for at each call.
    static void add_owner(db::Params& p, std::int32_t set) {
        static const std::string pc(rt::clip(rt::fit_string(computer_name(), 50)));
        p.emplace_back(std::in_place_type<std::int64_t>, current_user());
        p.emplace_back(std::in_place_type<std::string>, pc);
        p.emplace_back(std::in_place_type<std::int64_t>, set);
    }
    static void add_owner(db::Params& p, std::int32_t set, const K& key) {
        // The key goes last because the statements that use it place its condition after the
        // owner's.
        add_owner(p, set);
        if constexpr (std::is_same_v<K, std::int32_t>) p.emplace_back(std::in_place_type<std::int64_t>, key);
        else p.emplace_back(std::in_place_type<std::string>, key);
    }

    // A mark costs one insert. The key being taken already means it was marked, which leaves the
    // set unchanged; any other failure stands. (A failed statement leaves the transaction open on
    // every server the system speaks to.)
    void insert(std::int32_t set, const K& key, std::string_view text) {
        db::Params p;
        p.reserve(5);
        add_owner(p, set, key);
        // The text is fitted to 100 characters. A key that is already marked keeps its earlier
        // text, as no update follows a refused insert.
        p.emplace_back(std::in_place_type<std::string>, rt::clip(rt::fit_string(text, 100)));
        db::Connection& c = db::thread_connection();
        try {
            c.execute(insert_, p);
        } catch (const std::exception&) {
            bool marked = false;
            try {
                marked = c.first_row(count_key_, owner(set, key))[0].integer() > 0;
            } catch (const std::exception&) {
            }
            // If the check itself failed, marked is still false and the insert's own exception
            // goes on, not that of the check.
            if (!marked) throw;
        }
    }

    // Returns the next key of the walk, reading another batch when those ahead are used up. A key
    // served from ahead runs no statement and leaves the error state alone.
    K step(const char* operation, Walk& walk, std::int32_t set) {
        if (walk.state == WalkState::Ended) return K{};
        if (walk.ahead.empty() && !walk.read_all) {
            // A blank last key means nothing has been returned yet, so there is no key to continue
            // after.
            const bool from_start = blank(walk.last);
            const bool ok = guarded(operation, false, [&] {
                const std::size_t b = walk.batches < kBatchSizes ? walk.batches : kBatchSizes - 1;
                auto rows = from_start ? db::thread_connection().query(first_[b], owner(set))
                                       : db::thread_connection().query(after_[b], owner(set, walk.last));
                int n = 0;
                while (rows->next()) {
                    walk.ahead.push_back(read(rows->column(0)));
                    ++n;
                }
                // Fewer rows than asked for means the end was reached. With 300 keys, the first
                // batch brings 256 and the second 44 of 1024, so no third query runs. With exactly
                // 256, a second query is needed to find nothing.
                walk.read_all = n < kWalkBatches[b];
                ++walk.batches;
                return true;
            });
            // A read that failed halfway may have left some keys; dropping them ends the walk here
            // instead of returning part of a batch.
            if (!ok) walk.ahead.clear();
        }
        if (walk.ahead.empty()) {
            walk.state = WalkState::Ended;
            return K{};
        }
        walk.last = std::move(walk.ahead.front());
        walk.ahead.pop_front();
        return walk.last;
    }

    // This thread's own change: what its walk read ahead of the set may no longer hold.
    void changed(std::int32_t set) {
        auto& w = walks();
        if (auto it = w.find(set); it != w.end()) {
            it->second.ahead.clear();
            // Without this, a walk that had read to the end would stop after its cleared keys
            // instead of querying again. The last key stays, so the walk resumes after it; a walk
            // that has ended stays ended.
            it->second.read_all = false;
        }
        note_change(id_, set);
    }

    TagStore id_;
    std::string table_;
    // Members are initialised in the order declared, and the statements are built from
    // owner_where_, so it must stay ahead of them.
    std::string owner_where_, insert_, delete_key_, count_key_, count_, delete_set_, all_;
    std::string first_[kBatchSizes], after_[kBatchSizes];   // by batch
};

TableStore<std::int32_t>& file() {
    static TableStore<std::int32_t> store(TagStore::File, "TAGFILE_");
    return store;
}
TableStore<std::string>& filepos() {
    static TableStore<std::string> store(TagStore::FilePos, "TAGFILEPOS_");
    return store;
}

}  // namespace

// ---- Runs and watches ----

TagRun::TagRun() : failures_before_(t_failures) {
    // The failure count is saved before this, so a begin that fails counts as a failure of the run
    // and end reports it.
    open_ = guarded("TagRun", false, [] {
        db::thread_connection().begin();
        return true;
    });
}

// A run left without end is rolled back. That covers table marks; changes to the memory stores are
// outside the transaction and stay.
TagRun::~TagRun() {
    if (!open_) return;
    try {
        db::thread_connection().rollback();
    } catch (const std::exception& e) {
        set_db_error(e, "TagRun");
    }
}

// Returns 0 when the run was committed and 1 otherwise. Failures count for each run open on the
// thread: if an outer and an inner run both started at 2 and a mark fails, the count is 3 and both
// roll back.
int TagRun::end() {
    if (t_failures > failures_before_) {
        // A later operation may have cleared the error state: the caller still reads the failure.
        const rt::ErrorState failure = t_last_failure;
        if (open_) {
            // Cleared before the rollback so that the destructor does not try a second one.
            open_ = false;
            try {
                db::thread_connection().rollback();
            } catch (const std::exception&) {
            }
        }
        rt::error_state() = failure;
        return 1;
    }
    // Reached when end is called again after the run was already closed without failures.
    if (!open_) return 1;
    open_ = false;
    return guarded("TagRun", 1, [] {
        db::Connection& c = db::thread_connection();
        // Compared after a failed commit: if the depth has not dropped, the transaction is still
        // open and must be rolled back; if it has, a rollback here could undo an enclosing one.
        const int depth = c.transaction_depth();
        try {
            c.commit();
        } catch (const std::exception&) {
            // A failed commit keeps nothing of the run.
            if (c.transaction_depth() >= depth) c.rollback();
            throw;
        }
        return 0;
    });
}

// Marks or unmarks the ids a query returns, giving 0 on success and 1 on failure. The table store
// does it inside the database, while the memory store has to fetch the ids first and takes them
// from the query's first column, ignoring the column argument.
int mark_selected(TagStore store, std::int32_t set, std::string_view select, std::string_view column,
                  const std::vector<db::Param>& params, bool mark) {
    if (store == TagStore::File) return file().apply(set, select, column, params, mark);
    if (store != TagStore::Ptrm) {
        rt::set_error(rt::kInvalidRecord, {}, "a mass marking needs a store of LONG ids");
        return 1;
    }
    std::vector<std::int32_t> ids;
    const int rc = guarded(mark ? "SETTAG:PTRM" : "CLRTAG:PTRM", 1, [&] {
        auto rows = db::thread_connection().query(select, params);
        while (rows->next()) ids.push_back(static_cast<std::int32_t>(rows->column(0).integer()));
        return 0;
    });
    // Applied after the whole query was read, so a failure partway leaves the memory set as it
    // was.
    if (rc == 0) ptrm().apply(set, ids, mark);
    return rc;
}

const char* tag_store_name(TagStore store) {
    switch (store) {
        case TagStore::Ptrm: return ":PTRM";
        case TagStore::Posm: return ":POSM";
        case TagStore::File: return "TAGFILE_";
        case TagStore::FilePos: return "TAGFILEPOS_";
    }
    // Reached for a value outside the enumerators, since the switch has no default.
    return "";
}

TagWatch::TagWatch() : changes_(std::make_unique<Changes>()) {
    std::lock_guard lock(g_watch_mutex);
    // The address stays valid while changes_ owns the object.
    g_watches.push_back(changes_.get());
    g_watch_count.fetch_add(1, std::memory_order_relaxed);
}

// Takes the pointer out under the lock before changes_ is destroyed, so no note_change can be
// using it by then.
TagWatch::~TagWatch() {
    std::lock_guard lock(g_watch_mutex);
    std::erase(g_watches, changes_.get());
    g_watch_count.fetch_sub(1, std::memory_order_relaxed);
}

// Returns the touched sets that still hold marks, with their keys, ordered by store and set
// number. Marks made before the watch began are included if their set was touched since.
std::vector<TagSetMarks> TagWatch::left_marked() const {
    std::set<std::pair<TagStore, std::int32_t>> sets;
    {
        std::lock_guard lock(g_watch_mutex);
        // Copied so that the lock is released before the stores are read; table reads may take
        // long, and changes on other threads would wait meanwhile.
        sets = changes_->sets;
    }
    std::vector<TagSetMarks> out;
    for (const auto& [store, set] : sets) {
        std::vector<std::string> keys = store == TagStore::Ptrm   ? ptrm().keys(set)
                                        : store == TagStore::Posm ? posm().keys(set)
                                        : store == TagStore::File ? file().keys(set)
                                                                  : filepos().keys(set);
        if (!keys.empty()) out.push_back({store, set, std::move(keys)});
    }
    return out;
}

}  // namespace datos

using datos::filepos;
using datos::file;
using datos::normal;
using datos::posm;
using datos::ptrm;

void SETTAG_PTRM(std::int32_t set, std::int32_t key) { ptrm().mark(set, key); }
void CLRTAG_PTRM(std::int32_t set, std::int32_t key) { ptrm().unmark(set, key); }
void RVSTAG_PTRM(std::int32_t set, std::int32_t key) { ptrm().flip(set, key); }
std::int32_t GETTAG_PTRM(std::int32_t set, std::int32_t key) { return ptrm().marked(set, key) ? 1 : 0; }
// Returns 0 for an empty set, which is unambiguous because 0 cannot be marked. With 4 and 9
// marked, this gives 4, then NXTTAG_PTRM gives 9 and then 0.
std::int32_t FSTTAG_PTRM(std::int32_t set) { return ptrm().first(set); }
std::int32_t NXTTAG_PTRM(std::int32_t set) { return ptrm().next(set); }
std::int32_t CNTTAG_PTRM(std::int32_t set) { return ptrm().count(set); }
// The optional argument is accepted and ignored, here and in the other three functions that empty
// a set.
void NEWTAG_PTRM(std::int32_t set, std::optional<std::uint8_t>) { ptrm().empty(set); }

// Codes are clipped before they reach a store, for marking and for lookup alike, so both sides use
// the same form.
void SETTAG_POSM(std::int32_t set, std::string_view key) { posm().mark(set, normal(key)); }
void CLRTAG_POSM(std::int32_t set, std::string_view key) { posm().unmark(set, normal(key)); }
void RVSTAG_POSM(std::int32_t set, std::string_view key) { posm().flip(set, normal(key)); }
std::int32_t GETTAG_POSM(std::int32_t set, std::string_view key) { return posm().marked(set, normal(key)) ? 1 : 0; }
std::string FSTTAG_POSM(std::int32_t set) { return posm().first(set); }
std::string NXTTAG_POSM(std::int32_t set) { return posm().next(set); }
std::int32_t CNTTAG_POSM(std::int32_t set) { return posm().count(set); }
void NEWTAG_POSM(std::int32_t set, std::optional<std::uint8_t>) { posm().empty(set); }

// The name passed along is what the error state reports if the statement fails.
void SETTAG_(std::int32_t set, std::int32_t key, std::string_view text) { file().mark("SETTAG_", set, key, text); }
void CLRTAG_(std::int32_t set, std::int32_t key) { file().unmark("CLRTAG_", set, key); }
void RVSTAG_(std::int32_t set, std::int32_t key, std::string_view text) { file().flip("RVSTAG_", set, key, text); }
std::int32_t GETTAG_(std::int32_t set, std::int32_t key) { return file().marked("GETTAG_", set, key); }
// A 0 here means an empty set or a failed read; the error state tells them apart.
std::int32_t FSTTAG_(std::int32_t set) { return file().first("FSTTAG_", set); }
std::int32_t NXTTAG_(std::int32_t set) { return file().next("NXTTAG_", set); }
std::int32_t CNTTAG_(std::int32_t set) { return file().count("CNTTAG_", set); }
void NEWTAG_(std::int32_t set, std::optional<std::uint8_t>) { file().empty("NEWTAG_", set); }

void SETTAGPOS_(std::int32_t set, std::string_view key, std::string_view text) {
    filepos().mark("SETTAGPOS_", set, normal(key), text);
}
void CLRTAGPOS_(std::int32_t set, std::string_view key) { filepos().unmark("CLRTAGPOS_", set, normal(key)); }
void RVSTAGPOS_(std::int32_t set, std::string_view key, std::string_view text) {
    filepos().flip("RVSTAGPOS_", set, normal(key), text);
}
std::int32_t GETTAGPOS_(std::int32_t set, std::string_view key) {
    // Already 1 or 0 from the table store, so unlike GETTAG_POSM it needs no conversion.
    return filepos().marked("GETTAGPOS_", set, normal(key));
}
std::string FSTTAGPOS_(std::int32_t set) { return filepos().first("FSTTAGPOS_", set); }
std::string NXTTAGPOS_(std::int32_t set) { return filepos().next("NXTTAGPOS_", set); }
std::int32_t CNTTAGPOS_(std::int32_t set) { return filepos().count("CNTTAGPOS_", set); }
void NEWTAGPOS_(std::int32_t set, std::optional<std::uint8_t>) { filepos().empty("NEWTAGPOS_", set); }
