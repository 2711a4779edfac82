// The mass selector of clients over 100,000 generated clients of a Firebird server, each step
// beside the bare client API doing the same work, in the same iterations:
//   BM_MarkTable     "&Marcar" of Clientes:Seleccionador_TagFile (zone, active, e-mail and the
//                    working unit: about 30 % of the clients) until its result box, beside the
//                    bare INSERT … SELECT into TAGFILE_ in one transaction;
//   BM_MarkMemory    the same in Clientes:Seleccionador (the memory set), beside the bare query
//                    fetched row by row with a prepared insert of each id into an in-memory table;
//   BM_TextFile      every client's code marked from a text file of 10⁵ lines, beside a bare
//                    prepared look-up and insert per line in one transaction.
// The time reported is the system's; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_mass_selector_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>

#include <fstream>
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

void BM_MarkTable(benchmark::State& state) {
    FirebirdBare bare(database().settings());
    bench::set_up_mass_selector();
    const Criteria c = bench::thirty_percent();
    const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c, false);
    const std::string user = std::to_string(datos::current_user());
    const BareStatement insert = for_server(
        "INSERT INTO TAGFILE_ (ID_USUARIO, PC, NRO_TAG, CLAVE, TEXTO) SELECT " + user +
            ", 'bench', 90400, cli.Id_Cliente, CAST(cli.Id_Cliente AS VARCHAR(20)) FROM clientes cli WHERE " + b.where.text,
        b.where.params);
    double system = 0, bare_total = 0;
    for (auto _ : state) {
        NEWTAG_(kSet);
        system += bench::press_marcar(false, c, state);
        const long marked = CNTTAG_(kSet);
        NEWTAG_(kSet);
        bare.write([&] { bare.page("DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400"); });
        const auto start = bench::Clock::now();
        bare.write([&] { bare.page(insert.sql.c_str(), insert.texts); });
        bare_total += bench::seconds(start, bench::Clock::now());
        std::vector<std::string> count;
        bare.page("SELECT COUNT(*) FROM TAGFILE_ WHERE NRO_TAG = 90400", {}, &count);
        if (std::stol(count.at(0)) != marked) state.SkipWithError("the bare statement marked other clients");
        state.counters["marked"] = static_cast<double>(marked);
    }
    bare.write([&] { bare.page("DELETE FROM TAGFILE_ WHERE NRO_TAG = 90400"); });
    bench::report_mass(state, system, bare_total);
}

void BM_MarkMemory(benchmark::State& state) {
    FirebirdBare bare(database().settings());
    bench::set_up_mass_selector();
    const Criteria c = bench::thirty_percent();
    const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c, true);
    const BareStatement query = for_server(client_selection::base_statement(false) + b.where.text, b.where.params);
    FirebirdBare::Statement st(bare, query.sql.c_str());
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

void steps(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3); }

BENCHMARK(BM_MarkTable)->Apply(steps);
BENCHMARK(BM_MarkMemory)->Apply(steps);
BENCHMARK(BM_TextFile)->Apply(steps);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
