/*
 * Checks that an error code maps to a standard text and that the current error is kept per thread.
 * set_error stores the code together with the database's own code and message, the error_
 * functions read them back, and clear_error empties the whole state.
 */
#include "outside/runtime/errors.h"

#include <gtest/gtest.h>

#include <thread>

namespace rt {
namespace {

TEST(Errors, StandardTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {kRecordNotAvailable, "Record Not Available"}, {kRecordNotFound, "Record Not Found"},
        {kDuplicateKey, "Creates Duplicate Key"},      {kFileNotFound, "File Not Found"},
        {kFileNotOpen, "File Not Open"},               {kFileSystemError, "File System Error"},
        {kEntryNotFound, "Entry Not Found"},           {kAccessDenied, "Access Denied"},
        {kInvalidRecord, "Invalid Record Declaration"}, {kInvalidFileName, "Invalid Filename"},
        {kNoError, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(error_text_of(c.code), c.text) << c.code;
    // A code without a standard text still shows its number, so the message stays traceable.
    EXPECT_NE(error_text_of(12345).find("12345"), std::string::npos);
}

TEST(Errors, StateBelongsToTheCallingThread) {
    set_error(kFileSystemError, "23000", "UNIQUE constraint failed: CLIENTES.ID_CLIENTE");
    EXPECT_EQ(error_code(), kFileSystemError);
    EXPECT_EQ(error_text(), "File System Error");
    EXPECT_EQ(error_state().file_code, "23000");

    int other_code = -1;
    // The thread is joined in the same statement, so other_code is written before it is read
    // below. The new thread starts without an error, and the one it sets must not replace the
    // caller's.
    std::thread([&] {
        other_code = error_code();
        set_error(kRecordNotFound);
    }).join();
    EXPECT_EQ(other_code, kNoError);
    EXPECT_EQ(error_code(), kFileSystemError);

    clear_error();
    EXPECT_EQ(error_code(), kNoError);
    EXPECT_EQ(error_text(), "");
    EXPECT_EQ(error_state().file_text, "");
}

}  // namespace
}  // namespace rt
