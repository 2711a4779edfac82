#pragma once
// The bare Firebird client API beside the library: the query that shows a page, prepared, run and
// dropped each time, as a hand-written program would send it, and statements kept prepared.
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

#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/firebird_settings.h"
#include "testing/firebird_bare.h"
#include "testing/firebird_db.h"

namespace bench {

// One attachment and one read-only read-committed transaction, as the backend reads outside a
// transaction; a page's query is prepared, run and dropped each time.
class FirebirdBare {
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
        switch (v.sqltype & ~1) {
            case SQL_VARYING: {
                short n;
                std::memcpy(&n, v.sqldata, sizeof n);
                return std::string(v.sqldata + 2, static_cast<std::size_t>(n));
            }
            case SQL_SHORT: { short n; std::memcpy(&n, v.sqldata, sizeof n); return std::to_string(n); }
            case SQL_LONG: { ISC_LONG n; std::memcpy(&n, v.sqldata, sizeof n); return std::to_string(n); }
            case SQL_INT64: { ISC_INT64 n; std::memcpy(&n, v.sqldata, sizeof n); return std::to_string(n); }
            default: return std::string(v.sqldata, static_cast<std::size_t>(v.sqllen));
        }
    }

public:
    explicit FirebirdBare(const db::Settings& s) {
        db_ = testing_firebird::attach(s);
        char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        check(isc_start_transaction(status_, &read_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb));
    }
    ~FirebirdBare() {
        isc_commit_transaction(status_, &read_);
        isc_detach_database(status_, &db_);
    }

    // A statement prepared once and run as often as asked, as a program that keeps it would.
    class Statement {
    public:
        Statement(FirebirdBare& bare, const char* sql) : bare_(bare), out_(area(4)) {
            bare_.check(isc_dsql_allocate_statement(bare_.status_, &bare_.db_, &st_));
            bare_.check(isc_dsql_prepare(bare_.status_, bare_.tr(), &st_, 0, sql, SQL_DIALECT_V6, out_.get()));
            if (out_->sqld > out_->sqln) {   // more columns than the first guess: described again
                out_ = area(out_->sqld);
                bare_.check(isc_dsql_describe(bare_.status_, &st_, SQL_DIALECT_V6, out_.get()));
            }
            cells_.resize(static_cast<std::size_t>(out_->sqld));
            nulls_.resize(static_cast<std::size_t>(out_->sqld));
            for (int i = 0; i < out_->sqld; ++i) {
                XSQLVAR& v = out_->sqlvar[i];
                cells_[i].resize(static_cast<std::size_t>(v.sqllen) + 2);
                v.sqldata = cells_[i].data();
                v.sqlind = &nulls_[i];
            }
        }
        ~Statement() { isc_dsql_free_statement(bare_.status_, &st_, DSQL_drop); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Binds the texts, runs it in the bare side's transaction and fetches every row a select
        // gives; answers the rows read, keeps the last one's cells in `last` when asked, and
        // hands each row to `each` as it comes.
        // `nulls`, when given, marks the texts bound as NULL.
        int run(const std::vector<std::string>& texts = {}, std::vector<std::string>* last = nullptr,
                const std::function<void(const Statement&)>& each = {}, const std::vector<bool>* nulls = nullptr) {
            if (open_) bare_.check(isc_dsql_free_statement(bare_.status_, &st_, DSQL_close));
            open_ = false;
            if (!in_ || in_->sqln < static_cast<short>(texts.size())) {
                in_ = area(static_cast<int>(texts.size()) + 1);
                bare_.check(isc_dsql_describe_bind(bare_.status_, &st_, SQL_DIALECT_V6, in_.get()));
            }
            in_nulls_.assign(texts.size(), 0);
            if (nulls)
                for (std::size_t i = 0; i < texts.size() && i < nulls->size(); ++i) in_nulls_[i] = (*nulls)[i] ? -1 : 0;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                XSQLVAR& v = in_->sqlvar[i];
                v.sqltype = SQL_TEXT + 1;
                v.sqllen = static_cast<short>(texts[i].size());
                v.sqldata = const_cast<char*>(texts[i].data());
                v.sqlind = &in_nulls_[i];
            }
            bare_.check(isc_dsql_execute(bare_.status_, bare_.tr(), &st_, SQL_DIALECT_V6, texts.empty() ? nullptr : in_.get()));
            if (out_->sqld == 0) return 0;
            open_ = true;
            int rows = 0;
            ISC_STATUS rc;
            while ((rc = isc_dsql_fetch(bare_.status_, &st_, SQL_DIALECT_V6, out_.get())) == 0) {
                benchmark::DoNotOptimize(cells_[0].data());
                ++rows;
                if (each) each(*this);
                if (last) {
                    last->clear();
                    for (int i = 0; i < out_->sqld; ++i) last->push_back(text(out_->sqlvar[i]));
                }
            }
            if (rc != 100) bare_.check(1);
            // Closed once read, before a commit of its transaction closes it on its own.
            bare_.check(isc_dsql_free_statement(bare_.status_, &st_, DSQL_close));
            open_ = false;
            return rows;
        }

        // A column of the row just fetched, as text; the statement's number of columns.
        std::string cell(int i) const { return text(out_->sqlvar[i]); }
        bool null(int i) const { return (out_->sqlvar[i].sqltype & 1) != 0 && nulls_[static_cast<std::size_t>(i)] < 0; }
        int columns() const { return out_->sqld; }

        // The server's plan of the statement.
        std::string plan() {
            char item = isc_info_sql_get_plan;
            std::vector<char> info(32768);
            bare_.check(isc_dsql_sql_info(bare_.status_, &st_, 1, &item, static_cast<short>(info.size()), info.data()));
            if (info[0] != isc_info_sql_get_plan) return {};
            const auto n = static_cast<std::size_t>(isc_vax_integer(info.data() + 1, 2));
            return std::string(info.data() + 3, n);
        }

    private:
        FirebirdBare& bare_;
        isc_stmt_handle st_ = 0;
        std::unique_ptr<XSQLDA, Free> out_, in_;
        std::vector<std::vector<char>> cells_;
        std::vector<short> nulls_, in_nulls_;
        bool open_ = false;   // a select's cursor, closed before it runs again
    };

    // Prepares, binds the texts, fetches the page and drops the statement; answers the rows read,
    // and keeps the last one's cells in `last` when asked.
    int page(const char* sql, const std::vector<std::string>& texts = {}, std::vector<std::string>* last = nullptr) {
        Statement st(*this, sql);
        return st.run(texts, last);
    }

    // Runs `body` in a read-write transaction of its own, committed after it: the statements it
    // runs write in it.
    template <typename Body>
    void write(Body&& body) {
        begin_write();
        try {
            body();
        } catch (...) {
            isc_rollback_transaction(status_, &write_);
            throw;
        }
        commit_write();
    }
    // The same read-write transaction opened and committed by the caller.
    void begin_write() {
        char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
        check(isc_start_transaction(status_, &write_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb));
    }
    void commit_write() { check(isc_commit_transaction(status_, &write_)); }

private:
    void check(ISC_STATUS failed) {
        if (failed) throw std::runtime_error("bare: " + testing_firebird::status_text(status_));
    }
    isc_tr_handle* tr() { return write_ ? &write_ : &read_; }

    ISC_STATUS_ARRAY status_{};
    isc_db_handle db_ = 0;
    isc_tr_handle read_ = 0, write_ = 0;
};

// The program's database on the private server: made with the schema and filled by `fill` at the
// first call, dropped at exit.
inline FirebirdTempDb& filled_database(const std::function<void(db::Connection&)>& fill) {
    static FirebirdTempDb db([fill](db::Connection& c) {
        datos::create_schema(c);
        fill(c);
    });
    return db;
}

// Firebird's own shell on a database of the private server: isql-fb's database argument
// (HOST/PORT:PATH) and its environment, which carries the login, never its command line.
struct FirebirdShell {
    std::string database;
    std::vector<std::string> env;
};
inline FirebirdShell firebird_shell(FirebirdTempDb& db) {
    const std::string& url = db.url();   // firebird://HOST:PORT/PATH
    const std::string rest = url.substr(std::string("firebird://").size());
    const std::size_t slash = rest.find('/'), colon = rest.find(':');
    const db::FirebirdLogin login = db::read_firebird_settings_file(FirebirdTempDb::login_file());
    return {rest.substr(0, colon) + "/" + rest.substr(colon + 1, slash - colon - 1) + ":" + rest.substr(slash),
            {"ISC_USER=" + login.user, "ISC_PASSWORD=" + login.password}};
}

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
