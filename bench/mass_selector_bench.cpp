// The mass selector of clients over a generated book, each step beside the bare SQLite statement
// that does the same work, in the same iterations:
//   BM_MarkTable/N   "&Marcar" of Clientes:Seleccionador_TagFile (zone, active, e-mail and the
//                    working unit: about 30 % of the clients) until its result box, beside the
//                    bare INSERT … SELECT into TAGFILE_;
//   BM_MarkMemory/N  the same in Clientes:Seleccionador (the memory set), beside the bare query
//                    stepped with a prepared insert of each id into an in-memory table;
//   BM_NotBilled     "products not billed in the month" over 5·10⁶ items, beside the bare query
//                    stepped the same way (MOLTRA_BENCH_PLAN=1 prints its plan);
//   BM_TextFile      10⁵ client codes marked from a text file, beside a bare prepared look-up and
//                    insert per line in one transaction.
// The time reported is the system's; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_mass_selector_bench
//
// The databases are generated once per size under $TMPDIR/moltra-bench and kept for later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>

#include "bench/support/mass_selector.h"
#include "bench/support/tables.h"
#include "client_selection/mass/text_marking.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "outside/db/value.h"
#include "outside/runtime/date_time.h"

namespace {

using client_selection::Criteria;
constexpr std::int32_t kSet = bench::kMassSet;

std::string clients(long n) {
    return bench::generated_database("mass_clients_" + std::to_string(n) + ".db",
                                     [n](db::Connection& c) { bench::fill_mass_clients(c, n); });
}

// The full demo proportions of 10⁵ clients: 10⁶ vouchers of type FB (which commits billing) and
// 5·10⁶ items of product CS, dated the first of a month of 2025.
std::string book() {
    return bench::generated_database("mass_book_100000.db", [](db::Connection& c) {
        testing_data::generate(c, testing_data::proportions(100'000));
        c.execute("DELETE FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'FB'");
        c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_FACTURA) VALUES ('FB', 'Factura B', 1)");
    });
}

void open(const std::string& path) {
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    bench::set_up_mass_selector();
}

// The criteria's statement as SQLite runs it, its values bound.
sqlite3_stmt* prepare(sqlite3* db, std::string sql, const db::Params& params) {
    for (std::size_t at; (at = sql.find("ISNULL(")) != std::string::npos;) sql.replace(at, 7, "IFNULL(");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    int i = 0;
    for (const db::Param& p : params) {
        ++i;
        if (const auto* s = std::get_if<std::string>(&p)) sqlite3_bind_text(st, i, s->c_str(), -1, SQLITE_TRANSIENT);
        else if (const auto* n = std::get_if<std::int64_t>(&p)) sqlite3_bind_int64(st, i, *n);
        else if (const auto* t = std::get_if<db::DateTimeParam>(&p))
            sqlite3_bind_text(st, i, db::datetime_param_text(*t).c_str(), -1, SQLITE_TRANSIENT);
        else throw std::runtime_error("a value of another type");
    }
    return st;
}

using bench::exec;

// The ids the statement returns, each inserted by a prepared statement into an in-memory table,
// in one transaction: the bare counterpart of the memory store.
long step_into_memory(bench::MemoryMarks& memory, sqlite3_stmt* query) {
    memory.begin();
    long n = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        memory.add(sqlite3_column_int64(query, 0));
        ++n;
    }
    sqlite3_reset(query);
    memory.commit();
    return n;
}

// "&Marcar" of the memory window beside the bare statement stepped into an in-memory table; closes
// the bare handle.
void mark_in_memory(benchmark::State& state, const Criteria& c, sqlite3* bare, const std::string& sql, const db::Params& params) {
    bench::MemoryMarks memory;
    sqlite3_stmt* query = prepare(bare, sql, params);
    double system = 0, bare_total = 0;
    for (auto _ : state) {
        NEWTAG_PTRM(kSet);
        system += bench::press_marcar(true, c, state);
        const auto start = bench::Clock::now();
        const long n = step_into_memory(memory, query);
        bare_total += bench::seconds(start, bench::Clock::now());
        if (n != CNTTAG_PTRM(kSet)) state.SkipWithError("the bare query read other clients");
        state.counters["marked"] = static_cast<double>(n);
    }
    NEWTAG_PTRM(kSet);
    sqlite3_finalize(query);
    sqlite3_close(bare);
    bench::report_mass(state, system, bare_total);
}

void BM_MarkTable(benchmark::State& state) {
    const std::string path = clients(state.range(0));
    open(path);
    const Criteria c = bench::thirty_percent();
    const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c, false);
    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READWRITE);
    const std::string user = std::to_string(datos::current_user());
    double system = 0, bare_total = 0;
    for (auto _ : state) {
        NEWTAG_(kSet);
        system += bench::press_marcar(false, c, state);
        const long marked = CNTTAG_(kSet);
        NEWTAG_(kSet);
        exec(bare, "DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400");
        sqlite3_stmt* st = prepare(bare, "INSERT INTO TAGFILE_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) SELECT " + user +
                                             ", 'bench', 90400, cli.Id_Cliente, CAST(cli.Id_Cliente AS TEXT) FROM clientes cli WHERE " +
                                             b.where.text, b.where.params);
        const auto start = bench::Clock::now();
        exec(bare, "BEGIN");
        sqlite3_step(st);
        exec(bare, "COMMIT");
        bare_total += bench::seconds(start, bench::Clock::now());
        if (sqlite3_changes(bare) != marked) state.SkipWithError("the bare statement marked other clients");
        sqlite3_finalize(st);
        state.counters["marked"] = static_cast<double>(marked);
    }
    exec(bare, "DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400");
    sqlite3_close(bare);
    bench::report_mass(state, system, bare_total);
}

void BM_MarkMemory(benchmark::State& state) {
    const std::string path = clients(state.range(0));
    open(path);
    const Criteria c = bench::thirty_percent();
    const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c, true);
    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    mark_in_memory(state, c, bare, client_selection::base_statement(false) + b.where.text, b.where.params);
}

void BM_NotBilled(benchmark::State& state) {
    const std::string path = book();
    {
        // With its statistics gathered, as a kept database has them: without them SQLite drives
        // the sub-query from the product's index and reads the month's items once per client.
        sqlite3* stats = bench::open_bare(path, SQLITE_OPEN_READWRITE);
        exec(stats, "ANALYZE");
        sqlite3_close(stats);
    }
    open(path);
    const bench::NotBilled n = bench::not_billed_in_march();
    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    if (std::getenv("MOLTRA_BENCH_PLAN")) {
        sqlite3_stmt* plan = prepare(bare, "EXPLAIN QUERY PLAN " + n.sql, n.params);
        while (sqlite3_step(plan) == SQLITE_ROW) std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }
    mark_in_memory(state, n.criteria, bare, n.sql, n.params);
    NEWTAG_POSM(client_selection::kProductsSet);
}

void BM_TextFile(benchmark::State& state) {
    const std::string path = clients(1'000'000);
    open(path);
    const std::string file = bench::scratch_folder() + "/codes_100000.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (long i = 1; i <= 100'000; ++i) out << (i * 7) << "\r\n";
    }
    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* look = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(bare, "SELECT Id_Cliente FROM Clientes WHERE Id_Cliente = ?", -1, &look, nullptr);
    sqlite3_prepare_v2(bare, "INSERT INTO TAGFILE_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) VALUES (0, 'bench', 90400, ?, ?)", -1,
                       &insert, nullptr);
    double system = 0, bare_total = 0;
    for (auto _ : state) {
        system += bench::time_file_marking(state, file, 100'000);
        exec(bare, "DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400");
        const auto bare_start = bench::Clock::now();
        exec(bare, "BEGIN");
        std::ifstream in(file, std::ios::binary);
        long marked = 0;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            sqlite3_bind_int64(look, 1, std::atoll(line.c_str()));
            if (sqlite3_step(look) == SQLITE_ROW) {
                sqlite3_bind_int64(insert, 1, sqlite3_column_int64(look, 0));
                sqlite3_bind_text(insert, 2, line.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
                ++marked;
            }
            sqlite3_reset(look);
        }
        exec(bare, "COMMIT");
        bare_total += bench::seconds(bare_start, bench::Clock::now());
        if (marked != 100'000) state.SkipWithError("the bare run marked another count");
    }
    exec(bare, "DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400");
    sqlite3_finalize(look);
    sqlite3_finalize(insert);
    sqlite3_close(bare);
    bench::report_mass(state, system, bare_total);
}

BENCHMARK(BM_MarkTable)->Arg(100'000)->Arg(1'000'000)->ArgName("clients")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkMemory)->Arg(100'000)->Arg(1'000'000)->ArgName("clients")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NotBilled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
