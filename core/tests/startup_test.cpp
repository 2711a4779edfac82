/*
 * Checks how the library starts and stops: which error and INI objects are in force, what is
 * handed on to the two modules started with it, and that repeated calls do nothing more.
 * MOLTRA_INIT and MOLTRA_KILL act on process-wide state, and the tests read the outcome from the
 * global pointers, the table managers and a log of module calls. Because that state outlasts a
 * test, the fixture resets it before and after each one. The remaining tests cover the sign
 * function, directly and through its export, and the lookup of the computer's name.
 */
#include "core/startup/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <thread>

#include "core/exports/call.h"
#include "core/services/trace.h"
#include "outside/datos/datos_init.h"
#include "outside/datos/table.h"
#include "outside/runtime/ini.h"
#include "outside/runtime/message.h"

// A table of this test, so that at least one table manager exists on every thread.
struct STARTUP_PROBE_Record : datos::Record {
    using Record::Record;
    datos::Long ID{this, "ID"};
};
MOLTRA_DECLARE_TABLE(STARTUP_PROBE, SPRB, STARTUP_PROBE_Record)
MOLTRA_DEFINE_TABLE(STARTUP_PROBE, SPRB, STARTUP_PROBE_Record, "STARTUP_PROBE")
MOLTRA_DEFINE_KEY(SPRB_PORID, STARTUP_PROBE, "SPRB:PorId", datos::kPrimary, "ID")

namespace {

using Calls = std::vector<std::tuple<std::string, const void*, const void*>>;

// Keeps the bare addresses, so a comparison tells exactly which object was passed on, or that it
// was null.
Calls init_calls() {
    Calls out;
    for (const auto& c : datos::init_log()) out.emplace_back(c.name, c.errors, c.ini);
    return out;
}

// Every table manager of the calling thread holds errors.
void expect_thread_managers_hold(const classlib::ErrorClass* errors) {
    // With no tables the loop below would check nothing and still pass.
    ASSERT_FALSE(datos::all_tables().empty());
    datos::for_each_table([errors](const datos::TableDef& t) {
        EXPECT_EQ(t.access().Errors(), errors) << t.name();
    });
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { fresh(); }
    // Besides the start-up state and the log, this takes the error pointer out of the table
    // managers. They may hold host_errors_, which is destroyed with the fixture.
    static void fresh() {
        startup::reset_for_tests();
        datos::clear_init_log();
        datos::for_each_table([](const datos::TableDef& t) { t.access().SetErrors(nullptr); });
    }

    classlib::ErrorClass host_errors_;
    classlib::INIClass host_ini_;
};

TEST_F(Startup, LoadPutsOwnObjectsInForce) {
    EXPECT_EQ(GlobalErrors.get(), &startup::own_errors());
    EXPECT_EQ(INIMgr.get(), &startup::own_ini());
    EXPECT_EQ(startup::own_ini().path(), rt::window_settings_path());
    // The buffer is zeroed and one byte longer than the size passed, so the name stays terminated
    // even if it is cut short.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, 255), 0);
    EXPECT_EQ(NombrePC.get(), name);
}

TEST_F(Startup, InitWithBothNullKeepsOwnObjectsAndPassesNullsOn) {
    MOLTRA_INIT(nullptr, nullptr);
    EXPECT_EQ(GlobalErrors.get(), &startup::own_errors());
    EXPECT_EQ(INIMgr.get(), &startup::own_ini());
    expect_thread_managers_hold(&startup::own_errors());
    // The modules receive the caller's nulls, not the library's own objects that took effect in
    // their place.
    EXPECT_EQ(init_calls(), (Calls{{"DATOS:INIT", nullptr, nullptr}, {"LEDRANO:INIT", nullptr, nullptr}}));
}

// The two arguments are handled separately: a null INI keeps the library's own one while the
// host's errors take over.
TEST_F(Startup, InitWithHostErrorsOnlyReplacesGlobalErrors) {
    MOLTRA_INIT(&host_errors_, nullptr);
    EXPECT_EQ(GlobalErrors.get(), &host_errors_);
    EXPECT_EQ(INIMgr.get(), &startup::own_ini());
    expect_thread_managers_hold(&host_errors_);
    EXPECT_EQ(init_calls(), (Calls{{"DATOS:INIT", &host_errors_, nullptr}, {"LEDRANO:INIT", &host_errors_, nullptr}}));
}

TEST_F(Startup, InitWithBothHostObjectsReplacesBoth) {
    MOLTRA_INIT(&host_errors_, &host_ini_);
    EXPECT_EQ(GlobalErrors.get(), &host_errors_);
    EXPECT_EQ(INIMgr.get(), &host_ini_);
    EXPECT_EQ(init_calls(), (Calls{{"DATOS:INIT", &host_errors_, &host_ini_}, {"LEDRANO:INIT", &host_errors_, &host_ini_}}));
}

TEST_F(Startup, SecondInitDoesNothingMore) {
    MOLTRA_INIT(nullptr, nullptr);
    // Emptying the managers between the calls makes a repeated set-up visible: they must still
    // hold null after the second one.
    datos::for_each_table([](const datos::TableDef& t) { t.access().SetErrors(nullptr); });
    MOLTRA_INIT(&host_errors_, &host_ini_);
    EXPECT_EQ(GlobalErrors.get(), &startup::own_errors());
    EXPECT_EQ(INIMgr.get(), &startup::own_ini());
    expect_thread_managers_hold(nullptr);
    EXPECT_EQ(init_calls().size(), 2u) << "DATOS and LEDRANO started once";
}

TEST_F(Startup, KillStopsDataThenAccountingOnceWithOrWithoutInit) {
    MOLTRA_KILL();
    MOLTRA_KILL();
    EXPECT_EQ(init_calls(), (Calls{{"DATOS:KILL", nullptr, nullptr}, {"LEDRANO:KILL", nullptr, nullptr}}));
    // The guards are independent: a kill does not stop a later first init.
    MOLTRA_INIT(nullptr, nullptr);
    // Two entries from the first kill and two from the init; the second kill added none. Index 2
    // is therefore the first init entry.
    EXPECT_EQ(init_calls().size(), 4u);
    EXPECT_EQ(std::get<0>(init_calls()[2]), "DATOS:INIT");
}

TEST_F(Startup, IgualarSignoGivesMagnitudeTimesSignAndTracesCaller) {
    GlobalErrors->SetProcedureName("Tab_Tel_Tipos:Elegir");
    std::vector<std::string> lines;
    int id = core::add_trace_listener([&](const core::TraceLine& l) { lines.push_back(l.text); });
    // The value's own sign is dropped before multiplying: 1 with -5.5 gives 5.5, and 2 with -3
    // gives 2 * 3 = 6.
    const struct {
        short sign;
        double value, expected;
    } cases[] = {
        {-1, 5.5, -5.5},
        {1, -5.5, 5.5},
        {0, 7, 0},
        {2, -3, 6},   // the sign is a factor, not only a sign
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(IGUALAR_SIGNO(c.sign, c.value), c.expected) << c.sign << ", " << c.value;
    // The listener holds a reference to lines, so it has to go before the vector does. The trace
    // is expected once per call, hence one line for each case.
    core::remove_trace_listener(id);
    EXPECT_EQ(lines, std::vector<std::string>(std::size(cases), "Ingreso al Procedimiento: Tab_Tel_Tipos:Elegir"));
}

TEST_F(Startup, IgualarSignoThroughItsExportRecordsResultAndTrace) {
    GlobalErrors->SetProcedureName("Clientes:Ficha");
    // The arguments go in as text, and the transcript holds the numeric result, 2 * 3 = 6, beside
    // the trace event the call raised.
    core::CallOutcome call = core::call_export("IGUALAR:SIGNO@Fsd", {"2", "-3"});
    ASSERT_EQ(call.status, core::CallOutcome::Ran) << call.error;
    EXPECT_EQ(call.transcript["result"], 6);
    EXPECT_EQ(call.transcript["events"],
              core::Json::parse(R"([{"kind":"trace","text":"Ingreso al Procedimiento: Clientes:Ficha"}])"));
}

int failing_get_name(char*, std::size_t) {
    errno = EFAULT;
    return -1;
}

int fixed_get_name(char* name, std::size_t size) {
    std::snprintf(name, size, "PC-CAJA-1");
    return 0;
}

// The lookup function is passed in, so a failure can be staged. One box after a failing and a
// working call shows that success raises none.
TEST(ComputerName, FailureShowsStopBoxNamingTheCallAndLeavesNameEmpty) {
    std::vector<rt::Message> boxes;
    int id = rt::add_message_listener([&](const rt::Message& m, int) { boxes.push_back(m); });
    EXPECT_EQ(startup::read_computer_name(failing_get_name), "");
    EXPECT_EQ(startup::read_computer_name(fixed_get_name), "PC-CAJA-1");
    // Removed ahead of the assertion below, which may leave the test early while the listener
    // still refers to boxes.
    rt::remove_message_listener(id);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].icon, rt::Icon::Stop);
    EXPECT_EQ(boxes[0].buttons, rt::kButtonOk);
    EXPECT_NE(boxes[0].text.find("gethostname"), std::string::npos) << boxes[0].text;
}

}  // namespace
