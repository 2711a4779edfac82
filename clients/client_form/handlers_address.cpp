/*
 * Keeps the country and province of the client's two addresses in step with the locality, and
 * fills an address from a plan or from a branch of the reference client. The exported functions
 * change the CLI and place buffers, and the handlers after them show the result by redisplaying or
 * resetting the form. The main address works with LOC and PROV, the collection address with LOC2
 * and TPROV2, so a lookup for one leaves the other's row alone. A static table at the end ties the
 * handlers to their controls.
 */
#include "clients/client_form/handlers_address.h"

#include <string>

#include "clients/client_form/handler_support.h"
#include "clients/client_form/routines.h"
#include "clients/pickers/reference_pickers.h"
#include "outside/datos/tables/personal.h"
#include "reference/pickers/company.h"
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
    // A main locality of 0 is accepted as it is: country and province keep their values, unlike
    // the collection address, which is emptied in that case.
    if (CLI.ID_LOCALIDAD == 0) return true;
    // The buffer is cleared and then given country, province and locality before the fetch by
    // LOC_PORID. The collection lookup further down sets the locality number alone.
    LOC.clear();
    LOC.ID_PAIS = std::string_view(CLI.ID_PAIS);
    LOC.ID_PROVINCIA = std::string_view(CLI.ID_PROVINCIA);
    LOC.ID_LOCALIDAD = static_cast<std::int32_t>(CLI.ID_LOCALIDAD);
    if (Access_TAB_LOCALIDADES.TryFetch(LOC_PORID) != rt::kNoError) {
        // A null `pick` counts as nothing picked; testing it first also avoids calling an empty
        // std::function, which would throw.
        if (!pick || !pick()) {
            CLI.ID_PAIS = "";
            CLI.ID_PROVINCIA = "";
            return false;
        }
        // The picker left its row in LOC, so the number that was not found is replaced by the
        // picked one.
        CLI.ID_LOCALIDAD = static_cast<std::int32_t>(LOC.ID_LOCALIDAD);
    }
    // Reached with LOC holding a real row, fetched or picked, so both codes come from the same
    // place as the locality.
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
            // As with the main address, the picked row replaces the unknown number before its
            // codes are copied.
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
    // The second place buffers are blanked too, or the descriptions of an earlier collection
    // locality would stay in them.
    PAI2.DESCRIPCION = "";
    TPROV2.DESCRIPCION = "";
    LOC2.DESCRIPCION = "";
    return true;
}

void country_from_picked_province(bool collection) {
    datos::CString& province = collection ? CLI.ID_PROVINCIA_COB : CLI.ID_PROVINCIA;
    const datos::CString& picked = collection ? TPROV2.ID_PROVINCIA : PROV.ID_PROVINCIA;
    // The buffer may hold a row other than the client's province. With "B" in the client and "C"
    // in the buffer the country stays as it was; with "B" in both it is taken from the row.
    if (province.is_blank() || !rt::same(std::string_view(province), std::string_view(picked))) return;
    (collection ? CLI.ID_PAIS_COB : CLI.ID_PAIS) = std::string_view(collection ? TPROV2.ID_PAIS : PROV.ID_PAIS);
}

bool open_postal_code_page() {
    // Trailing blanks are clipped before the cut at 63, and the result is copied into a string of
    // its own because both the browser call and the message use it.
    const std::string address(rt::first_chars(rt::clip(XPARAM.Get("CP_Web").text()), 63));
    if (rt::open_web_address(address)) return true;
    // The box gives one of two reasons: an empty parameter is told as not configured, otherwise
    // the runtime's error text is shown.
    rt::message("No se puede abrir la página de códigos postales (parámetro CP_Web): " +
                    (address.empty() ? std::string("no está configurada.") : rt::error_state().file_text),
                "Código Postal", rt::Icon::Exclamation);
    return false;
}

bool copy_reference_branch(const std::function<bool(std::int32_t reference)>& pick) {
    const std::int32_t reference = CLI.ID_CLIENTE_REF;
    // Without a reference client the picker is not opened at all, so `pick` can count on a number
    // other than 0.
    if (reference == 0 || !pick(reference)) return false;
    // The picked branch is fetched again before anything is copied, so a row that is gone returns
    // false with CLI still untouched.
    if (Access_CLIENTES_SUC.TryFetch(CLIS_PORCLISUC) != rt::kNoError) return false;
    CLI.DIRECCION = std::string_view(CLIS.DIRECCION);
    // Street, number and the other details emptied here belong to the address being replaced. None
    // of them is taken from the branch, and keeping them would mix two addresses.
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
    // The coordinates go for the same reason: they would still point to the old address.
    CLI.LATITUD = rt::Decimal(0);
    CLI.LONGITUD = rt::Decimal(0);
    return true;
}

namespace {

// The numbers of ThisWindow.Run for the place pickers.
constexpr int kLocalities = 14, kCollectionLocalities = 17;

int main_locality(ClientForm& f) {
    // Without a usable locality the handler returns the notify level from stay_on and skips the
    // reset, so the user is back on the field.
    if (!main_place_from_locality([&f] { return picked(f, kLocalities); })) return stay_on(f, "?CLI:ID_LOCALIDAD");
    f.Reset();
    return 0;
}

int main_locality_button(ClientForm& f) {
    // With no picker passed, an unknown locality empties country and province at once, and the
    // handler goes on to the reset.
    main_place_from_locality(nullptr);
    f.Reset(true);
    return 0;
}

int collection_locality(ClientForm& f) {
    if (!collection_place_from_locality([&f] { return picked(f, kCollectionLocalities); }))
        return stay_on(f, "?CLI:ID_LOCALIDAD_COB");
    f.Reset();
    return 0;
}

int collection_locality_button(ClientForm& f) {
    collection_place_from_locality(nullptr);
    redisplay(f);
    f.Reset(true);
    return 0;
}

int main_province_button(ClientForm& f) {
    country_from_picked_province(false);
    f.Reset(true);
    return 0;
}

int collection_province_button(ClientForm& f) {
    country_from_picked_province(true);
    f.Reset(true);
    return 0;
}

// The plan typed or picked, with the offer of its collector.
void plan(ClientForm& f, bool collection) {
    take_plan(collection, f.accepting_all());
    redisplay(f);
}

int main_plan(ClientForm& f) {
    // The typed plan goes into TPL first, because plan() is passed only the form and the choice of
    // address. The collection handler uses the same TPL buffer, so each fills it just before its
    // call.
    TPL.PLANO_NRO = std::string_view(CLI.PLANO_NRO);
    TPL.PLANO_MATRIZ = std::string_view(CLI.PLANO_MATRIZ);
    plan(f, false);
    return 0;
}

int collection_plan(ClientForm& f) {
    TPL.PLANO_NRO = std::string_view(CLI.PLANO_NRO_COB);
    TPL.PLANO_MATRIZ = std::string_view(CLI.PLANO_MATRIZ_COB);
    plan(f, true);
    return 0;
}

// One body for both plan buttons, with the template argument naming the address. The form is reset
// after the picker closes, picked or not; the plan is taken only after a pick, when TPL holds the
// chosen row.
template <bool Collection>
int plan_button(ClientForm& f) {
    commit(f);
    const bool chosen = picked(f, Tab_Planos_Elegir);
    f.Reset();
    if (chosen) plan(f, Collection);
    return 0;
}

int postal_code_page(ClientForm& f) {
    commit(f);
    open_postal_code_page();
    return 0;
}

int reference_address(ClientForm& f) {
    commit(f);
    copy_reference_address();
    redisplay(f);
    f.Reset(true);
    return 0;
}

int reference_branch(ClientForm& f) {
    commit(f);
    // When nothing was copied the handler stops here, since there is no new address to show.
    if (!copy_reference_branch([&f](std::int32_t reference) { return picked(f, Clientes_Suc_Elegir, reference); }))
        return 0;
    redisplay(f);
    f.Reset(true);
    return 0;
}

using rt::event::Accepted;
// Initialising this constant is what runs add_handlers; its value is not used. The language fixes
// no order between the static initialisers of different source files, so an entry must not count
// on another file's handlers being registered already.
[[maybe_unused]] const bool registered = add_handlers({
    {"?CLI:ID_LOCALIDAD", Accepted, main_locality},
    {"?CALLLOOKUP:4", Accepted, main_locality_button},
    {"?CALLLOOKUP:3", Accepted, main_province_button},
    {"?CLI:ID_LOCALIDAD_COB", Accepted, collection_locality},
    {"?ELELOCCOB", Accepted, collection_locality_button},
    {"?ELEPROCOB", Accepted, collection_province_button},
    {"?CLI:PLANO_MATRIZ:2", Accepted, main_plan},
    {"?ELEGIRPLANO", Accepted, plan_button<false>},
    {"?CLI:PLANO_MATRIZ_COB", Accepted, collection_plan},
    {"?ELEGIRPLANOCOB", Accepted, plan_button<true>},
    {"?BCP", Accepted, postal_code_page},
    {"?BCP:2", Accepted, postal_code_page},
    {"?COPIARDOM", Accepted, reference_address},
    {"?COPIARDOMSUC", Accepted, reference_branch},
});

}  // namespace

}  // namespace clients::client_form
