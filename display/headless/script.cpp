/*
 * Turns the text of a script into the list of steps a headless run plays back, or into one message
 * naming the line that does not read. parse_script cuts the text into lines and hands each to
 * tokenize; a line that leaves words goes on to read_step, which looks its verb up in kVerbs,
 * checks the count of words and fills a Step according to its kind. Errors travel as strings: an
 * empty one means the line reads, and the first that is not empty ends the parse. step_name
 * searches the same table the other way, from kind to verb.
 */
#include "display/headless/script.h"

#include <algorithm>
#include <charconv>

#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace headless {
namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits a line into words and quoted texts ("\"" and "\\" escape inside quotes). A "#" where a
// word begins starts a comment, unless it names a control by number ("#3").
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        // The out.empty() test tells the two uses of "#" apart: "#3" at the start of a line is a
        // comment, while in "press #3" it is the second word and names a control. Inside a word,
        // as in "?A#b", a "#" is an ordinary character, because this test runs only where a word
        // begins.
        if (line[i] == '#' && !(i + 1 < line.size() && is_digit(line[i + 1]) && !out.empty())) break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            bool closed = false;
            // Kept to what a control can take (bytes: a UTF-8 character takes at most four), so a
            // huge typed text costs no more than the script itself.
            constexpr std::size_t kKept = 4 * rt::kMaxTypedChars;
            for (++i; i < line.size(); ++i) {
                char c = line[i];
                // Other backslashes stay as they are, so "a\b" keeps its three characters. A text
                // that ends in a backslash must double it; otherwise the closing quote counts as
                // part of the text and the line fails as unclosed.
                if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    c = line[++i];
                } else if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Past the limit characters are dropped but the scan goes on, so the closing quote
                // is still found and the words after it are still read.
                if (t.text.size() < kKept) t.text += c;
            }
            if (!closed) {
                error = "a quoted text has no closing quote";
                return false;
            }
        } else {
            while (i < line.size() && !is_blank(line[i])) t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// The whole word has to be the number: "12" gives 12, while "0", "-1", "+3", "3x", an empty word
// or a value too large for int give nullopt. A quoted "3" is refused as well, since quotes mark a
// text.
std::optional<int> positive(const Token& t) {
    int n = 0;
    const char* end = t.text.data() + t.text.size();
    auto [at, ec] = std::from_chars(t.text.data(), end, n);
    if (t.quoted || ec != std::errc() || at != end || n < 1) return std::nullopt;
    return n;
}

// The control as Window::find reads it: quoted texts keep their quotes.
std::string control_name(const Token& t) { return t.quoted ? "\"" + t.text + "\"" : t.text; }

struct Verb {
    const char* name;
    Step::Kind kind;
    int args;          // words after the verb
    int optional = 0;  // words it may take besides
};

constexpr Verb kVerbs[] = {
    {"type", Step::Type, 2},    {"press", Step::Press, 1}, {"select", Step::Select, 2},
    {"choose", Step::Choose, 2}, {"tab", Step::Tab, 2},    {"key", Step::Key, 1},
    {"answer", Step::Answer, 1}, {"snapshot", Step::Snapshot, 0}, {"close", Step::Close, 0},
    {"click", Step::Click, 3},  {"file", Step::File, 1},   {"header", Step::Header, 2},
    {"printer", Step::Printer, 1, 1}, {"drop", Step::Drop, 3},
};

// One step from its words; empty error when it reads.
Step read_step(const std::vector<Token>& words, std::string& error) {
    // Needs at least one word. When error comes back set, the step is only partly filled and the
    // caller must drop it.
    Step s;
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (!words[0].quoted && rt::compare_nocase(words[0].text, v.name) == 0) verb = &v;
    if (!verb) {
        error = "unknown step \"" + words[0].text + "\"";
        return s;
    }
    s.kind = verb->kind;
    int given = static_cast<int>(words.size()) - 1;
    // The switch below indexes words[1] to words[3] without looking at the size, so a wrong count
    // has to leave here. For printer, with one argument and one optional, 1 or 2 words pass and 0
    // or 3 fail.
    if (given < verb->args || given > verb->args + verb->optional) {
        // Indexed by Step::Kind, so these texts must keep the order of the enum. kVerbs is
        // searched by name or by kind and does not depend on its order.
        static const char* const kUsage[] = {
            "type CONTROL \"text\"", "press CONTROL", "select CONTROL ROW", "choose CONTROL ROW",
            "tab CONTROL TAB",       "key NAME",      "answer \"Button\" or answer N", "snapshot",
            "close", "click CONTROL ROW COLUMN", "file \"path\"", "header CONTROL COLUMN", "printer \"name\" [\"why it fails\"]",
            "drop CONTROL \"drag id\" \"text\""};
        error = std::string(verb->name) + " takes " + std::to_string(verb->args) +
                (verb->args == 1 ? " argument" : " arguments") + ": " + kUsage[verb->kind];
        return s;
    }
    switch (s.kind) {
        case Step::Type:
            s.control = control_name(words[1]);
            s.text = words[2].text;
            break;
        case Step::Press:
            s.control = control_name(words[1]);
            break;
        case Step::Select:
        case Step::Choose:
        case Step::Tab: {
            s.control = control_name(words[1]);
            auto n = positive(words[2]);
            if (!n) error = std::string(verb->name) + " needs a number from 1, not \"" + words[2].text + "\"";
            else s.number = *n;
            break;
        }
        case Step::Click: {
            s.control = control_name(words[1]);
            auto row = positive(words[2]);
            auto column = positive(words[3]);
            if (!row || !column) error = "click needs a row and a column, each a number from 1";
            else s.number = *row, s.column = *column;
            break;
        }
        case Step::Header: {
            // A column, or Ctrl+ or Shift+ before it for the click with that key held.
            s.control = control_name(words[1]);
            // The fields swap roles compared with click: number takes the column and column takes
            // the key mask. "Ctrl+2" gives number 2 and column rt::CtrlMask; a plain "2" leaves
            // column at 0.
            std::string_view column = words[2].text;
            for (const auto& [prefix, mask] : {std::pair{std::string_view("ctrl+"), rt::CtrlMask},
                                               std::pair{std::string_view("shift+"), rt::ShiftMask}})
                if (column.size() > prefix.size() && rt::compare_nocase(column.substr(0, prefix.size()), prefix) == 0) {
                    s.column = mask;
                    column.remove_prefix(prefix.size());
                }
            // The quoted flag goes along so that a quoted column is refused here as it is for the
            // other verbs.
            auto n = positive(Token{std::string(column), words[2].quoted});
            if (!n) error = "header needs a column from 1, with Ctrl+ or Shift+ before it for those keys";
            else s.number = *n;
            break;
        }
        case Step::Key: {
            auto code = rt::key_from_name(words[1].text);
            if (!code) error = "unknown key \"" + words[1].text + "\"";
            else s.number = *code;
            break;
        }
        case Step::Answer:
            // A button given by its text leaves number at 0, which positive never returns, so the
            // two forms stay distinguishable.
            if (words[1].quoted) s.text = words[1].text;
            else if (auto n = positive(words[1])) s.number = *n;
            else error = "answer takes a button's text in quotes or its number from 1";
            break;
        case Step::File:
            if (words[1].quoted) s.text = words[1].text;
            else error = "file takes the chosen file's path in quotes (\"\" cancels the dialog)";
            break;
        case Step::Printer:
            // The given == 1 test comes first because words[2] exists only when the reason was
            // written.
            if (words[1].quoted && (given == 1 || words[2].quoted)) {
                s.text = words[1].text;
                if (given == 2) s.why = words[2].text;
            } else {
                error = "printer takes the chosen printer's name in quotes (\"\" cancels the dialog), then, in quotes, "
                        "why printing on it fails when it does";
            }
            break;
        case Step::Drop:
            s.control = control_name(words[1]);
            if (words[2].quoted && words[3].quoted) {
                s.why = words[2].text;
                s.text = words[3].text;
            } else {
                error = "drop takes the control, then the drag id and the dropped text, each in quotes";
            }
            break;
        case Step::Snapshot:
        case Step::Close:
            break;
    }
    return s;
}

}  // namespace

const char* step_name(Step::Kind kind) {
    for (const Verb& v : kVerbs)
        if (v.kind == kind) return v.name;
    return "";
}

std::optional<std::vector<Step>> parse_script(std::string_view text, std::string& error) {
    std::vector<Step> steps;
    int number = 0;
    // The bound is <= so that an empty text still makes one pass. For "a\nb", size 3, start goes
    // 0, 2, 4: the last line ends at size, and end + 1 passes the bound and stops the loop.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::vector<Token> words;
        std::string why;
        // Blank and comment lines leave both words and why empty, so they add no step, yet number
        // still counts them and messages match the lines of the script.
        if (tokenize(line, words, why) && !words.empty()) {
            Step s = read_step(words, why);
            s.line = number + 1;
            // A line with words has a character that is not blank, so neither search can fail. The
            // carriage return of a CRLF script is cut from the end.
            std::size_t first = line.find_first_not_of(" \t");
            std::string_view source = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
            constexpr std::size_t kShown = 200;   // for messages
            s.source = rt::char_count(source) > kShown ? std::string(rt::first_chars(source, kShown)) + "…"
                                                       : std::string(source);
            if (why.empty()) steps.push_back(std::move(s));
        }
        if (!why.empty()) {
            error = "line " + std::to_string(number + 1) + ": " + why;
            return std::nullopt;
        }
    }
    return steps;
}

}  // namespace headless
