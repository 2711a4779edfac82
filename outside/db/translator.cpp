/*
 * Rewrites statements written for the server into the SQL of SQLite or Firebird, or turns them
 * into a session setting or a procedure call. The text is cut into tokens and split into
 * statements; each is edited on its tokens and joined back, so spacing and comments outside the
 * edits survive. Edits are collected against positions in the current token list and applied
 * together, after which old positions and bracket partners are stale and must be worked out again.
 * The order of the passes matters: markers are numbered before anything moves, expressions are
 * translated next, then the main verb is handled, and TOP is turned into LIMIT last. What cannot
 * be carried over with its meaning intact is refused with an error that quotes the caller's text.
 */
#include "outside/db/translator.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>

#include "outside/db/connection.h"
#include "outside/db/schema.h"
#include "outside/db/server/routines.h"
#include "outside/db/translator_arithmetic.h"
#include "outside/db/translator_firebird.h"
#include "outside/db/translator_merge.h"
#include "outside/db/translator_tokens.h"

namespace db {
namespace {

using namespace sql;

// The statement as the caller wrote it, for error messages, and the dialect it goes to.
struct Context {
    // A view, not a copy: the caller's text must outlive the Context, which holds here because it
    // lives only for one translate call.
    std::string_view original;
    bool firebird = false;

    // Marked noreturn, so callers may read a token or leave a function without a return value
    // straight after it.
    [[noreturn]] void fail(const std::string& why) const { refuse(why, original); }
};

// ---- Names and functions ----------------------------------------------------------------------

// dbo.X, [dbo].[X], db.dbo.X, [db].[dbo].[X] and db..X lose everything before X.
void drop_schema_prefixes(Tokens& t) {
    Editor ed(t);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!is_name(t[i])) continue;
        std::size_t dot = sig_after(t, i);
        if (dot >= t.size() || !is_punct(t[dot], ".")) continue;
        std::size_t name = sig_after(t, dot);
        // The token before tells whether this name is itself the second part of a longer one, as
        // dbo is in Ardano.dbo.Seg_Menu.
        std::size_t before = sig_before(t, i);
        const bool qualified = before != npos && is_punct(t[before], ".");
        // Two dots in a row: the schema is left out, so everything from the database name up to
        // the table goes.
        if (name < t.size() && is_punct(t[name], ".")) {   // db..X
            std::size_t target = sig_after(t, name);
            if (!qualified && target < t.size() && is_name(t[target])) ed.remove({i, target});
            continue;
        }
        // Only dbo is dropped; another owner's name stays and can still be refused later, as in
        // EXEC owner.CP_X.
        if (name >= t.size() || !is_name(t[name]) || !iequals(name_of(t[i]), "dbo")) continue;
        std::size_t from = i;
        if (qualified) {
            std::size_t db = sig_before(t, before);
            std::size_t before_db = db == npos ? npos : sig_before(t, db);
            // Takes the database name along with dbo, but only if no further dot stands before it.
            // For Ardano.dbo.Seg_Menu the removal starts at Ardano and ends before Seg_Menu.
            if (db != npos && is_name(t[db]) && (before_db == npos || !is_punct(t[before_db], "."))) from = db;
        }
        ed.remove({from, name});
    }
    t = ed.result();
}

// ISNULL( -> IFNULL(, LEN(x) -> length(rtrim(x)), N'…' -> '…', DATEADD(month, …) -> dateadd('month', …).
void rename_functions(Tokens& t) {
    // Taken once from the unedited tokens. This holds for the whole loop because the Editor leaves
    // t as it is until result().
    const auto p = partners(t);
    Editor ed(t);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Tok::String && (t[i].text[0] == 'N' || t[i].text[0] == 'n')) {
            ed.replace(i, t[i].text.substr(1));
            continue;
        }
        if (t[i].kind != Tok::Word) continue;
        std::size_t open = sig_after(t, i);
        // Without a "(" the word is no call: "x ISNULL" is a test that SQLite knows itself, and a
        // column may be named Len.
        if (open >= t.size() || !is_punct(t[open], "(")) continue;
        std::size_t before = sig_before(t, i);
        if (before != npos && is_punct(t[before], ".")) continue;   // someone's own qualified function
        if (is_word(t[i], "ISNULL")) {
            ed.replace(i, "IFNULL");
        } else if (is_word(t[i], "LEN")) {
            // LEN does not count trailing blanks.
            ed.replace(i, "length");
            ed.insert_before(open + 1, "rtrim(");
            // The extra bracket goes in before the partner of the original one, so LEN(LEN(a) + 1)
            // closes each rtrim at its own level.
            ed.insert_before(p[open], ")");
        } else if (is_any_word(t[i], {"DATEADD", "DATEDIFF", "DATEPART"})) {
            std::size_t part = sig_after(t, open);
            std::size_t comma = sig_after(t, part);
            // The part must be a single word directly before the comma. Text already in quotes is
            // no Word token, and an expression such as month_col * 2 has no comma there.
            if (part < t.size() && t[part].kind == Tok::Word && comma < t.size() && is_punct(t[comma], ",")) {
                auto full = date_part(t[part].text);
                // An empty answer means an unknown part, which is left as written. The quotes make
                // it a text argument; as a bare word SQLite would look for a column named month.
                if (!full.empty()) ed.replace(part, "'" + std::string(full) + "'");
            }
        }
    }
    t = ed.result();
}

// ---- TOP n ------------------------------------------------------------------------------------

bool top_moves_a_marker(const Tokens& t) {
    const auto p = partners(t);
    for (std::size_t i = 0; i < t.size(); ++i) {
        auto top = top_clause(t, p, i);
        if (!top) continue;
        for (std::size_t k = top->count.begin; k < top->count.end; ++k)
            if (t[k].kind == Tok::Marker) return true;
    }
    return false;
}

// ? becomes ?NNN by SQLite's own rule (one more than the largest number so far), so each marker
// keeps the parameter it had wherever it moves.
void number_markers(Tokens& t) {
    long long largest = 0;
    for (auto& tok : t) {
        if (tok.kind != Tok::Marker) continue;
        if (tok.text == "?") {
            // "?, ?5, ?" becomes ?1, ?5, ?6. Continuing from the count of markers instead would
            // give the last one ?3 and another parameter.
            tok.text = "?" + std::to_string(++largest);
        } else {
            long long n = 0;
            // Skips the "?" and reads the digits, so numbers the caller wrote are kept and later
            // bare markers continue above them.
            std::from_chars(tok.text.data() + 1, tok.text.data() + tok.text.size(), n);
            largest = std::max(largest, n);
        }
    }
}

// TOP n goes to a LIMIT n at the end of its own SELECT: before the ")" of a sub-query, after a
// trailing ORDER BY. A member of a UNION becomes a sub-query of its own, as SQLite takes LIMIT only
// at the end of the whole compound. Every TOP is edited at its original place in one pass.
void top_to_limit(Tokens& t, const Context& cx) {
    const auto p = partners(t);
    const auto outer = enclosing(t);
    // Per scope (the "(" around it, npos for the statement): its UNIONs and its last ORDER.
    struct Scope {
        std::vector<std::size_t> set_ops;
        // The last ORDER at this level. One inside brackets, such as that of a window or a
        // sub-query, is skipped by the scan and does not end up here.
        std::size_t order = npos;
    };
    std::deque<Scope> scopes;   // references stay valid as it grows
    std::vector<std::size_t> scope_of(t.size() + 1, npos);   // index into scopes by "(" (t.size(): top)
    // Scans a scope the first time it is asked for and keeps the result, so several TOPs in one
    // UNION share a single scan.
    auto scope = [&](std::size_t open) -> const Scope& {
        std::size_t key = open == npos ? t.size() : open;
        if (scope_of[key] != npos) return scopes[scope_of[key]];
        Scope sc;
        const std::size_t end = open == npos ? statement_end(t) : p[open];
        for (std::size_t k = open == npos ? 0 : open + 1; k < end; ++k) {
            // Jumps to the closing bracket: the UNIONs and ORDERs of a nested query belong to its
            // own scope.
            if (is_punct(t[k], "(")) k = p[k];
            else if (is_any_word(t[k], {"UNION", "EXCEPT", "INTERSECT"})) sc.set_ops.push_back(k);
            else if (is_word(t[k], "ORDER")) sc.order = k;
        }
        scope_of[key] = scopes.size();
        scopes.push_back(std::move(sc));
        return scopes.back();
    };

    Editor ed(t);
    bool edited = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        auto top = top_clause(t, p, i);
        if (!top) continue;
        // Reached for "TOP a", where the count cannot be told from the first column of the select
        // list.
        if (top->count.empty()) cx.fail("SELECT TOP needs a number, a ? marker or a value in parentheses");
        // The token after the count decides about PERCENT and WITH TIES. Both change how many rows
        // come back, and a plain LIMIT cannot express either.
        std::size_t after = sig_after(t, top->last);
        if (after < t.size() && is_word(t[after], "PERCENT")) cx.fail("SELECT TOP … PERCENT is not supported");
        if (after < t.size() && is_word(t[after], "WITH")) {
            std::size_t ties = sig_after(t, after);
            if (ties < t.size() && is_word(t[ties], "TIES")) cx.fail("SELECT TOP … WITH TIES is not supported");
        }

        const std::size_t sel = top->select;
        const std::size_t open = outer[sel];
        const std::size_t scope_end = open == npos ? statement_end(t) : p[open];
        const Scope& sc = scope(open);
        // An ORDER written before this SELECT does not close it, so the end of the scope is used
        // instead.
        const std::size_t order = sc.order != npos && sc.order > sel ? sc.order : scope_end;
        // The count is copied as text before it is removed; a marker in it already has its number
        // by now.
        const std::string limit = " LIMIT " + join(t, top->count.begin, top->count.end);

        // Removes up to the next real token, so the blank after the count goes as well and "SELECT
        // TOP 1 a" leaves "SELECT a".
        ed.remove({top->top, after});
        edited = true;
        if (sc.set_ops.empty()) {
            // Right behind the last real token, so the LIMIT comes before trailing blanks and
            // comments. After "-- last" it would be commented out.
            std::size_t end = sig_before(t, scope_end) + 1;
            // The position falls on or before the count when nothing follows TOP; the LIMIT would
            // then be put into the part being removed.
            if (end <= top->last + 1) cx.fail("SELECT TOP without a select list");
            ed.insert_before(end, limit);
        } else {
            // The member ends at the next UNION after this SELECT, or for the last member before
            // the ORDER BY, which sorts the whole compound and must stay outside the wrapped
            // sub-query.
            auto next = std::upper_bound(sc.set_ops.begin(), sc.set_ops.end(), sel);
            std::size_t end = sig_before(t, next != sc.set_ops.end() ? *next : order) + 1;
            if (end <= top->last + 1) cx.fail("SELECT TOP without a select list");
            ed.insert_before(sel, "SELECT * FROM (");
            // "SELECT TOP 2 a FROM t UNION …" becomes "SELECT * FROM (SELECT a FROM t LIMIT 2)
            // UNION …". Without the brackets the limit would stand in the middle of the compound,
            // which SQLite rejects.
            ed.insert_before(end, limit + ")");
        }
    }
    if (edited) t = ed.result();
}

// ---- DELETE, UPDATE, INSERT -------------------------------------------------------------------

void fix_delete(Tokens& t, std::size_t keyword, const Context& cx) {
    const auto p = partners(t);
    std::size_t first = sig_after(t, keyword);
    if (first >= t.size()) return;
    const bool has_from = is_word(t[first], "FROM");
    std::size_t table = has_from ? sig_after(t, first) : first;
    if (table >= t.size() || !is_name(t[table]) || is_reserved(t[table])) return;
    std::size_t end = statement_end(t);
    // Starts behind the table, so the FROM that introduces it does not count. The search covers
    // the top level only, which lets a FROM within WHERE EXISTS (…) pass.
    if (find_top_level(t, p, table + 1, end, {"FROM"}) != end)
        cx.fail("DELETE … FROM … over a join is refused: SQLite would read it differently; delete with "
                "WHERE EXISTS (SELECT …) instead");
    if (!has_from) {
        Editor ed(t);
        ed.insert_before(table, "FROM ");
        t = ed.result();
    }
}

// An expression to be rounded and the decimals to round it to. The span is valid only for the
// token list it was found in.
struct Wrap {
    Span expr;
    int scale;
};

// Applies the whole collection in one edit, because the spans all refer to the same unedited list
// and a first edit would shift the others. A wrap of 10.0/3 with scale 2 gives ROUND(10.0/3, 2).
void apply_wraps(Tokens& t, const std::vector<Wrap>& wraps, const std::vector<Span>& removals = {}) {
    if (wraps.empty() && removals.empty()) return;
    Editor ed(t);
    for (Span s : removals) ed.remove(s);
    for (const auto& w : wraps) {
        ed.insert_before(w.expr.begin, "ROUND(");
        ed.insert_before(w.expr.end, ", " + std::to_string(w.scale) + ")");
    }
    t = ed.result();
}

void wrap_if_amount(const Tokens& t, std::string_view table, std::string_view column, Span expr,
                    std::vector<Wrap>& wraps) {
    // A lone NULL is stored as it is, and an empty expression has nothing to round.
    if (expr.empty() || (expr.end - expr.begin == 1 && is_word(t[expr.begin], "NULL"))) return;
    // Columns without a registered scale add no wrap, so their expressions reach the database
    // unchanged.
    if (auto scale = amount_scale(table, column)) wraps.push_back({expr, *scale});
}

// The assignments "col = expr, …" of a SET: amounts to round, and qualifiers to drop (SQLite takes
// no t.col on the left of SET).
void set_list(const Tokens& t, const std::vector<std::size_t>& p, Span list, std::string_view table,
              const Context& cx, std::vector<Wrap>& wraps, std::vector<Span>& unqualify) {
    // Commas inside brackets do not split, so the arguments of a function in an assignment stay
    // together.
    for (Span item : split_commas(t, p, list)) {
        item = trimmed(t, item);
        if (item.empty() || !is_name(t[item.begin])) continue;
        QualifiedName column = qualified_name(t, item.begin);
        std::size_t eq = sig_after(t, column.last);
        // Items that are not "name = …" are passed over, as there is no single column whose scale
        // could apply.
        if (eq >= item.end || !is_punct(t[eq], "=")) continue;
        // Covers the qualifier and its dot up to the column itself: Cbtes.Imp_Total loses
        // "Cbtes.".
        if (column.last != item.begin) unqualify.push_back({item.begin, column.last});
        if (!cx.firebird)   // a NUMERIC column of Firebird's rounds by itself
            wrap_if_amount(t, table, name_of(t[column.last]), trimmed(t, {eq + 1, item.end}), wraps);
    }
}

void fix_update(Tokens& t, std::size_t keyword, const Context& cx) {
    const auto p = partners(t);
    std::size_t name = sig_after(t, keyword);
    if (name >= t.size() || !is_name(t[name])) return;
    std::size_t end = statement_end(t);
    // Looked for before SET is, so a join is refused even when the rest of the statement has a
    // form not handled below.
    if (find_top_level(t, p, name + 1, end, {"FROM"}) != end)
        cx.fail("UPDATE … FROM … is refused: SQLite would read it differently and update every row; set "
                "the column from a correlated sub-query instead");
    QualifiedName table = qualified_name(t, name);
    std::size_t set = sig_after(t, table.last);
    if (set >= t.size() || !is_word(t[set], "SET")) return;

    std::vector<Wrap> wraps;
    std::vector<Span> unqualify;
    // The list ends at the first of these words at the top level. A WHERE inside a sub-query on
    // the right of an assignment does not cut it short.
    set_list(t, p, {set + 1, find_top_level(t, p, set + 1, end, {"WHERE", "OUTPUT", "OPTION"})},
             name_of(t[table.last]), cx, wraps, unqualify);
    apply_wraps(t, wraps, unqualify);
}

// "expr AS alias" and "expr alias" give the expression alone.
Span without_alias(const Tokens& t, const std::vector<std::size_t>& p, Span item) {
    std::size_t as = find_top_level(t, p, item.begin, item.end, {"AS"});
    // A cast's AS stands inside brackets and is not found, so CAST(x AS INT) remains whole.
    if (as != item.end) return trimmed(t, {item.begin, as});
    std::size_t last = item.end - 1;
    // An item ending in a reserved word has no alias: the END of a CASE belongs to the expression.
    if (!is_name(t[last]) || is_reserved(t[last])) return item;
    std::size_t prev = sig_before(t, last);
    if (prev == npos || prev < item.begin) return item;
    const Token& k = t[prev];
    const bool ends_operand = k.kind == Tok::Number || k.kind == Tok::String || k.kind == Tok::Marker ||
                              k.kind == Tok::Named || is_punct(k, ")") || (is_name(k) && !is_reserved(k));
    // The name is an alias only if what stands before it could end an operand. In "s q" the
    // expression is s, but in "a + q" the + needs q, so the item stays whole. Cutting wrongly
    // would put the ")" of ROUND in the wrong place.
    return ends_operand ? Span{item.begin, prev + 1} : item;
}

void wrap_select_list(const Tokens& t, const std::vector<std::size_t>& p, std::size_t sel,
                      std::string_view table, const std::vector<std::string>& columns,
                      std::vector<Wrap>& wraps) {
    // The list starts after TOP n, or after DISTINCT or ALL; otherwise these words would be
    // wrapped with the first expression. TOP is still in the text here because top_to_limit runs
    // later.
    std::size_t b = sel + 1;
    if (auto top = top_clause(t, p, sel)) {
        b = top->last + 1;
    } else {
        std::size_t k = sig_after(t, sel);
        if (k < t.size() && is_any_word(t[k], {"DISTINCT", "ALL"})) b = k + 1;
    }
    std::size_t e = find_top_level(t, p, b, statement_end(t),
                                   {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT",
                                    "INTERSECT", "LIMIT", "INTO", "OPTION"});
    auto items = split_commas(t, p, {b, e});
    // Items and columns are matched by position, so with unequal numbers nothing is wrapped.
    if (items.size() != columns.size()) return;
    // Collected apart from wraps, so meeting a star halfway leaves this SELECT untouched and not
    // partly rounded.
    std::vector<Wrap> mine;
    for (std::size_t k = 0; k < items.size(); ++k) {
        Span item = trimmed(t, items[k]);
        if (item.empty() || is_punct(t[item.end - 1], "*")) return;   // positions unknown
        wrap_if_amount(t, table, columns[k], without_alias(t, p, item), mine);
    }
    wraps.insert(wraps.end(), mine.begin(), mine.end());
}

// Adds a missing INTO and, for SQLite, rounds the values that go into amount columns, whether they
// come from VALUES, from a SELECT or from the update half of an upsert.
void fix_insert(Tokens& t, std::size_t keyword, const Context& cx) {
    std::size_t first = sig_after(t, keyword);
    if (first >= t.size()) return;
    if (!is_word(t[first], "INTO")) {
        if (!is_name(t[first]) || is_reserved(t[first])) return;
        Editor ed(t);
        ed.insert_before(first, "INTO ");
        t = ed.result();
        // The edit has replaced the token list, so the position is looked up again; the bracket
        // partners below are also taken only after this point.
        first = sig_after(t, keyword);
    }
    if (cx.firebird) return;   // a NUMERIC column of Firebird's rounds by itself
    const auto p = partners(t);
    std::size_t name = sig_after(t, first);
    if (name >= t.size() || !is_name(t[name])) return;
    QualifiedName table_name = qualified_name(t, name);
    const std::string table = name_of(t[table_name.last]);
    std::size_t open = sig_after(t, table_name.last);
    if (open < t.size() && is_word(t[open], "AS")) open = sig_after(t, sig_after(t, open));   // an upsert's alias
    if (open >= t.size() || !is_punct(t[open], "(")) return;   // without a column list nothing is known

    std::vector<std::string> columns;
    for (Span c : split_commas(t, p, {open + 1, p[open]})) {
        c = trimmed(t, c);
        // One entry that is not a name makes the matching by position unreliable, so the whole
        // statement is left as it is.
        if (c.empty() || !is_name(t[c.end - 1])) return;
        columns.push_back(name_of(t[c.end - 1]));
    }

    std::vector<Wrap> wraps;
    std::vector<Span> unqualify;
    std::size_t source = sig_after(t, p[open]);
    std::size_t end = statement_end(t);
    // An upsert's ON CONFLICT … DO UPDATE SET assigns as an UPDATE does.
    for (std::size_t on = find_top_level(t, p, source, end, {"ON"}); on < end;
         on = find_top_level(t, p, on + 1, end, {"ON"})) {
        const std::size_t conflict = sig_after(t, on);
        // The ON of a join in the source SELECT comes by here too; only ON CONFLICT is meant, so
        // the search goes on.
        if (conflict >= end || !is_word(t[conflict], "CONFLICT")) continue;
        const std::size_t set = find_top_level(t, p, conflict, end, {"SET"});
        // DO NOTHING has no SET, and then there is nothing to round in this part.
        if (set < end)
            set_list(t, p, {set + 1, find_top_level(t, p, set + 1, end, {"WHERE"})}, table, cx, wraps, unqualify);
        // Cuts the conflict part off, so the loops over rows and SELECTs below stop before it and
        // do not treat it as more input.
        end = on;
        break;
    }
    if (source < t.size() && is_word(t[source], "VALUES")) {
        for (std::size_t row = sig_after(t, source); row < end && is_punct(t[row], "(");) {
            auto items = split_commas(t, p, {row + 1, p[row]});
            // A row with another number of values is passed over without rounding, and the rows
            // after it are still handled.
            if (items.size() == columns.size())
                for (std::size_t k = 0; k < items.size(); ++k)
                    wrap_if_amount(t, table, columns[k], trimmed(t, items[k]), wraps);
            std::size_t comma = sig_after(t, p[row]);
            if (comma >= end || !is_punct(t[comma], ",")) break;
            row = sig_after(t, comma);
        }
    } else {
        for (std::size_t k = source; k < end; ++k) {
            // Skips bracketed sub-queries, whose columns are not those being inserted, but takes
            // each SELECT of a UNION, since each one supplies rows.
            if (is_punct(t[k], "(")) k = p[k];
            else if (is_word(t[k], "SELECT")) wrap_select_list(t, p, k, table, columns, wraps);
        }
    }
    apply_wraps(t, wraps, unqualify);
}

// ---- Session statements and procedure calls ----------------------------------------------------

SessionSetting parse_session(const Tokens& t, const Context& cx) {
    // The words without blanks and comments, so the tests below can go by position; w[0] is SET.
    // The pointers refer into t, which must not change meanwhile.
    std::vector<const Token*> w;
    for (std::size_t i = 0; i < statement_end(t); ++i)
        if (!is_trivia(t[i])) w.push_back(&t[i]);
    auto word = [&](std::size_t i, std::string_view kw) { return i < w.size() && is_word(*w[i], kw); };
    // The whole rest of the statement as a whole number.
    auto number_from = [&](std::size_t i) {
        const bool negative = i < w.size() && is_punct(*w[i], "-");
        if (negative) ++i;
        long long n = 0;
        // The length is checked first, so w[i] is not read past the end. Anything after the
        // number, or a marker in its place, is refused.
        if (i + 1 != w.size() || w[i]->kind != Tok::Number) cx.fail("SET needs a whole number");
        const std::string& s = w[i]->text;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars stops at the first character that is no digit, so 1.5 leaves a rest and is
        // refused, as is a number too large for long long.
        if (ec != std::errc() || end != s.data() + s.size()) cx.fail("SET needs a whole number");
        return negative ? -n : n;
    };

    if (word(1, "LOCK_TIMEOUT")) return {SessionSetting::LockTimeout, number_from(2), {}};
    if (word(1, "TRANSACTION") && word(2, "LOCK") && word(3, "TIMEOUT")) {
        long long seconds = number_from(4);
        // Checked before the multiplication, because overflow of a signed number is undefined in
        // C++.
        if (seconds > std::numeric_limits<long long>::max() / 1000 ||
            seconds < std::numeric_limits<long long>::min() / 1000)
            cx.fail("lock time-out out of range");
        return {SessionSetting::LockTimeout, seconds * 1000, {}};
    }
    if (word(1, "TRANSACTION") && word(2, "ISOLATION") && word(3, "LEVEL")) {
        std::string level;
        // Builds the level in one form, capitals and single blanks, so "read\ncommitted" equals
        // the entry "READ COMMITTED".
        for (std::size_t i = 4; i < w.size(); ++i) level += (level.empty() ? "" : " ") + upper_ascii(w[i]->text);
        static constexpr std::string_view kLevels[] = {"READ UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ",
                                                       "SERIALIZABLE", "SNAPSHOT"};
        // The whole text must match an entry, so an extra word after a valid level is refused too.
        if (std::find(std::begin(kLevels), std::end(kLevels), level) == std::end(kLevels))
            cx.fail("isolation level not understood");
        return {SessionSetting::IsolationLevel, 0, level};
    }
    cx.fail("SET statement not understood (the embedded database takes the lock time-out and the "
            "isolation level only)");
}

// ASCII letters, digits and underscore, not starting with a digit; an empty name fails. A
// bracketed name with a blank, such as [CP X], is turned away by this test.
bool plain_identifier(std::string_view s) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    return !s.empty() && letter(s[0]) &&
           std::all_of(s.begin(), s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// like_markers: Firebird's LIKE patterns among the statement's markers, by their order.
void translate_expressions(Tokens& t, const Context& cx, std::vector<std::size_t>* like_markers = nullptr) {
    drop_schema_prefixes(t);
    if (cx.firebird) {
        std::vector<std::size_t> ignored;
        // firebird_expressions fills a list in any case, so callers that do not want it get a
        // local one that is thrown away.
        firebird_expressions(t, cx.original, like_markers ? *like_markers : ignored);
        return;
    }
    rename_functions(t);
    // Runs after the renaming, so it sees the final function names: getdate() - ISNULL(x, 0) comes
    // out as minus(getdate(), IFNULL(x, 0)).
    t = rewrite_arithmetic(t, cx.original);
}

// Takes the tokens by value because they are edited. Translating first means the schema is gone
// before the name is examined and the arguments are ready to be copied out.
ProcedureCall parse_exec(Tokens t, const Context& cx) {
    translate_expressions(t, cx);
    const auto p = partners(t);
    // The inner call finds EXEC, the first real token, and the outer one the name behind it.
    std::size_t name = sig_after(t, sig_after(t, npos));
    if (name >= t.size()) cx.fail("EXEC without a procedure name");
    if (is_punct(t[name], "(")) cx.fail("EXEC of a statement text is not supported");
    if (t[name].kind == Tok::Named) cx.fail("EXEC @status = … is not supported");
    std::size_t next = sig_after(t, name);
    // A dot still present after the prefixes were dropped means an owner other than dbo.
    if (!is_name(t[name]) || !plain_identifier(name_of(t[name])) || (next < t.size() && is_punct(t[next], ".")))
        cx.fail("EXEC needs a plain procedure name");

    ProcedureCall call{name_of(t[name]), {}};
    Span args = trimmed(t, {name + 1, statement_end(t)});
    // Leaves args_select empty, which marks a call without arguments.
    if (args.empty()) return call;
    std::string select;
    for (Span arg : split_commas(t, p, args)) {
        arg = trimmed(t, arg);
        if (arg.empty()) cx.fail("EXEC with an empty argument");
        // For "@b = ?" only the part after "=" is kept. The token kind is tested as well, so a
        // comparison that does not start with a named value is left whole.
        std::size_t eq = sig_after(t, arg.begin);
        if (t[arg.begin].kind == Tok::Named && eq < arg.end && is_punct(t[eq], "="))
            arg = trimmed(t, {eq + 1, arg.end});   // named: the stand-in takes arguments by position
        if (arg.empty()) cx.fail("EXEC with an empty argument");
        if (is_any_word(t[arg.end - 1], {"OUTPUT", "OUT"})) cx.fail("EXEC with OUTPUT arguments is not supported");
        if (is_word(t[arg.begin], "DEFAULT") && arg.end - arg.begin == 1) cx.fail("EXEC with DEFAULT arguments is not supported");
        std::string value = join(t, arg.begin, arg.end);
        // The server takes a bare word argument as text.
        if (arg.end - arg.begin == 1 && t[arg.begin].kind == Tok::Word && !is_word(t[arg.begin], "NULL"))
            value = "'" + value + "'";
        // "CP_Calc ?, ISNULL(?, 0), @b = ?" gives "SELECT ?, IFNULL(?, 0), ?". The markers keep
        // their order, so the bound values still fit.
        select += (select.empty() ? "SELECT " : ", ") + value;
    }
    // Firebird needs a FROM in a SELECT; RDB$DATABASE is its system table with exactly one row.
    call.args_select = cx.firebird ? select + " FROM RDB$DATABASE" : select;
    return call;
}

// Declared ahead because workstation_function, which stands before the definition, sends its
// argument list through it.
void translate_statement(Tokens& t, const Context& cx, std::vector<std::size_t>& like_markers);

bool sqlite_function(const std::string& name) {
    const std::string wanted = upper_ascii(name);
    for (const server::Function& f : server::functions())
        if (upper_ascii(f.name) == wanted) return true;
    return false;
}

// "SELECT f(args)" alone, where f is a function the workstation computes itself (a stand-in
// procedure of that name, such as the card-number conversion, whose key no server holds, or the
// contract checks, which read the tables of the connection that asks): the arguments are read
// from the database and the stand-in answers. On the embedded database only for a name that has
// no SQLite function of its own. "SELECT f(a), f(b), …" (the same function, as many arguments
// each) asks it once for each call and answers one row, a column a call.
std::optional<ProcedureCall> workstation_function(Tokens t, const Context& cx) {
    // Works on its own copy, so when this returns nullopt the caller goes on with the statement as
    // it was.
    drop_schema_prefixes(t);
    const std::size_t select = sig_after(t, npos);
    if (select >= t.size() || !is_word(t[select], "SELECT")) return std::nullopt;
    const auto p = partners(t);
    std::string name;
    std::vector<Span> args;
    std::size_t per_call = 0, calls = 0;
    // Each round reads one name and its brackets; the step of the loop moves past the comma.
    // Anything else, such as an alias, an operator or a FROM, means ordinary SQL and ends the
    // attempt.
    for (std::size_t at = sig_after(t, select);; at = sig_after(t, at)) {
        if (at >= t.size() || t[at].kind != Tok::Word || !plain_identifier(t[at].text)) return std::nullopt;
        if (calls == 0) name = t[at].text;
        else if (!iequals(name, t[at].text)) return std::nullopt;
        const std::size_t open = sig_after(t, at);
        if (open >= t.size() || !is_punct(t[open], "(")) return std::nullopt;
        const std::size_t close = p[open];
        std::vector<Span> these;
        // With nothing but blanks between the brackets the list stays empty, so f() counts as no
        // arguments and not as one empty argument.
        if (sig_after(t, open) < close) these = split_commas(t, p, {open + 1, close});
        if (calls++ == 0) per_call = these.size();
        else if (these.size() != per_call) return std::nullopt;
        args.insert(args.end(), these.begin(), these.end());
        at = sig_after(t, close);
        if (at >= t.size() || is_punct(t[at], ";")) break;
        if (!is_punct(t[at], ",")) return std::nullopt;
    }
    // Asked only once the shape fits; a name without a registered procedure is left to the
    // database.
    if (!server::find_procedure(name)) return std::nullopt;
    if (!cx.firebird && sqlite_function(name)) return std::nullopt;
    ProcedureCall call{name, {}};
    call.calls = calls;
    call.arguments = args.size();
    // Starts true and is cleared by the first argument that is not a lone "?". A numbered marker
    // clears it too, as its value need not be the next one in order.
    call.bound_args = true;
    std::string list;
    for (const Span& a : args) {
        const Span s = trimmed(t, a);
        call.bound_args = call.bound_args && s.end == s.begin + 1 && t[s.begin].kind == Tok::Marker && t[s.begin].text == "?";
        list += (list.empty() ? "" : ", ") + join(t, s.begin, s.end);
    }
    if (!args.empty()) {
        // The arguments are read as a statement of their own and go through the full translation,
        // so ISNULL or a date sum inside them works as elsewhere. For f(?, ?), f(?, 2 + 3) the
        // list is "?, ?, ?, 2 + 3", with 2 calls and 4 arguments.
        Tokens select_args = tokenize("SELECT " + list);
        std::vector<std::size_t> ignored;
        translate_statement(select_args, cx, ignored);
        call.args_select = join(select_args);
    } else {
        // Without arguments there are no bound values to take, and args_select stays empty.
        call.bound_args = false;
    }
    return call;
}

// The keyword of the statement proper: after "WITH name [(columns)] AS (…), …" when there is one.
std::size_t main_keyword(const Tokens& t) {
    std::size_t k = sig_after(t, npos);
    if (k >= t.size() || !is_word(t[k], "WITH")) return k;
    const auto p = partners(t);
    // Each round passes one "name [(columns)] AS (…)" and goes on only after a comma. Where the
    // form breaks off, the position reached is returned; it then matches no verb and the statement
    // gets no treatment by verb.
    for (k = sig_after(t, k); k < t.size() && is_name(t[k]) && !is_reserved(t[k]);) {
        k = sig_after(t, k);
        if (k < t.size() && is_punct(t[k], "(")) k = sig_after(t, p[k]);
        if (k >= t.size() || !is_word(t[k], "AS")) return k;
        k = sig_after(t, k);
        if (k >= t.size() || !is_punct(t[k], "(")) return k;
        k = sig_after(t, p[k]);
        if (k >= t.size() || !is_punct(t[k], ",")) return k;
        k = sig_after(t, k);
    }
    return k;
}

bool is_merge(const Tokens& t) {
    const std::size_t first = main_keyword(t);
    return first < t.size() && is_word(t[first], "MERGE");
}

// Runs the passes over one statement in an order they depend on. Numbering comes first, as it
// records which parameter each marker has; fix_insert still needs to see TOP to find the select
// list, so top_to_limit is last.
void translate_statement(Tokens& t, const Context& cx, std::vector<std::size_t>& like_markers) {
    // Firebird's FIRST ? stays put and it runs MERGE as it is; SQLite's upsert moves the markers.
    const bool merge = !cx.firebird && is_merge(t);
    if (!cx.firebird && (merge || top_moves_a_marker(t))) number_markers(t);
    translate_expressions(t, cx, &like_markers);
    std::size_t first = main_keyword(t);
    if (merge) {
        t = merge_to_upsert(t, first, cx.original);
        // The merge has become an INSERT in a new token list, so the verb is looked up again. That
        // INSERT then goes through fix_insert, which rounds the amounts in both of its halves.
        first = main_keyword(t);
    }
    // A piece holding only blanks or comments has no verb, and main_keyword then gives the size of
    // the list.
    if (first < t.size()) {
        if (is_word(t[first], "DELETE")) fix_delete(t, first, cx);
        else if (is_word(t[first], "UPDATE")) fix_update(t, first, cx);
        else if (is_word(t[first], "INSERT")) fix_insert(t, first, cx);
    }
    if (cx.firebird) firebird_selects(t, cx.original);
    else top_to_limit(t, cx);
}

// Statements of a batch, each with its closing ";".
std::vector<Tokens> split_statements(const Tokens& all) {
    const auto p = partners(all);
    // Starts with one empty statement and opens another after each ";", so "a; b;" gives three
    // pieces, the last one empty.
    std::vector<Tokens> out(1);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (is_punct(all[i], "(")) {
            // Copies a bracketed part whole, so nothing within it can end the statement.
            out.back().insert(out.back().end(), all.begin() + i, all.begin() + p[i] + 1);
            i = p[i];
            continue;
        }
        out.back().push_back(all[i]);
        if (is_punct(all[i], ";")) out.emplace_back();
    }
    return out;
}

std::size_t marker_count(const Tokens& t) {
    return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](const Token& k) { return k.kind == Tok::Marker; }));
}

Translation translate(std::string_view sql, bool firebird) {
    const Context cx{sql, firebird};
    Tokens all = tokenize(sql);
    auto statements = split_statements(all);
    // Counts the pieces with real content, so a closing ";" or a trailing comment does not make a
    // single SET or EXEC look like a batch.
    const auto real = std::count_if(statements.begin(), statements.end(),
                                    [](const Tokens& s) { return sig_after(s, npos) < s.size(); });

    Translation out;
    std::size_t markers_before = 0;
    for (auto& s : statements) {
        std::size_t first = sig_after(s, npos);
        if (first < s.size() && (is_word(s[first], "SET") || is_any_word(s[first], {"EXEC", "EXECUTE"}))) {
            // A setting or call is returned without SQL, so other statements beside it would be
            // lost without notice. The throw also discards what earlier statements had added to
            // out.
            if (real > 1) cx.fail(upper_ascii(s[first].text) + " must be sent alone");
            if (is_word(s[first], "SET")) out.session = parse_session(s, cx);
            else out.procedure = parse_exec(std::move(s), cx);
            return out;
        }
        // Tried only for a statement on its own, for the same reason: the result holds either a
        // call or SQL text.
        if (real == 1)
            if (auto call = workstation_function(s, cx)) {
                out.procedure = std::move(call);
                return out;
            }
        std::vector<std::size_t> like_markers;
        translate_statement(s, cx, like_markers);
        // Positions are given within one statement, but the parameters run through the whole
        // batch. If the statements before it hold two markers, position m becomes m + 2.
        for (std::size_t m : like_markers) out.like_params.push_back(markers_before + m);
        // Added after this statement's own positions are shifted, so the count covers only the
        // statements before it.
        markers_before += marker_count(s);
        // Each piece still carries its ";" and its blanks, so joining them without a separator
        // gives the batch back.
        out.sql += join(s);
    }
    return out;
}

}  // namespace

Translation translate_to_sqlite(std::string_view sql) { return translate(sql, false); }
Translation translate_to_firebird(std::string_view sql) { return translate(sql, true); }

}  // namespace db
