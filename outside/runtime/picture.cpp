/*
 * Turns values into the text a picture describes and reads such text back. The public functions
 * split a picture into its kind letter and body and choose the code for that kind; for numbers,
 * dates and patterns the formatter and the reader work from the same parsed struct, so they agree
 * on marks, order and places. Numbers and patterns that do not fit show as "#" signs, and text
 * that cannot be read gives nullopt. Nothing is kept between calls, but reading two-digit years
 * depends on today's date.
 */
#include "outside/runtime/picture.h"

#include <cctype>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/text.h"

namespace rt {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper_ascii(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The body of a picture after "@" and its kind letter.
struct Picture {
    char kind = 0;   // 'S', 'N', 'D', 'T', 'P', or 0 when not a picture
    std::string_view body;
};

// The "@" may be missing and the letter may be in either case, so "n10.2" equals "@N10.2". An
// empty picture or another letter gives kind 0, which callers treat as plain text. The body is a
// view into the caller's string and must not outlive it.
Picture split(std::string_view picture) {
    if (!picture.empty() && picture.front() == '@') picture.remove_prefix(1);
    if (picture.empty()) return {};
    char kind = upper_ascii(picture.front());
    if (kind != 'S' && kind != 'N' && kind != 'D' && kind != 'T' && kind != 'P') return {};
    return {kind, picture.substr(1)};
}

// Leaves i on the first character that is no digit. Without digits it returns 0 and i stays, so
// callers cannot tell a missing number from a zero.
int read_int(std::string_view s, std::size_t& i) {
    int n = 0;
    while (i < s.size() && is_digit(s[i])) n = n * 10 + (s[i++] - '0');
    return n;
}

bool blank_flag(std::string_view s, std::size_t i) { return i < s.size() && upper_ascii(s[i]) == 'B'; }

std::string hashes(std::size_t width) { return std::string(width > 0 ? width : 1, '#'); }

// ---------------------------------------------------------------------------------------------
// Numbers: @N [currency] [sign] [fill] size [grouping] [separator places] [sign] [currency] [B]

struct NumberPicture {
    std::string prefix, suffix;   // currency texts
    char sign = 0;                // 0 none, 'L' leading "-", 'T' trailing "-", '(' parentheses
    char fill = ' ';              // ' ', '0' (also "_"), '*'
    int width = 0;                // 0: as wide as the number
    char grouping = 0;            // thousands separator, 0 for none
    char decimal = '.';           // decimal mark; 0 when the places have no mark ("v")
    int places = 0;
    bool blank_zero = false;
};

// Moves i past what it takes: "$", or the text between tildes, "~USD~" giving USD. Without a
// closing tilde the rest of the body is the text and i ends one past the size, so whoever reads on
// must test i < s.size() and not equality.
std::string currency(std::string_view s, std::size_t& i) {
    if (i < s.size() && s[i] == '$') return ++i, "$";
    if (i < s.size() && s[i] == '~') {
        auto close = s.find('~', i + 1);
        if (close == std::string_view::npos) close = s.size();
        std::string text(s.substr(i + 1, close - i - 1));
        i = close + 1;
        return text;
    }
    return {};
}

bool is_mark(char c) { return c == '.' || c == '`' || c == 'v' || c == 'V'; }
// The backquote stands for a comma; "v" gives 0, places without a mark.
char mark_char(char c) { return c == '.' ? '.' : c == '`' ? ',' : 0; }
char grouping_char(char c) { return c == '.' ? '.' : c == '`' ? ',' : c == '-' ? '-' : ' '; }

// The optional parts are read once each, in the order of the syntax above. "$-10.2" gives the
// prefix "$", a leading sign, width 10, two places after a dot and, by default, commas between
// thousands.
NumberPicture parse_number(std::string_view s) {
    NumberPicture p;
    std::size_t i = 0;
    p.prefix = currency(s, i);
    if (i < s.size() && (s[i] == '-' || s[i] == '(')) p.sign = s[i++] == '-' ? 'L' : '(';
    // A zero is a fill only when another digit follows: "08" is width 8 filled with zeros, while a
    // lone "0" is width 0, as wide as the number.
    if (i + 1 < s.size() && (s[i] == '_' || s[i] == '*' || (s[i] == '0' && is_digit(s[i + 1]))))
        p.fill = s[i++] == '*' ? '*' : '0';
    p.width = read_int(s, i);
    bool explicit_grouping = false;
    auto at = [&](std::size_t k) { return i + k < s.size() ? s[i + k] : '\0'; };
    // What follows the character decides its role. In "10.2" the dot is the decimal mark, in
    // "10.`2" it groups thousands before a decimal comma, and in "10." it groups a number without
    // places. A "-" that no mark and digit follow is left for the trailing sign.
    if (is_mark(at(0)) && is_digit(at(1))) {
        p.decimal = mark_char(s[i++]);
        p.places = read_int(s, i);
    } else if ((at(0) == '.' || at(0) == '`' || at(0) == '-' || at(0) == '_') && is_mark(at(1)) && is_digit(at(2))) {
        p.grouping = grouping_char(s[i]);
        p.decimal = mark_char(s[i + 1]);
        i += 2;
        p.places = read_int(s, i);
        explicit_grouping = true;
    } else if (at(0) == '.' || at(0) == '`' || at(0) == '_') {
        p.grouping = grouping_char(s[i++]);
        explicit_grouping = true;
    }
    // By default thousands are grouped with whichever of dot and comma is not the decimal mark, so
    // "10`2" shows 1.234,50. A number filled with zeros is grouped only when the picture says so.
    if (!explicit_grouping && p.fill != '0') p.grouping = p.decimal == ',' ? '.' : ',';
    // The ")" is merely stepped over, since "(" has already set the sign; a trailing "-" replaces
    // a leading one.
    if (i < s.size() && (s[i] == '-' || s[i] == ')')) {
        if (s[i] == '-') p.sign = 'T';
        ++i;
    }
    p.suffix = currency(s, i);
    p.blank_zero = blank_flag(s, i);
    return p;
}

std::string format_number(const Value& value, const NumberPicture& p) {
    Decimal d = value.decimal().rounded(p.places);
    // Tested after rounding, so 0.004 with two places and B shows empty.
    if (d.is_zero() && p.blank_zero) return {};
    std::string digits = d.abs().to_string();   // "1234.50"
    std::string whole = digits.substr(0, digits.find('.'));
    std::string fraction = p.places > 0 ? digits.substr(digits.find('.') + 1) : "";
    std::string grouped;
    for (std::size_t k = 0; k < whole.size(); ++k) {
        // A separator goes where a multiple of three digits remains: 1234567 gets one before k = 1
        // and k = 4. The test k > 0 keeps 123 from starting with one.
        if (p.grouping && k > 0 && (whole.size() - k) % 3 == 0) grouped += p.grouping;
        grouped += whole[k];
    }
    std::string number = grouped;
    if (p.places > 0) {
        if (p.decimal) number += p.decimal;
        number += fraction;
    }
    bool negative = d.negative();
    std::string lead = p.prefix, trail;
    if (p.sign == 'L' && negative) lead += '-';
    // Trailing signs and parentheses keep their places as blanks in positive numbers, so digits
    // line up in a column.
    if (p.sign == 'T') trail = negative ? "-" : " ";
    if (p.sign == '(') {
        lead += negative ? "(" : " ";
        trail = negative ? ")" : " ";
    }
    trail += p.suffix;
    // Prefix and suffix are counted in characters, not bytes, because a currency text may hold
    // multibyte characters.
    std::size_t length = char_count(lead) + number.size() + char_count(trail);
    auto width = static_cast<std::size_t>(p.width);
    if (width == 0) return lead + number + trail;
    if (length > width) return hashes(width);
    std::string pad(width - length, p.fill);
    // Zeros go between the sign and the digits, other fills before the sign: -5 in width 5 with a
    // leading sign is "-0005" or "   -5".
    if (p.fill == '0') return lead + pad + number + trail;
    return pad + lead + number + trail;
}

std::optional<Value> deformat_number(std::string_view text, const NumberPicture& p) {
    std::string s(clip(trim_left(text)));
    auto drop = [&s](std::string_view piece) {
        if (piece.empty()) return;
        for (auto at = s.find(piece); at != std::string::npos; at = s.find(piece)) s.erase(at, piece.size());
    };
    // The currency texts must go before the characters are judged, because their letters would
    // make the loop refuse the text.
    drop(p.prefix);
    drop(p.suffix);
    bool negative = false;
    std::string number;
    for (char c : s) {
        // The decimal mark is tested before the skipped separators: with a decimal comma
        // "1.234,50" becomes 1234.50, the dot being dropped.
        if (is_digit(c)) number += c;
        else if (c == '-' || c == '(') negative = true;
        else if (c == p.decimal && p.decimal) number += '.';
        else if (c == ')' || c == ' ' || c == p.grouping || c == ',' || c == '.') continue;
        else return std::nullopt;
    }
    // A text without digits, blank or a lone sign, reads as zero with the picture's places.
    if (number.find_first_of("0123456789") == std::string::npos) return Value(Decimal().rounded(p.places));
    // Without a mark the last digits are the places: with two of them "12345" is 123.45, and "5"
    // is first padded to "005" to become 0.05.
    if (!p.decimal && p.places > 0) {
        while (static_cast<int>(number.size()) <= p.places) number.insert(0, "0");
        number.insert(number.size() - p.places, ".");
    }
    auto d = Decimal::parse(number);
    if (!d) return std::nullopt;
    Decimal r = d->rounded(p.places);
    return Value(negative ? -r : r);
}

// ---------------------------------------------------------------------------------------------
// Dates @D[0]n[separator][B] and times @T[0]n[separator][B]. Without the 0 the first number is
// padded with a blank instead of a zero (" 5/03/2024").

struct DatePicture {
    int format = 0;
    bool zero = false;
    char separator = 0;   // 0: the format's own
    bool blank = false;
};

// Serves dates and times. The leading 0 is noted but not stepped over, since read_int reads "06"
// as 6 anyway.
DatePicture parse_date(std::string_view s) {
    DatePicture p;
    std::size_t i = 0;
    p.zero = i < s.size() && s[i] == '0';
    p.format = read_int(s, i);
    if (i < s.size() && (s[i] == '.' || s[i] == '`' || s[i] == '-' || s[i] == '_')) {
        p.separator = s[i] == '.' ? '.' : s[i] == '`' ? ',' : s[i] == '-' ? '-' : ' ';
        ++i;
    }
    p.blank = blank_flag(s, i);
    return p;
}

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                  "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// Indexed by day_of_week, with Sunday at 0.
constexpr const char* kDias[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};

std::string two(int n, bool lead_zero) {
    std::string s = std::to_string(n % 100);
    if (s.size() < 2) s.insert(0, 1, lead_zero ? '0' : ' ');
    return s;
}

std::string four(int n) {
    std::string s = std::to_string(n);
    while (s.size() < 4) s.insert(0, "0");
    return s;
}

// The order of the numbers a date format shows: 'd', 'm', 'y' (two digits) or 'Y' (four).
std::string_view date_order(int format) {
    // Writing and reading both follow this order. Formats 3, 4, 7, 8 and 18 matter here only to
    // the reader, because format_date returns before it asks for theirs.
    switch (format) {
        case 1: return "mdy";
        case 2: return "mdY";
        case 3: case 4: return "mdY";
        case 5: return "dmy";
        case 7: return "dmy";
        case 8: return "dmY";
        case 9: case 11: return "ymd";
        case 10: case 12: return "Ymd";
        case 13: return "my";
        case 14: return "mY";
        case 15: return "ym";
        case 16: return "Ym";
        default: return "dmY";   // 6, and 17: the short date of an Argentine desktop
    }
}

std::string format_date(const Value& value, const DatePicture& p) {
    Ymd d = ymd_of(static_cast<Date>(value.integer()));
    if (d.year == 0) return {};   // no date shows empty, with or without B
    // A picture without a number is format 17, which pads with zeros even when the picture lacks
    // the 0.
    int f = p.format == 0 ? 17 : p.format;
    bool zero = p.zero || f == 17 || f == 18;
    switch (f) {
        case 3: return std::string(kMonths[d.month - 1]).substr(0, 3) + " " + two(d.day, zero) + ", " + four(d.year);
        case 4: return std::string(kMonths[d.month - 1]) + " " + two(d.day, zero) + ", " + four(d.year);
        case 7: return two(d.day, zero) + " " + std::string(kMonths[d.month - 1]).substr(0, 3) + " " + two(d.year, true);
        case 8: return two(d.day, zero) + " " + std::string(kMonths[d.month - 1]).substr(0, 3) + " " + four(d.year);
        case 18:
            return std::string(kDias[day_of_week(static_cast<Date>(value.integer()))]) + ", " + std::to_string(d.day) +
                   " de " + kMeses[d.month - 1] + " de " + four(d.year);
        default: break;
    }
    // Formats 11 and 12 run their numbers together unless the picture names a separator; here 0
    // means none, no longer the format's own.
    char sep = p.separator ? p.separator : (f == 11 || f == 12) ? 0 : '/';
    std::string out;
    bool first = true;
    for (char c : date_order(f)) {
        if (!first && sep) out += sep;
        int n = c == 'd' ? d.day : c == 'm' ? d.month : d.year;
        // Only the first number can be padded with a blank, and a two-digit year never is: 2005 in
        // format 9 begins with "05".
        out += c == 'Y' ? four(n) : two(n, zero || !first || c == 'y');
        first = false;
    }
    return out;
}

// Accepts any beginning of three letters or more, in English or Spanish and in either case: "ene"
// gives 1, "mar" 3. A word longer than the name does not match, and 0 means no month.
int month_of_name(std::string_view word) {
    std::string w = lower(word);
    if (w.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        if (lower(std::string_view(kMonths[m]).substr(0, w.size())) == w) return m + 1;
        if (lower(std::string_view(kMeses[m]).substr(0, w.size())) == w) return m + 1;
    }
    return 0;
}

// Two-digit years fall in the hundred years that end twenty years from now.
int full_year(int yy) {
    // If this year is 2024 the limit is 2044, so 44 reads as 2044 and 45 as 1945.
    int limit = ymd_of(today()).year + 20;
    int y = limit / 100 * 100 + yy;
    return y > limit ? y - 100 : y;
}

std::optional<Value> deformat_date(std::string_view text, const DatePicture& p) {
    std::string_view s = clip(trim_left(text));
    if (s.empty()) return Value(0);
    // The first pass only collects groups of digits and a month name; which number is the day,
    // month or year is settled later by the picture's order.
    std::vector<std::string> numbers;
    int named_month = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (is_digit(s[i])) {
            std::size_t j = i;
            while (j < s.size() && is_digit(s[j])) ++j;
            numbers.emplace_back(s.substr(i, j - i));
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(s[i])) || static_cast<unsigned char>(s[i]) >= 0x80) {
            // Bytes from 0x80 up count as letters, which keeps an accented word such as
            // "miércoles" in one piece.
            std::size_t j = i;
            while (j < s.size() && (std::isalpha(static_cast<unsigned char>(s[j])) || static_cast<unsigned char>(s[j]) >= 0x80)) ++j;
            int month = month_of_name(s.substr(i, j - i));
            if (!month && p.format != 18) return std::nullopt;   // the long date also names the weekday
            if (month) named_month = month;
            i = j;
        } else if (s[i] == '/' || s[i] == '-' || s[i] == '.' || s[i] == ' ' || s[i] == ',') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (numbers.empty() && !named_month) return Value(0);   // the empty mask "  /  /    "
    std::string order(date_order(p.format));
    // A named month needs no number, so for "5 MAR 24" in format 7 the order "dmy" becomes "dy"
    // and matches the two numbers left.
    if (named_month) order.erase(order.find('m'), 1);
    if (numbers.size() == 1 && numbers[0].size() > 2 && order.size() > 1) {
        // Typed without separators: split by the format's widths ("05032024", "240305").
        std::string all = numbers[0];
        std::size_t total = 0;
        for (char c : order) total += c == 'Y' ? 4 : 2;
        // Two digits short of a four-digit year, the text is taken to hold a two-digit one:
        // "050324" in the order "dmY" is split as "dmy".
        if (all.size() + 2 == total && order.find('Y') != std::string::npos) {
            order[order.find('Y')] = 'y';
            total -= 2;
        }
        if (all.size() != total) return std::nullopt;
        numbers.clear();
        std::size_t at = 0;
        for (char c : order) {
            std::size_t w = c == 'Y' ? 4 : 2;
            numbers.push_back(all.substr(at, w));
            at += w;
        }
    }
    if (numbers.size() != order.size()) return std::nullopt;
    // Formats 13 to 16 have no day and give the first of the month.
    int day = 1, month = named_month, year = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The limit of four digits also keeps stoi from overflowing.
        if (numbers[k].size() > 4) return std::nullopt;
        int n = std::stoi(numbers[k]);
        if (order[k] == 'd') day = n;
        else if (order[k] == 'm') month = n;
        else year = numbers[k].size() <= 2 ? full_year(n) : n;
    }
    // The month is checked first, so days_in_month is asked only about 1 to 12. With the year
    // known, 29 February 2023 is refused.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
    Date date = date_of(year, month, day);
    if (date == 0) return std::nullopt;
    return Value(date);
}

std::string format_time(const Value& value, const DatePicture& p) {
    Time t = static_cast<Time>(value.integer());
    // Zero is what deformat_time gives for an empty text, so it shows empty in turn.
    if (t <= 0) return {};
    int h, m, s, hs;
    hms_of(t, h, m, s, hs);
    int f = p.format == 0 ? 1 : p.format;
    bool xm = f == 3 || f == 6;
    bool seconds = f == 4 || f == 5 || f == 6 || f == 8;
    char sep = p.separator ? p.separator : (f == 2 || f == 5) ? 0 : ':';
    // On the twelve-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
    int shown = xm ? (h % 12 == 0 ? 12 : h % 12) : h;
    std::string out = two(shown, p.zero || f == 7 || f == 8);
    if (sep) out += sep;
    out += two(m, true);
    if (seconds) {
        if (sep) out += sep;
        out += two(s, true);
    }
    if (xm) out += h < 12 ? "AM" : "PM";
    return out;
}

std::optional<Value> deformat_time(std::string_view text) {
    std::string s = upper(clip(trim_left(text)));
    if (s.empty()) return Value(0);
    int shift = -1;   // -1: a 24-hour clock; 0 AM; 12 PM
    if (s.size() >= 2 && (s.ends_with("AM") || s.ends_with("PM"))) {
        shift = s.ends_with("PM") ? 12 : 0;
        s.resize(s.size() - 2);
    }
    std::vector<int> parts;
    std::vector<std::size_t> widths;
    for (std::size_t i = 0; i < s.size();) {
        if (is_digit(s[i])) {
            std::size_t j = i;
            while (j < s.size() && is_digit(s[j])) ++j;
            // Six digits are enough for hours, minutes and seconds and always fit an int.
            if (j - i > 6) return std::nullopt;
            parts.push_back(std::stoi(s.substr(i, j - i)));
            widths.push_back(j - i);
            i = j;
        } else if (s[i] == ':' || s[i] == '.' || s[i] == ',' || s[i] == '-' || s[i] == ' ') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() == 1 && widths[0] > 2) {
        // "0930", "093015": hours, minutes and seconds by pairs from the left.
        int n = parts[0];
        std::size_t w = widths[0];
        // The typed width decides, not the value, so leading zeros count: "930" is 9:30, "93015"
        // is 9:30:15 and "000930" is half a minute past 0:09.
        parts = w > 4 ? std::vector<int>{n / 10000, n / 100 % 100, n % 100} : std::vector<int>{n / 100, n % 100};
    }
    if (parts.empty() || parts.size() > 4) return std::nullopt;
    // Missing parts are zero: "9" alone is nine o'clock.
    parts.resize(4, 0);
    int h = parts[0];
    if (shift >= 0) {
        if (h < 1 || h > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        h = h % 12 + shift;
    }
    if (h > 23 || parts[1] > 59 || parts[2] > 59 || parts[3] > 99) return std::nullopt;
    return Value(time_of(h, parts[1], parts[2], parts[3]));
}

// ---------------------------------------------------------------------------------------------
// Patterns @P<pattern>P[B]: "#" a digit, "<" a digit shown blank while only zeros precede it, "x"
// a character of a text, any other character itself. A pattern of digits holds a number; one with
// "x" holds a text, shown as it is, since its own characters ("+" of a phone) are typed by the
// person and a text written elsewhere need not follow them.

struct PatternPicture {
    std::string_view pattern;
    bool blank = false;
    bool text = false;   // it has "x" places
};

bool is_slot(char c) { return c == '#' || c == '<'; }

PatternPicture parse_pattern(std::string_view s) {
    PatternPicture p;
    // Searching from the end keeps a "P" inside the pattern as part of it. In "##-##PB" close
    // stops just after the P, leaving "##-##" as the pattern and B as the flag; without a closing
    // P the whole body is the pattern.
    std::size_t close = s.size();
    while (close > 0 && upper_ascii(s[close - 1]) != 'P') --close;
    p.pattern = close == 0 ? s : s.substr(0, close - 1);
    p.blank = close != 0 && blank_flag(s, close);
    p.text = p.pattern.find('x') != std::string_view::npos;
    return p;
}

// What a text pattern shows for no value: its own characters with blank places.
std::string empty_text_pattern(const PatternPicture& p) {
    std::string out(p.pattern);
    for (char& c : out)
        if (c == 'x') c = ' ';
    return out;
}

std::string format_pattern(const Value& value, const PatternPicture& p) {
    if (p.text) {
        std::string text(clip(value.text()));
        if (text.empty()) return p.blank ? std::string() : empty_text_pattern(p);
        return text;
    }
    std::string digits;
    if (value.is_text()) {
        for (char c : value.text())
            if (is_digit(c)) digits += c;
        // A text without digits is shown blank, so that reading the screen back keeps it empty.
        if (digits.empty()) return {};
        // For zeros alone the search gives npos and erase empties the string, the same form a
        // numeric zero takes below.
        digits.erase(0, digits.find_first_not_of('0'));
    } else {
        long long n = value.integer();
        // Subtracting as unsigned gives the magnitude even of the lowest long long, whose negation
        // would overflow. Only the magnitude is placed in the pattern.
        unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        digits = m == 0 ? "" : std::to_string(m);
    }
    if (digits.empty() && p.blank) return {};
    std::size_t slots = 0;
    for (char c : p.pattern) slots += is_slot(c);
    if (digits.size() > slots) return hashes(char_count(p.pattern));
    // Digits fill the places from the right: 1234 in "###-####" becomes 0001234 and shows
    // 000-1234.
    digits.insert(0, slots - digits.size(), '0');
    std::string out;
    std::size_t k = 0;
    bool leading = true;
    for (char c : p.pattern) {
        if (!is_slot(c)) {
            out += c;
            continue;
        }
        char d = digits[k++];
        // The first digit other than zero ends the blanks for good. In "<<#" the number 5 shows as
        // two blanks and a 5, and 105 keeps its inner zero if a "<" falls on it.
        if (d != '0') leading = false;
        out += (c == '<' && leading) ? ' ' : d;
    }
    return out;
}

std::optional<Value> deformat_pattern(std::string_view text, const PatternPicture& p) {
    if (p.text) {
        // The blank pattern is compared whole before clipping; otherwise its fixed characters
        // would be stored as if they had been typed.
        if (text == empty_text_pattern(p)) return Value(std::string());
        return Value(std::string(clip(text)));
    }
    std::string digits;
    for (char c : text) {
        if (is_digit(c)) digits += c;
        // Only the pattern's own characters may stand between the digits: a text that holds
        // anything else is no number of this pattern, and dropping it would change what was typed.
        else if (c != ' ' && (is_slot(c) || p.pattern.find(c) == std::string_view::npos)) return std::nullopt;
    }
    // A pattern left blank is no value, so that an empty field stays empty.
    if (digits.empty()) return Value(std::string());
    digits.erase(0, digits.find_first_not_of('0'));
    // Digits were typed but all were zeros, so this is the number 0 and not the empty value
    // returned above.
    if (digits.empty()) return Value(0);
    // Eighteen digits always fit a long long; longer numbers go through Decimal.
    if (digits.size() <= 18) return Value(std::stoll(digits));
    auto d = Decimal::parse(digits);
    if (!d) return std::nullopt;
    return Value(*d);
}

// ---------------------------------------------------------------------------------------------

std::size_t string_width(std::string_view body) {
    // npos means that the picture gives no width and the text is not cut, which differs from an
    // explicit 0.
    std::size_t i = 0;
    if (body.empty() || !is_digit(body[0])) return std::string::npos;
    return static_cast<std::size_t>(read_int(body, i));
}

}  // namespace

std::string format(const Value& value, std::string_view picture) {
    Picture p = split(picture);
    switch (p.kind) {
        case 'S': return std::string(first_chars(value.text(), string_width(p.body)));
        case 'N': return format_number(value, parse_number(p.body));
        case 'D': return format_date(value, parse_date(p.body));
        case 'T': return format_time(value, parse_date(p.body));
        case 'P': return format_pattern(value, parse_pattern(p.body));
        default: return value.text();
    }
}

std::optional<Value> deformat(std::string_view text, std::string_view picture) {
    Picture p = split(picture);
    switch (p.kind) {
        case 'S': return Value(std::string(first_chars(text, string_width(p.body))));
        case 'N': return deformat_number(text, parse_number(p.body));
        case 'D': return deformat_date(text, parse_date(p.body));
        case 'T': return deformat_time(text);
        case 'P': return deformat_pattern(text, parse_pattern(p.body));
        default: return Value(std::string(text));
    }
}

// Gives a text to edit that still holds the value when the picture cannot show it. A number that
// shows as "#" signs is formatted again without a width. A pattern is kept only if reading it back
// gives the same value: -5 in "@P###P" shows 005, which reads as 5, so the plain text is returned.
std::string entry_text(const Value& value, std::string_view picture) {
    Picture p = split(picture);
    if (p.kind == 'N') {
        NumberPicture n = parse_number(p.body);
        std::string shown = format_number(value, n);
        if (n.width == 0 || shown != hashes(static_cast<std::size_t>(n.width))) return shown;
        n.width = 0;
        return format_number(value, n);
    }
    if (p.kind == 'P') {
        PatternPicture pattern = parse_pattern(p.body);
        std::string shown = format_pattern(value, pattern);
        // Compared as the variable takes it: a text by its characters, a number by its value.
        auto back = deformat_pattern(shown, pattern);
        const bool same = back && (value.is_text() ? clip(back->text()) == clip(value.text())
                                                   : back->decimal() == value.decimal());
        return same ? shown : std::string(clip(value.text()));
    }
    return format(value, picture);
}

// Only an @S picture with a width gives one here; 0 stands for no such width.
std::size_t typed_width(std::string_view picture) {
    Picture p = split(picture);
    return p.kind == 'S' && string_width(p.body) != std::string::npos ? string_width(p.body) : 0;
}

std::size_t picture_width(std::string_view picture) {
    Picture p = split(picture);
    switch (p.kind) {
        case 'S': return string_width(p.body) == std::string::npos ? 0 : string_width(p.body);
        case 'N': {
            NumberPicture n = parse_number(p.body);
            return static_cast<std::size_t>(n.width);
        }
        // The width is measured on a sample whose day and month have two digits, through the same
        // format call that shows real values, so the picture's own separator is counted.
        case 'D': return char_count(format(Value(date_of(2000, 12, 31)), picture));
        case 'T': return char_count(format(Value(time_of(23, 59, 59)), picture));
        case 'P': return char_count(parse_pattern(p.body).pattern);
        default: return 0;
    }
}

}  // namespace rt
