#include "clients/client_form/handlers_address.h"

#include <string>

#include "core/services/parameters.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/opener.h"
#include "outside/runtime/text.h"

namespace clients::client_form {

bool main_place_from_locality(const Pick& pick) {
    if (CLI.ID_LOCALIDAD == 0) return true;
    LOC.clear();
    LOC.ID_PAIS = std::string_view(CLI.ID_PAIS);
    LOC.ID_PROVINCIA = std::string_view(CLI.ID_PROVINCIA);
    LOC.ID_LOCALIDAD = static_cast<std::int32_t>(CLI.ID_LOCALIDAD);
    if (Access_TAB_LOCALIDADES.TryFetch(LOC_PORID) != rt::kNoError) {
        if (!pick || !pick()) {
            CLI.ID_PAIS = "";
            CLI.ID_PROVINCIA = "";
            return false;
        }
        CLI.ID_LOCALIDAD = static_cast<std::int32_t>(LOC.ID_LOCALIDAD);
    }
    CLI.ID_PAIS = std::string_view(LOC.ID_PAIS);
    CLI.ID_PROVINCIA = std::string_view(LOC.ID_PROVINCIA);
    return true;
}

bool collection_place_from_locality(const Pick& pick) {
    if (CLI.ID_LOCALIDAD_COB != 0) {
        LOC2.clear();
        LOC2.ID_LOCALIDAD = static_cast<std::int32_t>(CLI.ID_LOCALIDAD_COB);
        if (Access_TAB_LOCALIDADES2.TryFetch(LOC2_PORID) != rt::kNoError) {
            if (!pick || !pick()) {
                CLI.ID_PAIS_COB = "";
                CLI.ID_PROVINCIA_COB = "";
                return false;
            }
            CLI.ID_LOCALIDAD_COB = static_cast<std::int32_t>(LOC2.ID_LOCALIDAD);
        }
        CLI.ID_PAIS_COB = std::string_view(LOC2.ID_PAIS);
        CLI.ID_PROVINCIA_COB = std::string_view(LOC2.ID_PROVINCIA);
        return true;
    }
    // No collection locality, no collection address: nothing half-valid stays behind.
    CLI.ID_PAIS_COB = "";
    CLI.ID_PROVINCIA_COB = "";
    CLI.PROVINCIA_COB_DESCRIP = "";
    CLI.LOCALIDAD_COB_DESCRIP = "";
    PAI2.DESCRIPCION = "";
    TPROV2.DESCRIPCION = "";
    LOC2.DESCRIPCION = "";
    return true;
}

void country_from_picked_province(bool collection) {
    datos::CString& province = collection ? CLI.ID_PROVINCIA_COB : CLI.ID_PROVINCIA;
    const datos::CString& picked = collection ? TPROV2.ID_PROVINCIA : PROV.ID_PROVINCIA;
    if (province.is_blank() || !rt::same(std::string_view(province), std::string_view(picked))) return;
    (collection ? CLI.ID_PAIS_COB : CLI.ID_PAIS) = std::string_view(collection ? TPROV2.ID_PAIS : PROV.ID_PAIS);
}

bool open_postal_code_page() {
    const std::string address(rt::first_chars(rt::clip(XPARAM.Get("CP_Web").text()), 63));
    if (rt::open_web_address(address)) return true;
    rt::message("No se puede abrir la página de códigos postales (parámetro CP_Web): " +
                    (address.empty() ? std::string("no está configurada.") : rt::error_state().file_text),
                "Código Postal", rt::Icon::Exclamation);
    return false;
}

bool copy_reference_branch(const std::function<bool(std::int32_t reference)>& pick) {
    const std::int32_t reference = CLI.ID_CLIENTE_REF;
    if (reference == 0 || !pick(reference)) return false;
    if (Access_CLIENTES_SUC.TryFetch(CLIS_PORCLISUC) != rt::kNoError) return false;
    CLI.DIRECCION = std::string_view(CLIS.DIRECCION);
    CLI.ID_CALLE = 0;
    CLI.NRO = 0;
    CLI.DEPTO = "";
    CLI.CP = std::string_view(CLIS.CP);
    CLI.ID_PAIS = std::string_view(CLIS.ID_PAIS);
    CLI.ID_PROVINCIA = std::string_view(CLIS.ID_PROVINCIA);
    CLI.PROVINCIA_DESCRIP = std::string_view(CLIS.PROVINCIA_DESCRIP);
    CLI.ID_LOCALIDAD = static_cast<std::int32_t>(CLIS.ID_LOCALIDAD);
    CLI.LOCALIDAD_DESCRIP = std::string_view(CLIS.LOCALIDAD_DESCRIP);
    CLI.ENTRE_CALLE_1 = "";
    CLI.ENTRE_CALLE_2 = "";
    CLI.PLANO_NRO = "";
    CLI.PLANO_MATRIZ = "";
    CLI.LATITUD = rt::Decimal(0);
    CLI.LONGITUD = rt::Decimal(0);
    return true;
}

}  // namespace clients::client_form
