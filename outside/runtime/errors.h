#pragma once
// The runtime's per-thread error state (ERRORCODE, ERROR, FILEERRORCODE, FILEERROR).
#include <string>
#include <string_view>

namespace rt {

// Error codes of the runtime that callers test.
enum ErrorCodes : int {
    kNoError = 0,
    kFileNotFound = 2,
    kAccessDenied = 5,
    kInvalidFileName = 45,
    kEntryNotFound = 30,
    kRecordNotAvailable = 33,     // end of file / no more rows
    kRecordNotFound = 35,
    kFileNotOpen = 37,
    kDuplicateKey = 40,
    kInvalidRecord = 47,
    kFileSystemError = 90,        // the driver reported an error; see file_error*
};

struct ErrorState {
    int code = 0;
    std::string text;
    std::string file_code;        // driver's own code (SQLSTATE, sqlite code)
    std::string file_text;        // driver's own text
    std::string file_name;        // the table (file) whose operation failed, when one did
};

ErrorState& error_state();        // the calling thread's
inline int error_code() { return error_state().code; }
inline const std::string& error_text() { return error_state().text; }
void set_error(int code, std::string_view file_code = {}, std::string_view file_text = {},
               std::string_view file_name = {});
void clear_error();
// Standard text of a runtime error code ("Record Not Found", …).
std::string error_text_of(int code);

}  // namespace rt
