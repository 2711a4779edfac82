#pragma once
// The configuration, collection and perception tabs of the client form: the tax id written into
// the client's vouchers and the perceptions of the gross-income register. The form's handlers
// (handlers_commercial.cpp) also look up the ledger accounts, copy the reference client's data,
// edit the card number and add a collection timetable.
#include <functional>

namespace clients::client_form {

// "Actualizar el Nro. de Cuit en Cbtes.": the client's tax id into every voucher of the client,
// in one transaction, for a user who may change clients of its category; every outcome is told.
// Nothing for a tax id that is not above zero. The number of vouchers changed, -1 when refused
// or failed.
long long update_vouchers_cuit(bool view_only);

// The perceptions of the register for the client's tax id: each row of a perception type ("P")
// is handed to `put` in CLIRET's buffer, with its type's description read into CBTRETT's.
// Answers how many rows were handed over.
int perceptions_from_register(const std::function<void()>& put);

}  // namespace clients::client_form
