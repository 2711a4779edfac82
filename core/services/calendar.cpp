/*
 * Builds and runs two modal-style windows, a month grid that answers one date and a form that
 * edits a pair of global dates. Each has a declaration built once and its own accept loop, which
 * tells buttons apart by their labels, so a label changed in a declaration must change in the loop
 * too. The form calls the grid for either of its dates and takes back whatever it answers. The
 * grid keeps its month and year in local variables bound to its entries, while the form writes
 * straight to the globals and therefore has to put them back when it isn't accepted.
 */
#include "core/services/calendar.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/window.h"

namespace {

// Six weeks are needed, not five: a 31-day month that starts on a Saturday fills cells 6 to 36,
// past the 35 cells of five rows.
constexpr int kDays = 42;
// Both ends are included. The arrow buttons wrap round at these limits, while a year typed outside
// them is refused.
constexpr int kFirstYear = 1801, kLastYear = 2099;

// Day buttons: six rows of seven, Sunday first, in dialog units.
constexpr int kCellWidth = 20, kCellHeight = 16, kGridTop = 18, kGridLeft = 4;

// The labels and the LOC: names here are looked up by Calendario and MonthGrid, so they have to
// stay in step with them.
rt::WindowDecl calendario_decl() {
    rt::WindowDecl d;
    d.label = "CALENDARIO";
    d.title = "Calendario";
    d.mdi = false;
    d.resizable = false;
    d.width = 148;
    d.height = 156;
    static const char* const heads[] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sáb"};
    for (int i = 0; i < 7; ++i)
        d.controls.push_back(rt::string_ctl("?STRING" + std::to_string(i + 1), heads[i])
                                 .at(kGridLeft + i * kCellWidth, 4, kCellWidth - 2, 10));
    d.controls.push_back(rt::control(rt::ctl::Line, "?LINE1").at(kGridLeft, 15, 7 * kCellWidth - 2, 1));
    // Cell k sits in column k % 7 and row k / 7. Cell 9, for example, is column 2 of row 1, at x =
    // 4 + 40 = 44 and y = 18 + 16 = 34. Names count from 1, so it is ?BUTTON10.
    for (int k = 0; k < kDays; ++k)
        d.controls.push_back(rt::button("?BUTTON" + std::to_string(k + 1), "")
                                 .at(kGridLeft + (k % 7) * kCellWidth, kGridTop + (k / 7) * kCellHeight,
                                     kCellWidth - 2, kCellHeight - 2));
    // The first line below the grid: 18 + 96 + 4 = 118. The close button starts at 134 and ends at
    // 148, inside the window's height of 156.
    const int row = kGridTop + 6 * kCellHeight + 4;
    d.controls.push_back(rt::prompt("?LOC:MONTH:Prompt", "Mes").at(4, row + 2, 16, 10));
    d.controls.push_back(rt::entry("?LOC:MONTH").with_use("LOC:MONTH").with_picture("@n2").at(20, row, 16, 12));
    d.controls.push_back(rt::button("?PREVMONTH", "").with_icon("~VCRBACK.ICO").at(38, row, 14, 12));
    d.controls.push_back(rt::button("?NEXTMONTH", "").with_icon("~VCRNEXT.ICO").at(53, row, 14, 12));
    d.controls.push_back(rt::prompt("?LOC:YEAR:Prompt", "Año").at(72, row + 2, 16, 10));
    d.controls.push_back(rt::entry("?LOC:YEAR").with_use("LOC:YEAR").with_picture("@n_4").at(88, row, 24, 12));
    d.controls.push_back(rt::button("?PREVYEAR", "").with_icon("~VCRBACK.ICO").at(114, row, 14, 12));
    d.controls.push_back(rt::button("?NEXTYEAR", "").with_icon("~VCRNEXT.ICO").at(129, row, 14, 12));
    d.controls.push_back(rt::button("?CLOSE", "").with_icon("SALIR.ICO").at(119, row + 16, 24, 14));
    return d;
}

// The GLO: names must match the ones RangoDeFechas binds, and the button labels the ones its loop
// compares.
rt::WindowDecl rango_decl() {
    rt::WindowDecl d;
    d.label = "RANGODEFECHAS";
    d.title = "Rango de Fechas";
    d.mdi = false;
    d.resizable = false;
    d.controls = {
        rt::control(rt::ctl::Panel, "?PANEL1"),
        rt::prompt("?GLO:FECHA_DESDE:Prompt", "Fecha &Desde:"),
        rt::entry("?GLO:FECHA_DESDE").with_use("GLO:FECHA_DESDE").with_picture("@d6"),
        rt::button("?CALENDARIO1", "").with_icon("CALENDAR.ICO"),
        rt::prompt("?GLO:FECHA_HASTA:Prompt", "Fecha &Hasta:"),
        rt::entry("?GLO:FECHA_HASTA").with_use("GLO:FECHA_HASTA").with_picture("@d6"),
        rt::button("?CALENDARIO2", "").with_icon("CALENDAR.ICO"),
        rt::control(rt::ctl::Panel, "?PANEL2"),
        rt::button("?MESANT", "&Mes Anterior"),
        rt::button("?MESACT", "Mes &Actual"),
        rt::button("?MESSIG", "Mes &Siguientre"),
        rt::button("?ANIOANT", "Año A&nterior"),
        rt::button("?ANIOACT", "Año Ac&tual"),
        rt::button("?ANIOSIG", "Año S&iguiente"),
        rt::button("?OKBUTTON", "&Aceptar").with_icon("Aceptar.ico"),
        rt::button("?CANCELAR", "&Cancelar").with_icon("Cancelar.ico"),
    };
    return d;
}

// A process-wide global as a control's variable.
class GlobalUse final : public rt::Use {
public:
    // Keeps a reference and no copy, so whatever is typed in the control reaches the global at
    // once, before the user accepts the window.
    explicit GlobalUse(rt::NamedShared& global) : global_(global) {}
    rt::Value get() const override { return global_.get_value(); }
    void set(const rt::Value& v) override { global_.set_value(v); }

private:
    rt::NamedShared& global_;
};

void error_box(std::string_view text, std::string_view caption) {
    rt::message(text, caption, rt::Icon::Exclamation, rt::kButtonOk, rt::kButtonOk);
}

// The open calendar: the month it shows and the grid of its days.
class MonthGrid {
public:
    // Resolves the button numbers once. The result of find is used unchecked, so the window's
    // declaration must hold every name from ?BUTTON1 to ?BUTTON42.
    explicit MonthGrid(rt::Window& w) : w_(w) {
        for (int k = 1; k <= kDays; ++k) buttons_[k - 1] = w.find("?BUTTON" + std::to_string(k))->number;
    }

    // To be set before fill. The window's entries are bound to these two, so they can hold an
    // out-of-range typed value until the accept loop has checked it.
    int month = 0, year = 0;

    // LlenarMes: the days of the shown month on their buttons, the blank cells around them disabled.
    void fill() {
        // Texts are wiped first because the new month may start in another column, and day_of and
        // button_of read the days back from these texts.
        for (int b : buttons_) w_.control(b)->text.clear();
        const rt::Date first = rt::date_of(year, month, 1);
        int k = rt::day_of_week(first);
        // Steps by date until the month changes, so no month length is needed. k starts at the
        // weekday of the 1st, with Sunday as 0.
        for (rt::Date d = first; rt::ymd_of(d).month == month; ++d, ++k)
            w_.control(buttons_[k])->text = std::to_string(rt::ymd_of(d).day);
        // Everything is enabled again first, since the last month shown may have disabled cells
        // that now hold a day. The two loops then walk inwards from each end and stop at the first
        // day. A 30-day month starting on a Wednesday fills cells 3 to 32, leaving 0 to 2 and 33
        // to 41 disabled.
        for (int b : buttons_) w_.control(b)->disabled = false;
        for (int i = 0; i < kDays && w_.control(buttons_[i])->text.empty(); ++i) w_.control(buttons_[i])->disabled = true;
        for (int i = kDays - 1; i >= 0 && w_.control(buttons_[i])->text.empty(); --i) w_.control(buttons_[i])->disabled = true;
        w_.display();
    }

    // The button's day of the shown month; 0 when it is no day button.
    int day_of(int control) const {
        // A blank cell has empty text, which atoi turns into 0, so it answers the same as a
        // control outside the grid.
        for (int b : buttons_)
            if (b == control) return std::atoi(w_.control(b)->text.c_str());
        return 0;
    }

    // Finds the button by its text, so it holds only for the month last filled; 0 when that month
    // lacks the day.
    int button_of(int day) const {
        for (int b : buttons_)
            if (w_.control(b)->text == std::to_string(day)) return b;
        return 0;
    }

private:
    rt::Window& w_;
    int buttons_[kDays] = {};
};

// Goes round at the ends: 1800 gives 2099 and 2100 gives 1801. Meant for single steps, as the
// distance past the limit is dropped.
int wrapped_year(int year) { return year < kFirstYear ? kLastYear : year > kLastYear ? kFirstYear : year; }

}  // namespace

namespace core {

// Built on the first call and then shared by every opening; the reference stays valid between
// calls.
const rt::WindowDecl& calendario_window() {
    static const rt::WindowDecl d = calendario_decl();
    return d;
}

const rt::WindowDecl& rango_de_fechas_window() {
    static const rt::WindowDecl d = rango_decl();
    return d;
}

}  // namespace core

// For February it asks whether the 29th still falls in month 2: so for 2024, giving 29, and not
// for 2023, giving 28. A month outside 1 to 12 isn't rejected and answers 31.
std::uint8_t DiasDelMes(int month, int year) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return rt::ymd_of(rt::date_of(year, 2, 29)).month == 2 ? 29 : 28;
        default: return 31;
    }
}

rt::Date Calendario(rt::Date start, std::string_view title) {
    // Kept apart from start, which becomes today when 0: ?CLOSE answers start, the close box
    // answers this one. For an empty field that means today against 0.
    const rt::Date given = start;
    if (start == 0) start = rt::today();
    rt::Window w(core::calendario_window(), "Calendario");
    if (!title.empty()) w.title = std::string(title);
    MonthGrid grid(w);
    grid.month = rt::ymd_of(start).month;
    grid.year = rt::ymd_of(start).year;
    // The month and year as they were last shown: a value out of range goes back to them.
    int shown_month = grid.month, shown_year = grid.year;
    rt::VarUse<int> month_use(grid.month), year_use(grid.year);
    w.bind("LOC:MONTH", &month_use);
    w.bind("LOC:YEAR", &year_use);
    w.open();
    grid.fill();
    // Run after each accepted change, so that the shown values are always a pair that passed the
    // checks or came from the arrows.
    auto refill = [&] {
        shown_month = grid.month;
        shown_year = grid.year;
        grid.fill();
    };
    const int month_entry = w.find("?LOC:MONTH")->number, year_entry = w.find("?LOC:YEAR")->number;
    rt::Date result = 0;
    bool answered = false;
    while (w.accept()) {
        const rt::Event& e = w.current();
        if (e.event == rt::event::OpenWindow) {
            // Puts the focus on the start date's button, which exists because the grid was filled
            // with that date's month before the loop began.
            if (int b = grid.button_of(rt::ymd_of(start).day)) w.select(b);
            continue;
        }
        // A day or ?CLOSE sets answered before closing the window, so its result isn't overwritten
        // here.
        if (e.event == rt::event::CloseWindow) {
            // The close box changes nothing: the caller's field keeps the date it had.
            if (!answered) result = given;
            continue;
        }
        if (e.event != rt::event::Accepted) continue;
        const rt::Control* c = w.control(e.control);
        if (!c) continue;
        if (int day = grid.day_of(e.control)) {
            result = rt::date_of(grid.year, grid.month, day);
            answered = true;
            w.close();
        } else if (c->label == "?PREVMONTH" || c->label == "?NEXTMONTH") {
            // Past December comes January of the next year, and before January December of the last.
            grid.month += c->label == "?NEXTMONTH" ? 1 : -1;
            // The month leaves 1 to 12 by one step, and the year wraps with it: December 2099 is
            // followed by January 1801, and January 1801 is preceded by December 2099.
            if (grid.month == 13) grid.month = 1, grid.year = wrapped_year(grid.year + 1);
            if (grid.month == 0) grid.month = 12, grid.year = wrapped_year(grid.year - 1);
            refill();
        } else if (c->label == "?PREVYEAR" || c->label == "?NEXTYEAR") {
            grid.year = wrapped_year(grid.year + (c->label == "?NEXTYEAR" ? 1 : -1));
            refill();
        } else if (e.control == month_entry) {
            if (grid.month >= 1 && grid.month <= 12) {
                refill();
            } else {
                error_box("Month should be between 1 to 12", "Error Message");
                // The variable goes back first and is then displayed, as the entry still shows the
                // refused value. The grid needs no refill because it never left the shown month.
                grid.month = shown_month;
                w.display(month_entry);
                w.select(month_entry);
            }
        } else if (e.control == year_entry) {
            if (grid.year >= kFirstYear && grid.year <= kLastYear) {
                refill();
            } else {
                error_box("Year should be between " + std::to_string(kFirstYear) + " to " + std::to_string(kLastYear),
                          "Error Message");
                grid.year = shown_year;
                w.display(year_entry);
                w.select(year_entry);
            }
        } else if (c->label == "?CLOSE") {
            result = start;
            answered = true;
            w.close();
        }
    }
    return result;
}

void RangoDeFechas() {
    // The copies that undo the edits, taken before any control can write to the globals.
    const rt::Date desde0 = GLO.FECHA_DESDE, hasta0 = GLO.FECHA_HASTA;
    // Cancelled until ?OKBUTTON says otherwise, so closing the window by its close box counts as a
    // cancel without a branch of its own.
    GlobalResponse = 2;
    {
        rt::Window w(core::rango_de_fechas_window(), "RangoDeFechas");
        GlobalUse desde_use(GLO.FECHA_DESDE), hasta_use(GLO.FECHA_HASTA);
        w.bind("GLO:FECHA_DESDE", &desde_use);
        w.bind("GLO:FECHA_HASTA", &hasta_use);
        w.alert(rt::EnterKey);
        w.open();
        const int desde_entry = w.find("?GLO:FECHA_DESDE")->number;
        // Assigning the globals doesn't redraw their entries, hence the display after both are
        // set.
        auto set_range = [&](rt::Date from, rt::Date to) {
            GLO.FECHA_DESDE = from;
            GLO.FECHA_HASTA = to;
            w.display();
        };
        auto last_day = [](rt::Date d) {
            rt::Ymd ymd = rt::ymd_of(d);
            return rt::date_of(ymd.year, ymd.month, DiasDelMes(ymd.month, ymd.year));
        };
        auto first_day = [](rt::Date d) { return rt::date_of(rt::ymd_of(d).year, rt::ymd_of(d).month, 1); };
        // Uses today's year when the start date is empty, without storing today in the global.
        auto start_year = [] { return rt::ymd_of(GLO.FECHA_DESDE ? GLO.FECHA_DESDE.get() : rt::today()).year; };
        auto whole_year = [&](int year) { set_range(rt::date_of(year, 1, 1), rt::date_of(year, 12, 31)); };
        while (w.accept()) {
            const rt::Event& e = w.current();
            if (e.event == rt::event::AlertKey && e.keycode == rt::EnterKey) {
                // Enter presses a button once; elsewhere it moves on as Tab does.
                const rt::Control* f = w.control(w.focus());
                if (f && f->type == rt::ctl::Button) w.post(rt::event::Accepted, f->number);
                else w.press_key(rt::TabKey);
                continue;
            }
            if (e.event != rt::event::Accepted) continue;
            const rt::Control* c = w.control(e.control);
            if (!c) continue;
            const std::string& l = c->label;
            if (l == "?CALENDARIO1" || l == "?CALENDARIO2") {
                auto& global = l == "?CALENDARIO1" ? GLO.FECHA_DESDE : GLO.FECHA_HASTA;
                // Closing the calendar by its close box returns the date passed in, so this
                // assignment then changes nothing.
                global = Calendario(global, "Calendario");
                w.display();
            } else if (l == "?MESANT" || l == "?MESSIG") {
                // Both month steps count from the start date alone; the end date is ignored and
                // replaced.
                if (GLO.FECHA_DESDE == 0) GLO.FECHA_DESDE = rt::today();
                if (l == "?MESANT") {
                    // The day before the 1st is the last day of the previous month, whatever its
                    // length. From 15 March 2024, to is 29 February and the range becomes 1 to 29
                    // February.
                    rt::Date to = first_day(GLO.FECHA_DESDE) - 1;
                    set_range(first_day(to), to);
                } else {
                    // The day after the month's last is the 1st of the next, across a year end
                    // too: from 10 December 2023 the range becomes 1 to 31 January 2024.
                    rt::Date from = last_day(GLO.FECHA_DESDE) + 1;
                    set_range(from, last_day(from));
                }
            } else if (l == "?MESACT") {
                set_range(first_day(rt::today()), last_day(rt::today()));
            } else if (l == "?ANIOANT") {
                whole_year(start_year() - 1);
            } else if (l == "?ANIOACT") {
                whole_year(rt::ymd_of(rt::today()).year);
            } else if (l == "?ANIOSIG") {
                whole_year(start_year() + 1);
            } else if (l == "?OKBUTTON") {
                // Equal dates pass, giving a range of one day. A refused range leaves the window
                // open with the response still at 2.
                if (GLO.FECHA_DESDE <= GLO.FECHA_HASTA) {
                    GlobalResponse = 1;
                    w.close();
                } else {
                    error_box("Rango de Fechas no Válido !", "Error");
                    w.select(desde_entry);
                }
            } else if (l == "?CANCELAR") {
                GLO.FECHA_DESDE = desde0;
                GLO.FECHA_HASTA = hasta0;
                GlobalResponse = 2;
                w.close();
            }
        }
    }
    // Reached by the close box as well as ?CANCELAR, and after the window and its bindings are
    // gone, so no control can write to the globals after they are restored.
    if (GlobalResponse == 2) {
        GLO.FECHA_DESDE = desde0;
        GLO.FECHA_HASTA = hasta0;
    }
}
