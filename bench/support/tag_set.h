#pragma once
// What the table tag set's benchmarks share on each backend: the telephone types' multi-select
// marking into a table set, and the timed "Marcar Todos", count and full walk beside a bare side
// doing the same on the same rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/audit.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/zones.h"

#include "bench/support/tables.h"
#include "bench/support/timed_display.h"

namespace bench {

inline constexpr std::int32_t kTagSet = 9001;       // the multi-select's
inline constexpr std::int32_t kBareTagSet = 9002;   // the bare inserts'

// The telephone types marked by code in a table set, on the zones' window (its tag buttons).
inline const reference::TagBrowseDesc kTiposEnTabla{
    .browse = {
        .procedure = "Bench_Tel_Tipos:ElegirConTagFile",
        .window = &resources::P123_QUICKWINDOW,
        .table = &TAB_TEL_TIPOS,
        .columns = {"TTEL:ID_TIPO_TEL", "TTEL:DESCRIPCION"},
        .tabs = {reference::tab("Por Código").key(TTEL_PORID)},
        .select = {},
    },
    .store = datos::TagStore::FilePos,
    .set = kTagSet,
    .key = "TTEL:ID_TIPO_TEL",
};

// The set's owner as the library writes it: the user, then the computer's name as it is stored.
inline const std::string& tag_set_pc() {
    static const std::string name(rt::clip(rt::fit_string(datos::computer_name(), 50)));
    return name;
}

// The bare side: the same work on TAGFILEPOS_ through the database's own client API.
class TagSetBare {
public:
    virtual ~TagSetBare() = default;
    // The keys inserted into kBareTagSet, each with its text, in one transaction with one statement.
    virtual void insert(const std::vector<std::string>& keys) = 0;
    virtual void clear_bare_set() = 0;
    virtual long count(std::int32_t set) = 0;
    // Every key of the set read in order; answers how many.
    virtual long walk(std::int32_t set) = 0;
};

// The thread's database made ready: no audit rows, no marks, the parameters the window reads.
inline void set_up_tag_browse() {
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    db::thread_connection().execute("DELETE FROM TAGFILEPOS_");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
        core::set_parameter(name, name == std::string("Idioma") ? "0" : "");
}

// "Marcar Todos" timed from the press to the window waiting again, beside the bare inserts of
// the same keys.
inline void time_mark_all(benchmark::State& state, TagSetBare& bare, long rows) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(rows));
    for (long n = 1; n <= rows; ++n) keys.push_back(code(n));
    double bare_total = 0, marked_total = 0;
    for (auto _ : state) {
        NEWTAGPOS_(kTagSet);
        TimedDisplay display({{rt::Input::Press, "?TagAll", {}, 0}, {rt::Input::Press, "?Cancelar", {}, 0}});
        GlobalRequest = SelectRecord;
        reference::run_tag_browse(kTiposEnTabla);
        const double marked = seconds(display.answered.at(0), display.waits.at(1));
        state.SetIterationTime(marked);
        marked_total += marked;
        db::thread_statement_log().clear();
        if (CNTTAGPOS_(kTagSet) != rows) state.SkipWithError("not every row was marked");

        const auto start = Clock::now();
        bare.insert(keys);
        bare_total += seconds(start, Clock::now());
        bare.clear_bare_set();
    }
    NEWTAGPOS_(kTagSet);
    state.counters["bare_ms"] = benchmark::Counter(bare_total * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? marked_total / bare_total : 0;
}

// The set of every row, made once for the count and the walk.
inline void mark_every_row(long rows) {
    NEWTAGPOS_(kTagSet);
    datos::TagRun run;
    for (long n = 1; n <= rows; ++n) {
        const std::string k = code(n);
        SETTAGPOS_(kTagSet, k, k);
    }
    run.end();
}

// `system` (the library's count or walk of the set of every row) timed beside the bare one, which
// must find as many keys; the bare mean in `unit` ("bare_us" or "bare_ms").
template <typename System, typename BareSide>
void time_over_every_row(benchmark::State& state, long rows, System system, BareSide bare_side, const char* unit) {
    mark_every_row(rows);
    double bare_total = 0, system_total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const long n = system();
        const double took = seconds(start, Clock::now());
        state.SetIterationTime(took);
        system_total += took;
        const auto bare_start = Clock::now();
        if (bare_side() != n) state.SkipWithError("the bare side found another number of keys");
        bare_total += seconds(bare_start, Clock::now());
    }
    NEWTAGPOS_(kTagSet);
    const double scale = std::string(unit) == "bare_us" ? 1e6 : 1e3;
    state.counters[unit] = benchmark::Counter(bare_total * scale, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? system_total / bare_total : 0;
}

inline void time_count(benchmark::State& state, TagSetBare& bare, long rows) {
    time_over_every_row(state, rows, [] { return long{CNTTAGPOS_(kTagSet)}; }, [&bare] { return bare.count(kTagSet); },
                        "bare_us");
}

inline void time_walk(benchmark::State& state, TagSetBare& bare, long rows) {
    time_over_every_row(state, rows, [] {
        long n = 0;
        for (std::string k = FSTTAGPOS_(kTagSet); !k.empty(); k = NXTTAGPOS_(kTagSet)) ++n;
        return n;
    }, [&bare] { return bare.walk(kTagSet); }, "bare_ms");
}

}  // namespace bench
