// The availability search of places over the 1,000 places of one sector (beside 1,000 of another)
// with 100,000 bookings, side by side with one bare SELECT of the sector's places with NOT EXISTS
// over the bookings, on the embedded database (the SQLite C API) and on a Firebird server (its
// bare client API). The time reported is the search's; the counters give the bare time and the
// ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_place_availability_bench
//
// The SQLite file is generated once under $TMPDIR/moltra-bench and kept; the Firebird database is
// filled once per run on the tests' private server (or MOLTRA_FIREBIRD_TEST_DIR's).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>

#include "bench/support/firebird_page.h"
#include "bench/support/tables.h"
#include "bench/support/timed_display.h"
#include "contracts/availability.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/firebird_db.h"

namespace {

constexpr int kPlaces = 1000;       // of each of the two sectors
constexpr int kBookings = 100'000;
constexpr int kItemsEach = 10;      // bookings per voucher; every tenth voucher annulled
constexpr std::int32_t kSector = 5;
const rt::Date kFirstDay = rt::date_of(2027, 1, 1);
const rt::Date kFrom = rt::date_of(2027, 6, 10), kTo = rt::date_of(2027, 6, 19);

std::string place(int n) {
    char code[16];
    std::snprintf(code, sizeof code, "L%05d", n);
    return code;
}

// Bookings of one to seven days spread over three years, over the places of both sectors.
void fill(db::Connection& c) {
    c.begin();
    for (int n = 0; n < 2 * kPlaces; ++n)
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION_RESUMIDA, CALLE, FILA, COLUMNA, ACTIVO, TIPO) "
                  "VALUES (?, ?, ?, ?, ?, 1, 'L')",
                  {place(n), bench::description(n), std::to_string(n < kPlaces ? kSector : kSector + 1),
                   std::to_string(n % kPlaces / 40), std::to_string(n % 40 + 1)});
    for (int v = 1; v <= kBookings / kItemsEach; ++v)
        c.execute("INSERT INTO Cbtes (ID_TRANS, ID_ESTADO_CBTE) VALUES (?, ?)", {std::int64_t{v}, std::int64_t{v % 10 == 0 ? 3 : 1}});
    for (long b = 0; b < kBookings; ++b) {
        const long mix = b * 7919 % 1'000'003;
        const rt::Date start = kFirstDay + static_cast<rt::Date>(mix % 1095);
        c.execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, FECHA_QA, FECHA_VENC) VALUES (?, ?, ?, ?, ?)",
                  {std::int64_t{b / kItemsEach + 1}, std::int64_t{b % kItemsEach + 1}, place(static_cast<int>(mix % (2 * kPlaces))),
                   db::DateParam{start}, db::DateParam{start + static_cast<rt::Date>(mix % 7)}});
    }
    c.commit();
}

// The sector's free places as a hand-written query reads them.
constexpr const char* kBare =
    "SELECT P.ID_PRODUCTO, P.DESCRIPCION_RESUMIDA, P.CALLE, P.FILA, P.COLUMNA FROM Productos P "
    "WHERE P.CALLE = ? AND P.ACTIVO = 1 AND P.TIPO = 'L' AND NOT EXISTS (SELECT 1 FROM Cbtes_Items I "
    "INNER JOIN Cbtes C ON C.ID_TRANS = I.ID_TRANS WHERE I.ID_PRODUCTO = P.ID_PRODUCTO AND "
    "COALESCE(C.ID_ESTADO_CBTE, 0) <> 3 AND I.FECHA_QA < ? AND COALESCE(I.FECHA_VENC, I.FECHA_QA) >= ?)";

void time_search(benchmark::State& state, const std::function<int()>& bare) {
    const int expected = bare();
    double search_total = 0, bare_total = 0;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        const contracts::PlaceSearch found = contracts::search_places(kSector, kFrom, kTo);
        const double search = bench::seconds(start, bench::Clock::now());
        state.SetIterationTime(search);
        search_total += search;
        if (found.failed || found.total != kPlaces || static_cast<int>(found.free.size()) != expected)
            state.SkipWithError("the search and the bare query disagree");
        const auto bare_start = bench::Clock::now();
        bare();
        bare_total += bench::seconds(bare_start, bench::Clock::now());
    }
    state.counters["free"] = expected;
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? search_total / bare_total : 0;
}

void BM_SearchOnSqlite(benchmark::State& state) {
    const std::string path = bench::generated_database("places_" + std::to_string(kBookings) + ".db", fill);
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(bare, kBare, -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(bare));
        sqlite3_close(bare);
        return;
    }
    const std::string sector = std::to_string(kSector), until = rt::date_to_iso(kTo + 1), from = rt::date_to_iso(kFrom);
    time_search(state, [&] {
        sqlite3_bind_text(st, 1, sector.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, until.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, from.c_str(), -1, SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            ++rows;
        }
        sqlite3_reset(st);
        return rows;
    });
    sqlite3_finalize(st);
    sqlite3_close(bare);
}

void BM_SearchOnFirebird(benchmark::State& state) {
    static FirebirdTempDb db([](db::Connection& c) {
        datos::create_schema(c);
        fill(c);
    });
    db::configure(db.settings());
    db::close_thread_connection();
    db::thread_connection();   // the first connection makes and fills the database
    bench::FirebirdBare bare(db.settings());
    const std::vector<std::string> texts{std::to_string(kSector), rt::date_to_iso(kTo + 1), rt::date_to_iso(kFrom)};
    time_search(state, [&] { return bare.page(kBare, texts); });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_SearchOnSqlite", BM_SearchOnSqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    if (const std::string why = testing_firebird::unavailable(); why.empty())
        benchmark::RegisterBenchmark("BM_SearchOnFirebird", BM_SearchOnFirebird)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    else
        std::fprintf(stderr, "no Firebird server: %s\n", why.c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
