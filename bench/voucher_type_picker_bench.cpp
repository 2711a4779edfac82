// The outgoing voucher-type picker with the current user's rights over 500 types and 300 users
// (a third of the types kept for 30 users each), side by side with the bare SQLite query that
// shows the same page with the same rights: opening until the first page shows, and a page down.
// The counters give the bare time and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_voucher_type_picker_bench
//
// The database is generated once under $TMPDIR/moltra-bench and kept for later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/keys.h"
#include "vouchers/pickers/voucher_types.h"

#include "bench/support/picker_step.h"
#include "bench/support/tables.h"

namespace {

constexpr int kTypes = 500;
constexpr int kUsers = 300;
constexpr int kUser = 7;   // the one who picks

std::string type_code(int n) {
    char code[8];
    std::snprintf(code, sizeof code, "E%03d", n);
    return code;
}

std::string types_database() {
    return bench::generated_database("cbtes_tipos_" + std::to_string(kTypes) + ".db", [](db::Connection& c) {
        c.execute("INSERT INTO EMPRESAS (ID_EMPRESA, RAZON_SOCIAL) VALUES (1, 'Empresa')");
        for (int n = 0; n < kTypes; ++n) {
            c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, LETRA, PROX_NRO, TIPO_NUMERACION, TIPO, "
                      "ACTIVO, COMPROMETE_STOCK, COMPROMETE_FACTURA) VALUES (?, ?, 'X', ?, 'AUT', 'E', 1, 0, 0)",
                      {type_code(n), bench::description(n), std::int64_t{n + 1}});
            if (n % 3 != 0) continue;
            for (int k = 0; k < 30; ++k)
                c.execute("INSERT INTO CBTES_TIPOS_USUARIOS (ID_TIPO_CBTE, ID_USUARIO) VALUES (?, ?)",
                          {type_code(n), std::int64_t{(n * 7 + k * 10) % kUsers}});
        }
    });
}

// The page as a hand-written query reads it: outgoing types the user may use, by description.
constexpr const char* kBarePage =
    "SELECT A.ID_TIPO_CBTE, A.DESCRIPCION, A.LETRA, A.PROX_NRO, A.TIPO_NUMERACION, A.COMPROMETE_STOCK, "
    "A.COMPROMETE_FACTURA, A.TIPO FROM Cbtes_Tipos A WHERE A.TIPO = 'E' AND (NOT EXISTS (SELECT 1 FROM "
    "CBTES_TIPOS_USUARIOS U WHERE U.ID_TIPO_CBTE = A.ID_TIPO_CBTE) OR EXISTS (SELECT 1 FROM CBTES_TIPOS_USUARIOS U "
    "WHERE U.ID_TIPO_CBTE = A.ID_TIPO_CBTE AND U.ID_USUARIO = ?)) ";

class Bare {
public:
    explicit Bare(const std::string& path) : db_(bench::open_bare(path, SQLITE_OPEN_READONLY)) {}
    ~Bare() { sqlite3_close(db_); }

    int page(const std::string& tail, const std::vector<std::string>& texts, std::vector<std::string>* last = nullptr) {
        return bench::step_page(bench::prepare_page(db_, std::string(kBarePage) + tail, texts, bench::kPageRows), last);
    }

private:
    sqlite3* db_ = nullptr;
};

const bench::TimedDisplay::Answer kSalir{rt::Input::Press, "?Salir", {}, 0};

void run_step(benchmark::State& state, const bench::PickerStep& step, const std::function<int(Bare&)>& bare) {
    const std::string path = types_database();
    db::Settings s;
    s.sqlite_path = path;
    db::configure(s);
    db::close_thread_connection();
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
        core::set_parameter(name, name == std::string("Idioma") ? "0" : "");
    SSEC::set_current_user(kUser);
    GLO.ID_EMPRESA = 1;   // named in the title
    Bare b(path);
    bench::time_picker_step(state, step, [&] { return bare(b); }, Cbtes_Tipos_EgrElegir, true);
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, {{kSalir}, 0}, [](Bare& b) {
        return b.page("ORDER BY A.DESCRIPCION, A.ID_TIPO_CBTE LIMIT ?", {std::to_string(kUser)});
    });
}

void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, {{{rt::Input::Key, "?List", {}, 0, rt::PgDnKey}, kSalir}, 1}, [&after](Bare& b) {
        if (after.empty()) b.page("ORDER BY A.DESCRIPCION, A.ID_TIPO_CBTE LIMIT ?", {std::to_string(kUser)}, &after);
        return b.page("AND (A.DESCRIPCION, A.ID_TIPO_CBTE) > (?, ?) ORDER BY A.DESCRIPCION, A.ID_TIPO_CBTE LIMIT ?",
                      {std::to_string(kUser), after.at(0), after.at(1)});
    });
}

BENCHMARK(BM_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_PageDown)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
