/*
 * Reads credentials and identity documents from serial readers, and counts the persons of a
 * client's group. The reader functions look up their device in the settings and pass through
 * read_reader, which opens the port, applies the line settings and time-outs, takes one block of
 * bytes and closes the port before cleaning the text. The group count is separate: it starts from
 * the client buffer and takes its answer from the XR record that XRESP fills.
 */
#include "outside/datos/readers.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/services/serial_port.h"
#include "core/startup/startup.h"
#include "outside/datos/document_reader.h"
#include "outside/datos/record.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace {

constexpr std::string_view kSection = "Lectores";
constexpr long kDefaultWaitSeconds = 10;
constexpr std::size_t kMaxReading = 512;
constexpr std::size_t kCredentialWidth = 30;
// Bytes of one reading come together: a pause this long after the first ends it.
constexpr std::string_view kReadingPause = "200";

std::string setting(std::string_view key) {
    return INIMgr ? std::string(rt::trim_left(rt::clip(INIMgr->Fetch(kSection, key)))) : std::string();
}

long wait_ms() {
    const std::string text = setting("Espera");
    long seconds = kDefaultWaitSeconds;
    // Digits only and at most four of them, so stol can neither throw nor overflow; other text
    // keeps the default. "25" gives 25000 ms, "0" gives 1000 and "12345" gives 10000.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 4)
        seconds = std::stol(text);
    // A total time-out of 0 would mean waiting for ever.
    return std::max(seconds, 1L) * 1000;
}

void tell(std::string_view what, std::string_view device, std::string_view why) {
    std::string text = "No se pudo leer " + std::string(what);
    if (!device.empty()) text += " (" + std::string(device) + ")";
    text += ".";
    if (!why.empty()) text += "|" + std::string(why);
    rt::message(text, "Lector", rt::Icon::Exclamation, rt::kButtonOk);
}

// One reading of the reader named under `key`: the text up to its line end, control characters
// left out. nullopt when the reader is not configured or cannot be opened (the person is told);
// empty when nothing came in time.
std::optional<std::string> read_reader(std::string_view key, std::string_view what) {
    const std::string device = setting(key);
    if (device.empty()) return std::nullopt;
    const long handle = Com_Abrir(device);
    if (handle < 0) {
        tell(what, device, Com_TextoError(0, 1));
        return std::nullopt;
    }
    const std::string line = setting(std::string(key) + "_Linea");
    if (!line.empty() && Com_Estado(handle, 0, line).empty()) {
        // The error text is taken before the port is closed, so that it is still that of the
        // refused line settings.
        const std::string why = Com_TextoError(0, 1);
        Com_Cerrar(handle, 0);
        tell(what, device, "Configuración \"" + line + "\": " + why);
        return std::nullopt;
    }
    // With the default wait this is "200,0,10000,0,0".
    Com_Timeouts(handle, 0, std::string(kReadingPause) + ",0," + std::to_string(wait_ms()) + ",0,0");
    const std::string bytes = core::Com_Leer(handle, kMaxReading);
    Com_Cerrar(handle, 0);
    std::string out;
    for (char c : bytes) {
        // Line ends before the first kept character are skipped, and the next one ends the
        // reading: "\r\n123\r\n456" gives "123".
        if (c == '\r' || c == '\n') {
            if (out.empty()) continue;
            break;
        }
        // The cast keeps accented bytes (0x80 and up), which are negative where char is signed.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    }
    return std::string(rt::trim_left(rt::clip(out)));
}

std::string credential(std::string_view key, std::string_view what) {
    const std::string device = setting(key);
    // Told here because read_reader returns without a message when no device is set.
    if (device.empty()) {
        tell(what, {}, "No hay lector configurado.");
        return {};
    }
    auto reading = read_reader(key, what);
    return reading ? std::string(rt::first_chars(*reading, kCredentialWidth)) : std::string();
}

}  // namespace

std::string CREDENCIAL_LEER(std::uint8_t) { return credential("Credencial", "la credencial"); }

std::string CRENDECIAL_MIFARE_BUSCAR() { return credential("Chip", "el chip de la credencial"); }

std::uint8_t DOC_LECTOR2D(datos::Field& number) {
    if (setting("Documento2D").empty()) {
        std::string surname, name, sex;
        double read = 0;
        rt::Date birth = 0;
        if (DOC_LECTOR2D_DATOS(surname, name, sex, read, birth) != 0) return 1;
        // A double holds an 11-digit number exactly, so the conversion loses nothing.
        number.set(rt::Value(static_cast<long long>(read)));
        return 0;
    }
    auto reading = read_reader("Documento2D", "el documento");
    // A reading that came empty ends without a message; one that came but could not be parsed is
    // told below.
    if (!reading || reading->empty()) return 1;
    auto doc = datos::parse_document_code(*reading);
    if (!doc) {
        rt::message("No se pudo leer el documento.|Vuelva a pasarlo por el lector.", "Lector de Documentos",
                    rt::Icon::Exclamation);
        return 1;
    }
    number.set(rt::Value(static_cast<long long>(doc->number)));
    return 0;
}

long FORMULA_CANT_PER(rt::Date day) {
    const std::int64_t holder = CLI.ID_CLIENTE_REF != 0 ? std::int64_t{CLI.ID_CLIENTE_REF} : std::int64_t{CLI.ID_CLIENTE};
    // Without this, a holder of 0 would match the clients whose reference is 0.
    if (holder == 0) return 0;
    // Day bounds as the next midnight: the stored dates carry a time of day.
    const db::DateParam next{day + 1};
    // The holder fills the first two marks, the next midnight the last two. A client who left at
    // 09:00 on the day itself is not counted, one who left at 00:00 the day after is; Activo
    // matters only when there is no leaving date.
    if (XRESP("SELECT COUNT(*) FROM Clientes WHERE (Id_Cliente = ? OR Id_Cliente_Ref = ?)"
              " AND (Fecha_Alta IS NULL OR Fecha_Alta < ?)"
              " AND ((Fecha_Baja IS NULL AND Activo = 1) OR Fecha_Baja >= ?)",
              {holder, holder, next, next}) != 0)
        return -1;
    return static_cast<long>(rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer());
}
