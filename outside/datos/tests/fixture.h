#pragma once
// A temporary database with every declared table, the countries table open, and helpers.
#include <gtest/gtest.h>

#include <string>

#include "outside/datos/table.h"
#include "outside/datos/tests/fixture_tables.h"
#include "testing/temp_db.h"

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
