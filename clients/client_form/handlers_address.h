#pragma once
// The two addresses of the client form: country and province follow the locality, an empty
// collection locality empties the collection address, a plan takes its collector, the postal-code
// page opens, and a branch of the reference client can become the main address. Each works on
// the client buffer (CLI) and the place buffers; the form's handlers (handlers_address.cpp) show
// the result.
#include <cstdint>
#include <functional>

namespace clients::client_form {

// Opens a picker; true when the user picked a row (left in the picker's buffer).
using Pick = std::function<bool()>;

// The main locality: found, its country and province become the client's; not found, `pick`
// opens the locality picker and a picked row gives all three, while no pick empties country and
// province. False when the user left the locality without a row (the focus goes back to it).
bool main_place_from_locality(const Pick& pick);
// The same for the collection locality over the second place tables. An empty collection locality
// empties the whole collection place: codes, descriptions and the second place buffers' texts.
bool collection_place_from_locality(const Pick& pick);
// After a province picker: the picked province's country, when it is the client's province.
void country_from_picked_province(bool collection);

// The postal-code search page of the parameter "CP_Web" (its first 63 characters), in the
// browser; only a web address is opened, anything else is told in a box. True when handed over.
bool open_postal_code_page();

// A branch of the reference client (picked by `pick` from Clientes_Suc:Elegir) as the main
// address; the street, number, apartment, between-streets and plan are emptied. False when the
// client has no reference client, nothing was picked or the branch is gone.
bool copy_reference_branch(const std::function<bool(std::int32_t reference)>& pick);

}  // namespace clients::client_form
