#pragma once
// The addressee of the e-mails a window sends to the client it shows (GLO:EMAIL).
#include <string_view>

// GLO:EMAIL := "<name> e-mail 1", then e-mails 2 and 3 when not empty and not one given before,
// separated by commas; without a name the addresses alone, without any address the empty text.
void MAILGLOBAL(std::string_view name, std::string_view email1, std::string_view email2, std::string_view email3);
