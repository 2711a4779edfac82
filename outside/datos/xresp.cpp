/*
 * Runs SQL statements and copies one row at a time, as text, into the thread's answer record.
 * XRESP and XRESP2 read a single row through first_row; XRESP_ROWSET keeps its cursor in t_rowset,
 * from which XRESP_ROWSET_NEXT goes on.
 */
#include "outside/datos/xresp.h"

#include <memory>

#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"

namespace {

// The rows still to read of the thread's row set, for XR.
thread_local std::unique_ptr<db::Cursor> t_rowset;

// Answer columns count from 1 and cursor columns from 0. A two-column result fills 1 and 2 and
// clears the rest, so no text of an earlier answer remains.
void fill(XRESPUESTA_Record& answer, const db::Cursor& cursor) {
    const int n = cursor.column_count();
    for (int i = 1; i <= kAnswerColumns; ++i) {
        if (i <= n) answer.column(i) = cursor.column(i - 1).text();
        else answer.column(i).clear();
    }
}

std::uint8_t failed(const std::exception& e) {
    datos::set_db_error(e);
    return static_cast<std::uint8_t>(rt::error_code());
}

std::uint8_t no_more_rows() {
    t_rowset.reset();
    rt::set_error(rt::kRecordNotAvailable);
    return rt::kRecordNotAvailable;
}

std::uint8_t first_row(XRESPUESTA_Record& answer, std::string_view statement, const db::Params& params) {
    try {
        auto cursor = db::thread_connection().query(statement, params);
        if (cursor->next()) fill(answer, *cursor);
        else answer.clear();
        rt::clear_error();
        return 0;
    } catch (const std::exception& e) {
        return failed(e);
    }
}

}  // namespace

std::uint8_t XRESP(std::string_view statement, const db::Params& params) {
    t_rowset.reset();
    return first_row(XR, statement, params);
}

std::uint8_t XRESP2(std::string_view statement, const db::Params& params) {
    // Leaves t_rowset alone, since it writes XR2 and not the record the row set fills.
    return first_row(XR2, statement, params);
}

std::uint8_t XRESP_ROWSET(std::string_view statement, const db::Params& params) {
    // Dropped before the query, so after a failure XRESP_ROWSET_NEXT answers 33 and does not go on
    // with the earlier rows.
    t_rowset.reset();
    try {
        t_rowset = db::thread_connection().query(statement, params);
    } catch (const std::exception& e) {
        return failed(e);
    }
    return XRESP_ROWSET_NEXT();
}

std::uint8_t XRESP_ROWSET_NEXT() {
    if (!t_rowset) return no_more_rows();
    try {
        if (!t_rowset->next()) return no_more_rows();
        fill(XR, *t_rowset);
        rt::clear_error();
        return 0;
    } catch (const std::exception& e) {
        // A cursor that failed is not read again; the next call answers 33.
        t_rowset.reset();
        return failed(e);
    }
}
