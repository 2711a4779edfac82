#pragma once
// What the benchmarks of the contract form (CONTRATOS:FICHA) share on each backend: the contract of
// 50 lines, each of its own product priced by the contract's price list, the form's setting up,
// and its timed opening and save beside a bare side's reads and write of the same rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "contracts/tests/stored_contract.h"
#include "core/services/parameters.h"
#include "outside/db/connection.h"

#include "bench/support/timed_display.h"

namespace bench {

inline constexpr int kContractLines = 50;
// Products of the catalogue on no line of the contract, as a business has them.
inline constexpr int kOtherProducts = 5000;

// Contract 1 of client 1, on price list 1, with lines 1 to 50 of products P1 to P50, in a
// catalogue of 5,000 more products (Q1 to Q5000).
inline void fill_contract_of_50_lines(db::Connection& c) {
    c.begin();
    for (int i = 1; i <= kOtherProducts; ++i)
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, DESCRIPCION_DETALLADA, ID_IVA, PRECIO_GRAVADO, ID_MONEDA_P, "
                  "ACTIVO) VALUES (?, ?, ?, '21', 10, 'PES', 1)",
                  {"Q" + std::to_string(i), "Otro " + std::to_string(i), "Otro producto " + std::to_string(i)});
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
// MOLTRA_BENCH_SQL=1 prints the statements of each run, each after the microseconds from it to
// the next one (the last, to the end of the run): a statement's round trips and the work after it.
inline void run_contract_form() {
    const bool show = std::getenv("MOLTRA_BENCH_SQL") != nullptr;
    std::vector<std::pair<Clock::time_point, std::string>> sent;
    const int listener = show ? db::add_statement_listener([&](const db::LoggedStatement& st) { sent.emplace_back(Clock::now(), st.sql); }) : -1;
    contracts_test::open_contract_form(1, ChangeRecord);
    const auto end = Clock::now();
    if (!show) return;
    db::remove_statement_listener(listener);
    for (std::size_t i = 0; i < sent.size(); ++i)
        std::fprintf(stderr, "%8.0f  %s\n", seconds(sent[i].first, i + 1 < sent.size() ? sent[i + 1].first : end) * 1e6,
                     sent[i].second.c_str());
    std::fprintf(stderr, "-- %zu statements\n", sent.size());
}

// What the opening shows besides the contract and its lines, as a program that shows the same
// form would read it, each by a statement prepared once: the row of each look-up of the header,
// by the header's code in the same position of kShownCodes (the columns the window shows and its
// rules read; the client's with its type's description), the products of the contract's type (tab 2's list) and the extra fields of the
// contract ("Datos Adicionales"). Not read: what tabs the form hides for a contract of lines
// shows (the activity, its timetables, the programmes), the quota flag (a rule) and the audit row.
inline constexpr const char* kShownCodes =
    "ID_TIPO_CON, ID_CLIENTE, ID_GRUPO_CONT, ID_SUBGRUPO_CONT, ID_LISTA_PRECIO, ID_TIEMPO, ID_MOTIVO_EST, ID_COND_PAGO, "
    "ID_TIPO_CBTE, ID_EMPLEADO, ID_TARJETA, ID_BANCO, ID_CTA_BANCO";
inline constexpr const char* kShownLookups[] = {
    "SELECT DESCRIPCION, FLAG_MONOPRODUCTO, FLAG_FACT_TITULAR, ID_TIPO_CBTE_RI, ID_TIPO_CBTE_NO_RI FROM Contratos_Tipos "
    "WHERE ID_TIPO_CON = ?",
    "SELECT C.RAZON_SOCIAL, C.ID_CLIENTE_EXTERNO, C.ID_TIPO_CLI, C.ID_IVA, C.ID_LISTA_PRECIO, C.FECHA_NAC, C.SEXO, T.DESCRIPCION "
    "FROM Clientes C LEFT JOIN Clientes_Tipos T ON T.ID_TIPO_CLI = C.ID_TIPO_CLI WHERE C.ID_CLIENTE = ?",
    "SELECT DESCRIPCION FROM CONTRATOS_TIPOS_GRUPOS WHERE ID_GRUPO_CONT = ?",
    "SELECT DESCRIPCION FROM CONTRATOS_TIPOS_SUBGRUPOS WHERE ID_SUBGRUPO_CONT = ?",
    "SELECT DESCRIPCION, EVENTO_DESDE, EVENTO_HASTA FROM PROD_LISTAS_PRECIOS WHERE ID_LISTA_PRECIO = ?",
    "SELECT DESCRIPCION FROM TAB_UNI_TIEMPO WHERE ID_TIEMPO = ?",
    "SELECT DESCRIPCION FROM TAB_MOTIVOS_EST WHERE ID_MOTIVO_EST = ?",
    "SELECT DESCRIPCION FROM CBTES_COND_PAGO WHERE ID_COND_PAGO = ?",
    "SELECT DESCRIPCION FROM Cbtes_Tipos WHERE ID_TIPO_CBTE = ?",
    "SELECT APELLIDO_NOMBRE FROM EMPLEADOS WHERE ID_EMPLEADO = ?",
    "SELECT DESCRIPCION, TIPO, FLAG_VALIDA_LONG FROM VALORES_TARJETAS_CRED WHERE ID_TARJETA = ?",
    "SELECT DESCRIPCION FROM BANCOS WHERE ID_BANCO = ?",
    "SELECT CUENTA_NRO, DESCRIPCION FROM BANCOS_CTAS WHERE ID_CTA_BANCO = ?",
};
inline constexpr int kShownLookupCount = static_cast<int>(std::size(kShownLookups));
// The header with its codes first, then the type's products (the type, as first parameter) and the
// extra fields (the contract, then the type).
inline const std::string kShownHeader = std::string("SELECT ") + kShownCodes + ", C.* FROM Contratos C WHERE C.ID_CONTRATO = ?";
inline constexpr const char* kTypeProducts =
    "SELECT T.ID_PRODUCTO, P.DESCRIPCION_DETALLADA FROM CONTRATOS_TIPOS_PROD T LEFT JOIN Productos P "
    "ON P.ID_PRODUCTO = T.ID_PRODUCTO WHERE T.ID_TIPO_CON = ? ORDER BY T.ID_PRODUCTO";
inline constexpr const char* kExtraFields =
    "SELECT F.ID_CAMPO, F.DESCRIPCION, F.REQUERIDO, V.VALOR FROM XCAMPOS F LEFT JOIN XCAMPOS_VALORES V "
    "ON V.ENTIDAD = F.ENTIDAD AND V.ID_CAMPO = F.ID_CAMPO AND V.ID_ENTIDAD = ? "
    "WHERE F.ENTIDAD = 'CONTRATO' AND (F.ID_TIPO_CLI = 0 OR F.ID_TIPO_CLI = ?) ORDER BY F.ID_CAMPO";
// The rows the bench's contract shows: the header, its lines, and its type, client and price
// list (its other codes are empty, its type has no products and there are no extra fields).
inline constexpr int kShownRows = 1 + kContractLines + 3;

// The SQL both bare sides send for the reads of the save's checks: the contract's type, and the
// period check of the contract's 50 products in one statement (as the check's stand-in answers
// it: the lowest other active contract of the client in the period holding each product).
inline const char* const kBareTypeRead = "SELECT COALESCE(FLAG_MONOPRODUCTO, 0), DESCRIPCION FROM Contratos_Tipos WHERE ID_TIPO_CON = ?";
inline std::string bare_period_read() {
    std::string sql = "SELECT ";
    for (int i = 1; i <= kContractLines; ++i)
        sql += std::string(i == 1 ? "" : ", ") + "MIN(CASE WHEN L.Id_Producto = ? THEN C.Id_Contrato END)";
    return sql + " FROM Contratos C, Contratos_Prod L, Productos P WHERE L.Id_Contrato = C.Id_Contrato AND "
                 "P.Id_Producto = L.Id_Producto AND C.Id_Cliente = ? AND C.Id_Contrato <> ? AND C.Activo = 1 AND "
                 "(C.Fecha_Hasta IS NULL OR C.Fecha_Hasta >= ?)";
}
// Its parameters as texts: the products P1 to P50, the client, the contract and the period's start.
inline std::vector<std::string> bare_period_params() {
    std::vector<std::string> texts;
    for (int i = 1; i <= kContractLines; ++i) texts.push_back("P" + std::to_string(i));
    for (const char* t : {"1", "1", "2026-01-01"}) texts.emplace_back(t);
    return texts;
}

// The bare side: the reads of the contract and its lines (with product, VAT rate and list price)
// alone, as the first figures were taken, or with every row the opening shows (above); answering
// the rows read. The write of an observation in a transaction of its own; the observation stored.
// And what the form's save reads and writes besides: the reads of its checks (the type, the
// period check of the lines), answering the rows read, and its write (the header's observation
// and the contract's extra-field rows, none, in one transaction).
class ContractFormBare {
public:
    virtual ~ContractFormBare() = default;
    virtual int read(bool shown_rows) = 0;
    virtual bool write(const std::string& observation) = 0;
    virtual int save_reads() = 0;
    virtual bool save_write(const std::string& observation) = 0;
    virtual std::string stored() = 0;
    virtual std::string error() { return {}; }
};

inline void set_counters(benchmark::State& state, double form_total, double bare_total) {
    state.counters["bare_us"] = benchmark::Counter(bare_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare_total > 0 ? form_total / bare_total : 0;
}

// From the call until the window waits for its first input, beside the bare reads of every row
// it shows (bare_us, ratio) and of the contract and its lines alone (header_lines_us,
// header_lines_ratio, the first figures' bare side); each bare read once untimed first, and the
// form once before the timed runs.
inline void time_contract_opening(benchmark::State& state, ContractFormBare& bare) {
    double form_total = 0, bare_total = 0, header_lines_total = 0;
    {
        // Untimed, as the bare side prepares its statements untimed: a connection's first run
        // prepares and translates every statement of the form.
        TimedDisplay display({{rt::Input::Press, "?Cancelar", {}, 0}});
        run_contract_form();
    }
    for (auto _ : state) {
        TimedDisplay display({{rt::Input::Press, "?Cancelar", {}, 0}});
        const auto start = Clock::now();
        run_contract_form();
        const double window = seconds(start, display.waits.at(0));
        state.SetIterationTime(window);
        form_total += window;
        if (display.messages != 0) state.SkipWithError(("a message box came up: " + display.last_message).c_str());
        bare.read(false);
        auto bare_start = Clock::now();
        if (bare.read(false) != kContractLines + 1) state.SkipWithError("the bare reads missed a row");
        header_lines_total += seconds(bare_start, Clock::now());
        bare.read(true);
        bare_start = Clock::now();
        if (bare.read(true) != kShownRows) state.SkipWithError("the bare reads of the rows shown missed a row");
        bare_total += seconds(bare_start, Clock::now());
    }
    set_counters(state, form_total, bare_total);
    state.counters["header_lines_us"] = benchmark::Counter(header_lines_total * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["header_lines_ratio"] = header_lines_total > 0 ? form_total / header_lines_total : 0;
}

// The observation typed and "Aceptar" pressed, from the press until the window closed (checks,
// transaction, writes, commit), beside the bare reads and writes of the same save: the checks'
// reads (the type; the period check of the 50 lines in one statement) and the write of the
// header's observation with the extra fields' rows in one transaction (one untimed first; the
// form's save, once before the timed runs). The
// lines are unchanged and the line list writes only what differs from what it read, so the
// header is the row both sides write. `bare_write_us` keeps the earlier bare figure: the header's
// write alone, without the checks' reads and the extra fields.
inline void time_contract_save(benchmark::State& state, ContractFormBare& bare) {
    double form_total = 0, bare_total = 0, write_total = 0;
    int n = 0;
    {
        TimedDisplay display({{rt::Input::Type, "?CONT:OBSERVACION", "Cambio 0", 0}, {rt::Input::Press, "?Aceptar", {}, 0}});
        run_contract_form();   // untimed: the connection's first run (above)
    }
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
        auto bare_start = Clock::now();
        if (!bare.write(text)) state.SkipWithError(("the bare write failed: " + bare.error()).c_str());
        write_total += seconds(bare_start, Clock::now());
        bare.save_reads();
        bare.save_write(text + " bis");
        bare_start = Clock::now();
        if (bare.save_reads() != 2) state.SkipWithError(("the bare reads missed a row: " + bare.error()).c_str());
        if (!bare.save_write(text)) state.SkipWithError(("the bare write failed: " + bare.error()).c_str());
        bare_total += seconds(bare_start, Clock::now());
    }
    set_counters(state, form_total, bare_total);
    state.counters["bare_write_us"] = benchmark::Counter(write_total * 1e6, benchmark::Counter::kAvgIterations);
}

}  // namespace bench
