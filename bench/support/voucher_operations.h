#pragma once
// What the voucher-operations benchmarks share on each backend: the annulled vouchers they delete
// or change, and the timed operation beside the bare statements it sends, on the thread's
// database. The bare side sends the same statements on the same connection inside one
// transaction per voucher, without the reading again, the checks and the per-statement results.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/tags.h"
#include "outside/db/checkpoints.h"
#include "outside/db/connection.h"
#include "vouchers/operations/engine.h"

namespace bench {

inline constexpr int kVoucherItems = 20;
inline constexpr int kMarkedVouchers = 1000;

// A voucher with 20 items, three ledger lines, current-account rows, two applications each way
// and a row in every other table on its transaction.
inline void add_voucher(db::Connection& c, std::int64_t id, int state) {
    static const char* const satellites[] = {"Cbtes_Conceptos", "Cbtes_Reten", "Cajas_Mov_Conceptos", "Cajas_Mov",
                                             "Cbtes_Items_comp", "Cbtes_Vend", "Bancos_Ctas_Mov", "CRM_Contactos_Cbtes",
                                             "Cbtes_Iva", "Cbtes_Califica_Iso", "Cbtes_CBarras", "Cbtes_Estados_Hist",
                                             "Cbtes_Hist", "Valores_Mov"};
    c.execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, COMPROBANTE_NRO, ID_ESTADO_CBTE, IMP_TOTAL, SALDO, PERIODO_IVA, "
              "OBSERVACION) VALUES (?, 'FA', ?, ?, 100, 100, '2024-03-05', 'Observada')",
              {id, id, std::int64_t{state}});
    c.execute("INSERT INTO Transacciones (ID_TRANS, DESCRIPCION) VALUES (?, 'Factura')", {id});
    for (int i = 1; i <= kVoucherItems; ++i)
        c.execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_ESTADO_CBTE, CANTIDAD) VALUES (?, ?, ?, 1)",
                  {id, std::int64_t{i}, std::int64_t{state}});
    for (int i = 1; i <= 3; ++i)
        c.execute("INSERT INTO Cbtes_Ctas_Contables (ID_TRANS, ITEM, DEBE) VALUES (?, ?, 10)", {id, std::int64_t{i}});
    for (int i = 1; i <= 2; ++i) {
        c.execute("INSERT INTO Cbtes_Aplica (ID_TRANS, ITEM, ID_TRANS_D, ITEM_D, IMPORTE) VALUES (?, ?, ?, 0, 5)",
                  {id, std::int64_t{i}, id + 1000000});
        c.execute("INSERT INTO Cbtes_Aplica (ID_TRANS, ITEM, ID_TRANS_D, ITEM_D, IMPORTE) VALUES (?, ?, ?, 0, 5)",
                  {id + 2000000, std::int64_t{i}, id});
    }
    c.execute("INSERT INTO Clientes_CtaCte (ID_TRANS, NRO_CUOTA, ID_ESTADO_CBTE, IMPORTE, SALDO) VALUES (?, 1, ?, 100, 100)",
              {id, std::int64_t{state}});
    c.execute("INSERT INTO Proveedores_CtaCte (ID_TRANS, NRO_CUOTA, ID_ESTADO_CBTE) VALUES (?, 1, ?)", {id, std::int64_t{state}});
    for (const char* t : satellites) c.execute(std::string("INSERT INTO ") + t + " (ID_TRANS, ITEM) VALUES (?, 0)", {id});
}

// The parameters the operations read, on the thread's database.
inline void set_up_voucher_operations() {
    for (const char* p : {"Idioma", "LockTimeOut", "Browse_Alto_Fila", "Fecha_Cierre_Iva", "Fecha_Cierre_Cont"})
        core::set_parameter(p, p == std::string("Idioma") ? "0" : "");
}

namespace voucher_operations_detail {

using Clock = std::chrono::steady_clock;

// The clock started once the background checkpoints of what came before have run: neither side
// pays for copying the other's log back into the file.
inline Clock::time_point settled_now() {
    db::detail::settle_background_checkpoints();
    return Clock::now();
}

inline double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

inline void report(benchmark::State& state, double operation, double bare) {
    state.counters["bare_us"] = benchmark::Counter(bare * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = operation / bare;
}

}  // namespace voucher_operations_detail

// Deletes a voucher through the engine, then a second one with the bare statements, each
// iteration; the time reported is the engine's.
inline void time_delete_voucher(benchmark::State& state) {
    using namespace voucher_operations_detail;
    db::Connection& c = db::thread_connection();
    Access_Cbtes.Open();
    Access_Cbtes_Tipos.Open();
    static const char* const kBare[] = {
        "DELETE FROM Clientes_CtaCte WHERE Id_Trans = ?", "DELETE FROM Cbtes_Conceptos WHERE Id_Trans = ?",
        "DELETE FROM Proveedores_CtaCte WHERE Id_Trans = ?", "DELETE FROM Cbtes_Reten WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Ctas_Contables WHERE Id_Trans = ?", "UPDATE Valores_Mov SET Renglon_Nro_Caja = NULL WHERE Id_Trans = ?",
        "DELETE FROM Cajas_Mov_Conceptos WHERE Id_Trans = ?", "DELETE FROM Cajas_Mov WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Items_comp WHERE Id_Trans = ?", "DELETE FROM Cbtes_Items WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Vend WHERE Id_Trans = ?", "DELETE FROM Cbtes_Aplica WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Aplica WHERE Id_Trans_D = ?", "DELETE FROM Bancos_Ctas_Mov WHERE Id_Trans = ?",
        "DELETE FROM CRM_Contactos_Cbtes WHERE Id_Trans = ?", "DELETE FROM Cbtes_Iva WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Califica_Iso WHERE Id_Trans = ?", "DELETE FROM Cbtes_CBarras WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Estados_Hist WHERE Id_Trans = ?", "DELETE FROM Cbtes_Hist WHERE Id_Trans = ?",
        "DELETE FROM Cbtes WHERE Id_Trans = ?"};
    std::int64_t id = 1;
    double operation = 0, bare = 0;
    for (auto _ : state) {
        add_voucher(c, id, 3);
        add_voucher(c, id + 1, 3);
        auto t0 = settled_now();
        const vouchers::OperationResult r = vouchers::delete_voucher(static_cast<std::int32_t>(id), "Borrado por bench");
        const double took = seconds(t0);
        if (!r.done) state.SkipWithError(r.error.c_str());
        t0 = settled_now();
        c.begin();
        for (const char* sql : kBare) c.execute(sql, {id + 1});
        c.execute("UPDATE Transacciones SET Descripcion = ? WHERE Id_Trans = ?", {std::string("Borrado por bench"), id + 1});
        c.commit();
        bare += seconds(t0);
        operation += took;
        state.SetIterationTime(took);
        id += 2;
    }
    report(state, operation, bare);
    Access_Cbtes_Tipos.Close();
    Access_Cbtes.Close();
}

// Fills 1,000 vouchers, then each iteration marks them in tag set 300 and gives them a new state
// through the engine, walking the set and unmarking them as the window does, then the bare
// statements give them back the state before; the time reported is the engine's.
inline void time_state_change_of_marked(benchmark::State& state) {
    using namespace voucher_operations_detail;
    db::Connection& c = db::thread_connection();
    c.begin();
    for (std::int64_t id = 1; id <= kMarkedVouchers; ++id) add_voucher(c, id, 1);
    c.commit();
    // Open as the window keeps them open.
    Access_Cbtes.Open();
    Access_Cbtes_Tipos.Open();
    Access_CBTES_ESTADOS2.Open();
    double operation = 0, bare = 0;
    // Each round the operation gives the vouchers state 2 and the bare statements give them back
    // state 1: both sides really change every row. (SQLite leaves a page unwritten when an update
    // writes the values it already holds, so a bare side repeating the operation's values costs
    // next to nothing at its commits.)
    constexpr std::int16_t to = 2, back = 1;
    std::vector<std::string> observations(kMarkedVouchers + 1);
    for (auto _ : state) {
        // Each change appends a line to the observation: without this the 30th round would time
        // vouchers whose observations overflow their pages, which no voucher's real life reaches.
        c.execute("UPDATE Cbtes SET Observacion = 'Observada'");
        NEWTAG_PTRM(300);
        for (std::int32_t id = 1; id <= kMarkedVouchers; ++id) SETTAG_PTRM(300, id);
        auto t0 = settled_now();
        std::vector<std::int32_t> changed;
        for (std::int32_t key = FSTTAG_PTRM(300); key != 0; key = NXTTAG_PTRM(300)) changed.push_back(key);
        for (std::int32_t key : changed) {
            if (!vouchers::change_state(key, to, "bench", "05/03/2024 14:07:09").done) state.SkipWithError("refused");
            // The bare side writes an observation of the same length.
            observations[static_cast<std::size_t>(key)] = std::string(std::string_view(CBT.OBSERVACION));
        }
        for (std::int32_t key : changed) CLRTAG_PTRM(300, key);
        const double took = seconds(t0);
        t0 = settled_now();
        for (std::int64_t id = 1; id <= kMarkedVouchers; ++id) {
            const db::Params p{std::int64_t{back}, id};
            c.begin();
            c.execute("UPDATE Clientes_CtaCte SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", p);
            c.execute("UPDATE Proveedores_CtaCte SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", p);
            c.execute("UPDATE Cajas_Mov SET Id_Estado_Mov_Caja = ? WHERE Id_Trans = ?", p);
            c.execute("UPDATE Cbtes_Items SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", p);
            c.execute("UPDATE Cbtes SET Id_Estado_Cbte = ?, Observacion = ? WHERE Id_Trans = ?",
                      {std::int64_t{back}, observations[static_cast<std::size_t>(id)], id});
            c.commit();
        }
        bare += seconds(t0);
        operation += took;
        state.SetIterationTime(took);
    }
    report(state, operation, bare);
    Access_CBTES_ESTADOS2.Close();
    Access_Cbtes_Tipos.Close();
    Access_Cbtes.Close();
}

}  // namespace bench
