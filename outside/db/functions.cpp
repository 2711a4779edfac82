// The server's built-in functions as SQLite functions. Dates travel as ISO text: "YYYY-MM-DD" for
// dates, "YYYY-MM-DD HH:MM:SS" for date-times; input may also be "YYYYMMDD", carry a "T" or
// fractions of a second, be a bare "HH:MM:SS" (on 1900-01-01, as the server reads it) or a number
// of days since 1900-01-01 (DATEDIFF(day, 0, d) is a common idiom).
//
// dateadd keeps the input's form: a date without a time, moved by days or longer, stays a bare
// date, so the result still compares equal to stored dates; hours, minutes and seconds give a
// date-time. Week numbers and weekdays follow the server's default first day, Sunday.
#include "outside/db/functions.h"

#include "outside/db/sqlite_api.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef MOLTRA_SQLITE_EXTENSION
#include "outside/db/connection.h"
#endif
#include "outside/runtime/text.h"

namespace db::detail {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr long long kSecondsPerDay = 86400;

long long floor_div(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

struct Moment {
    long long day = 0;       // days since 1970-01-01
    int second = 0;          // of the day
    bool has_time = false;   // the input carried a time of day
};

struct Civil {
    int year, month, day;
};

long long day_of(int y, int m, int d) {
    return sys_days{std::chrono::year{y} / m / d}.time_since_epoch().count();
}

Civil civil_of(long long day) {
    std::chrono::year_month_day ymd{sys_days{days{day}}};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

int days_in(int y, int m) {
    return int(unsigned((std::chrono::year{y} / m / std::chrono::last).day()));
}

const long long kBaseDay = day_of(1900, 1, 1);   // the server's day 0

// Digits at s[pos, pos+n) as a number; -1 when they are not all digits.
int digits(std::string_view s, std::size_t pos, std::size_t n) {
    if (pos + n > s.size()) return -1;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "HH:MM[:SS[.fff]]" at the whole of s; the fraction is dropped.
std::optional<int> parse_time(std::string_view s) {
    int h = digits(s, 0, 2), mi = digits(s, 3, 2), sec = 0;
    if (h < 0 || mi < 0 || s.size() < 5 || s[2] != ':') return std::nullopt;
    std::size_t end = 5;
    if (s.size() > 5) {
        if (s[5] != ':' || (sec = digits(s, 6, 2)) < 0) return std::nullopt;
        end = 8;
        if (s.size() > 8) {
            if (s[8] != '.' || s.size() == 9) return std::nullopt;
            for (std::size_t i = 9; i < s.size(); ++i)
                if (s[i] < '0' || s[i] > '9') return std::nullopt;
            end = s.size();
        }
    }
    if (end != s.size() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return h * 3600 + mi * 60 + sec;
}

std::optional<Moment> parse_text(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return Moment{kBaseDay, 0, false};
    if (s.size() >= 5 && s[2] == ':') {
        auto t = parse_time(s);
        if (!t) return std::nullopt;
        return Moment{kBaseDay, *t, true};
    }
    int y, m, d;
    std::size_t rest;
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
        y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2), rest = 10;
    } else {
        y = digits(s, 0, 4), m = digits(s, 4, 2), d = digits(s, 6, 2), rest = 8;
    }
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > days_in(y, m)) return std::nullopt;
    Moment moment{day_of(y, m, d), 0, false};
    if (s.size() == rest) return moment;
    if (s[rest] != ' ' && s[rest] != 'T') return std::nullopt;
    auto t = parse_time(s.substr(rest + 1));
    if (!t) return std::nullopt;
    moment.second = *t;
    moment.has_time = true;
    return moment;
}

std::string format(const Moment& m, bool date_only) {
    Civil c = civil_of(m.day);
    char buf[32];
    if (date_only) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, m.second / 3600,
                      m.second / 60 % 60, m.second % 60);
    }
    return buf;
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second };

std::optional<Part> parse_part(std::string_view name) {
    struct Entry {
        std::string_view name;
        Part part;
    };
    static constexpr Entry kParts[] = {
        {"year", Part::Year},     {"yy", Part::Year},         {"yyyy", Part::Year},
        {"quarter", Part::Quarter}, {"qq", Part::Quarter},    {"q", Part::Quarter},
        {"month", Part::Month},   {"mm", Part::Month},        {"m", Part::Month},
        {"dayofyear", Part::DayOfYear}, {"dy", Part::DayOfYear}, {"y", Part::DayOfYear},
        {"day", Part::Day},       {"dd", Part::Day},          {"d", Part::Day},
        {"week", Part::Week},     {"wk", Part::Week},         {"ww", Part::Week},
        {"weekday", Part::Weekday}, {"dw", Part::Weekday},    {"w", Part::Weekday},
        {"hour", Part::Hour},     {"hh", Part::Hour},
        {"minute", Part::Minute}, {"mi", Part::Minute},       {"n", Part::Minute},
        {"second", Part::Second}, {"ss", Part::Second},       {"s", Part::Second},
    };
    for (const Entry& e : kParts)
        if (rt::compare_nocase(e.name, name) == 0) return e.part;
    return std::nullopt;
}

bool is_time_part(Part p) { return p == Part::Hour || p == Part::Minute || p == Part::Second; }

std::string_view text_of(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view{};
}

// A failure of one of our functions fails the statement with a message naming the function.
struct FunctionError {
    std::string message;
};

[[noreturn]] void refuse(std::string_view function, std::string message) {
    throw FunctionError{std::string(function) + ": " + message};
}

// The range of dates the server keeps, as days since 1970-01-01. Every day is checked against it
// before it is turned into a calendar date, whose year would otherwise wrap.
const long long kFirstDay = day_of(1, 1, 1);
const long long kLastDay = day_of(9999, 12, 31);

bool in_range(long long day) { return day >= kFirstDay && day <= kLastDay; }

[[noreturn]] void out_of_range(std::string_view function) {
    refuse(function, "the result is out of the range of dates");
}

// nullopt for NULL; refuses what is not a date. A number counts days since 1900-01-01.
std::optional<Moment> moment_of(std::string_view function, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: {
            long long n = sqlite3_value_int64(v);
            if (n < kFirstDay - kBaseDay || n > kLastDay - kBaseDay) out_of_range(function);
            return Moment{kBaseDay + n, 0, false};
        }
        case SQLITE_FLOAT: {
            double value = sqlite3_value_double(v);
            if (!(value >= double(kFirstDay - kBaseDay) && value < double(kLastDay - kBaseDay + 1)))
                out_of_range(function);
            long long seconds = std::llround(value * kSecondsPerDay);
            return Moment{kBaseDay + floor_div(seconds, kSecondsPerDay),
                          int(seconds - floor_div(seconds, kSecondsPerDay) * kSecondsPerDay),
                          seconds % kSecondsPerDay != 0};
        }
        default: {
            std::string_view text = text_of(v);
            auto m = parse_text(text);
            if (!m) refuse(function, "'" + std::string(text) + "' is not a date");
            return m;
        }
    }
}

Part part_of(std::string_view function, sqlite3_value* v) {
    std::string_view name = text_of(v);
    auto p = parse_part(name);
    if (!p) refuse(function, "unknown date part '" + std::string(name) + "'");
    return *p;
}

Moment checked(std::string_view function, Moment m) {
    if (!in_range(m.day)) out_of_range(function);
    return m;
}

Moment add_months(Moment m, long long months) {
    Civil c = civil_of(m.day);
    long long total = c.year * 12LL + (c.month - 1) + months;
    long long y = floor_div(total, 12);
    int month = int(total - y * 12) + 1;
    if (y < 1 || y > 9999) out_of_range("dateadd");
    int year = int(y);
    // The server clamps to the month's last day: Jan 31 plus a month is Feb 28 or 29.
    m.day = day_of(year, month, std::min(c.day, days_in(year, month)));
    return m;
}

Moment add(Part part, long long n, Moment m) {
    switch (part) {
        case Part::Year: return add_months(m, n * 12);
        case Part::Quarter: return add_months(m, n * 3);
        case Part::Month: return add_months(m, n);
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday: m.day += n; return m;
        case Part::Week: m.day += 7 * n; return m;
        case Part::Hour:
        case Part::Minute:
        case Part::Second: {
            long long unit = part == Part::Hour ? 3600 : part == Part::Minute ? 60 : 1;
            long long t = m.day * kSecondsPerDay + m.second + n * unit;
            m.day = floor_div(t, kSecondsPerDay);
            m.second = int(t - m.day * kSecondsPerDay);
            return m;
        }
    }
    return m;
}

// Boundaries of the part crossed from a to b, as the server counts them.
long long difference(Part part, const Moment& a, const Moment& b) {
    Civil x = civil_of(a.day), y = civil_of(b.day);
    auto seconds = [](const Moment& m) { return m.day * kSecondsPerDay + m.second; };
    switch (part) {
        case Part::Year: return y.year - x.year;
        case Part::Quarter: return (y.year * 4LL + (y.month - 1) / 3) - (x.year * 4LL + (x.month - 1) / 3);
        case Part::Month: return (y.year * 12LL + y.month) - (x.year * 12LL + x.month);
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday: return b.day - a.day;
        // Weeks start on Sunday; 1970-01-01 was a Thursday.
        case Part::Week: return floor_div(b.day + 4, 7) - floor_div(a.day + 4, 7);
        case Part::Hour: return floor_div(seconds(b), 3600) - floor_div(seconds(a), 3600);
        case Part::Minute: return floor_div(seconds(b), 60) - floor_div(seconds(a), 60);
        case Part::Second: return seconds(b) - seconds(a);
    }
    return 0;
}

// 0 Sunday … 6 Saturday; 1970-01-01 was a Thursday.
int weekday_of(long long day) { return int(day + 4 - floor_div(day + 4, 7) * 7); }

long long part_value(Part part, const Moment& m) {
    Civil c = civil_of(m.day);
    long long day_of_year = m.day - day_of(c.year, 1, 1) + 1;
    switch (part) {
        case Part::Year: return c.year;
        case Part::Quarter: return (c.month - 1) / 3 + 1;
        case Part::Month: return c.month;
        case Part::DayOfYear: return day_of_year;
        case Part::Day: return c.day;
        case Part::Week: return (day_of_year - 1 + weekday_of(day_of(c.year, 1, 1))) / 7 + 1;
        case Part::Weekday: return weekday_of(m.day) + 1;
        case Part::Hour: return m.second / 3600;
        case Part::Minute: return m.second / 60 % 60;
        case Part::Second: return m.second % 60;
    }
    return 0;
}

// Runs a function's body, turning FunctionError into the statement's error.
template <typename Body>
void guarded(sqlite3_context* ctx, Body body) {
    try {
        body();
    } catch (const FunctionError& e) {
        sqlite3_result_error(ctx, e.message.c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void result_text(sqlite3_context* ctx, const std::string& text) {
    sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void fn_getdate(sqlite3_context* ctx, int, sqlite3_value**) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

void fn_dateadd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Part part = part_of("dateadd", argv[0]);
        auto m = moment_of("dateadd", argv[2]);
        int kind = sqlite3_value_numeric_type(argv[1]);
        if (!m || kind == SQLITE_NULL) return sqlite3_result_null(ctx);
        if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) refuse("dateadd", "the number to add is not a number");
        // The server takes the number as an int and truncates a fraction; a larger one overflows.
        constexpr double kLow = std::numeric_limits<std::int32_t>::min(), kHigh = std::numeric_limits<std::int32_t>::max();
        double d = sqlite3_value_double(argv[1]);
        long long n = kind == SQLITE_INTEGER ? sqlite3_value_int64(argv[1]) : 0;
        if (kind == SQLITE_INTEGER ? (n < kLow || n > kHigh) : !(d > kLow - 1 && d < kHigh + 1))
            refuse("dateadd", "the number to add is out of the range of int");
        if (kind == SQLITE_FLOAT) n = static_cast<long long>(d);
        Moment r = checked("dateadd", add(part, n, *m));
        result_text(ctx, format(r, !m->has_time && !is_time_part(part)));
    });
}

void fn_datediff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Part part = part_of("datediff", argv[0]);
        auto a = moment_of("datediff", argv[1]);
        auto b = moment_of("datediff", argv[2]);
        if (!a || !b) return sqlite3_result_null(ctx);
        long long n = difference(part, *a, *b);
        // The server answers an int: a larger difference is its overflow error.
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            refuse("datediff", "the difference overflows an int; use a larger date part");
        sqlite3_result_int64(ctx, n);
    });
}

void fn_datepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Part part = part_of("datepart", argv[0]);
        auto m = moment_of("datepart", argv[1]);
        if (!m) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, part_value(part, *m));
    });
}

// year(d), month(d), day(d): the part travels as the function's user data.
void fn_part_of(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Part part = *static_cast<const Part*>(sqlite3_user_data(ctx));
        const char* name = part == Part::Year ? "year" : part == Part::Month ? "month" : "day";
        auto m = moment_of(name, argv[0]);
        if (!m) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, part_value(part, *m));
    });
}

// Moves a date by a number of days, fractions included: the server's datetime + number.
Moment add_days(std::string_view function, Moment m, double days) {
    if (!(std::fabs(days) <= double(kLastDay - kFirstDay))) out_of_range(function);
    long long total = m.day * kSecondsPerDay + m.second + std::llround(days * kSecondsPerDay);
    Moment r{floor_div(total, kSecondsPerDay), 0, m.has_time || total % kSecondsPerDay != 0};
    r.second = int(total - r.day * kSecondsPerDay);
    return checked(function, r);
}

void result_moment(sqlite3_context* ctx, const Moment& m) { result_text(ctx, format(m, !m.has_time)); }

// datetime_add(d, n): what GETDATE() + n and n + GETDATE() mean.
void fn_datetime_add(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto m = moment_of("datetime_add", argv[0]);
        int kind = sqlite3_value_numeric_type(argv[1]);
        if (!m || kind == SQLITE_NULL) return sqlite3_result_null(ctx);
        if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) refuse("datetime_add", "the number of days is not a number");
        result_moment(ctx, add_days("datetime_add", *m, sqlite3_value_double(argv[1])));
    });
}

// An operand of + or - as the server would see it: a text that reads as a number is that number (an
// empty one 0), one that reads as a date is that date (dates are ISO text here).
struct Operand {
    enum Kind { Null, Integer, Real, Date, Text } kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    Moment date;
    std::string_view text;
};

Operand operand_of(std::string_view op, sqlite3_value* v) {
    Operand o;
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return o;
        case SQLITE_BLOB: refuse(op, "a blob is not a number");
        case SQLITE_INTEGER: o.kind = Operand::Integer; break;
        case SQLITE_FLOAT: o.kind = Operand::Real; break;
        default: {
            o.text = text_of(v);
            if (o.text.find_first_not_of(' ') == std::string_view::npos) {
                o.kind = Operand::Integer;
                return o;
            }
            int kind = sqlite3_value_numeric_type(v);
            if (kind == SQLITE_INTEGER) o.kind = Operand::Integer;
            else if (kind == SQLITE_FLOAT) o.kind = Operand::Real;
            else if (auto d = parse_text(o.text)) o.kind = Operand::Date, o.date = *d;
            else o.kind = Operand::Text;
            if (o.kind == Operand::Text || o.kind == Operand::Date) return o;
        }
    }
    o.integer = sqlite3_value_int64(v);
    o.real = sqlite3_value_double(v);
    return o;
}

// a + b or a - b as the server computes them; two texts were handled by the caller.
void arithmetic(sqlite3_context* ctx, std::string_view op, const Operand& a, const Operand& b) {
    const bool minus = op == "-";
    if (a.kind == Operand::Null || b.kind == Operand::Null) return sqlite3_result_null(ctx);
    for (const Operand* o : {&a, &b})
        if (o->kind == Operand::Text) refuse(op, "'" + std::string(o->text) + "' is not a number");
    if (a.kind == Operand::Date && b.kind == Operand::Date)
        refuse(op, "a sum or difference of two dates is not supported (use DATEDIFF or DATEADD)");
    if (b.kind == Operand::Date && minus) refuse(op, "a number minus a date is not supported");
    if (a.kind == Operand::Date || b.kind == Operand::Date) {
        const Operand& date = a.kind == Operand::Date ? a : b;
        const Operand& days = a.kind == Operand::Date ? b : a;
        return result_moment(ctx, add_days(op, date.date, minus ? -days.real : days.real));
    }
    if (a.kind == Operand::Integer && b.kind == Operand::Integer) {
        std::int64_t r = 0;
        if (!(minus ? __builtin_sub_overflow(a.integer, b.integer, &r) : __builtin_add_overflow(a.integer, b.integer, &r)))
            return sqlite3_result_int64(ctx, r);
    }
    sqlite3_result_double(ctx, minus ? a.real - b.real : a.real + b.real);
}

// plus(a, b), the server's +: two texts concatenate, anything else adds (a date moves by days).
void fn_plus(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT)
            return result_text(ctx, std::string(text_of(argv[0])) + std::string(text_of(argv[1])));
        arithmetic(ctx, "+", operand_of("+", argv[0]), operand_of("+", argv[1]));
    });
}

// minus(a, b), the server's -: texts count as the numbers or dates they read as.
void fn_minus(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { arithmetic(ctx, "-", operand_of("-", argv[0]), operand_of("-", argv[1])); });
}

// CAST(x AS DATETIME) and CAST(x AS DATE): the server's conversions, not SQLite's numeric affinity
// (which reads '2024-01-15' as 2024).
void fn_cast_datetime(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto m = moment_of("CAST AS DATETIME", argv[0]);
        if (!m) return sqlite3_result_null(ctx);
        result_text(ctx, format(*m, false));
    });
}

void fn_cast_date(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            refuse("CAST AS DATE", "a number cannot be converted to a date");
        auto m = moment_of("CAST AS DATE", argv[0]);
        if (!m) return sqlite3_result_null(ctx);
        result_text(ctx, format(*m, true));
    });
}

// upper/lower for every letter, not just ASCII as SQLite's own.
void fn_case(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    bool up = sqlite3_user_data(ctx) != nullptr;
    std::string_view text = text_of(argv[0]);
    result_text(ctx, up ? rt::upper(text) : rt::lower(text));
}

int collate_es_ci_as(void*, int na, const void* a, int nb, const void* b) {
    return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(na)),
                              std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
}

// ---- LIKE, as the server reads it: % and _ count characters, [a-c] and [^a-c] are sets, case is
// folded as the collation folds it, and trailing blanks of the value do not count.

// Code points of s, case folded, into out (kept by the caller so rows allocate nothing).
void fold_into(std::string_view s, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) out.push_back(rt::lower_char(rt::next_char(s, i)));
}

struct PatternItem {
    enum Kind { Literal, One, Any, Set };
    explicit PatternItem(Kind k, char32_t c = 0) : kind(k), ch(c) {}
    Kind kind;
    char32_t ch;
    bool negated = false;
    std::u32string set;   // pairs: from, to
};

struct Pattern {
    std::string raw;                    // as the statement gave it
    std::optional<char32_t> escape;
    std::vector<PatternItem> items;
    // "%text%" and "text%" are most of what the system sends: a search for the folded text.
    enum Shape { General, Contains, Prefix } shape = General;
    std::u32string literal;
    std::string ascii_literal;          // the same, when it is all ASCII
    bool ascii = false;
    // The value folded, reused row after row. Kept here rather than thread-local: the same code
    // is a loadable extension, and a module's thread-local storage outlives its use in drivers.
    mutable std::u32string folded;
};

Pattern compile(std::string_view raw, std::optional<char32_t> escape) {
    Pattern out;
    out.raw = raw;
    out.escape = escape;
    std::u32string p;
    fold_into(raw, p);
    for (std::size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        if (escape && c == *escape && i + 1 < p.size()) {
            out.items.emplace_back(PatternItem::Literal, p[++i]);
        } else if (c == U'%') {
            if (out.items.empty() || out.items.back().kind != PatternItem::Any) out.items.emplace_back(PatternItem::Any);
        } else if (c == U'_') {
            out.items.emplace_back(PatternItem::One);
        } else if (std::size_t close = p.find(U']', i + 2); c == U'[' && close != std::u32string::npos) {
            // "[]" is no set; the first character after "[" (or "[^") may be "]" itself.
            PatternItem set(PatternItem::Set);
            std::size_t j = i + 1;
            if (p[j] == U'^' && j + 1 < close) set.negated = true, ++j;
            for (; j < close; ++j) {
                char32_t from = p[j], to = p[j];
                if (j + 2 < close && p[j + 1] == U'-') to = p[j += 2];
                set.set += from;
                set.set += to;
            }
            out.items.push_back(std::move(set));
            i = close;
        } else {
            out.items.emplace_back(PatternItem::Literal, c);
        }
    }
    // Literals between an optional leading % and a trailing one.
    const auto& items = out.items;
    std::size_t from = !items.empty() && items.front().kind == PatternItem::Any ? 1 : 0;
    bool ends_any = items.size() > from && items.back().kind == PatternItem::Any;
    bool literals = ends_any;
    for (std::size_t i = from; literals && i + 1 < items.size(); ++i) literals = items[i].kind == PatternItem::Literal;
    if (literals) {
        out.shape = from == 1 ? Pattern::Contains : Pattern::Prefix;
        out.ascii = true;
        for (std::size_t i = from; i + 1 < items.size(); ++i) {
            out.literal += items[i].ch;
            out.ascii = out.ascii && items[i].ch < 0x80;
            if (out.ascii) out.ascii_literal += static_cast<char>(items[i].ch);
        }
    }
    return out;
}

bool item_matches(const PatternItem& item, char32_t c) {
    switch (item.kind) {
        case PatternItem::Literal: return item.ch == c;
        case PatternItem::One: return true;
        case PatternItem::Set: {
            bool in = false;
            for (std::size_t k = 0; k + 1 < item.set.size() && !in; k += 2) in = item.set[k] <= c && c <= item.set[k + 1];
            return in != item.negated;
        }
        case PatternItem::Any: return false;
    }
    return false;
}

// Every item but % takes exactly one character, so backing up to the last % is enough.
bool matches(const std::vector<PatternItem>& items, std::u32string_view v) {
    std::size_t p = 0, s = 0, star = std::string::npos, star_s = 0;
    while (s < v.size()) {
        if (p < items.size() && items[p].kind == PatternItem::Any) {
            star = p++;
            star_s = s;
        } else if (p < items.size() && item_matches(items[p], v[s])) {
            ++p, ++s;
        } else if (star != std::string::npos) {
            p = star + 1;
            s = ++star_s;
        } else {
            return false;
        }
    }
    while (p < items.size() && items[p].kind == PatternItem::Any) ++p;
    return p == items.size();
}

enum class Found { Yes, No, Unsure };

inline unsigned char fold_ascii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// An ASCII text (folded) in the value, at its start or anywhere, read in place. Unsure when a
// non-ASCII byte comes before the answer: one letter beyond ASCII folds into ASCII ("İ" to "i"),
// so such values take the general road.
Found find_ascii(std::string_view v, std::string_view needle, bool at_start) {
    const std::size_t n = needle.size();
    if (n == 0) return Found::Yes;
    const unsigned char first = static_cast<unsigned char>(needle[0]);
    const std::size_t last_start = v.size() >= n ? v.size() - n : 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto c = static_cast<unsigned char>(v[i]);
        if (c >= 0x80) return Found::Unsure;
        if (i > last_start || v.size() < n) continue;   // too near the end to start a match
        if (fold_ascii(c) == first) {
            std::size_t j = 1;
            for (; j < n; ++j) {
                const auto d = static_cast<unsigned char>(v[i + j]);
                if (d >= 0x80) return Found::Unsure;
                if (fold_ascii(d) != static_cast<unsigned char>(needle[j])) break;
            }
            if (j == n) return Found::Yes;
        }
        if (at_start) return Found::No;
    }
    return Found::No;
}

// A value ending in blanks matches when it does with or without them. For "text%" and "%text%"
// the value without them is a prefix of the value, so one search answers both.
bool like(const Pattern& pattern, std::string_view value) {
    std::u32string& folded = pattern.folded;
    if (pattern.shape != Pattern::General && pattern.ascii) {
        Found f = find_ascii(value, pattern.ascii_literal, pattern.shape == Pattern::Prefix);
        if (f != Found::Unsure) return f == Found::Yes;
    }
    fold_into(value, folded);
    std::u32string_view v(folded);
    if (pattern.shape == Pattern::Prefix) return v.starts_with(pattern.literal);
    if (pattern.shape == Pattern::Contains) return v.find(pattern.literal) != std::u32string_view::npos;
    if (matches(pattern.items, v)) return true;
    std::size_t kept = v.find_last_not_of(U' ') + 1;
    return kept < v.size() && matches(pattern.items, v.substr(0, kept));
}

void delete_pattern(void* p) { delete static_cast<Pattern*>(p); }

void fn_like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::optional<char32_t> escape;
    if (argc == 3) {
        std::u32string e;
        fold_into(text_of(argv[2]), e);
        if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    // The pattern is usually the same for every row: compile it once per statement.
    std::string_view raw = text_of(argv[0]);
    const auto* pattern = static_cast<const Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern || pattern->raw != raw || pattern->escape != escape) {
        auto* fresh = new Pattern(compile(raw, escape));
        sqlite3_set_auxdata(ctx, 0, fresh, delete_pattern);
        // SQLite may drop it at once (then it has deleted it): read it back.
        pattern = static_cast<const Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            Pattern local = compile(raw, escape);
            return sqlite3_result_int(ctx, like(local, text_of(argv[1])));
        }
    }
    sqlite3_result_int(ctx, like(*pattern, text_of(argv[1])));
}

const Part kYear = Part::Year, kMonth = Part::Month, kDay = Part::Day;

}  // namespace

int register_builtins(sqlite3* h, std::string& why) {
    constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Entry {
        const char* name;
        int args;
        int flags;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        const void* data;
    };
    static int upper_marker = 1;
    const Entry entries[] = {
        {"getdate", 0, SQLITE_UTF8, fn_getdate, nullptr},
        {"dateadd", 3, kPure, fn_dateadd, nullptr},
        {"datediff", 3, kPure, fn_datediff, nullptr},
        {"datepart", 2, kPure, fn_datepart, nullptr},
        {"year", 1, kPure, fn_part_of, &kYear},
        {"month", 1, kPure, fn_part_of, &kMonth},
        {"day", 1, kPure, fn_part_of, &kDay},
        {"upper", 1, kPure, fn_case, &upper_marker},
        {"lower", 1, kPure, fn_case, nullptr},
        {"like", 2, kPure, fn_like, nullptr},
        {"like", 3, kPure, fn_like, nullptr},
        {"plus", 2, kPure, fn_plus, nullptr},
        {"minus", 2, kPure, fn_minus, nullptr},
        {"datetime_add", 2, kPure, fn_datetime_add, nullptr},
        {"cast_datetime", 1, kPure, fn_cast_datetime, nullptr},
        {"cast_date", 1, kPure, fn_cast_date, nullptr},
    };
    for (const Entry& e : entries) {
        int rc = sqlite3_create_function_v2(h, e.name, e.args, e.flags, const_cast<void*>(e.data), e.fn, nullptr,
                                            nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = std::string("cannot install the function ") + e.name + ": " + sqlite3_errmsg(h);
            return rc;
        }
    }
    int rc = sqlite3_create_collation_v2(h, "ES_CI_AS", SQLITE_UTF8, nullptr, collate_es_ci_as, nullptr);
    if (rc != SQLITE_OK) why = std::string("cannot install the collation ES_CI_AS: ") + sqlite3_errmsg(h);
    return rc;
}

#ifndef MOLTRA_SQLITE_EXTENSION
void install_builtins(sqlite3* h) {
    std::string why;
    if (int rc = register_builtins(h, why); rc != SQLITE_OK) throw Error("sqlite: " + why, std::to_string(rc));
}
#endif

}  // namespace db::detail
