#pragma once
// The contracts of a client ("Contratos del Cliente"): the client's contracts, or its family
// group's, with the priced lines of the highlighted one and the group's summary of charges.
#include <array>
#include <cstdint>

// Opens the window for the client with that id.
void Contratos_Cli(std::int32_t client);

namespace contracts {

// A row's colours as Windows colour numbers (text, background, selected text, selected
// background; -1 the list's default): red for an inactive contract, magenta for an active one
// without a voucher ("Control Fac." 0).
std::array<long, 4> contract_row_colours(bool active, long long billed);

}  // namespace contracts
