// The month calendar and the date-range window as a person uses them, through scripted runs.
#include "core/services/calendar.h"

#include <gtest/gtest.h>

#include <map>

#include "core/exports/transcript.h"
#include "display/headless/headless.h"
#include "outside/datos/globals.h"

namespace {

using core::Json;

rt::Date d(int day, int month, int year) { return rt::date_of(year, month, day); }

struct Outcome {
    Json events;
    std::string failure;
};

template <typename Procedure>
Outcome scripted(std::string_view script, Procedure procedure) {
    std::string error;
    auto steps = headless::parse_script(script, error);
    EXPECT_TRUE(steps) << error;
    core::Transcript transcript;
    headless::HeadlessDisplay display(steps.value_or(std::vector<headless::Step>{}));
    procedure();
    Outcome out;
    out.failure = display.finish();
    out.events = transcript.events();
    return out;
}

std::vector<Json> of_kind(const Json& events, std::string_view kind) {
    std::vector<Json> out;
    for (const Json& e : events)
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

TEST(Calendario, ChoosesTheDayPressedInTheMonthShown) {
    const rt::Date today = rt::today();
    const struct {
        const char* script;
        rt::Date start;
        rt::Date result;
        const char* message = "";
    } cases[] = {
        {"press \"20\"", d(15, 1, 2024), d(20, 1, 2024)},
        // December goes on to January of the next year, January back to December of the last.
        {"press ?NEXTMONTH\npress \"1\"", d(15, 12, 2024), d(1, 1, 2025)},
        {"press ?PREVMONTH\npress \"31\"", d(15, 1, 2024), d(31, 12, 2023)},
        {"press ?NEXTMONTH\npress ?NEXTMONTH\npress \"29\"", d(31, 12, 2023), d(29, 2, 2024)},
        {"press ?NEXTYEAR\npress \"1\"", d(10, 6, 2099), d(1, 6, 1801)},
        {"press ?PREVYEAR\npress \"30\"", d(10, 6, 1801), d(30, 6, 2099)},
        {"type ?LOC:MONTH \"2\"\npress \"29\"", d(15, 1, 2024), d(29, 2, 2024)},
        {"type ?LOC:YEAR \"2030\"\npress \"3\"", d(15, 1, 2024), d(3, 1, 2030)},
        // A month or year out of range is refused; the grid and the day chosen stay in the month shown.
        {"type ?LOC:MONTH \"13\"\npress \"20\"", d(15, 1, 2024), d(20, 1, 2024), "Month should be between 1 to 12"},
        {"type ?LOC:YEAR \"1800\"\npress \"20\"", d(15, 1, 2024), d(20, 1, 2024), "Year should be between 1801 to 2099"},
        {"press ?CLOSE", d(15, 1, 2024), d(15, 1, 2024)},
        {"press ?CLOSE", 0, today},
        // The close box keeps the date the caller had, none included.
        {"close", d(15, 1, 2024), d(15, 1, 2024)},
        {"close", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        rt::Date result = -1;
        Outcome r = scripted(c.script, [&] { result = Calendario(c.start, "Calendario"); });
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(result, c.result) << rt::date_to_iso(result);
        auto messages = of_kind(r.events, "message");
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0]["text"], c.message);
            EXPECT_EQ(messages[0]["caption"], "Error Message");
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST(Calendario, TheGridPutsDayOneUnderItsWeekdayAndDisablesTheBlankCells) {
    const struct {
        rt::Date start;
        int first_button, days;
    } cases[] = {
        {d(9, 3, 2025), 7, 31},    // a 31-day month beginning on a Saturday: buttons 7 to 37
        {d(14, 2, 2015), 1, 28},   // a 28-day February beginning on a Sunday fills 1 to 28
        {d(1, 2, 2024), 5, 29},    // leap year
        {d(1, 2, 1900), 5, 28},    // 1900 is no leap year
        {d(15, 1, 2024), 2, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::date_to_iso(c.start));
        Outcome r = scripted("snapshot\nclose", [&] { Calendario(c.start, "Calendario"); });
        auto snapshots = of_kind(r.events, "snapshot");
        ASSERT_EQ(snapshots.size(), 1u);
        std::map<std::string, Json> by_label;
        for (const Json& ctl : snapshots[0]["controls"]) by_label[ctl["label"]] = ctl;
        for (int k = 1; k <= 42; ++k) {
            const Json& b = by_label["?BUTTON" + std::to_string(k)];
            int day = k - c.first_button + 1;
            bool in_month = day >= 1 && day <= c.days;
            EXPECT_EQ(b["text"], in_month ? std::to_string(day) : "") << k;
            EXPECT_EQ(b["disabled"], !in_month) << k;
        }
        // The focus is on the start date's day.
        int start_button = rt::ymd_of(c.start).day + c.first_button - 1;
        EXPECT_EQ(snapshots[0]["focus"], by_label["?BUTTON" + std::to_string(start_button)]["number"]);
        std::string month = std::to_string(rt::ymd_of(c.start).month);
        EXPECT_EQ(by_label["?LOC:MONTH"]["text"], (month.size() == 1 ? " " : "") + month);
    }
}

TEST(DiasDelMes, CountsTheDaysOfEveryMonth) {
    const struct {
        int month, year, days;
    } cases[] = {
        {1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29}, {2, 1900, 28}, {2, 2000, 29}, {2, 2099, 28},
        {3, 2023, 31}, {4, 2023, 30}, {6, 2023, 30}, {9, 2023, 30}, {11, 2023, 30}, {12, 2023, 31},
    };
    for (const auto& c : cases) EXPECT_EQ(DiasDelMes(c.month, c.year), c.days) << c.month << "/" << c.year;
}

class Rango : public ::testing::Test {
protected:
    void SetUp() override {
        GLO.FECHA_DESDE = d(15, 1, 2024);
        GLO.FECHA_HASTA = d(31, 1, 2024);
    }
    void TearDown() override {
        GLO.FECHA_DESDE = 0;
        GLO.FECHA_HASTA = 0;
    }
};

TEST_F(Rango, ShortcutsSetWholeMonthsAndYears) {
    const rt::Ymd now = rt::ymd_of(rt::today());
    const struct {
        const char* script;
        rt::Date from, to;
        int response;
        rt::Date start = d(15, 1, 2024);
    } cases[] = {
        {"press ?MESANT\npress ?OKBUTTON", d(1, 12, 2023), d(31, 12, 2023), 1},
        {"press ?MESSIG\npress ?OKBUTTON", d(1, 2, 2024), d(29, 2, 2024), 1},
        {"press ?MESSIG\npress ?MESSIG\npress ?OKBUTTON", d(1, 3, 2024), d(31, 3, 2024), 1},
        {"press ?ANIOANT\npress ?OKBUTTON", d(1, 1, 2023), d(31, 12, 2023), 1},
        {"press ?ANIOSIG\npress ?OKBUTTON", d(1, 1, 2025), d(31, 12, 2025), 1},
        {"press ?MESACT\npress ?OKBUTTON", d(1, now.month, now.year),
         d(DiasDelMes(now.month, now.year), now.month, now.year), 1},
        {"press ?ANIOACT\npress ?OKBUTTON", d(1, 1, now.year), d(31, 12, now.year), 1},
        // Without a start, the month before today's and the year after today's.
        {"press ?ANIOSIG\npress ?OKBUTTON", d(1, 1, now.year + 1), d(31, 12, now.year + 1), 1, 0},
        {"press ?MESSIG\npress ?MESANT\npress ?MESANT\npress ?CANCELAR", d(15, 1, 2024), d(31, 1, 2024), 2},
        {"press ?ANIOANT\nclose", d(15, 1, 2024), d(31, 1, 2024), 2},
        {"type ?GLO:FECHA_HASTA \"15/01/2024\"\npress ?OKBUTTON", d(15, 1, 2024), d(15, 1, 2024), 1},
        {"press ?CALENDARIO2\npress \"20\"\npress ?OKBUTTON", d(15, 1, 2024), d(20, 1, 2024), 1},
        // The calendar's close box leaves the date as it was.
        {"press ?CALENDARIO1\nclose\npress ?OKBUTTON", d(15, 1, 2024), d(31, 1, 2024), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        GLO.FECHA_DESDE = c.start;
        GLO.FECHA_HASTA = d(31, 1, 2024);
        GlobalResponse = 0;
        Outcome r = scripted(c.script, [] { RangoDeFechas(); });
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(GLO.FECHA_DESDE.get(), c.response == 2 ? c.start : c.from) << rt::date_to_iso(GLO.FECHA_DESDE);
        EXPECT_EQ(GLO.FECHA_HASTA.get(), c.to) << rt::date_to_iso(GLO.FECHA_HASTA);
        EXPECT_EQ(GlobalResponse, c.response);
    }
}

TEST_F(Rango, AStartAfterTheEndIsRefusedAndTheWindowStaysOpen) {
    Outcome r = scripted("type ?GLO:FECHA_DESDE \"10/02/2024\"\npress ?OKBUTTON\nsnapshot\npress ?CANCELAR",
                     [] { RangoDeFechas(); });
    EXPECT_EQ(r.failure, "");
    auto messages = of_kind(r.events, "message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["text"], "Rango de Fechas no Válido !");
    EXPECT_EQ(messages[0]["caption"], "Error");
    auto snapshots = of_kind(r.events, "snapshot");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["focus"], 3) << "the start entry";
    EXPECT_EQ(GLO.FECHA_DESDE.get(), d(15, 1, 2024));
    EXPECT_EQ(GlobalResponse, 2);
}

TEST_F(Rango, EnterMovesOnFromAnEntryAndPressesAButtonOnce) {
    // Enter on the start entry moves to its calendar button; Enter there opens the calendar once.
    Outcome r = scripted("press ?GLO:FECHA_DESDE\nkey Enter\nsnapshot\nkey Enter\npress ?CLOSE\npress ?OKBUTTON",
                     [] { RangoDeFechas(); });
    EXPECT_EQ(r.failure, "");
    auto snapshots = of_kind(r.events, "snapshot");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["focus"], 4) << "?CALENDARIO1";
    int calendars = 0;
    for (const Json& e : of_kind(r.events, "open")) calendars += e["title"] == "Calendario";
    EXPECT_EQ(calendars, 1);
    EXPECT_EQ(GlobalResponse, 1);
}

}  // namespace
