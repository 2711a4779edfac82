#pragma once
// The full client form's save after its checks: the row made ready, the writes inside the save's
// transaction besides the client row and its lists, and the follow-ups once it has committed.
#include <cstdint>

struct Clientes_Record;

namespace clients::client_form {

struct SaveInput {
    int request = 0;                      // 1 add, 2 change
    const Clientes_Record* opening = nullptr;   // the client as the form opened (ANT:)
};

// The row made ready for writing, in the buffer only: place descriptions, the connection's
// settings, composed addresses, registration and leaving times, photo name and debit dates.
void prepare_row(const SaveInput& in);

// Inside the transaction, before the row is written: a new client's number. It is the highest
// stored plus one unless the person typed one (and "Nun_Clie_Auto" is not 1); never 0 and never
// a document number. False when it could not be read, with the reason left by TRANS_ERROR.
bool take_client_number(const SaveInput& in);

// Inside the transaction, after the row: the columns stored as NULL, the extra fields and the
// e-mail of the open vouchers. 0, else the failing step's code with its text left by TRANS_ERROR.
int write_after_row(const SaveInput& in);

// After the commit: the contract offer, renumbering on reactivation, biometrics and photo, the
// welcome e-mail, the leaving cascade, the black list; last GLO:ID_CLIENTE. Nothing here undoes
// the save; a failing statement is shown.
void after_commit(const SaveInput& in);

}  // namespace clients::client_form
