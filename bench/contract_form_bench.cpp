// The contract form (CONTRATOS:FICHA) on a contract of 50 lines, each of its own product priced by
// its price list, beside the bare statements of the same rows on the SQLite C API in the same run:
//   - opening it to change the contract, until the window waits for its first input, beside the
//     bare reads: the contract, and its 50 lines with their product, VAT rate and list price, in
//     one prepared statement;
//   - saving a change of its observation with "Aceptar", from the press until the window closed,
//     beside the bare write of the same change in one transaction. The lines are unchanged and the
//     line list writes only what differs from what it read, so the header is the row written.
// The time reported is the form's; the counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_contract_form_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "contracts/contract_form/form.h"
#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/db/connection.h"

#include "bench/support/tables.h"
#include "bench/support/timed_display.h"

namespace {

constexpr int kLines = 50;

void fill(db::Connection& c) {
    c.begin();
    c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('PES', 1)");
    c.execute("INSERT INTO PRODUCTOS_TASAIVA (ID_IVA, DESCRIPCION, PORC, PORC1) VALUES ('21', 'IVA 21', 21, 21)");
    c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO, ID_LISTA_PRECIO) VALUES (1, 'Socio 1', 1, 1)");
    c.execute("INSERT INTO Contratos_Tipos (ID_TIPO_CON, DESCRIPCION, ACTIVO) VALUES (1, 'Cuota', 1)");
    c.execute("INSERT INTO PROD_LISTAS_PRECIOS (ID_LISTA_PRECIO, DESCRIPCION, ACTIVO, FLAG_PERMITIR_USU, CANT_CUOTAS) "
              "VALUES (1, 'Socios', 1, 2, 1)");
    c.execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ID_TIPO_CON, ACTIVO, FECHA_ALTA, FECHA_DESDE, ID_LISTA_PRECIO) "
              "VALUES (1, 1, 1, 1, '2026-01-01', '2026-01-01', 1)");
    for (int i = 1; i <= kLines; ++i) {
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

std::string prepare() {
    const std::string path = bench::generated_database("contract_form_50_lines.db", fill);
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    for (auto [name, value] : {std::pair{"Idioma", "0"}, {"LockTimeOut", ""}, {"Browse_Alto_Fila", ""}, {"Moneda_Nacional", "PES"},
                               {"Calc_Edad_Func", "0"}, {"Iva_RI", "RI"}, {"Generar_CRM_Turnos", "0"}})
        core::set_parameter(name, value);
    return path;
}

// The contract read into CONT and the form run to change it, answered by the installed display.
void run_form() {
    CONT.clear();
    CONT.ID_CONTRATO = 1;
    Access_Contratos.Open();
    Access_Contratos.Fetch(CONT_PORID);
    Access_Contratos.Close();
    GlobalRequest = ChangeRecord;
    Contratos_Ficha();
}

void BM_OpenAContractOf50Lines(benchmark::State& state) {
    const std::string path = prepare();

    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* lines = nullptr;
    if (sqlite3_prepare_v2(bare, "SELECT * FROM Contratos WHERE ID_CONTRATO = ?", -1, &header, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(bare,
                           "SELECT L.*, P.DESCRIPCION_DETALLADA, P.ID_IVA, P.PRECIO_GRAVADO, V.PORC1, I.PRECIO "
                           "FROM Contratos_Prod L LEFT JOIN Productos P ON P.ID_PRODUCTO = L.ID_PRODUCTO "
                           "LEFT JOIN PRODUCTOS_TASAIVA V ON V.ID_IVA = P.ID_IVA "
                           "LEFT JOIN Prod_Listas_Precios_Items I ON I.ID_LISTA_PRECIO = 1 AND I.ID_PRODUCTO = L.ID_PRODUCTO "
                           "WHERE L.ID_CONTRATO = ? ORDER BY L.ID_CONTRATO, L.ITEM",
                           -1, &lines, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(bare));
    auto bare_reads = [&] {
        int rows = 0;
        for (sqlite3_stmt* st : {header, lines}) {
            sqlite3_bind_int(st, 1, 1);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                ++rows;
            }
            sqlite3_reset(st);
        }
        return rows;
    };
    double window_total = 0, bare_total = 0;
    for (auto _ : state) {
        bench::TimedDisplay display({{rt::Input::Press, "?Cancelar", {}, 0}});
        const auto start = bench::Clock::now();
        run_form();
        const double window = bench::seconds(start, display.waits.at(0));
        state.SetIterationTime(window);
        window_total += window;
        if (display.messages != 0) state.SkipWithError("a message box came up");
        bare_reads();
        const auto bare_start = bench::Clock::now();
        if (bare_reads() != kLines + 1) state.SkipWithError("the bare reads missed a row");
        bare_total += bench::seconds(bare_start, bench::Clock::now());
    }
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? window_total / bare_total : 0;
    sqlite3_finalize(header);
    sqlite3_finalize(lines);
    sqlite3_close(bare);
}

BENCHMARK(BM_OpenAContractOf50Lines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SaveAChangeOfAContractOf50Lines(benchmark::State& state) {
    const std::string path = prepare();
    sqlite3* bare = bench::open_bare(path, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(bare, 5000);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(bare, "BEGIN IMMEDIATE", -1, &begin, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(bare, "UPDATE Contratos SET OBSERVACION = ? WHERE ID_CONTRATO = ?", -1, &update, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(bare, "COMMIT", -1, &commit, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(bare, "SELECT OBSERVACION FROM Contratos WHERE ID_CONTRATO = 1", -1, &check, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(bare));
    auto step = [&](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    auto bare_write = [&](const std::string& text) {
        bool ok = step(begin);
        sqlite3_bind_text(update, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 2, 1);
        ok = ok && step(update) && sqlite3_changes(bare) == 1;
        return step(commit) && ok;
    };
    auto stored = [&] {
        std::string text;
        if (sqlite3_step(check) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_reset(check);
        return text;
    };
    double form_total = 0, bare_total = 0;
    int n = 0;
    for (auto _ : state) {
        const std::string text = "Cambio " + std::to_string(++n);
        bench::TimedDisplay display({{rt::Input::Type, "?CONT:OBSERVACION", text, 0}, {rt::Input::Press, "?Aceptar", {}, 0}});
        run_form();
        const auto end = bench::Clock::now();
        if (display.answered.size() != 2 || display.waits.size() != 2) {
            state.SkipWithError("the form did not close on Aceptar");
            break;
        }
        const double save = bench::seconds(display.answered.at(1), end);
        state.SetIterationTime(save);
        form_total += save;
        if (display.messages != 0) state.SkipWithError(("a message box came up: " + display.last_message).c_str());
        if (stored() != text) state.SkipWithError("the change was not stored");
        bare_write(text + " bis");
        const auto bare_start = bench::Clock::now();
        if (!bare_write(text)) state.SkipWithError(("the bare write failed: " + std::string(sqlite3_errmsg(bare))).c_str());
        bare_total += bench::seconds(bare_start, bench::Clock::now());
    }
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? form_total / bare_total : 0;
    for (sqlite3_stmt* st : {begin, update, commit, check}) sqlite3_finalize(st);
    sqlite3_close(bare);
}

BENCHMARK(BM_SaveAChangeOfAContractOf50Lines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
