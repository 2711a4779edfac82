/*
 * Keeps process-wide lists of the functions, procedures and Firebird routines that other files add
 * as they load, and hands them to connections. install puts the functions on a SQLite handle,
 * while procedures are looked up by name and run through run_calls. A second store keeps prepared
 * statements for each handle, from kept_statement until forget_kept_statements. Each store has its
 * own mutex.
 */
#include "outside/db/server/routines.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "outside/db/functions.h"

namespace db::server {
namespace {

// Procedures sit in a deque so that find_procedure's pointers stay valid as more are added.
struct Registry {
    std::mutex mutex;
    std::vector<Function> functions;
    std::deque<Procedure> procedures;
    std::vector<PsqlRoutine> psql;
};

Registry& registry() {
    // Built at the first call, so registrations from other files' static initializers work in
    // whatever order those files load.
    static Registry r;
    return r;
}

// Each handle's kept statements by their text.
struct Kept {
    std::mutex mutex;
    std::map<sqlite3*, std::vector<std::pair<const char*, sqlite3_stmt*>>> statements;
};

Kept& kept() {
    static Kept k;
    return k;
}

// Folds ASCII letters only, whatever the locale: "CF_Cotiza" equals "CF_COTIZA", but an accented
// letter matches only its own bytes.
bool same_name(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

// Name and argument count together are the key, so one name may be added with 2 and with 3
// arguments. The first entry wins; false stops a caller's && chain, leaving its later entries
// unregistered.
bool add_function(Function f) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    bool taken = std::ranges::any_of(r.functions, [&](const Function& g) {
        return g.args == f.args && same_name(g.name, f.name);
    });
    if (taken) return false;
    r.functions.push_back(std::move(f));
    return true;
}

bool add_procedure(Procedure p) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::ranges::any_of(r.procedures, [&](const Procedure& q) { return same_name(q.name, p.name); }))
        return false;
    r.procedures.push_back(std::move(p));
    return true;
}

bool add_psql_routine(PsqlRoutine p) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::ranges::any_of(r.psql, [&](const PsqlRoutine& q) { return same_name(q.name, p.name); })) return false;
    r.psql.push_back(std::move(p));
    return true;
}

std::vector<PsqlRoutine> psql_routines() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.psql;
}

const std::vector<Function>& functions() { return registry().functions; }

const Procedure* find_procedure(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = std::ranges::find_if(r.procedures, [&](const Procedure& p) { return same_name(p.name, name); });
    return it == r.procedures.end() ? nullptr : &*it;
}

std::vector<ProcedureResult> run_calls(const Procedure& p, Connection& c, const std::vector<std::vector<Cell>>& calls) {
    if (p.run_many) return p.run_many(c, calls);
    std::vector<ProcedureResult> out;
    for (const std::vector<Cell>& args : calls) out.push_back(p.run(c, args));
    return out;
}

// A function added after this call does not reach the handle.
void install(sqlite3* handle) {
    detail::install_builtins(handle);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const Function& f : r.functions) {
        int rc = sqlite3_create_function_v2(handle, f.name.c_str(), f.args, SQLITE_UTF8, nullptr, f.fn,
                                            nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw Error("sqlite: cannot install the server function " + f.name + ": " + sqlite3_errmsg(handle),
                        std::to_string(rc));
    }
}

sqlite3_stmt* kept_statement(sqlite3* handle, const char* sql) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    auto& of_handle = k.statements[handle];
    for (const auto& [text, st] : of_handle)
        if (text == sql || std::strcmp(text, sql) == 0) return st;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        // A failure is not kept, so a later call with the same text tries again.
        sqlite3_finalize(st);
        return nullptr;
    }
    // Only the pointer is stored, so the text must live as long as the entry.
    of_handle.emplace_back(sql, st);
    return st;
}

// Entries are keyed by address: one left behind could be served to a later handle opened at the
// same address.
void forget_kept_statements(sqlite3* handle) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    auto it = k.statements.find(handle);
    if (it == k.statements.end()) return;
    for (const auto& [text, st] : it->second) sqlite3_finalize(st);
    k.statements.erase(it);
}

// Resetting ends the statement's read but leaves its bindings, hence the second call. st must not
// be null.
KeptUse::~KeptUse() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

}  // namespace db::server
