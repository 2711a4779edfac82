// The telephone-type picker on 100,000 rows of a Firebird server, side by side with the bare client
// API running the query that shows the same page: opening until the first page shows, moving to
// tab 3 ("Por Código"), typing a three-letter search on tab 1 and a page down. Each benchmark times
// the picker's step and, in the same iterations, the bare query; the counters give the bare time
// and the ratio.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database once per run.
#include <benchmark/benchmark.h>
#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/window.h"
#include "testing/firebird_bare.h"
#include "testing/firebird_db.h"

#include "bench/support/picker_step.h"
#include "bench/support/tables.h"

namespace {

using bench::kCancel;
using bench::kPageRows;

constexpr const char* kSearch = "cel";
constexpr long kRows = 100'000;

// ---- The bare queries ----

// One attachment and one read-only read-committed transaction, as the backend reads outside a
// transaction; each query is prepared, run and dropped.
class Bare {
public:
    explicit Bare(const db::Settings& s) {
        db_ = testing_firebird::attach(s);
        char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        check(isc_start_transaction(status_, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb));
    }
    ~Bare() {
        isc_commit_transaction(status_, &tr_);
        isc_detach_database(status_, &db_);
    }

    // Prepares, binds the texts, fetches the page; answers the rows read, and keeps the last one's
    // cells in `last` when asked.
    int page(const char* sql, const std::vector<std::string>& texts = {}, std::vector<std::string>* last = nullptr) {
        isc_stmt_handle st = 0;
        check(isc_dsql_allocate_statement(status_, &db_, &st));
        auto out = area(4);
        check(isc_dsql_prepare(status_, &tr_, &st, 0, sql, SQL_DIALECT_V6, out.get()));
        std::vector<std::vector<char>> cells(out->sqld);
        std::vector<short> nulls(out->sqld);
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR& v = out->sqlvar[i];
            cells[i].resize(static_cast<std::size_t>(v.sqllen) + 2);
            v.sqldata = cells[i].data();
            v.sqlind = &nulls[i];
        }
        auto in = area(static_cast<int>(texts.size()) + 1);
        check(isc_dsql_describe_bind(status_, &st, SQL_DIALECT_V6, in.get()));
        std::vector<short> in_nulls(texts.size(), 0);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            XSQLVAR& v = in->sqlvar[i];
            v.sqltype = SQL_TEXT + 1;
            v.sqllen = static_cast<short>(texts[i].size());
            v.sqldata = const_cast<char*>(texts[i].data());
            v.sqlind = &in_nulls[i];
        }
        check(isc_dsql_execute(status_, &tr_, &st, SQL_DIALECT_V6, texts.empty() ? nullptr : in.get()));
        int rows = 0;
        ISC_STATUS rc;
        while ((rc = isc_dsql_fetch(status_, &st, SQL_DIALECT_V6, out.get())) == 0) {
            benchmark::DoNotOptimize(cells[0].data());
            ++rows;
            if (last) {
                last->clear();
                for (int i = 0; i < out->sqld; ++i) last->push_back(text(out->sqlvar[i]));
            }
        }
        if (rc != 100) check(1);
        check(isc_dsql_free_statement(status_, &st, DSQL_drop));
        return rows;
    }

private:
    struct Free {
        void operator()(XSQLDA* p) const { std::free(p); }
    };
    static std::unique_ptr<XSQLDA, Free> area(int n) {
        std::unique_ptr<XSQLDA, Free> p(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
        p->version = SQLDA_VERSION1;
        p->sqln = static_cast<short>(n);
        return p;
    }
    static std::string text(const XSQLVAR& v) {
        if ((v.sqltype & ~1) == SQL_VARYING) {
            short n;
            std::memcpy(&n, v.sqldata, sizeof n);
            return std::string(v.sqldata + 2, static_cast<std::size_t>(n));
        }
        return std::string(v.sqldata, static_cast<std::size_t>(v.sqllen));
    }
    void check(ISC_STATUS failed) {
        if (failed) throw std::runtime_error("bare: " + testing_firebird::status_text(status_));
    }

    ISC_STATUS_ARRAY status_{};
    isc_db_handle db_ = 0;
    isc_tr_handle tr_ = 0;
};

// The run's database: made and filled at the first benchmark, dropped at exit.
FirebirdTempDb& database() {
    static FirebirdTempDb db([](db::Connection& c) {
        datos::create_schema(c);
        c.begin();
        for (long n = 1; n <= kRows; ++n)
            c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)",
                      {bench::code(n), bench::description(n)});
        c.commit();
    });
    return db;
}

void run_step(benchmark::State& state, const bench::PickerStep& step, const std::function<int(Bare&)>& bare_query) {
    FirebirdTempDb& db = database();
    // Each opening audits itself: the rows of earlier benchmarks go.
    db.connection().execute("DELETE FROM SEG_AUDITORIA");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
        core::set_parameter(name, name == std::string("Idioma") ? "0" : "");
    Bare bare(db.settings());
    bench::time_picker_step(state, step, [&] { return bare_query(bare); });
}

void BM_OpenFirstPage(benchmark::State& state) {
    run_step(state, {{kCancel}, 0}, [](Bare& b) {
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS ORDER BY DESCRIPCION, ID_TIPO_TEL");
    });
}

void BM_SwitchToTab3(benchmark::State& state) {
    run_step(state, {{{rt::Input::Tab, "?CurrentTab", {}, 3}, kCancel}, 1}, [](Bare& b) {
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS ORDER BY ID_TIPO_TEL");
    });
}

void BM_LocateOnTab1(benchmark::State& state) {
    run_step(state, {{{rt::Input::Type, "?TTEL:DESCRIPCION", kSearch, 0}, kCancel}, 1}, [](Bare& b) {
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS WHERE DESCRIPCION STARTING WITH ? "
                      "ORDER BY DESCRIPCION, ID_TIPO_TEL",
                      {kSearch});
    });
}

// The page after the first: the bare query goes on from the first page's last row, as a
// hand-written keyset query would (Firebird 3 compares no row values).
void BM_PageDown(benchmark::State& state) {
    std::vector<std::string> after;
    run_step(state, {{{rt::Input::Key, "?List", {}, 0, rt::PgDnKey}, kCancel}, 1}, [&after](Bare& b) {
        if (after.empty()) {
            std::vector<std::string> last;
            b.page("SELECT FIRST 12 DESCRIPCION, ID_TIPO_TEL FROM TAB_TEL_TIPOS ORDER BY DESCRIPCION, ID_TIPO_TEL", {},
                   &last);
            after = {last.at(0), last.at(0), last.at(1)};
        }
        return b.page("SELECT FIRST 12 ID_TIPO_TEL, DESCRIPCION FROM TAB_TEL_TIPOS WHERE DESCRIPCION >= ? AND "
                      "(DESCRIPCION > ? OR ID_TIPO_TEL > ?) ORDER BY DESCRIPCION, ID_TIPO_TEL",
                      after);
    });
}

void steps(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}

BENCHMARK(BM_OpenFirstPage)->Apply(steps);
BENCHMARK(BM_SwitchToTab3)->Apply(steps);
BENCHMARK(BM_LocateOnTab1)->Apply(steps);
BENCHMARK(BM_PageDown)->Apply(steps);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (std::string why = testing_firebird::unavailable(); !why.empty()) {
        std::fprintf(stderr, "no Firebird server: %s\n", why.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
