#pragma once
// One step of a picker (the telephone types' unless told), timed in the same iterations as the
// bare query that shows the same page; shared by the picker benchmarks of each backend.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "outside/db/translator.h"
#include "reference/pickers/telephones.h"

#include "bench/support/timed_display.h"

namespace bench {

// The telephone-type picker's list shows 128 / 10 rows.
constexpr int kPageRows = 12;

struct PickerStep {
    std::vector<TimedDisplay::Answer> answers;   // the last one closes the window
    std::size_t timed;                           // the answer whose step is timed; 0: the opening
};

// Runs the picker through the step's answers each iteration, then `bare`, which answers the rows it
// read; the counters give the bare mean and picker over bare. With `warm_bare` the bare query runs
// once untimed first: the picker's audit row, written on another connection, has emptied the bare
// handle's page cache, which a table of wide rows would otherwise refill inside the time.
inline void time_picker_step(benchmark::State& state, const PickerStep& step, const std::function<int()>& bare,
                             const std::function<void()>& picker_procedure = Tab_Tel_Tipos_Elegir,
                             bool warm_bare = false, int page_rows = kPageRows) {
    double bare_total = 0, picker_total = 0;
    for (auto _ : state) {
        TimedDisplay display(step.answers);
        const auto start = Clock::now();
        GlobalRequest = SelectRecord;
        picker_procedure();
        const double picker = step.timed == 0 ? seconds(start, display.waits.at(0))
                                              : seconds(display.answered.at(step.timed - 1), display.waits.at(step.timed));
        state.SetIterationTime(picker);
        picker_total += picker;
        db::thread_statement_log().clear();

        if (warm_bare) bare();
        const auto bare_start = Clock::now();
        const int rows = bare();
        bare_total += seconds(bare_start, Clock::now());
        if (rows != page_rows) state.SkipWithError("the bare query did not fill a page");
        if (display.messages != 0) state.SkipWithError("a message box came up");
    }
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? picker_total / bare_total : 0;
}

// The statements of the picker's last run, with their bound values as SQLite takes them, on stderr.
inline void print_statements() {
    std::fprintf(stderr, "--\n");
    for (const db::LoggedStatement& st : db::thread_statement_log()) {
        std::string params;
        for (const std::string& p : st.params) params += " [" + p + "]";
        std::fprintf(stderr, "%s%s\n", db::translate_to_sqlite(st.sql).sql.c_str(), params.c_str());
    }
}

inline const TimedDisplay::Answer kCancel{rt::Input::Press, "?Cancelar", {}, 0};

}  // namespace bench
