// Outside programs start only from an absolute path, each argument as given.
#include "outside/runtime/program.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "outside/runtime/errors.h"

namespace {

TEST(Programs, OnlyAnAbsolutePathToAnExecutableStarts) {
    const struct {
        const char* path;
        int code;
    } refused[] = {
        {"", rt::kInvalidFileName},
        {"ArdanoCapVideo.exe", rt::kInvalidFileName},   // found on no search path: not configured
        {"sh -c true", rt::kInvalidFileName},
        {"/no/such/program", rt::kFileNotFound},
        {"/tmp", rt::kFileNotFound},                    // a folder
    };
    for (const auto& r : refused) {
        EXPECT_EQ(rt::run_program(r.path, {}, true), r.code) << r.path;
        EXPECT_EQ(rt::error_code(), r.code) << r.path;
    }
}

TEST(Programs, ArgumentsReachTheProgramAsTheyStandAndItsStatusComesBack) {
    int status = -1;
    // test(1) with "=" compares its two arguments: quotes and a semicolon are plain text to it.
    ASSERT_EQ(rt::run_program("/usr/bin/test", {"a'b\"; false", "=", "a'b\"; false"}, true, &status), 0);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(rt::run_program("/usr/bin/test", {"a", "=", "b"}, true, &status), 0);
    EXPECT_EQ(status, 1);
}

TEST(Programs, AStartedProgramGetsTheEnvironmentWithoutTheDatabaseLogin) {
    ::setenv("MOLTRA_FIREBIRD_USER", "cajero", 1);
    ::setenv("MOLTRA_FIREBIRD_PASSWORD", "secreto", 1);
    ::setenv("MOLTRA_PROGRAM_TEST_KEPT", "sigue", 1);
    int status = -1;
    // The check is the started program's own: a shell that exits 0 only when the login is gone
    // and the rest came through.
    const int rc = rt::run_program("/bin/sh",
                                   {"-c", "test -z \"${MOLTRA_FIREBIRD_USER+x}${MOLTRA_FIREBIRD_PASSWORD+x}\" && "
                                          "test \"$MOLTRA_PROGRAM_TEST_KEPT\" = sigue"},
                                   true, &status);
    ::unsetenv("MOLTRA_FIREBIRD_USER");
    ::unsetenv("MOLTRA_FIREBIRD_PASSWORD");
    ::unsetenv("MOLTRA_PROGRAM_TEST_KEPT");
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(status, 0);
}

TEST(Programs, AProgramPastItsTimeLimitIsEndedAndSaysSo) {
    int status = 0;
    ASSERT_EQ(rt::run_program_for("/bin/sleep", {"30"}, 1, &status), 0);
    EXPECT_EQ(status, rt::kProgramTimedOut);
    ASSERT_EQ(rt::run_program_for("/bin/sh", {"-c", "exit 4"}, 30, &status), 0);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(rt::run_program_for("sleep", {"1"}, 30, &status), rt::kInvalidFileName);
}

}  // namespace
