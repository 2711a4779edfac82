/*
 * Converts between calendar dates, clock times, their ISO text and the integers Date and Time.
 * Dates pass through a count of days from 1970-01-01 that is shifted by kDayZero, so date_of and
 * ymd_of are the two ends of one conversion. The ISO readers move a shared position through the
 * text and build their results with date_of and time_of; the writers take the numbers apart with
 * ymd_of and hms_of. Zero stands for no value, while nullopt or false means unreadable text.
 */
#include "outside/runtime/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace rt {
namespace {

// Writes value's last `width` decimal digits at `at`; value is not negative.
void put_digits(std::string& out, std::size_t at, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long days_from_civil(long y, int m, int d) {
    // January and February count as the end of the previous year, so the leap day comes last and
    // one formula covers the month lengths.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    // Months are numbered from March here: April is 1, and (153 + 2) / 5 = 31 days lie before it.
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Ymd civil_from_days(long z) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // The three corrections take out leap days, so dividing by 365 gives a year from 0 to 399.
    // Without the last one, day 146096 would come out as year 400.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Must stay above the two limits below, which subtract it and are initialized in order of
// definition.
const long kDayZero = days_from_civil(1800, 12, 28);
// The runtime's calendar runs from 1-1-1801 to 31-12-9999.
const Date kFirstDate = static_cast<Date>(days_from_civil(1801, 1, 1) - kDayZero);
const Date kLastDate = static_cast<Date>(days_from_civil(9999, 12, 31) - kDayZero);
constexpr Time kDayHundredths = 24 * 60 * 60 * 100;

// Reads exactly n digits at pos.
bool digits(std::string_view s, std::size_t& pos, int n, int& out) {
    // On failure pos stays where it was, though out may already have been changed.
    if (pos + n > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += n;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// "YYYY-MM-DD" or "YYYYMMDD" at the start of s; pos ends after it.
std::optional<Date> read_iso_date(std::string_view s, std::size_t& pos) {
    int y = 0, m = 0, d = 0;
    if (!digits(s, pos, 4, y)) return std::nullopt;
    bool dashed = pos < s.size() && s[pos] == '-';
    if (dashed) ++pos;
    if (!digits(s, pos, 2, m)) return std::nullopt;
    // A first dash demands a second, so "2024-0501" is refused; pos++ steps over it within the
    // test.
    if (dashed && (pos >= s.size() || s[pos++] != '-')) return std::nullopt;
    if (!digits(s, pos, 2, d)) return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return std::nullopt;
    Date date = date_of(y, m, d);
    // A real date outside the calendar, such as 1800-05-01, must not pass for "no date".
    if (date == 0) return std::nullopt;
    return date;
}

std::tm local_now(int& hundredths) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto since = now.time_since_epoch();
    hundredths = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000 / 10);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

Date date_of(int year, int month, int day) {
    // Months beyond 12 or below 1 move into the neighbouring years; days beyond the month's last
    // (or 0 and below) move into the neighbouring months.
    long m0 = static_cast<long>(month) - 1;
    // Division in C++ rounds toward zero, so months below 1 need their own branch to round down:
    // month 0 gives m0 = -1, one year back, and m becomes 12.
    long y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = static_cast<int>(m0 - (y - year) * 12) + 1;
    if (y < 1801 || y > 9999) return 0;
    long n = days_from_civil(y, m, 1) + (day - 1) - kDayZero;
    if (n < kFirstDate || n > kLastDate) return 0;
    return static_cast<Date>(n);
}

Ymd ymd_of(Date date) {
    if (date <= 0 || date > kLastDate) return {};
    return civil_from_days(kDayZero + date);
}

// Day 0 was a Sunday, so the remainder is the weekday: 72687 % 7 is 6, and 1-1-2000 was a
// Saturday.
int day_of_week(Date date) { return date > 0 ? date % 7 : 0; }

Time time_of(int hours, int minutes, int seconds, int hundredths) {
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

void hms_of(Time time, int& hours, int& minutes, int& seconds, int& hundredths) {
    // Takes off the one that time_of adds, then wraps at a full day: 8640001 reads as 00:00:00.00
    // again.
    int t = time > 0 ? (time - 1) % kDayHundredths : 0;
    hundredths = t % 100;
    seconds = t / 100 % 60;
    minutes = t / 6000 % 60;
    hours = t / 360000;
}

Date today() {
    int hundredths = 0;
    std::tm tm = local_now(hundredths);
    return date_of(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Time clock() {
    int hundredths = 0;
    std::tm tm = local_now(hundredths);
    return time_of(tm.tm_hour, tm.tm_min, tm.tm_sec, hundredths);
}

std::string date_to_iso(Date date) {
    Ymd d = ymd_of(date);
    if (d.year == 0) return {};
    if (d.year < 0 || d.year > 9999) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
        return buf;
    }
    // Every statement's date parameters come through here: digits by hand, not a format string.
    std::string out = "0000-00-00";
    put_digits(out, 0, d.year, 4);
    put_digits(out, 5, d.month, 2);
    put_digits(out, 8, d.day, 2);
    return out;
}

std::string time_to_iso(Time time) {
    if (time <= 0) return {};
    int h, m, s, hs;
    hms_of(time, h, m, s, hs);
    if (h > 99) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
        return buf;
    }
    std::string out = "00:00:00";
    put_digits(out, 0, h, 2);
    put_digits(out, 3, m, 2);
    put_digits(out, 6, s, 2);
    return out;
}

std::string datetime_to_iso(Date date, Time time) {
    std::string d = date_to_iso(date);
    // Without a date the time is dropped too, and the text is empty.
    if (d.empty()) return d;
    return d + ' ' + (time > 0 ? time_to_iso(time) : "00:00:00");
}

std::optional<Date> date_from_iso(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 0;
    std::size_t pos = 0;
    auto date = read_iso_date(text, pos);
    // What follows the blank or T is not read, so "2024-05-01 10:30" gives just its date.
    if (!date || (pos < text.size() && text[pos] != ' ' && text[pos] != 'T')) return std::nullopt;
    return date;
}

std::optional<Time> time_from_iso(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 0;
    std::size_t pos = 0;
    int h = 0, m = 0, s = 0, hs = 0;
    if (!digits(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' || !digits(text, pos, 2, m))
        return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!digits(text, pos, 2, s)) return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            // Each digit weighs a tenth of the one before: ".5" gives 50 and ".129" gives 12,
            // because scale has reached 0 by the third digit.
            int scale = 100;
            for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
                scale /= 10;
                hs += (text[pos] - '0') * scale;
            }
        }
    }
    if (pos != text.size() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return time_of(h, m, s, hs);
}

bool datetime_from_iso(std::string_view text, Date& date, Time& time) {
    text = trimmed(text);
    // Both results are cleared first and set after their part has been read, so a failure leaves
    // them at 0.
    date = 0;
    time = 0;
    if (text.empty()) return true;
    std::size_t pos = 0;
    auto d = read_iso_date(text, pos);
    if (!d) return false;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return false;
        auto t = time_from_iso(text.substr(pos + 1));
        if (!t) return false;
        // A separator with nothing after it, as in "2024-05-01T", leaves the time at 0.
        time = *t;
    }
    date = *d;
    return true;
}

}  // namespace rt
