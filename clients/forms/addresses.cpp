#include "clients/forms/addresses.h"

#include <string>

#include "core/frame/frame.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/text.h"

namespace {

// The street's name, number and apartment as one line, and the place codes and names of the
// street, into one client buffer. A street code of 0, a failing statement or a street whose
// locality or province is missing leave the buffer as it was.
void load_address(Clientes_Record& c) {
    core::SourceProcedure frame({&XRESPUESTA});   // the trace line names the calling window's procedure
    if (static_cast<std::int32_t>(c.ID_CALLE) == 0) return;
    frame.OpenFiles();
    const std::uint8_t rc = XRESP(
        "SELECT C.Nombre,C.Id_Pais,C.Id_Provincia,C.Id_Localidad,L.Descripcion,P.Descripcion "
        "FROM Tab_Calles C, Tab_Localidades L, Tab_Provincias P  WHERE C.Id_Calle = ? "
        " AND L.Id_Localidad = C.Id_Localidad  AND L.Id_Provincia = C.Id_Provincia  AND L.Id_Pais = C.Id_Pais "
        " AND P.Id_Provincia = C.Id_Provincia  AND P.Id_Pais = C.Id_Pais",
        {std::int64_t{static_cast<std::int32_t>(c.ID_CALLE)}});
    // An answer without rows clears the answer record: only a street that was found is written.
    if (rc != 0 || rt::clip(std::string_view(XR.COL4)).empty()) return;
    const std::string line = std::string(rt::clip(std::string_view(XR.COL1))) + " " +
                             std::to_string(static_cast<std::int32_t>(c.NRO)) + " " +
                             std::string(rt::clip(std::string_view(c.DEPTO)));
    c.DIRECCION = std::string(rt::first_chars(line, 100));
    c.ID_PAIS = std::string(XR.COL2);
    c.ID_PROVINCIA = std::string(XR.COL3);
    c.ID_LOCALIDAD = static_cast<std::int32_t>(std::stol("0" + std::string(rt::clip(std::string_view(XR.COL4)))));
    c.LOCALIDAD_DESCRIP = std::string(XR.COL5);
    c.PROVINCIA_DESCRIP = std::string(XR.COL6);
}

}  // namespace

void CLI_CARGARDIR() { load_address(CLI); }
void CLI2_CARGARDIR() { load_address(CLI2); }
