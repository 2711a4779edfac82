/*
 * Exercises the registry that publishes procedures under names such as IGUALAR:SIGNO@Fsd, where
 * the letters after @F state the argument types. The tests follow a call along its way: the codes
 * are parsed, an entry is registered and found by name, texts are converted to values, and the
 * entry is run directly or through the C functions looked up with dlsym. The registry is shared by
 * the whole test program and refuses a repeated name, so the tests register under TEST: names of
 * their own.
 */
#include "core/exports/exports.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/exports/call.h"
#include "core/exports/moltra_c.h"

namespace {

using core::ArgCode;
using core::ArgType;

// The three flags mirror the prefixes O, R and B, as in "Osb", "Rsb" and "Bq", and written keeps
// the prefix too. class_name comes last here, though it stands before written in ArgCode, because
// only object arguments need it.
ArgCode code(ArgType type, std::string written, bool o = false, bool r = false, bool b = false,
             std::string class_name = {}) {
    return ArgCode{type, o, r, b, std::move(class_name), std::move(written)};
}

struct CodesCase {
    const char* name;
    std::vector<ArgCode> expected;
};

// googletest finds this overload by argument-dependent lookup and shows the export name in its
// output instead of the bytes of the struct.
void PrintTo(const CodesCase& c, std::ostream* os) { *os << c.name; }

class ArgCodes : public ::testing::TestWithParam<CodesCase> {};

TEST_P(ArgCodes, ParsesEveryCodeOfTheName) {
    auto codes = core::parse_arg_codes(GetParam().name);
    ASSERT_TRUE(codes) << GetParam().name;
    EXPECT_EQ(*codes, GetParam().expected) << GetParam().name;
}

// Codes have no separators, so a letter is read together with what follows: "sd" is a SHORT and a
// REAL, but "sb" is one STRING. For objects a number gives the length of the class name: in
// "10ERRORCLASS8INICLASS" ten letters are taken, and the next code starts at the 8.
INSTANTIATE_TEST_SUITE_P(
    Names, ArgCodes,
    ::testing::Values(
        CodesCase{"TAB_TEL_TIPOS:ELEGIR@F", {}},
        CodesCase{"IGUALAR:SIGNO@Fsd", {code(ArgType::Short, "s"), code(ArgType::Real, "d")}},
        CodesCase{"X@Fsbsc", {code(ArgType::String, "sb"), code(ArgType::CString, "sc")}},
        CodesCase{"X@FlUcUcsb",
                  {code(ArgType::Long, "l"), code(ArgType::Byte, "Uc"), code(ArgType::Byte, "Uc"),
                   code(ArgType::String, "sb")}},
        // "d" then "bd": a REAL and a DATE, not a "db" of any kind.
        CodesCase{"X@Fldbd",
                  {code(ArgType::Long, "l"), code(ArgType::Real, "d"), code(ArgType::Date, "bd")}},
        CodesCase{"X@FOsOsb",
                  {code(ArgType::Short, "Os", true), code(ArgType::String, "Osb", true)}},
        CodesCase{"X@FsbRsb",
                  {code(ArgType::String, "sb"), code(ArgType::String, "Rsb", false, true)}},
        CodesCase{"X@FBqbdbd",
                  {code(ArgType::Queue, "Bq", false, false, true), code(ArgType::Date, "bd"),
                   code(ArgType::Date, "bd")}},
        CodesCase{"MOLTRA:INIT@F10ERRORCLASS8INICLASS",
                  {code(ArgType::Object, "10ERRORCLASS", false, false, false, "ERRORCLASS"),
                   code(ArgType::Object, "8INICLASS", false, false, false, "INICLASS")}}));

// In turn: no @F part, an unknown letter, an unknown letter after s, a prefix with no type behind
// it, a length of 20 with only five letters left, and a length of zero.
TEST(ArgCodes, RefusesNamesItCannotRead) {
    for (const char* name : {"NOCODES", "X@Fz", "X@Fsx", "X@FO", "X@F20SHORT", "X@F0"})
        EXPECT_FALSE(core::parse_arg_codes(name)) << name;
}

// Returns the number of values received, which lets a test see whether an omitted argument was
// filled in or left out.
std::optional<rt::Value> echo_count(std::vector<rt::Value>& args) {
    return rt::Value(static_cast<long long>(args.size()));
}

TEST(ExportRegistry, FindsByExactNameInAnyCaseAndListsInNameOrder) {
    // The search ignores case, but the entry keeps the spelling it was registered with.
    const core::ExportEntry* e = core::find_export("igualar:signo@fsd");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->e.name, "IGUALAR:SIGNO@Fsd");
    EXPECT_EQ(core::find_export("IGUALAR:SIGNO"), nullptr) << "the argument codes are part of the name";

    auto all = core::exports();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](auto* a, auto* b) { return a->e.name < b->e.name; }));
    for (const char* name : {"MOLTRA:INIT@F10ERRORCLASS8INICLASS", "MOLTRA:KILL@F", "IGUALAR:SIGNO@Fsd"})
        EXPECT_NE(core::find_export(name), nullptr) << name;
}

// Other tests provoke refusals on purpose, in either case, and may have run before this one, so
// their prefix is let through. Any other name in the list is an export of the library that can't
// be called.
TEST(ExportRegistry, EveryExportOfTheLibraryIsRegistered) {
    for (const std::string& name : core::rejected_exports())
        EXPECT_TRUE(name.starts_with("TEST:") || name.starts_with("test:")) << name << " was refused";
}

// "test:echo@fsol" differs from the first name only in case and so counts as repeated, while x is
// no argument code. Refused names are kept in order and in the spelling given; comparing just the
// last two leaves out earlier refusals.
TEST(ExportRegistry, RefusesRepeatedAndMalformedNames) {
    EXPECT_TRUE(core::register_export({"TEST:ECHO@FsOl", echo_count, "tests"}));
    EXPECT_FALSE(core::register_export({"test:echo@fsol", echo_count, "tests"}));
    EXPECT_FALSE(core::register_export({"TEST:BAD@Fx", echo_count, "tests"}));
    auto rejected = core::rejected_exports();
    // Guards the step back by two from the end below.
    ASSERT_GE(rejected.size(), 2u);
    EXPECT_EQ(std::vector(rejected.end() - 2, rejected.end()),
              (std::vector<std::string>{"test:echo@fsol", "TEST:BAD@Fx"}));
}

struct RunCase {
    std::vector<rt::Value> args;
    core::RunResult::Outcome outcome;
};

TEST(ExportRegistry, RunChecksArgumentsAgainstCodes) {
    ASSERT_TRUE(core::register_export({"TEST:COUNT@FsOl", echo_count, "tests"}));
    const core::ExportEntry& e = *core::find_export("TEST:COUNT@FsOl");
    const RunCase cases[] = {
        {{1, 2}, core::RunResult::Ran},
        {{1}, core::RunResult::Ran},                // the omittable LONG left out
        {{}, core::RunResult::BadArguments},        // the SHORT is required
        {{1, 2, 3}, core::RunResult::BadArguments},
    };
    for (const RunCase& c : cases) {
        // A procedure may write to its arguments, so it gets a copy and c.args keeps the count for
        // the checks.
        auto args = c.args;
        auto run = core::run_export(e, args);
        EXPECT_EQ(run.outcome, c.outcome) << c.args.size() << " arguments: " << run.error;
        if (run.ran()) {
            // With the LONG omitted the count is 1: the procedure receives what was passed and no
            // filler value.
            EXPECT_EQ(run.result->integer(), static_cast<long long>(c.args.size()));
        }
    }
}

// The exception is turned into an outcome, and its text ends up in the error, so a caller needs no
// handler of its own.
TEST(ExportRegistry, ProcedureThatThrowsFailsWithoutEscaping) {
    ASSERT_TRUE(core::register_export(
        {"TEST:THROWS@F", [](std::vector<rt::Value>&) -> std::optional<rt::Value> {
             throw std::runtime_error("boom");
         }, "tests"}));
    std::vector<rt::Value> none;
    auto run = core::run_export(*core::find_export("TEST:THROWS@F"), none);
    EXPECT_EQ(run.outcome, core::RunResult::Threw);
    EXPECT_NE(run.error.find("boom"), std::string::npos) << run.error;
}

// The C interface, reached as another library would: by symbol name in libmoltra.so.
class CInterface : public ::testing::Test {
protected:
    void SetUp() override {
        // The library's own address of the symbol, not a stub of this program's.
        void* symbol = dlsym(RTLD_DEFAULT, "moltra_find_export");
        Dl_info info{};
        ASSERT_NE(dladdr(symbol, &info), 0);
        // dladdr gave the file that holds the symbol. Opening a file that is already loaded yields
        // a handle to the same copy, so the C functions see the entries that tests add through
        // core::register_export.
        library_ = dlopen(info.dli_fname, RTLD_NOW);
        ASSERT_NE(library_, nullptr) << dlerror();
        find_ = reinterpret_cast<decltype(find_)>(dlsym(library_, "moltra_find_export"));
        call_ = reinterpret_cast<decltype(call_)>(dlsym(library_, "moltra_call_export"));
        last_error_ = reinterpret_cast<decltype(last_error_)>(dlsym(library_, "moltra_last_error"));
        ASSERT_TRUE(find_ && call_ && last_error_);
    }
    void TearDown() override {
        // Null when SetUp stopped early, since googletest runs TearDown even then.
        if (library_) dlclose(library_);
    }

    void* library_ = nullptr;
    const moltra_export* (*find_)(const char*) = nullptr;
    int (*call_)(const moltra_export*, moltra_value*, int, moltra_value*) = nullptr;
    const char* (*last_error_)() = nullptr;
};

TEST_F(CInterface, LooksUpAndCallsByExportName) {
    const moltra_export* e = find_("IGUALAR:SIGNO@Fsd");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "IGUALAR:SIGNO@Fsd");
    EXPECT_STREQ(e->codes, "sd");
    EXPECT_EQ(e->arg_count, 2);
    EXPECT_EQ(find_("igualar:signo@fsd"), e);
    EXPECT_EQ(find_("IGUALAR:SIGNO@F"), nullptr);

    // Only the field that belongs to the kind is filled: integer for the SHORT, real for the REAL.
    moltra_value args[2] = {{MOLTRA_INTEGER, 2, 0, nullptr, nullptr},
                            {MOLTRA_REAL, 0, -3.0, nullptr, nullptr}};
    moltra_value result{};
    ASSERT_EQ(call_(e, args, 2, &result), MOLTRA_OK) << last_error_();
    EXPECT_EQ(result.kind, MOLTRA_REAL);
    EXPECT_DOUBLE_EQ(result.real, 6.0);

    EXPECT_EQ(call_(e, args, 1, &result), MOLTRA_BAD_ARGUMENTS);
    EXPECT_NE(std::string(last_error_()).find("missing"), std::string::npos) << last_error_();
    EXPECT_EQ(call_(nullptr, args, 2, &result), MOLTRA_BAD_EXPORT);
    // Name and codes are those of a real entry and only the handle differs, so the refusal shows
    // that the handle is what gets checked.
    moltra_export forged = *e;
    forged.handle = &forged;
    EXPECT_EQ(call_(&forged, args, 2, &result), MOLTRA_BAD_EXPORT);
}

// The R in "Rsb" marks the first argument as by reference. The procedure changes both, but only
// the first travels back: "hola" becomes "hola!", while the caller's 5 stays 5. A procedure
// without a result leaves the kind MOLTRA_NONE.
TEST_F(CInterface, WritesByReferenceArgumentsBack) {
    ASSERT_TRUE(core::register_export(
        {"TEST:SUFFIX@FRsbl", [](std::vector<rt::Value>& args) -> std::optional<rt::Value> {
             args[0] = args[0].text() + "!";
             args[1] = 99;   // by value: the caller's copy stays
             return std::nullopt;
         }, "tests"}));
    const moltra_export* e = find_("TEST:SUFFIX@FRsbl");
    ASSERT_NE(e, nullptr);
    moltra_value args[2] = {{MOLTRA_TEXT, 0, 0, "hola", nullptr}, {MOLTRA_INTEGER, 5, 0, nullptr, nullptr}};
    moltra_value result{};
    ASSERT_EQ(call_(e, args, 2, &result), MOLTRA_OK) << last_error_();
    EXPECT_EQ(result.kind, MOLTRA_NONE);
    EXPECT_STREQ(args[0].text, "hola!");
    EXPECT_EQ(args[1].integer, 5);
}

struct ConvertCase {
    const char* name;
    std::vector<std::string> texts;
    std::vector<rt::Value> expected;   // empty with bad = true: refused
    bool bad = false;
};

// The codes of TEST:TYPES read BYTE, SHORT, LONG, DATE, STRING and an omittable REAL, so five
// texts are the least and six the most. A date is written 2000-01-01 or 20000101, both giving day
// number 72687, and an empty one gives 0. In TEST:OBJECTS the single text "7" goes to the SHORT,
// because the object before it takes none.
TEST(ConvertArgs, ConvertsTextsByArgumentCodes) {
    ASSERT_TRUE(core::register_export({"TEST:TYPES@FUcslbdsbOd", echo_count, "tests"}));
    ASSERT_TRUE(core::register_export({"TEST:OBJECTS@F10ERRORCLASSOs", echo_count, "tests"}));
    ASSERT_TRUE(core::register_export({"TEST:QUEUE@FBq", echo_count, "tests"}));
    const ConvertCase cases[] = {
        {"TEST:TYPES@FUcslbdsbOd", {"255", "-3", "+70000", "2000-01-01", "-5", "1.5"},
         {255, -3, 70000, 72687, "-5", 1.5}},
        {"TEST:TYPES@FUcslbdsbOd", {"0", "0", "0", "20000101", "x"}, {0, 0, 0, 72687, "x"}},
        {"TEST:TYPES@FUcslbdsbOd", {"0", "0", "0", "", "x"}, {0, 0, 0, 0, "x"}},
        {"TEST:TYPES@FUcslbdsbOd", {"256", "0", "0", "", "x"}, {}, true},       // BYTE range
        {"TEST:TYPES@FUcslbdsbOd", {"0", "32768", "0", "", "x"}, {}, true},     // SHORT range
        {"TEST:TYPES@FUcslbdsbOd", {"0", "1.5", "0", "", "x"}, {}, true},       // not whole
        {"TEST:TYPES@FUcslbdsbOd", {"0", "0", "0", "31/12/2000", "x"}, {}, true},
        {"TEST:TYPES@FUcslbdsbOd", {"0", "0", "0", "", "x", "abc"}, {}, true},  // REAL
        {"TEST:TYPES@FUcslbdsbOd", {"0", "0", "0", ""}, {}, true},              // STRING missing
        {"TEST:TYPES@FUcslbdsbOd", {"0", "0", "0", "", "x", "1", "2"}, {}, true},
        // A class reference takes no text and is null.
        {"TEST:OBJECTS@F10ERRORCLASSOs", {"7"}, {0, 7}},
        {"TEST:OBJECTS@F10ERRORCLASSOs", {}, {0}},
        {"TEST:QUEUE@FBq", {"x"}, {}, true},
    };
    for (const ConvertCase& c : cases) {
        std::string error;
        auto values = core::convert_args(*core::find_export(c.name), c.texts, error);
        std::string shown = c.name;
        for (auto& t : c.texts) shown += " [" + t + "]";
        if (c.bad) {
            EXPECT_FALSE(values) << shown;
            EXPECT_FALSE(error.empty()) << shown;
            continue;
        }
        ASSERT_TRUE(values) << shown << ": " << error;
        ASSERT_EQ(values->size(), c.expected.size()) << shown;
        for (std::size_t i = 0; i < values->size(); ++i) {
            EXPECT_EQ((*values)[i], c.expected[i]) << shown << " argument " << i + 1;
            // Compares the kind as well, so that the STRING "-5" can't pass for the number should
            // the two compare equal.
            EXPECT_EQ((*values)[i].is_text(), c.expected[i].is_text()) << shown << " argument " << i + 1;
        }
    }
}

}  // namespace
