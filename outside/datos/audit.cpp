/*
 * Writes one audit row per window use in two calls to the same function. An empty id makes
 * SEG_AUDITAR insert the opening row under a fresh id; passing that id back makes it stamp the
 * response and closing time on the same row. Database exceptions are caught here and turned into
 * the thread's error state plus a fault report, and an id is still answered. The id generator and
 * the computer name keep process-wide statics, which every thread shares.
 */
#include "outside/datos/audit.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>

#include "outside/datos/file_manager.h"
#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/services.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace datos {

std::string new_audit_id() {
    // 11 hex digits of milliseconds (good for the next few centuries), 5 of a per-process random
    // start and 4 of a counter: ids of one process never repeat, those of two rarely could.
    static const unsigned process_part = std::random_device{}() & 0xFFFFFu;
    // Atomic because windows on different threads may ask for ids in the same millisecond; each
    // call draws its own number.
    static std::atomic<unsigned> counter{0};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // The low 16 bits fill exactly four hex digits; after FFFF the numbering starts again at 0000.
    const unsigned n = counter.fetch_add(1) & 0xFFFFu;
    char id[21];
    // The mask keeps 44 bits, which is 11 hex digits, so the widths add up to 11 + 5 + 4 = 20
    // characters and the buffer's 21st holds the terminator.
    std::snprintf(id, sizeof id, "%011llX%05X%04X", static_cast<unsigned long long>(ms) & 0xFFFFFFFFFFFull,
                  process_part, n);
    return id;
}

const std::string& computer_name() {
    // Asked once, at the first call, and kept for the life of the process; a failure is kept too,
    // as an empty name. The zeroed buffer with one byte held back guarantees a terminator even for
    // a name that fills it.
    static const std::string name = [] {
        char buffer[256] = {};
        if (gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
        return std::string(buffer);
    }();
    return name;
}

}  // namespace datos

namespace {

db::DateTimeParam now() { return {rt::today(), rt::clock()}; }

// Makes a value fit its column: a missing text becomes empty, and a longer one is cut to the size
// the field declares.
std::string fit(std::optional<std::string_view> text, const datos::Field& field) {
    return std::string(rt::clip(rt::first_chars(text.value_or(""), static_cast<std::size_t>(field.info().size))));
}

}  // namespace

std::string SEG_AUDITAR(std::string_view id, std::optional<std::string_view> procedure,
                        std::optional<std::string_view> title, std::optional<std::uint8_t> request_or_response) {
    const std::string kept(rt::clip(id));
    try {
        auto& c = db::thread_connection();
        if (kept.empty()) {
            std::string fresh = datos::new_audit_id();
            c.execute("INSERT INTO SEG_AUDITORIA (ID_AUDITORIA, ID_USUARIO, PC, PROCEDIMIENTO, TITULO, SOLICITUD, "
                      "FECHA_INGRESO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {fresh, static_cast<std::int64_t>(datos::current_user()),
                       fit(datos::computer_name(), SAUD.PC),
                       fit(procedure, SAUD.PROCEDIMIENTO), fit(title, SAUD.TITULO),
                       static_cast<std::int64_t>(request_or_response.value_or(0)), now()});
            rt::clear_error();
            return fresh;
        }
        // The number of rows updated is the only sign of an unknown id, since an UPDATE that
        // matches nothing is no database error.
        const long long changed =
            c.execute("UPDATE SEG_AUDITORIA SET RESPUESTA = ?, FECHA_EGRESO = ? WHERE ID_AUDITORIA = ?",
                      {static_cast<std::int64_t>(request_or_response.value_or(0)), now(), kept});
        if (changed == 0)
            rt::set_error(rt::kRecordNotFound, {}, "SEG:AUDITAR: no audit row " + kept);
        else
            rt::clear_error();
    } catch (const std::exception& e) {
        datos::set_db_error(e, "SEG:AUDITAR");
        // The frame does not examine the answer: the person and the trace learn here that the
        // window's use was not recorded.
        const rt::ErrorState error = rt::error_state();
        // The error state is copied before reporting and put back afterwards, so the caller finds
        // the database failure there whatever the reporting does to it.
        datos::report_fault({kept.empty() ? "Insert" : "Update", "SEG_AUDITORIA", error, nullptr,
                             kept.empty() ? "No se registró el ingreso a la ventana " + std::string(procedure.value_or("")) +
                                                ": " + e.what()
                                          : "No se registró la salida de la ventana (auditoría " + kept + "): " + e.what()});
        rt::error_state() = error;
        // The id drawn inside the try block is out of scope here, so another is made. No row
        // carries it, and the closing call will end in the record-not-found branch.
        if (kept.empty()) return datos::new_audit_id();
    }
    return kept;
}
