/*
 * Shows the control rows of one catalogue id in a window with a list and a close button, and
 * records the id it was started for. Both entry points first add the id to a process-wide list,
 * then describe their editor and hand it to run_editor, which reads the rows through the calling
 * thread's connection and loops until the window is closed. One mutex guards both lists. Since the
 * id is recorded first, a start counts even when reading the rows fails.
 */
#include "outside/datos/xventanas_editor.h"

#include <mutex>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/db/connection.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace datos {
namespace {

// The ids each editor was started for.
struct Starts {
    std::mutex mutex;
    std::vector<std::string> windows, reports;
};
Starts& starts() {
    static Starts s;
    return s;
}

void remember(std::vector<std::string> Starts::*list, std::string_view id) {
    std::lock_guard lock(starts().mutex);
    (starts().*list).emplace_back(id);
}

std::vector<std::string> started(std::vector<std::string> Starts::*list) {
    std::lock_guard lock(starts().mutex);
    // The result is copied while the lock is still held, so the caller gets a snapshot that later
    // starts do not change.
    return starts().*list;
}

void forget(std::vector<std::string> Starts::*list) {
    std::lock_guard lock(starts().mutex);
    (starts().*list).clear();
}

// What one editor shows: the catalogue's control rows of one id.
struct Editor {
    const char* procedure;
    const char* label;
    // Owns its text because it is put together from the id on each call; the other fields point at
    // string literals.
    std::string title;
    const char* table;
    const char* sql;   // number, name and text of each control row of the id (one ? marker)
};

void run_editor(const Editor& e, std::string_view id) {
    rt::WindowDecl decl;
    decl.label = e.label;
    decl.title = e.title;
    decl.mdi = false;
    decl.controls = {
        rt::list("?Controles").with_format("30R(2)|M~Nro~@n-7@80L(2)|M~Nombre~@s200@160L(2)|M~Texto~@s250@"),
        rt::button("?Cerrar", "&Cerrar").as_default(),
    };
    rt::Window window(decl, e.procedure);
    rt::Control* rows = window.find("?Controles");
    try {
        // Opening the connection can throw as well, so it is inside the try. The cursor ends with
        // this block, so no query stays open while the user looks at the list.
        auto cursor = db::thread_connection().query(e.sql, {std::string(rt::clip(id))});
        while (cursor->next())
            rows->rows.push_back({cursor->column(0).text(), cursor->column(1).text(), cursor->column(2).text()});
    } catch (const std::exception& ex) {
        datos::set_db_error(ex, e.table);
        rt::message("No se pudieron leer los controles de " + std::string(id) + ": " + rt::error_state().file_text,
                    "Error", rt::Icon::Stop);
        // Rows read before the failure are dropped with the window, which was never opened.
        return;
    }
    const int close_button = window.find("?Cerrar")->number;
    window.open();
    while (window.accept()) {
        const rt::Event& ev = window.current();
        if (ev.event == rt::event::Accepted && ev.control == close_button) window.close();
    }
}

}  // namespace

std::vector<std::string> xventanas_editor_starts() { return started(&Starts::windows); }
void clear_xventanas_editor_starts() { forget(&Starts::windows); }
std::vector<std::string> reportes_editor_starts() { return started(&Starts::reports); }
void clear_reportes_editor_starts() { forget(&Starts::reports); }

}  // namespace datos

void XVENTANAS_CONFIG_CALL(std::string_view window_id) {
    // Recorded as passed in; only the query clips it.
    datos::remember(&datos::Starts::windows, window_id);
    datos::run_editor({"XVENTANAS:CONFIG:CALL", "XVENTANAS$CONFIG", "Personalización de " + std::string(window_id),
                       "xVentanas_Items",
                       "SELECT Nro_Control, Nombre, Texto FROM xVentanas_Items WHERE Id_Ventana = ? ORDER BY Nro_Control"},
                      window_id);
}

void REPORTES_CONFIG() {
    // Copied out of the REP buffer once, so that the record, the title and the query use the same
    // id even if the buffer changes while the window is open.
    const std::string id(rt::clip(std::string_view(REP.Id_Reporte)));
    datos::remember(&datos::Starts::reports, id);
    datos::run_editor({"REPORTES:CONFIG", "REPORTES$CONFIG", "Personalización del reporte " + id, "XREPORTES_ITEMS",
                       "SELECT Nro_Control, Nombre, Texto FROM XREPORTES_ITEMS WHERE Id_Reporte = ? ORDER BY Nro_Control"},
                      id);
}
