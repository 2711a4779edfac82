#pragma once
// What every billed voucher keeps, as queries that find what breaks it: each must answer no row
// after any run, failed or not. Vouchers of contracts (Id_Contrato > 0) that are not annulled are
// the ones a run makes; the tests' own earlier vouchers keep the same rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/db/connection.h"

namespace billing_tests {

// The tables a billing run writes, for dumps taken before and after it.
inline const std::vector<std::string> kRunTables{"Transacciones", "Cbtes", "Contratos", "Cbtes_Items", "Clientes_CtaCte",
                                                 "Cbtes_Ctas_Contables", "Cbtes_Tipos", "Cajas_Mov", "Clientes"};

struct Invariant {
    const char* what;
    const char* sql;   // one bound parameter at most: a full card number that must appear nowhere
};

inline const std::vector<Invariant>& invariants() {
    static const std::vector<Invariant> all{
        {"the items add up to the voucher's total",
         "SELECT C.Id_Trans FROM Cbtes C WHERE C.Id_Contrato > 0 AND C.Id_Estado_Cbte <> 3 AND "
         "ROUND(C.Imp_Total - (SELECT COALESCE(SUM(I.Imp_Final), 0) FROM Cbtes_Items I WHERE I.Id_Trans = C.Id_Trans), 2) "
         "<> 0"},
        {"the VAT buckets add up to the voucher's total",
         "SELECT C.Id_Trans FROM Cbtes C WHERE C.Id_Contrato > 0 AND ROUND(C.Imp_Total - (C.Imp_NoGravado + "
         "C.Imp_Gravado + C.Imp_Gravado2 + C.Imp_Gravado3 + C.Imp_Exento + C.Imp_IVA + C.Imp_IVA2 + C.Imp_IVA3 + "
         "C.Imp_Percepcion_IB + C.Imp_Percepcion_Iva + C.Imp_Percep), 2) <> 0"},
        {"an item's VAT is its final amount less its net",
         "SELECT I.Id_Trans FROM Cbtes_Items I WHERE ROUND(I.Imp_Iva - (I.Imp_Final - I.Imp_Gravado), 2) <> 0"},
        {"no voucher without items",
         "SELECT C.Id_Trans FROM Cbtes C WHERE C.Id_Contrato > 0 AND NOT EXISTS (SELECT 1 FROM Cbtes_Items I WHERE "
         "I.Id_Trans = C.Id_Trans)"},
        {"item numbers unique per voucher",
         "SELECT Id_Trans FROM Cbtes_Items GROUP BY Id_Trans, Item HAVING COUNT(*) > 1"},
        {"a billed voucher owes its whole total",
         "SELECT C.Id_Trans FROM Cbtes C WHERE C.Id_Contrato > 0 AND C.Id_Estado_Cbte <> 3 AND ROUND(C.Saldo - "
         "C.Imp_Total, 2) <> 0"},
        {"the current account moves the total by the type's sign",
         "SELECT C.Id_Trans FROM Cbtes C INNER JOIN Cbtes_Tipos T ON T.Id_Tipo_Cbte = C.Id_Tipo_Cbte INNER JOIN "
         "Clientes_CtaCte A ON A.Id_Trans = C.Id_Trans WHERE C.Id_Contrato > 0 AND C.Id_Estado_Cbte <> 3 AND "
         "T.Signo_CtaCte <> 0 AND ROUND(A.Importe - C.Imp_Total * T.Signo_CtaCte, 2) <> 0"},
        {"a voucher whose type moves the current account has its one row",
         "SELECT C.Id_Trans FROM Cbtes C INNER JOIN Cbtes_Tipos T ON T.Id_Tipo_Cbte = C.Id_Tipo_Cbte WHERE "
         "C.Id_Contrato > 0 AND T.Signo_CtaCte <> 0 AND (SELECT COUNT(*) FROM Clientes_CtaCte A WHERE A.Id_Trans = "
         "C.Id_Trans) <> 1"},
        {"debit equals credit per voucher",
         "SELECT Id_Trans FROM Cbtes_Ctas_Contables GROUP BY Id_Trans HAVING ROUND(SUM(Debe) - SUM(Haber), 2) <> 0"},
        {"one transaction row per voucher",
         "SELECT C.Id_Trans FROM Cbtes C WHERE (SELECT COUNT(*) FROM Transacciones T WHERE T.Id_Trans = C.Id_Trans) <> 1"},
        {"numbers per type and branch follow each other without gap or repeat",
         "SELECT Id_Tipo_Cbte FROM Cbtes WHERE Comprobante_Nro > 0 GROUP BY Id_Tipo_Cbte, Id_Sucursal HAVING COUNT(*) <> "
         "COUNT(DISTINCT Comprobante_Nro) OR MAX(Comprobante_Nro) - MIN(Comprobante_Nro) + 1 <> COUNT(*)"},
        {"no full card number in an observation",
         "SELECT Id_Trans FROM Cbtes WHERE Observacion LIKE ?"},
    };
    return all;
}

// Every invariant that some row breaks, with the first offending transaction.
inline std::vector<std::string> broken_invariants(db::Connection& c, const std::string& card_number = {}) {
    std::vector<std::string> broken;
    for (const Invariant& i : invariants()) {
        const bool card = std::string(i.sql).find('?') != std::string::npos;
        if (card && card_number.empty()) continue;
        auto cur = c.query(i.sql, card ? db::Params{"%" + card_number + "%"} : db::Params{});
        if (cur->next()) broken.push_back(std::string(i.what) + " (trans " + cur->column(0).text() + ")");
    }
    return broken;
}

}  // namespace billing_tests
