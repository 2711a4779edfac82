#pragma once
// Identification of a client by fingerprint through the outside fingerprint tool.
//
// The tool is the program the window settings name ([Huella] Programa=, an absolute path), started
// with the arguments "EMPRESA=<company>", "/IDENT" and "/SUPREMA" and no shell, for at most
// [Huella] Espera= seconds (60 when not set). It answers in the file "FingerPrint.INI" of the
// folder "Tavolant/FingerPrint" of the user's application data ($XDG_CONFIG_HOME, or ~/.config),
// section "IDENT", key "Id_Cliente". The folder is the user's alone (mode 0700), the file is
// removed before each run and read only when the run itself wrote it.
#include <cstdint>
#include <optional>
#include <string>

namespace client_selection {

// The folder and the file the tool writes its reply to.
std::string fingerprint_reply_folder();
std::string fingerprint_reply_file();

// Runs the tool and waits for it: the client it identified, 0 when it identified none (no reply,
// no key, 0, or a reply this run did not write). A tool that cannot start, fails or runs past its
// time is told in a box and in the trace, and gives no answer.
std::optional<std::int32_t> identify_fingerprint();

}  // namespace client_selection
