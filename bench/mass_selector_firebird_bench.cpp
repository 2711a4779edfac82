// The mass selector of clients over 100,000 generated clients of a Firebird server, each step
// beside the bare client API doing the same work, in the same iterations:
//   BM_MarkTable     "&Marcar" of Clientes:Seleccionador_TagFile (zone, active, e-mail and the
//                    working unit: about 30 % of the clients) until its result box, beside the
//                    bare INSERT … SELECT into TAGFILE_ in one transaction, that statement with
//                    the system's NOT EXISTS guard (guarded_ms) and the engine alone (engine_ms);
//   BM_MarkMemory    the same in Clientes:Seleccionador (the memory set), beside the bare query
//                    fetched row by row with a prepared insert of each id into an in-memory table;
//   BM_TextFile      every client's code marked from a text file of 10⁵ lines, beside a bare
//                    prepared look-up and insert per line in one transaction;
//   BM_NotBilled     "products not billed this month" over 5·10⁶ items in a book of its own,
//                    beside the same statement fetched into the in-memory table.
// MOLTRA_BENCH_PLAN=1 prints the statements' plans.
// The time reported is the system's; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_mass_selector_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run (and the
// book of BM_NotBilled when it runs, about four minutes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "bench/support/firebird_page.h"
#include "bench/support/mass_selector.h"
#include "bench/support/tables.h"
#include "client_selection/mass/text_marking.h"
#include "outside/datos/tags.h"
#include "outside/db/translator.h"
#include "outside/db/value.h"
#include "testing/data_generator.h"
#include "testing/firebird_db.h"

namespace {

using bench::FirebirdBare;
using client_selection::Criteria;
constexpr std::int32_t kSet = bench::kMassSet;
constexpr long kClients = 100'000;

FirebirdTempDb& database() {
    return bench::filled_database([](db::Connection& c) { bench::fill_mass_clients(c, kClients); });
}

// The statement as this server takes it, and its values as the texts the bare side binds.
struct BareStatement {
    std::string sql;
    std::vector<std::string> texts;
};

BareStatement for_server(const std::string& sql, const db::Params& params) {
    BareStatement out{db::translate_to_firebird(sql).sql, {}};
    for (const db::Param& p : params) {
        if (const auto* s = std::get_if<std::string>(&p)) out.texts.push_back(*s);
        else if (const auto* n = std::get_if<std::int64_t>(&p)) out.texts.push_back(std::to_string(*n));
        else if (const auto* t = std::get_if<db::DateTimeParam>(&p)) out.texts.push_back(db::datetime_param_text(*t));
        else throw std::runtime_error("a value of another type");
    }
    return out;
}

// The system's statement that marked the set, from the thread's statement log, as sent to the server.
std::string marking_statement() {
    for (const db::LoggedStatement& st : db::thread_statement_log())
        if (st.sql.starts_with("INSERT INTO TAGFILE_")) return db::translate_to_firebird(st.sql).sql;
    return {};
}

// The server leaves a deleted row's versions until a reader comes across them and removes them;
// the set emptied before each run is read once (untimed), so that no run pays for the last one's.
void collect_garbage() { db::thread_connection().first_row("SELECT COUNT(*) FROM TAGFILE_ WHERE NRO_TAG = 90400"); }

void BM_MarkTable(benchmark::State& state) {
    FirebirdBare bare(database().settings());
    bench::set_up_mass_selector();
    const Criteria c = bench::thirty_percent();
    const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c, false);
    const std::string user = std::to_string(datos::current_user());
    const std::string bare_sql = "INSERT INTO TAGFILE_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) SELECT " + user +
                                 ", 'bench', 90400, cli.Id_Cliente, CAST(cli.Id_Cliente AS VARCHAR(20)) FROM clientes cli WHERE " +
                                 b.where.text;
    const BareStatement insert = for_server(bare_sql, b.where.params);
    // The same with the system's guard: a client already in the set is not inserted again.
    const BareStatement guarded = for_server(bare_sql + " AND NOT EXISTS (SELECT 1 FROM TAGFILE_ t WHERE t.ID_USUARIO = " +
                                                 user + " AND t.PC = 'bench' AND t.NRO_TAG = 90400 AND t.CLAVE = cli.Id_Cliente)",
                                             b.where.params);
    double system = 0, bare_total = 0, guarded_total = 0, engine_total = 0;
    const bool plan = std::getenv("MOLTRA_BENCH_PLAN") != nullptr;
    {
        // One marking by each side first, untimed: the first after the fill took the server up to
        // seconds more than the next ones.
        const auto start = bench::Clock::now();
        if (client_selection::run_selection(c, b.where, datos::TagStore::File, true) != 0) state.SkipWithError("the engine failed");
        NEWTAG_(kSet);
        if (plan) std::fprintf(stderr, "first marking: %.1f ms\n", bench::seconds(start, bench::Clock::now()) * 1e3);
        bare.write([&] { bare.page(insert.sql.c_str(), insert.texts); });
        bare.write([&] { bare.page("DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400"); });
    }
    for (auto _ : state) {
        NEWTAG_(kSet);
        db::thread_statement_log().clear();
        collect_garbage();
        system += bench::press_marcar(false, c, state);
        const long marked = CNTTAG_(kSet);
        if (plan) {
            const std::string sql = marking_statement();
            std::fprintf(stderr, "system: %s\n%s\n", sql.c_str(), FirebirdBare::Statement(bare, sql.c_str()).plan().c_str());
        }
        NEWTAG_(kSet);
        {   // the engine alone, without the window: its statement in its transaction
            collect_garbage();
            const auto start = bench::Clock::now();
            if (client_selection::run_selection(c, b.where, datos::TagStore::File, true) != 0)
                state.SkipWithError("the engine failed");
            engine_total += bench::seconds(start, bench::Clock::now());
            if (CNTTAG_(kSet) != marked) state.SkipWithError("the engine marked other clients");
            NEWTAG_(kSet);
        }
        for (const BareStatement* st : {&insert, &guarded}) {
            bare.write([&] { bare.page("DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400"); });
            collect_garbage();
            const auto start = bench::Clock::now();
            bare.write([&] { bare.page(st->sql.c_str(), st->texts); });
            (st == &insert ? bare_total : guarded_total) += bench::seconds(start, bench::Clock::now());
            std::vector<std::string> count;
            bare.page("SELECT COUNT(*) FROM TAGFILE_ WHERE NRO_TAG = 90400", {}, &count);
            if (std::stol(count.at(0)) != marked) state.SkipWithError("the bare statement marked other clients");
            if (plan) std::fprintf(stderr, "%s\n", FirebirdBare::Statement(bare, st->sql.c_str()).plan().c_str());
        }
        state.counters["marked"] = static_cast<double>(marked);
    }
    bare.write([&] { bare.page("DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400"); });
    bench::report_mass(state, system, bare_total);
    state.counters["guarded_ms"] = benchmark::Counter(guarded_total * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio_guarded"] = guarded_total > 0 ? system / guarded_total : 0;
    state.counters["engine_ms"] = benchmark::Counter(engine_total * 1e3, benchmark::Counter::kAvgIterations);
}

// "&Marcar" of the memory window beside the query fetched row by row, each id put into the bare
// side's in-memory table.
void mark_in_memory(benchmark::State& state, FirebirdBare& bare, const Criteria& c, const BareStatement& query) {
    FirebirdBare::Statement st(bare, query.sql.c_str());
    if (std::getenv("MOLTRA_BENCH_PLAN")) std::fprintf(stderr, "%s\n%s\n", query.sql.c_str(), st.plan().c_str());
    bench::MemoryMarks memory;
    double system = 0, bare_total = 0;
    for (auto _ : state) {
        NEWTAG_PTRM(kSet);
        system += bench::press_marcar(true, c, state);
        const auto start = bench::Clock::now();
        memory.begin();
        const long n = st.run(query.texts, nullptr, [&](const FirebirdBare::Statement& row) {
            memory.add(std::stoll(row.cell(0)));
        });
        memory.commit();
        bare_total += bench::seconds(start, bench::Clock::now());
        if (n != CNTTAG_PTRM(kSet)) state.SkipWithError("the bare query read other clients");
        state.counters["marked"] = static_cast<double>(n);
    }
    NEWTAG_PTRM(kSet);
    bench::report_mass(state, system, bare_total);
}

void BM_MarkMemory(benchmark::State& state) {
    FirebirdBare bare(database().settings());
    bench::set_up_mass_selector();
    const Criteria c = bench::thirty_percent();
    const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c, true);
    mark_in_memory(state, bare, c, for_server(client_selection::base_statement(false) + b.where.text, b.where.params));
}

void BM_TextFile(benchmark::State& state) {
    FirebirdBare bare(database().settings());
    bench::set_up_mass_selector();
    const std::string file = bench::scratch_folder() + "/codes_firebird_100000.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (long i = 1; i <= kClients; ++i) out << i << "\r\n";
    }
    double system = 0, bare_total = 0;
    for (auto _ : state) {
        system += bench::time_file_marking(state, file, kClients);
        bare.write([&] { bare.page("DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400"); });
        long marked = 0;
        const auto bare_start = bench::Clock::now();
        bare.write([&] {
            FirebirdBare::Statement look(bare, "SELECT Id_Cliente FROM Clientes WHERE Id_Cliente = ?");
            FirebirdBare::Statement insert(bare, "INSERT INTO TAGFILE_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) "
                                                 "VALUES (0, 'bench', 90400, ?, ?)");
            std::ifstream in(file, std::ios::binary);
            std::vector<std::string> found;
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (look.run({line}, &found) == 1) {
                    insert.run({found.at(0), line});
                    ++marked;
                }
            }
        });
        bare_total += bench::seconds(bare_start, bench::Clock::now());
        if (marked != kClients) state.SkipWithError("the bare run marked another count");
    }
    bare.write([&] { bare.page("DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400"); });
    bench::report_mass(state, system, bare_total);
}

// The book "not billed in the month" reads: 10⁵ clients (through the generator), 10⁶ vouchers of
// type FB (which commits billing) and 5·10⁶ items of product CS, the generator's rows for these two
// tables, written on the server by EXECUTE BLOCKs of 50,000 vouchers, each block its own
// transaction; then the indexes' statistics, as a kept database has them. The contracts and the
// current account the generator also writes are left out: the statement reads neither.
constexpr long kVouchers = kClients * 10;
constexpr long kBlock = 50'000;

// The generator's insert with its markers named, for a block's body.
std::string with_names(const std::string& sql, std::initializer_list<const char*> names) {
    std::string out;
    auto name = names.begin();
    for (char ch : sql) {
        if (ch == '?' && name != names.end()) out += std::string(":") + *name++;
        else out += ch;
    }
    return out;
}

void fill_vouchers(const db::Settings& settings) {
    using testing_data::Table;
    auto insert = [](Table t) { return db::translate_to_firebird(testing_data::insert_sql(t)).sql; };
    const std::string block =
        "EXECUTE BLOCK (FROM_I BIGINT = ?, TO_I BIGINT = ?, CLIENTS BIGINT = ?) AS "
        "DECLARE I BIGINT; DECLARE N BIGINT; DECLARE TR BIGINT; DECLARE CL BIGINT; DECLARE D TIMESTAMP; "
        "DECLARE NET BIGINT; DECLARE VAT BIGINT; DECLARE NT BIGINT; DECLARE VT BIGINT; "
        "DECLARE M_NET NUMERIC(18,2); DECLARE M_VAT NUMERIC(18,2); DECLARE M_FIN NUMERIC(18,2); "
        "DECLARE M_NT NUMERIC(18,2); DECLARE M_VT NUMERIC(18,2); DECLARE M_TOT NUMERIC(18,2); "
        "BEGIN I = FROM_I; WHILE (I < TO_I) DO BEGIN "
        "TR = I + 1; CL = 1 + MOD(I, CLIENTS); D = DATEADD(MONTH, MOD(I, 12), TIMESTAMP '2025-01-01 00:00:00'); "
        "NT = 0; VT = 0; N = 1; "
        "WHILE (N <= 5) DO BEGIN "
        "NET = 100000 + MOD(TR * 7 + N * 13, 900000); VAT = (NET * 21 + 50) / 100; NT = NT + NET; VT = VT + VAT; "
        "M_NET = CAST(NET AS NUMERIC(18,2)) / 100; M_VAT = CAST(VAT AS NUMERIC(18,2)) / 100; "
        "M_FIN = CAST(NET + VAT AS NUMERIC(18,2)) / 100; " +
        with_names(insert(Table::Cbtes_Items), {"TR", "N", "CL", "M_NET", "M_NET", "M_NET", "M_VAT", "M_FIN", "D"}) +
        "; N = N + 1; END "
        "M_NT = CAST(NT AS NUMERIC(18,2)) / 100; M_VT = CAST(VT AS NUMERIC(18,2)) / 100; "
        "M_TOT = CAST(NT + VT AS NUMERIC(18,2)) / 100; " +
        with_names(insert(Table::Cbtes), {"TR", "TR", "CL", "D", "M_NT", "M_VT", "M_TOT", "M_TOT"}) +
        "; I = I + 1; END END";
    FirebirdBare bare(settings);
    for (long from = 0; from < kVouchers; from += kBlock)
        bare.write([&] { bare.page(block.c_str(), {std::to_string(from), std::to_string(from + kBlock), std::to_string(kClients)}); });
    std::vector<std::string> indexes;
    FirebirdBare::Statement names(bare, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE TRIM(RDB$RELATION_NAME) IN "
                                        "('CBTES', 'CBTES_ITEMS', 'CLIENTES', 'CBTES_TIPOS')");
    names.run({}, nullptr, [&](const FirebirdBare::Statement& row) { indexes.push_back(row.cell(0)); });
    for (const std::string& index : indexes)
        bare.write([&] { bare.page(("SET STATISTICS INDEX \"" + index + "\"").c_str()); });
}

FirebirdTempDb& book() {
    static FirebirdTempDb db([](db::Connection& c) {
        datos::create_schema(c);
        testing_data::generate(c, testing_data::Volume{kClients, 0, 0, 0});
        c.execute("DELETE FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'FB'");
        c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_FACTURA) VALUES ('FB', 'Factura B', 1)");
    });
    static const bool filled = [] {
        db.connection();   // the schema and the clients first
        const auto start = bench::Clock::now();
        fill_vouchers(db.settings());
        std::fprintf(stderr, "vouchers and items written in %.1f s\n", bench::seconds(start, bench::Clock::now()));
        return true;
    }();
    (void)filled;
    return db;
}

// "&Marcar" of the memory window with "no facturado en mes" for product CS (set 90) in March 2025,
// beside the same statement fetched row by row into the bare side's in-memory table. Runs last:
// its database becomes the thread's.
void BM_NotBilled(benchmark::State& state) {
    FirebirdBare bare(book().settings());
    bench::set_up_mass_selector();
    const bench::NotBilled n = bench::not_billed_in_march();
    mark_in_memory(state, bare, n.criteria, for_server(n.sql, n.params));
    NEWTAG_POSM(client_selection::kProductsSet);
}

void steps(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3); }

BENCHMARK(BM_MarkTable)->Apply(steps);
BENCHMARK(BM_MarkMemory)->Apply(steps);
BENCHMARK(BM_TextFile)->Apply(steps);
BENCHMARK(BM_NotBilled)->Apply(steps);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
