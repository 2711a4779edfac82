/*
 * Runs an outside fingerprint reader and turns the reply file it leaves into a client number.
 * identify_fingerprint prepares the folder, removes the old reply, writes a stamp file, runs the
 * program and then accepts the reply only if its modification time is not before the stamp's. That
 * order carries the check: the stamp must be written after the old reply is gone and before the
 * program starts. Failures to prepare or run go through tell and give nullopt, while a missing,
 * older or non-numeric reply gives 0.
 */
#include "client_selection/fingerprint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/ini.h"
#include "outside/runtime/message.h"
#include "outside/runtime/program.h"
#include "outside/runtime/text.h"

namespace client_selection {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCaption = "Huella Dactilar";
constexpr int kDefaultWait = 60;

void tell(const std::string& text) {
    Dbg_Traza("Huella Dactilar: " + text);
    rt::message(text, kCaption, rt::Icon::Stop, rt::kButtonOk);
}

std::string setting(std::string_view key) {
    return INIMgr ? std::string(rt::clip(INIMgr->Fetch("Huella", key))) : std::string();
}

// Takes the setting only when the whole text is a positive number: "90" gives 90, while an empty
// text, "0", "-5" and "90s" all fall back to 60.
int wait_seconds() {
    const std::string text = setting("Espera");
    int seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return ec == std::errc() && end == text.data() + text.size() && seconds > 0 ? seconds : kDefaultWait;
}

// The folder made if missing; one that is not a folder of this user's is refused, and one that
// others may read is closed to them.
bool private_folder(const std::string& folder, std::string& why) {
    std::error_code ec;
    // The error code is not looked at because the lstat below decides: if the folder could not be
    // made, that call fails and sets the errno the message uses.
    fs::create_directories(folder, ec);
    struct stat st {};
    // lstat does not follow a link, so a symbolic link in the folder's place fails the directory
    // test below even when it points to a folder.
    if (::lstat(folder.c_str(), &st) != 0) {
        why = "no se pudo crear la carpeta " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        why = "la carpeta " + folder + " no es una carpeta propia del usuario";
        return false;
    }
    // 077 picks the group and other bits: 0755 & 077 is 055, so the mode is changed to 0700, while
    // 0700 gives 0 and is left alone.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        why = "no se pudo cerrar la carpeta " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The file's modification time when it is a plain file of this user's.
std::optional<struct timespec> own_file_time(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) return std::nullopt;
    return st.st_mtim;
}

bool not_before(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// from_chars takes no leading blanks, so they are dropped first. " 42" gives 42, but empty text,
// "42x" or a number beyond 32 bits gives 0, the same as no client.
std::int32_t whole_number(std::string_view text) {
    text = rt::clip(text);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() ? n : 0;
}

}  // namespace

std::string fingerprint_reply_folder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative or empty XDG_CONFIG_HOME is passed over for HOME, and an empty or missing HOME
    // for the current folder; HOME=/home/u alone gives the base /home/u/.config.
    const fs::path base = config && fs::path(config).is_absolute() ? fs::path(config)
                          : home && *home                          ? fs::path(home) / ".config"
                                                                   : fs::current_path();
    return (base / "Tavolant" / "FingerPrint").string();
}

std::string fingerprint_reply_file() { return (fs::path(fingerprint_reply_folder()) / "FingerPrint.INI").string(); }

std::optional<std::int32_t> identify_fingerprint() {
    const std::string folder = fingerprint_reply_folder();
    const std::string reply = fingerprint_reply_file();
    std::string why;
    if (!private_folder(folder, why)) {
        tell("No se puede leer la respuesta del lector de huellas: " + why + ".");
        return std::nullopt;
    }
    // A reply left by an earlier run must not answer this one: it goes, and the run's own start
    // is stamped by the file system's clock, the one that stamps the reply.
    std::error_code ec;
    fs::remove(reply, ec);
    if (ec) {
        tell("No se pudo borrar la respuesta anterior del lector de huellas " + reply + ": " + ec.message() + ".");
        return std::nullopt;
    }
    const std::string stamp = (fs::path(folder) / ".inicio").string();
    if (!rt::IniFile(stamp).put("IDENT", "Inicio", "1")) {
        tell("No se pudo escribir en la carpeta " + folder + ".");
        return std::nullopt;
    }
    const std::optional<struct timespec> started = own_file_time(stamp);
    const std::string program = setting("Programa");
    const int seconds = wait_seconds();
    const std::vector<std::string> args{"EMPRESA=" + std::to_string(GLO.ID_EMPRESA.get()), "/IDENT", "/SUPREMA"};
    Dbg_Traza("Huella Dactilar: " + program + " " + args[0] + " /IDENT /SUPREMA");
    int status = 0;
    const int rc = rt::run_program_for(program, args, seconds, &status);
    fs::remove(stamp, ec);
    if (rc != 0) {
        tell("No se pudo iniciar el lector de huellas: " + rt::error_state().file_text + ".");
        return std::nullopt;
    }
    if (status == rt::kProgramTimedOut) {
        tell("El lector de huellas no terminó en " + std::to_string(seconds) + " segundos y se lo detuvo.");
        return std::nullopt;
    }
    if (status != 0) {
        tell("El lector de huellas terminó con error (código " + std::to_string(status) + ").");
        return std::nullopt;
    }
    const std::optional<struct timespec> written = own_file_time(reply);
    if (!written) return 0;
    // Equal times count as this run's, since a quick tool may write within the same clock tick as
    // the stamp. Without the stamp's time no reply is accepted.
    if (!started || !not_before(*written, *started)) {
        Dbg_Traza("Huella Dactilar: la respuesta " + reply + " no es de esta lectura");
        return 0;
    }
    return whole_number(rt::IniFile(reply).get("IDENT", "Id_Cliente"));
}

}  // namespace client_selection
