/*
 * Parses a list box format string into columns and groups in one pass from left to right. The main
 * loop goes by the next character: a digit starts a column, '[' opens a group and ']' closes it
 * and reads the group's own settings. Each finished column is then given its queue field numbers,
 * which run on from the column before it. The first error stops the parse, and its message carries
 * the text and the position. No partial result reaches the caller.
 */
#include "outside/runtime/list_format.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "outside/runtime/text.h"

namespace rt {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Also serves as a test: nullopt means the letter is not an alignment, which callers use to tell
// it from a modifier.
std::optional<Align> align_of(char c) {
    switch (upper_ascii(c)) {
        case 'L': return Align::Left;
        case 'R': return Align::Right;
        case 'C': return Align::Center;
        case 'D': return Align::Decimal;
        default: return std::nullopt;
    }
}

// Good for one run over one text. The parsing steps share pos_ and leave it just after what they
// consumed. A step that fails has already written the message, so its caller only passes the
// failure up. The text is viewed, not copied, and must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, std::string& error) : text_(text), error_(error) {}

    bool run(ListFormat& out) {
        // Carried across all columns, inside groups and out, because the fields are numbered over
        // the whole format.
        int next_field = 1;
        std::optional<std::size_t> group_start;   // index of the group's first column
        std::size_t group_open = 0;               // where its '[' is
        while (!at_end()) {
            char c = peek();
            if (c == '[') {
                if (group_start) return fail("a group inside a group");
                group_start = out.columns.size();
                group_open = pos_++;
            } else if (c == ']') {
                if (!group_start) return fail("']' without its '['");
                // No column was added since the '[', so "[]" is refused here and a group's range
                // is never empty.
                if (*group_start == out.columns.size()) return fail("a group without columns");
                ++pos_;
                ListGroup g;
                // group_start is a zero-based index while the stored range counts from 1 and
                // includes both ends. Two columns at the start of the format give 1 and 2.
                g.first_column = static_cast<int>(*group_start) + 1;
                g.last_column = static_cast<int>(out.columns.size());
                if (!parse_group_tail(g)) return false;
                int number = static_cast<int>(out.groups.size()) + 1;
                int sum = 0;
                for (int i = g.first_column; i <= g.last_column; ++i) {
                    out.columns[i - 1].group = number;
                    sum += out.columns[i - 1].width;
                }
                // Without a width of its own a group is as wide as its columns: "[10L20R]" gives
                // 30, while "[10L20R](40)" keeps 40.
                if (!g.width_given) g.width = sum;
                out.groups.push_back(std::move(g));
                group_start.reset();
            } else if (is_digit(c)) {
                ListColumn col;
                if (!parse_column(col, out.columns.size() + 1)) return false;
                assign_fields(col, next_field);
                // A maximum is needed because an explicit number can step back. In "10L#5#20L#2#"
                // the first column reaches field 5 and the second only field 2, and the count
                // stays 5.
                out.field_count = std::max(out.field_count, next_field - 1);
                out.columns.push_back(std::move(col));
            } else {
                return fail("expected a column width, '[' or ']'");
            }
        }
        if (group_start) {
            // Points the message at the unclosed '[' rather than at the end of the text.
            pos_ = group_open;
            return fail("a '[' that is never closed");
        }
        return true;
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    // Callers check at_end first; there is no character to give at the end.
    char peek() const { return text_[pos_]; }

    // The position counts characters: headers carry accented letters.
    bool fail(std::string_view what) {
        // The answer is always false, so a caller can report and leave in one statement. pos_ is a
        // byte offset, so the characters before it are counted and 1 is added to number positions
        // from 1.
        error_ = "list format \"" + std::string(text_) + "\": " + std::string(what) + " at position " +
                 std::to_string(char_count(text_.substr(0, pos_)) + 1);
        return false;
    }

    // A run of digits, with a leading '-' when `negative_ok`.
    std::optional<int> number(bool negative_ok) {
        std::size_t start = pos_;
        if (negative_ok && !at_end() && peek() == '-') ++pos_;
        while (!at_end() && is_digit(peek())) ++pos_;
        int value = 0;
        // An empty run or a lone '-' fails here as well, as there is no digit to convert.
        auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
        if (ec != std::errc() || end != text_.data() + pos_) {
            // Back to the start of the number, so that the message points there.
            pos_ = start;
            fail(ec == std::errc::result_out_of_range ? "a number too large" : "expected a number");
            return std::nullopt;
        }
        return value;
    }

    // "(n)" when the next character opens it; nullopt without touching `error_` when it does not.
    std::optional<int> parenthesised(bool& failed, bool negative_ok) {
        // Three outcomes share the return value: a number, nullopt with `failed` false when no '('
        // comes next, and nullopt with `failed` true when one was opened but not completed.
        failed = false;
        if (at_end() || peek() != '(') return std::nullopt;
        ++pos_;
        auto n = number(negative_ok);
        if (!n) { failed = true; return std::nullopt; }
        if (at_end() || peek() != ')') { fail("expected ')'"); failed = true; return std::nullopt; }
        ++pos_;
        return n;
    }

    // A modifier letter that must carry "(n)".
    bool argument(int& out) {
        // The letter is kept before moving on, for the message when its number is missing. A
        // negative argument is refused.
        char modifier = peek();
        ++pos_;
        bool failed = false;
        auto n = parenthesised(failed, false);
        if (failed) return false;
        if (!n) return fail(std::string(1, modifier) + " needs a number in parentheses");
        out = *n;
        return true;
    }

    // Text up to the closing `delim`, the opening one already read.
    std::optional<std::string> delimited(char delim, std::string_view what) {
        std::size_t start = pos_;
        // The first delimiter ends the text and there is no way to escape one inside it. Nothing
        // between the two gives an empty string, which is left to the caller to judge.
        std::size_t end = text_.find(delim, pos_);
        if (end == std::string_view::npos) {
            // The opening delimiter is one byte back, and the message points at it.
            pos_ = start - 1;
            fail(std::string(what) + " without its closing '" + delim + "'");
            return std::nullopt;
        }
        pos_ = end + 1;
        return std::string(text_.substr(start, end - start));
    }

    // An alignment letter with its optional (indent), when one comes next.
    bool alignment(Align& align, int& indent, bool& present) {
        // Finding no alignment is not a failure: the answer is true with `present` false, and
        // `align` and `indent` keep their values.
        present = false;
        if (at_end()) return true;
        auto a = align_of(peek());
        if (!a) return true;
        ++pos_;
        bool failed = false;
        // An indent may be negative, as in "L(-2)"; without parentheses it is 0.
        auto n = parenthesised(failed, true);
        if (failed) return false;
        align = *a;
        indent = n.value_or(0);
        present = true;
        return true;
    }

    // ~header~ and the alignment that may follow it.
    bool header(std::string& text, bool& has_header, Align& align, int& indent, bool& align_given) {
        if (has_header) return fail("a second header");
        ++pos_;
        auto h = delimited('~', "a header");
        if (!h) return false;
        text = std::move(*h);
        has_header = true;
        // A letter straight after the closing '~' belongs to the header. In "20L~Name~C" the cells
        // stay left-aligned and the header is centred.
        return alignment(align, indent, align_given);
    }

    // The width and then the alignment are required in that order; the modifiers after them may
    // come in any order. `index` counts from 1 and is used only in the message.
    bool parse_column(ListColumn& col, std::size_t index) {
        auto width = number(false);
        if (!width) return false;
        col.width = *width;
        bool present = false;
        if (!alignment(col.align, col.indent, present)) return false;
        if (!present) return fail("column " + std::to_string(index) + " has no alignment after its width");

        bool has_header = false, header_align_given = false, has_picture = false;
        while (!at_end()) {
            char c = peek();
            // A bare digit starts the next column, which is why a number belonging to a modifier
            // has to stand in parentheses or between '#' signs.
            if (is_digit(c) || c == '[' || c == ']') break;
            switch (upper_ascii(c)) {
                case '|': col.right_border = true; ++pos_; break;
                case '_': col.underline = true; ++pos_; break;
                case 'M': col.resizable = true; ++pos_; break;
                case 'F': col.fixed = true; ++pos_; break;
                case '*': col.colours = true; ++pos_; break;
                case 'Y': col.cell_styles = true; ++pos_; break;
                case 'P': col.cell_tips = true; ++pos_; break;
                case 'I':
                case 'J': {
                    auto icon = upper_ascii(c) == 'I' ? ListColumn::Icon::Normal : ListColumn::Icon::Transparent;
                    // Repeating the same letter does no harm; only a mix of the two is refused.
                    if (col.icon != ListColumn::Icon::None && col.icon != icon)
                        return fail("both I and J on one column");
                    col.icon = icon;
                    ++pos_;
                    break;
                }
                case 'S':
                    if (!argument(col.scroll_width)) return false;
                    break;
                case 'Z': {
                    int style = 0;
                    if (!argument(style)) return false;
                    col.style = style;
                    break;
                }
                case 'T': {
                    col.tree = true;
                    ++pos_;
                    // The flags are optional and kept as raw text. The opening '(' is consumed
                    // first because delimited expects to start after it.
                    if (!at_end() && peek() == '(') {
                        ++pos_;
                        auto flags = delimited(')', "a tree's flags");
                        if (!flags) return false;
                        col.tree_flags = std::move(*flags);
                    }
                    break;
                }
                case 'Q': {
                    ++pos_;
                    if (at_end() || peek() != '\'') return fail("Q needs its tip in quotes");
                    ++pos_;
                    auto tip = delimited('\'', "a tip");
                    if (!tip) return false;
                    col.tip = std::move(*tip);
                    break;
                }
                case '~':
                    if (!header(col.header, has_header, col.header_align, col.header_indent, header_align_given))
                        return false;
                    break;
                case '@': {
                    if (has_picture) return fail("a second picture");
                    ++pos_;
                    auto pic = delimited('@', "a picture");
                    if (!pic) return false;
                    if (pic->empty()) return fail("an empty picture");
                    // The leading '@' is put back, but the closing one is left off.
                    col.picture = "@" + *pic;
                    has_picture = true;
                    break;
                }
                case '#': {
                    // 0 stands for no number given yet, both here and in assign_fields, so an
                    // explicit 0 has to be refused below.
                    if (col.field != 0) return fail("a second field number");
                    std::size_t at = ++pos_;
                    auto n = number(false);
                    if (!n) return false;
                    if (*n < 1) {
                        // Number has moved past the digits, so the position goes back to point at
                        // them.
                        pos_ = at;
                        return fail("field numbers start at 1");
                    }
                    if (at_end() || peek() != '#') return fail("a field number without its closing '#'");
                    ++pos_;
                    col.field = *n;
                    break;
                }
                default:
                    // Only the message differs: "10LR" reports a second alignment instead of an
                    // unknown modifier.
                    if (align_of(c)) return fail("a second alignment");
                    return fail(std::string("unknown modifier '") + c + "'");
            }
        }
        // A header without an alignment of its own takes the cells' alignment and indent. This
        // waits until all modifiers are read, since the header itself is optional.
        if (!header_align_given) {
            col.header_align = col.align;
            col.header_indent = col.indent;
        }
        return true;
    }

    // The width in parentheses counts only directly after the ']'; a '(' after another modifier is
    // reported as unknown. The tail ends at the next column or bracket, which is left for the main
    // loop.
    bool parse_group_tail(ListGroup& g) {
        bool failed = false;
        auto width = parenthesised(failed, false);
        if (failed) return false;
        if (width) {
            g.width = *width;
            g.width_given = true;
        }
        bool has_header = false, align_given = false;
        while (!at_end()) {
            char c = peek();
            if (is_digit(c) || c == '[' || c == ']') break;
            switch (upper_ascii(c)) {
                case '|': g.right_border = true; ++pos_; break;
                case '_': g.underline = true; ++pos_; break;
                case 'M': g.resizable = true; ++pos_; break;
                case '~':
                    if (!header(g.header, has_header, g.header_align, g.header_indent, align_given)) return false;
                    break;
                default:
                    return fail(std::string("unknown group modifier '") + c + "'");
            }
        }
        return true;
    }

    // The queue fields a column takes: its own, then those its modifiers need, in the runtime's
    // order. The next column goes on after the last of them, even after an explicit #n#.
    static void assign_fields(ListColumn& col, int& next) {
        // For a first column "20L*I", the column takes field 1, its colours 2 to 5 and its icon 6,
        // so the next column starts at 7.
        if (col.field == 0) col.field = next;
        next = col.field + 1;
        // A modifier that is absent leaves its slot untouched and uses up no number. The order of
        // the calls below fixes which field each modifier reads, so changing it would shift the
        // data of existing lists.
        auto take = [&next](int& slot, bool wanted, int count) {
            if (!wanted) return;
            slot = next;
            next += count;
        };
        // Colours are the only modifier here that takes more than one field; the slot holds the
        // first of the four.
        take(col.colour_field, col.colours, 4);
        take(col.icon_field, col.icon != ListColumn::Icon::None, 1);
        take(col.tree_field, col.tree, 1);
        take(col.style_field, col.cell_styles, 1);
        take(col.tip_field, col.cell_tips, 1);
    }

    // Byte offsets into this view are what pos_ holds; they become character positions only in
    // fail.
    std::string_view text_;
    std::string& error_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<ListFormat> parse_list_format(std::string_view format, std::string& error) {
    // Cleared first, so a message left from an earlier call does not outlive a parse that
    // succeeds. An empty format is valid and gives no columns.
    error.clear();
    ListFormat out;
    if (!Parser(format, error).run(out)) return std::nullopt;
    return out;
}

}  // namespace rt
