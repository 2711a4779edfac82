/*
 * Runs a statement and hands out its rows one at a time as text. EXEC leaves an open cursor, NEXT
 * copies one row out of it, and COL and columns read that copy. Exceptions go through
 * set_db_error, and EXEC and NEXT return the resulting runtime code.
 */
#include "outside/datos/sql_odbc.h"

#include "outside/datos/service_errors.h"
#include "outside/runtime/errors.h"

thread_local SQLODBCClass SQL_;

SQLODBCClass::SQLODBCClass() = default;
SQLODBCClass::~SQLODBCClass() = default;

int SQLODBCClass::EXEC(std::string_view statement, const db::Params& params) {
    // The previous answer goes first, so a failed statement leaves no old rows to read.
    CLOSE();
    try {
        cursor_ = db::thread_connection().query(statement, params);
        rt::clear_error();
        return 0;
    } catch (const std::exception& e) {
        datos::set_db_error(e);
        return rt::error_code();
    }
}

int SQLODBCClass::NEXT() {
    row_.clear();
    if (!cursor_) {
        rt::set_error(rt::kRecordNotAvailable);
        return rt::kRecordNotAvailable;
    }
    try {
        if (cursor_->next()) {
            row_ = cursor_->row();
            return 0;
        }
        // With the cursor gone, a further NEXT gives the same code without asking the database.
        cursor_.reset();
        rt::set_error(rt::kRecordNotAvailable);
        return rt::kRecordNotAvailable;
    } catch (const std::exception& e) {
        cursor_.reset();
        datos::set_db_error(e);
        return rt::error_code();
    }
}

std::string SQLODBCClass::COL(int n) const {
    if (n < 1 || n > static_cast<int>(row_.size())) return {};
    return row_[n - 1].text();
}

int SQLODBCClass::columns() const { return static_cast<int>(row_.size()); }

std::string SQLODBCClass::FETCH(std::string_view statement, int column, const db::Params& params) {
    try {
        auto cursor = db::thread_connection().query(statement, params);
        rt::clear_error();
        // The error state is already cleared: no row or a column out of range gives an empty text
        // without an error.
        if (!cursor->next() || column < 1 || column > cursor->column_count()) return {};
        return cursor->column(column - 1).text();
    } catch (const std::exception& e) {
        datos::set_db_error(e);
        return {};
    }
}

void SQLODBCClass::CLOSE() {
    cursor_.reset();
    row_.clear();
}
