/*
 * Splits SQL text into tokens and gives the translators their means of walking and editing them.
 * Blanks and comments are kept as tokens, so joining a list gives the text back; the sig_
 * functions step over them. Positions are plain indexes into one list: partners and enclosing
 * build tables for that list, and the search functions use them to skip parenthesised groups. The
 * Editor gathers changes against unchanged positions and produces a new list at the end, for which
 * the tables must be built again.
 */
#include "outside/db/translator_tokens.h"

#include <algorithm>

#include "outside/db/connection.h"

namespace db::sql {
namespace {

// Bytes from 0x80 up count as letters, which keeps UTF-8 names in one token. The parameter is
// unsigned so that this comparison also holds where char is signed.
bool word_start(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#' || c >= 0x80;
}
bool word_char(unsigned char c) {
    // A $ may stand inside a word but not begin one; RDB$DATABASE is a single token.
    return word_start(c) || (c >= '0' && c <= '9') || c == '$';
}
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool hex_digit(unsigned char c) {
    return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

[[noreturn]] void malformed(std::string_view what, std::string_view sql) { refuse(what, sql); }

// End of a quoted run that starts at i with `open`, where a doubled `close` stands for itself.
std::size_t quoted_end(std::string_view s, std::size_t i, char close) {
    // Starts after the opening character. For 'it''s' at position 0 the doubled quote is stepped
    // over and the result is 7, one past the closing quote. npos means the run never closes.
    for (std::size_t k = i + 1; k < s.size(); ++k) {
        if (s[k] != close) continue;
        if (k + 1 < s.size() && s[k + 1] == close) {
            ++k;
            continue;
        }
        return k + 1;
    }
    return npos;
}

std::size_t number_end(std::string_view s, std::size_t i) {
    std::size_t k = i;
    // 0x counts as hexadecimal only with a digit behind it; otherwise the number is the 0 and the
    // x begins a word.
    if (s[k] == '0' && k + 2 < s.size() && (s[k + 1] == 'x' || s[k + 1] == 'X') && hex_digit(s[k + 2])) {
        k += 2;
        while (k < s.size() && hex_digit(s[k])) ++k;
        return k;
    }
    while (k < s.size() && digit(s[k])) ++k;
    if (k < s.size() && s[k] == '.') {
        ++k;
        while (k < s.size() && digit(s[k])) ++k;
    }
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        // The exponent is taken only when digits follow, so 2e gives the number 2 and the word e,
        // while 2e+5 is one number.
        if (e < s.size() && digit(s[e])) {
            k = e;
            while (k < s.size() && digit(s[k])) ++k;
        }
    }
    return k;
}

}  // namespace

// Throws in every case, so callers go on without a return. The message quotes at most the first
// 200 bytes; the whole statement goes into the error beside it.
void refuse(std::string_view why, std::string_view sql) {
    std::string quoted(sql.substr(0, 200));
    if (sql.size() > 200) quoted += "…";
    throw Error("sql: " + std::string(why) + " in \"" + quoted + "\"", {}, std::string(sql));
}

bool is_reserved(const Token& tok) {
    static constexpr std::string_view kWords[] = {
        "ALL",    "AND",    "AS",     "ASC",   "BETWEEN", "BY",    "CASE",      "COLLATE", "DESC",
        "DISTINCT", "ELSE", "END",    "ESCAPE", "EXCEPT", "EXISTS", "FROM",     "GROUP",   "HAVING",
        "IN",     "INTERSECT", "INTO", "IS",   "JOIN",    "LIKE",  "LIMIT",     "NOT",     "NULL",
        "ON",     "OPTION", "OR",     "ORDER", "SELECT",  "SET",   "THEN",      "TOP",     "UNION",
        "VALUES", "WHEN",   "WHERE"};
    // A bracketed or quoted name is not reserved, whatever it says: [Order] can be an alias, ORDER
    // cannot.
    if (tok.kind != Tok::Word) return false;
    return std::any_of(std::begin(kWords), std::end(kWords), [&](auto w) { return iequals(tok.text, w); });
}

// The order of the tests matters: comments come before operators, and N'…' before words, or the N
// would become a word of its own. Each branch takes at least one character or throws, so the loop
// ends. An unclosed comment, literal or name is refused.
Tokens tokenize(std::string_view s) {
    Tokens out;
    std::size_t i = 0;
    // Cuts the text from i to end and moves i there, so no character is lost between two tokens.
    auto push = [&](Tok kind, std::size_t end) {
        out.push_back({kind, std::string(s.substr(i, end - i))});
        i = end;
    };
    while (i < s.size()) {
        const unsigned char c = s[i];
        const unsigned char next = i + 1 < s.size() ? s[i + 1] : 0;
        if (blank(c)) {
            std::size_t k = i;
            while (k < s.size() && blank(s[k])) ++k;
            push(Tok::Space, k);
        } else if (c == '-' && next == '-') {
            std::size_t k = s.find('\n', i);
            // The line break is not part of the comment; it becomes a Space token, which keeps
            // what follows out of the comment when the tokens are joined.
            push(Tok::LineComment, k == std::string_view::npos ? s.size() : k);
        } else if (c == '/' && next == '*') {
            std::size_t k = s.find("*/", i + 2);
            if (k == std::string_view::npos) malformed("unterminated comment", s);
            push(Tok::BlockComment, k + 2);
        } else if (c == '\'' || ((c == 'N' || c == 'n') && next == '\'')) {
            // The N stays in the token's text; code that strips the quotes has to allow for it.
            std::size_t k = quoted_end(s, c == '\'' ? i : i + 1, '\'');
            if (k == npos) malformed("unterminated text literal", s);
            push(Tok::String, k);
        } else if (c == '[') {
            std::size_t k = quoted_end(s, i, ']');
            if (k == npos) malformed("unterminated [name]", s);
            push(Tok::Bracketed, k);
        } else if (c == '"') {
            std::size_t k = quoted_end(s, i, '"');
            if (k == npos) malformed("unterminated \"name\"", s);
            push(Tok::Quoted, k);
        } else if (digit(c) || (c == '.' && digit(next))) {
            push(Tok::Number, number_end(s, i));
        } else if (word_start(c)) {
            std::size_t k = i;
            while (k < s.size() && word_char(s[k])) ++k;
            push(Tok::Word, k);
        } else if (c == '?') {
            // Takes in the digits of a numbered marker, so ?12 is one token.
            std::size_t k = i + 1;
            while (k < s.size() && digit(s[k])) ++k;
            push(Tok::Marker, k);
        } else if (c == '@' && (next == '@' || word_char(next))) {
            // Covers @name and @@name. An @ followed by neither a word character nor another @
            // falls through to punctuation.
            std::size_t k = i + 1;
            while (k < s.size() && (word_char(s[k]) || s[k] == '@')) ++k;
            push(Tok::Named, k);
        } else {
            static constexpr std::string_view kTwo[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||", "==", "<<", ">>"};
            // A character nothing else claims becomes punctuation of one byte. Near the end of the
            // text substr gives a single character, which matches no pair.
            std::size_t len = 1;
            for (auto op : kTwo)
                if (s.substr(i, 2) == op) len = 2;
            push(Tok::Punct, i + len);
        }
    }
    return out;
}

std::string join(const Tokens& t, std::size_t from, std::size_t to) {
    std::string out;
    // Stops at the list's size, so a limit beyond it takes the rest.
    for (std::size_t i = from; i < to && i < t.size(); ++i) out += t[i].text;
    return out;
}

bool is_trivia(const Token& tok) {
    return tok.kind == Tok::Space || tok.kind == Tok::LineComment || tok.kind == Tok::BlockComment;
}

// Folds ASCII letters only and does not depend on the locale; other bytes, such as accented
// letters in UTF-8, must be identical.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto up = [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; };
               return up(x) == up(y);
           });
}

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return out;
}

// Only unquoted words match, so a column written [select] is never mistaken for the keyword.
bool is_word(const Token& tok, std::string_view word) { return tok.kind == Tok::Word && iequals(tok.text, word); }
bool is_punct(const Token& tok, std::string_view p) { return tok.kind == Tok::Punct && tok.text == p; }
bool is_name(const Token& tok) {
    return tok.kind == Tok::Word || tok.kind == Tok::Bracketed || tok.kind == Tok::Quoted;
}

// Takes off the delimiters and undoubles the closing one: [a]]b] gives a]b. Other tokens come back
// as written.
std::string name_of(const Token& tok) {
    if (tok.kind != Tok::Bracketed && tok.kind != Tok::Quoted) return tok.text;
    const char close = tok.kind == Tok::Bracketed ? ']' : '"';
    std::string out;
    for (std::size_t k = 1; k + 1 < tok.text.size(); ++k) {
        out += tok.text[k];
        if (tok.text[k] == close) ++k;   // doubled closer
    }
    return out;
}

// npos means from the start. The result is the list's size when nothing is left, and asking again
// from there gives the size again, so steps can be chained and checked once at the end.
std::size_t sig_after(const Tokens& t, std::size_t i) {
    std::size_t k = i == npos ? 0 : i + 1;
    while (k < t.size() && is_trivia(t[k])) ++k;
    return std::min(k, t.size());
}

// Looks strictly before i, so the list's size gives the last significant token. npos means there
// is none.
std::size_t sig_before(const Tokens& t, std::size_t i) {
    std::size_t k = std::min(i, t.size());
    while (k > 0) {
        --k;
        if (!is_trivia(t[k])) return k;
    }
    return npos;
}

// Expects a name at b and follows dot and name pairs: for the tokens dbo . t it returns 2 as last
// and 3 as end. A dot with no name behind it is left out.
QualifiedName qualified_name(const Tokens& t, std::size_t b) {
    QualifiedName q{b, b + 1};
    for (;;) {
        std::size_t dot = sig_after(t, q.last);
        if (dot >= t.size() || !is_punct(t[dot], ".")) return q;
        std::size_t next = sig_after(t, dot);
        if (next >= t.size() || !is_name(t[next])) return q;
        q = {next, next + 1};
    }
}

// Links each parenthesis to its partner in both directions and leaves npos elsewhere. Unbalanced
// input is refused here, which is why other code can jump through the table without a check.
std::vector<std::size_t> partners(const Tokens& t) {
    std::vector<std::size_t> pairs(t.size(), npos);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (is_punct(t[i], "(")) {
            open.push_back(i);
        } else if (is_punct(t[i], ")")) {
            if (open.empty()) malformed("unbalanced parentheses", join(t));
            pairs[i] = open.back();
            pairs[open.back()] = i;
            open.pop_back();
        }
    }
    if (!open.empty()) malformed("unbalanced parentheses", join(t));
    return pairs;
}

std::vector<std::size_t> enclosing(const Tokens& t) {
    std::vector<std::size_t> outer(t.size(), npos);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Popped before the entry is written, and an opening one is pushed after it, so both
        // parentheses of a group belong to the level outside: for a(b) the entries are npos, npos,
        // 1, npos.
        if (is_punct(t[i], ")") && !open.empty()) open.pop_back();
        outer[i] = open.empty() ? npos : open.back();
        if (is_punct(t[i], "(")) open.push_back(i);
    }
    return outer;
}

// A span of nothing but blanks and comments comes back empty, with begin equal to end.
Span trimmed(const Tokens& t, Span s) {
    while (s.begin < s.end && is_trivia(t[s.begin])) ++s.begin;
    while (s.end > s.begin && is_trivia(t[s.end - 1])) --s.end;
    return s;
}

// Commas inside parentheses do not split: a, f(b, c) gives two items. The end of an item is the
// comma's own position, and blanks are left in. An empty span still gives one, empty, item.
std::vector<Span> split_commas(const Tokens& t, const std::vector<std::size_t>& pairs, Span s) {
    std::vector<Span> items;
    std::size_t start = s.begin;
    for (std::size_t i = s.begin; i < s.end; ++i) {
        if (is_punct(t[i], "(")) {
            i = pairs[i];
        } else if (is_punct(t[i], ",")) {
            items.push_back({start, i});
            start = i + 1;
        }
    }
    items.push_back({start, s.end});
    return items;
}

// before_ has one place more than there are tokens, so text can also go in after the last one.
Editor::Editor(const Tokens& t) : t_(t), before_(t.size() + 1), removed_(t.size()), replaced_(t.size()) {}

void Editor::insert_before(std::size_t i, std::string_view text) {
    // Several insertions at one position come out in the order they were made.
    for (auto& tok : tokenize(text)) before_[i].push_back(std::move(tok));
}

// A second replacement of the same token overrides the first.
void Editor::replace(std::size_t i, std::string text) { replaced_[i] = std::move(text); }

void Editor::remove(Span s) {
    for (std::size_t i = s.begin; i < s.end; ++i) removed_[i] = true;
}

Tokens Editor::result() const {
    Tokens out;
    out.reserve(t_.size());
    for (std::size_t i = 0; i <= t_.size(); ++i) {
        out.insert(out.end(), before_[i].begin(), before_[i].end());
        // Insertions are written before this test, so they survive the removal of their token; a
        // replacement of a removed token is dropped.
        if (i == t_.size() || removed_[i]) continue;
        if (replaced_[i]) {
            // Re-read, so a replacement such as "'month'" is a literal to later passes.
            Tokens re = tokenize(*replaced_[i]);
            out.insert(out.end(), re.begin(), re.end());
        } else {
            out.push_back(t_[i]);
        }
    }
    return out;
}

bool is_any_word(const Token& tok, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](auto w) { return is_word(tok, w); });
}

// A semicolon counts only as the last significant token; blanks and comments may follow it. The
// result can be used as an exclusive limit either way.
std::size_t statement_end(const Tokens& t) {
    std::size_t last = sig_before(t, t.size());
    return last != npos && is_punct(t[last], ";") ? last : t.size();
}

// Returns to when none of the words is found, so callers compare with their own limit. from should
// lie at the depth to be searched, as groups opening after it are skipped whole.
std::size_t find_top_level(const Tokens& t, const std::vector<std::size_t>& p, std::size_t from,
                           std::size_t to, std::initializer_list<std::string_view> words) {
    for (std::size_t k = from; k < to; ++k) {
        if (is_punct(t[k], "(")) k = p[k];
        else if (is_any_word(t[k], words)) return k;
    }
    return to;
}


std::optional<Top> top_clause(const Tokens& t, const std::vector<std::size_t>& p, std::size_t sel) {
    if (!is_word(t[sel], "SELECT")) return std::nullopt;
    std::size_t k = sig_after(t, sel);
    if (k < t.size() && is_any_word(t[k], {"DISTINCT", "ALL"})) k = sig_after(t, k);
    if (k >= t.size() || !is_word(t[k], "TOP")) return std::nullopt;
    // The count starts out empty and stays so when what follows TOP is no number, marker, named
    // parameter or parenthesis; callers must test for that.
    Top top{sel, k, k, {0, 0}};
    std::size_t c = sig_after(t, k);
    if (c >= t.size()) return top;
    if (is_punct(t[c], "(")) {
        top.count = trimmed(t, {c + 1, p[c]});
        // With parentheses the clause ends on the closing one, while the count covers just what is
        // inside.
        top.last = p[c];
    } else if (t[c].kind == Tok::Number || t[c].kind == Tok::Marker || t[c].kind == Tok::Named) {
        top.count = {c, c + 1};
        top.last = c;
    }
    return top;
}

// Returns the full name for any accepted spelling, ignoring case, or an empty view. The short
// forms are easy to mix up: m is month but mi and n are minute, y is dayofyear and not year, w is
// weekday and not week.
std::string_view date_part(std::string_view word) {
    static constexpr std::pair<std::string_view, std::string_view> kParts[] = {
        {"year", "year"},       {"yy", "year"},         {"yyyy", "year"},     {"quarter", "quarter"},
        {"qq", "quarter"},      {"q", "quarter"},       {"month", "month"},   {"mm", "month"},
        {"m", "month"},         {"dayofyear", "dayofyear"}, {"dy", "dayofyear"}, {"y", "dayofyear"},
        {"day", "day"},         {"dd", "day"},          {"d", "day"},         {"week", "week"},
        {"wk", "week"},         {"ww", "week"},         {"weekday", "weekday"}, {"dw", "weekday"},
        {"w", "weekday"},       {"hour", "hour"},       {"hh", "hour"},       {"minute", "minute"},
        {"mi", "minute"},       {"n", "minute"},        {"second", "second"}, {"ss", "second"},
        {"s", "second"},        {"millisecond", "millisecond"}, {"ms", "millisecond"}};
    for (auto [name, full] : kParts)
        if (iequals(word, name)) return full;
    return {};
}

}  // namespace db::sql
