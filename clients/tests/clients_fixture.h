#pragma once
// What the client records' tests stand on: a fresh database with the schema, the settings file
// and the current folder in a temporary directory, and scripted headless runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/startup/startup.h"
#include "outside/classlib/ini_class.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/clients.h"
#include "outside/kits/security.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

class ClientsTest : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};
    classlib::INIClass ini;

    void SetUp() override {
        scripted::quiet_parameters();
        previous_dir_ = std::filesystem::current_path();
        const std::filesystem::path dir = db.dir();
        std::filesystem::current_path(dir);
        previous_ini_ = INIMgr.get();
        ini.Init((dir / "Ventanas.cfg").string());
        INIMgr.set(&ini);
    }
    void TearDown() override {
        INIMgr.set(previous_ini_);
        ini.Kill();
        std::filesystem::current_path(previous_dir_);
        for (const datos::TableDef* t : datos::all_tables())
            if (datos::Record* b = t->thread_buffer()) b->clear();
        SSEC::set_current_user(datos::kUnrestrictedUser);
        GlobalRequest = 0;
    }

    void execute(const std::string& sql, const db::Params& params = {}) { db.connection().execute(sql, params); }
    long long count(const std::string& table) {
        return db.connection().first_row("SELECT COUNT(*) FROM " + table)[0].integer();
    }
    // The client as a caller hands it over: fetched into CLI's buffer.
    static void fetch_client(int id) {
        CLI.clear();
        CLI.ID_CLIENTE = id;
        ASSERT_EQ(Access_Clientes.Open(), 0);
        ASSERT_EQ(Access_Clientes.Fetch(CLI_PORID), 0);
        Access_Clientes.Close();
    }
    static std::vector<std::string> messages(const scripted::Outcome& r) {
        std::vector<std::string> out;
        for (const core::Json& m : scripted::of_kind(r.events, "message")) out.push_back(m["text"].get<std::string>());
        return out;
    }
    static core::Json last_snapshot(const scripted::Outcome& r) {
        const auto shots = scripted::of_kind(r.events, "snapshot");
        return shots.empty() ? core::Json() : shots.back();
    }
    // The control of that label in the run's last snapshot.
    static core::Json shown(const scripted::Outcome& r, std::string_view label) {
        return scripted::control(last_snapshot(r), label);
    }

private:
    std::filesystem::path previous_dir_;
    classlib::INIClass* previous_ini_ = nullptr;
};
