#pragma once
// SQLODBCClass, the data library's query object ($SQL): run a statement, walk its rows, read
// columns as text. One instance per thread: SQL_.
#include <memory>
#include <string>
#include <string_view>

#include "outside/db/connection.h"
#include "outside/db/value.h"

class SQLODBCClass {
public:
    SQLODBCClass();
    ~SQLODBCClass();
    SQLODBCClass(const SQLODBCClass&) = delete;
    SQLODBCClass& operator=(const SQLODBCClass&) = delete;

    // Runs a statement on the thread's connection; its rows, if any, are then read with NEXT.
    // 0 when it ran; otherwise the runtime error state says why.
    int EXEC(std::string_view statement, const db::Params& params = {});
    // 0 when a further row became current; non-zero at the end of the rows or on an error.
    int NEXT();
    // Column n (from 1) of the current row as text; empty beyond the row or without one.
    std::string COL(int n) const;
    int columns() const;
    // Column n of the first row of a statement of its own; the rows of EXEC are not disturbed.
    // Empty when there is no row or the statement fails.
    std::string FETCH(std::string_view statement, int column = 1, const db::Params& params = {});
    // Drops the current answer.
    void CLOSE();

private:
    std::unique_ptr<db::Cursor> cursor_;
    db::Row row_;
};

// $SQL of the calling thread.
extern thread_local SQLODBCClass SQL_;
