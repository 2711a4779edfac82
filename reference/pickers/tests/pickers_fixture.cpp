/*
 * Gives each picker test its own database, current folder and settings file, and puts the replaced
 * process state back afterwards. The helpers seed rows, run a picker under a script and draw list
 * columns and message texts from the recorded events.
 */
#include "reference/pickers/tests/pickers_fixture.h"

#include <cstdlib>

#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/kits/security.h"
#include "outside/runtime/ini.h"
#include "testing/insert_rows.h"

namespace pickers_test {

PickersTest::PickersTest() : db(datos::create_schema) {}

void PickersTest::SetUp() {
    scripted::quiet_parameters();
    previous_dir_ = std::filesystem::current_path();
    const std::filesystem::path dir = db.dir();
    std::filesystem::current_path(dir);
    // The per-user settings (the working branch's among them) go to this test's own folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) previous_config_ = config;
    // Set before the settings path is asked for below, so that a path built from this variable
    // falls in the test's folder.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    previous_ini_ = INIMgr.get();
    ini.Init(rt::window_settings_path());
    INIMgr.set(&ini);
}

void PickersTest::TearDown() {
    // The manager points at a member of this fixture, so it gets its earlier value back before
    // that member is closed.
    INIMgr.set(previous_ini_);
    ini.Kill();
    std::filesystem::current_path(previous_dir_);
    // A variable that was not set at the start is removed again, not left empty.
    if (previous_config_) setenv("XDG_CONFIG_HOME", previous_config_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    // A record left in a thread's buffer would reach the next test. Tables with no buffer on this
    // thread return null and are skipped.
    for (const datos::TableDef* t : datos::all_tables())
        if (datos::Record* b = t->thread_buffer()) b->clear();
    SSEC::set_current_user(datos::kUnrestrictedUser);
    GlobalRequest = 0;
}

void PickersTest::execute(const std::string& sql, const db::Params& params) { db.connection().execute(sql, params); }

void PickersTest::insert(const std::string& table, const std::vector<std::string>& columns,
                         const std::vector<std::vector<std::string>>& rows) {
    insert_rows(db.connection(), table, columns, rows);
}

Outcome PickersTest::run(void (*procedure)(), std::uint8_t request, std::string_view script) {
    return scripted::run(request, script, procedure);
}

Shots PickersTest::listed(const Outcome& r, std::size_t col, std::string_view list) {
    Shots out;
    for (const Json& s : of_kind(r.events, "snapshot")) out.push_back(column(s, col, list));
    return out;
}

Shots PickersTest::messages(const Outcome& r) {
    Shots out;
    for (const Json& m : of_kind(r.events, "message")) out.push_back(m["text"].get<std::string>());
    return out;
}

}  // namespace pickers_test
