#pragma once
// What the benchmarks of the contract form (CONTRATOS:FICHA) share on each backend: the contract of
// 50 lines, each of its own product priced by the contract's price list, the form's setting up,
// and its timed opening and save beside a bare side's reads and write of the same rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "contracts/tests/stored_contract.h"
#include "core/services/parameters.h"
#include "outside/db/connection.h"

#include "bench/support/timed_display.h"

namespace bench {

inline constexpr int kContractLines = 50;

// Contract 1 of client 1, on price list 1, with lines 1 to 50 of products P1 to P50.
inline void fill_contract_of_50_lines(db::Connection& c) {
    c.begin();
    c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('PES', 1)");
    c.execute("INSERT INTO PRODUCTOS_TASAIVA (ID_IVA, DESCRIPCION, PORC, PORC1) VALUES ('21', 'IVA 21', 21, 21)");
    c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO, ID_LISTA_PRECIO) VALUES (1, 'Socio 1', 1, 1)");
    c.execute("INSERT INTO Contratos_Tipos (ID_TIPO_CON, DESCRIPCION, ACTIVO) VALUES (1, 'Cuota', 1)");
    c.execute("INSERT INTO PROD_LISTAS_PRECIOS (ID_LISTA_PRECIO, DESCRIPCION, ACTIVO, FLAG_PERMITIR_USU, CANT_CUOTAS) "
              "VALUES (1, 'Socios', 1, 2, 1)");
    c.execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ID_TIPO_CON, ACTIVO, FECHA_ALTA, FECHA_DESDE, ID_LISTA_PRECIO) "
              "VALUES (1, 1, 1, 1, ?, ?, 1)",
              {db::DateParam{rt::date_of(2026, 1, 1)}, db::DateParam{rt::date_of(2026, 1, 1)}});
    for (int i = 1; i <= kContractLines; ++i) {
        const std::string code = "P" + std::to_string(i);
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, DESCRIPCION_DETALLADA, ID_IVA, PRECIO_GRAVADO, "
                  "ID_MONEDA_P, ACTIVO) VALUES (?, ?, ?, '21', ?, 'PES', 1)",
                  {code, "Producto " + std::to_string(i), "Producto número " + std::to_string(i), std::int64_t{100 + i}});
        c.execute("INSERT INTO Prod_Listas_Precios_Items (ID_LISTA_PRECIO, ID_PRODUCTO, ID_MONEDA, PRECIO) VALUES (1, ?, 'PES', ?)",
                  {code, std::int64_t{90 + i}});
        c.execute("INSERT INTO Contratos_Prod (ID_CONTRATO, ITEM, ID_PRODUCTO, CANTIDAD, PRECIO, FLAG_FACTURABLE) "
                  "VALUES (1, ?, ?, 1, 0, 1)",
                  {std::int64_t{i}, code});
    }
    c.commit();
}

// The parameters the form and its save read, on the thread's database.
inline void set_up_contract_form() {
    for (auto [name, value] : {std::pair{"Idioma", "0"}, {"LockTimeOut", ""}, {"Browse_Alto_Fila", ""}, {"Moneda_Nacional", "PES"},
                               {"Calc_Edad_Func", "0"}, {"Iva_RI", "RI"}, {"Generar_CRM_Turnos", "0"}})
        core::set_parameter(name, value);
}

// The contract read into CONT and the form run to change it, answered by the installed display.
// MOLTRA_BENCH_SQL=1 prints the statements of each run.
inline void run_contract_form() {
    db::thread_statement_log().clear();
    contracts_test::open_contract_form(1, ChangeRecord);
    if (std::getenv("MOLTRA_BENCH_SQL")) {
        for (const db::LoggedStatement& st : db::thread_statement_log()) std::fprintf(stderr, "%s\n", st.sql.c_str());
        std::fprintf(stderr, "-- %zu statements\n", db::thread_statement_log().size());
    }
    db::thread_statement_log().clear();
}

// The bare side: the reads of the contract and its lines (with product, VAT rate and list price),
// answering the rows read; the write of an observation in a transaction of its own; the
// observation stored.
class ContractFormBare {
public:
    virtual ~ContractFormBare() = default;
    virtual int read() = 0;
    virtual bool write(const std::string& observation) = 0;
    virtual std::string stored() = 0;
    virtual std::string error() { return {}; }
};

inline void set_counters(benchmark::State& state, double form_total, double bare_total) {
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? form_total / bare_total : 0;
}

// From the call until the window waits for its first input, beside the bare reads (run once
// untimed first).
inline void time_contract_opening(benchmark::State& state, ContractFormBare& bare) {
    double form_total = 0, bare_total = 0;
    for (auto _ : state) {
        TimedDisplay display({{rt::Input::Press, "?Cancelar", {}, 0}});
        const auto start = Clock::now();
        run_contract_form();
        const double window = seconds(start, display.waits.at(0));
        state.SetIterationTime(window);
        form_total += window;
        if (display.messages != 0) state.SkipWithError(("a message box came up: " + display.last_message).c_str());
        bare.read();
        const auto bare_start = Clock::now();
        if (bare.read() != kContractLines + 1) state.SkipWithError("the bare reads missed a row");
        bare_total += seconds(bare_start, Clock::now());
    }
    set_counters(state, form_total, bare_total);
}

// The observation typed and "Aceptar" pressed, from the press until the window closed (checks,
// transaction, writes, commit), beside the bare write of the same change (one untimed first). The
// lines are unchanged and the line list writes only what differs from what it read, so the
// header is the row both sides write.
inline void time_contract_save(benchmark::State& state, ContractFormBare& bare) {
    double form_total = 0, bare_total = 0;
    int n = 0;
    for (auto _ : state) {
        const std::string text = "Cambio " + std::to_string(++n);
        TimedDisplay display({{rt::Input::Type, "?CONT:OBSERVACION", text, 0}, {rt::Input::Press, "?Aceptar", {}, 0}});
        run_contract_form();
        const auto end = Clock::now();
        if (display.answered.size() != 2 || display.waits.size() != 2) {
            state.SkipWithError("the form did not close on Aceptar");
            break;
        }
        const double save = seconds(display.answered.at(1), end);
        state.SetIterationTime(save);
        form_total += save;
        if (display.messages != 0) state.SkipWithError(("a message box came up: " + display.last_message).c_str());
        if (bare.stored() != text) state.SkipWithError("the change was not stored");
        bare.write(text + " bis");
        const auto bare_start = Clock::now();
        if (!bare.write(text)) state.SkipWithError(("the bare write failed: " + bare.error()).c_str());
        bare_total += seconds(bare_start, Clock::now());
    }
    set_counters(state, form_total, bare_total);
}

}  // namespace bench
