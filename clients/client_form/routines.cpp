// Stand-in until the form's routines are built.
#include "clients/client_form/form.h"
#include "outside/datos/client_services.h"

namespace clients::client_form {

int CalcularEdad(ClientForm& f) {
    f.Edad = rt::Date(CLI.FECHA_NAC_D) == 0 ? 0 : static_cast<std::int16_t>(std::stoi(FORMULA_EDAD(rt::Date(CLI.FECHA_NAC_D))));
    f.procedure_window().display();
    return 0;
}
int CopiarDatosRef(ClientForm&) { return 0; }
int CopiarDomicilioRef(ClientForm&) { return 0; }
void MostrarUltCuota(ClientForm& f) {
    const bool shown = !f.FamCuotasSoc.empty();
    f.show("?ULTCUOTA", shown);
    f.show("?CLI:ULT_CUOTA_PAGA_D", shown);
}

}  // namespace clients::client_form
