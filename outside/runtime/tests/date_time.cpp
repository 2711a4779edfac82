/*
 * Checks dates and times held as integer counts, and their conversion to and from calendar fields
 * and ISO text. Both counts reserve 0 for no value: 0 prints as empty text and blank text reads
 * back as 0, while malformed text gives no result at all. Many expected values are built with
 * date_of and time_of, so the text and clock tests mean something only while the numeric tests
 * above them hold.
 */
#include "outside/runtime/date_time.h"

#include <gtest/gtest.h>

#include <array>

namespace rt {
namespace {

constexpr Date k2024_03_05 = 81517;

TEST(DateTime, DayNumbersRollLikeTheRuntimesDate) {
    // Months and days out of range roll on instead of failing. Month 0 of 2024 is December 2023,
    // so month -1 is November 2023; 30 February 2024 is one day past the 29th, 81512 + 1 = 81513.
    // The two rows outside the calendar give 0.
    struct Case {
        int y, m, d;
        Date expected;
    } cases[] = {
        {2000, 1, 1, 72687},   {1801, 1, 1, 4},        {2024, 3, 5, k2024_03_05},
        {2024, 13, 1, 81819},  // month 13: January of the next year
        {2024, 3, 0, 81512},   // day 0: last day of the previous month (leap February)
        {2024, 1, 0, 81452},   {2024, 2, 30, 81513},   {2024, -1, 1, date_of(2023, 11, 1)},
        {2024, 0, 15, date_of(2023, 12, 15)},           {2024, 25, 1, date_of(2026, 1, 1)},
        {1800, 12, 31, 0},     {10000, 1, 1, 0},       // outside the calendar
    };
    for (const auto& c : cases) EXPECT_EQ(date_of(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;

    Ymd back = ymd_of(81512);
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(ymd_of(0).year, 0);
    // Sunday counts as 0. Both results equal the day number modulo 7: 72687 = 7 * 10383 + 6.
    EXPECT_EQ(day_of_week(72687), 6);   // 1-1-2000 was a Saturday
    EXPECT_EQ(day_of_week(k2024_03_05), 2);
}

TEST(DateTime, CalendarRules) {
    EXPECT_EQ(days_in_month(2024, 2), 29);
    EXPECT_EQ(days_in_month(1900, 2), 28);
    EXPECT_EQ(days_in_month(2000, 2), 29);
    EXPECT_EQ(days_in_month(2023, 4), 30);
    EXPECT_EQ(days_in_month(2023, 13), 0);
}

TEST(DateTime, TimesCountHundredthsFromOne) {
    EXPECT_EQ(time_of(0, 0, 0), 1);   // midnight; 0 is no time
    // 23:59:59.99 lies 8639999 hundredths after midnight, and counting from one makes it 8640000,
    // the highest time of a day.
    EXPECT_EQ(time_of(23, 59, 59, 99), 8640000);
    int h, m, s, hs;
    hms_of(time_of(9, 5, 7, 25), h, m, s, hs);
    EXPECT_EQ((std::array{h, m, s, hs}), (std::array{9, 5, 7, 25}));
    hms_of(0, h, m, s, hs);
    EXPECT_EQ(h + m + s + hs, 0);
}

TEST(DateTime, IsoTextBothWays) {
    EXPECT_EQ(date_to_iso(k2024_03_05), "2024-03-05");
    EXPECT_EQ(date_to_iso(0), "");
    EXPECT_EQ(time_to_iso(time_of(9, 5, 7, 99)), "09:05:07");
    EXPECT_EQ(time_to_iso(0), "");
    // The ends of the range keep their leading zeros.
    EXPECT_EQ(date_to_iso(date_of(1801, 1, 9)), "1801-01-09");
    EXPECT_EQ(date_to_iso(date_of(9999, 12, 31)), "9999-12-31");
    EXPECT_EQ(time_to_iso(time_of(0, 0, 0, 1)), "00:00:00");
    EXPECT_EQ(time_to_iso(time_of(23, 59, 59, 99)), "23:59:59");
    EXPECT_EQ(datetime_to_iso(k2024_03_05, time_of(13, 0, 0)), "2024-03-05 13:00:00");
    EXPECT_EQ(datetime_to_iso(k2024_03_05, 0), "2024-03-05 00:00:00");
    EXPECT_EQ(datetime_to_iso(0, time_of(13, 0, 0)), "");

    struct Case {
        const char* text;
        std::optional<Date> expected;
    } dates[] = {
        {"2024-03-05", k2024_03_05},
        {"20240305", k2024_03_05},
        {"2024-03-05 10:11:12", k2024_03_05},   // the time part is ignored
        {"2024-03-05T10:11", k2024_03_05},
        {"  ", 0},
        {"2024-02-30", std::nullopt},
        {"2024-3-5", std::nullopt},
        {"05/03/2024", std::nullopt},
        {"2024-03-05x", std::nullopt},
    };
    for (const auto& c : dates) EXPECT_EQ(date_from_iso(c.text), c.expected) << c.text;

    EXPECT_EQ(time_from_iso("09:05"), time_of(9, 5, 0));
    // The fraction is read in thousandths but kept in hundredths, so .250 becomes 25.
    EXPECT_EQ(time_from_iso("09:05:07.250"), time_of(9, 5, 7, 25));
    EXPECT_EQ(time_from_iso(""), 0);
    EXPECT_FALSE(time_from_iso("24:00"));
    EXPECT_FALSE(time_from_iso("9:05"));

    // Starting from -1, which none of the expected results equals, shows that the call itself
    // wrote both values. The later text without a time must also reset t to 0 instead of leaving
    // the earlier 09:05:07 there.
    Date d = -1;
    Time t = -1;
    EXPECT_TRUE(datetime_from_iso("2024-03-05 09:05:07", d, t));
    EXPECT_EQ(d, k2024_03_05);
    EXPECT_EQ(t, time_of(9, 5, 7));
    EXPECT_TRUE(datetime_from_iso("2024-03-05", d, t));
    EXPECT_EQ(t, 0);
    EXPECT_FALSE(datetime_from_iso("2024-03-05 25:00:00", d, t));
}

TEST(DateTime, TodayAndClockAreLocalNow) {
    EXPECT_GT(today(), date_of(2024, 1, 1));
    Time now = clock();
    EXPECT_GE(now, 1);
    EXPECT_LE(now, 8640000);
}

}  // namespace
}  // namespace rt
