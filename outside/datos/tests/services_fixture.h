#pragma once
// A temporary database with the declared tables and a small table of people for the runners.
#include <gtest/gtest.h>

#include <string>

#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/temp_db.h"

class ServicesDb : public ::testing::Test {
protected:
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("CREATE TABLE PERSONAS (ID INTEGER PRIMARY KEY, NOMBRE TEXT, SALDO NUMERIC, ALTA TEXT)");
        c.execute("INSERT INTO PERSONAS VALUES (1, 'Ana', 10.5, '2024-05-01'), (2, 'Bruno', NULL, NULL), "
                  "(3, 'O''Brien', -3, '2023-12-31')");
    }};

    static long long count(const std::string& table, const std::string& where = "1=1") {
        return db::thread_connection().first_row("SELECT COUNT(*) FROM " + table + " WHERE " + where)[0].integer();
    }
};
