/*
 * Keeps one error record per thread and turns error codes into text. set_error fills the record,
 * taking its wording from error_text_of, and clear_error is the same call with kNoError.
 */
#include "outside/runtime/errors.h"

namespace rt {

// The reference is to the calling thread's own record and ends with that thread, so it should not
// be handed to another.
ErrorState& error_state() {
    thread_local ErrorState state;
    return state;
}

void set_error(int code, std::string_view file_code, std::string_view file_text, std::string_view file_name) {
    ErrorState& s = error_state();
    // Each field is overwritten, so file details from an earlier failure do not linger beside a
    // new code.
    s.code = code;
    s.text = code == kNoError ? std::string() : error_text_of(code);
    s.file_code = file_code;
    s.file_text = file_text;
    s.file_name = file_name;
}

void clear_error() { set_error(kNoError); }

std::string error_text_of(int code) {
    switch (code) {
        case kNoError: return {};
        case kFileNotFound: return "File Not Found";
        case 3: return "Path Not Found";
        case 4: return "Too Many Open Files";
        case kAccessDenied: return "Access Denied";
        case 8: return "Insufficient Memory";
        case kEntryNotFound: return "Entry Not Found";
        case 32: return "File Is Already Locked";
        case kRecordNotAvailable: return "Record Not Available";
        case kRecordNotFound: return "Record Not Found";
        case 36: return "Invalid Data File";
        case kFileNotOpen: return "File Not Open";
        case 38: return "Invalid Key File";
        case kDuplicateKey: return "Creates Duplicate Key";
        case 43: return "Record Is Already Held";
        case kInvalidFileName: return "Invalid Filename";
        case kInvalidRecord: return "Invalid Record Declaration";
        case 52: return "File Already Open";
        case 63: return "Exclusive Access Required";
        case 64: return "Sharing Violation";
        case 89: return "Record Changed By Another Station";
        case kFileSystemError: return "File System Error";
        // A code without wording here keeps its number in the text, so it can still be told apart.
        default: return "Unknown Error " + std::to_string(code);
    }
}

}  // namespace rt
