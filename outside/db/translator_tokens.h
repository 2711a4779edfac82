#pragma once
// Tokens of SQL Server's dialect and the small tools the translator edits them with.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::sql {

enum class Tok {
    Space,          // blanks and line breaks
    LineComment,    // -- up to the end of the line
    BlockComment,   // /* … */
    Word,           // identifier or keyword
    Bracketed,      // [name]
    Quoted,         // "name"
    String,         // 'text' or N'text', '' inside
    Number,         // 12, 1.5, .5, 1e3, 0x1F
    Marker,         // ? or ?NNN
    Named,          // @name, @@name
    Punct,          // operators and punctuation, <= >= <> != || included
};

struct Token {
    Tok kind;
    std::string text;   // exactly as written
};
using Tokens = std::vector<Token>;

constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Throws db::Error on an unterminated literal, [name] or comment.
Tokens tokenize(std::string_view sql);
std::string join(const Tokens& t, std::size_t from, std::size_t to);
inline std::string join(const Tokens& t) { return join(t, 0, t.size()); }

bool is_trivia(const Token& tok);                       // blanks and comments
bool is_word(const Token& tok, std::string_view word);  // keyword test, case ignored
bool is_punct(const Token& tok, std::string_view p);
bool is_name(const Token& tok);                         // Word, [name] or "name"
std::string name_of(const Token& tok);                  // a name without its quoting
bool iequals(std::string_view a, std::string_view b);
std::string upper_ascii(std::string_view s);
// Words that never name a column or an alias.
bool is_reserved(const Token& tok);
// Throws db::Error "sql: why in \"<the statement>\"".
[[noreturn]] void refuse(std::string_view why, std::string_view sql);

// First significant token after i (npos: from the start), t.size() when none.
std::size_t sig_after(const Tokens& t, std::size_t i);
// Last significant token before i, npos when none.
std::size_t sig_before(const Tokens& t, std::size_t i);
// Partner of every parenthesis (npos for other tokens); throws db::Error when unbalanced.
std::vector<std::size_t> partners(const Tokens& t);
// Innermost "(" around every token, npos at the top level.
std::vector<std::size_t> enclosing(const Tokens& t);

// A name with its qualifiers (a.b.c) starting at b: the index of its last part and its end.
struct QualifiedName {
    std::size_t last, end;
};
QualifiedName qualified_name(const Tokens& t, std::size_t b);

// A range [begin, end) of tokens.
struct Span {
    std::size_t begin, end;
    bool empty() const { return begin >= end; }
};
// The span without leading and trailing blanks and comments.
Span trimmed(const Tokens& t, Span s);
// Items of s separated by commas outside parentheses.
std::vector<Span> split_commas(const Tokens& t, const std::vector<std::size_t>& pairs, Span s);

bool is_any_word(const Token& tok, std::initializer_list<std::string_view> words);
// The ";" that closes a statement, or its end.
std::size_t statement_end(const Tokens& t);
// First top-level token in [from, to) that is one of words, else to.
std::size_t find_top_level(const Tokens& t, const std::vector<std::size_t>& p, std::size_t from,
                           std::size_t to, std::initializer_list<std::string_view> words);

// SELECT [DISTINCT|ALL] TOP n | TOP (expr).
struct Top {
    std::size_t select, top, last;   // last: the final token of the count
    Span count;                      // empty when no count follows
};
std::optional<Top> top_clause(const Tokens& t, const std::vector<std::size_t>& p, std::size_t sel);

// Full name of one of the server's date parts ("dd" -> "day"), "" when not a part.
std::string_view date_part(std::string_view word);

// Collects insertions, replacements and removals by original position, then builds the result.
class Editor {
public:
    explicit Editor(const Tokens& t);
    void insert_before(std::size_t i, std::string_view text);   // several at one place keep their order
    void replace(std::size_t i, std::string text);
    void remove(Span s);
    Tokens result() const;

private:
    const Tokens& t_;
    std::vector<Tokens> before_;
    std::vector<bool> removed_;
    std::vector<std::optional<std::string>> replaced_;
};

}  // namespace db::sql
