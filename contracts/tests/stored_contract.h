#pragma once
// A stored contract read into Contratos' buffer by its id, as the contracts of a client hand it to
// the contract form, and the form opened on it: for the tests and the benchmarks.
#include <cstdint>

#include "contracts/contract_form/form.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"

namespace contracts_test {

// 0, else the failing open or fetch's level.
inline int read_contract(std::int32_t id) {
    CONT.clear();
    CONT.ID_CONTRATO = id;
    if (const int rc = Access_Contratos.Open(); rc != 0) return rc;
    const int rc = Access_Contratos.Fetch(CONT_PORID);
    Access_Contratos.Close();
    return rc;
}

// CONTRATOS:FICHA on the stored contract with the request (2 change, 3 delete, 6 view).
inline void open_contract_form(std::int32_t id, std::uint8_t request) {
    read_contract(id);
    GlobalRequest = request;
    Contratos_Ficha();
}

}  // namespace contracts_test
