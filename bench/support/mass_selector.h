#pragma once
// What the mass selector's benchmarks share on either backend: the criteria that pick about 30 %
// of the clients, "&Marcar" pressed and timed to its result box, the bare side's in-memory set of
// ids and the counters.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "bench/support/timed_display.h"
#include "client_selection/mass/criteria.h"
#include "client_selection/mass/selector.h"
#include "client_selection/mass/text_marking.h"
#include "client_selection/multi_selects/client_multi_select.h"
#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "testing/data_generator.h"

namespace bench {

constexpr std::int32_t kMassSet = client_selection::kClientsSet;

// Clients only: a third in zone Z1, nine in ten with an e-mail, all active and of unit U1.
inline void fill_mass_clients(db::Connection& c, long n) {
    testing_data::generate(c, testing_data::Volume{n, 0, 0, 0});
    c.begin();
    c.execute("UPDATE Clientes SET ID_ZONA = CASE WHEN ID_CLIENTE - (ID_CLIENTE / 3) * 3 = 0 THEN 'Z1' ELSE 'Z2' END, "
              "EMAIL = CASE WHEN ID_CLIENTE - (ID_CLIENTE / 10) * 10 < 9 THEN 'socio@correo.com' ELSE '' END, "
              "ID_UNID_NEGOCIO = 'U1'");
    c.commit();
    // Read once, as a kept database has been: a server removes the rows' old versions as a reader
    // comes across them, which the first marking would pay for.
    c.first_row("SELECT COUNT(*) FROM Clientes WHERE ID_ZONA <> 'Z0'");
}

// The parameters the windows read and the working unit, on the thread's database.
inline void set_up_mass_selector() {
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila", "Vend_Filtrar_Cli"})
        core::set_parameter(name, name == std::string("Idioma") ? "0" : "");
    GLO.ID_UNID_NEGOCIO = "U1";
}

inline client_selection::Criteria thirty_percent() {
    client_selection::Criteria c;
    c.tipo = "C";
    c.filtrar_zona = true;
    c.id_zona = "Z1";
    c.marcar_act = true;
    c.activos = "A";
    c.email = true;
    return c;
}

// "No facturado en mes" for product CS (memory set 90) in March 2025, without a working unit; the
// statement of its one product.
struct NotBilled {
    client_selection::Criteria criteria;
    std::string sql;
    db::Params params;
};
inline NotBilled not_billed_in_march() {
    GLO.ID_UNID_NEGOCIO = "";
    NotBilled n;
    n.criteria.tipo = "C";
    n.criteria.filtrar_prod = true;
    n.criteria.mes = rt::date_of(2025, 3, 1);
    NEWTAG_POSM(client_selection::kProductsSet);
    SETTAG_POSM(client_selection::kProductsSet, "CS");
    const client_selection::Built b = client_selection::ArmarFiltroSeleccion(n.criteria, true);
    const reference::SqlCondition w = client_selection::with_product(b.where, "CS", n.criteria.mes);
    n.sql = client_selection::base_statement(false) + w.text;
    n.params = w.params;
    return n;
}

// "&Marcar" pressed in the window with the criteria as its remembered values; the seconds from the
// press to the window waiting again after its result box.
inline double press_marcar(bool memory, const client_selection::Criteria& c, benchmark::State& state) {
    const char* procedure = memory ? "Clientes:Seleccionador" : "Clientes:Seleccionador_TagFile";
    client_selection::save_preset(procedure, 0, c);
    TimedDisplay display({{rt::Input::Press, "?Marcar", {}, 0}, {rt::Input::Press, "?Salir", {}, 0}});
    GlobalRequest = 0;
    memory ? Clientes_Seleccionador() : Clientes_Seleccionador_TagFile();
    if (display.messages != 1) state.SkipWithError("the run did not end with its one result box");
    const double t = seconds(display.answered.at(0), display.waits.at(1));
    state.SetIterationTime(t);
    return t;
}

// Every line of the file marked in the table store by id, timed; the seconds. The iteration is
// skipped when not all `lines` were marked.
inline double time_file_marking(benchmark::State& state, const std::string& file, long lines) {
    NEWTAG_(kMassSet);
    const auto start = Clock::now();
    const client_selection::FileMarking m =
        client_selection::mark_clients_from_file(file, client_selection::LineKey::Id, datos::TagStore::File, true);
    const double t = seconds(start, Clock::now());
    state.SetIterationTime(t);
    if (m.rc != 0 || m.counted != lines) state.SkipWithError("not every line was marked");
    NEWTAG_(kMassSet);
    return t;
}

inline void report_mass(benchmark::State& state, double system, double bare) {
    state.counters["bare_ms"] = benchmark::Counter(bare * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare > 0 ? system / bare : 0;
}

inline void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// The bare side's memory store: an in-memory table the ids go into by a prepared insert, in one
// transaction per run.
class MemoryMarks {
public:
    MemoryMarks() {
        sqlite3_open(":memory:", &db_);
        exec(db_, "CREATE TABLE marks (k INTEGER PRIMARY KEY)");
        sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO marks (k) VALUES (?)", -1, &insert_, nullptr);
    }
    ~MemoryMarks() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    MemoryMarks(const MemoryMarks&) = delete;
    MemoryMarks& operator=(const MemoryMarks&) = delete;

    void begin() {
        exec(db_, "DELETE FROM marks");
        exec(db_, "BEGIN");
    }
    void add(sqlite3_int64 id) {
        sqlite3_bind_int64(insert_, 1, id);
        sqlite3_step(insert_);
        sqlite3_reset(insert_);
    }
    void commit() { exec(db_, "COMMIT"); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace bench
