// CONTRATO:FRACCIONAR_PRECIO: a contract product's price for one billing date, as the server's
// function splits it.
#include <string>

#include "contracts/billing/build.h"
#include "core/services/trace.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/text.h"

rt::Decimal CONTRATO_FRACCIONAR_PRECIO(std::int32_t contract, const rt::Decimal& price, rt::Date date) {
    Dbg_Traza("Ingreso al Procedimiento: CONTRATO:FRACCIONAR_PRECIO");
    rt::Decimal value = price.rounded(5);
    Dbg_Traza("Entro a Contrato_Fraccionar_Precio: " + value.to_string());
    // The contract, the price and the date go as parameters; the answer is the first column.
    if (XRESP("SELECT dbo.Contrato_Fraccionar_Precio(?, ?, ?)",
              {std::int64_t{contract}, value, db::DateParam{date}}) == 0) {
        // No answer (NULL) is a split the server could not make, as a failed call.
        const std::string answer(rt::clip(XR.COL1.get().text()));
        if (const auto number = rt::Decimal::parse(answer); number && !answer.empty()) value = number->rounded(5);
        else Dbg_Traza("Error en Contrato_Fraccionar_Precio: " + value.to_string());
    } else {
        Dbg_Traza("Error en Contrato_Fraccionar_Precio: " + value.to_string());
    }
    Dbg_Traza("Salio de Contrato_Fraccionar_Precio: " + value.to_string());
    return value;
}
