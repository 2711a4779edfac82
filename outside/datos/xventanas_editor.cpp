#include "outside/datos/xventanas_editor.h"

#include <mutex>

#include "outside/datos/service_errors.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/db/connection.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace datos {
namespace {

std::mutex starts_mutex;
std::vector<std::string>& starts() {
    static std::vector<std::string> list;
    return list;
}

rt::WindowDecl editor_window(std::string_view window_id) {
    rt::WindowDecl w;
    w.label = "XVENTANAS$CONFIG";
    w.title = "Personalización de " + std::string(window_id);
    w.mdi = false;
    w.controls = {
        rt::list("?Controles").with_format("30R(2)|M~Nro~@n-7@80L(2)|M~Nombre~@s200@160L(2)|M~Texto~@s250@"),
        rt::button("?Cerrar", "&Cerrar").as_default(),
    };
    return w;
}

}  // namespace

std::vector<std::string> xventanas_editor_starts() {
    std::lock_guard lock(starts_mutex);
    return starts();
}

void clear_xventanas_editor_starts() {
    std::lock_guard lock(starts_mutex);
    starts().clear();
}

}  // namespace datos

void XVENTANAS_CONFIG_CALL(std::string_view window_id) {
    {
        std::lock_guard lock(datos::starts_mutex);
        datos::starts().emplace_back(window_id);
    }
    rt::Window window(datos::editor_window(window_id), "XVENTANAS:CONFIG:CALL");
    rt::Control* rows = window.find("?Controles");
    try {
        auto cursor = db::thread_connection().query(
            "SELECT Nro_Control, Nombre, Texto FROM xVentanas_Items WHERE Id_Ventana = ? ORDER BY Nro_Control",
            {std::string(rt::clip(window_id))});
        while (cursor->next())
            rows->rows.push_back({cursor->column(0).text(), cursor->column(1).text(), cursor->column(2).text()});
    } catch (const std::exception& e) {
        datos::set_db_error(e, "xVentanas_Items");
        rt::message("No se pudieron leer los controles de " + std::string(window_id) + ": " +
                        rt::error_state().file_text,
                    "Error", rt::Icon::Stop);
        return;
    }
    const int close_button = window.find("?Cerrar")->number;
    window.open();
    while (window.accept()) {
        const rt::Event& e = window.current();
        if (e.event == rt::event::Accepted && e.control == close_button) window.close();
    }
}
