#pragma once
// DATE and TIME as the runtime keeps them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Day number: 0 is "no date"; 28-12-1800 is day 0, so 1-1-2000 is day 72687.
using Date = std::int32_t;
// Hundredths of a second since midnight plus one: 0 is "no time", 1 is 00:00:00.00.
using Time = std::int32_t;

struct Ymd {
    int year = 0, month = 0, day = 0;
};

// Month and day overflow rolls like DATE(): month 13 is January of the next year, day 0 the last
// day of the previous month. 0 outside the calendar (1-1-1801 to 31-12-9999).
Date date_of(int year, int month, int day);
Ymd ymd_of(Date date);                               // {0,0,0} for 0
int day_of_week(Date date);                          // 0 Sunday … 6 Saturday
bool is_leap(int year);
int days_in_month(int year, int month);

Time time_of(int hours, int minutes, int seconds, int hundredths = 0);
void hms_of(Time time, int& hours, int& minutes, int& seconds, int& hundredths);

Date today();
Time clock();

// ISO text: "YYYY-MM-DD"; "HH:MM:SS"; date-times "YYYY-MM-DD HH:MM:SS". Empty text for 0; a
// date-time without a time is written at 00:00:00 (and reads back as midnight, time 1).
std::string date_to_iso(Date date);
std::string time_to_iso(Time time);
std::string datetime_to_iso(Date date, Time time);
// Accept "YYYY-MM-DD", "YYYYMMDD", with an optional " HH:MM[:SS[.fff]]" or "THH:MM:SS"; blank
// text is no date (0); impossible dates (2024-02-30) and other text give nullopt.
std::optional<Date> date_from_iso(std::string_view text);
std::optional<Time> time_from_iso(std::string_view text);   // "HH:MM[:SS[.ff]]"
bool datetime_from_iso(std::string_view text, Date& date, Time& time);

}  // namespace rt
