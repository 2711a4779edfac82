/*
 * Rewrites SQL Server statements for Firebird by editing token lists. firebird_expressions runs
 * three passes: names and functions, then text concatenation, then LIKE. firebird_selects handles
 * TOP, common table expressions and a SELECT without FROM, and insert_rows splits a multi-row
 * INSERT into texts. A rewriting pass works out its parenthesis table from the list it is given,
 * collects edits in an Editor against those positions, and replaces the list at its end, so
 * positions must not be carried from one pass to the next. What cannot be expressed is refused by
 * throwing.
 */
#include "outside/db/translator_firebird.h"

#include <algorithm>

#include "outside/db/translator.h"

namespace db {

// Walks the pattern once and turns a bracketed wildcard into an escaped one: 50[%] becomes 50\%. A
// backslash in the text is doubled, because the ESCAPE clause added by like() makes it the escape
// character; a\b becomes a\\b.
std::string firebird_like_pattern(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Exactly three characters must match, with the closing bracket inside the pattern, so a
        // trailing [% is copied as it stands. A set such as [a-c] does not match either and passes
        // unchanged.
        if (c == '[' && i + 2 < pattern.size() && pattern[i + 2] == ']' &&
            (pattern[i + 1] == '%' || pattern[i + 1] == '_' || pattern[i + 1] == '[')) {
            out += '\\';
            out += pattern[i + 1];
            // Together with the loop's own step this passes over the wildcard and the closing
            // bracket.
            i += 2;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// The comparison ignores ASCII case, so value and VALUE both match. firebird_name and
// names_and_functions share this list, which keeps a name quoted the same way in both.
bool firebird_reserved(std::string_view word) {
    static constexpr std::string_view kWords[] = {
        "ADMIN", "VARIABLE", "POSITION", "VALUE", "ROW_COUNT", "GDSCODE", "SQLCODE", "SQLSTATE", "DELETING",
        "INSERTING", "UPDATING", "RECORD_VERSION", "POST_EVENT", "CONNECT", "DISCONNECT", "DETERMINISTIC",
        "INSENSITIVE", "SENSITIVE", "SCROLL", "RECREATE", "RETURNING_VALUES", "START", "CORR", "FILTER",
        "LONG", "PARAMETER", "SIMILAR", "UNKNOWN", "GLOBAL", "RECURSIVE"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](std::string_view w) { return sql::iequals(w, word); });
}

// An unquoted name is folded to upper case by Firebird, so the quoted form has to be upper case to
// mean the same object: value becomes "VALUE". Other names are returned untouched.
std::string firebird_name(std::string_view name) {
    return firebird_reserved(name) ? "\"" + sql::upper_ascii(name) + "\"" : std::string(name);
}

// Firebird 3 allows 31 characters in an identifier, so longer names are cut to that. Two routines
// whose first 31 characters agree, case aside, end up with the same name. Whatever creates a
// routine must shorten its name the same way, or calls rewritten by names_and_functions will not
// find it.
std::string firebird_routine_name(std::string_view name) {
    constexpr std::size_t kLongest = 31;
    return sql::upper_ascii(name.substr(0, std::min(name.size(), kLongest)));
}

namespace sql {

// One past the last token of the expression that begins at i.
std::size_t expression_end(const Tokens& t, const std::vector<std::size_t>& p, std::size_t i);

namespace {

// The character must be the one firebird_like_pattern writes. The leading blank keeps ESCAPE apart
// from the token before it.
constexpr std::string_view kEscape = " ESCAPE '\\'";

// Firebird's unit for a DATEADD of the server's date part, "" when Firebird has none.
std::string_view dateadd_unit(std::string_view full) {
    // Keyed by the full names that date_part returns, not by abbreviations. Adding a dayofyear or
    // a weekday adds plain days. A quarter is absent because the caller turns it into three months
    // first.
    static constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
        {"year", "YEAR"},   {"month", "MONTH"},   {"dayofyear", "DAY"}, {"day", "DAY"},
        {"week", "WEEK"},   {"weekday", "DAY"},   {"hour", "HOUR"},     {"minute", "MINUTE"},
        {"second", "SECOND"}, {"millisecond", "MILLISECOND"}};
    for (auto [part, unit] : kUnits)
        if (part == full) return unit;
    return {};
}

// Full name of a date part written as a word or a literal ('month'), "" when not one.
std::string date_part_of(const Token& tok) {
    // A literal loses its first and last character, the quotes, before the lookup. Tokens that are
    // neither literal nor word give an empty string, which is no date part.
    std::string word = tok.kind == Tok::String ? tok.text.substr(1, tok.text.size() - 2)
                                               : tok.kind == Tok::Word ? tok.text : std::string();
    return std::string(date_part(word));
}

// [Order] becomes "ORDER": the delimiters are taken off by name_of before the new ones are put on.
std::string quoted_name(const Token& tok) { return "\"" + upper_ascii(name_of(tok)) + "\""; }

// Names, N'…', the server's functions.
void names_and_functions(Tokens& t, std::string_view sql) {
    // Both p and the edits refer to the list as it came in. The Editor applies nothing before
    // result(), so i, open and close stay valid throughout the loop, also for calls nested in one
    // another.
    const auto p = partners(t);
    Editor ed(t);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Tok::String && (t[i].text[0] == 'N' || t[i].text[0] == 'n')) {
            // N'abc' becomes 'abc'. like() relies on this having been done, as it takes the first
            // character of a literal for the quote.
            ed.replace(i, t[i].text.substr(1));
            continue;
        }
        // Unquoted names are kept upper case; a quoted one is found only written so.
        if (t[i].kind == Tok::Bracketed || t[i].kind == Tok::Quoted) {
            ed.replace(i, quoted_name(t[i]));
            continue;
        }
        if (t[i].kind != Tok::Word) continue;
        std::size_t open = sig_after(t, i);
        const bool call = open < t.size() && is_punct(t[open], "(");
        // Quoted only when no parenthesis follows, so a column named value becomes "VALUE" while a
        // call such as POSITION(…) keeps its bare keyword.
        if (!call && firebird_reserved(t[i].text)) {
            ed.replace(i, "\"" + upper_ascii(t[i].text) + "\"");
            continue;
        }
        if (!call) continue;
        std::size_t before = sig_before(t, i);
        if (before != npos && is_punct(t[before], ".")) continue;   // someone's own qualified function
        const std::size_t close = p[open];
        // Tested before the built-in functions below, whose names are all shorter, so the two
        // cases cannot collide.
        if (t[i].text.size() > 31) {
            ed.replace(i, firebird_routine_name(t[i].text));
        } else if (is_word(t[i], "ISNULL")) {
            ed.replace(i, "COALESCE");
        } else if (is_word(t[i], "LEN")) {
            ed.replace(i, "CHAR_LENGTH");   // LEN does not count trailing blanks
            // LEN(x) ends as CHAR_LENGTH(TRIM(TRAILING FROM x)); the second closing parenthesis
            // goes in just before the original one.
            ed.insert_before(open + 1, "TRIM(TRAILING FROM ");
            ed.insert_before(close, ")");
        } else if (is_any_word(t[i], {"RTRIM", "LTRIM"})) {
            // Both take off blanks only, as TRIM does.
            ed.insert_before(open + 1, is_word(t[i], "RTRIM") ? "TRAILING FROM " : "LEADING FROM ");
            ed.replace(i, "TRIM");
        } else if (is_word(t[i], "SUBSTRING")) {
            // SUBSTRING(text, start, length); Firebird's own FROM … FOR form passes as it is.
            auto items = split_commas(t, p, {open + 1, close});
            // The end of an item is the position of the comma after it, so replacing that token
            // turns the comma itself into the keyword. The FROM … FOR form has no commas of its
            // own, gives one item and is left alone.
            if (items.size() == 3) {
                ed.replace(items[0].end, " FROM");
                ed.replace(items[1].end, " FOR");
            }
        } else if (is_word(t[i], "GETDATE") && sig_after(t, open) == close) {
            ed.replace(i, "CURRENT_TIMESTAMP");
            // CURRENT_TIMESTAMP is written without parentheses, so both go, with any blanks or
            // comments between them.
            ed.remove({i + 1, close + 1});
        } else if (is_any_word(t[i], {"YEAR", "MONTH", "DAY"})) {
            // Through a DATE, so that a bound value has a type to take.
            ed.replace(i, "EXTRACT");
            // YEAR(d) becomes EXTRACT(YEAR FROM CAST(d AS DATE)).
            ed.insert_before(open + 1, upper_ascii(t[i].text) + " FROM CAST(");
            ed.insert_before(close, " AS DATE)");
        } else if (is_any_word(t[i], {"DATEADD", "DATEDIFF", "DATEPART"})) {
            std::size_t part = sig_after(t, open);
            std::size_t comma = sig_after(t, part);
            // A call whose first argument is not a single token followed by a comma is left as
            // written.
            if (part >= close || comma >= close || !is_punct(t[comma], ",")) continue;
            std::string full = date_part_of(t[part]);
            // An unknown part stops the translation instead of reaching the server as an ordinary
            // name.
            if (full.empty()) refuse("date part not understood", sql);
            if (!is_word(t[i], "DATEADD")) {
                // The server counts the boundaries crossed and numbers weeks from Sunday; PSQL
                // functions created with the schema do the same.
                ed.replace(i, is_word(t[i], "DATEDIFF") ? "MOLTRA_DATEDIFF" : "MOLTRA_DATEPART");
                // The part becomes a text argument under its full name: DATEDIFF(mm, a, b) turns
                // into MOLTRA_DATEDIFF('month', a, b).
                ed.replace(part, "'" + full + "'");
            } else if (full == "quarter") {
                ed.replace(part, "MONTH");
                std::size_t amount = sig_after(t, comma);
                auto items = split_commas(t, p, {open + 1, close});
                if (items.size() != 3 || amount >= close) refuse("DATEADD needs three arguments", sql);
                // The parentheses keep the whole amount under the factor: DATEADD(quarter, 1 + 1,
                // d) adds 3 * (1 + 1) = 6 months, where 3 * 1 + 1 would add 4.
                ed.insert_before(amount, "3 * (");
                // Placed right after the last significant token of the amount, not before the
                // comma, so that a line comment in between cannot swallow the parenthesis.
                ed.insert_before(sig_before(t, items[1].end) + 1, ")");
            } else {
                // With quarter handled above, every name date_part can return has a unit in the
                // table, so the text is never empty here.
                ed.replace(part, std::string(dateadd_unit(full)));
            }
        } else if (is_word(t[i], "CAST")) {
            auto as = find_top_level(t, p, open + 1, close, {"AS"});
            std::size_t type = sig_after(t, as);
            // find_top_level returns close when there is no AS, and the comparison then leaves the
            // CAST alone. DATE is not in the list and stays as it is.
            if (as < close && type < close && is_any_word(t[type], {"DATETIME", "SMALLDATETIME", "DATETIME2"}))
                ed.replace(type, "TIMESTAMP");
        }
    }
    t = ed.result();
}

// Where a term of an expression ends: the tokens that separate expressions from each other.
bool separates(const Token& tok) {
    // Arithmetic operators and || are not separators, so a chain such as a + b * c counts as one
    // expression.
    if (tok.kind == Tok::Punct)
        return tok.text == "," || tok.text == ";" || tok.text == "=" || tok.text == "<" || tok.text == ">" ||
               tok.text == "<=" || tok.text == ">=" || tok.text == "<>" || tok.text == "!=";
    return is_any_word(tok, {"AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "END", "AS", "FROM", "WHERE", "LIKE",
                             "SELECT", "ON", "IN", "BETWEEN", "IS", "ESCAPE", "SET", "VALUES", "ORDER", "BY",
                             "GROUP", "HAVING", "UNION", "CASE", "JOIN", "DISTINCT", "EXISTS"});
}

// The expression around position i at its own depth: [begin, end).
Span expression_around(const Tokens& t, const std::vector<std::size_t>& p, std::size_t i) {
    // Walks back from i until a separator, an opening parenthesis or the start of the list. The
    // begin may therefore lie on blanks.
    std::size_t b = i;
    while (b > 0) {
        const Token& k = t[b - 1];
        if (is_punct(k, "(")) break;
        if (is_punct(k, ")")) {
            // Jumps to the partner, so a parenthesised group or an argument list is taken in
            // whole: from the + in f(a, b) + c the walk reaches f and is not stopped by the comma
            // inside.
            b = p[b - 1];
            continue;
        }
        if (separates(k)) break;
        --b;
    }
    return {b, expression_end(t, p, i)};
}

// A + touching a text literal joins texts: Firebird's ||. Every + of that expression does.
void concatenation(Tokens& t) {
    const auto p = partners(t);
    Editor ed(t);
    bool edited = false;
    // Marks each + already judged with its expression, so a chain of several is looked at once.
    std::vector<bool> seen(t.size(), false);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!is_punct(t[i], "+") || seen[i]) continue;
        Span e = expression_around(t, p, i);
        std::vector<std::size_t> pluses;
        bool text = false;
        for (std::size_t k = e.begin; k < e.end; ++k) {
            if (is_punct(t[k], "(")) {
                // Groups are skipped because what they hold is an expression of its own. In (a +
                // b) + 'x' the outer + becomes || and the inner one stays, having no literal
                // beside it at its depth.
                k = p[k];
                continue;
            }
            if (is_punct(t[k], "+")) {
                pluses.push_back(k);
                seen[k] = true;
            }
            if (t[k].kind == Tok::String) text = true;
        }
        // Column types are not known here, so a literal is the only sign of text. a + b + 'x'
        // becomes a || b || 'x', but a + b alone keeps its +.
        if (!text) continue;
        for (std::size_t k : pluses) ed.replace(k, "||");
        edited = true;
    }
    if (edited) t = ed.result();
}

// LIKE takes the server's pattern, whose brackets hold a wildcard taken literally; Firebird's
// gets an escape character instead.
void like(Tokens& t, std::vector<std::size_t>& like_markers) {
    const auto p = partners(t);
    Editor ed(t);
    bool edited = false;
    std::size_t markers = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Tok::Marker) ++markers;
        if (!is_word(t[i], "LIKE")) continue;
        std::size_t operand = sig_after(t, i);
        if (operand >= t.size()) continue;
        const std::size_t end = expression_end(t, p, operand);
        // expression_end stops at ESCAPE, since that is a separator, so the word is found exactly
        // at end.
        if (end < t.size() && is_word(t[end], "ESCAPE")) continue;   // the writer's own escape
        // The end may include trailing blanks or comments. Stepping back to the last significant
        // token tells whether the operand is a single token and gives the place for ESCAPE.
        const std::size_t last = sig_before(t, end);
        if (t[operand].kind == Tok::String && last == operand) {
            std::string text = t[operand].text.substr(1, t[operand].text.size() - 2);
            std::string quoted = "'";
            for (char c : firebird_like_pattern(text)) quoted += c;   // '' stays ''
            // A literal is converted now: LIKE 'a[_]%' becomes LIKE 'a\_%' ESCAPE '\'.
            ed.replace(operand, quoted + "'");
        } else if (t[operand].kind == Tok::Marker && last == operand) {
            // The pattern's own marker comes after LIKE and is not counted yet, so the number is
            // its position from zero: in a = ? AND b LIKE ? it is 1. The value bound to it is not
            // converted here; the list tells the caller which one needs it.
            like_markers.push_back(markers);
        } else {
            // A pattern that has to be computed is wrapped whole: LIKE '%' || a becomes LIKE
            // MOLTRA_LIKE('%' || a) ESCAPE '\'.
            ed.insert_before(operand, "MOLTRA_LIKE(");
            ed.insert_before(last + 1, ")");
        }
        // Must come after the closing parenthesis above: both go in at the same position, and the
        // Editor keeps insertions there in the order of the calls.
        ed.insert_before(last + 1, kEscape);
        edited = true;
    }
    if (edited) t = ed.result();
}

}  // namespace

// Parenthesised groups are passed over through p; a closing parenthesis that was not opened on the
// way ends the run. Blanks before the end are counted in.
std::size_t expression_end(const Tokens& t, const std::vector<std::size_t>& p, std::size_t i) {
    std::size_t e = i;
    while (e < t.size()) {
        const Token& k = t[e];
        if (is_punct(k, ")")) break;
        if (is_punct(k, "(")) {
            e = p[e] + 1;
            continue;
        }
        // The token at i does not end the run even if it is a separator word, otherwise the result
        // would be empty.
        if (e > i && separates(k)) break;
        ++e;
    }
    return e;
}

// The names pass has to come before like(), which expects literals without their N. Each pass
// reads the list the previous one left.
void firebird_expressions(Tokens& t, std::string_view sql, std::vector<std::size_t>& like_markers) {
    names_and_functions(t, sql);
    concatenation(t);
    like(t, like_markers);
}

// Cuts the statement into its head, up to VALUES, and its rows, then joins the head to each row:
// INSERT INTO t (a) VALUES (1), (2) gives two texts, in row order. Markers stay in their rows, so
// a caller has to share out the bound values by the same order. With fewer than two rows the
// result is empty and the statement can run as it is.
std::vector<std::string> insert_rows(const Tokens& t) {
    const std::size_t first = sig_after(t, npos);
    if (first >= t.size() || !is_word(t[first], "INSERT")) return {};
    const auto p = partners(t);
    const auto outer = enclosing(t);
    std::size_t values = 0;
    while (values < t.size() && !(is_word(t[values], "VALUES") && outer[values] == npos)) ++values;
    std::vector<Span> rows;
    // Without a VALUES at the outer level the search above ends at the list's size, and this loop
    // does not run.
    for (std::size_t k = sig_after(t, values); k < t.size() && is_punct(t[k], "(");) {
        rows.push_back({k, p[k] + 1});
        k = sig_after(t, p[k]);
        if (k >= t.size() || !is_punct(t[k], ",")) break;
        k = sig_after(t, k);
    }
    if (rows.size() < 2) return {};
    const std::size_t after = sig_after(t, rows.back().end - 1);
    if (after < t.size() && !is_punct(t[after], ";")) return {};   // RETURNING and the like: left to the server
    const std::string head = join(t, first, values + 1) + " ";
    std::vector<std::string> out;
    for (const Span& row : rows) out.push_back(head + join(t, row.begin, row.end));
    return out;
}

void firebird_selects(Tokens& t, std::string_view sql) {
    // Both tables describe the list before editing: partners gives where a sub-query ends,
    // enclosing tells which one a SELECT belongs to.
    const auto p = partners(t);
    const auto outer = enclosing(t);
    Editor ed(t);
    bool edited = false;
    // The server's common table expressions call themselves without a word for it; Firebird's
    // must say RECURSIVE (which it takes for any of them).
    if (const std::size_t with = sig_after(t, npos); with < t.size() && is_word(t[with], "WITH")) {
        const std::size_t next = sig_after(t, with);
        if (next < t.size()) {
            ed.insert_before(next, "RECURSIVE ");
            edited = true;
        }
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!is_word(t[i], "SELECT")) continue;
        const std::size_t open = outer[i];
        // Bounding the search by the SELECT's own parenthesis keeps a sub-query from borrowing the
        // FROM of the query around it.
        const std::size_t scope_end = open == npos ? statement_end(t) : p[open];
        const std::size_t list_end = find_top_level(t, p, i + 1, scope_end,
                                                    {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION",
                                                     "EXCEPT", "INTERSECT", "INTO", "ROWS", "FOR"});
        // The first test also guards the second, as scope_end may be one past the last token.
        // SELECT 1 UNION SELECT 2 gets a FROM in both halves, each before whatever ends its list.
        if (list_end == scope_end || !is_word(t[list_end], "FROM")) {
            ed.insert_before(sig_before(t, list_end) + 1, " FROM RDB$DATABASE");
            edited = true;
        }
        auto top = top_clause(t, p, i);
        if (!top) continue;
        // An empty count is how top_clause reports a TOP whose number it could not read.
        if (top->count.empty()) refuse("SELECT TOP needs a number, a ? marker or a value in parentheses", sql);
        std::size_t after = sig_after(t, top->last);
        if (after < t.size() && is_word(t[after], "PERCENT")) refuse("SELECT TOP … PERCENT is not supported", sql);
        if (after < t.size() && is_word(t[after], "WITH")) {
            std::size_t ties = sig_after(t, after);
            if (ties < t.size() && is_word(t[ties], "TIES")) refuse("SELECT TOP … WITH TIES is not supported", sql);
        }
        // FIRST goes before DISTINCT.
        const bool parenthesised = top->last != top->count.begin;
        std::string count = join(t, top->count.begin, top->count.end);
        ed.remove({top->top, after});
        // SELECT DISTINCT TOP 5 a becomes SELECT FIRST 5 DISTINCT a. Without DISTINCT the
        // insertion point is the removed TOP itself, which works because the Editor writes
        // insertions even before a removed token.
        ed.insert_before(sig_after(t, i), "FIRST " + (parenthesised ? "(" + count + ")" : count) + " ");
        edited = true;
    }
    if (edited) t = ed.result();
}

}  // namespace sql
}  // namespace db
