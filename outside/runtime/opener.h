#pragma once
// Opening a web address with the desktop's own handler (the browser), or a new message to an
// e-mail address with its mail program: only http, https and mailto addresses go out, so that
// data can never make the desktop start a program or open a file.
#include <string>
#include <string_view>

namespace rt {

// True for an absolute http:// or https:// address with a host and no blanks or control
// characters (case of the scheme aside).
bool is_web_address(std::string_view address);

// Hands a web address to the display in force, which opens it (the desktop) or records it (the
// headless display). False, with the runtime error state saying why, when the address is not a
// web address or the display could not open it.
bool open_web_address(std::string_view address);

// Hands one of the system's own files (an absolute path to an existing file; the caller has
// checked that it is one of its own) to the display as a file:// address, so that the desktop
// opens it with its viewer. False, with the error state saying why, otherwise.
bool open_own_file(std::string_view path);

// The same for one of the system's own folders (an absolute path to an existing folder), which
// the desktop shows in its file manager.
bool open_own_folder(std::string_view path);

// A new message to the address ("mailto:" and the address): a single address with one at sign,
// no blanks, control characters or "?", so that data adds no subject, body or other recipient.
// False, with the runtime error state saying why, as open_web_address.
bool open_mail_address(std::string_view address);

}  // namespace rt
