#pragma once
// The bare Firebird client API beside a picker: the query that shows a page, prepared, run and
// dropped each time, as a hand-written program would send it.
#include <benchmark/benchmark.h>
#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "outside/db/connection.h"
#include "testing/firebird_bare.h"
#include "testing/firebird_db.h"

namespace bench {

// One attachment and one read-only read-committed transaction, as the backend reads outside a
// transaction; each query is prepared, run and dropped.
class FirebirdBare {
public:
    explicit FirebirdBare(const db::Settings& s) {
        db_ = testing_firebird::attach(s);
        char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        check(isc_start_transaction(status_, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb));
    }
    ~FirebirdBare() {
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
        if (out->sqld > out->sqln) {   // more columns than the first guess: described again
            out = area(out->sqld);
            check(isc_dsql_describe(status_, &st, SQL_DIALECT_V6, out.get()));
        }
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

// A benchmark program's main: the benchmarks run when the server is there, else the program says
// why and fails.
inline int run_firebird_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (std::string why = testing_firebird::unavailable(); !why.empty()) {
        std::fprintf(stderr, "no Firebird server: %s\n", why.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
