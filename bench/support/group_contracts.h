#pragma once
// What the benchmarks of a group head's contracts with the billing check on share on each backend:
// the generated book with its family group, the window's setting up and its timed opening beside a
// bare side's look-ups of the same voucher rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "contracts/client_contracts.h"
#include "core/services/parameters.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "testing/data_generator.h"

#include "bench/support/timed_display.h"

namespace bench {

inline constexpr int kGroup = 10;        // clients of the group, its head first
inline constexpr int kContracts = 50;    // theirs, contracts 1 to 50

// The generated book for `vouchers` (no items), then a group of new clients holding contracts 1 to
// 50, and every voucher given a contract in turn (each contract has vouchers / contracts of them).
// Remainders by integer division, which both dialects have alike.
inline void fill_group_book(db::Connection& c, long vouchers) {
    testing_data::Volume v = testing_data::proportions(vouchers / 10);
    v.items = 0;
    testing_data::generate(c, v);
    const std::int64_t head = c.first_row("SELECT MAX(ID_CLIENTE) + 1 FROM Clientes")[0].integer();
    c.begin();
    for (int i = 0; i < kGroup; ++i)
        c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO, ID_CLIENTE_REF, ACTIVO) "
                  "VALUES (?, ?, ?, ?, 1)",
                  {head + i, "Grupo " + std::to_string(i), "G" + std::to_string(i), i == 0 ? std::int64_t{0} : head});
    const std::string group = std::to_string(kGroup), contracts = std::to_string(v.contracts);
    c.execute("UPDATE Contratos SET ID_CLIENTE = ? + (ID_CONTRATO - 1) - ((ID_CONTRATO - 1) / " + group + ") * " + group +
                  " WHERE ID_CONTRATO <= ?",
              {head, std::int64_t{kContracts}});
    c.execute("UPDATE Cbtes SET ID_CONTRATO = 1 + (ID_TRANS - 1) - ((ID_TRANS - 1) / " + contracts + ") * " + contracts);
    c.commit();
}

// The parameters and the user's choice the window reads, on the thread's database; answers the
// group's head.
inline std::int32_t set_up_group_contracts() {
    for (auto [name, value] : {std::pair{"Idioma", "0"}, {"LockTimeOut", ""}, {"Browse_Alto_Fila", ""},
                               {"Val_Contr_Facturado", "1"}, {"Val_Deuda_Desde", ""}, {"Cont_Permit_CliInac", "1"},
                               {"Generar_CRM_Turnos", "0"}, {"Contrato_Cuota_Agui", "0"}, {"Moneda_Nacional", "PES"}})
        core::set_parameter(name, value);
    UsuarioVar_Grabar(1, 0, "Contratos:Cli", "Loc:Agrupar_GF", "1");
    return static_cast<std::int32_t>(
        db::thread_connection().first_row("SELECT MAX(ID_CLIENTE) - " + std::to_string(kGroup - 1) + " FROM Clientes")[0].integer());
}

// The window opened for `head` until it first waits, beside `look_up_all` (the bare side's look-up
// of each contract's first voucher not annulled, which answers how many it found), run once untimed
// first: the window's audit row has emptied a bare handle's cache. MOLTRA_BENCH_SQL=1 prints the
// statements of each opening.
inline void time_group_opening(benchmark::State& state, std::int32_t head, const std::function<int()>& look_up_all) {
    double window_total = 0, bare_total = 0;
    for (auto _ : state) {
        TimedDisplay display({{rt::Input::Press, "?Salir", {}, 0}});
        const auto start = Clock::now();
        GlobalRequest = 0;
        Contratos_Cli(head);
        const double window = seconds(start, display.waits.at(0));
        state.SetIterationTime(window);
        window_total += window;
        if (std::getenv("MOLTRA_BENCH_SQL")) {
            for (const db::LoggedStatement& st : db::thread_statement_log()) std::fprintf(stderr, "%s\n", st.sql.c_str());
            std::fprintf(stderr, "-- %zu statements\n", db::thread_statement_log().size());
        }
        db::thread_statement_log().clear();
        if (display.messages != 0) state.SkipWithError("a message box came up");

        look_up_all();
        const auto bare_start = Clock::now();
        if (look_up_all() != kContracts) state.SkipWithError("a contract of the group has no voucher");
        bare_total += seconds(bare_start, Clock::now());
    }
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? window_total / bare_total : 0;
}

}  // namespace bench
