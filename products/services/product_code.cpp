/*
 * Looks up the active product that a code belongs to and leaves it in a record kept for each
 * thread. The record is cleared before anything is read, so no product of an earlier look-up
 * survives a miss or a failure.
 */
#include "products/services/product_code.h"

#include <exception>

#include "core/services/trace.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace products {

// The reference stays valid as long as the thread lives; other threads have their own record.
FoundProduct& found_product() {
    thread_local FoundProduct found;
    return found;
}

}  // namespace products

std::uint8_t PRODUC_BUSCARCOD(std::string& code, rt::Decimal& quantity, std::uint8_t byte) {
    (void)quantity;
    (void)byte;
    products::FoundProduct& found = products::found_product();
    found = {};
    const std::string wanted(rt::clip(rt::trim_left(code)));
    if (wanted.empty()) return 1;
    try {
        db::Connection& c = db::thread_connection();
        // The own code first: an external code that happens to equal another product's code
        // never hides that product.
        for (const char* sql : {"SELECT ID_PRODUCTO FROM Productos WHERE ID_PRODUCTO = ? AND ACTIVO = 1",
                                "SELECT MIN(ID_PRODUCTO) FROM Productos WHERE ID_PRODUCTO_EXTERNO = ? AND ACTIVO = 1"}) {
            const db::Row row = c.first_row(sql, {wanted});
            // MIN without a match still gives one row, holding NULL, so both tests are needed.
            if (row.empty() || row[0].is_null()) continue;
            code = std::string(rt::clip(row[0].text()));
            // Holds at most 14 characters, while `code` gets the whole text.
            found.id = std::string(rt::first_chars(code, 14));
            return 0;
        }
    } catch (const std::exception& e) {
        datos::set_db_error(e, "PRODUC:BUSCARCOD");
        return 2;
    }
    Dbg_Traza("PRODUC:BUSCARCOD: no product has the code " + wanted);
    return 1;
}
