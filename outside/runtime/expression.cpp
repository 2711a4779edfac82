/*
 * Turns the text of a formula into a tree once, then either computes its value or rewrites it as
 * an SQL condition. Parser builds the tree and two lists, the variable names and the bound
 * functions, and nodes refer to those lists by slot number. Evaluation looks up the slots in a
 * Bindings object and walks the tree with run(). SqlWriter walks the same tree, uses run() to work
 * out parts without columns, and gives up with nullopt as soon as a part has no faithful
 * translation. Bindings also supplies names from a finder or a fallback and acts as the resolver
 * for SQL.
 */
#include "outside/runtime/expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace rt {

// ---- the compiled form ------------------------------------------------------------------------

namespace {

// The order carries meaning. is_comparison() tests the range Eq to Ge, is_logical() the range Not
// to Xor, and SqlWriter::comparison() indexes its symbol table by the distance from Eq, so a new
// operator must not land inside those ranges by accident.
enum class Op {
    Literal, Var, Call, Builtin,
    Neg, Pos, Not, And, Or, Xor,
    Eq, Ne, Lt, Gt, Le, Ge,
    Concat, Add, Sub, Mul, Div, Mod, Pow,
};

enum class Fn {
    Clip, Len, Upper, Lower, Sub, Instring, Today, Clock, Int, Abs, Round, Sqrt, Chr, Val, Numeric,
    Inrange, Inlist, Choose, Date, Day, Month, Year, Format, Deformat,
};

struct Builtin {
    std::string_view name;
    Fn fn;
    int min_args, max_args;   // max -1: any number
};

// Names are in capitals because find_builtin() gets a name already folded by key_of(). The parser
// enforces these argument counts, which is what lets builtin() index its arguments without
// checking; raise a minimum or lower a maximum only together with the code there.
constexpr Builtin kBuiltins[] = {
    {"CLIP", Fn::Clip, 1, 1},         {"LEN", Fn::Len, 1, 1},           {"UPPER", Fn::Upper, 1, 1},
    {"LOWER", Fn::Lower, 1, 1},       {"SUB", Fn::Sub, 3, 3},           {"INSTRING", Fn::Instring, 2, 4},
    {"TODAY", Fn::Today, 0, 0},       {"CLOCK", Fn::Clock, 0, 0},       {"INT", Fn::Int, 1, 1},
    {"ABS", Fn::Abs, 1, 1},           {"ROUND", Fn::Round, 2, 2},       {"SQRT", Fn::Sqrt, 1, 1},
    {"CHR", Fn::Chr, 1, 1},           {"VAL", Fn::Val, 1, 1},           {"NUMERIC", Fn::Numeric, 1, 1},
    {"INRANGE", Fn::Inrange, 3, 3},   {"INLIST", Fn::Inlist, 2, -1},    {"CHOOSE", Fn::Choose, 1, -1},
    {"DATE", Fn::Date, 3, 3},         {"DAY", Fn::Day, 1, 1},           {"MONTH", Fn::Month, 1, 1},
    {"YEAR", Fn::Year, 1, 1},         {"FORMAT", Fn::Format, 2, 2},     {"DEFORMAT", Fn::Deformat, 2, 2},
};

// The pointer refers to the static table and so stays valid for the whole run; nullptr sends the
// parser on to a bound function.
const Builtin* find_builtin(std::string_view upper_name) {
    for (const Builtin& b : kBuiltins)
        if (b.name == upper_name) return &b;
    return nullptr;
}

bool is_comparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }
// Tells CHOOSE whether its first argument is a condition or an index. Only operators count:
// INRANGE(...) gives 1 or 0 but is treated as an index.
bool is_logical(Op op) { return is_comparison(op) || (op >= Op::Not && op <= Op::Xor); }

// Names are matched through this one fold, in the parser as in Bindings, so their case does not
// matter.
std::string key_of(std::string_view name) { return upper(name); }

}  // namespace

// A node owns its operands by value, so the whole tree is copied, moved and freed with its root.
// Which of the fields below counts depends on op.
struct Node {
    Op op = Op::Literal;
    Value literal;          // Literal
    int slot = -1;          // Var: index into names; Call: index into functions
    Fn fn = Fn::Clip;       // Builtin
    std::vector<Node> args;
};

// Filled in by the parser during compile() and only read afterwards. The slots in the tree are
// positions in the two lists, so the lists must keep their order.
struct Expression::Program {
    std::string text;
    std::optional<Node> root;              // none: the expression holds no condition
    std::vector<std::string> names;        // as first written
    std::vector<std::string> functions;    // bound functions called, as first written
};

// ---- values -----------------------------------------------------------------------------------

namespace {

// An empty text is blank too, and so is one made up of NUL bytes.
bool blank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\0') return false;
    return true;
}

// The number a text holds ("12", " -3.50 ", "1e3"); nullopt for blank or other text.
std::optional<Value> number_in(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    s = clip(s);
    if (s.empty()) return std::nullopt;
    // Whole numbers are tried first so that they stay exact 64-bit integers. std::from_chars takes
    // no leading plus sign, hence the cut, and the end pointer must reach the end of the text, so
    // "12abc" is refused.
    if (s.find('.') == std::string_view::npos) {
        std::string_view digits = s.front() == '+' ? s.substr(1) : s;
        long long i = 0;
        auto res = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        if (res.ec == std::errc() && res.ptr == digits.data() + digits.size() && !digits.empty()) return Value(i);
    }
    // Texts with a point arrive here, as do integers too long for 64 bits.
    if (auto d = Decimal::parse(s)) return Value(*d);
    std::string_view body = s.front() == '+' || s.front() == '-' ? s.substr(1) : s;
    // std::from_chars would also read "inf" and "nan" as doubles. Asking for a digit or a point
    // after the sign keeps such words ordinary text.
    if (body.empty() || !(body.front() == '.' || (body.front() >= '0' && body.front() <= '9'))) return std::nullopt;
    std::string_view r = s.front() == '+' ? s.substr(1) : s;
    double v = 0;
    auto res = std::from_chars(r.data(), r.data() + r.size(), v);
    if (res.ec != std::errc() || res.ptr != r.data() + r.size()) return std::nullopt;
    return Value(v);
}

// A value as an operand of arithmetic: text that is not a number counts as 0.
Value numeric(const Value& v) {
    if (v.is_number()) return v;
    return number_in(std::get<std::string>(v.raw())).value_or(Value(0));
}

// Conditions are plain integers 1 and 0, so they can be used in arithmetic: (A = 1) * 5 gives 5 or
// 0.
Value truth(bool b) { return Value(b ? 1 : 0); }

int sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// One real operand makes the comparison a floating-point one. Two integers are compared directly,
// and the remaining mixtures with a decimal are compared as decimals.
int compare_numbers(const Value& a, const Value& b) {
    if (a.is_real() || b.is_real()) return sign(a.real() - b.real());
    if (a.is_integer() && b.is_integer()) return a.integer() < b.integer() ? -1 : a.integer() > b.integer() ? 1 : 0;
    auto c = a.decimal() <=> b.decimal();
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The runtime's comparison of any two values.
int compare_values(const Value& a, const Value& b) {
    // Two texts are compared as texts even when both hold numbers; only a number on one side
    // brings in the numeric reading.
    if (a.is_text() && b.is_text()) return compare(std::get<std::string>(a.raw()), std::get<std::string>(b.raw()));
    if (a.is_number() && b.is_number()) return compare_numbers(a, b);
    // For a mixed pair the text is put first, and the result is turned round at the end if it came
    // second. Comparing 5 with '7' finds '7' greater, c = 1, and returns -1.
    const bool text_first = a.is_text();
    const Value& t = text_first ? a : b;
    const Value& n = text_first ? b : a;
    const std::string& s = std::get<std::string>(t.raw());
    int c;
    // Blank text counts as 0 against a number. Text that holds no number is compared with the
    // number's own text instead.
    if (blank(s)) c = compare_numbers(Value(0), n);
    else if (auto v = number_in(s)) c = compare_numbers(*v, n);
    else c = compare(s, n.text());
    return text_first ? c : -c;
}

// Reads a three-way result, negative, zero or positive, as the answer to one comparison operator.
bool holds(Op op, int c) {
    switch (op) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Gt: return c > 0;
        case Op::Le: return c <= 0;
        case Op::Ge: return c >= 0;
        default: return false;
    }
}

// Decimal quotients keep no more places than they need beyond the operands' own.
Decimal trimmed(Decimal d, int keep) {
    __int128 units = d.units();
    int scale = d.scale();
    // Only zeros are dropped, so the value does not change. With keep = 2, 2.5000 (units 25000,
    // scale 4) becomes 2.50 (units 250, scale 2), while a quotient ending in another digit keeps
    // its places.
    while (scale > keep && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return Decimal::from_units(units, scale);
}

// Works in three tiers: floating point when either operand is real, 64-bit integers when both are
// whole, and decimals for the rest. The integer tier falls through to the decimal one when it
// cannot give an exact result.
Value arithmetic(Op op, const Value& x, const Value& y) {
    const Value a = numeric(x), b = numeric(y);
    // A power with a fractional exponent cannot be built by repeated multiplication, so it goes to
    // std::pow even for decimal operands.
    if (a.is_real() || b.is_real() || (op == Op::Pow && !b.is_integer())) {
        const double p = a.real(), q = b.real();
        switch (op) {
            case Op::Add: return Value(p + q);
            case Op::Sub: return Value(p - q);
            case Op::Mul: return Value(p * q);
            // A real division by zero gives 0 rather than infinity, and the remainder below does
            // the same.
            case Op::Div: return Value(q == 0 ? 0.0 : p / q);
            case Op::Mod: return Value(q == 0 ? 0.0 : std::fmod(p, q));
            default: {
                const double r = std::pow(p, q);
                // Powers that overflow or have no real value, such as (-8) ^ 0.5, become 0.
                return Value(std::isfinite(r) ? r : 0.0);
            }
        }
    }
    if (a.is_integer() && b.is_integer()) {
        const long long p = a.integer(), q = b.integer();
        long long r = 0;
        switch (op) {
            case Op::Add:
                // The built-in returns true on overflow. The break then leaves the switch and the
                // operation is done again in decimals below, so a large sum does not wrap round.
                if (!__builtin_add_overflow(p, q, &r)) return Value(r);
                break;
            case Op::Sub:
                if (!__builtin_sub_overflow(p, q, &r)) return Value(r);
                break;
            case Op::Mul:
                if (!__builtin_mul_overflow(p, q, &r)) return Value(r);
                break;
            case Op::Mod:
                // The smallest 64-bit integer % -1 overflows in C++, although the remainder by -1
                // is 0 for any integer; that case is therefore answered without dividing.
                return Value(q == 0 || q == -1 ? 0LL : p % q);
            case Op::Pow: {
                // A negative exponent gives a fraction in general: 2 ^ -1 is 0.5.
                if (q < 0) return Value(std::pow(static_cast<double>(p), static_cast<double>(q)));
                long long acc = 1;
                // Multiplies step by step to stay exact, and starts over in floating point once
                // the product leaves 64 bits, as 10 ^ 19 does.
                for (long long i = 0; i < q; ++i)
                    if (__builtin_mul_overflow(acc, p, &acc))
                        return Value(std::pow(static_cast<double>(p), static_cast<double>(q)));
                return Value(acc);
            }
            default:
                break;
        }
    }
    // Reached by pairs with a decimal, by integer results that overflowed, and by every integer
    // division, since the integer switch has no case for Div.
    const Decimal p = a.decimal(), q = b.decimal();
    switch (op) {
        case Op::Add: return Value(p + q);
        case Op::Sub: return Value(p - q);
        case Op::Mul: return Value(p * q);
        case Op::Div: {
            // Integer operands have scale 0, so 6 / 2 is trimmed to 3 and returned as an integer
            // again, while 7 / 2 stays the decimal 3.5.
            Decimal r = trimmed(p / q, std::max(p.scale(), q.scale()));
            if (r.scale() == 0 && a.is_integer() && b.is_integer())
                if (auto w = r.whole()) return Value(*w);
            return Value(r);
        }
        case Op::Mod: {
            if (q.is_zero()) return Value(Decimal());
            // The remainder is what is left after the whole multiples: for 7.5 % 2 the quotient
            // 3.75 is cut to 3, and 7.5 - 3 * 2 leaves 1.5.
            Decimal whole = (p / q).truncated();
            return Value(p - whole * q);
        }
        default: {
            // The exponent is known to be an integer here, as others went to floating point above.
            // The upper bound also limits the number of multiplications in the loop below.
            if (b.integer() < 0 || b.integer() > Decimal::kMaxDigits)
                return Value(std::pow(p.to_double(), b.real()));
            Decimal acc(1);
            for (long long i = 0; i < b.integer(); ++i) acc = acc * p;
            return Value(acc);
        }
    }
}

Value negated(const Value& x) {
    const Value a = numeric(x);
    if (a.is_real()) return Value(-a.real());
    // The smallest 64-bit integer has no positive counterpart in 64 bits, so it is negated as a
    // decimal. absolute() makes the same exception.
    if (a.is_integer() && a.integer() != std::numeric_limits<long long>::min()) return Value(-a.integer());
    return Value(-a.decimal());
}

Value absolute(const Value& x) {
    const Value a = numeric(x);
    if (a.is_real()) return Value(std::fabs(a.real()));
    if (a.is_integer() && a.integer() != std::numeric_limits<long long>::min())
        return Value(a.integer() < 0 ? -a.integer() : a.integer());
    return Value(a.decimal().abs());
}

// INT(x): the whole part, kept whole when it lies beyond 64 bits.
Value whole_part(const Value& a) {
    if (auto w = a.whole()) return Value(static_cast<long long>(*w));
    // A real too large for 64 bits stays real with its fraction cut off; infinity and NaN become
    // 0.
    if (a.is_real()) return Value(std::isfinite(a.real()) ? std::trunc(a.real()) : 0.0);
    return Value(a.decimal().truncated());
}

// ROUND(x, order): order is a power of ten (.01 keeps cents, 100 rounds to hundreds).
Value rounded(const Value& x, const Value& order) {
    // The sign of the order does not matter, and an order of 0 returns the number unrounded, which
    // also avoids dividing by zero below.
    const Decimal o = numeric(order).decimal().abs();
    if (o.is_zero()) return numeric(x);
    // Counts how many orders fit, rounds that count to a whole number and scales it back:
    // ROUND(12.347, .01) gives 1234.7 steps, then 1235, then 12.35.
    const Decimal steps = (numeric(x).decimal() / o).rounded(0);
    return Value(steps * o);
}

// INSTRING counts in characters, not UTF-8 bytes, so both texts are decoded first. The loop has no
// increment of its own because next_char() moves pos forward.
std::u32string code_points(std::string_view s) {
    std::u32string out;
    for (std::size_t pos = 0; pos < s.size();) out.push_back(next_char(s, pos));
    return out;
}

// INSTRING(part, text, step, start) returns the number of the step at which the part was found,
// not always its position. Without a step, the part's length is used: for INSTRING('CD', 'ABCD')
// positions 1 and 3 are tried, and the match at 3 gives (3 - 1) / 2 + 1 = 2. With step 1 the
// result is the position itself, 3.
Value instring(const std::vector<Value>& a) {
    const std::u32string sub = code_points(a[0].text()), text = code_points(a[1].text());
    if (sub.empty()) return Value(0);
    long long step = a.size() > 2 ? a[2].integer() : static_cast<long long>(sub.size());
    long long start = a.size() > 3 ? a[3].integer() : 1;
    // A step below 1 would keep the search from moving forward, and a start below 1 would turn
    // into a huge unsigned offset.
    if (step < 1) step = 1;
    if (start < 1) start = 1;
    const long long n = static_cast<long long>(text.size()), m = static_cast<long long>(sub.size());
    // Positions count from 1. The bound stops the search where the part would no longer fit in the
    // text.
    for (long long pos = start; pos + m - 1 <= n; pos += step)
        if (text.compare(static_cast<std::size_t>(pos - 1), sub.size(), sub) == 0) return Value((pos - 1) / step + 1);
    return Value(0);
}

// SUB(text, start, length): a negative start counts from the end of the text.
Value substring(const Value& text, const Value& start, const Value& length) {
    const std::string s = text.text();
    long long from = start.integer(), len = length.integer();
    // -1 means the last character: for 'ABCDE', start -2 becomes -2 + 5 + 1 = 4, so SUB('ABCDE',
    // -2, 2) is 'DE'.
    if (from < 0) from += static_cast<long long>(char_count(s)) + 1;
    // A start before the text uses up length on the missing characters. SUB('ABC', 0, 2) shortens
    // the length to 1 and returns 'A'. Afterwards both numbers are positive or the result is
    // empty, as the unsigned casts below need.
    if (from < 1) {
        len += from - 1;
        from = 1;
    }
    if (len <= 0) return Value("");
    return Value(sub(s, static_cast<std::size_t>(from), static_cast<std::size_t>(len)));
}

// Takes arguments that are already evaluated and whose number the parser has checked against
// kBuiltins.
Value builtin(Fn fn, const std::vector<Value>& a) {
    switch (fn) {
        case Fn::Clip: return Value(clip(a[0].text()));
        case Fn::Len: return Value(static_cast<long long>(char_count(a[0].text())));
        case Fn::Upper: return Value(upper(a[0].text()));
        case Fn::Lower: return Value(lower(a[0].text()));
        case Fn::Sub: return substring(a[0], a[1], a[2]);
        case Fn::Instring: return instring(a);
        case Fn::Today: return Value(static_cast<long long>(today()));
        case Fn::Clock: return Value(static_cast<long long>(clock()));
        case Fn::Int: return whole_part(numeric(a[0]));
        case Fn::Abs: return absolute(a[0]);
        case Fn::Round: return rounded(a[0], a[1]);
        case Fn::Sqrt: {
            const double v = numeric(a[0]).real();
            // Zero, negative numbers and text without a number all give 0.
            return Value(v > 0 ? std::sqrt(v) : 0.0);
        }
        case Fn::Chr: {
            const long long cp = numeric(a[0]).integer();
            std::string out;
            // A number outside 1 to 0x10FFFF gives an empty text.
            if (cp > 0 && cp <= 0x10FFFF) append_utf8(out, static_cast<char32_t>(cp));
            return Value(out);
        }
        case Fn::Val: {
            const std::string s = a[0].text();
            std::size_t pos = 0;
            // VAL is the code point of the first character, not its first byte, and 0 for an empty
            // text.
            return Value(s.empty() ? 0LL : static_cast<long long>(next_char(s, pos)));
        }
        case Fn::Numeric:
            // Blank text is not numeric here, although it counts as 0 in a comparison with a
            // number.
            return truth(a[0].is_number() || number_in(a[0].text()).has_value());
        case Fn::Inrange:
            // Both limits belong to the range.
            return truth(compare_values(a[0], a[1]) >= 0 && compare_values(a[0], a[2]) <= 0);
        case Fn::Inlist:
            // Returns the place of the first equal entry, counted from 1, so that the result
            // serves both as an index and as a condition; 0 means no entry matched.
            for (std::size_t i = 1; i < a.size(); ++i)
                if (compare_values(a[0], a[i]) == 0) return Value(static_cast<long long>(i));
            return Value(0);
        case Fn::Date:
            return Value(static_cast<long long>(
                date_of(static_cast<int>(a[2].integer()), static_cast<int>(a[0].integer()), static_cast<int>(a[1].integer()))));
        case Fn::Day: return Value(ymd_of(static_cast<Date>(a[0].integer())).day);
        case Fn::Month: return Value(ymd_of(static_cast<Date>(a[0].integer())).month);
        case Fn::Year: return Value(ymd_of(static_cast<Date>(a[0].integer())).year);
        case Fn::Format: return Value(format(a[0], a[1].text()));
        // Text that cannot be read with the picture gives 0, not an error.
        case Fn::Deformat: return deformat(a[0].text(), a[1].text()).value_or(Value(0));
        case Fn::Choose: break;   // evaluated lazily by the evaluator
    }
    return Value();
}

// ---- text to tree -----------------------------------------------------------------------------

enum class Tok { End, Number, Text, Name, Punct };

// One lexical unit. Keywords such as AND arrive as Name tokens and are told apart from variables
// only in the parser.
struct Token {
    Tok kind = Tok::End;
    std::string text;     // Name as written, Punct symbol, Text's value
    Value value;          // Number, Text
    std::size_t at = 0;   // byte offset
};

// Bytes from 0x80 up are the parts of non-ASCII UTF-8 characters; taking them all as letters
// allows such names without decoding them.
bool name_start(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool name_char(unsigned char c) { return name_start(c) || std::isdigit(c) || c == ':' || c == '$'; }

// A recursive descent parser that looks one token ahead. A parsing method starts with tok_ on the
// first token of its part and on success leaves tok_ on the first token after it. On nullopt,
// failed_ holds the reason. Names and functions are entered in the Program while parsing, the root
// only once the whole text has been accepted.
class Parser {
public:
    Parser(std::string_view text, Expression::Program& p) : text_(text), p_(p) {}

    bool parse(std::string* error) {
        if (!next()) return fail(error);
        auto root = or_expr();
        // A complete expression followed by anything else, as in "A = 1 B", is an error.
        if (root && tok_.kind != Tok::End) failure("unexpected " + describe(tok_), tok_.at);
        if (!root || !failed_.empty()) return fail(error);
        p_.root = std::move(*root);
        return true;
    }

private:
    bool fail(std::string* error) {
        if (error) *error = failed_;
        return false;
    }

    std::nullopt_t failure(const std::string& why, std::size_t at) {
        // The first reason is kept, as later ones only follow from it. The position counts
        // characters from 1, while the offset passed in counts bytes.
        if (failed_.empty())
            failed_ = why + " at position " + std::to_string(char_count(text_.substr(0, at)) + 1);
        return std::nullopt;
    }

    static std::string describe(const Token& t) {
        switch (t.kind) {
            case Tok::End: return "end of text";
            case Tok::Text: return "text literal";
            default: return "\"" + t.text + "\"";
        }
    }

    // Reads the next token into tok_; false on a lexical error.
    bool next() {
        std::size_t i = pos_;
        while (i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
        tok_ = Token{};
        tok_.at = i;
        if (i >= text_.size()) {
            pos_ = i;
            return true;
        }
        const unsigned char c = static_cast<unsigned char>(text_[i]);
        // A number may begin with a point if a digit follows, as in ROUND(X, .01).
        if (std::isdigit(c) || (c == '.' && i + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i + 1])))) {
            std::size_t j = i;
            bool point = false;
            while (j < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[j])) || (text_[j] == '.' && !point))) {
                point = point || text_[j] == '.';
                ++j;
            }
            // A number must not run into a name. This also refuses 1e3 in a formula, although a
            // text value "1e3" is read as a number by number_in().
            if (j < text_.size() && name_char(static_cast<unsigned char>(text_[j]))) {
                failure("bad number", i);
                return false;
            }
            std::string_view digits = text_.substr(i, j - i);
            tok_.kind = Tok::Number;
            tok_.text = std::string(digits);
            long long whole = 0;
            auto res = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
            // Whole numbers that fit 64 bits become integers; longer ones and those with a point
            // are tried as decimals.
            if (!point && res.ec == std::errc() && res.ptr == digits.data() + digits.size()) {
                tok_.value = Value(whole);
            } else if (auto d = Decimal::parse(digits)) {
                tok_.value = Value(*d);
            } else {
                failure("number too long", i);
                return false;
            }
            pos_ = j;
            return true;
        }
        if (c == '\'') {
            std::string value;
            std::size_t j = i + 1;
            for (;;) {
                if (j >= text_.size()) {
                    failure("unterminated text literal", i);
                    return false;
                }
                if (text_[j] == '\'') {
                    // Two quotes in a row stand for one quote inside the text: 'it''s' holds it's.
                    if (j + 1 < text_.size() && text_[j + 1] == '\'') {
                        value += '\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text_[j++];
            }
            tok_.kind = Tok::Text;
            tok_.value = Value(value);
            pos_ = j;
            return true;
        }
        // The picture keeps its @ and becomes an ordinary text token. It ends at a comma, a
        // closing parenthesis or a space, so a picture containing one of these has to be written
        // as a quoted text.
        if (c == '@') {   // a picture written bare, as FORMAT(TODAY(),@d6)
            std::size_t j = i + 1;
            while (j < text_.size() && text_[j] != ',' && text_[j] != ')' && !std::isspace(static_cast<unsigned char>(text_[j]))) ++j;
            if (j == i + 1) {
                failure("empty picture", i);
                return false;
            }
            tok_.kind = Tok::Text;
            tok_.value = Value(text_.substr(i, j - i));
            pos_ = j;
            return true;
        }
        if (name_start(c)) {
            std::size_t j = i;
            while (j < text_.size() && name_char(static_cast<unsigned char>(text_[j]))) ++j;
            tok_.kind = Tok::Name;
            tok_.text = std::string(text_.substr(i, j - i));
            pos_ = j;
            return true;
        }
        // The first match wins, so the two-character symbols must come before the single ones;
        // otherwise "<=" would be read as "<" and then "=".
        static constexpr std::string_view kSymbols[] = {"<>", "<=", ">=", "=<", "=>", "~=", "~<", "~>", "==",
                                                        "(",  ")",  ",",  "=",  "<",  ">",  "~",  "&",
                                                        "+",  "-",  "*",  "/",  "%",  "^"};
        for (std::string_view s : kSymbols) {
            if (text_.substr(i, s.size()) == s) {
                tok_.kind = Tok::Punct;
                tok_.text = std::string(s);
                pos_ = i + s.size();
                return true;
            }
        }
        failure("unexpected character \"" + std::string(first_chars(text_.substr(i), 1)) + "\"", i);
        return false;
    }

    bool is(std::string_view punct) const { return tok_.kind == Tok::Punct && tok_.text == punct; }
    // word must be given in capitals, since the token is folded before the comparison.
    bool is_word(std::string_view word) const { return tok_.kind == Tok::Name && key_of(tok_.text) == word; }

    static Node binary(Op op, Node l, Node r) {
        Node n;
        n.op = op;
        n.args.push_back(std::move(l));
        n.args.push_back(std::move(r));
        return n;
    }

    static Node unary(Op op, Node x) {
        Node n;
        n.op = op;
        n.args.push_back(std::move(x));
        return n;
    }

    struct Spelling {
        std::string_view text;   // a symbol, or a keyword in capitals
        Op op;
    };
    static constexpr Spelling kOr[] = {{"OR", Op::Or}, {"XOR", Op::Xor}};
    static constexpr Spelling kAnd[] = {{"AND", Op::And}};
    static constexpr Spelling kCompare[] = {{"=", Op::Eq},  {"==", Op::Eq}, {"<>", Op::Ne}, {"~=", Op::Ne},
                                            {"<", Op::Lt},  {">", Op::Gt},  {"<=", Op::Le}, {"=<", Op::Le},
                                            {"~>", Op::Le}, {">=", Op::Ge}, {"=>", Op::Ge}, {"~<", Op::Ge}};
    static constexpr Spelling kConcat[] = {{"&", Op::Concat}};
    static constexpr Spelling kAdd[] = {{"+", Op::Add}, {"-", Op::Sub}};
    static constexpr Spelling kMul[] = {{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}};
    static constexpr Spelling kPow[] = {{"^", Op::Pow}};
    // Binary operators from the loosest; all associate to the left. NOT sits between AND and the
    // comparisons, so NOT A = 1 is NOT (A = 1).
    static constexpr std::span<const Spelling> kLevels[] = {kOr, kAnd, kCompare, kConcat, kAdd, kMul, kPow};
    // The index of kAnd in kLevels. It has to move with that entry if a level is added before it.
    static constexpr int kNotAfter = 1;

    // Symbols match only punctuation tokens and keywords only names. A quoted 'AND' is a Text
    // token and never acts as an operator.
    std::optional<Op> operator_at(int level) const {
        for (const Spelling& s : kLevels[level])
            if (tok_.kind == Tok::Punct ? tok_.text == s.text : tok_.kind == Tok::Name && key_of(tok_.text) == s.text)
                return s.op;
        return std::nullopt;
    }

    // Chooses what stands on either side of an operator: the next tighter level, with NOT slipped
    // in below AND and the signs below the last level.
    std::optional<Node> operand_of(int level) {
        if (level == kNotAfter) return not_expr();
        if (level + 1 < static_cast<int>(std::size(kLevels))) return binary_level(level + 1);
        return unary_expr();
    }

    // Each further operator of the same level takes the tree built so far as its left side, so 10
    // - 4 - 3 is (10 - 4) - 3 = 3. Powers group the same way: 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
    std::optional<Node> binary_level(int level) {
        auto left = operand_of(level);
        while (left) {
            std::optional<Op> op = operator_at(level);
            if (!op) break;
            if (!next()) return std::nullopt;
            auto right = operand_of(level);
            if (!right) return std::nullopt;
            left = binary(*op, std::move(*left), std::move(*right));
        }
        return left;
    }

    std::optional<Node> or_expr() { return binary_level(0); }

    // Parentheses, signs and calls nest the parser's recursion; a bound keeps a hostile formula
    // from exhausting the stack.
    struct Nesting {
        // Holds a reference to the parser's counter. The destructor lowers it on each way out,
        // including the early returns on errors.
        explicit Nesting(int& depth) : depth_(++depth) {}
        ~Nesting() { --depth_; }
        bool too_deep() const { return depth_ > kMaxDepth; }
        // One pair of parentheses passes through both not_expr() and unary_expr() and so counts
        // twice.
        static constexpr int kMaxDepth = 500;   // some 250 parentheses deep
        int& depth_;
    };

    std::optional<Node> not_expr() {
        Nesting nesting(depth_);
        if (nesting.too_deep()) return failure("nested too deeply", tok_.at);
        if (is_word("NOT") || is("~")) {
            if (!next()) return std::nullopt;
            // Calls itself so that NOT NOT A is accepted.
            auto x = not_expr();
            if (!x) return std::nullopt;
            return unary(Op::Not, std::move(*x));
        }
        return binary_level(kNotAfter + 1);
    }

    // Signs bind tighter than any binary operator, powers included: -2 ^ 2 is (-2) ^ 2 = 4. A NOT
    // met here stands inside an operand, as in A = NOT B, and covers only the operand after it.
    std::optional<Node> unary_expr() {
        Nesting nesting(depth_);
        if (nesting.too_deep()) return failure("nested too deeply", tok_.at);
        std::optional<Op> op;
        if (is("-")) op = Op::Neg;
        else if (is("+")) op = Op::Pos;
        else if (is_word("NOT") || is("~")) op = Op::Not;
        if (!op) return primary();
        if (!next()) return std::nullopt;
        auto x = unary_expr();
        if (!x) return std::nullopt;
        return unary(*op, std::move(*x));
    }

    // A name used twice, in whatever case, shares one slot and is looked up only once per
    // evaluation. The list keeps the first spelling, which error messages show.
    static int slot_of(std::vector<std::string>& list, const std::string& name) {
        const std::string key = key_of(name);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (key_of(list[i]) == key) return static_cast<int>(i);
        list.push_back(name);
        return static_cast<int>(list.size() - 1);
    }

    std::optional<Node> primary() {
        if (tok_.kind == Tok::Number || tok_.kind == Tok::Text) {
            Node n;
            n.literal = tok_.value;
            if (!next()) return std::nullopt;
            return n;
        }
        if (is("(")) {
            const std::size_t at = tok_.at;
            if (!next()) return std::nullopt;
            // Parentheses around nothing are an error within a larger formula; a text made up of
            // nothing else is dealt with before parsing by holds_nothing().
            if (is(")")) return failure("empty parentheses", at);
            auto inner = or_expr();
            if (!inner) return std::nullopt;
            if (!is(")")) return failure("expected \")\" but found " + describe(tok_), tok_.at);
            if (!next()) return std::nullopt;
            // Parentheses leave no node behind, only the shape of the tree. SqlWriter therefore
            // has to put them back where SQL needs them.
            return inner;
        }
        if (tok_.kind == Tok::Name) {
            const std::string key = key_of(tok_.text);
            if (key == "AND" || key == "OR" || key == "XOR" || key == "NOT")
                return failure("expected an operand but found " + describe(tok_), tok_.at);
            // A copy, because next() overwrites tok_ and the name is still needed for the slot and
            // for messages.
            const Token name = tok_;
            if (!next()) return std::nullopt;
            // Only the parenthesis makes a name a call: TODAY() is the built-in, TODAY alone a
            // variable.
            if (!is("(")) {
                Node n;
                n.op = Op::Var;
                n.slot = slot_of(p_.names, name.text);
                return n;
            }
            return call(name);
        }
        return failure("expected an operand but found " + describe(tok_), tok_.at);
    }

    // Entered with tok_ on the opening parenthesis. An empty argument list is allowed, but a comma
    // must be followed by an argument.
    std::optional<Node> call(const Token& name) {
        Node n;
        if (!next()) return std::nullopt;
        if (!is(")")) {
            for (;;) {
                auto arg = or_expr();
                if (!arg) return std::nullopt;
                n.args.push_back(std::move(*arg));
                if (is(",")) {
                    if (!next()) return std::nullopt;
                    continue;
                }
                if (is(")")) break;
                return failure("expected \",\" or \")\" but found " + describe(tok_), tok_.at);
            }
        }
        if (!next()) return std::nullopt;
        // A built-in takes precedence over a bound function of the same name. Bound functions have
        // no count to check here and receive however many arguments were written.
        if (const Builtin* b = find_builtin(key_of(name.text))) {
            const int count = static_cast<int>(n.args.size());
            if (count < b->min_args || (b->max_args >= 0 && count > b->max_args)) {
                std::string want = b->min_args == b->max_args ? std::to_string(b->min_args)
                                   : b->max_args < 0         ? std::to_string(b->min_args) + " or more"
                                                             : std::to_string(b->min_args) + " to " + std::to_string(b->max_args);
                return failure(std::string(b->name) + " takes " + want + " argument" + (want == "1" ? "" : "s") +
                                   ", not " + std::to_string(count),
                               name.at);
            }
            n.op = Op::Builtin;
            n.fn = b->fn;
            return n;
        }
        n.op = Op::Call;
        n.slot = slot_of(p_.functions, name.text);
        return n;
    }

    std::string_view text_;
    Expression::Program& p_;
    std::size_t pos_ = 0;
    Token tok_;
    std::string failed_;
    int depth_ = 0;
};

// Blank text or parentheses around nothing: no condition. Unbalanced ones are left to the parser.
bool holds_nothing(std::string_view text) {
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        else if (c == ')' && --depth < 0) return false;
        else if (c != ')' && !std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return depth == 0;
}

// Shortens a long formula for a message; the ellipsis shows that something was cut.
std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 80;
    std::string_view shown = first_chars(text, kShown);
    return "\"" + std::string(shown) + (shown.size() < text.size() ? "…" : "") + "\"";
}

// ---- evaluation -------------------------------------------------------------------------------

struct Env {
    std::vector<const Bindings::Getter*> vars;
    std::vector<const Bindings::Function*> fns;
    const std::vector<std::string>* fn_names = nullptr;
    std::string error;   // set once something failed
};

// Computes a node from its operands. After a bound function fails, the walk goes on with empty
// values, so the result counts only if env.error is still empty; run_guarded() checks that.
Value run(const Node& n, Env& env) {
    switch (n.op) {
        case Op::Literal: return n.literal;
        // The getter is called at each occurrence of the name, not once per evaluation.
        case Op::Var: return (*env.vars[n.slot])();
        case Op::Call: {
            std::vector<Value> args;
            for (const Node& a : n.args) args.push_back(run(a, env));
            // Once something has failed no further bound function is called, which also keeps the
            // first error from being overwritten.
            if (!env.error.empty()) return Value();
            std::string why;
            std::optional<Value> v = (*env.fns[n.slot])(args, why);
            if (!v) {
                env.error = (*env.fn_names)[n.slot] + ": " + (why.empty() ? "failed" : why);
                return Value();
            }
            return *v;
        }
        case Op::Builtin: {
            // Evaluated here and not in builtin() so that only the chosen alternative runs;
            // functions in the others are not called.
            if (n.fn == Fn::Choose) {
                const Node& selector = n.args[0];
                const Value s = run(selector, env);
                if (is_logical(selector.op)) {   // CHOOSE(condition [, if true, if false])
                    // With fewer than two alternatives a condition simply gives 1 or 0.
                    if (n.args.size() < 3) return truth(s.truth());
                    return run(n.args[s.truth() ? 1 : 2], env);
                }
                if (n.args.size() == 1) return s;
                long long i = numeric(s).integer();
                const long long count = static_cast<long long>(n.args.size()) - 1;
                // An index outside the list takes the last alternative: CHOOSE(5, 'a', 'b') is
                // 'b'. For the same reason an index of 0 picks the second of two alternatives.
                return run(n.args[i >= 1 && i <= count ? i : count], env);
            }
            std::vector<Value> args;
            for (const Node& a : n.args) args.push_back(run(a, env));
            return builtin(n.fn, args);
        }
        case Op::Neg: return negated(run(n.args[0], env));
        case Op::Pos: return numeric(run(n.args[0], env));
        case Op::Not: return truth(!run(n.args[0], env).truth());
        // The right side is skipped when the left one decides, here and for OR, so functions on
        // the right may not be called. XOR needs both sides.
        case Op::And: return truth(run(n.args[0], env).truth() && run(n.args[1], env).truth());
        case Op::Or: return truth(run(n.args[0], env).truth() || run(n.args[1], env).truth());
        case Op::Xor: return truth(run(n.args[0], env).truth() != run(n.args[1], env).truth());
        case Op::Concat: {
            // The left side is run in a statement of its own, because C++ does not fix the order
            // of operands of +; getters and functions thus run from left to right.
            Value l = run(n.args[0], env);
            return Value(l.text() + run(n.args[1], env).text());
        }
        default: break;
    }
    Value l = run(n.args[0], env);
    Value r = run(n.args[1], env);
    if (is_comparison(n.op)) return truth(holds(n.op, compare_values(l, r)));
    return arithmetic(n.op, l, r);
}

// Runs the tree, turning anything a getter or a bound function throws into an error.
std::optional<Value> run_guarded(const Node& root, Env& env, std::string* error) {
    // A failure comes either as an exception or as env.error, and both end in nullopt with the
    // reason in error, if the caller passed one.
    try {
        Value v = run(root, env);
        if (env.error.empty()) return v;
    } catch (const std::exception& e) {
        env.error = std::string("evaluation failed: ") + e.what();
    } catch (...) {
        env.error = "evaluation failed";
    }
    if (error) *error = env.error;
    return std::nullopt;
}

}  // namespace

// ---- Bindings -----------------------------------------------------------------------------------

void Bindings::bind(std::string_view name, Getter getter) { bind(name, std::move(getter), std::string(), SqlType::Any); }

// Replaces an earlier binding of the name, whatever its case. It also works for a name the finder
// did not know, because variable() looks at the map first.
void Bindings::bind(std::string_view name, Getter getter, std::string sql_column, SqlType type) {
    variables_[key_of(name)] = Variable{std::move(getter), std::move(sql_column), type};
}

void Bindings::bind_function(std::string_view name, Function fn) { functions_[key_of(name)] = std::move(fn); }

// Removes a variable and a function of that name alike. If a finder is set, a variable it had
// supplied is asked for again at the next use.
void Bindings::unbind(std::string_view name) {
    const std::string key = key_of(name);
    variables_.erase(key);
    functions_.erase(key);
}

// Leaves fallback_ as it is, so names known there still resolve afterwards.
void Bindings::clear() {
    variables_.clear();
    functions_.clear();
    finder_ = nullptr;
    not_found_.clear();
}

void Bindings::set_finder(Finder finder) {
    finder_ = std::move(finder);
    // Names the previous finder did not know may be known to the new one. Variables already found
    // stay bound.
    not_found_.clear();
}

// Looks in the map, then asks the finder, and remembers both answers even though the method is
// const. The pointer returned is valid until the name is unbound or the bindings are cleared.
const Bindings::Variable* Bindings::variable(std::string_view name) const {
    std::string key = key_of(name);
    if (auto it = variables_.find(key); it != variables_.end()) return &it->second;
    // A name the finder has once refused is not asked for again until set_finder() or clear().
    if (!finder_ || not_found_.contains(key)) return nullptr;
    std::optional<Found> found = finder_(name);
    if (!found) {
        not_found_.insert(std::move(key));
        return nullptr;
    }
    // Elements of the map stay where they are when it grows.
    return &(variables_[std::move(key)] = Variable{std::move(found->getter), std::move(found->sql_column), found->type});
}

// This object's own variables, finder included, hide those of the fallback.
const Bindings::Getter* Bindings::getter(std::string_view name) const {
    if (const Variable* v = variable(name)) return &v->getter;
    return fallback_ ? fallback_->getter(name) : nullptr;
}

const Bindings::Function* Bindings::function(std::string_view name) const {
    auto it = functions_.find(key_of(name));
    if (it != functions_.end()) return &it->second;
    return fallback_ ? fallback_->function(name) : nullptr;
}

SqlName Bindings::sql_name(std::string_view name) const {
    const Variable* v = variable(name);
    if (!v) return fallback_ ? fallback_->sql_name(name) : SqlName{};
    // A variable with a column is left for the server to read. Any other is read now, so its
    // current value goes into the SQL and later changes have no effect on it.
    if (!v->sql_column.empty()) return SqlName::column_of(v->sql_column, v->type);
    return SqlName::parameter(v->getter());
}

SqlResolver Bindings::sql_resolver() const {
    // Captures this, so the bindings must stay alive and in place as long as the resolver is used.
    return [this](std::string_view name) { return sql_name(name); };
}

Bindings& thread_bindings() {
    // Each thread gets its own object, created at first use and destroyed when the thread ends; a
    // reference must not be kept beyond that.
    thread_local Bindings bindings;
    return bindings;
}

// ---- Expression ---------------------------------------------------------------------------------

std::optional<Expression> Expression::compile(std::string_view text, std::string* error) {
    auto p = std::make_shared<Program>();
    p->text = std::string(text);
    // Blank text compiles successfully to a program without a root, which evaluates to an empty
    // text and puts no condition into SQL.
    if (!holds_nothing(text)) {
        Parser parser(text, *p);
        std::string why;
        if (!parser.parse(&why)) {
            if (error) *error = "expression " + quoted(text) + ": " + why;
            return std::nullopt;
        }
    }
    return Expression(std::move(p));
}

// The reference points into the shared program and must not outlive the expression and its copies.
const std::string& Expression::text() const { return program_->text; }

bool Expression::empty() const { return !program_->root.has_value(); }

// Variables only, in order of first use; called functions are not among them.
std::vector<std::string> Expression::names() const { return program_->names; }

std::optional<Value> Expression::evaluate(const Bindings& bindings, std::string* error) const {
    if (!program_->root) return Value("");
    Env env;
    env.fn_names = &program_->functions;
    auto fail = [&](const std::string& why) -> std::optional<Value> {
        if (error) *error = "expression " + quoted(program_->text) + ": " + why;
        return std::nullopt;
    };
    // All names and functions are looked up before anything runs, in slot order, as run() expects.
    // An unknown name therefore fails the evaluation even in a part that would be skipped:
    // CHOOSE(1, 2, X) needs X to be known.
    for (const std::string& name : program_->names) {
        const Bindings::Getter* g = bindings.getter(name);
        if (!g) return fail("unknown name \"" + name + "\"");
        env.vars.push_back(g);
    }
    for (const std::string& name : program_->functions) {
        const Bindings::Function* f = bindings.function(name);
        if (!f) return fail("unknown function \"" + name + "\"");
        env.fns.push_back(f);
    }
    std::string why;
    if (auto v = run_guarded(*program_->root, env, &why)) return v;
    return fail(why);
}

// A failure and an expression without a condition both give an empty text; callers that must tell
// them apart use evaluate().
Value Expression::eval(const Bindings& bindings) const { return evaluate(bindings, nullptr).value_or(Value("")); }

std::optional<Value> evaluate(std::string_view text, const Bindings& bindings, std::string* error) {
    // Compiles the text anew on each call; for repeated use, keep the Expression instead.
    auto e = Expression::compile(text, error);
    if (!e) return std::nullopt;
    return e->evaluate(bindings, error);
}

// ---- SQL ----------------------------------------------------------------------------------------

namespace {

// Writes the tree as SQL that must select what run() would accept. condition() handles truth
// values, comparison() pairs of operands and value() the operands themselves. Each "?" goes with
// the next entry in out_.params, so parts have to be translated in the order they appear in the
// text. A nullopt from any part abandons the whole translation.
class SqlWriter {
public:
    SqlWriter(const std::vector<std::string>& names, const SqlResolver& resolver) {
        for (const std::string& name : names) {
            names_.push_back(resolver(name));
            if (names_.back().kind == SqlName::Untranslatable) untranslatable_ = true;
            // Wraps the resolved value as a getter so that fold() can use the ordinary evaluator
            // for names that are not columns.
            values_.push_back([v = names_.back().value] { return v; });
        }
        // Done in a second loop because values_ moves its elements while it grows, which would
        // leave earlier pointers dangling.
        for (const auto& g : values_) env_.vars.push_back(&g);
    }

    bool translatable() const { return !untranslatable_; }
    SqlText& out() { return out_; }

    std::optional<std::string> condition(const Node& n) {
        // A part without columns is decided now. Its result is written as a comparison, a form
        // that is valid wherever SQL expects a condition.
        if (foldable(n)) {
            auto v = fold(n);
            if (!v) return std::nullopt;
            return std::string(v->truth() ? "1 = 1" : "1 = 0");
        }
        switch (n.op) {
            case Op::And:
            case Op::Or: {
                auto l = condition(n.args[0]);
                if (!l) return std::nullopt;
                auto r = condition(n.args[1]);
                if (!r) return std::nullopt;
                // OR under AND needs its parentheses back; AND under OR does not.
                auto part = [&](const Node& c, std::string s) {
                    return n.op == Op::And && c.op == Op::Or ? "(" + s + ")" : s;
                };
                return part(n.args[0], *l) + (n.op == Op::And ? " AND " : " OR ") + part(n.args[1], *r);
            }
            case Op::Not: {
                const Node& x = n.args[0];
                auto c = condition(x);
                if (!c) return std::nullopt;
                // NOT binds tighter than AND and OR in SQL, so without parentheses it would cover
                // only the first part.
                return x.op == Op::And || x.op == Op::Or ? "NOT (" + *c + ")" : "NOT " + *c;
            }
            case Op::Builtin:
                if (n.fn == Fn::Inrange) {
                    // The tested operand is written twice, once per limit, and any parameters in
                    // it are added twice to match.
                    auto low = comparison(n.args[0], Op::Ge, n.args[1]);
                    if (!low) return std::nullopt;
                    auto high = comparison(n.args[0], Op::Le, n.args[2]);
                    if (!high) return std::nullopt;
                    return "(" + *low + " AND " + *high + ")";
                }
                if (n.fn == Fn::Inlist) {
                    // Written as one equality per entry, so that each is checked against the
                    // column's type: INLIST(A, 1, 2) becomes (A = 1 OR A = 2). The position INLIST
                    // returns is lost, which does not matter for a condition.
                    std::string s;
                    for (std::size_t i = 1; i < n.args.size(); ++i) {
                        auto c = comparison(n.args[0], Op::Eq, n.args[i]);
                        if (!c) return std::nullopt;
                        s += (i > 1 ? " OR " : "") + *c;
                    }
                    return "(" + s + ")";
                }
                return std::nullopt;
            default:
                if (is_comparison(n.op)) return comparison(n.args[0], n.op, n.args[1]);
                return std::nullopt;   // a bare value as a condition, XOR
        }
    }

private:
    const SqlName* column(const Node& n) const {
        if (n.op != Op::Var || names_[n.slot].kind != SqlName::Column) return nullptr;
        return &names_[n.slot];
    }

    // No column and no bound function below: the runtime can work it out once for every row.
    bool foldable(const Node& n) const {
        // Bound functions must be kept out: env_ holds variables only, and running a call would
        // index its empty function list.
        if (n.op == Op::Call || column(n)) return false;
        for (const Node& a : n.args)
            if (!foldable(a)) return false;
        return true;
    }

    // True for operands like 5 * 2 or -3, built from literals and operators alone. constant()
    // writes only such numbers into the text; values that come from names or built-ins become
    // parameters.
    static bool literal_only(const Node& n) {
        if (n.op == Op::Var || n.op == Op::Call || n.op == Op::Builtin) return false;
        for (const Node& a : n.args)
            if (!literal_only(a)) return false;
        return true;
    }

    std::optional<Value> fold(const Node& n) {
        // env_ serves all folds, and an error left from an earlier one would make this one fail.
        env_.error.clear();
        return run_guarded(n, env_, nullptr);
    }

    std::string param(Value v, bool date = false) {
        // The index is taken before the value is added, so it is the position the value is about
        // to get.
        if (date) out_.date_params.push_back(out_.params.size());
        out_.params.push_back(std::move(v));
        return "?";
    }

    // A column-free operand, bound or written as a numeral.
    std::string constant(const Node& n, const Value& v) {
        if (literal_only(n) && (v.is_integer() || v.is_decimal())) return v.text();
        return param(v);
    }

    std::optional<std::string> comparison(const Node& l, Op op, const Node& r) {
        static constexpr std::string_view kOps[] = {"=", "<>", "<", ">", "<=", ">="};
        // The symbols stand in the order of Op from Eq to Ge: Le lies 4 after Eq and gives "<=".
        const std::string sym(kOps[static_cast<int>(op) - static_cast<int>(Op::Eq)]);
        const SqlName* lc = column(l);
        const SqlName* rc = column(r);
        const bool l_date = lc && lc->type == SqlType::Date, r_date = rc && rc->type == SqlType::Date;
        if (l_date && r_date) return lc->column + " " + sym + " " + rc->column;
        // A typed column against a constant: what the constant binds as depends on the column.
        auto typed = [&](const SqlName* c, const Node& other) { return c && c->type != SqlType::Any && foldable(other); };
        // At most one side can qualify, because an operand that can be folded is never itself a
        // column.
        const bool left = typed(lc, r);
        if (left || typed(rc, l)) {
            const SqlName& c = left ? *lc : *rc;
            const Node& other = left ? r : l;
            auto v = fold(other);
            if (!v) return std::nullopt;
            auto bound = bound_against(c.type, *v);
            if (!bound) return std::nullopt;
            // A date is always passed as a parameter, marked in date_params, even when the formula
            // wrote it as a number.
            std::string k = c.type == SqlType::Date ? param(*bound, true) : constant(other, *bound);
            // The operands keep their sides, so the operator need not be mirrored: 5 < A stays 5 <
            // A.
            return left ? c.column + " " + sym + " " + k : k + " " + sym + " " + c.column;
        }
        // What remains is a date column against an operand with another column or a function in
        // it. The runtime would compare day numbers there, which value() does not produce for a
        // date column.
        if (l_date || r_date) return std::nullopt;
        auto ls = value(l);
        if (!ls) return std::nullopt;
        auto rs = value(r);
        if (!rs) return std::nullopt;
        return *ls + " " + sym + " " + *rs;
    }

    // What a constant binds as against a column of that type, nullopt when the server would
    // compare otherwise than the runtime.
    static std::optional<Value> bound_against(SqlType type, const Value& v) {
        switch (type) {
            case SqlType::Date: {
                // A day number given as text is accepted. Text without a number turns into an
                // empty text, which the next line refuses.
                const Value n = v.is_text() ? number_in(v.text()).value_or(Value("")) : v;
                if (n.is_text() || n.integer() <= 0) return std::nullopt;   // no date: stored as NULL
                return Value(date_to_iso(static_cast<Date>(n.integer())));
            }
            case SqlType::Text:
                // The runtime compares a number with a text column numerically; the server would
                // fail on a text that is not a number.
                if (v.is_number()) return std::nullopt;
                return v;
            case SqlType::Number:
                if (v.is_number()) return v;
                // Blank text counts as 0, as in compare_values(); text that holds no number ends
                // the translation.
                if (blank(v.text())) return Value(0);
                return number_in(v.text());
            case SqlType::Any:
                break;
        }
        return v;
    }

    // Division and remainder are left out on purpose: the runtime gives 3.5 for 7 / 2 and 0 for a
    // real division by zero, results that SQL does not promise.
    static bool arithmetic_op(Op op) { return op == Op::Add || op == Op::Sub || op == Op::Mul; }

    // Translates an operand that is not a condition. Parts without columns are folded first, so
    // the cases below deal only with operands that contain a column or a bound function.
    std::optional<std::string> value(const Node& n) {
        if (foldable(n)) {
            auto v = fold(n);
            if (!v) return std::nullopt;
            return constant(n, *v);
        }
        if (const SqlName* c = column(n)) {
            if (c->type == SqlType::Date) return std::nullopt;   // day numbers only in comparisons
            return c->column;
        }
        if (arithmetic_op(n.op)) {
            auto l = value(n.args[0]);
            if (!l) return std::nullopt;
            auto r = value(n.args[1]);
            if (!r) return std::nullopt;
            // Nested arithmetic always gets parentheses, since the tree no longer shows where they
            // were: A - (B - C) must not become A - B - C.
            auto part = [](const Node& c, const std::string& s) { return arithmetic_op(c.op) ? "(" + s + ")" : s; };
            // The blanks matter too: a negative numeral after a minus gives "- -5", whereas "--"
            // would start an SQL comment.
            const char* sym = n.op == Op::Add ? " + " : n.op == Op::Sub ? " - " : " * ";
            return part(n.args[0], *l) + sym + part(n.args[1], *r);
        }
        if (n.op == Op::Neg || n.op == Op::Pos) {
            auto x = value(n.args[0]);
            if (!x) return std::nullopt;
            // The parentheses keep the meaning of a sum, and they separate two signs in a row,
            // which would otherwise form "--".
            return n.op == Op::Neg ? "-(" + *x + ")" : *x;
        }
        if (n.op != Op::Builtin) return std::nullopt;
        switch (n.fn) {
            case Fn::Clip: return call("RTRIM", n.args[0]);
            case Fn::Upper: return call("UPPER", n.args[0]);
            case Fn::Lower: return call("LOWER", n.args[0]);
            case Fn::Abs: return call("ABS", n.args[0]);
            case Fn::Len:
                // The server's LEN skips trailing blanks; the runtime's counts them unless clipped.
                if (n.args[0].op != Op::Builtin || n.args[0].fn != Fn::Clip) return std::nullopt;
                // CLIP is dropped, as the server's LEN already ignores the trailing blanks:
                // LEN(CLIP(Name)) becomes LEN(Name).
                return call("LEN", n.args[0].args[0]);
            case Fn::Sub: {
                // SUBSTRING agrees with SUB only for a start from 1 on and a length of 0 or more.
                if (!foldable(n.args[1]) || !foldable(n.args[2])) return std::nullopt;
                auto start = fold(n.args[1]);
                if (!start) return std::nullopt;
                auto length = fold(n.args[2]);
                if (!length || numeric(*start).integer() < 1 || numeric(*length).integer() < 0) return std::nullopt;
                // The text comes before the two constants so that its parameters precede theirs,
                // as in the SQL.
                auto text = value(n.args[0]);
                if (!text) return std::nullopt;
                std::string s = constant(n.args[1], Value(numeric(*start).integer()));
                std::string len = constant(n.args[2], Value(numeric(*length).integer()));
                return "SUBSTRING(" + *text + ", " + s + ", " + len + ")";
            }
            default:
                return std::nullopt;
        }
    }

    std::optional<std::string> call(std::string_view fn, const Node& arg) {
        auto x = value(arg);
        if (!x) return std::nullopt;
        return std::string(fn) + "(" + *x + ")";
    }

    std::vector<SqlName> names_;
    std::vector<Bindings::Getter> values_;
    Env env_;
    SqlText out_;
    bool untranslatable_ = false;
};

}  // namespace

std::optional<SqlText> to_sql(const Expression& expression, const SqlResolver& resolver) {
    const Expression::Program& p = *expression.program_;
    // An expression without a condition gives an empty SqlText, which callers must not confuse
    // with nullopt, the sign that the expression cannot be translated.
    if (!p.root) return SqlText{};
    SqlWriter w(p.names, resolver);
    // One untranslatable name refuses the whole expression, even if it stands in a part that could
    // be folded.
    if (!w.translatable()) return std::nullopt;
    auto sql = w.condition(*p.root);
    if (!sql) return std::nullopt;
    // The condition stands on its own when a caller joins it with AND.
    w.out().sql = p.root->op == Op::Or ? "(" + *sql + ")" : *sql;
    return std::move(w.out());
}

}  // namespace rt
