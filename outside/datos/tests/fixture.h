#pragma once
// A temporary database with every declared table, the countries table open, and helpers.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "outside/datos/table.h"
#include "outside/datos/tests/fixture_tables.h"
#include "testing/temp_db.h"

// Reads rows with `step` until it answers non-zero, listing the fields: "2 azul | 3 Bahía".
std::string read_rows(const std::function<int()>& step, std::initializer_list<const datos::Field*> fields);

class DatosFixture : public ::testing::Test {
protected:
    TempDb db{[](db::Connection& c) { datos::create_schema(c); }};

    void SetUp() override;
    void TearDown() override;

    static void add_pais(int id, const char* nombre);
    static void add_ciudad(int id, int pais, const char* nombre, int habitantes);
    // The answer as text: columns joined by " ", rows by " | ".
    std::string rows(const std::string& sql);
};
