#pragma once
// What the tabbed client picker's benchmarks share on each backend: the generated clients with
// their business units, the picker's setting up and steps, and the list's columns and joins for
// the bare queries.
#include <cstdint>
#include <string>

#include "client_selection/pickers/tabbed_picker.h"
#include "core/services/parameters.h"
#include "outside/classlib/browse.h"
#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/window.h"
#include "testing/data_generator.h"

#include "bench/support/picker_step.h"

namespace bench {

// Every generated client is "Socio <id>".
inline constexpr const char* kClientSearch = "Socio 1";

// The unit that holds one client in a hundred, and the one that holds every odd client.
inline const char* unit_of_share(long share) { return share == 1 ? "U1" : "U50"; }

// `rows` clients from the generator (clients only), each of a unit by its id.
inline void fill_clients(db::Connection& c, long rows) {
    testing_data::generate(c, testing_data::Volume{rows, 0, 0, 0});
    // Integer division, which both dialects have alike.
    c.execute("UPDATE Clientes SET ID_UNID_NEGOCIO = CASE WHEN ID_CLIENTE = (ID_CLIENTE / 100) * 100 THEN 'U1' "
              "WHEN ID_CLIENTE <> (ID_CLIENTE / 2) * 2 THEN 'U50' END");
}

// The client list is given no height: it shows a browse's default page.
inline constexpr int kClientPageRows = classlib::kDefaultPageRows;

// The list's columns and joins as the picker reads them, after SELECT (and FIRST n).
inline constexpr const char* kClientListFrom =
    "A.ID_CLIENTE, A.RAZON_SOCIAL, A.NOMBRE_FANTASIA, A.ID_CLIENTE_EXTERNO, A.ID_CLIENTE_REF, A.CUIT, A.ID_IVA, "
    "A.DIRECCION, A.TELEFONO, A.ID_TIPO_DOC, A.DOC_NRO, A.FECHA_NAC, A.TEL_MOVIL, A.EMAIL, A.ID_LISTA_PRECIO, A.ACTIVO, "
    "A.ID_ZONA, A.EMAIL_COB, A.EMAIL_WEB, A.CREDENCIAL_NRO, A.ID_TIPO_CLI, A.DIRECCION_COB, B.DESCRIPCION, C.ID_ZONA, "
    "C.DESCRIPCION, C.ID_ZONA_PADRE, D.RAZON_SOCIAL, E.DESCRIPCION FROM Clientes A "
    "LEFT OUTER JOIN Clientes_Tipos B ON B.ID_TIPO_CLI = A.ID_TIPO_CLI LEFT OUTER JOIN TAB_ZONAS C ON C.ID_ZONA = A.ID_ZONA "
    "LEFT OUTER JOIN Clientes D ON D.ID_CLIENTE = A.ID_CLIENTE_REF "
    "LEFT OUTER JOIN PROD_LISTAS_PRECIOS E ON E.ID_LISTA_PRECIO = A.ID_LISTA_PRECIO ";

inline const TimedDisplay::Answer kBackToFirstTab{rt::Input::Tab, "?SBus", {}, 1};

// The steps: the opening; search tab "Código" (then back to the first, untimed); the search typed
// on the first tab; a page down.
inline const PickerStep kClientOpen{{kCancel}, 0};
inline const PickerStep kClientCodeTab{{{rt::Input::Tab, "?SBus", {}, 3}, kBackToFirstTab, kCancel}, 1};
inline const PickerStep kClientBeginsWith{{{rt::Input::Type, "?CLI:RAZON_SOCIAL", kClientSearch, 0}, kCancel}, 1};
inline const PickerStep kClientPageDown{{{rt::Input::Key, "?List", {}, 0, rt::PgDnKey}, kCancel}, 1};

// The working unit and the parameters the picker reads, on the thread's database. The picker
// opens on the tab it was closed on: it is closed once on the first.
inline void set_up_client_picker(const std::string& unit) {
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila", "Vend_Filtrar_Cli", "Cli_Elegir_Modo"})
        core::set_parameter(name, name == std::string("Idioma") || name == std::string("Vend_Filtrar_Cli") ? "0" : "");
    GLO.ID_UNID_NEGOCIO = unit;
    GLO.ID_UNID_NEGOCIO_INC = "";
    TimedDisplay display({kBackToFirstTab, kCancel});
    GlobalRequest = SelectRecord;
    Clientes_Elegir_Tabs();
}

}  // namespace bench
