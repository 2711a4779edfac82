#pragma once
// What the pickers' tests stand on: a fresh database with the schema, the settings file and the
// current folder in a temporary directory, and scripted headless runs of a picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "outside/classlib/ini_class.h"
#include "outside/db/value.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace pickers_test {

using core::Json;
using scripted::column;
using scripted::control;
using scripted::of_kind;
using scripted::Outcome;
using Shots = std::vector<std::string>;

class PickersTest : public ::testing::Test {
protected:
    TempDb db;
    classlib::INIClass ini;

    PickersTest();
    void SetUp() override;
    void TearDown() override;

    void execute(const std::string& sql, const db::Params& params = {});
    // Rows of a table by the columns given, "a,b|c,d".
    void insert(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows);
    // The procedure opened with the request on this thread, its windows taking the script.
    static Outcome run(void (*procedure)(), std::uint8_t request, std::string_view script);
    // One column of the list in every snapshot of the run.
    static Shots listed(const Outcome& r, std::size_t col = 1, std::string_view list = "?List");
    // The texts of the run's message boxes, in order.
    static Shots messages(const Outcome& r);

private:
    std::filesystem::path previous_dir_;
    std::optional<std::string> previous_config_;
    classlib::INIClass* previous_ini_ = nullptr;
};

}  // namespace pickers_test
