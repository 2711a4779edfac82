/*
 * Shows the pending quantities in a modal list: movements of TIPO 1 summed by product and
 * warehouse. The rows are loaded before the window opens, and the event loop then just waits for
 * the close button, so later movements do not appear until it is called again.
 */
#include <exception>
#include <string>

#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/message.h"
#include "outside/runtime/window.h"
#include "products/pickers/products.h"

// The pending orders, one row per product and warehouse, read once as the window opens.
void PRODUCTOS_RESERVAS() {
    // The four columns of the format match the four texts pushed for each row, in the same order.
    rt::WindowDecl decl{
        .label = "PRODUCTOS_RESERVAS",
        .title = "Pedidos Pendientes",
        .icon = {},
        .mdi = false,
        .resizable = true,
        .width = 340,
        .height = 190,
        .controls = {
            rt::list("?List")
                .with_format("60L(2)|_M~Producto~C(0)@s14@160L(2)|_M~Descripción~C(0)@s150@"
                             "30L(2)|_M~Dep.~C(0)@s3@60R(2)|_M~Pedido~C(0)@n-17.2@")
                .at(4, 4, 332, 160),
            rt::button("?Cerrar", "&Cerrar").with_icon("salir.ico").at(288, 170, 48, 14),
        },
    };
    rt::Window window(decl, "PRODUCTOS_RESERVAS");
    rt::Control* list = window.find("?List");
    // Events carry the control's number, so it is looked up once for the loop.
    const int close = window.find("?Cerrar")->number;
    try {
        // The LEFT JOIN keeps movements whose product has no row, with no description.
        auto cursor = db::thread_connection().query(
            "SELECT M.ID_PRODUCTO, P.DESCRIPCION_DETALLADA, M.ID_DEP_FISICO, SUM(M.CANTIDAD) FROM Productos_Stock_Mov M"
            " LEFT JOIN Productos P ON P.ID_PRODUCTO = M.ID_PRODUCTO WHERE M.TIPO = 1"
            " GROUP BY M.ID_PRODUCTO, P.DESCRIPCION_DETALLADA, M.ID_DEP_FISICO ORDER BY M.ID_PRODUCTO");
        while (cursor->next())
            list->rows.push_back({cursor->column(0).text(), cursor->column(1).text(), cursor->column(2).text(),
                                  cursor->column(3).decimal(2).to_string()});
    } catch (const std::exception& e) {
        datos::set_db_error(e, "Productos_Stock_Mov");
        rt::message(std::string("No se pudieron leer los pedidos pendientes.|") + e.what(), "Error", rt::Icon::Exclamation,
                    rt::kButtonOk);
        // The window has not been opened yet, so a failed read shows just the message.
        return;
    }
    window.open();
    while (window.accept()) {
        const rt::Event& ev = window.current();
        if (ev.event == rt::event::Accepted && ev.control == close) window.close();
    }
}
