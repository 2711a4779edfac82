#include "contracts/contract_save.h"

#include "outside/datos/transactions.h"
#include "outside/runtime/message.h"

namespace contracts {

namespace {

constexpr std::string_view kNotYet = "El grabado de contratos no está disponible todavía.";

}  // namespace

const std::vector<ContractCheck>& contract_checks() {
    static const std::vector<ContractCheck> checks;
    return checks;
}

ContractCheckOutcome run_checks(ContractForm&) {
    rt::message(kNotYet, "Error", rt::Icon::Stop);
    return {5, 0};
}

bool client_debt_allows(ContractForm&) { return true; }

bool supervisor_authorises(std::int32_t) { return false; }

bool prepare_save(ContractForm&) {
    rt::message(kNotYet, "Error", rt::Icon::Stop);
    return false;
}

int write_before_header(ContractForm&, int) {
    TRANS_ERROR(1, kNotYet);
    return 1;
}

int write_after_header(ContractForm&, int) {
    TRANS_ERROR(1, kNotYet);
    return 1;
}

int write_after_lines(ContractForm&, int) {
    TRANS_ERROR(1, kNotYet);
    return 1;
}

void after_commit(ContractForm&, int) {}

bool delete_programme(std::int32_t) {
    rt::message(kNotYet, "Error", rt::Icon::Stop);
    return false;
}

}  // namespace contracts
