/*
 * Derives and copies client fields through the shared record buffers: callers fill CLI, and TPL
 * for a plan, and find the result in CLI. Both reference copies go through one fetch that loads
 * CLI2, and the commercial data is copied only after the address has succeeded. The plan step also
 * talks to the person, since a collector is assigned only on a Yes.
 */
#include "clients/client_form/routines.h"

#include <initializer_list>
#include <string>

#include "outside/datos/client_services.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/personal.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace clients::client_form {

namespace {

std::string trimmed(std::string_view text) { return std::string(rt::trim_left(rt::clip(text))); }

// Two texts joined by one blank; no blank at either end when one of them is empty.
std::string joined(std::string_view a, std::string_view b) { return trimmed(trimmed(a) + " " + trimmed(b)); }

// The reference client into CLIENTES2, silently: a missing one is simply not copied.
bool fetch_reference() {
    if (CLI.ID_CLIENTE_REF == 0) return false;
    CLI2.clear();
    // The buffer was cleared first, so the look-up starts from this id and nothing of an earlier
    // client.
    CLI2.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE_REF);
    return Access_CLIENTES2.TryFetch(CLI2_PORID) == rt::kNoError;
}

}  // namespace

void compose_business_name() {
    const bool has_names = !CLI.APELLIDO.is_blank() || !CLI.NOMBRE.is_blank();
    const bool person = rt::same(CLI.TIPO_PERSONA, "F");
    // A person "F" with surname Pérez and name Ana becomes "Pérez Ana" even over a typed name.
    // When both are blank nothing changes, so a typed name is not wiped.
    if ((person && has_names) || (CLI.RAZON_SOCIAL.is_blank() && has_names))
        CLI.RAZON_SOCIAL = joined(CLI.APELLIDO, CLI.NOMBRE);
}

std::int32_t client_age() {
    const rt::Date birth = CLI.FECHA_NAC_D;
    if (birth == 0) return 0;
    // FORMULA_EDAD answers in text, so the age is converted here.
    return static_cast<std::int32_t>(std::stol(FORMULA_EDAD(birth)));
}

namespace {

// The same fields of the reference client into the client.
void copy_from_reference(std::initializer_list<std::string_view> names) {
    // The results of find are used unchecked, so a name in these lists must exist in both records.
    for (std::string_view name : names) CLI.find(name)->set(CLI2.find(name)->get());
}

}  // namespace

bool copy_reference_address() {
    if (!fetch_reference()) return false;
    copy_from_reference({"DIRECCION", "ID_CALLE", "NRO", "DEPTO", "CP", "ID_PAIS", "ID_PROVINCIA", "PROVINCIA_DESCRIP",
                         "ID_LOCALIDAD", "LOCALIDAD_DESCRIP", "ENTRE_CALLE_1", "ENTRE_CALLE_2", "PLANO_NRO",
                         "PLANO_MATRIZ", "LATITUD", "LONGITUD"});
    return true;
}

bool copy_reference_data() {
    // Besides copying the address, this call leaves the reference client in CLI2, which the copies
    // below read. On false the client has not been touched.
    if (!copy_reference_address()) return false;
    copy_from_reference({"ID_VENDEDOR", "ID_ZONA", "ID_TRANSPORTE", "ID_PROMOTOR", "ID_COND_VTA",
                         "ID_ALIAS_CTA_CONT_VENTA", "ID_CONCEPTO", "ID_COND_PAGO", "ID_CENTRO_COSTO", "TEL_MOVIL",
                         "EMAIL"});
    // Appended, not replaced: the client keeps the phones it had.
    CLI.TELEFONO = joined(CLI.TELEFONO, CLI2.TELEFONO);
    // "111" and "222" give "111 222"; an empty side adds no blank.
    CLI.FAX = joined(CLI.FAX, CLI2.FAX);
    return true;
}

void take_plan(bool collection, bool accepting_all) {
    if (accepting_all) return;
    Access_TAB_PLANOS.TryFetch(TPL_PORID);   // a plan not stored still gives its number and matrix
    (collection ? CLI.PLANO_NRO_COB : CLI.PLANO_NRO) = std::string_view(TPL.PLANO_NRO);
    (collection ? CLI.PLANO_MATRIZ_COB : CLI.PLANO_MATRIZ) = std::string_view(TPL.PLANO_MATRIZ);
    // A plan without a collector still sets the address number and matrix, but asks nothing.
    if (TPL.ID_COBRADOR.is_blank()) return;
    VEN2.clear();
    VEN2.ID_VENDEDOR = std::string_view(TPL.ID_COBRADOR);
    Access_VENDEDORES2.TryFetch(VEN2_PORVENDEDOR);
    std::string question;
    // The beep and the "nuevo cobrador" wording are for replacing a different collector. A client
    // with none, or with this same one, gets the question that names the collector.
    if (!CLI.ID_COBRADOR.is_blank() && !rt::same(CLI.ID_COBRADOR, TPL.ID_COBRADOR)) {
        rt::display().beep();
        question = "Desea asignar el nuevo cobrador";
    } else {
        question = "Desea asignar el cobrador " + trimmed(VEN2.DESCRIPCION);
    }
    if (rt::message(question, "Consulta", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonYes) ==
        rt::kButtonYes)
        CLI.ID_COBRADOR = std::string_view(TPL.ID_COBRADOR);
}

bool shows_last_installment(std::string_view fam_cuotas_soc) { return !rt::clip(fam_cuotas_soc).empty(); }

}  // namespace clients::client_form
